/* bridge.h — the C interface of the native runtime library that programs
   made by `brumo build` link against, and the layouts of the value objects
   that generated code and the runtime share.

   A script value other than a ganz, a komma or a truth value crosses as a
   64-bit handle: the address of a collector block that starts with a 32-bit
   tag; 0 is no object. A truth value crosses as int8_t 0 or 1. A function
   that can raise takes the line and column of its call last; on failure it
   makes an error pending and returns the zero value of its result, and the
   generated code tests the pending flag right after the call. No runtime
   function jumps: only generated code and brumo_longjmp_top unwind.

   This header is plain C so that the code generator, the runtime, the two
   C sources compiled into every program and the tests share one set of
   layouts; it is also written into every link folder for reference. */
#ifndef BRUMO_BRIDGE_H
#define BRUMO_BRIDGE_H

#include <stddef.h>
#include <setjmp.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Tags ---------------------------------------------------------------- */

enum {
  BRUMO_TAG_TEXT = 1,
  BRUMO_TAG_BYTES = 5,
  BRUMO_TAG_ZEIT = 6,
  BRUMO_TAG_ANTWORT = 7,
  BRUMO_TAG_BOXED = 8,
  BRUMO_TAG_DEZIMAL = 9,
  BRUMO_TAG_LIST = 10,
  BRUMO_TAG_GELD = 11,
  BRUMO_TAG_MAP = 20,
  BRUMO_TAG_FEHLER = 100,
  BRUMO_TAG_CLASS_BASE = 1000 /* + class index */
};

/* Element kinds of lists and value kinds of maps. */
enum {
  BRUMO_ELEM_EMPTY = 0, /* no element yet: the kind is not fixed */
  BRUMO_ELEM_GANZ = 1,
  BRUMO_ELEM_BOOL = 2,
  BRUMO_ELEM_KOMMA = 3,
  BRUMO_ELEM_HANDLE = 4
};

/* Inner kinds of a boxed value. */
enum {
  BRUMO_IV_NICHTS = 0,
  BRUMO_IV_GANZ = 1,
  BRUMO_IV_KOMMA = 2,
  BRUMO_IV_DEZIMAL = 3,
  BRUMO_IV_BOOL = 4,
  BRUMO_IV_TEXT = 5,
  BRUMO_IV_LISTE = 6,
  BRUMO_IV_KARTE = 7,
  BRUMO_IV_BYTES = 8
};

/* ---- Object layouts -------------------------------------------------------
   The offsets are fixed: generated code reads list and bytes objects
   directly, and the layout test checks every one of them. */

#define BRUMO_HEADER_SIZE 8
#define BRUMO_PAYLOAD_OFFSET 8
#define BRUMO_BYTES_OFFSET 16

/* Text (tag 1) and bytes (tag 5); also zeit (tag 6) and dezimal (tag 9),
   whose bytes are a serialized form only the runtime reads. The bytes are
   not zero-terminated; a text holds UTF-8. Pointer-free block. */
typedef struct brumo_text {
  uint32_t tag;
  uint32_t reserved;
  int64_t len;
  char bytes[];
} brumo_text;

/* The serialized zeit: the instant and its zone offset. */
typedef struct brumo_zeit_data {
  int64_t seconds;       /* since 1970-01-01T00:00:00Z */
  int32_t nanos;         /* 0 … 999999999 */
  int32_t offsetSeconds; /* east of UTC */
  int32_t zone;          /* BRUMO_ZONE_* */
  int32_t reserved;
} brumo_zeit_data;

enum { BRUMO_ZONE_UTC = 0, BRUMO_ZONE_LOCAL = 1, BRUMO_ZONE_FIXED = 2 };

/* The serialized dezimal: coefficient × 10^exponent, the coefficient as
   |size| 64-bit limbs, least significant first, negative size for a
   negative value. */
typedef struct brumo_dezimal_data {
  int32_t exponent;
  int32_t size;
  uint64_t limbs[];
} brumo_dezimal_data;

/* HTTP response (tag 7), 64 bytes. */
typedef struct brumo_antwort {
  uint32_t tag;
  uint32_t pad;
  int64_t status;
  int64_t dauerMs;
  uint64_t erfolgreich;
  uintptr_t bytesHandle;
  uintptr_t headerH;
  uintptr_t inhaltCache;
  uintptr_t urlHandle;
} brumo_antwort;

/* Boxed value of static type beliebig (tag 8), 72 bytes. */
typedef struct brumo_boxed {
  uint32_t tag;
  uint8_t inner;
  uint8_t pad[3];
  int64_t ganzVal;
  double kommaVal;
  uint8_t boolVal;
  uint8_t pad2[7];
  uintptr_t textHandle;
  uintptr_t listHandle;
  uintptr_t mapHandle;
  uintptr_t bytesHandle;
  uintptr_t dezimalHandle;
} brumo_boxed;

/* List (tag 10), 32 bytes. Slot i lies at dataPtr + 8·i: a ganz as itself,
   a truth value as 0 or 1, a komma as its bit pattern, anything else as its
   handle. len ≤ cap; elemKind stays fixed once it is not 0. */
typedef struct brumo_list {
  uint32_t tag;
  uint32_t elemKind;
  int64_t len;
  int64_t cap;
  uint64_t* dataPtr;
} brumo_list;

#define BRUMO_LIST_LEN_OFFSET 8
#define BRUMO_LIST_CAP_OFFSET 16
#define BRUMO_LIST_DATA_OFFSET 24

/* Map (tag 20): entries in insertion order, keys are text handles, unique
   by their bytes; values are raw slots as in lists. The first 40 bytes are
   the shared layout; behind them the runtime keeps its hash index of the
   keys (a pointer-free table of indexMask + 1 two-word entries, null while
   the map is small) and the key handle last found with its position, which
   only the runtime reads. */
typedef struct brumo_map {
  uint32_t tag;
  uint32_t elemKind;
  int64_t len;
  int64_t cap;
  uintptr_t* keysPtr;
  uint64_t* valsPtr;
  uint64_t* indexPtr;
  int64_t indexMask;
  uintptr_t lastKey;
  int64_t lastIndex;
} brumo_map;

/* Money (tag 11), 24 bytes. */
typedef struct brumo_geld {
  uint32_t tag;
  uint32_t pad;
  uintptr_t betragHandle;   /* dezimal */
  uintptr_t waehrungHandle; /* text */
} brumo_geld;

/* Error object (tag 100), 32 bytes. */
typedef struct brumo_fehler {
  uint32_t tag;
  uint32_t reserved;
  uintptr_t message; /* text handle */
  int64_t line;
  int64_t col;
} brumo_fehler;

#define BRUMO_FEHLER_OBJECT_SIZE 32
#define BRUMO_FEHLER_NACHRICHT_OFFSET 8
#define BRUMO_FEHLER_ZEILE_OFFSET 16
#define BRUMO_FEHLER_SPALTE_OFFSET 24

/* ---- Texts and bytes ----------------------------------------------------- */

uintptr_t brumo_string_create(const char* ptr, int64_t length);
uintptr_t brumo_string_concat(uintptr_t a, uintptr_t b);
/* The n texts at parts joined in one new text (a + b + c … in one step). */
uintptr_t brumo_string_concat_n(const uintptr_t* parts, int64_t n);
int8_t brumo_string_equal(uintptr_t a, uintptr_t b);
int64_t brumo_string_compare(uintptr_t a, uintptr_t b);
int64_t brumo_string_länge(uintptr_t h); /* grapheme clusters */
int64_t brumo_bytes_länge(uintptr_t h);

