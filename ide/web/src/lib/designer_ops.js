// The designer's edits of a design document: adding, removing and moving
// nodes, renaming ids, default handler names and the tree's texts. Each
// edit changes the document in place and returns {ok, msg, select}: msg is
// the feedback line (or null), select the id to select afterwards.
import {
  fill, hasFixedSize, idProblem, isContainer, kinderOf, MAX_DEPTH, newNode, treeDepth, walk, widgetType,
} from "./brmd.js";

const fail = (msg) => ({ ok: false, msg, select: null });
const none = () => ({ ok: false, msg: null, select: null });

// {node, parent, index} of the node with the id, or null.
export function locate(doc, id) {
  let found = null;
  walk(doc.wurzel, (node, parent, index) => {
    if (!found && node.id === id) found = { node, parent, index };
  });
  return found;
}

export function idsInUse(doc) {
  const ids = new Set();
  walk(doc.wurzel, (node) => ids.add(node.id));
  return ids;
}

// typ + "_" + N with the first N from 1 that no node uses.
export function firstFreeId(doc, typ) {
  const ids = idsInUse(doc);
  for (let n = 1; ; n++) if (!ids.has(typ + "_" + n)) return typ + "_" + n;
}

// Capacity and allowed types of a parent for a node of type typ, or the
// message that refuses it.
function refusal(parent, typ) {
  const limits = widgetType(parent.typ)?.container || {};
  if (limits.max !== undefined && kinderOf(parent).length >= limits.max) {
    return fill("»%s« (%s) ist voll — max. %d Kinder.", parent.id, parent.typ, limits.max);
  }
  if (limits.only && !limits.only.includes(typ)) {
    return fill("%s nimmt nur: %s.", widgetType(parent.typ).label, limits.only.join(", "));
  }
  return null;
}

// The level of a node in the tree (the root is 1), or 0 when it is not in
// it.
function levelOf(doc, target) {
  const levels = new Map();
  let found = 0;
  walk(doc.wurzel, (node, parent) => {
    const level = parent === null ? 1 : levels.get(parent) + 1;
    levels.set(node, level);
    if (node === target && !found) found = level;
  });
  return found;
}

// The refusal of a tree that would grow past MAX_DEPTH by placing a subtree
// of the given depth below parent, or null.
function tooDeep(doc, parent, depth) {
  if (levelOf(doc, parent) + depth <= MAX_DEPTH) return null;
  return fill("Tiefer als %d Ebenen lässt sich nicht verschachteln.", MAX_DEPTH);
}

function ensureKinder(node) {
  if (!Array.isArray(node.kinder)) node.kinder = [];
  return node.kinder;
}

// Inserting into and taking out of a parent; a reiter keeps one title per
// child at the same position.
function attach(parent, node, index) {
  const kinder = ensureKinder(parent);
  kinder.splice(index, 0, node);
  if (parent.typ === "reiter") {
    if (!Array.isArray(parent.reiterTitel)) parent.reiterTitel = [];
    parent.reiterTitel.splice(index, 0, "Reiter " + kinder.length);
  }
}

function detach(parent, index) {
  const [node] = parent.kinder.splice(index, 1);
  if (parent.typ === "reiter" && Array.isArray(parent.reiterTitel)) parent.reiterTitel.splice(index, 1);
  return node;
}

// A move inside one parent: a tab of a reiter takes its title along. A
// file may hold fewer titles than tabs; the missing ones are first written
// as they are shown ("Reiter N" by place), so that each tab keeps its own.
function moveWithin(parent, from, to) {
  const [node] = parent.kinder.splice(from, 1);
  parent.kinder.splice(to, 0, node);
  const titles = parent.typ === "reiter" ? parent.reiterTitel : null;
  if (!Array.isArray(titles)) return;
  for (let i = titles.length; i < parent.kinder.length; i++) titles.push("Reiter " + (i + 1));
  const [title] = titles.splice(from, 1);
  titles.splice(to, 0, title);
}

// Where a node placed at a located node goes: at the end of a container,
// else right after the node in its parent; null for a root that is no
// container.
function insertionPoint(at) {
  if (isContainer(at.node.typ)) return { parent: at.node, index: kinderOf(at.node).length };
  return at.parent ? { parent: at.parent, index: at.index + 1 } : null;
}

// Palette click: into the selected container at its end, else right after
// the selected node.
export function addNode(doc, selectedId, typ) {
  const at = (selectedId !== null && locate(doc, selectedId)) || { node: doc.wurzel, parent: null, index: 0 };
  const point = insertionPoint(at);
  if (!point) return fail("Bitte einen Container auswählen.");
  const { parent, index } = point;
  const refused = refusal(parent, typ) ?? tooDeep(doc, parent, 1);
  if (refused) return fail(refused);
  const id = firstFreeId(doc, typ);
  attach(parent, newNode(typ, id), index);
  return { ok: true, msg: fill("%s »%s« eingefügt.", widgetType(typ).label, id), select: id };
}

export function removeNode(doc, id) {
  const at = locate(doc, id);
  if (!at) return none();
  if (!at.parent) return fail("Die Wurzel kann nicht entfernt werden.");
  detach(at.parent, at.index);
  return { ok: true, msg: fill("»%s« entfernt.", id), select: at.parent.id };
}

