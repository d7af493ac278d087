// Texts that the graphics engine and the grafik module of built programs
// show: the module's own, then those of each engine layer.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::llvm::bridge::grafik::msg {

// The module: every raised error is "grafik.<function>: <reason>".
inline constexpr auto Modul = brumo::base::FixedText("grafik.%s: %v");
// A refusal to open a second window. It has no "grafik.<function>: " prefix because Modul puts
// that in front.
inline constexpr auto SchonOffen =
    brumo::base::FixedText("es ist schon ein Fenster offen — ein Brumo-Programm hat genau eines");
inline constexpr auto KeinFenster = brumo::base::FixedText("es ist kein Fenster offen");
// The %d is the handle as the program passed it.
inline constexpr auto BildHandleFehlt = brumo::base::FixedText(
    "das bild-Handle %d gibt es nicht — kommt es von bild.neu oder bild.lade?");
inline constexpr auto BildName = brumo::base::FixedText("bild:%d");
inline constexpr auto KachelFehlt = brumo::base::FixedText(
    "die Kachel gibt es nicht (Handle %d) — kommt sie von lade_bild, aus_bild oder kachel?");
// Carries its own "grafik.%s: " prefix, so its first argument is the function name and the handle
// comes second. Wrapping it in Modul as well would print the prefix twice.
inline constexpr auto SpriteFehlt =
    brumo::base::FixedText("grafik.%s: das Sprite gibt es nicht (Handle %d) — schon entfernt?");
inline constexpr auto AtlasSchonDa = brumo::base::FixedText("es gibt schon einen Atlas %q");
inline constexpr auto AtlasFehlt =
    brumo::base::FixedText("den Atlas %q gibt es nicht — wurde er mit lade_atlas geladen?");
// Brings its own prefix, and its closing full stop is part of the pattern. The second argument
// therefore has to come without one; Reihenfolge ends that way.
inline constexpr auto FalscheZeit =
    brumo::base::FixedText("grafik.%s() kam zur falschen Zeit. %s.");
inline constexpr auto Reihenfolge = brumo::base::FixedText(
    "In jedem Bild gilt die Reihenfolge: beginne_bild(), dann solange nächster_schritt(), dann "
    "leere(farbe), dann zeige()");
// The count is that of the steps left over. The hint fits the usual cause: `wenn` takes one step
// per frame where `solange` takes them all, so a frame with 3 open steps would still have 2 when
// drawing starts.
inline constexpr auto OffeneSchritte = brumo::base::FixedText(
    "es wird gezeichnet, obwohl noch %d Zeitschritt(e) offen sind — die Schritt-Schleife wurde "
    "nicht zu Ende gelaufen. Steht dort `wenn` statt `solange` vor grafik.nächster_schritt()?");
inline constexpr auto Welt = brumo::base::FixedText("welt");

// The platform layer: states as messages name them, then its refusals.
inline constexpr auto ZustandNeu = brumo::base::FixedText("nicht gestartet");
inline constexpr auto ZustandGestartet = brumo::base::FixedText("gestartet, kein Fenster");
inline constexpr auto ZustandOffen = brumo::base::FixedText("Fenster offen");
inline constexpr auto ZustandGeschlossen = brumo::base::FixedText("Fenster geschlossen");
// The default branch of ZustandName, which takes a plain int32_t and so can receive a value
// outside 0..3.
inline constexpr auto ZustandUnbekannt = brumo::base::FixedText("unbekannt");
// Plattform::Start gives this in every state but zuNeu, so also after the window was closed.
inline constexpr auto SchonGestartet =
    brumo::base::FixedText("grafik wurde bereits gestartet (Zustand: %s)");
// Owner first, caller second. Waechter::Pruefe takes off the 1 it stores on top, so both are real
// thread ids; an owner of -1 means that Start has not run yet.
inline constexpr auto FalscherThread = brumo::base::FixedText(
    "grafik wurde vom falschen Thread benutzt (Besitzer %d, Aufruf von %d) — alle Grafik-Befehle "
    "müssen auf demselben Thread laufen");
