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

#include <setjmp.h>
#include <stddef.h>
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

/* ---- The functions generated code declares ---------------------------------
   One row each in runtime.def, which gives the code generator its
   declarations and the interface test its table as well. */

#define BRUMO_RUNTIME(result, name, params) result name params;
#include "runtime.def"
#undef BRUMO_RUNTIME

/* ---- Boxed values (static type beliebig) ----------------------------------- */

uintptr_t brumo_wert_dezimal(uintptr_t t, int64_t line, int64_t col);
uintptr_t brumo_wert_liste_text(uintptr_t listH);
uintptr_t brumo_wert_als_dezimal(uintptr_t h, int64_t line, int64_t col);

/* ---- Class objects --------------------------------------------------------- */

int8_t* brumo_class_payload(uintptr_t h);

/* ---- Collector ------------------------------------------------------------- */

uint64_t brumo_gc_heap_size(void);
uint64_t brumo_gc_total_bytes(void);
uint64_t brumo_gc_full_gc_time_ms(void);
uint64_t brumo_gc_count(void);
uint64_t brumo_gc_bytes_since_gc(void);

/* ---- Raising and the pending error ----------------------------------------- */

/* Called once before the program body: a stack overflow of the main thread
   and a failed allocation of the runtime's own C++ memory end the program
   with a message and exit code 1 instead of a bare signal or an abort. */
void brumo_install_guards(void);
/* The lowest stack address from which a function of the program's own may
   start; 0 (no test) until the guards are installed. Generated code reads
   it, and runs on the main thread only (handlers of other threads' events
   are handed to it). */
extern uintptr_t brumo_stack_limit;

/* ---- Try frames and the program frame (bridge_jmp.c) ----------------------- */

void brumo_main_body(void); /* generated: the program's top-level statements */
/* Writes on standard error that no memory is left for a try frame; the
   caller then ends the program. Allocates nothing. */
void brumo_write_no_frame_memory(void);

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

#ifdef __cplusplus
}
#endif

#endif
