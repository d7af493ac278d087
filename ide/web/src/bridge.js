// The page's way to the back end: calls as promises and events by name.
// In the desktop window both go through WebKit's script message handler and
// evaluated script; in the test host through HTTP on the page's own origin
// (calls by POST, events as a server-sent stream). Nothing else differs.

export function createBridge(win) {
  const listeners = new Map();
  const deliver = (name, payload) => {
    for (const fn of listeners.get(name) || []) fn(payload);
  };
  const handler = win.webkit && win.webkit.messageHandlers && win.webkit.messageHandlers.brumo;
  let send;
  if (handler) {
    win.__brumoEvent = (name, payload) => deliver(name, payload);
    send = async (method, args) => JSON.parse(await handler.postMessage(JSON.stringify({ method, args })));
  } else {
    const events = new win.EventSource("api/events");
    events.onmessage = (m) => {
      const e = JSON.parse(m.data);
      deliver(e.name, e.payload);
    };
    send = async (method, args) => {
      const res = await win.fetch("api/call", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ method, args }),
      });
      return res.json();
    };
  }
  return {
    // Resolves with the method's value; rejects with the error's text.
    async call(method, ...args) {
      const answer = await send(method, args);
      if (!answer.ok) throw new Error(answer.error);
      return answer.value;
    },
    // Every delivery reaches the handler, without a limit.
    on(name, fn) {
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(fn);
    },
    // Removes every handler of the name.
    off(name) {
      listeners.delete(name);
    },
    deliver,
  };
}