// Printed with "nicht gestartet" when Start was left out, and with "Fenster geschlossen" on an
// attempt to open a window again after closing.
inline constexpr auto NichtOeffenbar =
    brumo::base::FixedText("Fenster kann in diesem Zustand nicht geöffnet werden (Zustand: %s)");
inline constexpr auto GroesseNichtPositiv =
    brumo::base::FixedText("Fenstergröße muss positiv sein, bekommen: %d×%d Pixel");
// The third argument is maxKante. One side over it is enough: 40000×600 is refused with limit
// 32768, while a side of exactly 32768 passes.
inline constexpr auto GroesseZuGross =
    brumo::base::FixedText("Fenstergröße %d×%d Pixel ist unrealistisch groß (Grenze %d)");
// Covers two cases in Plattform::Öffnen: no window factory is set, or the factory returned a null
// window without an error. An error of the factory's own is passed on instead.
inline constexpr auto KeinFensterErzeugt =
    brumo::base::FixedText("Fenster konnte nicht erzeugt werden (kein Fehler gemeldet)");
inline constexpr auto GlfwStart = brumo::base::FixedText(
    "die Grafik-Umgebung konnte nicht gestartet werden — läuft hier ein Bildschirm?");
// The OpenGL version is plain text here, so it has to be changed by hand if the window asks for a
// different one.
inline constexpr auto GlfwFenster = brumo::base::FixedText(
    "das Fenster konnte nicht geöffnet werden — vermutlich fehlt ein OpenGL-4.1-Treiber");
// A refusal of the window system with GLFW's own description of its reason.
inline constexpr auto MitGrund = brumo::base::FixedText("%s (%s)");
inline constexpr auto GlAnbinden = brumo::base::FixedText("OpenGL konnte nicht angebunden werden");
inline constexpr auto KeinFensterZustand =
    brumo::base::FixedText("es ist kein Fenster offen (Zustand: %s)");
// Plattform::nutzbar gives this when the state says open but no window object is there. Öffnen
// stores the window before it sets zuOffen, so the two normally agree.
inline constexpr auto KeinFensterVerbunden =
    brumo::base::FixedText("es ist kein Fenster verbunden");
inline constexpr auto NichtSchliessbar = brumo::base::FixedText(
    "es ist kein Fenster offen, das geschlossen werden könnte (Zustand: %s)");

// The renderer.
inline constexpr auto KapazitaetBereich =
    brumo::base::FixedText("Batch-Kapazität %d liegt außerhalb 1..%d");
inline constexpr auto ShaderUebersetzen =
    brumo::base::FixedText("der %s-Shader ließ sich nicht übersetzen: %s");
inline constexpr auto ShaderVerbinden =
    brumo::base::FixedText("die Shader konnten nicht verbunden werden: %s");
// Stands in where a reason slot, such as the last %s of the shader texts, would otherwise leave
// the sentence ending after its colon.
inline constexpr auto KeineAuskunft = brumo::base::FixedText("(keine Auskunft)");
// The first slot is the step that failed, the second the error's name. With the labels below it
// reads "Textur hochladen: OpenGL meldete Fehler OUT_OF_MEMORY (Grafikspeicher erschöpft)".
inline constexpr auto GlFehler = brumo::base::FixedText("%s: OpenGL meldete Fehler %s");
// For codes without a text of their own below. The code is printed in hexadecimal, as the OpenGL
// headers write it: 0x506, the invalid framebuffer operation, gives "unbekannt (0x506)".
inline constexpr auto GlUnbekannt = brumo::base::FixedText("unbekannt (0x%X)");
inline constexpr auto GlInvalidEnum =
    brumo::base::FixedText("INVALID_ENUM (ungültiger Aufzählungswert)");
inline constexpr auto GlInvalidValue =
    brumo::base::FixedText("INVALID_VALUE (Wert außerhalb des Erlaubten)");
inline constexpr auto GlInvalidOperation =
    brumo::base::FixedText("INVALID_OPERATION (Aufruf im falschen Zustand)");
