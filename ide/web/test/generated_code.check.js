// The partner files the generator writes, handed to brumo itself: they lex
// and parse, and the one with every widget type builds into a program that
// runs headless. BRUMO names the brumo program.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { newDocument, newNode, parseDesign } from "../src/lib/brmd.js";
import { generateCode } from "../src/lib/codegen.js";

// Without a brumo program (a plain `npm test`) there is nothing to ask.
const brumo = process.env.BRUMO;
const needsBrumo = brumo ? {} : { skip: "BRUMO does not name the brumo program" };
const dir = mkdtempSync(join(tmpdir(), "brumo-designer-"));
after(() => rmSync(dir, { recursive: true, force: true }));

function partner(name) {
  const text = readFileSync(new URL("golden/" + name + ".brmd", import.meta.url), "utf8");
  const path = join(dir, name + ".brm");
  writeFileSync(path, generateCode(parseDesign(text).doc, null).text);
  return path;
}

test("generated partner files have no syntax error", needsBrumo, () => {
  const fresh = newDocument();
  fresh.wurzel.kinder.push(newNode("markdown", "md_1"), newNode("verweis", "verweis_1"));
  const freshPath = join(dir, "neu.brm");
  writeFileSync(freshPath, generateCode(fresh, null).text);
  for (const path of [partner("alle_widgets"), partner("boese"), freshPath]) {
    const r = spawnSync(brumo, ["check", path], { encoding: "utf8" });
    assert.equal(r.status, 0, r.stderr);
    assert.deepEqual(JSON.parse(r.stdout), { ok: true, diagnostics: [] }, path);
  }
});

// The learner's handlers: each says its name and the identifier it gets,
// so the headless run shows which handlers it called, in its order.
function withHandlers(partnerText) {
  return partnerText.replace(/funktion (\S+)\((\S+)\) \{\n    \/\/ TODO: dein Code\n\}/gu,
    (_, name, param) => `funktion ${name}(${param}) {\n    sag "${name}", ${param}\n}`);
}

test("the design with every widget type builds and runs headless", needsBrumo, () => {
  const golden = new URL("golden/alle_widgets.", import.meta.url);
  const doc = parseDesign(readFileSync(new URL(golden + "brmd"), "utf8")).doc;
  const generated = generateCode(doc, withHandlers(readFileSync(new URL(golden + "brm"), "utf8")));
  assert.ok(generated.ok);
  const source = join(dir, "alle_widgets.brm");
  writeFileSync(source, generated.text);
  const exe = join(dir, "alle_widgets");
  const built = spawnSync(brumo, ["build", "-o", exe, source], { encoding: "utf8" });
  assert.equal(built.status, 0, built.stderr);
  const ran = spawnSync(exe, [], { encoding: "utf8", env: { ...process.env, BRUMO_GUI_HEADLESS: "1" } });
  assert.equal(ran.stderr, "");
  assert.equal(ran.status, 0);
  // Records in the order of their identifiers; per record its handlers in
  // the headless run's order. The handlers of the form, the combo entry
  // and the tree are not called, and buttons without a handler are passed.
  assert.deepEqual(ran.stdout.split("\n"), [
    "neu_geklickt 1", "speichern_wk_geklickt 2", "oeffnen 5", "gewaehlt 7", "doppelt 7",
    "zelle 8", "doppelt 8", "maus 10", "ab_wahl 25", "umgeschaltet 29", "geschoben 31",
    "los 51", "strg_s_gedrückt 56", "neu_geklickt 56", "oeffnen 59", "beenden 61", "ueber 63", "",
  ]);
});
