// Texts that the sound module klang of built programs shows.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::klang::msg {

// Reasons why a file does not load (the %v of the lines below).
inline constexpr auto UnbekanntesFormat =
    brumo::base::FixedText("unbekanntes Audioformat %q (nur .wav/.mp3/.ogg)");
// The decoder's name: "WAV", "MP3" or "Ogg-Vorbis".
inline constexpr auto KeineDaten = brumo::base::FixedText("keine %s-Daten");
inline constexpr auto Beschaedigt =
    brumo::base::FixedText("Audiodaten unvollständig/beschädigt (%v)");
inline constexpr auto Unvollstaendig =
    brumo::base::FixedText("Audiodaten unvollständig (nur %d von %d Samples lesbar)");

// Lines on standard error, and raised errors: function, path, reason.
inline constexpr auto GeraetFehlt =
    brumo::base::FixedText("brumo: klang: Audio-Gerät nicht verfügbar (%v)\n");
inline constexpr auto LadeNichtLadbar =
    brumo::base::FixedText("brumo: klang.lade: %q nicht ladbar (%v)\n");
inline constexpr auto NichtLadbar = brumo::base::FixedText("klang.%s: %q nicht ladbar (%v)");
inline constexpr auto SpeicherErschoepft =
    brumo::base::FixedText("klang.lese_samples: Speicher erschöpft");

}  // namespace brumo::llvm::bridge::klang::msg