inline constexpr auto GlOutOfMemory =
    brumo::base::FixedText("OUT_OF_MEMORY (Grafikspeicher erschöpft)");
inline constexpr auto RendererAufbauen = brumo::base::FixedText("Renderer aufbauen");
inline constexpr auto TexturHochladen = brumo::base::FixedText("Textur hochladen");
inline constexpr auto BatchZeichnen = brumo::base::FixedText("Batch zeichnen");
inline constexpr auto KeineTexturKennung =
    brumo::base::FixedText("die Grafikkarte gab keine Textur-Kennung heraus");
inline constexpr auto WandOhneZeichner =
    brumo::base::FixedText("Wand braucht einen Zeichner, bekommen: keinen");
inline constexpr auto KapazitaetNichtPositiv =
    brumo::base::FixedText("Batch-Kapazität muss positiv sein, bekommen: %d");
// The arguments are the wanted capacity, then the limit. A uint16 index reaches the vertices
// 0..65535, and 65536 / 4 = 16384 quads, so a larger batch would need a wider index type.
inline constexpr auto KapazitaetZuGross = brumo::base::FixedText(
    "Batch-Kapazität %d überschreitet die Grenze %d: bei 4 Eckpunkten je Quad passen mehr "
    "Eckpunkte nicht mehr in einen uint16-Index");
inline constexpr auto TexturGroesse =
    brumo::base::FixedText("Texturgröße muss positiv sein, bekommen: %d×%d");
// The arguments are width, height, needed bytes and received bytes. RGBA takes 4 bytes per pixel,
// so 2×3 pixels need 24.
inline constexpr auto TexturDaten = brumo::base::FixedText(
    "Texturdaten passen nicht zur Größe: %d×%d Pixel brauchen %d Bytes (RGBA), bekommen: %d");
// OpenGL never gives out 0 as the name of a new texture, so 0 can stand for "no texture";
// Schriftbild::textur starts with it too.
inline constexpr auto TexturKennungNull =
    brumo::base::FixedText("Textur konnte nicht angelegt werden (Kennung 0)");
inline constexpr auto BildStartZweimal =
    brumo::base::FixedText("BildStart wurde zweimal gerufen, ohne dass BildEnde dazwischen lag");
inline constexpr auto QuadAusserhalb = brumo::base::FixedText(
    "QuadZeichnen außerhalb eines Bildes — vor BildStart oder nach BildEnde");
// Texture ids belong to the Wand that uploaded them, so an id from another one is refused even if
// its number looks plausible.
inline constexpr auto UnbekannteTextur = brumo::base::FixedText(
    "unbekannte Textur %d — sie stammt nicht aus TexturHochladen dieser Wand");
inline constexpr auto BildEndeOhneStart = brumo::base::FixedText("BildEnde ohne BildStart");

// Tiles, atlases, packing and layers.
inline constexpr auto KeineBilderZumPacken =
    brumo::base::FixedText("es wurden keine Bilder zum Packen übergeben");
inline constexpr auto KanteNichtPositiv =
    brumo::base::FixedText("die größte erlaubte Kantenlänge muss positiv sein, bekommen: %d");
inline constexpr auto RandNegativ =
    brumo::base::FixedText("der Rand darf nicht negativ sein, bekommen: %d");
inline constexpr auto BildOhneName = brumo::base::FixedText("jedes Bild braucht einen Namen");
// Tiles are looked up by name, so a second image of the same name would make the lookup ambiguous.
inline constexpr auto NameDoppelt = brumo::base::FixedText(
    "der Name %q kommt zweimal vor — im Atlas darf jeder Name nur einmal vergeben werden");
inline constexpr auto BildGroesse =
    brumo::base::FixedText("Bild %q: Größe muss positiv sein, bekommen: %d×%d");
// The arguments are image count, largest width, largest height, needed area and margin. The area
// is only a lower bound and can be below the limit: two 40×40 images need 3200 pixels, less than
// the 4096 of a 64×64 texture, yet do not fit into it because 40 + 40 is more than 64.
inline constexpr auto PasstNicht = brumo::base::FixedText(
    "die %d Bilder passen nicht in eine Textur von höchstens %d×%d (sie brauchen mindestens %d "
    "Pixel Fläche, mit Rand %d). Entweder kleinere Bilder, mehrere Atlanten — dann aber gruppiert "
    "zeichnen — oder eine größere Obergrenze, falls die Grafikkarte sie erlaubt");
