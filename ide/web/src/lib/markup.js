// The small markup of documentation texts: **bold**, `code` and line
// breaks. Parsed into nodes and drawn with text nodes only, so a text from
// a file or the back end can never become HTML.

function codeParts(text, out) {
  const parts = text.split(/(`[^`]*`)/);
  for (const p of parts) {
    if (p === "") continue;
    if (p.length >= 2 && p.startsWith("`") && p.endsWith("`")) {
      out.push({ type: "code", children: breaks(p.slice(1, -1)) });
    } else out.push(...breaks(p));
  }
  return out;
}

function breaks(text) {
  const out = [];
  text.split("\n").forEach((t, i) => {
    if (i > 0) out.push({ type: "br" });
    if (t !== "") out.push({ type: "text", text: t });
  });
  return out;
}

// [{type: "text", text} | {type: "br"} | {type: "bold"|"code", children}]
export function parseMarkup(text) {
  const out = [];
  const parts = text.split(/(\*\*[\s\S]*?\*\*)/);
  for (const p of parts) {
    if (p === "") continue;
    if (p.length >= 4 && p.startsWith("**") && p.endsWith("**")) {
      out.push({ type: "bold", children: codeParts(p.slice(2, -2), []) });
    } else codeParts(p, out);
  }
  return out;
}

const TAGS = { bold: "b", code: "code" };

// Appends the nodes of text's markup to parent.
export function renderMarkup(doc, parent, text) {
  const draw = (nodes, into) => {
    for (const n of nodes) {
      if (n.type === "text") into.append(doc.createTextNode(n.text));
      else if (n.type === "br") into.append(doc.createElement("br"));
      else {
        const e = doc.createElement(TAGS[n.type]);
        draw(n.children, e);
        into.append(e);
      }
    }
  };
  draw(parseMarkup(text), parent);
  return parent;
}
