// The modal dialogs (message, input, confirmation) and the toast.
import { h } from "./dom.js";

function overlay(box, close) {
  const el = h("div", { class: "dialog-overlay" }, box);
  el.addEventListener("mousedown", (e) => {
    if (e.target === el) close();
  });
  document.body.append(el);
  return el;
}

// {title, body, primary: {label, action}, secondary: {label, action}}
export function messageDialog({ title, body, primary, secondary }) {
  let el;
  const close = () => el.remove();
  const button = (b, cls) =>
    h("button", { class: cls, onclick: () => {
      close();
      if (b.action) b.action();
    } }, b.label);
  const main = button(primary, "btn btn-primary");
  const box = h("div", { class: "dialog", role: "dialog" },
    h("div", { class: "dialog-title" }, title),
    h("div", { class: "dialog-body selectable" }, body),
    h("div", { class: "dialog-buttons" }, secondary ? button(secondary, "btn") : null, main));
  box.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Enter") {
      e.preventDefault();
      close();
      if (primary.action) primary.action();
    } else if (e.key === "Escape") {
      e.preventDefault();
      close();
    }
  });
  el = overlay(box, close);
  main.focus();
  return el;
}

// {title, body, value, placeholder, confirmLabel, validate(text) -> message
// or null, onConfirm(text)}
export function inputDialog({ title, body, value = "", placeholder = "", confirmLabel, validate,
  onConfirm }) {
  let el;
  const close = () => el.remove();
  const input = h("input", { class: "dialog-input selectable", placeholder, spellcheck: "false" });
  input.value = value;
  const error = h("div", { class: "dialog-error" });
  const confirm = () => {
    const text = input.value.trim();
    const msg = validate ? validate(text) : null;
    if (msg) {
      error.textContent = msg;
      return;
    }
    close();
    onConfirm(text);
  };
  const box = h("div", { class: "dialog", role: "dialog" },
    h("div", { class: "dialog-title" }, title),
    body ? h("div", { class: "dialog-body selectable" }, body) : null,
    input, error,
    h("div", { class: "dialog-buttons" },
      h("button", { class: "btn", onclick: close }, "Abbrechen"),
      h("button", { class: "btn btn-primary", onclick: confirm }, confirmLabel)));
  box.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Enter") {
      e.preventDefault();
      confirm();
    } else if (e.key === "Escape") {
      e.preventDefault();
      close();
    }
  });
  el = overlay(box, close);
  input.focus();
  const dot = value.lastIndexOf(".");
  if (dot > 0) input.setSelectionRange(0, dot);
  else input.select();
  return el;
}

// {title, body, dangerLabel, action, onCancel}: onCancel runs when the
// dialog closes without the danger button.
export function confirmDialog({ title, body, dangerLabel, action, onCancel }) {
  let el;
  const close = () => el.remove();
  const dismiss = () => {
    close();
    if (onCancel) onCancel();
  };
  const cancel = h("button", { class: "btn", onclick: dismiss }, "Abbrechen");
  const box = h("div", { class: "dialog", role: "dialog" },
    h("div", { class: "dialog-title" }, title),
    h("div", { class: "dialog-body selectable" }, body),
    h("div", { class: "dialog-buttons" }, cancel,
      h("button", { class: "btn btn-danger", onclick: () => {
        close();
        action();
      } }, dangerLabel)));
  box.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key === "Escape") {
      e.preventDefault();
      dismiss();
    }
  });
  el = overlay(box, dismiss);
  cancel.focus();
  return el;
}

const TOAST_MS = 2200;

export class Toast {
  constructor() {
    this.el = h("div", { class: "toast", role: "status", hidden: true });
    this.timer = null;
  }
  // kind: "success" (default), "info" or "error".
  show(text, kind = "success") {
    this.el.textContent = text;
    this.el.className = "toast toast-" + kind;
    this.el.hidden = false;
    // Restart the fade-in.
    void this.el.offsetWidth;
    this.el.classList.add("toast-in");
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.el.hidden = true;
    }, TOAST_MS);
  }
}
