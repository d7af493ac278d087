/* bridge_core.c — value objects, output, input, raising and the collector
   of the native runtime library. Every function here returns normally: a
   failure makes an error pending and the generated code's check jumps. */
#include "internal/llvm/bridge/bridge.h"

#include <ctype.h>
#include <errno.h>
#include <gc.h>
#include <math.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* ---- collector ---- */

static int gcStatsEnabled;
/* The first allocation runs gcInit through this, so the collector is set up exactly once even when
   several threads allocate at the same time. */
static pthread_once_t gcOnce = PTHREAD_ONCE_INIT;

/* Read once before the program body runs. */
__attribute__((constructor)) static void readStartupEnvironment(void) {
  const char* s = getenv("BRUMO_GC_STATS");
  /* Only the exact value "1" turns the statistics on; unset or any other text leaves them off. */
  gcStatsEnabled = s != NULL && strcmp(s, "1") == 0;
}

static void gcInit(void) {
  GC_init();
  /* Without this call the collector does not measure its full collections, and
     brumo_gc_full_gc_time_ms would have no time to report. */
  GC_start_performance_measurement();
  const char* d = getenv("BRUMO_GC_DIVISOR");
  if (d != NULL && *d != '\0') {
    char* end = NULL;
    unsigned long long v = strtoull(d, &end, 10);
    /* The whole value must be a positive number: "4x" leaves `end` at the x and is ignored. The
       sign test is needed because strtoull accepts "-1" and wraps it to a huge value. */
    if (*end == '\0' && v > 0 && d[0] != '-' && d[0] != '+') GC_set_free_space_divisor((GC_word)v);
  }
  const char* inc = getenv("BRUMO_GC_INCREMENTAL");
  if (inc != NULL && strcmp(inc, "1") == 0) GC_enable_incremental();
}

/* For blocks without handles. The collector neither scans nor clears this memory, so an object
   reachable only from here could be collected, and a field the caller does not set holds arbitrary
   bits. */
static void* allocAtomic(size_t n) {
  pthread_once(&gcOnce, gcInit);
  return GC_malloc_atomic(n);
}

/* For blocks that hold handles, such as error objects: the memory is zeroed and scanned, so a
   handle stored in it keeps its object alive. */
static void* allocScanned(size_t n) {
  pthread_once(&gcOnce, gcInit);
  return GC_malloc(n);
}

uint64_t brumo_gc_heap_size(void) { return GC_get_heap_size(); }
uint64_t brumo_gc_total_bytes(void) { return GC_get_total_bytes(); }
uint64_t brumo_gc_full_gc_time_ms(void) { return GC_get_full_gc_total_time(); }
uint64_t brumo_gc_count(void) { return GC_get_gc_no(); }
uint64_t brumo_gc_bytes_since_gc(void) { return GC_get_bytes_since_gc(); }

/* Writes all of `s`; errors on the stream are ignored. */
static void writeAll(int fd, const char* s, size_t n) {
  while (n > 0) {
    /* write may take only part of the bytes: with n = 10 and w = 4 the next round sends the
       remaining 6. A result of 0 or less drops the rest. */
    ssize_t w = write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= (size_t)w;
  }
}

void brumo_emit_gc_stats(void) {
  if (!gcStatsEnabled) return;
  /* Five numbers of at most 20 digits and the fixed words come to at most 158 bytes, so n is
     always the real length of the line. */
  char line[256];
  int n =
      snprintf(line, sizeof line,
               "BRUMO_GC heap=%llu total=%llu gctime=%llu count=%llu since=%llu incremental=%d\n",
               (unsigned long long)brumo_gc_heap_size(), (unsigned long long)brumo_gc_total_bytes(),
               (unsigned long long)brumo_gc_full_gc_time_ms(), (unsigned long long)brumo_gc_count(),
               (unsigned long long)brumo_gc_bytes_since_gc(), GC_is_incremental_mode() ? 1 : 0);
  writeAll(2, line, (size_t)n);
}

/* ---- texts ---- */

