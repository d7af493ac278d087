// A minimal page over the back end: run the buffer, see its output, answer
// its questions, cancel it. The full editor and panels come later.
import { createBridge } from "./bridge.js";

const brumo = createBridge(window);
window.brumo = brumo;
const $ = (id) => document.getElementById(id);
const output = $("output");
let startupFile = "";

function append(lines, err) {
  for (const line of lines) {
    const span = document.createElement("span");
    if (err) span.className = "err";
    span.textContent = line + "\n";
    output.append(span);
  }
  output.scrollTop = output.scrollHeight;
}

brumo.on("brumo:stdout-batch", (p) => append(p.lines, false));
brumo.on("brumo:stderr-batch", (p) => append(p.lines, true));
brumo.on("brumo:input-requested", () => {
  $("inputrow").hidden = false;
  $("input").focus();
});
brumo.on("brumo:input-consumed", () => { $("inputrow").hidden = true; });
brumo.on("brumo:finished", (p) => {
  $("status").textContent = "Exit " + p.exit_code + " · " + p.duration_ms + "ms";
  $("inputrow").hidden = true;
});

async function run() {
  output.textContent = "";
  try {
    await brumo.call("runner.Runner.RunCodeStreaming", $("code").value, startupFile);
  } catch (e) {
    append([e.message], true);
  }
}

$("run").addEventListener("click", run);
$("cancel").addEventListener("click", () => brumo.call("runner.Runner.Cancel").catch(() => {}));
document.addEventListener("keydown", (e) => {
  if (e.key === "F5") {
    e.preventDefault();
    run();
  }
});
$("input").addEventListener("keydown", (e) => {
  if (e.key !== "Enter") return;
  const line = $("input").value;
  $("input").value = "";
  brumo.call("runner.Runner.SendInput", line).catch((err) => append([err.message], true));
});

(async () => {
  $("version").textContent = "v" + (await brumo.call("main.App.Version"));
  startupFile = await brumo.call("main.App.StartupFile");
  if (startupFile) {
    $("file").textContent = startupFile;
    const f = await brumo.call("files.Files.ReadFile", startupFile);
    $("code").value = f.content;
  }
  document.body.dataset.ready = "1";
})();
