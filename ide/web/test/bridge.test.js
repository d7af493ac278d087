// The bridge over both transports, with stand-ins for WebKit's handler and
// for fetch and EventSource.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createBridge } from "../src/bridge.js";

test("desktop calls resolve with the value and reject with the error text", async () => {
  const sent = [];
  const win = {
    webkit: { messageHandlers: { brumo: { postMessage: async (m) => {
      sent.push(JSON.parse(m));
      return JSON.parse(m).method === "a.B.Ok"
        ? JSON.stringify({ ok: true, value: 42 })
        : JSON.stringify({ ok: false, error: "kaputt" });
    } } } },
  };
  const b = createBridge(win);
  assert.equal(await b.call("a.B.Ok", "x", 1), 42);
  assert.deepEqual(sent[0], { method: "a.B.Ok", args: ["x", 1] });
  await assert.rejects(b.call("a.B.Fail"), { message: "kaputt" });
  const got = [];
  b.on("brumo:finished", (p) => got.push(p));
  win.__brumoEvent("brumo:finished", { exit_code: 0 });
  assert.deepEqual(got, [{ exit_code: 0 }]);
});

test("test host calls post JSON and events come from the stream", async () => {
  let source;
  const win = {
    EventSource: class { constructor(url) { this.url = url; source = this; } },
    fetch: async (url, init) => {
      assert.equal(url, "api/call");
      assert.equal(init.headers["Content-Type"], "application/json");
      const body = JSON.parse(init.body);
      return { json: async () => ({ ok: true, value: body.args }) };
    },
  };
  const b = createBridge(win);
  assert.equal(source.url, "api/events");
  assert.deepEqual(await b.call("x.Y.Z", 1, 2), [1, 2]);
  const got = [];
  b.on("brumo:stdout-batch", (p) => got.push(p.lines));
  source.onmessage({ data: JSON.stringify({ name: "brumo:stdout-batch", payload: { lines: ["a"] } }) });
  assert.deepEqual(got, [["a"]]);
});
