// Texts of the toolchain manager that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::toolchain::msg {

inline constexpr brumo::base::FixedText CacheDirUnresolvable =
    "Cache-Verzeichnis nicht auflösbar: %w";
inline constexpr brumo::base::FixedText NoCacheHome =
    "weder $XDG_CACHE_HOME noch $HOME ist gesetzt";

// Verify. The distribution, its release and the LLVM version, then the folder.
inline constexpr brumo::base::FixedText VerifyOk = "Toolchain OK (%s %s, LLVM %s): %s";
inline constexpr brumo::base::FixedText VerifyNoMarker =
    "Install unvollständig (Marker fehlt) — `brumo toolchain update` ausführen";
inline constexpr brumo::base::FixedText MarkerMissing = "install-marker fehlt";
inline constexpr brumo::base::FixedText VerifyNotInstalled =
    "keine Toolchain installiert — `brumo toolchain install` ausführen";
inline constexpr brumo::base::FixedText NotInstalled = "toolchain nicht installiert";
// Without a bundle, the system's tools serve build: their names, their folder.
inline constexpr brumo::base::FixedText VerifySystemOk = "System-Toolchain OK (%s): %s";

// Install.
inline constexpr brumo::base::FixedText AlreadyInstalled = "bereits installiert: %s";
inline constexpr brumo::base::FixedText DownloadDirFailed = "Download-Verzeichnis anlegen: %w";
inline constexpr brumo::base::FixedText DigestChecking = "Prüfsumme wird geprüft …";
inline constexpr brumo::base::FixedText DigestMismatch =
    "Prüfsumme stimmt nicht: erwartet %s, erhalten %s";
inline constexpr brumo::base::FixedText DigestOk = "Prüfsumme OK (SHA-256)";
inline constexpr brumo::base::FixedText Extracting = "Toolchain wird entpackt …";
inline constexpr brumo::base::FixedText ExtractFailed = "Entpacken fehlgeschlagen: %w";
inline constexpr brumo::base::FixedText MarkerUnwritable = "Install-Marker nicht schreibbar: %w";
inline constexpr brumo::base::FixedText Ready = "Toolchain bereit: %s";

// Download.
inline constexpr brumo::base::FixedText SourceFailed =
    "Quelle nicht verfügbar (%s), versuche Fallback …";
inline constexpr brumo::base::FixedText AllSourcesFailed =
    "Download fehlgeschlagen (Mirror + Upstream): %w";
inline constexpr brumo::base::FixedText HttpStatus = "HTTP %d von %s";
// The source's short form and the assumed size in MiB.
inline constexpr brumo::base::FixedText DownloadStart = "Lade Toolchain (%s, ~%d MiB) …";
inline constexpr brumo::base::FixedText DownloadPercent = "Lade Toolchain … %d%%";

// Unpacking.
inline constexpr brumo::base::FixedText UnsafePath = "unsicherer Pfad im Archiv: %s";
inline constexpr brumo::base::FixedText FolderMissing = "erwarteter Ordner %q nicht im Archiv: %w";

}  // namespace brumo::toolchain::msg
