// The host of designer tabs. The GUI designer itself draws here; until it
// does, a designer tab shows its document's text.
import { h } from "./dom.js";

export class DesignerHost {
  constructor() {
    this.text = h("pre", { class: "designer-text selectable" });
    this.el = h("div", { class: "designer-host" }, this.text);
    this.el.hidden = true;
  }
  // The serialized document of a new design.
  newDocument() {
    return "";
  }
  show(text) {
    this.text.textContent = text;
  }
}
