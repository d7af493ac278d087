// The gui module's application and system functions: theme, colours,
// application icon, notifications, clipboard, opening URLs and folders
// with the desktop's opener, and the screen size.
#include "internal/llvm/bridge/gui/gui.h"
#include "internal/llvm/bridge/gui/gui_internal.h"
#include "internal/llvm/bridge/gui/toolkit.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

namespace brumo::llvm::bridge::gui {

namespace {

// The desktop's opener for URLs and folders.
constexpr const char* DesktopOpener = "xdg-open";

// Starts the opener with the one argument, without a shell and without
// waiting. Nothing when it cannot start.
void openWithDesktop(const std::string& target) {
  (void)platform::StartDetached({DesktopOpener, target});
}

// A URL: a scheme (a letter, then letters, digits, "+", "-" or ".") and a
// colon with something after it.
bool parsesAsURL(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(url[0])) return false;
  for (size_t i = 1; i < colon; i++) {
    char c = url[i];
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ') return false;
  }
  return true;
}

// The folder that shows the path: the path itself when it is a folder,
// else the folder that holds it. A relative result gets "./" in front, so
// the opener never reads it as an option.
std::string folderOf(const std::string& path) {
  std::string_view folder = path;
  if (platform::StatPath(path) != platform::FileKind::Folder) {
    size_t slash = folder.find_last_of('/');
    folder = slash == std::string_view::npos ? std::string_view(".")
                                             : folder.substr(0, slash == 0 ? 1 : slash);
  }
  std::string out;
  if (folder.front() != '/' && folder.front() != '.') out = "./";
  out.append(folder);
  return out;
}

}  // namespace

bool guiRunning() {
  std::lock_guard lock(guiMu());
  return guiState().guiApp != nullptr;
}

}  // namespace brumo::llvm::bridge::gui

using namespace brumo::llvm::bridge::gui;
using brumo::llvm::bridge::LookupString;

extern "C" {

int64_t brumo_gui_thema(uint64_t nameH) {
  {
    std::lock_guard lock(guiMu());
    guiState().guiTheme = Text(nameH);
  }
  if (guiRunning()) ToolkitApplyTheme();
  return 0;
}

int64_t brumo_gui_setze_farbe(uint64_t roleH, uint64_t hexH) {
  std::optional<guiColor> c = parseHexColor(LookupString(hexH));
  if (!c) return 0;
  {
    std::lock_guard lock(guiMu());
    guiState().guiColorOverrides[Text(roleH)] = *c;
  }
  if (guiRunning()) ToolkitApplyTheme();
  return 0;
}

int64_t brumo_gui_setze_app_icon(uint64_t pfadH) {
  std::string path = Text(pfadH);
  auto bytes = brumo::platform::ReadFile(path);
  if (!bytes) return 0;
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  {
    std::lock_guard lock(guiMu());
    guiState().requestedAppIcon = std::make_pair(std::move(*bytes), std::move(name));
  }
  if (guiRunning()) ToolkitApplyAppIcon();
  return 0;
}

int64_t brumo_gui_benachrichtige(uint64_t titelH, uint64_t textH) {
  if (guiRunning()) ToolkitNotify(Text(titelH), Text(textH));
  return 0;
}

uint64_t brumo_gui_hole_text(void) {
  if (!guiRunning()) return NewText("");
  return NewText(ToolkitClipboard());
}

int64_t brumo_gui_kopiere_text(uint64_t textH) {
  if (guiRunning()) ToolkitSetClipboard(Text(textH));
  return 0;
}

int64_t brumo_gui_öffne_url(uint64_t urlH) {
  std::string url = Text(urlH);
  if (parsesAsURL(url) && guiRunning()) openWithDesktop(url);
  return 0;
}

int64_t brumo_gui_zeige_im_ordner(uint64_t pfadH) {
  std::string path = Text(pfadH);
  if (!path.empty()) openWithDesktop(folderOf(path));
  return 0;
}

// The program's base folder, against which pictures, icons and the sounds
// of klang resolve relative paths.
void brumo_set_basedir(const char* dir) {
  brumo::llvm::bridge::SetBaseFolder(dir == nullptr ? "" : dir);
}

int64_t brumo_gui_bildschirm_breite(void) { return ToolkitScreenSize().width; }
int64_t brumo_gui_bildschirm_höhe(void) { return ToolkitScreenSize().height; }

}  // extern "C"
