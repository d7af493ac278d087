/* bridge.h — the C interface of the native runtime library that programs
   made by `brumo build` link against, and the layouts of the value objects
   that generated code and the runtime share. A script value other than a
   number or a truth value crosses as a 64-bit handle: the address of a
   collector block that starts with a 32-bit tag. */
#ifndef BRUMO_BRIDGE_H
#define BRUMO_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tags of the value objects. */
enum {
  BRUMO_TAG_TEXT = 1,
  BRUMO_TAG_FEHLER = 100,
};

/* Text object (tag 1): the bytes follow the header, without a terminating
   zero. */
typedef struct brumo_text {
  uint32_t tag;
  uint32_t reserved;
  int64_t len;
  char bytes[];
} brumo_text;

/* Error object (tag 100): what `fange` receives for a runtime error. */
typedef struct brumo_fehler {
  uint32_t tag;
  uint32_t reserved;
  uintptr_t message; /* text handle */
  int64_t line;
  int64_t col;
} brumo_fehler;

/* Fixed offsets that generated code relies on. */
#define BRUMO_HEADER_SIZE 8
#define BRUMO_BYTES_OFFSET 16

/* Output. */
int64_t brumo_sag_int(int64_t x);
void brumo_sag_bool(int8_t b);
void brumo_sag_komma(double x);
void brumo_sag_text(uintptr_t h);

/* Texts. */
uintptr_t brumo_string_create(const char* bytes, int64_t len);
uintptr_t brumo_string_concat(uintptr_t a, uintptr_t b);
int64_t brumo_string_länge(uintptr_t h);
uintptr_t brumo_text_ganz(int64_t x);
uintptr_t brumo_text_bool(int8_t b);
uintptr_t brumo_text_komma(double x);

/* Number conversions; a failure raises at the call's position. */
int64_t brumo_ganz_from_komma(double x, int64_t line, int64_t col);
int64_t brumo_str_als_ganz(uintptr_t h, int64_t line, int64_t col);
double brumo_str_als_komma(uintptr_t h, int64_t line, int64_t col);

/* Input. */
uintptr_t brumo_frage(uintptr_t prompt, int64_t line, int64_t col);

/* Raising and the pending error. */
void brumo_throw(uintptr_t handle);
void brumo_throw_overflow(const char* op, int64_t line, int64_t col);
void brumo_throw_division_by_zero(int64_t line, int64_t col);
void brumo_throw_modulo_by_zero(int64_t line, int64_t col);
int8_t brumo_thrown_active_load(void);
uintptr_t brumo_thrown_handle_load(void);
void brumo_thrown_clear(void);
void brumo_default_unwind(void);
uintptr_t brumo_fehler_nachricht(uintptr_t h);
int64_t brumo_fehler_zeile(uintptr_t h);
int64_t brumo_fehler_spalte(uintptr_t h);
void brumo_sag_fehler(uintptr_t h);

/* Try frames and the program frame. */
void brumo_run_with_unwind(void);
void* brumo_try_push(void);
void brumo_try_pop(void);
void brumo_longjmp_top(void);
void brumo_main_body(void); /* generated */

/* Collector. */
uint64_t brumo_gc_heap_size(void);
uint64_t brumo_gc_total_bytes(void);
uint64_t brumo_gc_full_gc_time_ms(void);
uint64_t brumo_gc_count(void);
uint64_t brumo_gc_bytes_since_gc(void);
void brumo_emit_gc_stats(void);

/* The komma text form into `out` (at least 32 bytes); returns the length. */
size_t brumo_format_komma(double x, char* out);

#ifdef __cplusplus
}
#endif

#endif
