// The bytecode compiler's own state: the constant pool, the emitter, the
// local resolver, loop and class contexts and the compiler itself. Private
// to this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal/base/format.h"
#include "internal/base/result.h"
#include "internal/bytecode/bytecode.h"
#include "internal/lexer/token.h"
#include "internal/parser/ast.h"
#include "internal/runtime/value.h"

namespace brumo::bytecode {

using Status = base::Result<void, CompileError>;

// A source line as a line-table entry: negative lines 0, large ones 65535.
uint16_t clampLine(int64_t line);

// The constants of one function without duplicates; the key's prefix keeps
// kinds apart ("N:" names, "S:" texts, "G:" ganz, "K:" komma bits, "D:"
// dezimal). The values are script values: a pool lives inside a frame made
// with operator new (traced), which keeps them reachable.
class pool {
 public:
  base::Result<uint16_t> addName(std::string_view name);
  base::Result<uint16_t> addString(std::string_view text);
  base::Result<uint16_t> addGanz(const runtime::Value& v);
  base::Result<uint16_t> addKomma(const runtime::Value& v);
  base::Result<uint16_t> addDezimal(const runtime::Value& v);
  base::Result<uint16_t> addRaw(std::string key, const runtime::Value& v);
  std::vector<runtime::Value> snapshot() const { return values; }
  size_t size() const { return values.size(); }

 private:
  std::vector<runtime::Value> values;
  std::unordered_map<std::string, uint16_t> index;
};

// Appends instructions with one line-table entry per byte.
class emitter {
 public:
  explicit emitter(Function* fn) : fn(fn) {}
  size_t pos() const { return fn->Code.size(); }
  void writeByte(uint16_t line, uint8_t b) {
    fn->Code.push_back(b);
    fn->LineTable.push_back(line);
  }
  void writeU16(uint16_t line, uint16_t v) {
    writeByte(line, static_cast<uint8_t>(v >> 8));
    writeByte(line, static_cast<uint8_t>(v & 0xff));
  }
  void emit0(uint16_t line, Op op) { writeByte(line, op); }
  void emitU8(uint16_t line, Op op, uint8_t a) {
    writeByte(line, op);
    writeByte(line, a);
  }
  void emitU16(uint16_t line, Op op, uint16_t a) {
    writeByte(line, op);
    writeU16(line, a);
  }
  void emitU16U8(uint16_t line, Op op, uint16_t a, uint8_t b) {
    emitU16(line, op, a);
    writeByte(line, b);
  }
  void emitU16U16(uint16_t line, Op op, uint16_t a, uint16_t b) {
    emitU16(line, op, a);
    writeU16(line, b);
  }
  // The jump with a 00 00 operand; returns the operand's offset.
  size_t emitJump(uint16_t line, Op op) {
    writeByte(line, op);
    const size_t at = pos();
    writeU16(line, 0);
    return at;
  }
  base::Result<void> patchJump(size_t placeholder) { return patchJumpTo(placeholder, pos()); }
  base::Result<void> patchJumpTo(size_t placeholder, size_t target);
  // Writes a signed offset into two bytes at `at`, or fails when it does not fit.
  base::Result<void> writeOffset(size_t at, int64_t offset);
  void emitMakeClosure(uint16_t line, uint16_t nestedIdx, uint8_t upvalueCount) {
    emitU16(line, OpMakeClosure, nestedIdx);
    writeByte(line, upvalueCount);
  }
  void writeUpvalueTrailer(uint16_t line, bool isLocal, uint8_t idx) {
    writeByte(line, isLocal ? 1 : 0);
    writeByte(line, idx);
  }

 private:
  Function* fn;
};

struct localInfo {
  std::string Name;
  uint16_t Slot = 0;
  int ScopeDepth = 0;
  bool IsCaptured = false;
  bool IsConst = false;
  lexer::Position Pos;
};

// Local slots, block scopes and captures of one function. Slots are never
// reused within a function.
class funcResolver {
 public:
  funcResolver(funcResolver* parent, Function* fn) : parent(parent), fn(fn) {}

