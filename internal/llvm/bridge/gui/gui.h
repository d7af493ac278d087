// gui.h — the runtime functions of the module gui of the GUI variant, as the rows of the binding
// table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module gui (GUI variant only, gui/) -------------------------------------
   Identifiers of windows, widgets, menus, timers and dialogs cross as
   int64_t, texts and lists as handles, handlers as closure handles. The
   functions of nichts rows answer 0; only bei_doppelklick raises. */
int64_t brumo_gui_starte(void);
int64_t brumo_gui_thema(uint64_t nameH);
int64_t brumo_gui_setze_farbe(uint64_t roleH, uint64_t hexH);
int64_t brumo_gui_setze_app_icon(uint64_t pfadH);
int64_t brumo_gui_benachrichtige(uint64_t titelH, uint64_t textH);
uint64_t brumo_gui_hole_text(void);
int64_t brumo_gui_kopiere_text(uint64_t textH);
int64_t brumo_gui_öffne_url(uint64_t urlH);
int64_t brumo_gui_zeige_im_ordner(uint64_t pfadH);
int64_t brumo_gui_bildschirm_breite(void);
int64_t brumo_gui_bildschirm_höhe(void);
int64_t brumo_gui_fenster_öffne(uint64_t titleH, int64_t breite, int64_t höhe);
int64_t brumo_gui_zeige(int64_t winID, int64_t widgetID);
// Works on a shown window only; the call does not mark the record, so a window closed before it is
// shown will still open.
int64_t brumo_gui_fenster_schließe(int64_t winID);
// May be called before or after the window is shown. Any value other than 0 fixes the size.
int64_t brumo_gui_fenster_fest(int64_t winID, int8_t fest);
// Call it after the window is shown; unlike fenster_fest, the wish is not remembered. Any value of
// an other than 0 turns full screen on.
int64_t brumo_gui_vollbild(int64_t winID, int64_t an);
int64_t brumo_gui_maximiere(int64_t winID);
// The handlers for closing and for closed are kept in separate slots, so one window can have both.
// Setting one again replaces the earlier handler.
int64_t brumo_gui_bei_fenster_schließen(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_bei_fenster_geschlossen(int64_t winID, int64_t fnPtr);
// Has an effect only after starte, on a widget that has been drawn.
int64_t brumo_gui_fokussiere(int64_t widgetID);
int64_t brumo_gui_fokus_lösen(int64_t winID);
int64_t brumo_gui_menü_leiste(int64_t winID);
int64_t brumo_gui_menü_hinzufügen(int64_t barID, uint64_t titleH);
int64_t brumo_gui_menü_eintrag(int64_t menuID, uint64_t titleH, int64_t fnPtr);
int64_t brumo_gui_menü_trenner(int64_t menuID);
// Passes a menu change on to a window that is already shown; for one not yet shown the call does
// nothing.
int64_t brumo_gui_menü_anwenden(int64_t winID);
// Each call adds a shortcut instead of replacing one, and the headless run calls their handlers in
// the order they were added.
int64_t brumo_gui_taste(int64_t winID, uint64_t comboH, int64_t fnPtr);
int64_t brumo_gui_kontext_menü(int64_t widgetID);
int64_t brumo_gui_kontext_eintrag(int64_t menuID, uint64_t titleH, int64_t fnPtr);
int64_t brumo_gui_kontext_trenner(int64_t menuID);
int64_t brumo_gui_knopf_neu(uint64_t textH);
int64_t brumo_gui_knopf_icon(uint64_t textH, uint64_t iconH);
int64_t brumo_gui_knopf_bild(uint64_t textH, uint64_t pfadH);
int64_t brumo_gui_etikett_neu(uint64_t textH);
int64_t brumo_gui_status_leiste(uint64_t textH);
int64_t brumo_gui_eingabefeld(uint64_t placeholderH);
int64_t brumo_gui_passwortfeld(uint64_t placeholderH);
int64_t brumo_gui_textbereich(uint64_t placeholderH, int64_t zeilen, int8_t argCount);
int64_t brumo_gui_combofeld(uint64_t optionenH);
int64_t brumo_gui_datumsfeld(void);
int64_t brumo_gui_auswahl_box(uint64_t listH);
int64_t brumo_gui_liste_anzeige(uint64_t listH);
int64_t brumo_gui_radio_knöpfe(uint64_t listH);
int64_t brumo_gui_kontrollkästchen(uint64_t textH);
int64_t brumo_gui_schieberegler(int64_t min, int64_t max);
int64_t brumo_gui_schieberegler_komma(double min, double max, double schritt);
int64_t brumo_gui_fortschritt_neu(void);
int64_t brumo_gui_tabelle(uint64_t colsH);
int64_t brumo_gui_tabelle_wählbar(uint64_t colsH);
int64_t brumo_gui_baum(void);
int64_t brumo_gui_markdown(uint64_t textH);
int64_t brumo_gui_verweis(uint64_t textH, uint64_t urlH);
int64_t brumo_gui_symbol(uint64_t aliasH);
int64_t brumo_gui_symbol_bild(uint64_t pfadH);
int64_t brumo_gui_trennlinie(void);
int64_t brumo_gui_dehnbar(void);
int64_t brumo_gui_leinwand(int64_t breite, int64_t höhe);
int64_t brumo_gui_leinwand_elastisch(void);
int64_t brumo_gui_vertikal(uint64_t listH);
int64_t brumo_gui_horizontal(uint64_t listH);
int64_t brumo_gui_raster(int64_t spalten, uint64_t listH);
int64_t brumo_gui_kachel_raster(int64_t zellbreite, int64_t zellhöhe, uint64_t kinderH);
int64_t brumo_gui_rand_layout(int64_t mitteH, uint64_t slotsH);
int64_t brumo_gui_teiler_h(int64_t aH, int64_t bH, int64_t pos);
int64_t brumo_gui_teiler_v(int64_t aH, int64_t bH, int64_t pos);
int64_t brumo_gui_scroll(int64_t widgetID);
int64_t brumo_gui_scroll_vertikal(int64_t widgetID);
int64_t brumo_gui_scroll_horizontal(int64_t widgetID);
int64_t brumo_gui_zentriert(int64_t widgetID);
int64_t brumo_gui_feste_größe(int64_t widgetID, int64_t breite, int64_t höhe);
int64_t brumo_gui_farb_rahmen(int64_t widgetID, uint64_t hexH);
int64_t brumo_gui_karte(int64_t widgetID, uint64_t füllH, uint64_t randH, int64_t radius,
                        int64_t dicke);
int64_t brumo_gui_titelkarte(uint64_t titelH, uint64_t untertitelH, int64_t inhaltID);
int64_t brumo_gui_akkordeon(void);
int64_t brumo_gui_akkordeon_abschnitt(int64_t akkID, uint64_t titelH, int64_t inhaltID);
int64_t brumo_gui_reiter_neu(void);
int64_t brumo_gui_reiter_hinzufügen(int64_t tabsID, uint64_t titleH, int64_t inhaltID);
int64_t brumo_gui_reiter_hinzufügen_icon(int64_t tabsID, uint64_t titleH, uint64_t iconH,
                                         int64_t inhaltID);
int64_t brumo_gui_formular(void);
int64_t brumo_gui_formular_zeile(int64_t formID, uint64_t labelH, int64_t widgetID);
int64_t brumo_gui_formular_absenden(int64_t formID, uint64_t textH, int64_t fnPtr);
int64_t brumo_gui_formular_abbrechen(int64_t formID, uint64_t textH, int64_t fnPtr);
int64_t brumo_gui_werkzeug_leiste(uint64_t listH);
int64_t brumo_gui_werkzeug_knopf(uint64_t iconH, int64_t fnPtr);
int64_t brumo_gui_werkzeug_trenner(void);
int64_t brumo_gui_werkzeug_abstand(void);
// Text, wert, datum_wert and gewählt all use one field of the record, so a text set here is what
// those getters answer.
int64_t brumo_gui_setze_text(int64_t widgetID, uint64_t textH);
int64_t brumo_gui_setze_tooltip(int64_t widgetID, uint64_t textH);
// A named cursor removes an image set before it.
int64_t brumo_gui_setze_cursor(int64_t widgetID, uint64_t nameH);
// If the image cannot be loaded, the call still answers 0 and the former cursor stays; the result
// does not tell the caller about the failure.
int64_t brumo_gui_setze_cursor_bild(int64_t widgetID, uint64_t pathH, int64_t hotX, int64_t hotY);
int64_t brumo_gui_setze_wichtigkeit(int64_t widgetID, uint64_t stufeH);
int64_t brumo_gui_setze_knopf_farbe(int64_t widgetID, uint64_t hexH);
// Affects frames only; other kinds of widget are left as they are.
int64_t brumo_gui_setze_rahmen_farbe(int64_t widgetID, uint64_t hexH);
uint64_t brumo_gui_wert(int64_t widgetID);
int64_t brumo_gui_setze_wert(int64_t widgetID, uint64_t textH);
// Pattern and reason are stored together and replace those of an earlier call, including the ones
// from setze_pflicht.
int64_t brumo_gui_setze_prüfung(int64_t widgetID, uint64_t musterH, uint64_t fehlerH);
int64_t brumo_gui_setze_pflicht(int64_t widgetID, uint64_t fehlerH);
uint64_t brumo_gui_datum_wert(int64_t widgetID);
uint64_t brumo_gui_gewählt(int64_t widgetID);
// Counts from 0. The answer is -1 for no selection and for an unknown identifier alike.
int64_t brumo_gui_gewählter_index(int64_t widgetID);
// Looks the selected index up among the options, whereas gewählt answers the stored text; without
// a valid selection the text is empty.
uint64_t brumo_gui_gewählter_wert(int64_t widgetID);
// Replaces all entries and clears the selection, so an index read earlier must not be used
// afterwards.
int64_t brumo_gui_setze_einträge(int64_t widgetID, uint64_t listH);
// Serves lists only. The options of other kinds are changed as a whole through setze_einträge.
int64_t brumo_gui_eintrag_anhängen(int64_t widgetID, uint64_t textH);
// Later entries move up by one: after removing entry 1, the former entry 2 has index 1. A loop
// that removes several should run from the back.
int64_t brumo_gui_eintrag_entfernen(int64_t widgetID, int64_t index);
int64_t brumo_gui_einträge_anzahl(int64_t widgetID);
int64_t brumo_gui_angehakt(int64_t widgetID);
int64_t brumo_gui_setze_angehakt(int64_t widgetID, int64_t an);
int64_t brumo_gui_schieber_wert(int64_t widgetID);
// Values outside the slider's range are moved to the nearest bound, so a following schieber_wert
// may differ from the value given.
int64_t brumo_gui_setze_schieber_wert(int64_t widgetID, int64_t wert);
double brumo_gui_schieber_komma_wert(int64_t widgetID);
int64_t brumo_gui_setze_schieber_komma_wert(int64_t widgetID, double wert);
// The percent is clamped to 0 to 100, and only progress bars accept it.
int64_t brumo_gui_setze_fortschritt(int64_t widgetID, int64_t prozent);
int64_t brumo_gui_teiler_wert(int64_t widgetID);
// Clamped to 1 to 99, so 0 becomes 1 and 100 becomes 99; neither side can be set to vanish.
int64_t brumo_gui_setze_teiler_wert(int64_t widgetID, int64_t prozent);
int64_t brumo_gui_gewählter_reiter(int64_t tabsID);
// Needs tabs that are already drawn. A choice made earlier is dropped, because the record does not
// hold it.
int64_t brumo_gui_setze_reiter(int64_t tabsID, int64_t index);
// List elements that are not texts are left out, which moves the cells after them to the left: a
// text, a number and a text give a row of two cells.
int64_t brumo_gui_zeile_anhängen(int64_t widgetID, uint64_t rowH);
int64_t brumo_gui_spalten_breite(int64_t widgetID, int64_t col, int64_t breite);
// Row and column are both -1 after zeile_entfernen, whichever row was taken out.
int64_t brumo_gui_gewählte_zeile(int64_t widgetID);
int64_t brumo_gui_gewählte_spalte(int64_t widgetID);
// Rows and columns count from 0. A position outside the table answers an empty text, the same as
// an empty cell.
uint64_t brumo_gui_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte);
int64_t brumo_gui_setze_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte, uint64_t textH);
int64_t brumo_gui_zeilen_anzahl(int64_t widgetID);
int64_t brumo_gui_zeile_entfernen(int64_t widgetID, int64_t zeile);
int64_t brumo_gui_tabelle_sortierbar(int64_t tblID);
// The identifier is the key of the node within its tree, and the parent is named by its own key.
// Giving a key again changes its title.
int64_t brumo_gui_baum_knoten(int64_t baumID, uint64_t idH, uint64_t elternH, uint64_t titelH);
// Answers the key of the node and not its title.
uint64_t brumo_gui_baum_gewählt(int64_t baumID);
int64_t brumo_gui_baum_leeren(int64_t baumID);
// A handler set through one of these functions replaces the former one in its slot, and an unknown
// identifier is ignored. Several names share a slot, so the later call wins between them.
int64_t brumo_gui_bei_klick(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_änderung(int64_t widgetID, int64_t fnPtr);
// Shares its slot with bei_auswahl, bei_zell_auswahl, bei_baum_auswahl, bei_umschaltung and
// bei_schieben; these differ in name and not in what they store.
int64_t brumo_gui_bei_wahl(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_auswahl(int64_t widgetID, int64_t fnPtr);
// Accepts lists, tables and canvases. For another kind it raises at the given line and column,
// after the record lock is released; an unknown identifier answers 0 without raising.
int64_t brumo_gui_bei_doppelklick(int64_t widgetID, int64_t fnPtr, int64_t line, int64_t col);
int64_t brumo_gui_bei_zell_auswahl(int64_t widgetID, int64_t fnPtr);
// Uses the same slot as bei_änderung.
int64_t brumo_gui_bei_zell_änderung(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_baum_auswahl(int64_t baumID, int64_t fnPtr);
int64_t brumo_gui_bei_reiter_wechsel(int64_t tabsID, int64_t fnPtr);
int64_t brumo_gui_bei_umschaltung(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_schieben(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_taste(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_klick(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_bewegung(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_ziehen(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_los(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_rechts(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_maus_rad(int64_t canvasID, int64_t fnPtr);
int64_t brumo_gui_bei_größe(int64_t canvasID, int64_t fnPtr);
// Answers the timer's identifier, which stoppe_zeit needs. A period of 0 or less becomes 1 ms, and
// one too large for nanoseconds is capped. 250 gives 250,000,000 ns.
int64_t brumo_gui_bei_zeit(int64_t ms, int64_t fnPtr);
// Fires at most once. If the GUI is not running when the time is up, that single tick is dropped
// and not made up for.
int64_t brumo_gui_nach_zeit(int64_t ms, int64_t fnPtr);
// Also drops a tick that already waits on the main thread. A second stop finds no signal left in
// the record and does nothing.
int64_t brumo_gui_stoppe_zeit(int64_t timerID);
uint64_t brumo_gui_letzte_taste(int64_t winID);
// Tells whether the key is held now, whereas letzte_taste keeps the last name after the release.
int64_t brumo_gui_taste_gedrückt(int64_t winID, uint64_t keyH);
int64_t brumo_gui_maus_taste(int64_t canvasID);
int64_t brumo_gui_maus_x(int64_t canvasID);
int64_t brumo_gui_maus_y(int64_t canvasID);
int64_t brumo_gui_zieh_dx(int64_t canvasID);
int64_t brumo_gui_zieh_dy(int64_t canvasID);
int64_t brumo_gui_rad_dx(int64_t canvasID);
int64_t brumo_gui_rad_dy(int64_t canvasID);
int64_t brumo_gui_strg_beim_klick(int64_t canvasID);
int64_t brumo_gui_umschalt_beim_klick(int64_t canvasID);
int64_t brumo_gui_leinwand_breite(int64_t canvasID);
int64_t brumo_gui_leinwand_höhe(int64_t canvasID);
int64_t brumo_gui_rechteck(int64_t canvasID, int64_t x, int64_t y, int64_t breite, int64_t höhe,
                           uint64_t farbeH);
int64_t brumo_gui_rechteck_rund(int64_t canvasID, int64_t x, int64_t y, int64_t breite,
                                int64_t höhe, int64_t radius, uint64_t füllH, uint64_t randH,
                                int64_t randDicke);
int64_t brumo_gui_kreis(int64_t canvasID, int64_t x, int64_t y, int64_t radius, uint64_t farbeH);
int64_t brumo_gui_linie(int64_t canvasID, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                        uint64_t farbeH, int64_t dicke);
int64_t brumo_gui_text_an(int64_t canvasID, int64_t x, int64_t y, uint64_t textH, uint64_t farbeH,
                          int64_t größe);
int64_t brumo_gui_bild_an(int64_t canvasID, uint64_t pfadH, int64_t x, int64_t y, int64_t breite,
                          int64_t höhe);
int64_t brumo_gui_leinwand_bild(int64_t canvasID, int64_t bildID, int64_t x, int64_t y,
                                int64_t breite, int64_t höhe);
int64_t brumo_gui_leinwand_bild_fest(int64_t canvasID, int64_t bildID, int64_t x, int64_t y,
                                     int64_t breite, int64_t höhe, int64_t neu);
int64_t brumo_gui_leeren(int64_t canvasID);
int64_t brumo_gui_text_breite(uint64_t textH, int64_t größe);
int64_t brumo_gui_dialog_info(int64_t winID, uint64_t titleH, uint64_t msgH);
int64_t brumo_gui_dialog_frage(int64_t winID, uint64_t titleH, uint64_t msgH, int64_t fnPtr);
int64_t brumo_gui_dialog_eingabe(int64_t winID, uint64_t titleH, uint64_t msgH, int64_t fnPtr);
uint64_t brumo_gui_eingabe_wert(int64_t winID);
int64_t brumo_gui_dialog_farbe(int64_t winID, uint64_t titleH, int64_t fnPtr);
uint64_t brumo_gui_farbe_wert(int64_t winID);
int64_t brumo_gui_dialog_datei(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_dialog_datei_gefiltert(int64_t winID, uint64_t endungenH, int64_t fnPtr);
int64_t brumo_gui_dialog_speichern(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_dialog_speichern_gefiltert(int64_t winID, uint64_t endungenH, int64_t fnPtr);
int64_t brumo_gui_dialog_ordner(int64_t winID, int64_t fnPtr);
uint64_t brumo_gui_gewählter_pfad(int64_t winID);
int64_t brumo_gui_dialog_inhalt(int64_t winID, uint64_t titleH, int64_t widgetID,
                                uint64_t dismissH);
int64_t brumo_gui_dialog_warten(int64_t winID, uint64_t titleH, uint64_t msgH);
int64_t brumo_gui_dialog_fortschritt(int64_t winID, uint64_t titleH, uint64_t msgH);
int64_t brumo_gui_setze_dialog_fortschritt(int64_t dlgID, int64_t prozent);
int64_t brumo_gui_dialog_schließe(int64_t dlgID);

#ifdef __cplusplus
}
#endif
