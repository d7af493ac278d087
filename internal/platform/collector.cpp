// Collector set-up and the large-stack worker thread.
#include "internal/platform/platform.h"

#include "internal/platform/asan.h"
#include "internal/platform/heap.h"
#include "internal/platform/main_stack.h"
#include "internal/platform/memory.h"

#define GC_THREADS
#include <alloca.h>
#include <gc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>

#include <algorithm>
#include <charconv>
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
// Not more: the heap and the collector's own tables come from huge pages
// (huge_arena.cpp), and 3 MiB with the tables fits two of them where 4 MiB
// took a third, 2 MiB more resident memory for every small program, for a
// quarter fewer collections that cost 0.05 % of the instructions.
// 2.5 MiB rather than 3: the collector grows the heap by a third of its
// size at each step, so the start fixes every size it takes later, and
// from here they end short of a huge page where those from 3 MiB went just
// past one. Binary trees (2.6 MB kept, as much again being built) peaked
// at 15.3 MB with 77 collections, now 13.3 (11.4 under --vm) with 70; the
// large programs of bench/ lose 2 MiB, none gains.
static constexpr size_t InitialHeapBytes = size_t{5} << 19;

// Called by the collector when an allocation fails even after a collection.
static void* collectorOutOfMemory(size_t) { OutOfMemory(); }

// Near its heap limit the collector can keep going by freeing a little at a
// time: a collection after every few KiB, each marking the whole heap, which
// looks like a hang. So a heap that is nearly full and has served only a
// sliver of itself since the last collection, this many times in a row, is
// out of memory.
static constexpr int ThrashingCollections = 16;
static GC_word heapLimit = 0;
static int thrashing = 0;

// The command's stack still to be mapped once the heap limit is set (the
// sanitizer build's thread stack); a stack reserved before is counted among
// what the process holds.
static size_t stackToMap = 0;

static void onCollection(GC_EventType event) {
  if (event != GC_EVENT_START || heapLimit == 0 || CollectingOnPurpose()) return;
  GC_prof_stats_s stats;
  GC_get_prof_stats_unsafe(&stats, sizeof stats);
  const bool nearlyFull = stats.heapsize_full >= heapLimit / 10 * 9;
  const bool sliver = stats.bytes_allocd_since_gc < stats.heapsize_full / 32;
  thrashing = nearlyFull && sliver ? thrashing + 1 : 0;
  if (thrashing >= ThrashingCollections) OutOfMemory();
}

// The collector counts the processors from /proc/stat unless GC_NPROCS
// names them; on small virtual machines that read cost a start about 1 %.
// The scheduler's affinity mask gives the processors this process may use.
// putenv with our own buffer, and no printf, keep this from touching code
// and memory that a start otherwise never needs. True when the variable is
// ours to remove again.
static bool nameProcessors() {
  if (std::getenv("GC_NPROCS") != nullptr) return false;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
  const int n = CPU_COUNT(&set);
  if (n <= 0) return false;
  static char entry[32] = "GC_NPROCS=";
  char* digits = entry + sizeof "GC_NPROCS=" - 1;
  auto [end, err] = std::to_chars(digits, entry + sizeof entry - 1, n);
  if (err != std::errc()) return false;
  *end = '\0';
  return putenv(entry) == 0;
}

void InitCollector() {
  // Start-up settings such as the marker count are made at the first
  // allocation (gc_new.cpp); a program whose static constructors allocate
  // nothing comes here first. Without the setting the collector would start
  // a marker thread for every processor.
  GC_set_markers_count(1);
  // No collection while starting: there is nothing to collect yet, and
  // marking the static data of this large program costs every command a
  // few dozen page faults. The black lists fill at the first real one.
  GC_set_dont_precollect(1);
  // GC_stackbottom is the only way to name the main stack before the start.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GC_stackbottom == nullptr) GC_stackbottom = MainStackBottom();
#pragma GCC diagnostic pop
  const bool namedProcessors = nameProcessors();
  GC_INIT();
  // Only the collector reads it; programs started from scripts do not see it.
  if (namedProcessors) unsetenv("GC_NPROCS");
  // The collector's warnings (such as repeated large blocks) would land in
  // the script's standard error.
  GC_set_warn_proc(GC_ignore_warn_proc);
  GC_set_oom_fn(collectorOutOfMemory);
  // Growing the heap up to a limit of the process would end in a failed
  // mapping inside the collector or the kernel's out-of-memory kill; at the
  // heap limit it collects first and then reports through the hook above.
  if (uint64_t limit = HeapLimitBytes(stackToMap); limit > 0) {
    heapLimit = static_cast<GC_word>(limit);
    GC_set_max_heap_size(heapLimit);
    GC_set_on_collection_event(onCollection);
  }
  GC_allow_register_threads();
  GC_expand_hp(InitialHeapBytes);
}

