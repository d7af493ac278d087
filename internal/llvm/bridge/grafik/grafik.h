// grafik.h — the runtime functions of the module grafik of the graphics variant (grafik.cpp), as
// the rows of the binding table (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module grafik (graphics variant only, grafik/grafik.cpp) -------------- */
/* Functions without a result return 0. */

int64_t brumo_grafik_öffne_fenster(int64_t breite, int64_t höhe, uintptr_t titel, int64_t line,
                                   int64_t col);
// Raises if no window is open. Tiles, sprites, atlases, layers and camera settings end with the
// window, so old ids must not be used afterwards.
int64_t brumo_grafik_schliesse_fenster(int64_t line, int64_t col);
// The int8_t results of this module are truth values, 1 or 0.
int8_t brumo_grafik_läuft(void);
int64_t brumo_grafik_beginne_bild(void);
// Call it repeatedly between beginne_bild and leere until it returns 0.
int8_t brumo_grafik_nächster_schritt(void);
int64_t brumo_grafik_leere(int64_t farbe);
// Carries a source position on behalf of the functions without one: their stored errors are raised
// here.
int64_t brumo_grafik_zeige(int64_t line, int64_t col);
// Length of one logic step in seconds, 0 without a window.
double brumo_grafik_schritt(void);
int64_t brumo_grafik_farbe(int64_t r, int64_t g, int64_t b);
int64_t brumo_grafik_farbe_mit_alpha(int64_t r, int64_t g, int64_t b, int64_t a);
int64_t brumo_grafik_lade_bild(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_grafik_aus_bild(int64_t bild, int64_t line, int64_t col);
// ebene counts only if argCount is at least 2.
int64_t brumo_grafik_neues_sprite(int64_t kachel, uintptr_t ebene, int8_t argCount, int64_t line,
                                  int64_t col);
int64_t brumo_grafik_entferne_sprite(int64_t sprite);
int64_t brumo_grafik_setze_position(int64_t sprite, double x, double y);
int64_t brumo_grafik_setze_drehung(int64_t sprite, double grad);
int64_t brumo_grafik_setze_skalierung(int64_t sprite, double sx, double sy);
int64_t brumo_grafik_setze_anker(int64_t sprite, double ax, double ay);
int64_t brumo_grafik_setze_farbe(int64_t sprite, int64_t farbe);
int64_t brumo_grafik_zeichne_sprite(int64_t sprite);
int64_t brumo_grafik_zeichne_szene(void);
// x and y are rounded to whole pixels. skala counts only if argCount is 5 and it is positive.
int64_t brumo_grafik_zeichne_text(uintptr_t text, double x, double y, int64_t farbe, int64_t skala,
                                  int8_t argCount);
int64_t brumo_grafik_textbreite(uintptr_t text);
int64_t brumo_grafik_lade_atlas(uintptr_t ordner, uintptr_t name, int64_t line, int64_t col);
int64_t brumo_grafik_kachel(uintptr_t atlas, uintptr_t name, int64_t line, int64_t col);
int64_t brumo_grafik_neue_ebene(uintptr_t name, int64_t line, int64_t col);
int64_t brumo_grafik_staffle_nach_y(uintptr_t name, int64_t line, int64_t col);
int64_t brumo_grafik_bündle_nach_textur(uintptr_t name, int64_t line, int64_t col);
int64_t brumo_grafik_setze_kamera(double x, double y);
int64_t brumo_grafik_setze_zoom(double z);
// Degrees, like brumo_grafik_setze_drehung.
int64_t brumo_grafik_setze_kameradrehung(double grad);
int64_t brumo_grafik_zeichenbefehle(void);
int64_t brumo_grafik_belege(uintptr_t name, uintptr_t liste, int64_t line, int64_t col);
// liste holds button codes; entries that are not whole numbers are skipped.
int64_t brumo_grafik_belege_maustaste(uintptr_t name, uintptr_t liste, int64_t line, int64_t col);
int8_t brumo_grafik_ist_an(uintptr_t name);
int8_t brumo_grafik_wurde_gedrückt(uintptr_t name);
int8_t brumo_grafik_wurde_losgelassen(uintptr_t name);
double brumo_grafik_achse(uintptr_t negativ, uintptr_t positiv);
double brumo_grafik_zeiger_x(void);
double brumo_grafik_zeiger_y(void);
// Covers one logic step, so read it inside the step loop.
double brumo_grafik_rad(void);

#ifdef __cplusplus
}
#endif