uintptr_t brumo_string_create(const char* bytes, int64_t len) {
  /* The bytes follow the 16-byte head in the same block, so a text of 5 bytes takes 21. They are
     copied, which lets callers pass stack buffers, and no terminator is added. */
  brumo_text* t = allocAtomic(sizeof(brumo_text) + (size_t)len);
  if (t == NULL) return 0;
  t->tag = BRUMO_TAG_TEXT;
  t->len = len;
  if (len > 0) memcpy(t->bytes, bytes, (size_t)len);
  return (uintptr_t)t;
}

/* A plain cast without a tag or null test; callers check for 0 before they read through the
   result. */
static const brumo_text* textOf(uintptr_t h) { return (const brumo_text*)h; }

/* Handle 0 counts as an empty text. The result is a new block even when one side is empty, and
   neither input changes. */
uintptr_t brumo_string_concat(uintptr_t a, uintptr_t b) {
  int64_t la = a != 0 ? textOf(a)->len : 0;
  int64_t lb = b != 0 ? textOf(b)->len : 0;
  brumo_text* t = allocAtomic(sizeof(brumo_text) + (size_t)(la + lb));
  if (t == NULL) return 0;
  t->tag = BRUMO_TAG_TEXT;
  t->len = la + lb;
  if (la > 0) memcpy(t->bytes, textOf(a)->bytes, (size_t)la);
  if (lb > 0) memcpy(t->bytes + la, textOf(b)->bytes, (size_t)lb);
  return (uintptr_t)t;
}

/* The number of code points: every byte that does not continue a UTF-8
   sequence starts one. */
int64_t brumo_string_länge(uintptr_t h) {
  if (h == 0) return 0;
  const brumo_text* t = textOf(h);
  int64_t n = 0;
  /* "Bär" is the four bytes 42 C3 A4 72; only A4 has the form 10xxxxxx, so the result is 3. */
  for (int64_t i = 0; i < t->len; i++) n += ((unsigned char)t->bytes[i] & 0xC0) != 0x80;
  return n;
}

/* Writes the zero-terminated display form to `out` and returns its length without the terminator.
   The longest form has 24 characters, such as a negative number with 17 digits and a three-digit
   exponent, so `out` needs at least 25 bytes. */
size_t brumo_format_komma(double x, char* out) {
  if (isnan(x)) return (size_t)sprintf(out, "NaN");
  if (isinf(x)) return (size_t)sprintf(out, x > 0 ? "+Inf" : "-Inf");
  /* Whole numbers keep a ".0", so 3 prints as "3.0". The bounds keep the cast inside 64 bits; 1e19
     falls through and prints as "1e+19". */
  if (x == trunc(x) && x > -9.2e18 && x < 9.2e18)
    return (size_t)sprintf(out, "%lld.0", (long long)x);
  /* The shortest digits that read back as the same double. */
  char digits[40];
  /* Tries 1, 2, 3 … significant digits until the text reads back as x. Seventeen digits identify
     every double, so the loop ends by the break. */
  int precision = 1;
  for (; precision <= 17; precision++) {
    snprintf(digits, sizeof digits, "%.*e", precision - 1, x);
    if (strtod(digits, NULL) == x) break;
  }
  const char* e = strchr(digits, 'e');
  int exponent = atoi(e + 1);
  if (exponent < -4 || exponent >= 6) {
    /* d.ddde±XX with at least two exponent digits, as %e writes them. */
    return (size_t)sprintf(out, "%.*e", precision - 1, x);
  }
  /* For 12.5 the digits are "1.25e+01": precision 3 and exponent 1 leave 3 - 1 - 1 = 1 decimal. */
  int decimals = precision - 1 - exponent;
  return (size_t)sprintf(out, "%.*f", decimals > 0 ? decimals : 0, x);
}

uintptr_t brumo_text_ganz(int64_t x) {
  char buf[32];
  int n = snprintf(buf, sizeof buf, "%lld", (long long)x);
  return brumo_string_create(buf, n);
}

uintptr_t brumo_text_bool(int8_t b) {
  return b ? brumo_string_create("wahr", 4) : brumo_string_create("falsch", 6);
}

uintptr_t brumo_text_komma(double x) {
  char buf[40];
  size_t n = brumo_format_komma(x, buf);
  return brumo_string_create(buf, (int64_t)n);
}

/* ---- output ---- */

int64_t brumo_sag_int(int64_t x) {
  char buf[32];
  int n = snprintf(buf, sizeof buf, "%lld\n", (long long)x);
  writeAll(1, buf, (size_t)n);
  return 0;
}

