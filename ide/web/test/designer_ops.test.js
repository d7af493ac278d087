// The designer's edits of a document: where palette clicks insert, the
// limits of containers, moves, drops, renames and default handler names.
import assert from "node:assert/strict";
import { test } from "node:test";
import { newDocument, newNode } from "../src/lib/brmd.js";
import {
  addNode, describe, dropNode, menuItemHandler, moveIn, moveOut, moveSibling, removeNode, renameId,
  shortcutHandler, slotLabel, slug,
} from "../src/lib/designer_ops.js";

const ids = (node) => (node.kinder || []).map((n) => n.id);

test("palette clicks insert into the selected container or after the selection", () => {
  const doc = newDocument();
  assert.deepEqual(addNode(doc, "inhalt", "knopf"), { ok: true, msg: "Knopf »knopf_1« eingefügt.", select: "knopf_1" });
  addNode(doc, "inhalt", "etikett");
  assert.equal(addNode(doc, "knopf_1", "knopf").select, "knopf_2");
  assert.deepEqual(ids(doc.wurzel), ["knopf_1", "knopf_2", "etikett_1"]);
  addNode(doc, "inhalt", "teiler_h");
  addNode(doc, "teiler_h_1", "etikett");
  addNode(doc, "teiler_h_1", "etikett");
  assert.equal(addNode(doc, "teiler_h_1", "etikett").msg, "»teiler_h_1« (teiler_h) ist voll — max. 2 Kinder.");
  addNode(doc, "inhalt", "werkzeug_leiste");
  assert.deepEqual(addNode(doc, "werkzeug_leiste_1", "etikett"), { ok: false, select: null,
    msg: "Werkzeug-Leiste nimmt nur: knopf, knopf_icon, werkzeug_knopf, werkzeug_trenner, werkzeug_abstand." });
  const single = { ...newDocument(), wurzel: newNode("etikett", "nur") };
  assert.equal(addNode(single, "nur", "knopf").msg, "Bitte einen Container auswählen.");
  // A new node is a deep copy of its type's defaults.
  addNode(doc, "inhalt", "combofeld");
  doc.wurzel.kinder.at(-1).optionen.push("x");
  assert.deepEqual(newNode("combofeld", "c").optionen, ["Option 1", "Option 2"]);
});

test("tabs keep one title per child through adding, moving and removing", () => {
  const doc = newDocument();
  addNode(doc, "inhalt", "reiter");
  addNode(doc, "reiter_1", "etikett");
  addNode(doc, "reiter_1", "knopf");
  const reiter = doc.wurzel.kinder[0];
  assert.deepEqual(reiter.reiterTitel, ["Reiter 1", "Reiter 2"]);
  reiter.reiterTitel[0] = "Start";
  moveSibling(doc, "knopf_1", -1);
  assert.deepEqual(reiter.reiterTitel, ["Reiter 2", "Start"]);
  assert.deepEqual(slotLabel(reiter, 1), "Start:");
  assert.deepEqual(moveSibling(doc, "knopf_1", -1), { ok: false, msg: null, select: null });
  assert.equal(moveOut(doc, "etikett_1").msg, "»etikett_1« aus »reiter_1« herausgezogen.");
  assert.deepEqual(reiter.reiterTitel, ["Reiter 2"]);
  assert.deepEqual(ids(doc.wurzel), ["reiter_1", "etikett_1"]);
  assert.equal(moveIn(doc, "etikett_1").msg, "»etikett_1« nach »reiter_1« verschoben.");
  assert.deepEqual(reiter.reiterTitel, ["Reiter 2", "Reiter 2"]);
  assert.deepEqual(removeNode(doc, "knopf_1"), { ok: true, msg: "»knopf_1« entfernt.", select: "reiter_1" });
  assert.deepEqual(reiter.reiterTitel, ["Reiter 2"]);
  assert.equal(removeNode(doc, "inhalt").msg, "Die Wurzel kann nicht entfernt werden.");
  assert.equal(moveOut(doc, "reiter_1").msg, "Schon auf oberster Ebene (direkt unter der Wurzel).");
  assert.equal(moveIn(doc, "reiter_1").msg, "Kein Container über der Auswahl — erst einen Container davor einfügen.");
});

