// Every text of the bild module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::bild::msg {

inline constexpr std::string_view Doc =
    "Rasterbilder erzeugen, Pixel setzen/lesen, laden und speichern (PNG/JPEG/GIF/BMP/TIFF). Ein "
    "bild ist ein Handle. Siehe docs/bild-modul.md.";

inline constexpr std::string_view ArgCount = "bild.%s erwartet %d Argumente, bekam %d";
inline constexpr std::string_view NotGanz = "bild.%s: erwartet ganz, bekam %s";
inline constexpr std::string_view TooBig = "bild.%s: Zahl ist zu groß";
inline constexpr std::string_view NotText = "bild.%s: erwartet text, bekam %s";
inline constexpr std::string_view ColorRange = "bild.%s: Farbwert %d außerhalb 0-255";
inline constexpr std::string_view NoImage = "bild.%s: kein Bild mit Handle %d";

inline constexpr std::string_view NeuSize =
    "bild.neu: Breite und Höhe müssen positiv sein, bekam %dx%d";
inline constexpr std::string_view NeuMemory = "bild.neu: %dx%d passt nicht in den Speicher";
inline constexpr std::string_view PufferType =
    "bild.setze_puffer: zweites Argument muss eine liste von Ganz-Zahlen sein, bekam %s";
inline constexpr std::string_view PufferLength =
    "bild.setze_puffer: die Liste hat %d Einträge, das Bild braucht %d (%dx%d)";
inline constexpr std::string_view PufferEntry = "bild.setze_puffer: Eintrag %d: %v";
inline constexpr std::string_view PointOutside = "bild.hole_pixel: Punkt (%d,%d) außerhalb %dx%d";
inline constexpr std::string_view LadeOpen = "bild.lade: kann nicht geöffnet werden: %v";
inline constexpr std::string_view LadeFormat =
    "bild.lade: unbekanntes oder beschädigtes Bildformat: %v";
inline constexpr std::string_view WriteOpen = "bild.%s: kann nicht geschrieben werden: %v";
inline constexpr std::string_view Failed = "bild.%s: %v";
inline constexpr std::string_view JpegQuality = "bild.schreibe_jpeg: güte muss 1..100 sein, bekam %d";
inline constexpr std::string_view FramesType =
    "bild.%s: zweites Argument muss eine liste von Bildern sein, bekam %s";
inline constexpr std::string_view FramesEmpty = "bild.%s: die Bilder-Liste ist leer";
inline constexpr std::string_view FrameEntry = "bild.%s: Bild %d: %v";
inline constexpr std::string_view DurationsType =
    "bild.schreibe_gif_animiert_dauern: drittes Argument muss eine liste von Dauern sein, bekam %s";
inline constexpr std::string_view DurationsLength =
    "bild.schreibe_gif_animiert_dauern: %d Bilder, aber %d Dauern (müssen gleich viele sein)";
inline constexpr std::string_view DurationEntry = "bild.schreibe_gif_animiert_dauern: Dauer %d: %v";

}  // namespace brumo::stdlib::bild::msg