void brumo_sag_bool(int8_t b) { writeAll(1, b ? "wahr\n" : "falsch\n", b ? 5 : 7); }

void brumo_sag_komma(double x) {
  char buf[48];
  size_t n = brumo_format_komma(x, buf);
  /* The line break replaces the terminator, so from here on only n tells where the output ends. */
  buf[n++] = '\n';
  writeAll(1, buf, n);
}

void brumo_sag_text(uintptr_t h) {
  if (h == 0) {
    writeAll(1, "\n", 1);
    return;
  }
  const brumo_text* t = textOf(h);
  /* One write for the text and its line break. */
  char small[256];
  /* Texts of up to 255 bytes fit the stack buffer with their line break; longer ones use malloc,
     and nothing is printed if that fails. */
  char* buf = (size_t)t->len + 1 <= sizeof small ? small : malloc((size_t)t->len + 1);
  if (buf == NULL) return;
  memcpy(buf, t->bytes, (size_t)t->len);
  buf[t->len] = '\n';
  writeAll(1, buf, (size_t)t->len + 1);
  if (buf != small) free(buf);
}

/* ---- raising ---- */

static _Atomic uintptr_t thrownHandle;
/* Kept apart from the handle because an error can be pending with handle 0, as when buildFehler
   gets no memory. */
static _Atomic int32_t thrownActive;

/* The handle is stored before the flag, so a thread that sees the flag raised finds the handle
   already in place. A new error replaces one that is still pending. */
static void setThrown(uintptr_t h) {
  atomic_exchange(&thrownHandle, h);
  atomic_exchange(&thrownActive, 1);
}

static uintptr_t buildFehler(const char* message, int64_t line, int64_t col) {
  uintptr_t text = brumo_string_create(message, (int64_t)strlen(message));
  brumo_fehler* f = allocScanned(sizeof(brumo_fehler));
  /* The 0 still goes to setThrown, so the failure is not lost: the flag rises and
     brumo_default_unwind reports an error without a handle. */
  if (f == NULL || text == 0) return 0;
  f->tag = BRUMO_TAG_FEHLER;
  f->message = text;
  f->line = line;
  f->col = col;
  return (uintptr_t)f;
}

void brumo_throw(uintptr_t handle) { setThrown(handle); }

void brumo_throw_overflow(const char* op, int64_t line, int64_t col) {
  char message[96];
  snprintf(message, sizeof message, "Überlauf in Ganz-Arithmetik bei %s", op);
  setThrown(buildFehler(message, line, col));
}

void brumo_throw_division_by_zero(int64_t line, int64_t col) {
  setThrown(buildFehler("Division durch Null bei /", line, col));
}

void brumo_throw_modulo_by_zero(int64_t line, int64_t col) {
  setThrown(buildFehler("Modulo durch Null", line, col));
}

int8_t brumo_thrown_active_load(void) { return atomic_load(&thrownActive) != 0; }
uintptr_t brumo_thrown_handle_load(void) { return atomic_load(&thrownHandle); }

/* The reverse order of setThrown: the flag drops first, so it is never up over a handle zeroed
   here. Zeroing the handle also stops it from keeping the error object alive. */
void brumo_thrown_clear(void) {
  atomic_exchange(&thrownActive, 0);
  atomic_exchange(&thrownHandle, 0);
}

/* The tag of a handle the collector knows; 0 for anything else. */
static uint32_t tagOfHandle(uintptr_t h) {
  /* The heap test must come before the read, since a value that is no collector address might not
     be readable at all. */
  if (h == 0 || !GC_is_heap_ptr((void*)h)) return 0;
  return *(const uint32_t*)h;
}

/* A thrown value need not be an error object, so other handles get a placeholder text here and 0
   as line and column in the two functions below. */
uintptr_t brumo_fehler_nachricht(uintptr_t h) {
  if (tagOfHandle(h) != BRUMO_TAG_FEHLER) return brumo_string_create("<Fehler>", 8);
  return ((const brumo_fehler*)h)->message;
}

int64_t brumo_fehler_zeile(uintptr_t h) {
  return tagOfHandle(h) == BRUMO_TAG_FEHLER ? ((const brumo_fehler*)h)->line : 0;
}

