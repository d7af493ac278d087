// The program frame of the native runtime: printing, reading input with
// frage, and the collector's statistics line.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/base/quote.h"
#include "internal/platform/files.h"
#include "internal/platform/memory.h"
#include "internal/platform/platform.h"

#include <gc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace brumo::llvm::bridge {

static void writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Output that cannot be written ends the program with the writer's error,
// as in the interpreters; a reader that has gone loses it quietly.
void WriteOut(std::string_view bytes) { platform::WriteProgramOutput(bytes); }
void WriteErr(std::string_view bytes) { writeAll(2, bytes); }

// Every printing function hands its whole line to one write, so that lines
// and the input marker appear in the order they were made.
static void sagLine(std::string line) {
  line += '\n';
  WriteOut(line);
}

// Read once, before the program body runs, so that the program cannot
// switch its own statistics on or off.
static bool gcStatsEnabled = false;

__attribute__((constructor)) static void readStatsSetting() {
  const char* v = std::getenv("BRUMO_GC_STATS");
  gcStatsEnabled = v != nullptr && std::strcmp(v, "1") == 0;
}

// ---- list and map forms ---------------------------------------------------------

static void appendElement(std::string& out, uint32_t kind, uint64_t raw) {
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      out += std::to_string(static_cast<int64_t>(raw));
      return;
    case BRUMO_ELEM_BOOL:
      out += raw != 0 ? "wahr" : "falsch";
      return;
    case BRUMO_ELEM_KOMMA:
      out += KommaForm(std::bit_cast<double>(raw));
      return;
    case BRUMO_ELEM_HANDLE:
      out += base::Quote(LookupString(raw));
      return;
    default:
      return;
  }
}

static std::string listForm(uintptr_t h, uint32_t kind) {
  std::string out = "[";
  if (h != 0) {
    auto* l = reinterpret_cast<const brumo_list*>(h);
    for (int64_t i = 0; i < l->len; i++) {
      if (i > 0) out += ", ";
      appendElement(out, kind, l->dataPtr[i]);
    }
  }
  return out + "]";
}

static std::string mapForm(uintptr_t h, uint32_t kind) {
  std::string out = "{";
  if (h != 0) {
    auto* m = reinterpret_cast<const brumo_map*>(h);
    for (int64_t i = 0; i < m->len; i++) {
      if (i > 0) out += ", ";
      out += base::Quote(LookupString(m->keysPtr[i]));
      out += ": ";
      appendElement(out, kind, m->valsPtr[i]);
    }
  }
  return out + "}";
}

// ---- input -------------------------------------------------------------------------

// The reader's buffer size; input read ahead of one line stays for the next.
static constexpr size_t InputBufferSize = 4096;

// The marker that tells the IDE the program waits for a line.
static constexpr std::string_view InputRequestMarker =
    "\x1e"
    "brumo-input-request"
    "\x1e\n";

struct InputReader {
  char buf[InputBufferSize];
  size_t pos = 0;
  size_t end = 0;
};