// Room left below the stack floor for the recursion that other limits
// bound: measured, one function's expressions and blocks nested to the
// parser's limit take at most 0.9 MiB, with display, equality or JSON of
// data nested to their limits at the bottom 2.6 MiB. A quarter of the
// stack, but at least the 3 MiB that this needs where the stack is small,
// and never more than half of it.
static constexpr size_t StackReserveBytes = size_t{16} << 20;
static constexpr size_t LeastStackReserveBytes = size_t{3} << 20;

// The floor of the command's stack, whose lowest usable byte is `low`.
static void setStackFloor(const char* low, size_t bytes) {
  const size_t reserve =
      std::min(StackReserveBytes, std::max(bytes / 4, std::min(LeastStackReserveBytes, bytes / 2)));
  SetStackFloor(reinterpret_cast<uintptr_t>(low) + reserve);
}

// A stack of main without a limit counts as this much, as large as the
// command's own stack gets: recursion deeper than this is a runaway one.
static constexpr size_t UnlimitedMainStackBytes = size_t{1} << 30;

// Grows the stack of main down to `bytes` below the caller. A stack grows
// only into address space that is still free, and under a limit on address
// space the heap would otherwise take what the stack is counting on: taken
// now, it is part of what the process holds when the heap limit is set.
// Only the deepest page is touched, so no more memory is committed.
[[gnu::noinline]] static void growMainStack(size_t bytes) {
  auto* deepest = static_cast<volatile char*>(alloca(bytes));
  deepest[0] = 0;
}

// A command that runs on the stack of main, where no stack of its own
// could be had, gets a floor there too: without one, recursion that only
// the size of the program bounds runs into the end of the stack and the
// process dies by a signal. The stack of main ends where its limit
// (RLIMIT_STACK) or the next mapping below it ends it, as the C library
// reports; its part below the caller is the command's. `grow` where a
// limit on address space could keep the stack from growing later.
static void floorOnMainStack(bool grow) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!known) return;
  char here;
  const auto bottom = reinterpret_cast<uintptr_t>(low);
  const auto top = reinterpret_cast<uintptr_t>(&here);
  if (top <= bottom) return;
  // Room for this frame and those it calls before the command starts (a
  // quarter of a tiny stack).
  static constexpr size_t CallerBytes = size_t{64} << 10;
  size_t room = std::min<uintptr_t>(top - bottom, UnlimitedMainStackBytes);
  if (grow) {
    // The stack of main counts towards the limit on address space (not
    // towards the one on data): it keeps at most half of what is left.
    const uint64_t headroom = ProcessHeadroomBytes();
    if (headroom != UINT64_MAX) room = std::min<uint64_t>(room, headroom / 2);
  }
  room -= std::min(CallerBytes, room / 4);
  if (grow) growMainStack(room);
  setStackFloor(reinterpret_cast<const char*>(top - room), room);
}

// Sanitizer builds keep a thread: their stack bookkeeping does not follow
// a stack switched under it. Its stack is mapped when the thread starts,
// after the heap limit was set, which leaves room for it.
#ifdef BRUMO_ASAN
namespace {
struct ThreadJob {
  const std::function<int()>* work;
  int result;
};
}  // namespace

void ReserveLargeStack() { stackToMap = LargeStackBytes; }

static void* threadMain(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* low = nullptr;
    size_t bytes = 0;
    if (pthread_attr_getstack(&attr, &low, &bytes) == 0) {
      setStackFloor(static_cast<char*>(low), bytes);
    }
    pthread_attr_destroy(&attr);
  }
  job->result = (*job->work)();
  return nullptr;
}

void ExitOnLargeStack(const std::function<int()>& work) {
  ThreadJob job{&work, 1};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, LargeStackBytes);
  pthread_t thread;
  // With GC_THREADS, pthread_create is the collector's wrapper, which
  // registers the new thread so that its stack is scanned.
  if (pthread_create(&thread, &attr, threadMain, &job) != 0) {
    pthread_attr_destroy(&attr);
    floorOnMainStack(false);
    std::exit(work());
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  std::exit(job.result);
}
#else
// An inaccessible page below the stack turns a runaway recursion into a
// fault instead of a write into whatever lies below.
static constexpr size_t StackGuardBytes = size_t{64} << 10;

