// The bytecode: instruction set, the compiled function record, the compiler
// entry and the two listings of `brumo compile`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"
#include "internal/lexer/token.h"
#include "internal/parser/predeclared.h"
#include "internal/runtime/value.h"

namespace brumo::parser {
struct Program;
struct Block;
struct FunctionParam;
}  // namespace brumo::parser

namespace brumo::bytecode {

// One byte: the opcode. The numbers are the encoding.
enum Op : uint8_t {
#define BRUMO_OP(name, ...) name,
#include "internal/bytecode/opcodes.def"
#undef BRUMO_OP
  opCount
};

// The mnemonic of an opcode byte, "UNKNOWN" for bytes without one.
std::string_view String(Op op);

// Flags of BUILD_SLICE and BUILD_RANGE: which bounds were pushed.
inline constexpr uint8_t SliceFlagHasStart = 1;
inline constexpr uint8_t SliceFlagHasEnd = 2;
inline constexpr uint8_t RangeFlagHasStart = 1;
inline constexpr uint8_t RangeFlagHasEnd = 2;
// BUILD_CLASS operand for "no parent" and "no doc text". The pool never
// hands out this index, so it cannot collide with a constant.
inline constexpr uint16_t NoParentSentinel = 65535;

// The built-in functions that LOAD_BUILTIN and CALL_BUILTIN index.
inline constexpr const auto& BuiltinNames = parser::PredeclaredFunctions;
inline constexpr size_t BuiltinCount = sizeof BuiltinNames / sizeof BuiltinNames[0];

// The index of a built-in function's name, or nullopt.
std::optional<uint16_t> LookupBuiltin(std::string_view name);
bool IsBuiltin(std::string_view name);

// One variable of an enclosing function that a function captures.
struct UpvalueInfo {
  bool IsLocal = false;    // a slot of the directly enclosing function, else its upvalue
  uint16_t SourceIdx = 0;  // that slot or upvalue index
  std::string Name;
};

// One compiled function body. Made by Compile and never changed afterwards;
// function values of a run point at it, so the tree must outlive the run.
// The constants are script values: the record lives in traced memory
// (operator new), which keeps them reachable for the collector.
struct Function {
  std::string Name;
  int Arity = 0;  // declared parameters without the rest parameter
  bool HasRest = false;
  int NumLocals = 0;
  std::vector<UpvalueInfo> Upvalues;
  std::vector<runtime::Value> Constants;
  std::vector<uint8_t> Code;
  std::vector<uint16_t> LineTable;  // one line per code byte
  std::vector<std::unique_ptr<Function>> NestedFunctions;
  // The parameters and body in the syntax tree (null for the top level and
  // for default-value functions).
  const std::vector<parser::FunctionParam>* Params = nullptr;
  const parser::Block* Body = nullptr;
  std::string Doc;
  std::string SourceFile;
  std::vector<std::string> LocalNames;  // by slot; "" for a slot without a name
  std::vector<bool> ParamHasDefault;
  std::vector<std::unique_ptr<Function>> DefaultValues;  // "<default>" functions, null elsewhere
  // The hidden step slots of für loops: the machine refuses a step of 0
  // when it is stored there, so such a loop fails instead of never ending.
  std::vector<uint16_t> StepSlots;
  // Offsets of the LOAD_MEMBER and BUILD_SLICE instructions that unpack a
  // map or list pattern: there the value must be a map or a list, as the
  // pattern demands, instead of binding nichts.
  std::vector<uint32_t> PatternSites;
  // Offsets of the CALL_BUILTIN als_text instructions that turn a part of
  // an interpolated text into text: they convert with the built-in itself,
  // whatever the program binds to the name als_text.
  std::vector<uint32_t> InterpolationSites;
  // The machine's memo of where each name constant was last found among
  // the globals: the binding and the array of bindings it lies in, which
  // the memo keeps alive. A binding stays where it is while the globals
  // keep that array; empty until it runs.
  struct GlobalPlace {
    const void* Items = nullptr;
    void* Binding = nullptr;
  };
  mutable std::vector<GlobalPlace> GlobalPlaces;
  // The machine's memo for each name constant used as a member or class
  // name: where a field of that name was last found (its key record and
  // place), the class whose methods were found not to include it, the
  // method last found for a class, and the constructor of the class last
  // made under that name. Classes never change their methods, and the memo
  // keeps them alive, so a class pointer that matches is still that class.
  struct MemberSite {
    const runtime::String* Key = nullptr;
    uint32_t Place = 0;
    const runtime::Class* NoMethodClass = nullptr;
    const runtime::Class* MethodClass = nullptr;
    runtime::Function* Method = nullptr;
    const runtime::Class* CtorClass = nullptr;
    runtime::Function* Ctor = nullptr;
    // The module last asked for this name, and where its environment keeps
    // the exported binding (a place that never changes) and its name's
    // bytes there.
    const runtime::Module* ModuleOf = nullptr;
    uint32_t ModulePlace = 0;
    const char* ModuleName = nullptr;
  };
  mutable std::vector<MemberSite> MemberSites;
  // The machine's own copy of Code, with some runs of instructions fused
  // into one; the same length and operands. Empty until it runs.
  mutable std::vector<uint8_t> RunCode;
  // Whether the code may put a spread on the stack (it has a SPREAD, or
  // bytes the machine could not read through): only then can a call's
  // arguments hold one. Set with RunCode.
  mutable bool MaySpread = true;
  // The machine's memo of the most values the code holds on the stack at
  // once; -1 until it first runs.
  mutable int64_t StackNeed = -1;
  // The machine's last return-kind scan of this body that asked about no
  // other function: it depends only on the argument kinds (one byte each
  // in LiftKinds), so each new closure of the body takes it unscanned.
  mutable bool LiftKnown = false;
  mutable uint8_t LiftArgc = 0;
  mutable bool LiftWall = false;
  mutable int32_t LiftJoined = 0;
  mutable uint64_t LiftKinds = 0;
  // The machine's memo of the last function value of this body found to
  // run in a frame of its loop (no rest parameter, a return-kind outcome
  // that leaves results as they are: neither changes once known), and,
  // set with it, where the fused code starts and the slots a frame needs.
  mutable const void* InPlaceFn = nullptr;
  mutable const uint8_t* RunStart = nullptr;
  mutable size_t FrameRoom = 0;
};

// A new function with its name and source file set.
std::unique_ptr<Function> NewFunction(std::string name, std::string sourceFile);

// The error of the compiler (also carries a number literal's own error).
struct CompileError {
  lexer::Position Pos;
  std::string Message;
  // "file:line:column: message", or "Zeile %d, Spalte %d: %s" without a file.
  std::string Error() const;
};

// Compiles a program into its top-level function "<top-level>", or the
// first error. `sourceFile` goes into every function for run-time positions.
base::Result<std::unique_ptr<Function>, CompileError> Compile(const parser::Program& prog,
                                                              std::string_view sourceFile);

// The text listing of a function and all its nested functions.
std::string Disassemble(const Function& fn);
// The listing as indented JSON, without a final line break.
base::Result<std::string> MarshalJSON(const Function& fn);

}  // namespace brumo::bytecode