int64_t brumo_fehler_spalte(uintptr_t h) {
  return tagOfHandle(h) == BRUMO_TAG_FEHLER ? ((const brumo_fehler*)h)->col : 0;
}

void brumo_sag_fehler(uintptr_t h) {
  if (tagOfHandle(h) != BRUMO_TAG_FEHLER) {
    writeAll(1, "<Fehler>\n", 9);
    return;
  }
  brumo_sag_text(((const brumo_fehler*)h)->message);
}

/* The end of an error nobody caught: it reports on standard error, adds the collector statistics
   if enabled and ends the process. _exit runs no exit handlers and flushes no stdio buffers; the
   output functions here write directly and leave nothing buffered. */
void brumo_default_unwind(void) {
  uintptr_t h = brumo_thrown_handle_load();
  char report[512];
  int n;
  if (h == 0) {
    n = snprintf(report, sizeof report, "Unbekannter Fehler (kein Handle)\n");
  } else {
    uint32_t tag = tagOfHandle(h);
    if (tag == BRUMO_TAG_FEHLER) {
      const brumo_fehler* f = (const brumo_fehler*)h;
      const brumo_text* m = textOf(f->message);
      /* The text has no terminator, so its length is passed as the precision of %.*s. */
      n = snprintf(report, sizeof report, "%.*s (Zeile %lld, Spalte %lld)\n", (int)m->len, m->bytes,
                   (long long)f->line, (long long)f->col);
    } else if (tag >= 1000) {
      n = snprintf(report, sizeof report, "Unbehandelte Klassen-Instance geworfen\n");
    } else {
      n = snprintf(report, sizeof report, "Unbekannter Fehler (ungültiger Handle)\n");
    }
  }
  /* snprintf returns the length the full report would have had. A 600-byte message would push n
     past the buffer, so it is cut to the 511 bytes actually stored. */
  if (n > (int)sizeof report - 1) n = (int)sizeof report - 1;
  writeAll(2, report, (size_t)n);
  brumo_emit_gc_stats();
  _exit(1);
}

/* ---- number conversions ---- */

/* The quoted form of a text in messages: double quotes, backslash escapes
   for the quote, the backslash and control characters. */
static void quoteInto(char* out, size_t cap, const char* s, int64_t n) {
  size_t o = 0;
  out[o++] = '"';
  /* The margin of 8 leaves room for the longest escape (4 characters), the closing quote and the
     terminator. With cap 600 the last round starts at o = 591 at most and ends by 595. Longer
     texts are cut there but still get their closing quote. */
  for (int64_t i = 0; i < n && o + 8 < cap; i++) {
    unsigned char c = (unsigned char)s[i];
    const char* esc = c == '"'    ? "\\\""
                      : c == '\\' ? "\\\\"
                      : c == '\n' ? "\\n"
                      : c == '\t' ? "\\t"
                      : c == '\r' ? "\\r"
                                  : NULL;
    if (esc != NULL) {
      o += (size_t)snprintf(out + o, cap - o, "%s", esc);
    } else if (c < 0x20 || c == 0x7f) {
      o += (size_t)snprintf(out + o, cap - o, "\\x%02x", c);
    } else {
      /* Bytes from 0x80 up pass unchanged, so umlauts stay readable. */
      out[o++] = (char)c;
    }
  }
  out[o++] = '"';
  out[o] = '\0';
}

/* The text without "_", zero-terminated, in `buf` (NULL when too long). */
static char* withoutUnderscores(uintptr_t h, char* buf, size_t cap) {
  const brumo_text* t = textOf(h);
  size_t o = 0;
  for (int64_t i = 0; h != 0 && i < t->len; i++) {
    if (t->bytes[i] == '_') continue;
    /* One byte stays free for the terminator: 256 bytes of buffer take 255 characters after the
       underscores are dropped. Handle 0 gives an empty string. */
    if (o + 1 >= cap) return NULL;
    buf[o++] = t->bytes[i];
  }
  buf[o] = '\0';
  return buf;
}

/* `format` must contain exactly one %s. The text is quoted from the handle, so the message shows
   it as written, underscores included. */
