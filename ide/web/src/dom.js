// Building elements: every text goes in as a text node, never as HTML.

// h("div", {class: "x", title: "…", onclick: fn, style: {...}}, child…):
// children are nodes, texts (as text nodes) or null (skipped).
export function h(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props || {})) {
    if (v === null || v === undefined || v === false) continue;
    if (k === "class") e.className = v;
    else if (k === "style") Object.assign(e.style, v);
    else if (k.startsWith("on")) e.addEventListener(k.slice(2), v);
    else if (k === "text") e.textContent = v;
    else e.setAttribute(k, v === true ? "" : String(v));
  }
  for (const c of children.flat()) {
    if (c === null || c === undefined || c === false) continue;
    e.append(typeof c === "string" ? document.createTextNode(c) : c);
  }
  return e;
}

// An icon from the page's own constant SVG markup (never outside text).
export function icon(svg) {
  const t = document.createElement("template");
  t.innerHTML = svg.trim();
  return t.content.firstChild;
}