// Under limits on address space or data that leave less than four times
// the large stack, the command's stack is a quarter of what they leave, but
// not less than this where that leaves the heap at least half (under 256
// MiB a heap of about 90 MiB). The frame limit and the depth limits of
// data still stop first on this much:
// measured, 1000 frames of recursion take 0.7 MiB in the tree-walker and
// 4.3 MiB in the machine, up to 7 MiB through module callbacks, magic
// methods or blocks nested a hundred deep, and with display, equality or
// JSON of data nested to their limit at the bottom; the longest chain of
// the hostile programs takes 12 MiB. Only a recursion whose call sits in
// an expression nested hundreds of levels deep needs more (to 620 MiB in
// the tree-walker), which the large stack holds; on this one the stack
// floor stops it with the out-of-memory message.
static constexpr size_t SmallStackBytes = size_t{64} << 20;
static constexpr size_t StackStepBytes = size_t{1} << 20;
// Under tighter limits (below about 200 MiB) the stack stays a quarter, so
// that the heap is not starved (under 137 MiB 64 MiB left the heap about 3
// MiB, under 128 MiB they no longer fit beside the collector's arena); the
// quarter is of what the room kept for late libraries leaves
// (ProcessHeadroomBytes): 11 MiB under 137 MiB, 9 MiB under 128 MiB.
// Below this size the stack of main,
// which needs no mapping and is not counted towards the limit on data,
// serves better.
static constexpr size_t LeastStackBytes = size_t{8} << 20;

// The reserved stack, guard page first; null when none could be had, and
// the command then runs on the stack of main.
static char* stackMapping = nullptr;
static size_t stackBytes = 0;  // without the guard

static bool rlimitSet(int resource) {
  struct rlimit lim;
  return getrlimit(resource, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY;
}

// The size of the command's stack for what the limits leave.
static size_t stackBytesFor(uint64_t headroom) {
  const uint64_t quarter = headroom / 4;
  if (quarter >= LargeStackBytes + StackGuardBytes) return LargeStackBytes;
  const auto stepped = static_cast<size_t>(quarter - quarter % StackStepBytes);
  if (headroom / 2 >= SmallStackBytes + StackGuardBytes) return std::max(SmallStackBytes, stepped);
  return stepped;
}

static bool mapStack(size_t bytes) {
  const size_t mapped = bytes + StackGuardBytes;
  // MAP_STACK also keeps this mapping out of the collector's arena.
  void* mem = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mem == MAP_FAILED) return false;
  if (mprotect(mem, StackGuardBytes, PROT_NONE) != 0) {
    munmap(mem, mapped);
    return false;
  }
  stackMapping = static_cast<char*>(mem);
  stackBytes = bytes;
  return true;
}

void ReserveLargeStack() {
  // What the limits leave is shared: a quarter at most for the stack, the
  // rest for the heap and whatever else the command maps.
  const size_t first = stackBytesFor(ProcessHeadroomBytes());
  if (first >= LeastStackBytes && mapStack(first)) return;
  if (first > SmallStackBytes && mapStack(SmallStackBytes)) return;
  // No stack of its own: the command runs on that of main, grown now where
  // a limit on address space would stop it growing later.
  floorOnMainStack(rlimitSet(RLIMIT_AS));
}

// The work and the top of the switched stack; makecontext passes only int
// arguments.
static const std::function<int()>* stackWork = nullptr;
static char* stackTop = nullptr;

static void* setStackBottom(void* top) {
  GC_stack_base base{};
  base.mem_base = top;
  GC_set_stackbottom(nullptr, &base);
  return nullptr;
}

static void onLargeStack() {
  // From here on the collector scans this stack in place of the first one,
  // on which nothing it must see is left: main's locals point only into
  // memory the collector traces anyway. No collection can come between the
  // switch and this: nothing allocates, and no other thread exists yet.
  GC_call_with_alloc_lock(setStackBottom, stackTop);
  setStackFloor(stackMapping + StackGuardBytes, stackBytes);
  std::exit((*stackWork)());
}

// The main thread itself switches to the large stack: a second thread cost
// every command its creation, a wake-up of another processor and the
// teardown of its stack, about a fifth of a one-line run's time.
void ExitOnLargeStack(const std::function<int()>& work) {
  ucontext_t here;
  ucontext_t there;
  // Without a mapped stack, ReserveLargeStack set the floor on this one.
  if (stackMapping == nullptr) std::exit(work());
  if (getcontext(&there) != 0) {
    floorOnMainStack(false);
    std::exit(work());
  }
  stackTop = stackMapping + StackGuardBytes + stackBytes;
  there.uc_stack.ss_sp = stackMapping + StackGuardBytes;
  there.uc_stack.ss_size = stackBytes;
  there.uc_link = nullptr;
  stackWork = &work;
  makecontext(&there, onLargeStack, 0);
  swapcontext(&here, &there);
  std::exit(1);  // not reached: onLargeStack ends the process
}
#endif

}  // namespace brumo::platform
