/* bridge_invoke.c — the trampolines through which the runtime calls function
   values of the program. A function value is a collector block whose first
   word is the code address; the code takes the block first, then its own
   arguments. Compiled with every program. */
#include "bridge.h"

#include <setjmp.h>

void* GC_malloc_uncollectable(size_t bytes);

#define CODE(handle) (*(void**)(handle))

/* The call runs under a frame of the trampoline's own: an error raised in
   the function value jumps back here, and the trampoline returns the zero
   value with the error still pending. */
#define GUARDED(type, call)      \
  brumo_try_frame frame;         \
  brumo_try_enter(&frame);       \
  if (_setjmp(frame.env) != 0) { \
    brumo_try_leave(&frame);     \
    return (type)0;              \
  }                              \
  type result = call;            \
  brumo_try_leave(&frame);       \
  return result

#define GUARDED_VOID(call)           \
  brumo_try_frame frame;             \
  brumo_try_enter(&frame);           \
  if (_setjmp(frame.env) == 0) call; \
  brumo_try_leave(&frame)

int64_t brumo_invoke_env_i64(uintptr_t handle, int64_t arg) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, int64_t))CODE(handle))(handle, arg));
}
int8_t brumo_invoke_env_i8(uintptr_t handle, int64_t arg) {
  GUARDED(int8_t, ((int8_t(*)(uintptr_t, int64_t))CODE(handle))(handle, arg));
}
int64_t brumo_invoke_env_i64_i64(uintptr_t handle, int64_t a, int64_t b) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, int64_t, int64_t))CODE(handle))(handle, a, b));
}
double brumo_invoke_env_f64(uintptr_t handle, double arg) {
  GUARDED(double, ((double (*)(uintptr_t, double))CODE(handle))(handle, arg));
}
int8_t brumo_invoke_env_f64_to_i8(uintptr_t handle, double arg) {
  GUARDED(int8_t, ((int8_t(*)(uintptr_t, double))CODE(handle))(handle, arg));
}
double brumo_invoke_env_f64_f64(uintptr_t handle, double a, double b) {
  GUARDED(double, ((double (*)(uintptr_t, double, double))CODE(handle))(handle, a, b));
}
int64_t brumo_invoke_env_f64_f64_to_i64(uintptr_t handle, double a, double b) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, double, double))CODE(handle))(handle, a, b));
}
int8_t brumo_invoke_env_i1_to_i8(uintptr_t handle, int8_t arg) {
  GUARDED(int8_t, ((int8_t(*)(uintptr_t, int8_t))CODE(handle))(handle, arg != 0));
}
int8_t brumo_invoke_env_i1_i1_to_i8(uintptr_t handle, int8_t a, int8_t b) {
  GUARDED(int8_t, ((int8_t(*)(uintptr_t, int8_t, int8_t))CODE(handle))(handle, a != 0, b != 0));
}
int64_t brumo_invoke_env_i1_i1_to_i64(uintptr_t handle, int8_t a, int8_t b) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, int8_t, int8_t))CODE(handle))(handle, a != 0, b != 0));
}
double brumo_invoke_env_f64_i64_to_f64(uintptr_t handle, double acc, int64_t elem) {
  GUARDED(double, ((double (*)(uintptr_t, double, int64_t))CODE(handle))(handle, acc, elem));
}
double brumo_invoke_env_i64_to_f64(uintptr_t handle, int64_t elem) {
  GUARDED(double, ((double (*)(uintptr_t, int64_t))CODE(handle))(handle, elem));
}
double brumo_invoke_env_i64_i64_to_f64(uintptr_t handle, int64_t a, int64_t b) {
  GUARDED(double, ((double (*)(uintptr_t, int64_t, int64_t))CODE(handle))(handle, a, b));
}
int8_t brumo_invoke_env_i64_i64_to_i8(uintptr_t handle, int64_t a, int64_t b) {
  GUARDED(int8_t, ((int8_t(*)(uintptr_t, int64_t, int64_t))CODE(handle))(handle, a, b));
}
int64_t brumo_invoke_env_f64_to_i64(uintptr_t handle, double arg) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, double))CODE(handle))(handle, arg));
}
int64_t brumo_invoke_env_i1_to_i64(uintptr_t handle, int8_t arg) {
  GUARDED(int64_t, ((int64_t(*)(uintptr_t, int8_t))CODE(handle))(handle, arg != 0));
}
double brumo_invoke_env_i1_to_f64(uintptr_t handle, int8_t arg) {
  GUARDED(double, ((double (*)(uintptr_t, int8_t))CODE(handle))(handle, arg != 0));
}
void brumo_invoke_env_void(uintptr_t handle, int64_t arg) {
  GUARDED_VOID(((int64_t(*)(uintptr_t, int64_t))CODE(handle))(handle, arg));
}

/* Keeps a handler's closure, and what it captured, alive for the rest of the
   run: the widget records that hold it are not scanned by the collector. */
void brumo_gui_pin_closure(uintptr_t handle) {
  uintptr_t* slot = GC_malloc_uncollectable(sizeof(uintptr_t));
  if (slot != NULL) *slot = handle;
}
