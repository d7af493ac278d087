// Every text of the bild module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::bild::msg {

inline constexpr brumo::base::FixedText Doc =
    "Rasterbilder erzeugen, Pixel setzen/lesen, laden und speichern (PNG/JPEG/GIF/BMP/TIFF). Ein "
    "bild ist ein Handle. Siehe docs/bild-modul.md.";

inline constexpr brumo::base::FixedText ArgCount = "bild.%s erwartet %d Argumente, bekam %d";
inline constexpr brumo::base::FixedText NotGanz = "bild.%s: erwartet ganz, bekam %s";
inline constexpr brumo::base::FixedText TooBig = "bild.%s: Zahl ist zu groß";
inline constexpr brumo::base::FixedText NotText = "bild.%s: erwartet text, bekam %s";
inline constexpr brumo::base::FixedText ColorRange = "bild.%s: Farbwert %d außerhalb 0-255";
inline constexpr brumo::base::FixedText NoImage = "bild.%s: kein Bild mit Handle %d";

inline constexpr brumo::base::FixedText NeuSize =
    "bild.neu: Breite und Höhe müssen positiv sein, bekam %dx%d";
inline constexpr brumo::base::FixedText NeuMemory = "bild.neu: %dx%d passt nicht in den Speicher";
inline constexpr brumo::base::FixedText PufferType =
    "bild.setze_puffer: zweites Argument muss eine liste von Ganz-Zahlen sein, bekam %s";
inline constexpr brumo::base::FixedText PufferLength =
    "bild.setze_puffer: die Liste hat %d Einträge, das Bild braucht %d (%dx%d)";
inline constexpr brumo::base::FixedText PufferEntry = "bild.setze_puffer: Eintrag %d: %v";
inline constexpr brumo::base::FixedText PointOutside =
    "bild.hole_pixel: Punkt (%d,%d) außerhalb %dx%d";
inline constexpr brumo::base::FixedText LadeOpen = "bild.lade: kann nicht geöffnet werden: %v";
inline constexpr brumo::base::FixedText LadeFormat =
    "bild.lade: unbekanntes oder beschädigtes Bildformat: %v";
inline constexpr brumo::base::FixedText WriteOpen = "bild.%s: kann nicht geschrieben werden: %v";
inline constexpr brumo::base::FixedText Failed = "bild.%s: %v";
inline constexpr brumo::base::FixedText JpegQuality =
    "bild.schreibe_jpeg: güte muss 1..100 sein, bekam %d";
inline constexpr brumo::base::FixedText FramesType =
    "bild.%s: zweites Argument muss eine liste von Bildern sein, bekam %s";
inline constexpr brumo::base::FixedText FramesEmpty = "bild.%s: die Bilder-Liste ist leer";
inline constexpr brumo::base::FixedText FrameEntry = "bild.%s: Bild %d: %v";
inline constexpr brumo::base::FixedText DurationsType =
    "bild.schreibe_gif_animiert_dauern: drittes Argument muss eine liste von Dauern sein, bekam %s";
inline constexpr brumo::base::FixedText DurationsLength =
    "bild.schreibe_gif_animiert_dauern: %d Bilder, aber %d Dauern (müssen gleich viele sein)";
inline constexpr brumo::base::FixedText DurationEntry =
    "bild.schreibe_gif_animiert_dauern: Dauer %d: %v";

}  // namespace brumo::stdlib::bild::msg
