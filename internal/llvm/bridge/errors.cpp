// Errors of the native runtime: error objects, the one pending-error slot of
// the process, the raising functions and the report of an uncaught error.
#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace brumo::llvm::bridge {

// The pending error: raising stores the handle before the flag, clearing
// drops the flag before the handle, so a set flag always sees its handle.
// The handle sits in static data, which the collector scans.
static std::atomic<uintptr_t> thrownHandle{0};
static std::atomic<int32_t> thrownActive{0};

// Exit code after the report of an uncaught error.
static constexpr int UncaughtExitCode = 1;

static void setThrown(uintptr_t h) {
  thrownHandle.exchange(h);
  thrownActive.exchange(1);
}

// 0 when the collector cannot allocate; the pending error is then handle 0.
static uintptr_t buildFehlerInstance(std::string_view message, int64_t line, int64_t col) {
  uintptr_t text = RegisterString(message);
  if (text == 0) return 0;
  auto* f = static_cast<brumo_fehler*>(AllocScanned(sizeof(brumo_fehler)));
  if (f == nullptr) return 0;
  f->tag = BRUMO_TAG_FEHLER;
  f->message = text;
  f->line = line;
  f->col = col;
  return reinterpret_cast<uintptr_t>(f);
}

void Raise(std::string_view message, int64_t line, int64_t col) {
  setThrown(buildFehlerInstance(message, line, col));
}

static const brumo_fehler* fehlerOf(uintptr_t h) {
  uint32_t tag = 0;
  if (!TagOfHandle(h, tag) || tag != BRUMO_TAG_FEHLER) return nullptr;
  return reinterpret_cast<const brumo_fehler*>(h);
}

}  // namespace brumo::llvm::bridge

using namespace brumo::llvm::bridge;
namespace msg = brumo::llvm::bridge::msg;

extern "C" {

void brumo_throw(uintptr_t handle) { setThrown(handle); }

void brumo_throw_overflow(const char* op, int64_t line, int64_t col) {
  std::string m(msg::Overflow);
  if (op != nullptr) m += op;
  Raise(m, line, col);
}

void brumo_throw_division_by_zero(int64_t line, int64_t col) {
  Raise(msg::DivisionByZeroAt, line, col);
}
void brumo_throw_modulo_by_zero(int64_t line, int64_t col) { Raise(msg::ModuloByZero, line, col); }
void brumo_throw_step_zero(int64_t line, int64_t col) { Raise(msg::StepZero, line, col); }

void brumo_throw_not_callable(int64_t line, int64_t col) {
  Raise(msg::NichtsNotCallable, line, col);
}

void brumo_throw_stack_overflow(int64_t line, int64_t col) {
  Raise(msg::StackOverflowAt, line, col);
}

void brumo_throw_unknown_variable(const char* name, int8_t assigned, int64_t line, int64_t col) {
  std::string_view n(name);
  Raise(assigned != 0 ? brumo::base::Format(msg::UnknownVariableAssigned, n)
                      : brumo::base::Format(msg::UnknownVariable, n),
        line, col);
}

void brumo_throw_field_unset(const char* cls, const char* field, int64_t line, int64_t col) {
  Raise(brumo::base::Format(msg::FieldUnset, std::string_view(field), std::string_view(cls)), line,
        col);
}

void brumo_throw_member_on_nichts(const char* member, int64_t line, int64_t col) {
  Raise(brumo::base::Format(msg::MemberOnNichts, member), line, col);
}

void brumo_throw_compare_classes(const char* left, const char* op, const char* right, int64_t line,
                                 int64_t col) {
  Raise(brumo::base::Format(msg::CompareClasses, left, op, right), line, col);
}

int8_t brumo_thrown_active_load(void) { return thrownActive.load() != 0 ? 1 : 0; }
uintptr_t brumo_thrown_handle_load(void) { return thrownHandle.load(); }

void brumo_thrown_clear(void) {
  thrownActive.exchange(0);
  thrownHandle.exchange(0);
}

// The module files of brumo_set_source_files, or none.
static const char* const* sourceFiles = nullptr;
static int64_t sourceFileCount = 0;

void brumo_set_source_files(const char* const* names, int64_t count) {
  sourceFiles = names;
  sourceFileCount = count;
}

void brumo_default_unwind(void) {
  uintptr_t h = thrownHandle.load();
  uint32_t tag = 0;
  if (h == 0) {
    WriteErr(msg::UnknownNoHandle);
  } else if (!TagOfHandle(h, tag)) {
    WriteErr(msg::UnknownBadHandle);
  } else if (tag == BRUMO_TAG_FEHLER) {
    auto* f = reinterpret_cast<const brumo_fehler*>(h);
    // An error raised in a user module names its file, so that the place
    // can be found (the IDE jumps there); the program's own file is 0.
    const int64_t file = f->line >> 32;
    const int64_t line = f->line & 0xFFFFFFFF;
    if (file >= 1 && file <= sourceFileCount) {
      WriteErr(brumo::base::Format(msg::UncaughtInFile, LookupString(f->message),
                                   sourceFiles[file - 1], line, f->col));
    } else {
      WriteErr(brumo::base::Format(msg::Uncaught, LookupString(f->message), line, f->col));
    }
  } else if (tag >= BRUMO_TAG_CLASS_BASE) {
    WriteErr(msg::UncaughtInstance);
  } else {
    WriteErr(msg::UnknownBadHandle);
  }
  brumo_emit_gc_stats();
  std::exit(UncaughtExitCode);
}

uintptr_t brumo_fehler_nachricht(uintptr_t h) {
  if (const brumo_fehler* f = fehlerOf(h)) return f->message;
  return RegisterString(msg::NoFehler);
}

uintptr_t brumo_text_fehler(uintptr_t h) { return brumo_fehler_nachricht(h); }

int64_t brumo_fehler_zeile(uintptr_t h) {
  const brumo_fehler* f = fehlerOf(h);
  return f != nullptr ? f->line & 0xFFFFFFFF : 0;
}

int64_t brumo_fehler_spalte(uintptr_t h) {
  const brumo_fehler* f = fehlerOf(h);
  return f != nullptr ? f->col : 0;
}

void brumo_sag_fehler(uintptr_t h) {
  const brumo_fehler* f = fehlerOf(h);
  std::string line(f != nullptr ? LookupString(f->message) : msg::NoFehler);
  line += '\n';
  WriteOut(line);
}

}  // extern "C"