// ▲ (step -1) and ▼ (step 1): swap with the neighbour; nothing at the ends.
export function moveSibling(doc, id, step) {
  const at = locate(doc, id);
  if (!at || !at.parent) return none();
  const kinder = at.parent.kinder;
  const other = at.index + step;
  if (other < 0 || other >= kinder.length) return none();
  [kinder[at.index], kinder[other]] = [kinder[other], kinder[at.index]];
  const titles = at.parent.typ === "reiter" ? at.parent.reiterTitel : null;
  if (Array.isArray(titles)) [titles[at.index], titles[other]] = [titles[other], titles[at.index]];
  return { ok: true, msg: null, select: id };
}

// ▶ rein: into the nearest container before the node, at its end.
export function moveIn(doc, id) {
  const at = locate(doc, id);
  if (!at || !at.parent) return none();
  const before = at.parent.kinder.slice(0, at.index).reverse().find((n) => isContainer(n.typ));
  if (!before) return fail("Kein Container über der Auswahl — erst einen Container davor einfügen.");
  const refused = refusal(before, at.node.typ) ?? tooDeep(doc, before, treeDepth(at.node));
  if (refused) return fail(refused);
  detach(at.parent, at.index);
  attach(before, at.node, kinderOf(before).length);
  return { ok: true, msg: fill("»%s« nach »%s« verschoben.", id, before.id), select: id };
}

// ◀ raus: into the grandparent right after the former parent; the
// grandparent's limits are not checked.
export function moveOut(doc, id) {
  const at = locate(doc, id);
  if (!at || !at.parent) return none();
  const up = locate(doc, at.parent.id);
  if (!up.parent) return fail("Schon auf oberster Ebene (direkt unter der Wurzel).");
  detach(at.parent, at.index);
  attach(up.parent, at.node, up.index + 1);
  return { ok: true, msg: fill("»%s« aus »%s« herausgezogen.", id, at.parent.id), select: id };
}

function contains(node, id) {
  let found = false;
  walk(node, (n) => {
    if (n.id === id) found = true;
  });
  return found;
}

// A schema drop: onto a container appends, onto another node inserts after
// it in its parent.
export function dropNode(doc, dragId, targetId) {
  if (dragId === targetId) return none();
  const from = locate(doc, dragId);
  const to = locate(doc, targetId);
  if (!from || !from.parent || !to) return none();
  const point = insertionPoint(to);
  if (!point || !isContainer(point.parent.typ)) return none();
  const parent = point.parent;
  let index = point.index;
  if (contains(from.node, parent.id)) {
    return fail("Ein Container kann nicht in sein eigenes Kind verschoben werden.");
  }
  if (parent !== from.parent) {
    const refused = refusal(parent, from.node.typ) ?? tooDeep(doc, parent, treeDepth(from.node));
    if (refused) return fail(refused);
  } else if (from.index < index) {
    index--;
  }
  if (parent === from.parent) {
    moveWithin(parent, from.index, Math.min(index, parent.kinder.length - 1));
  } else {
    detach(from.parent, from.index);
    attach(parent, from.node, Math.min(index, kinderOf(parent).length));
  }
  return { ok: true, msg: fill("»%s« nach »%s« verschoben.", dragId, parent.id), select: dragId };
}

// The id field: a trimmed new id that follows the name rule and is free.
export function renameId(doc, oldId, raw) {
  const id = String(raw).trim();
  if (id === oldId) return none();
  const problem = idProblem(id);
  if (problem) return fail(problem);
  if (idsInUse(doc).has(id)) return fail(fill("ID »%s« ist schon vergeben.", id));
  const at = locate(doc, oldId);
  if (!at) return none();
  at.node.id = id;
  return { ok: true, msg: "Hinweis: Handler-Code in der .brm nutzt den alten Namen weiter — dort anpassen.",
    select: id };
}

// Lower case, every run of other characters than a–z, umlauts, ß and digits
// as "_", no "_" at either end; "eintrag" when nothing is left, "m_" before
// a leading digit.
export function slug(text) {
  let s = String(text ?? "").toLowerCase().replace(/[^a-zäöüß0-9]+/g, "_").replace(/^_+|_+$/g, "");
  if (s === "") s = "eintrag";
  if (/^[0-9]/.test(s)) s = "m_" + s;
  return s;
}

export const menuItemHandler = (title) => slug(title) + "_gewählt";
export const shortcutHandler = (taste) => slug(taste) + "_gedrückt";
export const eventHandler = (event, id) => event + "_" + id;

const quoted = (v) => "„" + v + '"';

// The short description of a node in the tree.
export function describe(node) {
  let d = "";
  if (typeof node.text === "string") d = quoted(node.text);
  else if (typeof node.platzhalter === "string") d = quoted(node.platzhalter);
  else if (Array.isArray(node.optionen)) d = node.optionen.join(" · ");
  else if (Array.isArray(node.eintraege)) d = node.eintraege.length + " Einträge";
  else if (Array.isArray(node.spaltenTitel)) d = node.spaltenTitel.join(" | ");
  else if (node.typ === "raster") d = (node.spalten ?? 2) + " Spalten";
  else if (node.typ === "leinwand") d = (node.breite ?? 400) + "×" + (node.hoehe ?? 300);
  if (hasFixedSize(node)) d += " ⌗" + node.breite + "×" + node.hoehe;
  return d;
}

// The label of the k-th child of parent in the tree ("mitte:", "Start:"),
// or "" when the parent names no slots.
export function slotLabel(parent, k) {
  if (!parent) return "";
  if (parent.typ === "reiter") {
    const t = Array.isArray(parent.reiterTitel) ? parent.reiterTitel[k] : undefined;
    return (t !== undefined && t !== null && t !== "" ? t : "Reiter " + (k + 1)) + ":";
  }
  const slots = widgetType(parent.typ)?.container?.slots;
  return slots && slots[k] ? slots[k] + ":" : "";
}
