/* bridge_jmp.c — the try-frame stack and the root frame around the program
   body. Compiled with every program, so that the jump buffers of the frames
   and those of the generated code come from one compiler. Generated code
   saves a frame's registers with _setjmp in its own stack frame; a raised
   error jumps to the innermost frame. */
#include "bridge.h"

#include <setjmp.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

/* The collector's allocation, declared here because this file is compiled
   where the collector's headers may be missing. */
void* GC_malloc_uncollectable(size_t bytes);
void GC_free(void* p);

static brumo_try_frame rootFrame;
static brumo_try_frame* tryTop;

/* Exit code when an error is raised before the root frame exists. */
enum { NoFrameExitCode = 2 };

void brumo_run_with_unwind(void) {
  brumo_install_guards();
#ifdef SIGPIPE
  /* Output to a reader that has gone (`| head`) is lost, as writes to a full
     disk are; the program runs on and does its other work. */
  signal(SIGPIPE, SIG_IGN);
#endif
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

/* Frames are uncollectable collector blocks: the saved registers in a jump
   buffer may be the only place that names a value, and the collector scans
   these blocks. */
void* brumo_try_push(void) {
  brumo_try_frame* f = GC_malloc_uncollectable(sizeof(brumo_try_frame));
  if (f == NULL) {
    brumo_write_no_frame_memory();
    _exit(NoFrameExitCode);
  }
  f->parent = tryTop;
  tryTop = f;
  return f->env;
}

void brumo_try_enter(brumo_try_frame* f) {
  f->parent = tryTop;
  tryTop = f;
}

void brumo_try_leave(brumo_try_frame* f) {
  if (tryTop == f) tryTop = f->parent;
}

void brumo_try_pop(void) {
  if (tryTop == NULL || tryTop == &rootFrame) return;
  brumo_try_frame* f = tryTop;
  tryTop = f->parent;
  GC_free(f);
}

void brumo_longjmp_top(void) {
  if (tryTop == NULL) _exit(NoFrameExitCode);
  longjmp(tryTop->env, 1);
}
