// Texts that the graphics engine and the grafik module of built programs
// show: the module's own, then those of each engine layer.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::grafik::msg {

// The module: every raised error is "grafik.<function>: <reason>".
inline constexpr brumo::base::FixedText Modul = "grafik.%s: %v";
inline constexpr brumo::base::FixedText SchonOffen =
    "es ist schon ein Fenster offen — ein Brumo-Programm hat genau eines";
inline constexpr brumo::base::FixedText KeinFenster = "es ist kein Fenster offen";
inline constexpr brumo::base::FixedText BildHandleFehlt =
    "das bild-Handle %d gibt es nicht — kommt es von bild.neu oder bild.lade?";
inline constexpr brumo::base::FixedText BildName = "bild:%d";
inline constexpr brumo::base::FixedText KachelFehlt =
    "die Kachel gibt es nicht (Handle %d) — kommt sie von lade_bild, aus_bild oder kachel?";
inline constexpr brumo::base::FixedText SpriteFehlt =
    "grafik.%s: das Sprite gibt es nicht (Handle %d) — schon entfernt?";
inline constexpr brumo::base::FixedText AtlasSchonDa = "es gibt schon einen Atlas %q";
inline constexpr brumo::base::FixedText AtlasFehlt =
    "den Atlas %q gibt es nicht — wurde er mit lade_atlas geladen?";
inline constexpr brumo::base::FixedText FalscheZeit = "grafik.%s() kam zur falschen Zeit. %s.";
inline constexpr brumo::base::FixedText Reihenfolge =
    "In jedem Bild gilt die Reihenfolge: beginne_bild(), dann solange nächster_schritt(), dann "
    "leere(farbe), dann zeige()";
inline constexpr brumo::base::FixedText OffeneSchritte =
    "es wird gezeichnet, obwohl noch %d Zeitschritt(e) offen sind — die Schritt-Schleife wurde "
    "nicht zu Ende gelaufen. Steht dort `wenn` statt `solange` vor grafik.nächster_schritt()?";
inline constexpr brumo::base::FixedText Welt = "welt";

// The platform layer: states as messages name them, then its refusals.
inline constexpr brumo::base::FixedText ZustandNeu = "nicht gestartet";
inline constexpr brumo::base::FixedText ZustandGestartet = "gestartet, kein Fenster";
inline constexpr brumo::base::FixedText ZustandOffen = "Fenster offen";
inline constexpr brumo::base::FixedText ZustandGeschlossen = "Fenster geschlossen";
inline constexpr brumo::base::FixedText ZustandUnbekannt = "unbekannt";
inline constexpr brumo::base::FixedText SchonGestartet =
    "grafik wurde bereits gestartet (Zustand: %s)";
inline constexpr brumo::base::FixedText FalscherThread =
    "grafik wurde vom falschen Thread benutzt (Besitzer %d, Aufruf von %d) — alle Grafik-Befehle "
    "müssen auf demselben Thread laufen";
inline constexpr brumo::base::FixedText NichtOeffenbar =
    "Fenster kann in diesem Zustand nicht geöffnet werden (Zustand: %s)";
inline constexpr brumo::base::FixedText GroesseNichtPositiv =
    "Fenstergröße muss positiv sein, bekommen: %d×%d Pixel";
inline constexpr brumo::base::FixedText GroesseZuGross =
    "Fenstergröße %d×%d Pixel ist unrealistisch groß (Grenze %d)";
inline constexpr brumo::base::FixedText KeinFensterErzeugt =
    "Fenster konnte nicht erzeugt werden (kein Fehler gemeldet)";
inline constexpr brumo::base::FixedText GlfwStart =
    "die Grafik-Umgebung konnte nicht gestartet werden — läuft hier ein Bildschirm?";
inline constexpr brumo::base::FixedText GlfwFenster =
    "das Fenster konnte nicht geöffnet werden — vermutlich fehlt ein OpenGL-4.1-Treiber";
inline constexpr brumo::base::FixedText GlAnbinden = "OpenGL konnte nicht angebunden werden";
inline constexpr brumo::base::FixedText KeinFensterZustand =
    "es ist kein Fenster offen (Zustand: %s)";
inline constexpr brumo::base::FixedText KeinFensterVerbunden = "es ist kein Fenster verbunden";
inline constexpr brumo::base::FixedText NichtSchliessbar =
    "es ist kein Fenster offen, das geschlossen werden könnte (Zustand: %s)";

// The renderer.
inline constexpr brumo::base::FixedText KapazitaetBereich =
    "Batch-Kapazität %d liegt außerhalb 1..%d";
inline constexpr brumo::base::FixedText ShaderUebersetzen =
    "der %s-Shader ließ sich nicht übersetzen: %s";