// The second argument is the list of known names, so that a typing error can be spotted from the
// message alone.
inline constexpr auto KachelUnbekannt =
    brumo::base::FixedText("die Kachel %q gibt es in diesem Atlas nicht. Eingetragen sind: %s");
// Fills a list slot, such as "vorhanden sind: %s", when there is nothing to list.
inline constexpr auto Keine = brumo::base::FixedText("(keine)");
inline constexpr auto EbeneOhneName = brumo::base::FixedText("eine Ebene braucht einen Namen");
inline constexpr auto EbeneSchonDa = brumo::base::FixedText("es gibt schon eine Ebene %q");
inline constexpr auto EbeneFehlt = brumo::base::FixedText("keine Ebene %q; vorhanden sind: %s");
inline constexpr auto OhneWand = brumo::base::FixedText("zum Zeichnen fehlt die Wand");
// Overlapping quads cover each other in drawing order. If A with texture 2 is inserted before B
// with texture 1, B lies on top; sorted by texture, B is drawn first and A covers it. Hence the
// sort is tied to the promise that nothing overlaps.
inline constexpr auto NichtUeberdeckungsfrei = brumo::base::FixedText(
    "Ebene %q sortiert nach Textur, ist aber nicht als überdeckungsfrei gekennzeichnet — "
    "Sortieren würde still ändern, wer vor wem liegt. Setze Überdeckungsfrei, wenn sich in dieser "
    "Ebene nichts überlappt; sonst bleibt es bei der Einfügereihenfolge");
// The %d is the raw number of the sort mode, since a value outside the known ones has no name.
inline constexpr auto UnbekannteSortierung =
    brumo::base::FixedText("Ebene %q hat eine unbekannte Sortierung (%d)");

// Atlas entries (not reachable from the module: its atlases come from the packer).
inline constexpr auto AtlasNameLeer = brumo::base::FixedText("eine Kachel braucht einen Namen");
inline constexpr auto AtlasNameDoppelt =
    brumo::base::FixedText("die Kachel %q ist schon eingetragen");
// Takes the sizes with %v where BildGroesse takes %d, so the two are not interchangeable for their
// callers.
inline constexpr auto AtlasKachelGroesse =
    brumo::base::FixedText("Kachel %q: Größe muss positiv sein, bekommen: %v×%v");
// The arguments are name, x, y, width, height, then the texture's size. A 10×10 tile at 60,0 would
// reach x = 70 and stick out of a 64×64 texture.
inline constexpr auto AtlasKachelRaus =
    brumo::base::FixedText("Kachel %q (%v,%v %v×%v) ragt aus der Textur (%d×%d)");

// The clock, the input mapping and the engine.
inline constexpr auto NochOffen = brumo::base::FixedText(
    "NeuesBild wurde gerufen, während noch %d Zeitschritt(e) offen waren — die Update-Schleife "
    "wurde nicht zu Ende gelaufen; die Spiellogik hinkt der Zeit hinterher, statt sie aufzuholen");
// The %v is the negative time span. Counting it as zero keeps a clock that jumps back from taking
// time away from the game.
inline constexpr auto UhrRueckwaerts = brumo::base::FixedText(
    "die Uhr lief rückwärts (%v) — eine hineingereichte Uhr muss monoton sein; die Zeitspanne "
    "wird als null gewertet");
inline constexpr auto KeineSzene = brumo::base::FixedText("keine Szene zum Zeichnen");
// Motor::ZeichneText notes this in every state but bzZeichnen, in place of the general order error
// that the other frame calls use.
inline constexpr auto TextAusserhalb =
    brumo::base::FixedText("zeichne_text außerhalb des Zeichnens — zwischen leere und zeige rufen");
