// Collector set-up and the large-stack worker thread.
#include "internal/platform/platform.h"

#include "internal/platform/memory.h"

#define GC_THREADS
#include <gc.h>
#include <pthread.h>

#include <cstdlib>

namespace brumo::platform {

// The command's thread gets this much stack. It is only reserved; pages are
// committed as recursion reaches them. Deep script recursion stops at the
// interpreter's frame limit long before this is used up.
static constexpr size_t LargeStackBytes = size_t{1} << 30;

// The heap the collector starts with. It otherwise starts at a few hundred
// KiB and collects after every ~150 KiB allocated; each collection stops
// the world, so a small program that allocates quickly spent about half its
// time collecting (measured: a method-call loop ran 1.7 times faster).
static constexpr size_t InitialHeapBytes = size_t{4} << 20;

// Called by the collector when an allocation fails even after a collection.
static void* collectorOutOfMemory(size_t) { OutOfMemory(); }

void InitCollector() {
  GC_set_markers_count(1);
  GC_INIT();
  // The collector's warnings (such as repeated large blocks) would land in
  // the script's standard error.
  GC_set_warn_proc(GC_ignore_warn_proc);
  GC_set_oom_fn(collectorOutOfMemory);
  // Growing the heap up to a limit of the process would end in a failed
  // mapping inside the collector or the kernel's out-of-memory kill; at the
  // heap limit it collects first and then reports through the hook above.
  if (uint64_t limit = HeapLimitBytes(LargeStackBytes); limit > 0) {
    GC_set_max_heap_size(static_cast<GC_word>(limit));
  }
  GC_allow_register_threads();
  GC_expand_hp(InitialHeapBytes);
}

namespace {
struct ThreadJob {
  const std::function<int()>* work;
  int result;
};
}  // namespace

static void* threadMain(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  job->result = (*job->work)();
  return nullptr;
}

int RunOnLargeStack(const std::function<int()>& work) {
  ThreadJob job{&work, 1};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, LargeStackBytes);
  pthread_t thread;
  // With GC_THREADS, pthread_create is the collector's wrapper, which
  // registers the new thread so that its stack is scanned.
  if (pthread_create(&thread, &attr, threadMain, &job) != 0) {
    pthread_attr_destroy(&attr);
    return work();
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  return job.result;
}

}  // namespace brumo::platform
