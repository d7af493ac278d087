// The datei module of built programs: the interpreter's file operations of
// the platform layer (atomic whole-file writes, bounded reads, copies that
// refuse a file onto itself, removals that never follow a planted link),
// with the messages both share.
#include "internal/llvm/bridge/datei.h"

#include "internal/llvm/bridge/bridge_internal.h"

#include "internal/base/format.h"
#include "internal/base/utf8.h"
#include "internal/platform/files.h"
#include "internal/stdlib/datei/lines.h"
#include "internal/stdlib/datei/messages.h"

#include <optional>
#include <string>
#include <vector>

namespace dateimsg = brumo::stdlib::datei::msg;
namespace platform = brumo::platform;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// Modes handed to the system (the umask still applies).
constexpr uint32_t NewFileMode = 0644;
// Under a umask of 022 this becomes 0644, while the folder mode 0755 stays as it is. Copying and
// moving both pass it.
constexpr uint32_t CopyFileMode = 0666;
constexpr uint32_t FolderMode = 0755;

std::string pathOf(uintptr_t h) { return std::string(LookupString(h)); }

// Raises and gives nothing back, so each caller returns its own neutral value afterwards.
void opFailed(std::string_view member, const brumo::base::Error& cause, int64_t line, int64_t col) {
  Raise(Format(dateimsg::OpFailed, member, cause.Text()), line, col);
}

// The whole file as valid UTF-8 (inhalt and zeilen); false after raising.
bool readText(std::string_view member, uintptr_t pathH, std::string& out, int64_t line,
              int64_t col) {
  const std::string path = pathOf(pathH);
  // A failed status is not reported here. The read is still tried, without the status, and its
  // error supplies the message.
  auto info = platform::Stat(path);
  if (info && info->Kind == platform::FileKind::Folder) {
    Raise(Format(dateimsg::IsFolder, member, path), line, col);
    return false;
  }
  auto data = platform::ReadWhole(path, info ? &*info : nullptr);
  // The size limit is singled out first, as its message names the path. Other failures are
  // described by the Cause of the error.
  if (!data && data.error().TooLarge) {
    Raise(Format(dateimsg::TooLarge, member, path), line, col);
    return false;
  }
  if (!data) {
    Raise(Format(dateimsg::NotReadable, member, data.error().Cause.Text()), line, col);
    return false;
  }
  // The check covers the whole content before any of it is handed out, so both callers can treat
  // the result as valid text.
  if (!brumo::base::ValidUTF8(*data)) {
    Raise(Format(dateimsg::NotUtf8, member, path), line, col);
    return false;
  }
  // out is written only on success. After a raised fault it still holds what the caller put in.
  out = std::move(*data);
  return true;
}

// A status for größe and the geändert functions; nullopt after raising.
std::optional<platform::FileInfo> statOrRaise(std::string_view member, uintptr_t pathH,
                                              int64_t line, int64_t col) {
  auto info = platform::Stat(pathOf(pathH));
  if (!info) {
    opFailed(member, info.error(), line, col);
    return std::nullopt;
  }
  return *info;
}

// Runs a platform step that has no result; 0 either way, as nichts.
int64_t step(std::string_view member, const brumo::base::Result<void>& r, int64_t line,
             int64_t col) {
  // r is the result of an operation that has already run, since the caller evaluates it as an
  // argument. Only the reporting happens here.
  if (!r) opFailed(member, r.error(), line, col);
  return 0;
}

}  // namespace

uintptr_t brumo_datei_inhalt(uintptr_t pathH, int64_t line, int64_t col) {
  std::string text;
  if (!readText("inhalt", pathH, text, line, col)) return 0;
  return RegisterString(text);
}

uintptr_t brumo_datei_zeilen(uintptr_t pathH, int64_t line, int64_t col) {
  std::string text;
  if (!readText("zeilen", pathH, text, line, col)) return 0;
  // The lines are views into text, so text has to stay alive and unchanged until the list has been
  // built.
  std::vector<std::string_view> lines = brumo::stdlib::datei::SplitFileLines(text);
  return BuildListOfStrings(std::span<const std::string_view>(lines));
}

