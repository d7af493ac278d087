// Texts of the toolchain manager that users see.
#pragma once

#include <string_view>

namespace brumo::toolchain::msg {

inline constexpr std::string_view CacheDirUnresolvable = "Cache-Verzeichnis nicht auflösbar: %w";
inline constexpr std::string_view NoCacheHome = "weder $XDG_CACHE_HOME noch $HOME ist gesetzt";

// Verify. The distribution, its release and the LLVM version, then the folder.
inline constexpr std::string_view VerifyOk = "Toolchain OK (%s %s, LLVM %s): %s";
inline constexpr std::string_view VerifyNoMarker =
    "Install unvollständig (Marker fehlt) — `brumo toolchain update` ausführen";
inline constexpr std::string_view MarkerMissing = "install-marker fehlt";
inline constexpr std::string_view VerifyNotInstalled =
    "keine Toolchain installiert — `brumo toolchain install` ausführen";
inline constexpr std::string_view NotInstalled = "toolchain nicht installiert";
// Without a bundle, the system's tools serve build: their names, their folder.
inline constexpr std::string_view VerifySystemOk = "System-Toolchain OK (%s): %s";

// Install.
inline constexpr std::string_view AlreadyInstalled = "bereits installiert: %s";
inline constexpr std::string_view DownloadDirFailed = "Download-Verzeichnis anlegen: %w";
inline constexpr std::string_view DigestChecking = "Prüfsumme wird geprüft …";
inline constexpr std::string_view DigestMismatch =
    "Prüfsumme stimmt nicht: erwartet %s, erhalten %s";
inline constexpr std::string_view DigestOk = "Prüfsumme OK (SHA-256)";
inline constexpr std::string_view Extracting = "Toolchain wird entpackt …";
inline constexpr std::string_view ExtractFailed = "Entpacken fehlgeschlagen: %w";
inline constexpr std::string_view MarkerUnwritable = "Install-Marker nicht schreibbar: %w";
inline constexpr std::string_view Ready = "Toolchain bereit: %s";

// Download.
inline constexpr std::string_view SourceFailed = "Quelle nicht verfügbar (%s), versuche Fallback …";
inline constexpr std::string_view AllSourcesFailed =
    "Download fehlgeschlagen (Mirror + Upstream): %w";
inline constexpr std::string_view HttpStatus = "HTTP %d von %s";
// The source's short form and the assumed size in MiB.
inline constexpr std::string_view DownloadStart = "Lade Toolchain (%s, ~%d MiB) …";
inline constexpr std::string_view DownloadPercent = "Lade Toolchain … %d%%";

// Unpacking.
inline constexpr std::string_view UnsafePath = "unsicherer Pfad im Archiv: %s";
inline constexpr std::string_view FolderMissing = "erwarteter Ordner %q nicht im Archiv: %w";

}  // namespace brumo::toolchain::msg
