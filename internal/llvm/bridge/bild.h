// bild.h — the runtime functions of the module bild (bild.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module bild (bild.cpp; the pixel accessor is in bild_raster.h) ------- */

int64_t brumo_bild_neu(int64_t breite, int64_t hoehe, int64_t line, int64_t col);
// Each colour part must lie between 0 and 255.
int64_t brumo_bild_setze_pixel(int64_t id, int64_t x, int64_t y, int64_t r, int64_t g, int64_t b,
                               int64_t line, int64_t col);
// Covers columns x to x + bw - 1 and rows y to y + bh - 1, cut to the image. A width or height of
// 0 or less draws nothing.
int64_t brumo_bild_setze_block(int64_t id, int64_t x, int64_t y, int64_t bw, int64_t bh, int64_t r,
                               int64_t g, int64_t b, int64_t line, int64_t col);
// Needs exactly width times height entries, row by row from the top, each 0xRRGGBB.
int64_t brumo_bild_setze_puffer(int64_t id, uintptr_t listH, int64_t line, int64_t col);
// Raises for a point outside the image, unlike setze_pixel.
uintptr_t brumo_bild_hole_pixel(int64_t id, int64_t x, int64_t y, int64_t line, int64_t col);
// Entries are 0xRRGGBBAA, so they must be shifted right by 8 bits before they suit setze_puffer.
uintptr_t brumo_bild_hole_puffer(int64_t id, int64_t line, int64_t col);
int64_t brumo_bild_breite(int64_t id, int64_t line, int64_t col);
int64_t brumo_bild_höhe(int64_t id, int64_t line, int64_t col);
// Returns the id of a newly registered image, even when the same path is loaded twice.
int64_t brumo_bild_lade(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_png(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_gif(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_bmp(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_tiff(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_jpeg(int64_t id, uintptr_t pathH, int64_t guete, int64_t line,
                                 int64_t col);
int64_t brumo_bild_zeichne_auf(int64_t zielID, int64_t quelleID, int64_t x, int64_t y, int64_t line,
                               int64_t col);
int64_t brumo_bild_schreibe_gif_animiert(uintptr_t pathH, uintptr_t listH, int64_t delay,
                                         int64_t line, int64_t col);
// Durations count in hundredths of a second; 0 or less becomes 1.
int64_t brumo_bild_schreibe_gif_animiert_dauern(uintptr_t pathH, uintptr_t listH, uintptr_t delaysH,
                                                int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
