// Texts that the graphics engine and the grafik module of built programs
// show: the module's own, then those of each engine layer.
#pragma once

#include <string_view>

namespace brumo::llvm::bridge::grafik::msg {

// The module: every raised error is "grafik.<function>: <reason>".
inline constexpr std::string_view Modul = "grafik.%s: %v";
inline constexpr std::string_view SchonOffen =
    "es ist schon ein Fenster offen — ein Brumo-Programm hat genau eines";
inline constexpr std::string_view KeinFenster = "es ist kein Fenster offen";
inline constexpr std::string_view BildHandleFehlt =
    "das bild-Handle %d gibt es nicht — kommt es von bild.neu oder bild.lade?";
inline constexpr std::string_view BildName = "bild:%d";
inline constexpr std::string_view KachelFehlt =
    "die Kachel gibt es nicht (Handle %d) — kommt sie von lade_bild, aus_bild oder kachel?";
inline constexpr std::string_view SpriteFehlt =
    "grafik.%s: das Sprite gibt es nicht (Handle %d) — schon entfernt?";
inline constexpr std::string_view AtlasSchonDa = "es gibt schon einen Atlas %q";
inline constexpr std::string_view AtlasFehlt =
    "den Atlas %q gibt es nicht — wurde er mit lade_atlas geladen?";
inline constexpr std::string_view FalscheZeit = "grafik.%s() kam zur falschen Zeit. %s.";
inline constexpr std::string_view Reihenfolge =
    "In jedem Bild gilt die Reihenfolge: beginne_bild(), dann solange nächster_schritt(), dann "
    "leere(farbe), dann zeige()";
inline constexpr std::string_view OffeneSchritte =
    "es wird gezeichnet, obwohl noch %d Zeitschritt(e) offen sind — die Schritt-Schleife wurde "
    "nicht zu Ende gelaufen. Steht dort `wenn` statt `solange` vor grafik.nächster_schritt()?";
inline constexpr std::string_view Welt = "welt";

// The platform layer: states as messages name them, then its refusals.
inline constexpr std::string_view ZustandNeu = "nicht gestartet";
inline constexpr std::string_view ZustandGestartet = "gestartet, kein Fenster";
inline constexpr std::string_view ZustandOffen = "Fenster offen";
inline constexpr std::string_view ZustandGeschlossen = "Fenster geschlossen";
inline constexpr std::string_view ZustandUnbekannt = "unbekannt";
inline constexpr std::string_view SchonGestartet = "grafik wurde bereits gestartet (Zustand: %s)";
inline constexpr std::string_view FalscherThread =
    "grafik wurde vom falschen Thread benutzt (Besitzer %d, Aufruf von %d) — alle Grafik-Befehle "
    "müssen auf demselben Thread laufen";
inline constexpr std::string_view NichtOeffenbar =
    "Fenster kann in diesem Zustand nicht geöffnet werden (Zustand: %s)";
inline constexpr std::string_view GroesseNichtPositiv =
    "Fenstergröße muss positiv sein, bekommen: %d×%d Pixel";
inline constexpr std::string_view GroesseZuGross =
    "Fenstergröße %d×%d Pixel ist unrealistisch groß (Grenze %d)";
inline constexpr std::string_view KeinFensterErzeugt =
    "Fenster konnte nicht erzeugt werden (kein Fehler gemeldet)";
inline constexpr std::string_view GlfwStart =
    "die Grafik-Umgebung konnte nicht gestartet werden — läuft hier ein Bildschirm?";
inline constexpr std::string_view GlfwFenster =
    "das Fenster konnte nicht geöffnet werden — vermutlich fehlt ein OpenGL-4.1-Treiber";
inline constexpr std::string_view GlAnbinden = "OpenGL konnte nicht angebunden werden";
inline constexpr std::string_view KeinFensterZustand = "es ist kein Fenster offen (Zustand: %s)";
inline constexpr std::string_view KeinFensterVerbunden = "es ist kein Fenster verbunden";
inline constexpr std::string_view NichtSchliessbar =
    "es ist kein Fenster offen, das geschlossen werden könnte (Zustand: %s)";

// The renderer.
inline constexpr std::string_view KapazitaetBereich = "Batch-Kapazität %d liegt außerhalb 1..%d";
inline constexpr std::string_view ShaderUebersetzen =
    "der %s-Shader ließ sich nicht übersetzen: %s";
inline constexpr std::string_view ShaderVerbinden = "die Shader konnten nicht verbunden werden: %s";
inline constexpr std::string_view KeineAuskunft = "(keine Auskunft)";
inline constexpr std::string_view GlFehler = "%s: OpenGL meldete Fehler %s";
inline constexpr std::string_view GlUnbekannt = "unbekannt (0x%X)";
inline constexpr std::string_view RendererAufbauen = "Renderer aufbauen";
inline constexpr std::string_view TexturHochladen = "Textur hochladen";
inline constexpr std::string_view BatchZeichnen = "Batch zeichnen";
inline constexpr std::string_view KeineTexturKennung =
    "die Grafikkarte gab keine Textur-Kennung heraus";
inline constexpr std::string_view WandOhneZeichner =
    "Wand braucht einen Zeichner, bekommen: keinen";
inline constexpr std::string_view KapazitaetNichtPositiv =
    "Batch-Kapazität muss positiv sein, bekommen: %d";
inline constexpr std::string_view KapazitaetZuGross =
    "Batch-Kapazität %d überschreitet die Grenze %d: bei 4 Eckpunkten je Quad passen mehr "
    "Eckpunkte nicht mehr in einen uint16-Index";
inline constexpr std::string_view TexturGroesse = "Texturgröße muss positiv sein, bekommen: %d×%d";
inline constexpr std::string_view TexturDaten =
    "Texturdaten passen nicht zur Größe: %d×%d Pixel brauchen %d Bytes (RGBA), bekommen: %d";
inline constexpr std::string_view TexturKennungNull =
    "Textur konnte nicht angelegt werden (Kennung 0)";
inline constexpr std::string_view BildStartZweimal =
    "BildStart wurde zweimal gerufen, ohne dass BildEnde dazwischen lag";
inline constexpr std::string_view QuadAusserhalb =
    "QuadZeichnen außerhalb eines Bildes — vor BildStart oder nach BildEnde";
inline constexpr std::string_view UnbekannteTextur =
    "unbekannte Textur %d — sie stammt nicht aus TexturHochladen dieser Wand";
inline constexpr std::string_view BildEndeOhneStart = "BildEnde ohne BildStart";

// Tiles, atlases, packing and layers.
inline constexpr std::string_view KeineBilderZumPacken =
    "es wurden keine Bilder zum Packen übergeben";
inline constexpr std::string_view KanteNichtPositiv =
    "die größte erlaubte Kantenlänge muss positiv sein, bekommen: %d";
inline constexpr std::string_view RandNegativ = "der Rand darf nicht negativ sein, bekommen: %d";
inline constexpr std::string_view BildOhneName = "jedes Bild braucht einen Namen";
inline constexpr std::string_view NameDoppelt =
    "der Name %q kommt zweimal vor — im Atlas darf jeder Name nur einmal vergeben werden";
inline constexpr std::string_view BildGroesse = "Bild %q: Größe muss positiv sein, bekommen: %d×%d";
inline constexpr std::string_view PasstNicht =
    "die %d Bilder passen nicht in eine Textur von höchstens %d×%d (sie brauchen mindestens %d "
    "Pixel Fläche, mit Rand %d). Entweder kleinere Bilder, mehrere Atlanten — dann aber gruppiert "
    "zeichnen — oder eine größere Obergrenze, falls die Grafikkarte sie erlaubt";
inline constexpr std::string_view KachelUnbekannt =
    "die Kachel %q gibt es in diesem Atlas nicht. Eingetragen sind: %s";
inline constexpr std::string_view Keine = "(keine)";
inline constexpr std::string_view EbeneOhneName = "eine Ebene braucht einen Namen";
inline constexpr std::string_view EbeneSchonDa = "es gibt schon eine Ebene %q";
inline constexpr std::string_view EbeneFehlt = "keine Ebene %q; vorhanden sind: %s";
inline constexpr std::string_view OhneWand = "zum Zeichnen fehlt die Wand";
inline constexpr std::string_view NichtUeberdeckungsfrei =
    "Ebene %q sortiert nach Textur, ist aber nicht als überdeckungsfrei gekennzeichnet — "
    "Sortieren würde still ändern, wer vor wem liegt. Setze Überdeckungsfrei, wenn sich in dieser "
    "Ebene nichts überlappt; sonst bleibt es bei der Einfügereihenfolge";
inline constexpr std::string_view UnbekannteSortierung =
    "Ebene %q hat eine unbekannte Sortierung (%d)";

// Atlas entries (not reachable from the module: its atlases come from the packer).
inline constexpr std::string_view AtlasNameLeer = "eine Kachel braucht einen Namen";
inline constexpr std::string_view AtlasNameDoppelt = "die Kachel %q ist schon eingetragen";
inline constexpr std::string_view AtlasKachelGroesse =
    "Kachel %q: Größe muss positiv sein, bekommen: %v×%v";
inline constexpr std::string_view AtlasKachelRaus =
    "Kachel %q (%v,%v %v×%v) ragt aus der Textur (%d×%d)";

// The clock, the input mapping and the engine.
inline constexpr std::string_view NochOffen =
    "NeuesBild wurde gerufen, während noch %d Zeitschritt(e) offen waren — die Update-Schleife "
    "wurde nicht zu Ende gelaufen; die Spiellogik hinkt der Zeit hinterher, statt sie aufzuholen";
inline constexpr std::string_view UhrRueckwaerts =
    "die Uhr lief rückwärts (%v) — eine hineingereichte Uhr muss monoton sein; die Zeitspanne "
    "wird als null gewertet";
inline constexpr std::string_view KeineSzene = "keine Szene zum Zeichnen";
inline constexpr std::string_view TextAusserhalb =
    "zeichne_text außerhalb des Zeichnens — zwischen leere und zeige rufen";
inline constexpr std::string_view AktionOhneName = "eine Aktion braucht einen Namen";
inline constexpr std::string_view AktionOhneTaste =
    "die Aktion %q bekam keine Taste — sie wäre für immer aus, ohne dass es auffiele";
inline constexpr std::string_view AktionOhneMaustaste =
    "die Aktion %q bekam keine Maustaste — sie wäre für immer aus, ohne dass es auffiele";
inline constexpr std::string_view AktionNichtBelegt =
    "die Aktion %q ist nicht belegt; belegt sind: %s";
inline constexpr std::string_view OhneMomentaufnahme =
    "die Eingabe wurde abgefragt, bevor NeuerSchritt gerufen wurde — ohne Momentaufnahme meldet "
    "jede Taste, dass sie nicht gedrückt ist";
inline constexpr std::string_view MotorOhnePlattform = "der Motor braucht eine Plattform";
inline constexpr std::string_view MotorOhneWand = "der Motor braucht eine Wand";

// Images and text.
inline constexpr std::string_view DasBild = "das Bild";
inline constexpr std::string_view BildMitName = "Bild %s";
inline constexpr std::string_view KeinPfad = "kein Dateipfad angegeben";
inline constexpr std::string_view DateiUnlesbar = "Bilddatei %q konnte nicht gelesen werden: %v";
inline constexpr std::string_view KeineBilddaten = "%s: keine Bilddaten";
inline constexpr std::string_view NichtDekodiert =
    "%s konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)";
inline constexpr std::string_view DateiNichtDekodiert =
    "Bilddatei %q konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)";
inline constexpr std::string_view KeinBild = "%s: kein Bild übergeben";
inline constexpr std::string_view BildLeer = "%s: Bild ist leer (%d×%d)";
inline constexpr std::string_view NichtHochgeladen = "%s konnte nicht hochgeladen werden: %v";
inline constexpr std::string_view KeinOrdner = "kein Ordner angegeben";
inline constexpr std::string_view OrdnerUnlesbar = "der Ordner %q konnte nicht gelesen werden: %v";
inline constexpr std::string_view OrdnerOhneBild =
    "im Ordner %q ist keine Bilddatei (PNG, JPEG, GIF, BMP, TIFF, WEBP)";
inline constexpr std::string_view KeineDateien = "es wurden keine Dateien für den Atlas übergeben";
inline constexpr std::string_view ZweiDateien =
    "zwei Dateien ergäben die Kachel %q: %q und %q — Kachelnamen sind der Dateiname ohne Endung "
    "und müssen eindeutig sein";
inline constexpr std::string_view KeineAtlasBilder =
    "es wurden keine Bilder für den Atlas übergeben";
inline constexpr std::string_view AtlasNichtHochgeladen =
    "der Atlas (%d×%d, %d Bilder) konnte nicht hochgeladen werden: %v";

}  // namespace brumo::llvm::bridge::grafik::msg