test("drops: onto containers, after other nodes, never into the own subtree", () => {
  const doc = newDocument();
  for (const t of ["etikett", "knopf", "vertikal"]) addNode(doc, "inhalt", t);
  addNode(doc, "vertikal_1", "zentriert");
  assert.equal(dropNode(doc, "etikett_1", "knopf_1").msg, "»etikett_1« nach »inhalt« verschoben.");
  assert.deepEqual(ids(doc.wurzel), ["knopf_1", "etikett_1", "vertikal_1"]);
  assert.equal(dropNode(doc, "vertikal_1", "zentriert_1").msg,
    "Ein Container kann nicht in sein eigenes Kind verschoben werden.");
  assert.equal(dropNode(doc, "vertikal_1", "vertikal_1").ok, false);
  assert.equal(dropNode(doc, "inhalt", "knopf_1").ok, false);
  dropNode(doc, "knopf_1", "zentriert_1");
  assert.equal(dropNode(doc, "etikett_1", "zentriert_1").msg, "»zentriert_1« (zentriert) ist voll — max. 1 Kinder.");
  assert.deepEqual(ids(doc.wurzel.kinder[1].kinder[0]), ["knopf_1"]);
});

test("a tab dragged within its reiter keeps its title; across parents the titles follow the rule", () => {
  const doc = newDocument();
  addNode(doc, "inhalt", "reiter");
  for (const t of ["etikett", "knopf", "vertikal"]) addNode(doc, "reiter_1", t);
  addNode(doc, "vertikal_1", "etikett");
  const reiter = doc.wurzel.kinder[0];
  reiter.reiterTitel = ["Start", "Mitte", "Ende"];
  // Onto a node that is no container: right after it.
  assert.equal(dropNode(doc, "etikett_1", "knopf_1").msg, "»etikett_1« nach »reiter_1« verschoben.");
  assert.deepEqual(ids(reiter), ["knopf_1", "etikett_1", "vertikal_1"]);
  assert.deepEqual(reiter.reiterTitel, ["Mitte", "Start", "Ende"]);
  // Onto the reiter itself: to its end.
  dropNode(doc, "knopf_1", "reiter_1");
  assert.deepEqual(ids(reiter), ["etikett_1", "vertikal_1", "knopf_1"]);
  assert.deepEqual(reiter.reiterTitel, ["Start", "Ende", "Mitte"]);
  // Out of the reiter and back in: the title goes, a new one comes.
  dropNode(doc, "knopf_1", "vertikal_1");
  assert.deepEqual(reiter.reiterTitel, ["Start", "Ende"]);
  dropNode(doc, "knopf_1", "etikett_1");
  assert.deepEqual(ids(reiter), ["etikett_1", "knopf_1", "vertikal_1"]);
  assert.deepEqual(reiter.reiterTitel, ["Start", "Reiter 3", "Ende"]);
  // A file with fewer titles than tabs: each tab keeps the title it shows.
  reiter.reiterTitel = ["Start"];
  dropNode(doc, "etikett_1", "reiter_1");
  assert.deepEqual(ids(reiter), ["knopf_1", "vertikal_1", "etikett_1"]);
  assert.deepEqual(reiter.reiterTitel, ["Reiter 2", "Reiter 3", "Start"]);
});

test("feedback names odd ids of a hand-made file as the file holds them", () => {
  const id = { a: 1 };
  const doc = { ...newDocument(), wurzel: { id: "inhalt", typ: "vertikal", kinder: [
    { id, typ: "zentriert", kinder: [{ id: 7, typ: "etikett" }] }, { id: "x", typ: "etikett" }] } };
  assert.equal(addNode(doc, id, "knopf").msg, '»{"a":1}« (zentriert) ist voll — max. 1 Kinder.');
  assert.equal(moveOut(doc, 7).msg, '»7« aus »{"a":1}« herausgezogen.');
  assert.equal(removeNode(doc, id).msg, '»{"a":1}« entfernt.');
});