inline constexpr brumo::base::FixedText ShaderVerbinden =
    "die Shader konnten nicht verbunden werden: %s";
inline constexpr brumo::base::FixedText KeineAuskunft = "(keine Auskunft)";
inline constexpr brumo::base::FixedText GlFehler = "%s: OpenGL meldete Fehler %s";
inline constexpr brumo::base::FixedText GlUnbekannt = "unbekannt (0x%X)";
inline constexpr brumo::base::FixedText RendererAufbauen = "Renderer aufbauen";
inline constexpr brumo::base::FixedText TexturHochladen = "Textur hochladen";
inline constexpr brumo::base::FixedText BatchZeichnen = "Batch zeichnen";
inline constexpr brumo::base::FixedText KeineTexturKennung =
    "die Grafikkarte gab keine Textur-Kennung heraus";
inline constexpr brumo::base::FixedText WandOhneZeichner =
    "Wand braucht einen Zeichner, bekommen: keinen";
inline constexpr brumo::base::FixedText KapazitaetNichtPositiv =
    "Batch-Kapazität muss positiv sein, bekommen: %d";
inline constexpr brumo::base::FixedText KapazitaetZuGross =
    "Batch-Kapazität %d überschreitet die Grenze %d: bei 4 Eckpunkten je Quad passen mehr "
    "Eckpunkte nicht mehr in einen uint16-Index";
inline constexpr brumo::base::FixedText TexturGroesse =
    "Texturgröße muss positiv sein, bekommen: %d×%d";
inline constexpr brumo::base::FixedText TexturDaten =
    "Texturdaten passen nicht zur Größe: %d×%d Pixel brauchen %d Bytes (RGBA), bekommen: %d";
inline constexpr brumo::base::FixedText TexturKennungNull =
    "Textur konnte nicht angelegt werden (Kennung 0)";
inline constexpr brumo::base::FixedText BildStartZweimal =
    "BildStart wurde zweimal gerufen, ohne dass BildEnde dazwischen lag";
inline constexpr brumo::base::FixedText QuadAusserhalb =
    "QuadZeichnen außerhalb eines Bildes — vor BildStart oder nach BildEnde";
inline constexpr brumo::base::FixedText UnbekannteTextur =
    "unbekannte Textur %d — sie stammt nicht aus TexturHochladen dieser Wand";
inline constexpr brumo::base::FixedText BildEndeOhneStart = "BildEnde ohne BildStart";

// Tiles, atlases, packing and layers.
inline constexpr brumo::base::FixedText KeineBilderZumPacken =
    "es wurden keine Bilder zum Packen übergeben";
inline constexpr brumo::base::FixedText KanteNichtPositiv =
    "die größte erlaubte Kantenlänge muss positiv sein, bekommen: %d";
inline constexpr brumo::base::FixedText RandNegativ =
    "der Rand darf nicht negativ sein, bekommen: %d";
inline constexpr brumo::base::FixedText BildOhneName = "jedes Bild braucht einen Namen";
inline constexpr brumo::base::FixedText NameDoppelt =
    "der Name %q kommt zweimal vor — im Atlas darf jeder Name nur einmal vergeben werden";
inline constexpr brumo::base::FixedText BildGroesse =
    "Bild %q: Größe muss positiv sein, bekommen: %d×%d";
inline constexpr brumo::base::FixedText PasstNicht =
    "die %d Bilder passen nicht in eine Textur von höchstens %d×%d (sie brauchen mindestens %d "
    "Pixel Fläche, mit Rand %d). Entweder kleinere Bilder, mehrere Atlanten — dann aber gruppiert "
    "zeichnen — oder eine größere Obergrenze, falls die Grafikkarte sie erlaubt";
inline constexpr brumo::base::FixedText KachelUnbekannt =
    "die Kachel %q gibt es in diesem Atlas nicht. Eingetragen sind: %s";
inline constexpr brumo::base::FixedText Keine = "(keine)";
inline constexpr brumo::base::FixedText EbeneOhneName = "eine Ebene braucht einen Namen";
inline constexpr brumo::base::FixedText EbeneSchonDa = "es gibt schon eine Ebene %q";
inline constexpr brumo::base::FixedText EbeneFehlt = "keine Ebene %q; vorhanden sind: %s";
inline constexpr brumo::base::FixedText OhneWand = "zum Zeichnen fehlt die Wand";
inline constexpr brumo::base::FixedText NichtUeberdeckungsfrei =
    "Ebene %q sortiert nach Textur, ist aber nicht als überdeckungsfrei gekennzeichnet — "
    "Sortieren würde still ändern, wer vor wem liegt. Setze Überdeckungsfrei, wenn sich in dieser "
    "Ebene nichts überlappt; sonst bleibt es bei der Einfügereihenfolge";
