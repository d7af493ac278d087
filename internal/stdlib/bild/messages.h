// Every text of the bild module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::bild::msg {

// Holds the user-visible texts of the bild module as format strings, in German, with placeholders
// such as %s, %d and %v. Texts that serve several members take the member name as their first
// value, while texts that belong to one member spell its name out. The values are matched to
// placeholders by position, so a reworded text must keep their order and kind or the call that
// fills it has to change too.
inline constexpr auto Doc = brumo::base::FixedText(
    "Rasterbilder erzeugen, Pixel setzen/lesen, laden und speichern (PNG/JPEG/GIF/BMP/TIFF). Ein "
    "bild ist ein Handle. Siehe docs/bild-modul.md.");

// Three values in this order: member name, wanted count, received count.
inline constexpr auto ArgCount = brumo::base::FixedText("bild.%s erwartet %d Argumente, bekam %d");
inline constexpr auto NotGanz = brumo::base::FixedText("bild.%s: erwartet ganz, bekam %s");
inline constexpr auto TooBig = brumo::base::FixedText("bild.%s: Zahl ist zu groß");
inline constexpr auto NotText = brumo::base::FixedText("bild.%s: erwartet text, bekam %s");
inline constexpr auto ColorRange = brumo::base::FixedText("bild.%s: Farbwert %d außerhalb 0-255");
inline constexpr auto NoImage = brumo::base::FixedText("bild.%s: kein Bild mit Handle %d");

inline constexpr auto NeuSize =
    brumo::base::FixedText("bild.neu: Breite und Höhe müssen positiv sein, bekam %dx%d");
inline constexpr auto NeuMemory =
    brumo::base::FixedText("bild.neu: %dx%d passt nicht in den Speicher");
inline constexpr auto PufferType = brumo::base::FixedText(
    "bild.setze_puffer: zweites Argument muss eine liste von Ganz-Zahlen sein, bekam %s");
// Four numbers: entries in the list, entries needed, then width and height, which explain where
// the needed count comes from.
inline constexpr auto PufferLength = brumo::base::FixedText(
    "bild.setze_puffer: die Liste hat %d Einträge, das Bild braucht %d (%dx%d)");
// The entry's number comes first, then %v takes the reason, so a complete message about one value
// can be nested here.
inline constexpr auto PufferEntry = brumo::base::FixedText("bild.setze_puffer: Eintrag %d: %v");
inline constexpr auto PointOutside =
    brumo::base::FixedText("bild.hole_pixel: Punkt (%d,%d) außerhalb %dx%d");
inline constexpr auto LadeOpen =
    brumo::base::FixedText("bild.lade: kann nicht geöffnet werden: %v");
inline constexpr auto LadeFormat =
    brumo::base::FixedText("bild.lade: unbekanntes oder beschädigtes Bildformat: %v");
inline constexpr auto WriteOpen =
    brumo::base::FixedText("bild.%s: kann nicht geschrieben werden: %v");
inline constexpr auto Failed = brumo::base::FixedText("bild.%s: %v");
// The limits 1 and 100 stand in the text itself, so a changed range needs a changed text.
inline constexpr auto JpegQuality =
    brumo::base::FixedText("bild.schreibe_jpeg: güte muss 1..100 sein, bekam %d");
inline constexpr auto FramesType =
    brumo::base::FixedText("bild.%s: zweites Argument muss eine liste von Bildern sein, bekam %s");
inline constexpr auto FramesEmpty = brumo::base::FixedText("bild.%s: die Bilder-Liste ist leer");
inline constexpr auto FrameEntry = brumo::base::FixedText("bild.%s: Bild %d: %v");
inline constexpr auto DurationsType = brumo::base::FixedText(
    "bild.schreibe_gif_animiert_dauern: drittes Argument muss eine liste von Dauern sein, bekam "
    "%s");
// The image count comes before the duration count. Both are plain numbers, so swapping them would
// go unnoticed.
inline constexpr auto DurationsLength = brumo::base::FixedText(
    "bild.schreibe_gif_animiert_dauern: %d Bilder, aber %d Dauern (müssen gleich viele sein)");
inline constexpr auto DurationEntry =
    brumo::base::FixedText("bild.schreibe_gif_animiert_dauern: Dauer %d: %v");

}  // namespace brumo::stdlib::bild::msg
