// The documentation the editor shows for built-ins and module members,
// built from docs/mitglieder.json, which the user documentation's pages
// produce; there is no second copy in the page.

// {modules: Map(module -> Map(member -> {text, kind})), builtins:
// Map(name -> {text, info})}.
export function buildDocTable(members) {
  const modules = new Map();
  for (const m of members.modules || []) {
    const table = new Map();
    for (const e of m.members || []) {
      table.set(e.name, { text: e.text, kind: e.kind || kindOf(e.name) });
    }
    modules.set(m.name, table);
  }
  const builtins = new Map();
  for (const b of members.builtins || []) builtins.set(b.name, { text: b.text, info: b.info });
  return { modules, builtins };
}

// A member whose name equals its upper-cased form and holds a letter A-Z
// is a constant.
export function kindOf(name) {
  return name === name.toUpperCase() && /[A-Z]/.test(name) ? "constant" : "function";
}