  void beginScope() { scopeDepth++; }
  void endScope(emitter& em, uint16_t line);
  base::Result<uint16_t> declareLocal(const std::string& name, bool isConst,
                                      const lexer::Position& pos);
  base::Result<uint16_t> declareAnonymousSlot(std::string_view label);
  // The latest visible local of the name in this function.
  const localInfo* resolveLocal(std::string_view name) const;
  // The upvalue index of the name, nullopt when no enclosing function has it.
  base::Result<std::optional<uint16_t>> resolveUpvalue(std::string_view name);
  // Whether the variable an upvalue of that name reaches was declared fest.
  bool upvalueIsConst(std::string_view name) const;
  base::Result<uint16_t> addUpvalue(uint16_t sourceIdx, bool isLocal, std::string_view name);

  int depth() const { return scopeDepth; }
  const std::vector<localInfo>& visibleLocals() const { return locals; }

 private:
  size_t declareSlot(std::string name, bool isConst, const lexer::Position& pos, bool named);
  localInfo* findLocal(std::string_view name);

  funcResolver* parent;
  Function* fn;
  std::vector<localInfo> locals;
  // Name -> indices into `locals` of the visible locals of that name, latest
  // last: lookups stay cheap in functions with thousands of locals.
  std::unordered_map<std::string, std::vector<size_t>> byName;
  uint32_t nextSlot = 0;
  int scopeDepth = 0;
};

struct loopCtx {
  int64_t continueTarget = -1;
  std::vector<size_t> continuePlaceholders;
  std::vector<size_t> breakPlaceholders;
  int scopeDepthOnEntry = 0;
  int extraStackOnBreak = 0;
  // Open versuche bodies when the loop began: a jump out of the loop leaves
  // every body opened since then, and pops each one's handler.
  int tryDepthOnEntry = 0;
};

struct classCtx {
  std::string name;
  std::string parentName;
  bool inMethod = false;
};

struct frame {
  std::unique_ptr<Function> fn;
  funcResolver resolver;
  bytecode::pool pool;
  emitter emit;
  frame(std::unique_ptr<Function> f, funcResolver* parent)
      : fn(std::move(f)), resolver(parent, fn.get()), emit(fn.get()) {}
};

class compiler {
 public:
  explicit compiler(std::string_view sourceFile) : sourceFile(sourceFile) {}

  base::Result<std::unique_ptr<Function>, CompileError> run(const parser::Program& prog);

  // Driver (compile.cpp).
  frame& pushFrame(std::string name, funcResolver* parentResolver);
  std::unique_ptr<Function> popFrame();
  frame& cur() { return *frames.back(); }
  bool atTopLevel() const { return frames.size() == 1 && frames.back()->resolver.depth() == 0; }
  Status compileStatement(const parser::Statement& s);
  Status compileBlockBody(const parser::Block& b);
  Status compileBinding(const std::string& name, const parser::Pattern* pattern,
                        const parser::Expression& value, bool isConst, const lexer::Position& pos);
  Status compileDestructure(const parser::Pattern& pattern, const parser::Expression& value,
                            bool isConst, const lexer::Position& pos);
  Status bindDestructured(const std::string& name, bool isConst, uint16_t line,
                          const lexer::Position& pos);
  Status compileIf(const parser::IfStatement& n);
  base::Result<uint16_t> indexConst(int64_t n);

  // Loops and switch (compile_loops.cpp).
  Status compileWhile(const parser::WhileStatement& n);
  Status compileFor(const parser::ForStatement& n);
  Status compileForEach(const parser::ForEachStatement& n);
  Status compileBreak(const parser::BreakStatement& n);
  Status compileContinue(const parser::ContinueStatement& n);
  Status compileSwitch(const parser::SwitchStatement& n);
  Status emitLeaveLoop(const loopCtx& ctx, uint16_t line, const lexer::Position& pos);

