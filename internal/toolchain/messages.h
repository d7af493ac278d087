// Texts of the toolchain manager that users see.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::toolchain::msg {

inline constexpr auto CacheDirUnresolvable =
    brumo::base::FixedText("Cache-Verzeichnis nicht auflösbar: %w");
inline constexpr auto NoCacheHome =
    brumo::base::FixedText("weder $XDG_CACHE_HOME noch $HOME ist gesetzt");

// Verify. The distribution, its release and the LLVM version, then the folder.
inline constexpr auto VerifyOk = brumo::base::FixedText("Toolchain OK (%s %s, LLVM %s): %s");
inline constexpr auto VerifyNoMarker = brumo::base::FixedText(
    "Install unvollständig (Marker fehlt) — `brumo toolchain update` ausführen");
inline constexpr auto MarkerMissing = brumo::base::FixedText("install-marker fehlt");
inline constexpr auto VerifyNotInstalled =
    brumo::base::FixedText("keine Toolchain installiert — `brumo toolchain install` ausführen");
inline constexpr auto NotInstalled = brumo::base::FixedText("toolchain nicht installiert");
// Without a bundle, build links inside brumo against the system's C
// runtime: its folder.
inline constexpr auto VerifySystemOk = brumo::base::FixedText(
    "System-Toolchain OK (LLVM und lld in brumo, C-Laufzeit des Systems): %s");

// Install.
inline constexpr auto AlreadyInstalled = brumo::base::FixedText("bereits installiert: %s");
inline constexpr auto DownloadDirFailed =
    brumo::base::FixedText("Download-Verzeichnis anlegen: %w");
inline constexpr auto DigestChecking = brumo::base::FixedText("Prüfsumme wird geprüft …");
inline constexpr auto DigestMismatch =
    brumo::base::FixedText("Prüfsumme stimmt nicht: erwartet %s, erhalten %s");
inline constexpr auto DigestOk = brumo::base::FixedText("Prüfsumme OK (SHA-256)");
inline constexpr auto Extracting = brumo::base::FixedText("Toolchain wird entpackt …");
inline constexpr auto ExtractFailed = brumo::base::FixedText("Entpacken fehlgeschlagen: %w");
inline constexpr auto MarkerUnwritable =
    brumo::base::FixedText("Install-Marker nicht schreibbar: %w");
inline constexpr auto Ready = brumo::base::FixedText("Toolchain bereit: %s");
// The install base, while another install into it runs.
inline constexpr auto WaitingForOther = brumo::base::FixedText(
    "eine andere Installation in %s läuft noch — warte, bis sie fertig ist …");
inline constexpr auto LockFailed = brumo::base::FixedText("Installation nicht sperrbar: %w");

// Download.
inline constexpr auto SourceFailed =
    brumo::base::FixedText("Quelle nicht verfügbar (%s), versuche Fallback …");
inline constexpr auto AllSourcesFailed =
    brumo::base::FixedText("Download fehlgeschlagen (Mirror + Upstream): %w");
inline constexpr auto HttpStatus = brumo::base::FixedText("HTTP %d von %s");
// The source's short form and the assumed size in MiB.
inline constexpr auto DownloadStart = brumo::base::FixedText("Lade Toolchain (%s, ~%d MiB) …");
inline constexpr auto DownloadPercent = brumo::base::FixedText("Lade Toolchain … %d%%");

// Unpacking.
inline constexpr auto UnsafePath = brumo::base::FixedText("unsicherer Pfad im Archiv: %s");
inline constexpr auto FolderMissing =
    brumo::base::FixedText("erwarteter Ordner %q nicht im Archiv: %w");

}  // namespace brumo::toolchain::msg