// One line up to its line feed, or the last line without one; false with
// the reader's error text at the end of the input or on a read failure.
static bool readLine(InputReader& r, std::string& line, std::string& error) {
  line.clear();
  for (;;) {
    if (r.pos == r.end) {
      ssize_t n = ::read(0, r.buf, sizeof r.buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        return false;
      }
      if (n == 0) {
        if (!line.empty()) return true;
        error = msg::InputEOF;
        return false;
      }
      r.pos = 0;
      r.end = static_cast<size_t>(n);
    }
    const char* start = r.buf + r.pos;
    const void* nl = std::memchr(start, '\n', r.end - r.pos);
    if (nl != nullptr) {
      size_t take = static_cast<const char*>(nl) - start + 1;
      line.append(start, take);
      r.pos += take;
      return true;
    }
    line.append(start, r.end - r.pos);
    r.pos = r.end;
  }
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
namespace msg = brumo::llvm::bridge::msg;

extern "C" {

int64_t brumo_sag_int(int64_t x) {
  sagLine(std::to_string(x));
  return 0;
}
void brumo_sag_bool(int8_t b) { WriteOut(b != 0 ? "wahr\n" : "falsch\n"); }
void brumo_sag_komma(double x) { sagLine(KommaForm(x)); }
void brumo_sag_text(uintptr_t h) { sagLine(std::string(LookupString(h))); }
void brumo_sag_bytes(uintptr_t h) { sagLine(BytesForm(h)); }
void brumo_sag_zeit(uintptr_t h) { sagLine(ZeitForm(h)); }
void brumo_sag_dezimal(uintptr_t h) { sagLine(DezimalForm(h)); }
void brumo_sag_nichts(void) { WriteOut("nichts\n"); }

void brumo_sag_antwort(uintptr_t h) {
  if (h == 0) {
    WriteOut(msg::NoAntwort);
    return;
  }
  auto* a = reinterpret_cast<const brumo_antwort*>(h);
  WriteOut(
      brumo::base::Format(msg::Antwort, a->status, brumo_bytes_länge(a->bytesHandle), a->dauerMs));
}

void brumo_sag_list_ganz(uintptr_t h) { sagLine(listForm(h, BRUMO_ELEM_GANZ)); }
void brumo_sag_list_bool(uintptr_t h) { sagLine(listForm(h, BRUMO_ELEM_BOOL)); }
void brumo_sag_list_komma(uintptr_t h) { sagLine(listForm(h, BRUMO_ELEM_KOMMA)); }
void brumo_sag_list_text(uintptr_t h) { sagLine(listForm(h, BRUMO_ELEM_HANDLE)); }
void brumo_sag_list_objects(uintptr_t h, const char* const* names, int64_t count) {
  std::string out = "[";
  if (h != 0) {
    auto* l = reinterpret_cast<const brumo_list*>(h);
    for (int64_t i = 0; i < l->len; i++) {
      if (i > 0) out += ", ";
      uintptr_t obj = l->dataPtr[i];
      int64_t index =
          obj == 0 ? -1 : int64_t{*reinterpret_cast<const uint32_t*>(obj)} - BRUMO_TAG_CLASS_BASE;
      if (index < 0 || index >= count) {
        out += "nichts";
        continue;
      }
      out += '<';
      out += names[index];
      out += '>';
    }
  }
  sagLine(out + "]");
}
void brumo_sag_map_ganz(uintptr_t h) { sagLine(mapForm(h, BRUMO_ELEM_GANZ)); }
void brumo_sag_map_bool(uintptr_t h) { sagLine(mapForm(h, BRUMO_ELEM_BOOL)); }
void brumo_sag_map_komma(uintptr_t h) { sagLine(mapForm(h, BRUMO_ELEM_KOMMA)); }
void brumo_sag_map_text(uintptr_t h) { sagLine(mapForm(h, BRUMO_ELEM_HANDLE)); }

uintptr_t brumo_frage(uintptr_t promptHandle, int64_t line, int64_t col) {
  static std::once_flag once;
  static bool ideMode = false;
  static InputReader* reader = nullptr;
  std::call_once(once, [] {
    const char* v = std::getenv("BRUMO_IDE");
    ideMode = v != nullptr && std::strcmp(v, "1") == 0;
    reader = new InputReader();
  });
  if (promptHandle != 0) WriteOut(LookupString(promptHandle));
  if (ideMode) WriteOut(InputRequestMarker);
  std::string text, error;
  if (!readLine(*reader, text, error)) {
    Raise(brumo::base::Format(msg::InputError, error), line, col);
    return 0;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return RegisterString(text);
}

uint64_t brumo_gc_heap_size(void) { return GC_get_heap_size(); }
uint64_t brumo_gc_total_bytes(void) { return GC_get_total_bytes(); }
uint64_t brumo_gc_full_gc_time_ms(void) { return GC_get_full_gc_total_time(); }
uint64_t brumo_gc_count(void) { return GC_get_gc_no(); }
uint64_t brumo_gc_bytes_since_gc(void) { return GC_get_bytes_since_gc(); }

void brumo_emit_gc_stats(void) {
  if (!gcStatsEnabled) return;
  WriteErr(brumo::base::Format(msg::GcStats, brumo_gc_heap_size(), brumo_gc_total_bytes(),
                               brumo_gc_full_gc_time_ms(), brumo_gc_count(),
                               brumo_gc_bytes_since_gc(), GC_is_incremental_mode() ? 1 : 0));
}

}  // extern "C"

// ---- Guards -------------------------------------------------------------------

extern "C" {
uintptr_t brumo_stack_limit = 0;
}

// Where the C library saw the stack at the process's start.
extern "C" void* __libc_stack_end;

namespace brumo::llvm::bridge {

// The main thread's stack: [stackLow, stackHigh). A fault at most this far
// below it is an overflow: the kernel keeps a gap of unmapped pages there.
static uintptr_t stackLow = 0, stackHigh = 0;
static constexpr uintptr_t StackGapBytes = uintptr_t{4} << 20;
// The handler needs a stack of its own: the one that overflowed is full.
static constexpr size_t AltStackBytes = size_t{64} << 10;
static struct sigaction previousSegv;

static void onSegv(int sig, siginfo_t* info, void* context) {
  auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  if (stackHigh != 0 && addr < stackHigh && addr + StackGapBytes >= stackLow) {
    (void)!::write(2, msg::StackOverflow.data(), msg::StackOverflow.size());
    ::_exit(1);
  }
  // Any other fault is not ours (the collector's write barrier, or a real
  // fault): hand it on, and with no handler before us let it end the
  // process by its signal when the instruction runs again.
  if ((previousSegv.sa_flags & SA_SIGINFO) != 0 && previousSegv.sa_sigaction != nullptr) {
    previousSegv.sa_sigaction(sig, info, context);
    return;
  }
  if (previousSegv.sa_handler != SIG_DFL && previousSegv.sa_handler != SIG_IGN &&
      previousSegv.sa_handler != nullptr) {
    previousSegv.sa_handler(sig);
    return;
  }
  ::signal(sig, SIG_DFL);
}

// The room a call of the program's own functions leaves below it for the
// runtime's work (a quarter of a small stack): generated code tests the
// stack pointer at the entry of each such function and reports runaway
// recursion there. Deeper faults are the guard handler's.
static constexpr uintptr_t CallReserveBytes = uintptr_t{1} << 20;

// A stack without a limit would grow into all of memory before anything
// faults; recursion that deep is a runaway one.
static constexpr rlim_t UnlimitedStackCap = rlim_t{1} << 30;

static void guardStack() {
  struct rlimit lim;
  if (getrlimit(RLIMIT_STACK, &lim) != 0) return;
  if (lim.rlim_cur == RLIM_INFINITY) {
    lim.rlim_cur = UnlimitedStackCap;
    setrlimit(RLIMIT_STACK, &lim);
  }
  void* alt = std::malloc(AltStackBytes);
  if (alt == nullptr) return;
  stack_t ss{};
  ss.ss_sp = alt;
  ss.ss_size = AltStackBytes;
  if (sigaltstack(&ss, nullptr) != 0) {
    std::free(alt);
    return;
  }
  // The stack's extent from where the process began and its limit, not
  // from the kernel's list of mappings (reading that costs a start-up
  // tens of microseconds). The arguments and environment lie above the
  // start; the kernel gives them at most a quarter of the limit.
  auto start = reinterpret_cast<uintptr_t>(__libc_stack_end);
  uintptr_t limit = lim.rlim_cur;
  stackHigh = start + limit / 4 + StackGapBytes;
  stackLow = start > limit ? start - limit : 0;
  if (stackLow != 0)
    brumo_stack_limit = stackLow + std::min<uintptr_t>(limit / 4, CallReserveBytes);
  struct sigaction sa {};
  sa.sa_sigaction = onSegv;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &previousSegv);
}

// operator new of the runtime's own working memory (texts being built,
// vectors, the regular-expression and hash libraries) ends the program the
// way a full collector heap does, instead of an uncaught bad_alloc.
[[noreturn]] static void onNewFailure() { platform::OutOfMemory(); }

}  // namespace brumo::llvm::bridge

extern "C" void brumo_write_no_frame_memory(void) {
  using brumo::llvm::bridge::msg::NoFrameMemory;
  (void)!::write(2, NoFrameMemory.data(), NoFrameMemory.size());
}

extern "C" void brumo_install_guards(void) {
  // The collector's incremental mode catches its own write faults with a
  // SIGSEGV handler that does not run on the alternate stack: it is set up
  // first, so that ours comes before it and hands its faults on.
  if (const char* inc = std::getenv("BRUMO_GC_INCREMENTAL");
      inc != nullptr && std::strcmp(inc, "1") == 0) {
    brumo::llvm::bridge::GcInitOnce();
  }
  brumo::llvm::bridge::guardStack();
  std::set_new_handler(brumo::llvm::bridge::onNewFailure);
  // Ctrl+C during a file's replacement leaves no temporary file beside it.
  brumo::platform::RemovePendingReplacementsOnEndSignals();
}