int64_t brumo_datei_schreibe(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col) {
  return step("schreibe",
              platform::WriteFileAtomic(pathOf(pathH), LookupString(contentH), NewFileMode), line,
              col);
}

uintptr_t brumo_datei_bytes_inhalt(uintptr_t pathH, int64_t line, int64_t col) {
  const std::string path = pathOf(pathH);
  auto info = platform::Stat(path);
  // Unlike readText, a failed status ends the call at once, so the read below can rely on info
  // being present.
  if (!info) {
    opFailed("bytes_inhalt", info.error(), line, col);
    return 0;
  }
  if (info->Kind == platform::FileKind::Folder) {
    Raise(Format(dateimsg::BytesIsFolder, path), line, col);
    return 0;
  }
  auto data = platform::ReadWhole(path, &*info);
  if (!data && data.error().TooLarge) {
    Raise(Format(dateimsg::TooLarge, "bytes_inhalt", path), line, col);
    return 0;
  }
  if (!data) {
    opFailed("bytes_inhalt", data.error().Cause, line, col);
    return 0;
  }
  // The bytes are registered as they were read, without a UTF-8 check, so files that inhalt would
  // refuse can be read here.
  return RegisterBytes(*data);
}

int64_t brumo_datei_schreibe_bytes(uintptr_t pathH, uintptr_t bytesH, int64_t line, int64_t col) {
  // The content is looked up in the same way as a text and written unchecked, so it need not be
  // valid UTF-8.
  return step("schreibe_bytes",
              platform::WriteFileAtomic(pathOf(pathH), LookupString(bytesH), NewFileMode), line,
              col);
}

int64_t brumo_datei_hänge_an(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col) {
  return step("hänge_an", platform::AppendFile(pathOf(pathH), LookupString(contentH), NewFileMode),
              line, col);
}

// Any failure of the status counts as not existing, for example a folder on the way that may not
// be searched. Nothing is raised, which is why this function and the two after it take no
// position.
int8_t brumo_datei_existiert(uintptr_t pathH) { return platform::Stat(pathOf(pathH)) ? 1 : 0; }

int8_t brumo_datei_ist_datei(uintptr_t pathH) {
  auto info = platform::Stat(pathOf(pathH));
  // The status is tested before Kind is read. A missing path therefore gives 0, just as a folder
  // does.
  return info && info->Kind == platform::FileKind::File ? 1 : 0;
}

int8_t brumo_datei_ist_ordner(uintptr_t pathH) {
  auto info = platform::Stat(pathOf(pathH));
  return info && info->Kind == platform::FileKind::Folder ? 1 : 0;
}

int64_t brumo_datei_größe(uintptr_t pathH, int64_t line, int64_t col) {
  auto info = statOrRaise("größe", pathH, line, col);
  // 0 is also the size of an empty file, so the number alone does not show a fault. The raised
  // message does.
  return info ? info->Size : 0;
}

int64_t brumo_datei_geändert_unix(uintptr_t pathH, int64_t line, int64_t col) {
  auto info = statOrRaise("geändert_unix", pathH, line, col);
  return info ? info->ModSeconds : 0;
}

uintptr_t brumo_datei_geändert(uintptr_t pathH, int64_t line, int64_t col) {
  auto info = statOrRaise("geändert", pathH, line, col);
  if (!info) return 0;
  // The braces set all fields to zero first, so those not assigned below have a defined value.
  brumo_zeit_data z{};
  z.seconds = info->ModSeconds;
  // Whole seconds and nanoseconds are carried over separately, so this time keeps the fraction
  // that geändert_unix leaves out.
  z.nanos = info->ModNanos;
  z.zone = BRUMO_ZONE_UTC;
  return RegisterZeit(z);
}

int64_t brumo_datei_lösche(uintptr_t pathH, int64_t line, int64_t col) {
  return step("lösche", platform::Remove(pathOf(pathH)), line, col);
}