test("renames follow the name rule and keep ids unique", () => {
  const doc = newDocument();
  addNode(doc, "inhalt", "knopf");
  addNode(doc, "inhalt", "knopf");
  assert.equal(renameId(doc, "knopf_1", "2x").msg, "»2x« ist kein gültiger Brumo-Name.");
  assert.equal(renameId(doc, "knopf_1", "solange").msg, "»solange« ist kein gültiger Brumo-Name.");
  // A module's name would hide the module in the generated program.
  for (const m of ["gui", "text", "mathe", "klang"]) {
    assert.equal(renameId(doc, "knopf_1", m).msg, "»" + m + "« ist der Name eines Moduls und kann keine ID sein.");
  }
  assert.equal(renameId(doc, "knopf_1", " knopf_2 ").msg, "ID »knopf_2« ist schon vergeben.");
  assert.equal(renameId(doc, "knopf_1", " los ").select, "los");
  assert.deepEqual(ids(doc.wurzel), ["los", "knopf_2"]);
});

test("default handler names and tree descriptions", () => {
  const cases = [["Strg+S", "strg_s"], ["Datei_eintrag_1", "datei_eintrag_1"], ["  ", "eintrag"],
    ["3 Äpfel!", "m_3_äpfel"], ["Über uns", "über_uns"]];
  for (const [text, want] of cases) assert.equal(slug(text), want, text);
  assert.equal(shortcutHandler("Strg+S"), "strg_s_gedrückt");
  assert.equal(menuItemHandler("Datei_eintrag_1"), "datei_eintrag_1_gewählt");
  assert.equal(describe(newNode("knopf", "k")), '„Knopf"');
  assert.equal(describe({ ...newNode("liste_anzeige", "l") }), "2 Einträge");
  assert.equal(describe(newNode("tabelle", "t")), "Spalte 1 | Spalte 2");
  assert.equal(describe(newNode("abstand", "a")), " ⌗50×1");
  assert.equal(describe(newNode("raster", "r")), "2 Spalten");
  assert.equal(slotLabel(newNode("rand_layout", "r"), 1), "oben:");
});

test("no edit nests the tree past 1000 levels", () => {
  const doc = newDocument();
  // vertikal_k stands at level k + 1: vertikal_999 at the last level.
  let parent = "inhalt";
  for (let level = 2; level <= 1000; level++) {
    const r = addNode(doc, parent, "vertikal");
    assert.equal(r.ok, true, String(level));
    parent = r.select;
  }
  const tooDeep = { ok: false, msg: "Tiefer als 1000 Ebenen lässt sich nicht verschachteln.", select: null };
  assert.deepEqual(addNode(doc, "vertikal_999", "etikett"), tooDeep);
  assert.equal(addNode(doc, "vertikal_998", "etikett").select, "etikett_1");
  // A column holding a label is two levels deep.
  addNode(doc, "inhalt", "vertikal");
  addNode(doc, "vertikal_1000", "etikett");
  assert.deepEqual(dropNode(doc, "vertikal_1000", "vertikal_998"), tooDeep);
  assert.equal(dropNode(doc, "vertikal_1000", "vertikal_997").ok, true);
  // In vertikal_997 (level 998) it now follows vertikal_998 (level 999):
  // moving it in would reach level 1001, and nothing moves.
  assert.deepEqual(moveIn(doc, "vertikal_1000"), tooDeep);
  assert.deepEqual(ids(locateIn(doc, "vertikal_997")), ["vertikal_998", "vertikal_1000"]);
  // Its label, taken out beside it, goes back in to level 1000.
  assert.equal(moveOut(doc, "etikett_2").ok, true);
  assert.equal(moveIn(doc, "etikett_2").ok, true);
  assert.deepEqual(ids(locateIn(doc, "vertikal_1000")), ["etikett_2"]);
});

function locateIn(doc, id) {
  const stack = [doc.wurzel];
  while (stack.length) {
    const node = stack.pop();
    if (node.id === id) return node;
    stack.push(...(node.kinder || []));
  }
  return null;
}