inline constexpr brumo::base::FixedText UnbekannteSortierung =
    "Ebene %q hat eine unbekannte Sortierung (%d)";

// Atlas entries (not reachable from the module: its atlases come from the packer).
inline constexpr brumo::base::FixedText AtlasNameLeer = "eine Kachel braucht einen Namen";
inline constexpr brumo::base::FixedText AtlasNameDoppelt = "die Kachel %q ist schon eingetragen";
inline constexpr brumo::base::FixedText AtlasKachelGroesse =
    "Kachel %q: Größe muss positiv sein, bekommen: %v×%v";
inline constexpr brumo::base::FixedText AtlasKachelRaus =
    "Kachel %q (%v,%v %v×%v) ragt aus der Textur (%d×%d)";

// The clock, the input mapping and the engine.
inline constexpr brumo::base::FixedText NochOffen =
    "NeuesBild wurde gerufen, während noch %d Zeitschritt(e) offen waren — die Update-Schleife "
    "wurde nicht zu Ende gelaufen; die Spiellogik hinkt der Zeit hinterher, statt sie aufzuholen";
inline constexpr brumo::base::FixedText UhrRueckwaerts =
    "die Uhr lief rückwärts (%v) — eine hineingereichte Uhr muss monoton sein; die Zeitspanne "
    "wird als null gewertet";
inline constexpr brumo::base::FixedText KeineSzene = "keine Szene zum Zeichnen";
inline constexpr brumo::base::FixedText TextAusserhalb =
    "zeichne_text außerhalb des Zeichnens — zwischen leere und zeige rufen";
inline constexpr brumo::base::FixedText AktionOhneName = "eine Aktion braucht einen Namen";
inline constexpr brumo::base::FixedText AktionOhneTaste =
    "die Aktion %q bekam keine Taste — sie wäre für immer aus, ohne dass es auffiele";
inline constexpr brumo::base::FixedText AktionOhneMaustaste =
    "die Aktion %q bekam keine Maustaste — sie wäre für immer aus, ohne dass es auffiele";
inline constexpr brumo::base::FixedText AktionNichtBelegt =
    "die Aktion %q ist nicht belegt; belegt sind: %s";
inline constexpr brumo::base::FixedText OhneMomentaufnahme =
    "die Eingabe wurde abgefragt, bevor NeuerSchritt gerufen wurde — ohne Momentaufnahme meldet "
    "jede Taste, dass sie nicht gedrückt ist";
inline constexpr brumo::base::FixedText MotorOhnePlattform = "der Motor braucht eine Plattform";
inline constexpr brumo::base::FixedText MotorOhneWand = "der Motor braucht eine Wand";

// Images and text.
inline constexpr brumo::base::FixedText DasBild = "das Bild";
inline constexpr brumo::base::FixedText BildMitName = "Bild %s";
inline constexpr brumo::base::FixedText KeinPfad = "kein Dateipfad angegeben";
inline constexpr brumo::base::FixedText DateiUnlesbar =
    "Bilddatei %q konnte nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText KeineBilddaten = "%s: keine Bilddaten";
inline constexpr brumo::base::FixedText NichtDekodiert =
    "%s konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)";
inline constexpr brumo::base::FixedText DateiNichtDekodiert =
    "Bilddatei %q konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)";
inline constexpr brumo::base::FixedText KeinBild = "%s: kein Bild übergeben";
inline constexpr brumo::base::FixedText BildLeer = "%s: Bild ist leer (%d×%d)";
inline constexpr brumo::base::FixedText NichtHochgeladen = "%s konnte nicht hochgeladen werden: %v";
inline constexpr brumo::base::FixedText KeinOrdner = "kein Ordner angegeben";
inline constexpr brumo::base::FixedText OrdnerUnlesbar =
    "der Ordner %q konnte nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText OrdnerOhneBild =
    "im Ordner %q ist keine Bilddatei (PNG, JPEG, GIF, BMP, TIFF, WEBP)";
inline constexpr brumo::base::FixedText KeineDateien =
    "es wurden keine Dateien für den Atlas übergeben";
inline constexpr brumo::base::FixedText ZweiDateien =
    "zwei Dateien ergäben die Kachel %q: %q und %q — Kachelnamen sind der Dateiname ohne Endung "
    "und müssen eindeutig sein";
inline constexpr brumo::base::FixedText KeineAtlasBilder =
    "es wurden keine Bilder für den Atlas übergeben";
inline constexpr brumo::base::FixedText AtlasNichtHochgeladen =
    "der Atlas (%d×%d, %d Bilder) konnte nicht hochgeladen werden: %v";

}  // namespace brumo::llvm::bridge::grafik::msg