static void raiseConversion(const char* format, uintptr_t h, int64_t line, int64_t col) {
  char quoted[600], message[700];
  quoteInto(quoted, sizeof quoted, h != 0 ? textOf(h)->bytes : "", h != 0 ? textOf(h)->len : 0);
  snprintf(message, sizeof message, format, quoted);
  setThrown(buildFehler(message, line, col));
}

int64_t brumo_ganz_from_komma(double x, int64_t line, int64_t col) {
  if (isnan(x) || isinf(x)) {
    setThrown(buildFehler("als_ganz: NaN/Inf lässt sich nicht in ganz umwandeln", line, col));
    return 0;
  }
  /* Truncation toward zero; values beyond 64 bits saturate as the
     conversion of the platform does not define them. */
  if (x >= 9223372036854775807.0) return INT64_MAX;
  /* The upper limit above rounds to 2^63 as a double, the first value too large for int64_t, hence
     its >=. -2^63 is exact and fits. */
  if (x <= -9223372036854775808.0) return INT64_MIN;
  return (int64_t)x;
}

int64_t brumo_str_als_ganz(uintptr_t h, int64_t line, int64_t col) {
  char buf[256];
  const char* s = withoutUnderscores(h, buf, sizeof buf);
  size_t i = 0;
  if (s != NULL && (s[0] == '+' || s[0] == '-')) i = 1;
  int digits = s != NULL && s[i] != '\0';
  /* Checked by hand because strtoll would skip leading blanks and stop quietly at a letter. An
     empty text, a lone sign and a text too long for the buffer fail too. */
  for (size_t j = i; digits && s[j] != '\0'; j++) digits = s[j] >= '0' && s[j] <= '9';
  if (!digits) {
    raiseConversion("kann %s nicht in ganz umwandeln", h, line, col);
    return 0;
  }
  /* strtoll sets errno only on failure, so an old ERANGE would be taken for an overflow of this
     number. */
  errno = 0;
  long long v = strtoll(s, NULL, 10);
  if (errno == ERANGE) {
    char message[320];
    snprintf(message, sizeof message, "ganz-Zahl %s außerhalb int64-Bereich", s);
    setThrown(buildFehler(message, line, col));
    return 0;
  }
  return (int64_t)v;
}

double brumo_str_als_komma(uintptr_t h, int64_t line, int64_t col) {
  char buf[256];
  const char* s = withoutUnderscores(h, buf, sizeof buf);
  char* end = NULL;
  /* strtod would skip leading blanks, so they are refused first. `end` then stays NULL, and the
     test below catches that case together with leftovers as in "1.5x". "1e3" is read whole and
     gives 1000. */
  double v = s != NULL && s[0] != '\0' && !isspace((unsigned char)s[0]) ? strtod(s, &end) : 0;
  if (end == NULL || *end != '\0') {
    raiseConversion("kann %s nicht in komma umwandeln", h, line, col);
    return 0;
  }
  return v;
}

/* ---- input ---- */

static int ideMode = -1;

uintptr_t brumo_frage(uintptr_t prompt, int64_t line, int64_t col) {
  if (prompt != 0) writeAll(1, textOf(prompt)->bytes, (size_t)textOf(prompt)->len);
  /* The environment is read at the first question only; -1 means not read yet. */
  if (ideMode < 0) {
    const char* s = getenv("BRUMO_IDE");
    ideMode = s != NULL && strcmp(s, "1") == 0;
  }
  /* The marker is split into pieces because a hex escape takes every hex digit that follows, and
     the b of "brumo" is one. Its length is 1 + 19 + 2 = 22 bytes. */
  if (ideMode)
    writeAll(1,
             "\x1e"
             "brumo-input-request"
             "\x1e\n",
             22);
  char* buf = NULL;
  size_t cap = 0;
  ssize_t n = getline(&buf, &cap, stdin);
  /* Input that ends without a line break raises as well, even if some characters were read. The n
     <= 0 test comes first so that buf[n - 1] is never read before the buffer. */
  if (n <= 0 || buf[n - 1] != '\n') {
    free(buf);
    setThrown(buildFehler("Eingabe-Fehler: EOF", line, col));
    return 0;
  }
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) n--;
  /* An empty line gives a text of length 0, which differs from the handle 0 returned on failure.
     The text is a copy, so the getline buffer can be freed. */
  uintptr_t out = brumo_string_create(buf, n);
  free(buf);
  return out;
}