inline constexpr auto AktionOhneName = brumo::base::FixedText("eine Aktion braucht einen Namen");
// A mapping without keys is refused at once, because at run time it would look just like a key
// that nobody presses.
inline constexpr auto AktionOhneTaste = brumo::base::FixedText(
    "die Aktion %q bekam keine Taste — sie wäre für immer aus, ohne dass es auffiele");
inline constexpr auto AktionOhneMaustaste = brumo::base::FixedText(
    "die Aktion %q bekam keine Maustaste — sie wäre für immer aus, ohne dass es auffiele");
// The second argument lists the actions that are mapped, as KachelUnbekannt does for tiles.
inline constexpr auto AktionNichtBelegt =
    brumo::base::FixedText("die Aktion %q ist nicht belegt; belegt sind: %s");
// Motor::NächsterSchritt calls NeuerSchritt for each step it grants, so a query inside the step
// loop has its snapshot. Asking before the first step does not.
inline constexpr auto OhneMomentaufnahme = brumo::base::FixedText(
    "die Eingabe wurde abgefragt, bevor NeuerSchritt gerufen wurde — ohne Momentaufnahme meldet "
    "jede Taste, dass sie nicht gedrückt ist");
inline constexpr auto MotorOhnePlattform =
    brumo::base::FixedText("der Motor braucht eine Plattform");
inline constexpr auto MotorOhneWand = brumo::base::FixedText("der Motor braucht eine Wand");

// Images and text.
inline constexpr auto DasBild = brumo::base::FixedText("das Bild");
inline constexpr auto BildMitName = brumo::base::FixedText("Bild %s");
inline constexpr auto KeinPfad = brumo::base::FixedText("kein Dateipfad angegeben");
inline constexpr auto DateiUnlesbar =
    brumo::base::FixedText("Bilddatei %q konnte nicht gelesen werden: %v");
inline constexpr auto KeineBilddaten = brumo::base::FixedText("%s: keine Bilddaten");
inline constexpr auto NichtDekodiert = brumo::base::FixedText(
    "%s konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)");
// The same as NichtDekodiert but with a file path. The list of formats stands in both texts, so a
// change to one belongs in the other too.
inline constexpr auto DateiNichtDekodiert = brumo::base::FixedText(
    "Bilddatei %q konnte nicht gelesen werden: %v (erkannte Formate hier: PNG, JPEG, GIF)");
inline constexpr auto KeinBild = brumo::base::FixedText("%s: kein Bild übergeben");
inline constexpr auto BildLeer = brumo::base::FixedText("%s: Bild ist leer (%d×%d)");
inline constexpr auto NichtHochgeladen =
    brumo::base::FixedText("%s konnte nicht hochgeladen werden: %v");
inline constexpr auto KeinOrdner = brumo::base::FixedText("kein Ordner angegeben");
inline constexpr auto OrdnerUnlesbar =
    brumo::base::FixedText("der Ordner %q konnte nicht gelesen werden: %v");
inline constexpr auto OrdnerOhneBild =
    brumo::base::FixedText("im Ordner %q ist keine Bilddatei (PNG, JPEG, GIF, BMP, TIFF, WEBP)");
inline constexpr auto KeineDateien =
    brumo::base::FixedText("es wurden keine Dateien für den Atlas übergeben");
// The arguments are the tile name, then both files. For example, baum.png and baum.jpg would both
// become the tile "baum".
inline constexpr auto ZweiDateien = brumo::base::FixedText(
    "zwei Dateien ergäben die Kachel %q: %q und %q — Kachelnamen sind der Dateiname ohne Endung "
    "und müssen eindeutig sein");
inline constexpr auto KeineAtlasBilder =
    brumo::base::FixedText("es wurden keine Bilder für den Atlas übergeben");
// The arguments are the atlas width and height, the number of images in it, and the reason the
// upload failed.
inline constexpr auto AtlasNichtHochgeladen =
    brumo::base::FixedText("der Atlas (%d×%d, %d Bilder) konnte nicht hochgeladen werden: %v");

}  // namespace brumo::llvm::bridge::grafik::msg
