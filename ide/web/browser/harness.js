// The browser flows' harness: Debian's Chromium driven by Playwright (from
// the build's locked npm install, never downloading a browser), the real
// back end through brumo-ide-testhost, and a temporary workspace.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";

const modules = process.env.BRUMO_WEB_MODULES;
const testhost = process.env.BRUMO_TESTHOST;
const chromiumPath = process.env.BRUMO_CHROMIUM || "/usr/bin/chromium";
export const shots = process.env.BRUMO_SHOTS || "";
if (shots) mkdirSync(shots, { recursive: true });

if (!modules || !testhost) {
  throw new Error("BRUMO_WEB_MODULES and BRUMO_TESTHOST name the npm modules and the test host");
}
const { chromium } = createRequire(join(resolve(modules), "x.js"))("playwright-core");

export function workspace(files) {
  const root = mkdtempSync(join(tmpdir(), "brumo-flows-"));
  for (const [name, text] of Object.entries(files)) {
    const path = join(root, name);
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, text);
  }
  return root;
}

export function removeWorkspace(root) {
  rmSync(root, { recursive: true, force: true });
}

// One test host (the back end) per session; its page's address. A null in
// env removes that variable. With a script, /bin/sh runs it with the host
// as $0 and args as $1 …: node passes arguments as UTF-8 only, so a name
// that is not UTF-8 has to be spelled by the shell (printf).
export async function startHost(args = [], env = {}, script = "") {
  const merged = { ...process.env, ...env };
  for (const [k, v] of Object.entries(merged)) if (v === null) delete merged[k];
  const options = { stdio: ["pipe", "pipe", "inherit"], env: merged };
  const child = script
    ? spawn("/bin/sh", ["-c", script, testhost, ...args], options)
    : spawn(testhost, args, options);
  const url = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      if (out.includes("\n")) resolve(out.trim());
    });
    child.on("exit", (code) => reject(new Error("test host ended with " + code)));
  });
  return { url, stop: () => child.stdin.end() };
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-proxy-server"] });
}

// A page on the host with calls the test answers itself: overrides maps a
// method to a function(args) returning {value} or {error}, or {rewrite:
// {method, args}} to send another call to the real back end instead.
export async function openPage(browser, url, overrides = {}, context = null) {
  const ctx = context || (await browser.newContext({ viewport: { width: 1280, height: 800 } }));
  const page = await ctx.newPage();
  // Generous limits: the flows also run beside the rest of the test command
  // on a busy machine; a passing flow never waits for them.
  page.setDefaultTimeout(60000);
  page.setDefaultNavigationTimeout(120000);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  // A part of the page that the Content-Security-Policy blocks is a fault.
  page.on("console", (m) => {
    if (m.type() === "error" && /Content Security Policy/i.test(m.text())) page.errors.push(m.text());
  });
  page.overrides = overrides;
  page.calls = [];
  await page.route("**/api/call", async (route) => {
    const body = JSON.parse(route.request().postData() || "{}");
    page.calls.push(body);
    const fn = page.overrides[body.method];
    if (!fn) return route.continue();
    const r = await fn(body.args || []);
    if (r.rewrite) {
      return route.continue({ postData: JSON.stringify(r.rewrite) });
    }
    const answer = r.error !== undefined ? { ok: false, error: r.error } : { ok: true, value: r.value ?? null };
    return route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(answer) });
  });
  await page.goto(url);
  await page.waitForSelector("body[data-ready='1']");
  return page;
}

// Sends an event to the page as the back end would.
export function deliver(page, name, payload) {
  return page.evaluate(([n, p]) => window.brumo.deliver(n, p), [name, payload]);
}

// The editor's whole text replaced as typed input.
export async function setEditorText(page, value) {
  await page.locator(".cm-content").click();
  await page.keyboard.press("Control+A");
  if (value === "") await page.keyboard.press("Delete");
  else await page.keyboard.insertText(value);
}

export function editorText(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll(".cm-line")].map((l) => l.textContent).join("\n"));
}

export async function shot(page, name) {
  if (!shots) return;
  await page.screenshot({ path: join(shots, name + ".png") });
}

export const ready = { value: { phase: "done", percent: 100, message: "" } };
export const missing = { value: { phase: "missing", percent: -1, message: "" } };

// One browser and one test host for a test file, and the temporary
// workspaces its pages used, removed at the end.
export function session() {
  const s = { browser: null, host: null, roots: [] };
  before(async () => {
    [s.browser, s.host] = await Promise.all([launch(), startHost()]);
  });
  after(async () => {
    await s.browser?.close();
    s.host?.stop();
    for (const r of s.roots) removeWorkspace(r);
  });
  return s;
}

// A page on its own host, which finds no browser to start and so hands the
// live-output viewer's address over, with the viewer opened in a second page
// of the same context (its page errors in viewer.errors): {host, page,
// viewer}. The caller stops the host.
export async function pageWithViewer(s) {
  const host = await startHost([], { PATH: dirname(testhost) });
  const page = await openPage(s.browser, host.url, {
    "toolchain.Service.Verify": () => ready,
    "update.Service.Check": () => ({ value: { available: false } }),
  });
  await page.locator('.op-btn[title^="In Browser öffnen"]').click();
  const opened = page.locator('.op-btn[title^="Geöffnet — http://127.0.0.1:"]');
  await opened.waitFor();
  const viewer = await page.context().newPage();
  viewer.errors = [];
  viewer.on("pageerror", (e) => viewer.errors.push(e.message));
  await viewer.goto((await opened.getAttribute("title")).slice("Geöffnet — ".length));
  return { host, page, viewer };
}

// A page with the toolchain ready, no update, and the explorer's "open
// folder" choosing a new workspace of the files: {page, root}. host: the
// session's unless given.
export async function pageWith(s, files, overrides = {}, host = s.host) {
  const root = workspace(files);
  s.roots.push(root);
  const page = await openPage(s.browser, host.url, {
    "toolchain.Service.Verify": () => ready,
    "update.Service.Check": () => ({ value: { available: false } }),
    "workspace.Workspace.OpenWorkspaceDialog": () =>
      ({ rewrite: { method: "workspace.Workspace.SetRoot", args: [root] } }),
    ...overrides,
  });
  return { page, root };
}