  // Functions and classes (compile_func.cpp).
  base::Result<std::unique_ptr<Function>, CompileError> compileFunction(
      std::string name, const std::vector<parser::FunctionParam>& params, const parser::Block& body,
      std::string_view doc);
  base::Result<std::unique_ptr<Function>, CompileError> compileDefault(
      const parser::FunctionParam& param);
  Status compileFunctionDecl(const parser::FunctionDecl& decl);
  Status emitMakeClosureFor(const Function& nested, size_t nestedIdx, uint16_t line,
                            const lexer::Position& pos);
  base::Result<size_t, CompileError> appendNested(std::unique_ptr<Function> fn,
                                                  const lexer::Position& pos);
  Status compileDestructurePattern(const parser::Pattern& pattern, bool isConst,
                                   const lexer::Position& pos);
  Status compileReturn(const parser::ReturnStatement& s);
  Status compileThrow(const parser::ThrowStatement& s);
  Status compileImport(const parser::ImportStatement& s);
  Status compileTry(const parser::TryStatement& s);
  Status compileClassDecl(const parser::ClassDecl& s);

  // Expressions (compile_expr.cpp, compile_access.cpp).
  Status compileExpression(const parser::Expression& e);
  Status compileNumberLiteral(const parser::NumberLiteral& e);
  Status compileInterpolatedString(const parser::InterpolatedString& e);
  Status compileListLiteral(const parser::ListLiteral& e);
  Status compileMapLiteral(const parser::MapLiteral& e);
  Status compileBinaryOp(const parser::BinaryOp& e);
  Status compileLogicalOp(const parser::LogicalOp& e);
  Status compileCoalesceOp(const parser::CoalesceOp& e);
  Status compileUnaryOp(const parser::UnaryOp& e);
  Status compileFunctionLiteral(const parser::FunctionLiteral& e);
  Status compileAssignment(const parser::Assignment& e);
  Status compileCoalesceAssign(const parser::Assignment& e, uint16_t line);
  Status compileIndexExpression(const parser::IndexExpression& e);
  Status compileMemberExpression(const parser::MemberExpression& e);
  Status compileCallExpression(const parser::CallExpression& e);
  Status compileMembershipExpression(const parser::MembershipExpression& e);
  Status compileNewExpression(const parser::NewExpression& e);
  Status compileSuperCall(const parser::SuperCallExpression& e);
  Status compileRangeExpression(const parser::RangeExpression& e);
  Status compileSliceExpression(const parser::SliceExpression& e);
  Status compileSpread(const parser::SpreadExpression& e);
  Status compileBounds(const parser::RangeExpression& r, uint8_t& flags);

  // Names (resolve.cpp).
  Status resolveLoad(std::string_view name, uint16_t line, const lexer::Position& pos);
  Status resolveStore(std::string_view name, uint16_t line, const lexer::Position& pos);

  // Small helpers.
  Status patch(size_t placeholder, const lexer::Position& pos);
  Status patchTo(size_t placeholder, size_t target, const lexer::Position& pos);
  base::Result<uint16_t, CompileError> name(std::string_view n, const lexer::Position& pos);

  std::string sourceFile;
  std::vector<std::unique_ptr<frame>> frames;
  std::vector<loopCtx> loops;
  std::vector<classCtx> classes;
  int tryDepth = 0;  // open versuche bodies of the current function
  // Names that a top-level declaration (nimm, fest, funktion, klasse) makes
  // a global. A top-level nutze of such a name keeps the module in the
  // global only, so that every read sees the later declaration, as in the
  // tree-walker, instead of the module's local.
  std::unordered_set<std::string_view> topLevelGlobals;
};

// A compile error at `pos`.
template <class... Args>
CompileError compileError(const lexer::Position& pos, std::string_view format,
                          const Args&... args) {
  return CompileError{pos, base::Format(format, args...)};
}
// A plain error of the pool, resolver or emitter at `pos`.
inline CompileError wrapError(const lexer::Position& pos, const base::Error& e) {
  return CompileError{pos, e.Text()};
}

}  // namespace brumo::bytecode