/* ---- Conversions to text ------------------------------------------------- */

uintptr_t brumo_text_ganz(int64_t v);
uintptr_t brumo_text_bool(int8_t v);
uintptr_t brumo_text_komma(double v);
uintptr_t brumo_text_bytes(uintptr_t h);
uintptr_t brumo_text_zeit(uintptr_t h);
uintptr_t brumo_text_dezimal(uintptr_t h);

/* ---- Lists ----------------------------------------------------------------- */

uintptr_t brumo_list_create(void);
void brumo_list_append_ganz(uintptr_t h, int64_t v);
void brumo_list_append_bool(uintptr_t h, int8_t v);
void brumo_list_append_komma(uintptr_t h, double v);
void brumo_list_append_text(uintptr_t h, uintptr_t strHandle);
int64_t brumo_list_get_ganz(uintptr_t h, int64_t idx, int64_t line, int64_t col);
int8_t brumo_list_get_bool(uintptr_t h, int64_t idx, int64_t line, int64_t col);
double brumo_list_get_komma(uintptr_t h, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_list_get_text(uintptr_t h, int64_t idx, int64_t line, int64_t col);
int64_t brumo_list_länge(uintptr_t h);

/* ---- Maps (keys are text handles) ---------------------------------------- */

uintptr_t brumo_map_create(void);
void brumo_map_set_ganz(uintptr_t h, uintptr_t keyHandle, int64_t v);
void brumo_map_set_bool(uintptr_t h, uintptr_t keyHandle, int8_t v);
void brumo_map_set_komma(uintptr_t h, uintptr_t keyHandle, double v);
void brumo_map_set_text(uintptr_t h, uintptr_t keyHandle, uintptr_t valHandle);
void brumo_map_set_if_absent_ganz(uintptr_t h, uintptr_t keyHandle, int64_t def);
void brumo_map_set_if_absent_bool(uintptr_t h, uintptr_t keyHandle, int8_t def);
void brumo_map_set_if_absent_komma(uintptr_t h, uintptr_t keyHandle, double def);
void brumo_map_set_if_absent_text(uintptr_t h, uintptr_t keyHandle, uintptr_t def);
int64_t brumo_map_get_ganz_unchecked(uintptr_t h, uintptr_t keyHandle);
int8_t brumo_map_get_bool_unchecked(uintptr_t h, uintptr_t keyHandle);
double brumo_map_get_komma_unchecked(uintptr_t h, uintptr_t keyHandle);
uintptr_t brumo_map_get_text_unchecked(uintptr_t h, uintptr_t keyHandle);
int64_t brumo_map_get_ganz_or(uintptr_t h, uintptr_t keyHandle, int64_t def);
int8_t brumo_map_get_bool_or(uintptr_t h, uintptr_t keyHandle, int8_t def);
double brumo_map_get_komma_or(uintptr_t h, uintptr_t keyHandle, double def);
uintptr_t brumo_map_get_text_or(uintptr_t h, uintptr_t keyHandle, uintptr_t def);
int64_t brumo_map_get_ganz_optional(uintptr_t h, uintptr_t keyHandle, int8_t* outHas);
int8_t brumo_map_get_bool_optional(uintptr_t h, uintptr_t keyHandle, int8_t* outHas);
double brumo_map_get_komma_optional(uintptr_t h, uintptr_t keyHandle, int8_t* outHas);
uintptr_t brumo_map_get_text_optional(uintptr_t h, uintptr_t keyHandle, int8_t* outHas);
/* The value slot of the key in a map of ganz, NULL for a missing key; valid
   until the next entry is added. */
int64_t* brumo_map_slot_ganz(uintptr_t h, uintptr_t keyHandle);
int64_t brumo_map_länge(uintptr_t h);
uintptr_t brumo_map_keys_snapshot(uintptr_t h);

/* ---- Boxed values (static type beliebig) ----------------------------------- */

uintptr_t brumo_wert_nichts(void);
uintptr_t brumo_wert_ganz(int64_t n);
uintptr_t brumo_wert_komma(double f);
uintptr_t brumo_wert_dezimal(uintptr_t t, int64_t line, int64_t col);
uintptr_t brumo_wert_text(uintptr_t t);
uintptr_t brumo_wert_bool(int8_t b);
uintptr_t brumo_wert_bytes(uintptr_t b);
uintptr_t brumo_wert_karte(uintptr_t mapH);
uintptr_t brumo_wert_liste(uintptr_t listH);
uintptr_t brumo_wert_liste_text(uintptr_t listH);
int64_t brumo_wert_als_ganz(uintptr_t h, int64_t line, int64_t col);
double brumo_wert_als_komma(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_wert_als_dezimal(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_wert_als_text(uintptr_t h, int64_t line, int64_t col);
int8_t brumo_wert_als_bool(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_wert_als_liste(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_wert_als_karte(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_wert_als_bytes(uintptr_t h, int64_t line, int64_t col);
int8_t brumo_wert_ist_nichts(uintptr_t h);
uintptr_t brumo_wert_typ(uintptr_t h);
uintptr_t brumo_list_promote_ganz_to_any(uintptr_t srcH);
uintptr_t brumo_list_promote_bool_to_any(uintptr_t srcH);
uintptr_t brumo_list_promote_komma_to_any(uintptr_t srcH);
uintptr_t brumo_list_promote_text_to_any(uintptr_t srcH);
uintptr_t brumo_map_promote_ganz_to_any(uintptr_t srcH);
uintptr_t brumo_map_promote_bool_to_any(uintptr_t srcH);
uintptr_t brumo_map_promote_komma_to_any(uintptr_t srcH);
uintptr_t brumo_map_promote_text_to_any(uintptr_t srcH);
uintptr_t brumo_map_get_boxed_or_nichts(uintptr_t h, uintptr_t keyH);
uintptr_t brumo_text_boxed_value(uintptr_t h);
void brumo_sag_boxed_value(uintptr_t h);
void brumo_sag_list_any(uintptr_t h);
void brumo_sag_map_any(uintptr_t h);
void brumo_sag_list_list_text(uintptr_t h);
void brumo_sag_list_map_any(uintptr_t h);
void brumo_sag_list_nested(uintptr_t h);

/* ---- Class objects --------------------------------------------------------- */

/* Object of a class (tag 1000 + class index): the header, then from byte 8
   the object's struct: the virtual-table pointer, then the fields in the
   order of the class model, the parent's first. The block is zero-filled
   and scanned. A failed allocation ends the program with the out-of-memory
   message. */
uintptr_t brumo_class_alloc(int64_t sizeBytes, uint32_t classTag, int8_t** outPayload);
/* The same for an object whose fields hold no handles (numbers and truth
   values only): a pointer-free block, zero-filled, that the collector
   never scans; the virtual-table pointer in it points at static data. */
uintptr_t brumo_class_alloc_plain(int64_t sizeBytes, uint32_t classTag, int8_t** outPayload);
/* The constructors' allocation: the block of an object (byte 0, the
   handle's address) for a struct of sizeBytes (at least 8), zero-filled,
   with the tag stored; brumo_class_new_plain for an object whose fields
   hold no handles. Never null: a failed allocation ends the program with
   the out-of-memory message. The block is returned as a fresh pointer so
   that the optimiser may keep the fields of an object that has not left
   its function in registers. */
void* brumo_class_new(int64_t sizeBytes, uint32_t classTag);
void* brumo_class_new_plain(int64_t sizeBytes, uint32_t classTag);
int8_t* brumo_class_payload(uintptr_t h);
/* A field access or method call on handle 0 (an instance variable or an
   instance field read before it was set): a catchable error. */
void brumo_throw_member_on_nichts(const char* member, int64_t line, int64_t col);
/* sag of a list of objects: each shows as "<" + its class's name + ">"
   (names[tag - 1000], count names), as elements of a list show. */
void brumo_sag_list_objects(uintptr_t h, const char* const* names, int64_t count);
/* An ordering between objects of unrelated classes. */
void brumo_throw_compare_classes(const char* left, const char* op, const char* right, int64_t line,
                                 int64_t col);

/* ---- Decimals and number conversions --------------------------------------- */

uintptr_t brumo_dezimal_from_string(uintptr_t s);
uintptr_t brumo_dezimal_from_ganz(int64_t n);
uintptr_t brumo_dezimal_from_komma(double f, int64_t line, int64_t col);
uintptr_t brumo_dezimal_from_text(uintptr_t s, int64_t line, int64_t col);
/* Exact; a result whose exponent leaves the decimal's range raises. */
uintptr_t brumo_dezimal_add(uintptr_t a, uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_dezimal_sub(uintptr_t a, uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_dezimal_mul(uintptr_t a, uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_dezimal_div(uintptr_t a, uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_dezimal_mod(uintptr_t a, uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_dezimal_neg(uintptr_t a);
int8_t brumo_dezimal_lt(uintptr_t a, uintptr_t b);
int8_t brumo_dezimal_le(uintptr_t a, uintptr_t b);
int8_t brumo_dezimal_gt(uintptr_t a, uintptr_t b);
int8_t brumo_dezimal_ge(uintptr_t a, uintptr_t b);
int8_t brumo_dezimal_eq(uintptr_t a, uintptr_t b);
int64_t brumo_ganz_from_dezimal(uintptr_t h, int64_t line, int64_t col);
double brumo_komma_from_dezimal(uintptr_t h);
int64_t brumo_str_als_ganz(uintptr_t tH, int64_t line, int64_t col);
double brumo_str_als_komma(uintptr_t tH, int64_t line, int64_t col);
int64_t brumo_ganz_from_komma(double f, int64_t line, int64_t col);

/* ---- Output ---------------------------------------------------------------- */

int64_t brumo_sag_int(int64_t x); /* always 0 */
void brumo_sag_bool(int8_t b);
void brumo_sag_komma(double x);
void brumo_sag_text(uintptr_t h);
void brumo_sag_bytes(uintptr_t h);
void brumo_sag_zeit(uintptr_t h);
void brumo_sag_antwort(uintptr_t h);
void brumo_sag_dezimal(uintptr_t h);
void brumo_sag_nichts(void);
void brumo_sag_list_ganz(uintptr_t h);
void brumo_sag_list_bool(uintptr_t h);
void brumo_sag_list_komma(uintptr_t h);
void brumo_sag_list_text(uintptr_t h);
void brumo_sag_map_ganz(uintptr_t h);
void brumo_sag_map_bool(uintptr_t h);
void brumo_sag_map_komma(uintptr_t h);
void brumo_sag_map_text(uintptr_t h);

/* ---- Input ----------------------------------------------------------------- */

uintptr_t brumo_frage(uintptr_t promptHandle, int64_t line, int64_t col);

/* ---- Collector ------------------------------------------------------------- */

uint64_t brumo_gc_heap_size(void);
uint64_t brumo_gc_total_bytes(void);
uint64_t brumo_gc_full_gc_time_ms(void);
uint64_t brumo_gc_count(void);
uint64_t brumo_gc_bytes_since_gc(void);
void brumo_emit_gc_stats(void);

/* ---- Raising and the pending error ----------------------------------------- */

void brumo_throw(uintptr_t handle);
void brumo_throw_overflow(const char* op, int64_t line, int64_t col);
void brumo_throw_division_by_zero(int64_t line, int64_t col);
void brumo_throw_modulo_by_zero(int64_t line, int64_t col);
/* für with the step 0; generated code reports it at once through
   brumo_default_unwind, past every versuche, as the interpreter does. */
void brumo_throw_step_zero(int64_t line, int64_t col);
/* A call through a function value that holds the handle 0 (bound only in a
   branch that did not run); a catchable error. */
void brumo_throw_not_callable(int64_t line, int64_t col);
int8_t brumo_thrown_active_load(void);
uintptr_t brumo_thrown_handle_load(void);
void brumo_thrown_clear(void);
void brumo_default_unwind(void); /* does not return */
/* Called once before the program body: a stack overflow of the main thread
   and a failed allocation of the runtime's own C++ memory end the program
   with a message and exit code 1 instead of a bare signal or an abort. */
void brumo_install_guards(void);

uintptr_t brumo_fehler_nachricht(uintptr_t h);
uintptr_t brumo_text_fehler(uintptr_t h);
int64_t brumo_fehler_zeile(uintptr_t h);
int64_t brumo_fehler_spalte(uintptr_t h);
void brumo_sag_fehler(uintptr_t h);

/* ---- Try frames and the program frame (bridge_jmp.c) ----------------------- */

void brumo_run_with_unwind(void);
void* brumo_try_push(void); /* the frame's jump buffer */
void brumo_try_pop(void);
void brumo_longjmp_top(void);
void brumo_main_body(void); /* generated: the program's top-level statements */

/* ---- Module bytes ---------------------------------------------------------- */

uintptr_t brumo_bytes_von_text(uintptr_t s);
uintptr_t brumo_bytes_von_ganzen(uintptr_t listH, int64_t line, int64_t col);
uintptr_t brumo_bytes_aus_hex(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_bytes_aus_base64(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_bytes_als_text(uintptr_t b, int64_t line, int64_t col);
uintptr_t brumo_bytes_als_text_oder(uintptr_t b, uintptr_t def);
uintptr_t brumo_bytes_als_ganze(uintptr_t b);
uintptr_t brumo_bytes_als_hex(uintptr_t b);
uintptr_t brumo_bytes_als_base64(uintptr_t b);
int64_t brumo_bytes_byte_bei(uintptr_t b, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_bytes_scheibe(uintptr_t b, int64_t startArg, int64_t endArg, int64_t line,
                              int64_t col);
int8_t brumo_bytes_enthält(uintptr_t a, uintptr_t sub);
int8_t brumo_bytes_ist_gleich(uintptr_t a, uintptr_t b);
uintptr_t brumo_bytes_verkettet(uintptr_t listH);

/* ---- Module hash ----------------------------------------------------------- */

uintptr_t brumo_hash_md5(uintptr_t s);
uintptr_t brumo_hash_sha1(uintptr_t s);
uintptr_t brumo_hash_sha256(uintptr_t s);
uintptr_t brumo_hash_sha512(uintptr_t s);
uintptr_t brumo_hash_md5_bytes(uintptr_t b);
uintptr_t brumo_hash_sha1_bytes(uintptr_t b);
uintptr_t brumo_hash_sha256_bytes(uintptr_t b);
uintptr_t brumo_hash_sha512_bytes(uintptr_t b);
uintptr_t brumo_hash_hmac_sha256(uintptr_t msg, uintptr_t key);
uintptr_t brumo_hash_hmac_sha512(uintptr_t msg, uintptr_t key);
uintptr_t brumo_hash_hmac_sha256_bytes(uintptr_t b, uintptr_t key);
uintptr_t brumo_hash_hmac_sha512_bytes(uintptr_t b, uintptr_t key);
uintptr_t brumo_hash_base64_kodiert(uintptr_t s);
uintptr_t brumo_hash_base64_dekodiert(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_hash_hex_kodiert(uintptr_t s);
uintptr_t brumo_hash_hex_dekodiert(uintptr_t s, int64_t line, int64_t col);

/* ---- Modules mathe and zufall (mathe.cpp) ---------------------------------- */

double brumo_mathe_sinus(double x);
double brumo_mathe_kosinus(double x);
double brumo_mathe_tangens(double x);
double brumo_mathe_arkussinus(double x);
double brumo_mathe_arkuskosinus(double x);
double brumo_mathe_arkustangens(double x);
double brumo_mathe_arkustangens2(double y, double x);
double brumo_mathe_als_radian(double g);
double brumo_mathe_als_grad(double r);
double brumo_mathe_wurzel(double x);
double brumo_mathe_exp(double x);
double brumo_mathe_ln(double x);
double brumo_mathe_log10(double x);
double brumo_mathe_log2(double x);
double brumo_mathe_log(double x, double base);
int64_t brumo_mathe_hoch_ganz(int64_t base, int64_t exp, int64_t line, int64_t col);
double brumo_mathe_hoch_komma(double base, double exp);
double brumo_mathe_n_te_wurzel(double x, int64_t n, int64_t line, int64_t col);
double brumo_mathe_absolut(double x);
int64_t brumo_mathe_vorzeichen(double x);
int8_t brumo_mathe_ist_nan(double x);
int8_t brumo_mathe_ist_unendlich(double x);
int8_t brumo_mathe_ist_endlich(double x);
double brumo_mathe_maximum(uintptr_t listH, int64_t line, int64_t col);
double brumo_mathe_minimum(uintptr_t listH, int64_t line, int64_t col);

double brumo_zufall_zahl(void);
int64_t brumo_zufall_ganz(int64_t mn, int64_t mx, int64_t line, int64_t col);
int64_t brumo_zufall_setze_saat(int64_t seed); /* always 0 */
uintptr_t brumo_zufall_element(uintptr_t listH, int64_t line, int64_t col);
uintptr_t brumo_zufall_gemischt(uintptr_t listH);
int64_t brumo_zufall_mische(uintptr_t listH); /* always 0, like every function without result */
uintptr_t brumo_zufall_dezimal(uintptr_t minH, uintptr_t maxH, int64_t line, int64_t col);

/* ---- Modules text and regex (text.cpp, regex.cpp) -------------------------- */

int64_t brumo_text_länge(uintptr_t h);
int64_t brumo_text_bytes_länge(uintptr_t h);
int64_t brumo_text_zeichen_länge(uintptr_t h);
int8_t brumo_text_leer(uintptr_t h);
int8_t brumo_text_enthält(uintptr_t s, uintptr_t sub);
int8_t brumo_text_beginnt_mit(uintptr_t s, uintptr_t sub);
int8_t brumo_text_endet_mit(uintptr_t s, uintptr_t sub);
int64_t brumo_text_zähle(uintptr_t s, uintptr_t sub, int64_t line, int64_t col);
int64_t brumo_text_finde_index(uintptr_t s, uintptr_t sub, int8_t* outHas);
uintptr_t brumo_text_großgeschrieben(uintptr_t h);
uintptr_t brumo_text_kleingeschrieben(uintptr_t h);
uintptr_t brumo_text_kapitalisiert(uintptr_t h);
uintptr_t brumo_text_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_links_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_rechts_beschnitten(uintptr_t strH, uintptr_t setH, int8_t argCount);
uintptr_t brumo_text_umgekehrt(uintptr_t h);
uintptr_t brumo_text_wiederholt(uintptr_t s, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_text_ersetzt(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line, int64_t col);
uintptr_t brumo_text_ersetzt_erstes(uintptr_t s, uintptr_t old, uintptr_t neu, int64_t line,
                                    int64_t col);
uintptr_t brumo_text_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx);
uintptr_t brumo_text_zeichen_bei(uintptr_t h, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_text_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_text_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_text_gefüllt_links(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                   int64_t col);
uintptr_t brumo_text_gefüllt_rechts(uintptr_t s, int64_t width, uintptr_t filler, int64_t line,
                                    int64_t col);
uintptr_t brumo_text_zerlegt(uintptr_t s, uintptr_t sep, int64_t line, int64_t col);
// The pieces of text.zerlegt one at a time for a loop over them: beginn
// raises the empty separator's error; teil makes the piece at byte *pos and
// moves *pos on (start at 0), 0 when none is left.
void brumo_text_zerlegt_beginn(uintptr_t sep, int64_t line, int64_t col);
uintptr_t brumo_text_zerlegt_teil(uintptr_t s, uintptr_t sep, int64_t* pos);
uintptr_t brumo_text_zeilen(uintptr_t h);
uintptr_t brumo_text_wörter(uintptr_t h);
uintptr_t brumo_text_zeichen(uintptr_t h);
uintptr_t brumo_text_verkettet(uintptr_t listH, uintptr_t sep);

int8_t brumo_regex_passt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
int8_t brumo_regex_gültig(uintptr_t patternH);
uintptr_t brumo_regex_treffer(uintptr_t patternH, uintptr_t textH, int8_t* outHas, int64_t line,
                              int64_t col);
uintptr_t brumo_regex_treffer_alle(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_regex_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_regex_treffer_alle_gruppen(uintptr_t patternH, uintptr_t textH, int64_t line,
                                           int64_t col);
uintptr_t brumo_regex_ersetzt(uintptr_t patternH, uintptr_t textH, uintptr_t neuH, int64_t line,
                              int64_t col);
uintptr_t brumo_regex_ersetzt_erstes(uintptr_t patternH, uintptr_t textH, uintptr_t neuH,
                                     int64_t line, int64_t col);
uintptr_t brumo_regex_zerlegt(uintptr_t patternH, uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_regex_maskiert(uintptr_t textH);

/* ---- Modules datei, pfad and umgebung (datei.cpp, pfad.cpp, umgebung.cpp) -- */

uintptr_t brumo_datei_inhalt(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_zeilen(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_schreibe(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col);
uintptr_t brumo_datei_bytes_inhalt(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_schreibe_bytes(uintptr_t pathH, uintptr_t bytesH, int64_t line, int64_t col);
int64_t brumo_datei_hänge_an(uintptr_t pathH, uintptr_t contentH, int64_t line, int64_t col);
int8_t brumo_datei_existiert(uintptr_t pathH);
int8_t brumo_datei_ist_datei(uintptr_t pathH);
int8_t brumo_datei_ist_ordner(uintptr_t pathH);
int64_t brumo_datei_größe(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_geändert_unix(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_geändert(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_lösche(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_kopiere(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col);
int64_t brumo_datei_verschiebe(uintptr_t srcH, uintptr_t dstH, int64_t line, int64_t col);
int64_t brumo_datei_erstelle_ordner(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_erstelle_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_datei_lösche_ordner_rekursiv(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_einträge(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_datei_einträge_mit_details(uintptr_t pathH, int64_t line, int64_t col);

uintptr_t brumo_pfad_dateiname(uintptr_t pathH);
uintptr_t brumo_pfad_ordner(uintptr_t pathH);
uintptr_t brumo_pfad_erweiterung(uintptr_t pathH);
uintptr_t brumo_pfad_basisname(uintptr_t pathH);
uintptr_t brumo_pfad_zerlegt(uintptr_t pathH);
uintptr_t brumo_pfad_normalisiert(uintptr_t pathH);
uintptr_t brumo_pfad_absolut(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_pfad_relativ(uintptr_t basisH, uintptr_t zielH, int64_t line, int64_t col);
int8_t brumo_pfad_ist_absolut(uintptr_t pathH);
int8_t brumo_pfad_ist_relativ(uintptr_t pathH);
uintptr_t brumo_pfad_verbunden(uintptr_t listH); /* all arguments as one list of texts */

uintptr_t brumo_umgebung_wert(uintptr_t nameH, int8_t* outHas);
uintptr_t brumo_umgebung_wert_oder(uintptr_t nameH, uintptr_t defH);
uintptr_t brumo_umgebung_alle(void);
int64_t brumo_umgebung_setze(uintptr_t nameH, uintptr_t valH, int64_t line, int64_t col);
int64_t brumo_umgebung_entferne(uintptr_t nameH);
uintptr_t brumo_umgebung_argumente(void);
uintptr_t brumo_umgebung_arbeitsverzeichnis(int64_t line, int64_t col);
int64_t brumo_umgebung_wechsle_in(uintptr_t pathH, int64_t line, int64_t col);
uintptr_t brumo_umgebung_betriebssystem(void);
uintptr_t brumo_umgebung_architektur(void);
uintptr_t brumo_umgebung_benutzer(int64_t line, int64_t col);
uintptr_t brumo_umgebung_benutzer_ordner(int64_t line, int64_t col);
uintptr_t brumo_umgebung_programm_ordner(int64_t line, int64_t col);
int64_t brumo_umgebung_beende(int64_t code); /* does not return */

/* ---- Module zeit (zeit.cpp) ------------------------------------------------ */

uintptr_t brumo_zeit_jetzt(void);
uintptr_t brumo_zeit_jetzt_lokal(void);
uintptr_t brumo_zeit_heute(void);
uintptr_t brumo_zeit_von_unix(int64_t sec);
uintptr_t brumo_zeit_von_unix_ms(int64_t ms);
uintptr_t brumo_zeit_von_komponenten(int64_t jahr, int64_t monat, int64_t tag, int64_t stunde,
                                     int64_t minute, int64_t sekunde, int8_t argCount,
                                     int64_t line, int64_t col);
uintptr_t brumo_zeit_geparst_iso(uintptr_t textH, int64_t line, int64_t col);
uintptr_t brumo_zeit_geparst(uintptr_t inputH, uintptr_t patternH, int64_t line, int64_t col);
int64_t brumo_zeit_jahr(uintptr_t h);
int64_t brumo_zeit_monat(uintptr_t h);
int64_t brumo_zeit_tag(uintptr_t h);
int64_t brumo_zeit_stunde(uintptr_t h);
int64_t brumo_zeit_minute(uintptr_t h);
int64_t brumo_zeit_sekunde(uintptr_t h);
int64_t brumo_zeit_wochentag(uintptr_t h);
int64_t brumo_zeit_unix(uintptr_t h);
int64_t brumo_zeit_unix_ms(uintptr_t h);
uintptr_t brumo_zeit_formatiert_iso(uintptr_t h);
uintptr_t brumo_zeit_formatiert(uintptr_t h, uintptr_t patternH);
int8_t brumo_zeit_ist_vor(uintptr_t aH, uintptr_t bH);
int8_t brumo_zeit_ist_nach(uintptr_t aH, uintptr_t bH);
int8_t brumo_zeit_ist_gleich(uintptr_t aH, uintptr_t bH);
uintptr_t brumo_zeit_system_zone(void);
int64_t brumo_zeit_schlafe_ms(int64_t ms, int64_t line, int64_t col); /* always 0 */

/* ---- Module prozess (prozess.cpp) ----------------------------------------- */

uintptr_t brumo_prozess_ausgabe(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col);
int64_t brumo_prozess_exit_code(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                int64_t col);
int8_t brumo_prozess_erfolgreich(uintptr_t listH, uintptr_t optsH, int8_t argCount, int64_t line,
                                 int64_t col);
uintptr_t brumo_prozess_ausgeführt(uintptr_t listH, uintptr_t optsH, int8_t argCount,
                                   int64_t line, int64_t col);
uintptr_t brumo_prozess_ausgeführt_bytes(uintptr_t listH, uintptr_t optsH, int8_t argCount,
                                         int64_t line, int64_t col);

/* ---- Module db (db.cpp) ----------------------------------------------------- */

int64_t brumo_db_öffne(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_db_öffne_speicher(int64_t line, int64_t col);
int64_t brumo_db_schließe(int64_t id, int64_t line, int64_t col);
int64_t brumo_db_ausführe(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                          int64_t line, int64_t col);
int64_t brumo_db_letzte_id(int64_t id, int64_t line, int64_t col);
uintptr_t brumo_db_abfrage(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                           int64_t line, int64_t col);
uintptr_t brumo_db_eine_zeile(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                              int64_t line, int64_t col);
uintptr_t brumo_db_ein_wert(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                            int64_t line, int64_t col);
int64_t brumo_db_beginne(int64_t id, int64_t line, int64_t col);
int64_t brumo_db_bestätige(int64_t id, int64_t line, int64_t col);
int64_t brumo_db_rolle_zurück(int64_t id, int64_t line, int64_t col);

/* ---- Module bild (bild.cpp; the pixel accessor is in bild_raster.h) ------- */

int64_t brumo_bild_neu(int64_t breite, int64_t hoehe, int64_t line, int64_t col);
int64_t brumo_bild_setze_pixel(int64_t id, int64_t x, int64_t y, int64_t r, int64_t g, int64_t b,
                               int64_t line, int64_t col);
int64_t brumo_bild_setze_block(int64_t id, int64_t x, int64_t y, int64_t bw, int64_t bh,
                               int64_t r, int64_t g, int64_t b, int64_t line, int64_t col);
int64_t brumo_bild_setze_puffer(int64_t id, uintptr_t listH, int64_t line, int64_t col);
uintptr_t brumo_bild_hole_pixel(int64_t id, int64_t x, int64_t y, int64_t line, int64_t col);
uintptr_t brumo_bild_hole_puffer(int64_t id, int64_t line, int64_t col);
int64_t brumo_bild_breite(int64_t id, int64_t line, int64_t col);
int64_t brumo_bild_höhe(int64_t id, int64_t line, int64_t col);
int64_t brumo_bild_lade(uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_png(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_gif(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_bmp(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_tiff(int64_t id, uintptr_t pathH, int64_t line, int64_t col);
int64_t brumo_bild_schreibe_jpeg(int64_t id, uintptr_t pathH, int64_t guete, int64_t line,
                                 int64_t col);
int64_t brumo_bild_zeichne_auf(int64_t zielID, int64_t quelleID, int64_t x, int64_t y,
                               int64_t line, int64_t col);
int64_t brumo_bild_schreibe_gif_animiert(uintptr_t pathH, uintptr_t listH, int64_t delay,
                                         int64_t line, int64_t col);
int64_t brumo_bild_schreibe_gif_animiert_dauern(uintptr_t pathH, uintptr_t listH,
                                                uintptr_t delaysH, int64_t line, int64_t col);

/* ---- Module pack (pack.cpp) ------------------------------------------------- */

int64_t brumo_pack_zip_erstelle(uintptr_t zielH, uintptr_t dateienH, int64_t stufe,
                                int8_t argCount, int64_t line, int64_t col);
int64_t brumo_pack_zip_aus_ordner(uintptr_t zielH, uintptr_t ordnerH, int64_t stufe,
                                  int8_t argCount, int64_t line, int64_t col);
uintptr_t brumo_pack_zip_von_bytes(uintptr_t mapH, int64_t stufe, int8_t argCount, int64_t line,
                                   int64_t col);
uintptr_t brumo_pack_zip_zu_bytes(uintptr_t datenH, int64_t line, int64_t col);
int64_t brumo_pack_zip_entpacke(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col);
uintptr_t brumo_pack_zip_einträge(uintptr_t quelleH, int64_t line, int64_t col);
uintptr_t brumo_pack_gzip(uintptr_t datenH, int64_t stufe, int8_t argCount, int64_t line,
                          int64_t col);
uintptr_t brumo_pack_entgzip(uintptr_t datenH, int64_t line, int64_t col);
int64_t brumo_pack_gzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t stufe, int8_t argCount,
                              int64_t line, int64_t col);
int64_t brumo_pack_entgzip_datei(uintptr_t quelleH, uintptr_t zielH, int64_t line, int64_t col);
/* ---- Money: the module geld, its operators and forms (geld.cpp) ----------- */

uintptr_t brumo_geld_neu(uintptr_t betragH, uintptr_t waehrungH);
uintptr_t brumo_geld_betrag(uintptr_t g);
uintptr_t brumo_geld_waehrung(uintptr_t g);
/* 1 for a money object: a Geld value is passed as it is. */
int8_t brumo_geld_ist_geld_bv(uintptr_t h);
uintptr_t brumo_geld_in_waehrung(uintptr_t gH, uintptr_t zielH, uintptr_t kursH, int64_t line,
                                 int64_t col);
uintptr_t brumo_geld_gerundet_auf(uintptr_t gH, uintptr_t schrittH, int64_t line, int64_t col);
uintptr_t brumo_geld_formatiert(uintptr_t gH, uintptr_t optsH, int64_t line, int64_t col);
uintptr_t brumo_geld_add(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
uintptr_t brumo_geld_sub(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
uintptr_t brumo_geld_mul_scalar(uintptr_t gH, uintptr_t scalarH, int64_t line, int64_t col);
uintptr_t brumo_geld_div_scalar(uintptr_t gH, uintptr_t scalarH, int64_t line, int64_t col);
uintptr_t brumo_geld_div_geld(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
uintptr_t brumo_geld_neg(uintptr_t gH);
int8_t brumo_geld_lt(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
int8_t brumo_geld_le(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
int8_t brumo_geld_gt(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
int8_t brumo_geld_ge(uintptr_t aH, uintptr_t bH, int64_t line, int64_t col);
int8_t brumo_geld_eq(uintptr_t aH, uintptr_t bH);
void brumo_sag_geld(uintptr_t h);
uintptr_t brumo_text_geld(uintptr_t h);

/* ---- Module _test_box (test_box.cpp) --------------------------------------- */

uintptr_t brumo_test_box_liste(uintptr_t listH);
uintptr_t brumo_test_box_karte_aus_paaren(uintptr_t keysH, uintptr_t valsH, int64_t line,
                                          int64_t col);

/* ---- liste functions without a function argument (liste.cpp) ------------
   The list arguments may be typed lists or lists of boxed values; a value
   argument comes in the representation of the list's elements. Functions
   without result return 0. */

/* Fixes the element kind of a still empty typed list before a value in its
   representation is put into it. */
void brumo_liste_art(uintptr_t h, int64_t kind);
int64_t brumo_liste_länge(uintptr_t h);
int8_t brumo_liste_leer(uintptr_t h);
int8_t brumo_liste_enthält(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_finde_index(uintptr_t h, uintptr_t valueH, int8_t* outHas);
int64_t brumo_liste_zähle(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_hänge_an(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_gefüllt_ganz(int64_t n, int64_t v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_komma(int64_t n, double v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_bool(int64_t n, int8_t v, int64_t line, int64_t col);
uintptr_t brumo_liste_gefüllt_text(int64_t n, uintptr_t strH, int64_t line, int64_t col);
/* A truth-value list that the compiled code keeps inside one function and
   never hands on: one byte per element, in a pointer-free block of n + 1
   bytes; the length stays with the compiled code. Null after the error of
   gefüllt. */
uint8_t* brumo_liste_gefüllt_bytes(int64_t n, int8_t v, int64_t line, int64_t col);
/* Raises the index error of a list of length len, as brumo_list_get_* do. */
void brumo_list_index_error(int64_t idx, int64_t len, int64_t line, int64_t col);
int64_t brumo_liste_stelle_voran(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_füge_ein(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line, int64_t col);
int64_t brumo_liste_entferne(uintptr_t h, int64_t idx, int64_t line, int64_t col);
int64_t brumo_liste_entferne_wert(uintptr_t h, uintptr_t valueH);
int64_t brumo_liste_sortiere(uintptr_t h, int64_t line, int64_t col);
int64_t brumo_liste_kehre_um(uintptr_t h);
int64_t brumo_liste_entferne_duplikate(uintptr_t h);
int64_t brumo_liste_flache(uintptr_t h);
uintptr_t brumo_liste_angehängt(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_vorangestellt(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_eingefügt(uintptr_t h, int64_t idx, uintptr_t valueH, int64_t line,
                                int64_t col);
uintptr_t brumo_liste_entfernt(uintptr_t h, int64_t idx, int64_t line, int64_t col);
uintptr_t brumo_liste_entfernt_wert(uintptr_t h, uintptr_t valueH);
uintptr_t brumo_liste_sortiert(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_umgekehrt(uintptr_t h);
uintptr_t brumo_liste_einzigartig(uintptr_t h);
uintptr_t brumo_liste_geflacht(uintptr_t h);
uintptr_t brumo_liste_scheibe(uintptr_t h, int64_t startIdx, int64_t endIdx);
uintptr_t brumo_liste_erste(uintptr_t h);
uintptr_t brumo_liste_letzte(uintptr_t h);
uintptr_t brumo_liste_erste_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_liste_letzte_n(uintptr_t h, int64_t n, int64_t line, int64_t col);
uintptr_t brumo_liste_summe(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_minimum(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_maximum(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_mittel(uintptr_t h, int64_t line, int64_t col);
uintptr_t brumo_liste_verbunden(uintptr_t h1, uintptr_t h2);
uintptr_t brumo_liste_gezippt(uintptr_t h1, uintptr_t h2);
/* Stable sorts by the program's comparison (negative: a before b); the in-place
   forms always return 0. */
uintptr_t brumo_liste_sortiert_ganz_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_ganz_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_text_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_text_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_komma_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_komma_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiert_bool_cmp(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_sortiere_bool_cmp(uintptr_t listH, uintptr_t fn);

/* ---- liste functions with a function argument (liste_ho.cpp) -------------- */

uintptr_t brumo_liste_abgebildet_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_ganz_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_ganz_zu_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_ganz_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_komma_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_text_zu_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_bool_zu_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_abgebildet_klasse_handle(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_ganz(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_text(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_komma(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_gefiltert_bool(uintptr_t listH, uintptr_t fn);
uintptr_t brumo_liste_filtere_bool(uintptr_t listH, uintptr_t fn);
int64_t brumo_liste_gesammelt_ganz(uintptr_t listH, int64_t init, uintptr_t fn);
uintptr_t brumo_liste_gesammelt_text(uintptr_t listH, uintptr_t init, uintptr_t fn);
double brumo_liste_gesammelt_komma(uintptr_t listH, double init, uintptr_t fn);
int8_t brumo_liste_gesammelt_bool(uintptr_t listH, int8_t init, uintptr_t fn);
int64_t brumo_liste_gesammelt_klasse_ganz(uintptr_t listH, int64_t init, uintptr_t fn);
double brumo_liste_gesammelt_klasse_komma(uintptr_t listH, double init, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_ganz(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_text(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_komma(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_bool(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_klasse_ganz(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_klasse_komma(uintptr_t aH, uintptr_t bH, uintptr_t fn);
uintptr_t brumo_liste_gezippt_mit_klasse_bool(uintptr_t aH, uintptr_t bH, uintptr_t fn);
/* ---- Module netz and the response object (netz.cpp) ------------------------- */

uintptr_t brumo_netz_hole(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                          int64_t col);
uintptr_t brumo_netz_hole_text(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                               int64_t col);
uintptr_t brumo_netz_sende(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH, uintptr_t optsH,
                           int8_t argCount, int64_t line, int64_t col);
uintptr_t brumo_netz_sende_bytes(uintptr_t methodH, uintptr_t urlH, uintptr_t bodyH,
                                 uintptr_t optsH, int8_t argCount, int64_t line, int64_t col);
uintptr_t brumo_netz_sende_json(uintptr_t methodH, uintptr_t urlH, uintptr_t datenH,
                                uintptr_t optsH, int8_t argCount, int64_t line, int64_t col);
int64_t brumo_netz_pinge(uintptr_t urlH, uintptr_t optsH, int8_t argCount, int64_t line,
                         int64_t col);
/* Field reads of a response; handle 0 reads as 0. */
int64_t brumo_antwort_status(uintptr_t h);
uintptr_t brumo_antwort_bytes(uintptr_t h);
uintptr_t brumo_antwort_header(uintptr_t h);
int64_t brumo_antwort_dauer_ms(uintptr_t h);
uintptr_t brumo_antwort_url(uintptr_t h);
int8_t brumo_antwort_erfolgreich(uintptr_t h);
uintptr_t brumo_antwort_inhalt(uintptr_t h, int64_t line, int64_t col);

/* ---- Modules json and csv (json.cpp, csv.cpp) ----------------------------- */

uintptr_t brumo_json_geparst(uintptr_t tH, int64_t line, int64_t col);
uintptr_t brumo_json_versucht_geparst(uintptr_t tH);
uintptr_t brumo_json_erzeugt(uintptr_t vH, int64_t line, int64_t col);
uintptr_t brumo_json_erzeugt_schön(uintptr_t vH, uintptr_t indH, int8_t argCount, int64_t line,
                                   int64_t col);
uintptr_t brumo_csv_zeilen(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col);
uintptr_t brumo_csv_karten(uintptr_t tH, uintptr_t optsH, int8_t argCount, int64_t line,
                           int64_t col);
uintptr_t brumo_csv_erzeugt(uintptr_t vH, uintptr_t optsH, int8_t argCount, int64_t line,
                            int64_t col);
uintptr_t brumo_csv_erzeugt_aus_karten(uintptr_t vH, uintptr_t optsH, int8_t argCount,
                                       int64_t line, int64_t col);

/* ---- Calling function values (bridge_invoke.c) ----------------------------- */

/* A try frame (bridge_jmp.c). The trampolines keep theirs on their own stack
   and link it with brumo_try_enter and brumo_try_leave, so that an error
   raised inside a function value lands in the trampoline, never in generated
   code below the runtime function that called back. */
typedef struct brumo_try_frame {
  jmp_buf env; /* first field: the frame's address is its buffer's */
  struct brumo_try_frame* parent;
} brumo_try_frame;
void brumo_try_enter(brumo_try_frame* f);
void brumo_try_leave(brumo_try_frame* f);

/* Each trampoline calls the code in word 0 of the closure block with the
   block and the arguments. An error raised inside returns at once with the
   error pending and a zero result: a runtime function that calls back tests
   brumo_thrown_active_load() after every call and returns at once, and the
   generated code's test after the runtime call unwinds. */

int64_t brumo_invoke_env_i64(uintptr_t handle, int64_t arg);
int8_t brumo_invoke_env_i8(uintptr_t handle, int64_t arg);
int64_t brumo_invoke_env_i64_i64(uintptr_t handle, int64_t a, int64_t b);
double brumo_invoke_env_f64(uintptr_t handle, double arg);
int8_t brumo_invoke_env_f64_to_i8(uintptr_t handle, double arg);
double brumo_invoke_env_f64_f64(uintptr_t handle, double a, double b);
int64_t brumo_invoke_env_f64_f64_to_i64(uintptr_t handle, double a, double b);
int8_t brumo_invoke_env_i1_to_i8(uintptr_t handle, int8_t arg);
int8_t brumo_invoke_env_i1_i1_to_i8(uintptr_t handle, int8_t a, int8_t b);
int64_t brumo_invoke_env_i1_i1_to_i64(uintptr_t handle, int8_t a, int8_t b);
double brumo_invoke_env_f64_i64_to_f64(uintptr_t handle, double acc, int64_t elem);
double brumo_invoke_env_i64_to_f64(uintptr_t handle, int64_t elem);
double brumo_invoke_env_i64_i64_to_f64(uintptr_t handle, int64_t a, int64_t b);
int8_t brumo_invoke_env_i64_i64_to_i8(uintptr_t handle, int64_t a, int64_t b);
int64_t brumo_invoke_env_f64_to_i64(uintptr_t handle, double arg);
int64_t brumo_invoke_env_i1_to_i64(uintptr_t handle, int8_t arg);
double brumo_invoke_env_i1_to_f64(uintptr_t handle, int8_t arg);
void brumo_invoke_env_void(uintptr_t handle, int64_t arg);
void brumo_gui_pin_closure(uintptr_t handle);

/* ---- Module grafik (graphics variant only, grafik/grafik.cpp) -------------- */
/* Functions without a result return 0. */

int64_t brumo_grafik_öffne_fenster(int64_t breite, int64_t höhe, uintptr_t titel, int64_t line,
                                   int64_t col);
int64_t brumo_grafik_schliesse_fenster(int64_t line, int64_t col);
int8_t brumo_grafik_läuft(void);
int64_t brumo_grafik_beginne_bild(void);
int8_t brumo_grafik_nächster_schritt(void);
int64_t brumo_grafik_leere(int64_t farbe);
int64_t brumo_grafik_zeige(int64_t line, int64_t col);
double brumo_grafik_schritt(void);
int64_t brumo_grafik_farbe(int64_t r, int64_t g, int64_t b);
int64_t brumo_grafik_farbe_mit_alpha(int64_t r, int64_t g, int64_t b, int64_t a);
int64_t brumo_grafik_lade_bild(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_grafik_aus_bild(int64_t bild, int64_t line, int64_t col);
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
int64_t brumo_grafik_setze_kameradrehung(double grad);
int64_t brumo_grafik_zeichenbefehle(void);
int64_t brumo_grafik_belege(uintptr_t name, uintptr_t liste, int64_t line, int64_t col);
int64_t brumo_grafik_belege_maustaste(uintptr_t name, uintptr_t liste, int64_t line, int64_t col);
int8_t brumo_grafik_ist_an(uintptr_t name);
int8_t brumo_grafik_wurde_gedrückt(uintptr_t name);
int8_t brumo_grafik_wurde_losgelassen(uintptr_t name);
double brumo_grafik_achse(uintptr_t negativ, uintptr_t positiv);
double brumo_grafik_zeiger_x(void);
double brumo_grafik_zeiger_y(void);
double brumo_grafik_rad(void);
/* Programs that import gui, grafik or klang start with their base folder
   (graphics and GUI variants). */
void brumo_set_basedir(const char* dir);

/* ---- Module klang (graphics and GUI variants, klang/klang.cpp) ------------- */
/* The functions of nichts rows answer 0, which the call site ignores. */
int64_t brumo_klang_lade(uintptr_t pfad);
int64_t brumo_klang_spiele(int64_t h);
int64_t brumo_klang_spiele_schleife(int64_t h);
int64_t brumo_klang_stoppe(int64_t h);
int64_t brumo_klang_spiele_datei(uintptr_t pfad);
int64_t brumo_klang_lautstärke(int64_t h, int64_t pct);
uintptr_t brumo_klang_lese_samples(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_klang_lese_abtastrate(uintptr_t pfad, int64_t line, int64_t col);
int64_t brumo_klang_musik_spiele(int64_t h, double startSek);
double brumo_klang_musik_position(int64_t h);
int64_t brumo_klang_musik_pause(int64_t h, int64_t an);
int64_t brumo_klang_musik_läuft(int64_t h);
int64_t brumo_klang_musik_stoppe(int64_t h);
double brumo_klang_dauer(int64_t h);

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
int64_t brumo_gui_fenster_schließe(int64_t winID);
int64_t brumo_gui_fenster_fest(int64_t winID, int8_t fest);
int64_t brumo_gui_vollbild(int64_t winID, int64_t an);
int64_t brumo_gui_maximiere(int64_t winID);
int64_t brumo_gui_bei_fenster_schließen(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_bei_fenster_geschlossen(int64_t winID, int64_t fnPtr);
int64_t brumo_gui_fokussiere(int64_t widgetID);
int64_t brumo_gui_fokus_lösen(int64_t winID);
int64_t brumo_gui_menü_leiste(int64_t winID);
int64_t brumo_gui_menü_hinzufügen(int64_t barID, uint64_t titleH);
int64_t brumo_gui_menü_eintrag(int64_t menuID, uint64_t titleH, int64_t fnPtr);
int64_t brumo_gui_menü_trenner(int64_t menuID);
int64_t brumo_gui_menü_anwenden(int64_t winID);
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
int64_t brumo_gui_setze_text(int64_t widgetID, uint64_t textH);
int64_t brumo_gui_setze_tooltip(int64_t widgetID, uint64_t textH);
int64_t brumo_gui_setze_cursor(int64_t widgetID, uint64_t nameH);
int64_t brumo_gui_setze_cursor_bild(int64_t widgetID, uint64_t pathH, int64_t hotX, int64_t hotY);
int64_t brumo_gui_setze_wichtigkeit(int64_t widgetID, uint64_t stufeH);
int64_t brumo_gui_setze_knopf_farbe(int64_t widgetID, uint64_t hexH);
int64_t brumo_gui_setze_rahmen_farbe(int64_t widgetID, uint64_t hexH);
uint64_t brumo_gui_wert(int64_t widgetID);
int64_t brumo_gui_setze_wert(int64_t widgetID, uint64_t textH);
int64_t brumo_gui_setze_prüfung(int64_t widgetID, uint64_t musterH, uint64_t fehlerH);
int64_t brumo_gui_setze_pflicht(int64_t widgetID, uint64_t fehlerH);
uint64_t brumo_gui_datum_wert(int64_t widgetID);
uint64_t brumo_gui_gewählt(int64_t widgetID);
int64_t brumo_gui_gewählter_index(int64_t widgetID);
uint64_t brumo_gui_gewählter_wert(int64_t widgetID);
int64_t brumo_gui_setze_einträge(int64_t widgetID, uint64_t listH);
int64_t brumo_gui_eintrag_anhängen(int64_t widgetID, uint64_t textH);
int64_t brumo_gui_eintrag_entfernen(int64_t widgetID, int64_t index);
int64_t brumo_gui_einträge_anzahl(int64_t widgetID);
int64_t brumo_gui_angehakt(int64_t widgetID);
int64_t brumo_gui_setze_angehakt(int64_t widgetID, int64_t an);
int64_t brumo_gui_schieber_wert(int64_t widgetID);
int64_t brumo_gui_setze_schieber_wert(int64_t widgetID, int64_t wert);
double brumo_gui_schieber_komma_wert(int64_t widgetID);
int64_t brumo_gui_setze_schieber_komma_wert(int64_t widgetID, double wert);
int64_t brumo_gui_setze_fortschritt(int64_t widgetID, int64_t prozent);
int64_t brumo_gui_teiler_wert(int64_t widgetID);
int64_t brumo_gui_setze_teiler_wert(int64_t widgetID, int64_t prozent);
int64_t brumo_gui_gewählter_reiter(int64_t tabsID);
int64_t brumo_gui_setze_reiter(int64_t tabsID, int64_t index);
int64_t brumo_gui_zeile_anhängen(int64_t widgetID, uint64_t rowH);
int64_t brumo_gui_spalten_breite(int64_t widgetID, int64_t col, int64_t breite);
int64_t brumo_gui_gewählte_zeile(int64_t widgetID);
int64_t brumo_gui_gewählte_spalte(int64_t widgetID);
uint64_t brumo_gui_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte);
int64_t brumo_gui_setze_zell_wert(int64_t widgetID, int64_t zeile, int64_t spalte, uint64_t textH);
int64_t brumo_gui_zeilen_anzahl(int64_t widgetID);
int64_t brumo_gui_zeile_entfernen(int64_t widgetID, int64_t zeile);
int64_t brumo_gui_tabelle_sortierbar(int64_t tblID);
int64_t brumo_gui_baum_knoten(int64_t baumID, uint64_t idH, uint64_t elternH, uint64_t titelH);
uint64_t brumo_gui_baum_gewählt(int64_t baumID);
int64_t brumo_gui_baum_leeren(int64_t baumID);
int64_t brumo_gui_bei_klick(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_änderung(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_wahl(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_auswahl(int64_t widgetID, int64_t fnPtr);
int64_t brumo_gui_bei_doppelklick(int64_t widgetID, int64_t fnPtr, int64_t line, int64_t col);
int64_t brumo_gui_bei_zell_auswahl(int64_t widgetID, int64_t fnPtr);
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
int64_t brumo_gui_bei_zeit(int64_t ms, int64_t fnPtr);
int64_t brumo_gui_nach_zeit(int64_t ms, int64_t fnPtr);
int64_t brumo_gui_stoppe_zeit(int64_t timerID);
uint64_t brumo_gui_letzte_taste(int64_t winID);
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

#endif