int64_t brumo_datei_kopiere(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col) {
  // Kept in a variable because the message for a copy onto itself needs the path after the
  // operation.
  const std::string dst = pathOf(dstH);
  auto r = platform::CopyFile(pathOf(srcH), dst, CopyFileMode);
  if (r) return 0;
  const platform::CopyError& e = r.error();
  // The failed step picks the message: source, target and the copying itself pass on the system's
  // cause, while the same file is a refusal and names the target path instead. A new step needs
  // its own case here, or its failure would leave the switch without a message.
  switch (e.Step) {
    case platform::CopyStep::Source:
      Raise(Format(dateimsg::CopySource, e.Cause.Text()), line, col);
      return 0;
    case platform::CopyStep::Target:
      Raise(Format(dateimsg::CopyTarget, e.Cause.Text()), line, col);
      return 0;
    case platform::CopyStep::Copy:
      Raise(Format(dateimsg::CopyFailed, e.Cause.Text()), line, col);
      return 0;
    case platform::CopyStep::SameFile:
      Raise(Format(dateimsg::CopySameFile, dst), line, col);
      return 0;
  }
  return 0;
}

int64_t brumo_datei_verschiebe(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col) {
  return step("verschiebe", platform::MoveFile(pathOf(srcH), pathOf(dstH), CopyFileMode), line,
              col);
}

int64_t brumo_datei_erstelle_ordner(uintptr_t pathH, int64_t line, int64_t col) {
  return step("erstelle_ordner", platform::MakeDir(pathOf(pathH), FolderMode), line, col);
}

int64_t brumo_datei_erstelle_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col) {
  return step("erstelle_ordner_rekursiv", platform::MakeDirAll(pathOf(pathH), FolderMode), line,
              col);
}

int64_t brumo_datei_lösche_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col) {
  const std::string path = pathOf(pathH);
  // The status comes first so that a path that cannot be found is raised as a fault and the
  // removal is not started.
  if (auto info = platform::Stat(path); !info) {
    opFailed("lösche_ordner_rekursiv", info.error(), line, col);
    return 0;
  }
  return step("lösche_ordner_rekursiv", platform::RemoveAll(path), line, col);
}

uintptr_t brumo_datei_einträge(uintptr_t pathH, int64_t line, int64_t col) {
  // Gives the bare names without the folder in front. A caller who wants to open an entry has to
  // join the two.
  auto names = platform::ListDir(pathOf(pathH));
  if (!names) {
    opFailed("einträge", names.error(), line, col);
    return 0;
  }
  return BuildListOfStrings(std::span<const std::string>(*names));
}

uintptr_t brumo_datei_einträge_mit_details(uintptr_t pathH, int64_t line, int64_t col) {
  const std::string path = pathOf(pathH);
  auto names = platform::ListDir(path);
  if (!names) {
    opFailed("einträge_mit_details", names.error(), line, col);
    return 0;
  }
  // The list itself is returned raw, not boxed; the values inside its maps are boxed.
  uintptr_t list = brumo_list_create();
  for (const std::string& n : *names) {
    // A link is described itself; an entry gone meanwhile is left out.
    auto info = platform::Stat(path + "/" + n, false);
    if (!info) continue;
    uintptr_t entry = NewHandleMap();
    // The entry is attached before it is filled, so it is reachable through the list while the
    // texts and boxes below are allocated.
    ListAppendSlot(list, BRUMO_ELEM_HANDLE, entry);
    // The values differ in kind (text, truth value, numbers), so each is boxed to fit into one map
    // of handles.
    MapSetHandle(entry, "name", brumo_wert_text(RegisterString(n)));
    // As links are not followed here, a link to a folder gives falsch, although ist_ordner with
    // its default status may answer otherwise for the same path.
    MapSetHandle(entry, "ist_ordner",
                 brumo_wert_bool(info->Kind == platform::FileKind::Folder ? 1 : 0));
    MapSetHandle(entry, "größe", brumo_wert_ganz(info->Size));
    MapSetHandle(entry, "geändert_unix", brumo_wert_ganz(info->ModSeconds));
  }
  return list;
}
