// Kind texts and type names of the node kinds, and the parse error's text.
#include "internal/parser/ast.h"

#include "internal/base/text_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <type_traits>

namespace brumo::parser {

#define BRUMO_NODE_TYPE_NAME(type, text) #type,
static constexpr auto typeNames = base::MakeTextTable(
    [] { return std::to_array<std::string_view>({BRUMO_ALL_NODES(BRUMO_NODE_TYPE_NAME)}); });
#undef BRUMO_NODE_TYPE_NAME
#define BRUMO_NODE_KIND_TEXT(type, text) text,
static constexpr auto kindTexts = base::MakeTextTable(
    [] { return std::to_array<std::string_view>({BRUMO_ALL_NODES(BRUMO_NODE_KIND_TEXT)}); });
#undef BRUMO_NODE_KIND_TEXT

// A row in another family's list would give its kind that family's case
// labels: each kind's struct must derive from its family's.
#define BRUMO_IS_STATEMENT(type, text) static_assert(std::is_base_of_v<Statement, type>);
#define BRUMO_IS_EXPRESSION(type, text) static_assert(std::is_base_of_v<Expression, type>);
#define BRUMO_IS_PATTERN(type, text) static_assert(std::is_base_of_v<Pattern, type>);
BRUMO_STATEMENT_NODES(BRUMO_IS_STATEMENT, )
BRUMO_EXPRESSION_NODES(BRUMO_IS_EXPRESSION, )
BRUMO_PATTERN_NODES(BRUMO_IS_PATTERN, )
#undef BRUMO_IS_STATEMENT
#undef BRUMO_IS_EXPRESSION
#undef BRUMO_IS_PATTERN

std::string_view KindText(NodeKind kind) { return kindTexts[static_cast<size_t>(kind)]; }
// The packed list is a list literal to everyone who prints a type name.
std::string_view TypeName(NodeKind kind) {
  if (kind == NodeKind::ConstListLiteral) return TypeName(NodeKind::ListLiteral);
  return typeNames[static_cast<size_t>(kind)];
}
NodeFamily FamilyOf(NodeKind kind) {
  switch (kind) {
    case BRUMO_STATEMENT_KINDS:
      return NodeFamily::Statement;
    case BRUMO_EXPRESSION_KINDS:
      return NodeFamily::Expression;
    case BRUMO_PATTERN_KINDS:
      return NodeFamily::Pattern;
  }
  return NodeFamily::Statement;
}

void DeleteNode(Node* node) {
  if (node == nullptr) return;
  switch (node->Kind) {
#define BRUMO_DELETE_NODE(type, text) \
  case NodeKind::type:                \
    delete static_cast<type*>(node);  \
    return;
    BRUMO_ALL_NODES(BRUMO_DELETE_NODE)
#undef BRUMO_DELETE_NODE
  }
}

// Node sizes are rounded up to this step; each step has its own free list.
// Every node holds pointers, so its size is a multiple of 8 already: a
// coarser step would waste up to 8 bytes of each of millions of literals.
static constexpr size_t poolStep = 8;
// Larger nodes (none today) use the global allocator.
static constexpr size_t poolMaxSize = 256;
// Fresh blocks are cut from chunks that double from the first size up to
// the last: a short program needs only a few KiB of nodes.
static constexpr size_t poolFirstChunkSize = 4 * 1024;
static constexpr size_t poolChunkSize = 64 * 1024;

namespace {
struct FreeBlock {
  FreeBlock* next;
};
struct NodePool {
  FreeBlock* free[poolMaxSize / poolStep];
  char* chunk;
  size_t left;
  size_t lastChunkSize;
};
}  // namespace

// Zero-initialised, so no constructor runs. The chunks are memory the
// collector scans and never frees, so what a node points to stays reachable. They may come
// uncleared: every node's constructor sets each of its fields.
static thread_local NodePool pool;

static void* globalNew(size_t bytes) { return ::operator new(bytes); }
static void* (*chunkSource)(size_t) = globalNew;
// Bytes a chunk is asked smaller than its size, for a source that adds its
// own to each block.
static size_t chunkSlack = 0;

void SetNodeChunkSource(void* (*source)(size_t bytes), size_t slack) {
  chunkSource = source;
  chunkSlack = slack;
}

void* Node::operator new(size_t size) {
  if (size > poolMaxSize) return ::operator new(size);
  size_t index = (size + poolStep - 1) / poolStep - 1;
  if (FreeBlock* b = pool.free[index]) {
    pool.free[index] = b->next;
    return b;
  }
  size_t rounded = (index + 1) * poolStep;
  if (pool.left < rounded) {
    const size_t n = pool.lastChunkSize == 0 ? poolFirstChunkSize
                                             : std::min(pool.lastChunkSize * 2, poolChunkSize);
    pool.left = n - chunkSlack;
    pool.chunk = static_cast<char*>(chunkSource(pool.left));
    pool.lastChunkSize = n;
  }
  void* p = pool.chunk;
  pool.chunk += rounded;
  pool.left -= rounded;
  return p;
}

void Node::operator delete(void* p, size_t size) {
  if (size > poolMaxSize) {
    ::operator delete(p);
    return;
  }
  size_t index = (size + poolStep - 1) / poolStep - 1;
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pool.free[index];
  pool.free[index] = b;
}

// Node numbers are handed to each thread in blocks of this many per kind: a
// thread wastes at most one block of each kind, and a parse takes the global
// counter once per block.
static constexpr uint32_t numberBlock = 256;

// Constant-initialised counters: no constructor runs.
static std::atomic<uint32_t> numbersTaken[NodeKindCount];

namespace {
struct NumberRange {
  uint32_t next;
  uint32_t end;
};
}  // namespace
static thread_local NumberRange numberRanges[NodeKindCount];

uint32_t NextNodeNumber(NodeKind kind) {
  NumberRange& r = numberRanges[static_cast<size_t>(kind)];
  if (r.next == r.end) {
    r.next =
        numbersTaken[static_cast<size_t>(kind)].fetch_add(numberBlock, std::memory_order_relaxed);
    r.end = r.next + numberBlock;
  }
  return r.next++;
}

uint32_t NodeNumbersTaken(NodeKind kind) {
  return numbersTaken[static_cast<size_t>(kind)].load(std::memory_order_relaxed);
}

std::string ParseError::Error() const { return Pos.String() + ": " + Message; }

}  // namespace brumo::parser
