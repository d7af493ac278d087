/* bridge_jmp.c — the try-frame stack and the root frame around the program
   body. Generated code saves a frame's registers with _setjmp in its own
   stack frame; a raised error jumps to the innermost frame. */
#include "internal/llvm/bridge/bridge.h"

#include <setjmp.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct brumo_try_frame {
  jmp_buf env; /* first field: its address is the frame's */
  struct brumo_try_frame* parent;
} brumo_try_frame;

static brumo_try_frame rootFrame;
static brumo_try_frame* tryTop;

void brumo_run_with_unwind(void) {
  rootFrame.parent = NULL;
  tryTop = &rootFrame;
  if (_setjmp(rootFrame.env) == 0) {
    brumo_main_body();
    return;
  }
  /* No user frame caught the error; frames still linked above the root are
     abandoned. */
  tryTop = &rootFrame;
  brumo_default_unwind();
}

void* brumo_try_push(void) {
  brumo_try_frame* f = malloc(sizeof(brumo_try_frame));
  if (f == NULL) _exit(2);
  f->parent = tryTop;
  tryTop = f;
  return f->env;
}

void brumo_try_pop(void) {
  if (tryTop == NULL || tryTop == &rootFrame) return;
  brumo_try_frame* f = tryTop;
  tryTop = f->parent;
  free(f);
}

void brumo_longjmp_top(void) {
  if (tryTop == NULL) _exit(2);
  longjmp(tryTop->env, 1);
}
