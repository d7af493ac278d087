// Facades over the back end's methods: each call returns a promise that
// rejects with the error's text.

export function makeServices(bridge) {
  const bind = (prefix, names) => {
    const o = {};
    for (const n of names) o[n] = (...args) => bridge.call(prefix + n, ...args);
    return o;
  };
  return {
    runner: bind("runner.Runner.", [
      "RunCodeStreaming", "RunFileStreaming", "RunBuildFileStreaming", "RunCodeBuildStreaming",
      "BuildFileToDist", "ShowInFolder", "SendInput", "Cancel",
    ]),
    files: bind("files.Files.", ["OpenFileDialog", "SaveFileDialog", "WriteFile", "ReadFile"]),
    workspace: bind("workspace.Workspace.", [
      "OpenWorkspaceDialog", "ListDir", "Root", "CreateFile", "CreateDir", "Rename", "Delete",
      "Search", "SearchIn",
    ]),
    linter: bind("linter.Linter.", ["CheckCode"]),
    outputweb: bind("outputweb.Server.", ["Open", "IsViewerAliveWithin"]),
    symbols: bind("symbols.Symbols.", ["ListUserModuleSymbols"]),
    toolchain: bind("toolchain.Service.", ["Verify", "Install", "Cancel"]),
    app: bind("main.App.", ["StartupFile"]),
    update: bind("update.Service.", ["Check"]),
    window: bind("shell.Window.", ["Minimise", "ToggleMaximise", "Quit", "OpenURL", "StartDrag"]),
    on: (name, fn) => bridge.on(name, fn),
    off: (name) => bridge.off(name),
  };
}
