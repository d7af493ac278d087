// compiler_internal.h — the code generator's state, shared by the files
// that generate code by concern: compiler.cpp (driver, declarations,
// functions), compiler_stmt.cpp (statements and control flow),
// compiler_expr.cpp (expressions and operators), compiler_call.cpp (calls
// and built-ins) and compiler_interp.cpp (text forms and interpolation).
#pragma once

#include "internal/base/format.h"
#include "internal/llvm/infer/infer.h"
#include "internal/llvm/infer/services.h"
#include "internal/llvm/llvm.h"
#include "internal/llvm/messages.h"
#include "internal/parser/walk.h"

#include <llvm/IR/BasicBlock.h>
#include <llvm/IR/Constants.h>
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/Intrinsics.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Module.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brumo::llvm {

using infer::BrumoType;

// The prefix of every user function's symbol.
inline constexpr std::string_view UserFunctionPrefix = "brumo.fn.";

struct Typed {
  ::llvm::Value* V = nullptr;
  BrumoType T = infer::TypUnbekannt;
};

using ExprResult = base::Result<Typed, CompileError>;
using StmtResult = base::Result<void, CompileError>;

inline CompileError unsupported(const parser::Node& n, const std::string& detail) {
  return CompileError{n.Pos(), std::string(msg::Unsupported) + detail};
}

inline CompileError notGenerated(const parser::Node& n, std::string_view what) {
  return unsupported(n, base::Format(msg::NotGeneratedYet, what));
}

// Whether a statement list holds a versuche anywhere in its blocks.
bool containsTry(const std::vector<parser::StatementPtr>& list);

// The call wert.als_liste(x) that E is; null for any other node.
const parser::CallExpression* asListCall(const infer::ProgramInfo& pi, const parser::Node* e);

// The runtime's own functions that generated code may call, one for each
// row of runtime.def.
enum class RuntimeFn : int {
#define BRUMO_RUNTIME(result, name, params) name,
#include "internal/llvm/bridge/runtime.def"
#undef BRUMO_RUNTIME
};

// The element kind code of a typed list's slots (bridge.h).
int64_t slotKindOf(infer::BrumoType elem);

class Compiler {
 private:
  // The runtime variant the imports ask for: marker global, base-folder call.
  bool markVariant(CompileError& conflict);
  bool windowModule = false;
  // Run's stages; Run puts a missing type record before their result.
  base::Result<std::string, CompileError> generate();

 public:
  Compiler(infer::ProgramInfo& pi)
      : pi(pi), mod(std::make_unique<::llvm::Module>("brumo", ctx)), b(ctx) {}

  base::Result<std::string, CompileError> Run();
  // The folder relative asset paths of gui, grafik and klang programs
  // resolve against; empty for none.
  std::string BaseDir;
  // Whether an expression without the walker's type record fails the build
  // (inferExprType) instead of taking a stand-in type.
  bool StrictTypeRecords = false;
  // The user modules the program was expanded from: an error raised in one
  // of them names its file, relative to BaseDir when it lies below it.
  std::vector<std::string> ModuleFiles;

  // The runtime functions generated code may declare (every row of
  // runtime.def and of the binding table), with their IR types.
  std::vector<RuntimeDeclaration> Declarations();

 private:
  // The runtime functions this build calls, declared once.
  struct Bridges {
    ::llvm::Function *sagInt, *sagBool, *sagKomma, *sagText, *throwOverflow, *throwDivZero,
        *throwModZero, *runWithUnwind, *longjmpTop, *thrownActiveLoad, *emitGcStats, *stringCreate,
        *stringConcatN, *stringConcat, *stringLaenge, *frage, *textGanz, *textBool, *textKomma,
        *thrownHandleLoad, *thrownClear, *tryPush, *tryPop, *setjmp, *sagFehler, *fehlerNachricht,
        *fehlerZeile, *fehlerSpalte, *ganzFromKomma, *strAlsGanz, *strAlsKomma, *dezimalFromString,
        *dezimalFromGanz, *dezimalFromKomma, *dezimalFromText, *dezimalAdd, *dezimalSub,
        *dezimalMul, *dezimalDiv, *dezimalMod, *dezimalNeg, *ganzFromDezimal, *kommaFromDezimal,
        *sagDezimal, *textDezimal, *sagNichts, *stringEqual, *stringCompare, *dezimalLt, *dezimalLe,
        *dezimalGt, *dezimalGe, *dezimalEq, *textFehler, *throwStepZero, *throwNotCallable,
        *defaultUnwind, *classAlloc, *classAllocPlain, *classNew, *classNewPlain,
        *throwMemberOnNichts, *throwCompareClasses, *raise, *sagListObjects, *wertTyp;
    ::llvm::Value *opPlus, *opMinus, *opStar, *opDiv;
  };

  void declareBridges();
  // Module calls and constants (compiler_module.cpp).
  void declareStdlibBridges();
  ::llvm::Type* bridgeParamType(BrumoType t);
  ::llvm::Type* bridgeReturnType(BrumoType t);
  std::optional<std::string> stdlibTarget(const parser::MemberExpression& m);
  ::llvm::Value* entryFlag(std::string_view name);
  ExprResult bridgeArg(const parser::Node& at, BrumoType param, Typed v);
  ExprResult buildVariadicList(const std::vector<parser::ExpressionPtr>& args, BrumoType elem);
  ::llvm::Constant* stdlibDefaultArg(BrumoType t);
  ExprResult compileStdlibCall(const parser::CallExpression& c, const parser::MemberExpression& m,
                               const std::string& module);
  ::llvm::Value* appendCallTail(const parser::CallExpression& c, const infer::StdlibSig& sig,
                                std::vector<::llvm::Value*>& args);
  ExprResult compileGeldBinary(const parser::Expression& at, parser::Operator op, Typed l, Typed r);
  ExprResult compareGeld(const parser::Node& at, parser::Operator op, Typed l, Typed r);
  ExprResult removeForeignValue(::llvm::Function* fn, const std::vector<Typed>& values);
  ExprResult compileListeCall(const parser::CallExpression& c, const infer::StdlibSig& sig,
                              ::llvm::Function* fn, std::vector<Typed>& values);
  bool isStdlibConstAccess(const parser::MemberExpression& m);
  ExprResult compileStdlibConstAccess(const parser::MemberExpression& m);
  // A field of a response value (a.status, a.inhalt …): one call of its
  // accessor, declared on first use; null when `m` reads no response.
  std::optional<ExprResult> compileAntwortFieldRead(const parser::MemberExpression& m);
  // Declares a runtime function with the IR types of its row in
  // runtime.def, or returns the declaration already made.
  ::llvm::Function* declare(RuntimeFn fn);
  // The same for a symbol that runtime.def does not hold: a row of the
  // binding table, or a function of the C library or the collector.
  ::llvm::Function* declareSymbol(std::string_view name, ::llvm::Type* result,
                                  std::vector<::llvm::Type*> params);
  ::llvm::Function* declareSymbol(std::string_view name, ::llvm::FunctionType* type);
  ::llvm::Type* slotType(BrumoType t);

  StmtResult compileStatement(const parser::Statement& s);
  // Reads of a variable that may run before any of its declarations did
  // (compiler_declared.cpp): each tests the name's flag, which every
  // declaration of the name sets, and a clear flag ends the program with
  // the interpreters' error. The inference records which reads they are
  // and which captured variables keep their flag in their cell; this
  // takes the current body's records and makes its stack flags.
  void readDeclaredRecords();
  ::llvm::Value* cellDeclaredFlag(const std::string& name);
  bool capturedUnsure(const std::string& name) const;
  std::set<std::string> flaggedCells;  // of the current body
  void markDeclared(const std::string& name);
  // `assigned`: the read is a plain assignment's, whose message says to
  // declare the name.
  void checkDeclared(const parser::Identifier& id, bool assigned);
  std::unordered_set<const parser::Node*> uncertainReads;  // of the current body
  std::unordered_map<std::string, ::llvm::Value*> declaredFlags;
  // Top-level variables that a function, method or closure may read before
  // their declaration ran: the program's own code can run ahead of it, or it
  // stands inside a block. Each gets a module flag that its top-level
  // declarations set and that reads outside the top level test. Call after
  // defineGlobals.
  void defineGlobalDeclaredFlags();
  std::unordered_map<std::string, ::llvm::GlobalVariable*> globalDeclaredFlags;
  StmtResult compileStatements(const std::vector<parser::StatementPtr>& list);
  StmtResult compileTry(const parser::TryStatement& t);
  StmtResult compileIf(const parser::IfStatement& s);
  StmtResult compileWhile(const parser::WhileStatement& s);
  StmtResult compileFor(const parser::ForStatement& s);
  // The storage of a loop variable of slot type `type`: the name's storage
  // when it has that slot type (a top-level global included), else a slot
  // of its own; for a captured variable the slot that holds its cell.
  ::llvm::Value* loopSlotFor(const std::string& name, BrumoType type);
  // Where a loop reads and writes its variable now: the cell of a captured
  // variable, else `slot` from loopSlotFor.
  ::llvm::Value* loopPlace(const std::string& name, ::llvm::Value* slot);
  ::llvm::Value* slotFor(const std::string& name, BrumoType type);
  // Binds parameter `name` to its argument: in its cell when captured, else
  // in a slot whose first store is the argument.
  void bindParam(const std::string& name, BrumoType type, ::llvm::Value* arg);
  // The storage and facts of a variable the current function reads: its own
  // slot, or a top-level variable's global.
  struct Storage {
    ::llvm::Value* place = nullptr;
    const infer::VarInfo* info = nullptr;
  };
  Storage storageOf(const std::string& name);
  StmtResult declareFunctions();
  StmtResult defineGlobals();
  // Compiles the body of `fd` into `into`; its calls of itself call what
  // userFns names for it.
  StmtResult compileFunctionBody(const parser::FunctionDecl& fd, ::llvm::Function* into);
  // Recursion (compiler_recursion.cpp): a small function that calls itself
  // gets two copies of its body, f calling f.r1 calling f.r2 calling f, so
  // that the optimiser inlines two levels of recursion.
  StmtResult unrollRecursion(const parser::FunctionDecl& fd);
  StmtResult compileReturn(const parser::ReturnStatement& r);
  ExprResult compileUserCall(const parser::CallExpression& c, ::llvm::Function* fn,
                             const infer::FuncInfo& info);
  // Puts a test ahead of the body of `f`, one of the program's own
  // functions: with the stack below the runtime's limit, runaway recursion
  // is reported at the function's `pos` and the program ends, as in the
  // interpreters.
  void addStackCheck(::llvm::Function* f, const lexer::Position& pos);
  ::llvm::Constant* stackLimit = nullptr;
  ::llvm::Function* readStackPointer = nullptr;
  ::llvm::Value* stackPointerName = nullptr;
  // One argument for a parameter of type `param`: nichts, boxed, unboxed
  // or widened as the parameter needs.
  ExprResult compileArgument(BrumoType param, const parser::Expression& arg);
  static bool supported(BrumoType t) {
    return (t >= infer::TypGanzI64 && t <= infer::TypBoxedAntwort) || t == infer::TypBoxedDezimal ||
           t == infer::TypBoxedGeld ||
           (t >= infer::TypBoxedValue && t <= infer::TypBoxedListClass) ||
           (t >= infer::TypBoxedMapGanz && t <= infer::TypBoxedMapText) ||
           (t >= infer::TypNullableGanz && t <= infer::TypNullableClass) ||
           t == infer::TypClassInstance || t == infer::TypFunktion || infer::isNestedListType(t);
  }

  // Classes (compiler_class.cpp): per class the object's struct type, the
  // struct element of each field (by the model's field index), the
  // constructor, initialiser and name texts.
  struct ClassIR {
    ::llvm::StructType* object = nullptr;
    std::vector<unsigned> fieldSlot;
    ::llvm::Function* ctor = nullptr;
    ::llvm::Function* init = nullptr;
    // The class name as its file writes it, without a module's prefix,
    // and "<" + that name + ">"; nameSize counts the name's bytes.
    ::llvm::GlobalVariable* name = nullptr;
    ::llvm::GlobalVariable* defaultText = nullptr;
    int64_t nameSize = 0;
  };
  struct ConstructorContext {
    const infer::ClassSchema* schema = nullptr;
    ::llvm::Value* structPtr = nullptr;
  };
  using ClassResult = base::Result<const infer::ClassSchema*, CompileError>;
  struct MemberAccess {
    const infer::ClassSchema* cls = nullptr;
    const infer::FieldDecl* field = nullptr;
    ::llvm::Value* address = nullptr;  // of the field in the object
    ::llvm::Value* object = nullptr;   // the object's struct
  };
  // The bit of a field that a read may find unstored: set by each store,
  // tested by the reads the inference names (infer/stored_fields.cpp).
  void markStored(const infer::FieldDecl& f, ::llvm::Value* object);
  ::llvm::BasicBlock* branchUnstored(const infer::FieldDecl& f, ::llvm::Value* object);
  void checkStored(const infer::ClassSchema& cls, const infer::FieldDecl& f, ::llvm::Value* object,
                   const lexer::Position& pos);
  StmtResult lowerAllClasses();
  StmtResult compileClassNeu(const infer::ClassSchema& cls);
  StmtResult compileClassInit(const infer::ClassSchema& cls);
  StmtResult compileClassMethod(const infer::ClassSchema& cls, const infer::MethodDecl& m);
  // The record of a name: the current function's, else the top level's.
  const infer::VarInfo* varInfo(const std::string& name);
  // The receiver's class of a method call or field access the walker did
  // not record, from its record of the receiver, or the refusal of it.
  ClassResult classOfMemberReceiver(const parser::MemberExpression& m);
  ClassResult classOfFieldReceiver(const parser::MemberExpression& m);
  ClassResult classOfInstanceExpr(const parser::Expression& e, const lexer::Position& pos);
  base::Result<MemberAccess, CompileError> resolveMemberAccess(const parser::MemberExpression& m);
  // The object's struct from a handle that was tested not to be 0; a 0
  // raises the catchable member-on-nichts error at `pos`.
  ::llvm::Value* payloadOf(::llvm::Value* handle, std::string_view member,
                           const lexer::Position& pos, bool mayBeNull = true);
  ::llvm::Value* cString(std::string_view text);
  ::llvm::Value* emitMethodCall(const infer::ClassSchema& cls, const infer::MethodDecl& m,
                                ::llvm::Value* handle, std::vector<::llvm::Value*> args);
  ExprResult compileNewExpression(const parser::NewExpression& n);
  ExprResult compileMemberRead(const parser::MemberExpression& m);
  ExprResult compileMemberWrite(const parser::MemberExpression& m, Typed value);
  ExprResult compileMethodCall(const parser::CallExpression& c, const parser::MemberExpression& m);
  ExprResult compileClassArgs(const std::vector<parser::ExpressionPtr>& args,
                              const std::vector<BrumoType>& params,
                              std::vector<::llvm::Value*>& out);
  ExprResult compileSagInstance(const parser::Expression& arg, Typed v, const lexer::Position& pos);
  // sag of a liste<Klasse>: the runtime shows each object by its class name.
  ExprResult compileSagObjects(Typed list);
  // The names of the classes by class index, `count` of them.
  ::llvm::Value* classNames(int64_t& count);
  // liste.sortiert or liste.sortiere of a list of objects without a
  // comparison: objects have no natural order.
  ExprResult compileSortObjects(const parser::CallExpression& c, const std::string& func,
                                Typed list);
  ExprResult compileLaengeInstance(const parser::Expression& arg, Typed v,
                                   const lexer::Position& pos);
  ExprResult compileTyp(const parser::CallExpression& c);
  // The text of an object: its als_text, or "<" + class + ">"; "nichts" for 0.
  ExprResult instanceText(const infer::ClassSchema& cls, ::llvm::Value* handle);
  // The text of an object of `cls` or a subclass, chosen by its own class.
  ExprResult objectText(const infer::ClassSchema& cls, ::llvm::Value* handle);
  // A caught value's text and class name, dispatched on the tag at run time.
  ::llvm::Function* caughtSwitch(
      std::string_view name,
      const std::function<::llvm::Value*(const infer::ClassSchema&, ::llvm::Value*)>& perClass,
      const std::function<::llvm::Value*(::llvm::Value*)>& other);
  ::llvm::Function* caughtTextFn();
  ::llvm::Function* caughtTypFn();
  // `at` is the first read, named by an error of a field's text form.
  ::llvm::Function* caughtMessageFn(const parser::Node& at);
  ::llvm::Function* caughtPositionFn(const std::string& name);
  const infer::FieldDecl* caughtField(const infer::ClassSchema& cls, ::llvm::Value* h,
                                      std::string_view name, ::llvm::Value*& value,
                                      bool nichtsIfUnset = false);
  bool isCatchVar(const parser::Expression& e);
  ExprResult compileInstanceComparison(const parser::BinaryOp& op, Typed l, Typed r);
  // The magic method an equality (gleicht, else vergleicht_mit) or an
  // ordering (vergleicht_mit) of an object of `cls` runs; null for none.
  const infer::MethodDecl* comparisonMethod(const infer::ClassSchema& cls, bool equality);
  std::optional<CompileError> magicGuardCanFail(const parser::BinaryOp& op,
                                                const infer::ClassSchema& left, bool equality);
  // Calls the left object's own comparison method with r when r has the
  // layout of the method's declaring class; otherwise branches to `other`.
  // An equality gives i1, an ordering vergleicht_mit's i64.
  ::llvm::Value* callMagicGuarded(const infer::ClassSchema& cls, bool equality, ::llvm::Value* l,
                                  ::llvm::Value* r, ::llvm::BasicBlock* other);
  bool hasSubclasses(const infer::ClassSchema& cls);
  // The name (C string, byte count) of the class of the object behind
  // `handle` (of `cls` or a subclass); `cls`'s name for handle 0.
  std::pair<::llvm::Value*, ::llvm::Value*> objectClassCName(const infer::ClassSchema& cls,
                                                             ::llvm::Value* handle);
  // The class tag of the object behind `handle` (not 0).
  ::llvm::Value* tagOf(::llvm::Value* handle);
  // Whether the object behind `handle` (not 0) is of `cls` or a subclass.
  ::llvm::Value* hasLayoutOf(const infer::ClassSchema& cls, ::llvm::Value* handle);
  ExprResult compileSuperCall(const parser::SuperCallExpression& s);
  ExprResult compileSafeAccess(const parser::MemberExpression& m, const parser::CallExpression* c);
  StmtResult compileThrow(const parser::ThrowStatement& t);

  std::unordered_map<std::string, ClassIR> classIR;
  // The virtual tables of all classes, one row per tag, as many slots a
  // row as the largest table has.
  ::llvm::GlobalVariable* vtables = nullptr;
  ::llvm::ArrayType* vtablesType = nullptr;
  std::unordered_map<std::string, ::llvm::Function*> classMethodFns;  // by methodFuncKey
  std::optional<ConstructorContext> ctorContext;
  const infer::ClassSchema* ownerClass = nullptr;
  int safeCounter = 0;
  // Set while the arguments of a module function that changes a list in
  // place are lowered: a typed list is passed as it is, not as a copy.
  bool inPlaceListArg = false;
  ::llvm::Function* caughtText = nullptr;
  ::llvm::Function* caughtTyp = nullptr;
  ::llvm::Function* caughtMessage = nullptr;
  ::llvm::Function* caughtLine = nullptr;
  ::llvm::Function* caughtColumn = nullptr;
  ::llvm::GlobalVariable* classNameTable = nullptr;  // the names by class index
  // The runtime functions of lists, maps and boxed values, by value kind:
  // ganz, wahrheit, komma, handle (see valueKind).
  struct CollectionBridges {
    ::llvm::Function *listAppend[4], *listGet[4], *mapSet[4], *mapSetIfAbsent[4],
        *mapGetUnchecked[4], *mapGetOr[4], *mapGetOptional[4], *sagList[4], *sagMap[4],
        *listPromote[4];
    ::llvm::Function *listCreate, *listLaenge, *mapCreate, *mapLaenge, *mapKeysSnapshot,
        *mapGetBoxed, *wertNichts, *wertGanz, *wertKomma, *wertBool, *wertText, *wertBytes,
        *wertListe, *wertKarte, *wertIstNichts, *alsGanz, *alsKomma, *alsBool, *alsText, *alsBytes,
        *alsListe, *alsKarte, *textBoxed, *sagBoxed, *sagListAny, *sagMapAny, *sagListListText,
        *sagListMapAny, *sagListNested, *sagBytes, *textBytes, *bytesLaenge, *sagZeit, *textZeit,
        *byteListFill, *byteListIndexError, *splitBegin, *splitPiece, *mapSlotGanz;
  };
  void declareCollectionBridges();
  // Value kinds of the selectors: 0 ganz, 1 wahrheit, 2 komma, 3 handle;
  // -1 for a type that crosses no collection call.
  static int valueKind(BrumoType t);

  // Lists (compiler_list.cpp).
  ExprResult compileListLiteral(const parser::Expression& e);
  ExprResult compileIndex(const parser::IndexExpression& ix);
  base::Result<::llvm::Function*, CompileError> listGetForList(BrumoType listType,
                                                               const lexer::Position& pos);
  // The null and bounds check of one inline list access, its blocks named
  // `name` + ".chk"/".fast"/".slow" and numbered n: the builder is left in
  // the fast block, after the address of the slot; the slow block (a null
  // list or an index outside it) is empty, for the caller to fill.
  struct ListAccess {
    ::llvm::BasicBlock* fast = nullptr;
    ::llvm::BasicBlock* slow = nullptr;
    ::llvm::Value* slot = nullptr;
    int n = 0;
  };
  ListAccess emitListAccess(::llvm::Value* list, ::llvm::Value* index, std::string_view name);
  // The guarded address of slot `index`; a bad index unwinds at once.
  base::Result<::llvm::Value*, CompileError> emitListSlotPtrNative(BrumoType listType,
                                                                   ::llvm::Value* list,
                                                                   ::llvm::Value* index,
                                                                   const lexer::Position& pos);
  // The element at `index`: unwinding at once on a bad index with
  // `throwOnOOB`, else the runtime's fall-back value and a pending error.
  ExprResult emitListGetNative(BrumoType listType, ::llvm::Value* list, ::llvm::Value* index,
                               const lexer::Position& pos, bool throwOnOOB);
  // The length of a list or bytes value (0 for the null handle), inline.
  ::llvm::Value* emitLen8Native(::llvm::Value* handle, std::string_view what);
  // Gives a load or store of a list object's field, or of one of its slots,
  // an access tag of its own: the fields and the slot array never overlap,
  // so that a loop that stores into slots keeps the length and the slot
  // address in registers.
  enum class ListField { Kind, Len, Cap, Data, Slot };
  ::llvm::Instruction* tagList(::llvm::Instruction* access, ListField field);
  // liste.hänge_an(list, raw) on a typed list of slot kind `kind`: a store
  // into the next slot while the list has room and holds that kind, else the
  // runtime's append.
  void emitTypedAppend(::llvm::Function* append, ::llvm::Value* list, ::llvm::Value* raw,
                       int64_t kind);
  // bytes.byte_bei(b, i) inline; `fallback` is the bound runtime function.
  ExprResult emitBytesByteBeiNative(::llvm::Function* fallback, ::llvm::Value* bytes,
                                    ::llvm::Value* index, const lexer::Position& pos);
  ExprResult compileListIndexAssign(const parser::IndexExpression& ix, const parser::Assignment& a,
                                    BrumoType targetType);
  StmtResult compileForEach(const parser::ForEachStatement& s);
  // The confined element type of a liste<beliebig> variable; 0 for none.
  BrumoType confinedElemType(const parser::Expression& e);

  // Truth-value lists private to one function (compiler_bytelist.cpp): a
  // liste<wahrheit> made by liste.gefüllt that never leaves the function's
  // own index reads, index writes and länge gets a pointer-free block of
  // one byte per element; its address and length live in two entry-block
  // slots, which keep the block reachable for the collector.
  struct ByteList {
    ::llvm::Value* data = nullptr;  // ptr slot: the block
    ::llvm::Value* len = nullptr;   // i64 slot: the length
  };
  std::unordered_map<std::string, ByteList> byteLists;  // of the current function
  // Chooses the byte lists of a body about to be compiled (the current
  // function's; every other list keeps its list object).
  void findByteLists(const std::vector<parser::StatementPtr>& body);
  bool byteListAdmitted(const std::string& name, const std::vector<parser::StatementPtr>& body);
  bool isByteListFill(const parser::Expression* e);
  bool isByteListLength(const parser::CallExpression& c, const std::string& name);
  // The byte list a plain name stands for; null for anything else.
  const ByteList* byteListOf(const parser::Expression& e);
  ExprResult storeByteListFill(const ByteList& l, const parser::Expression& value);
  StmtResult compileForEachByteList(const parser::ForEachStatement& s, const ByteList& l);
  ::llvm::Value* byteListLength(const ByteList& l);
  base::Result<::llvm::Value*, CompileError> byteListSlot(const ByteList& l, Typed index,
                                                          const lexer::Position& pos);
  ExprResult compileByteListRead(const ByteList& l, const parser::IndexExpression& ix);
  ExprResult compileByteListWrite(const ByteList& l, const parser::IndexExpression& ix,
                                  const parser::Assignment& a);

  // Maps and coalescing (compiler_map.cpp).
  ExprResult compileMapLiteral(const parser::MapLiteral& m);
  ExprResult compileMapOptionalGet(const parser::IndexExpression& ix, Typed map);
  ExprResult compileMapIndexAssign(const parser::IndexExpression& ix, const parser::Assignment& a);
  // m[k] = (m[k] ?? d) + e on a map of ganz: one lookup of the entry.
  bool isMapCountUpdate(const parser::IndexExpression& ix, const parser::Assignment& a);
  ExprResult compileMapCountUpdate(const parser::IndexExpression& ix, const parser::Assignment& a);
  StmtResult compileForEachMap(const parser::ForEachStatement& s, Typed map);
  // The typed list X of a loop collection wert.als_liste(X); null otherwise.
  const parser::Expression* typedListOfAsList(const parser::Expression& e);
  // wiederhole over text.zerlegt(…) written in place: a piece per round.
  const parser::CallExpression* splitLoopCall(const parser::ForEachStatement& s);
  StmtResult compileForEachPiece(const parser::ForEachStatement& s,
                                 const parser::CallExpression& split);
  ExprResult compileMapCoalesce(const parser::CoalesceOp& c);
  ExprResult compileNullableCoalesce(const parser::Expression& lhs, const parser::Expression& def,
                                     BrumoType elemT, const lexer::Position& pos);
  ExprResult compileBoxedValueCoalesce(const parser::CoalesceOp& c);
  ExprResult compileNullableCoalesceAssign(const parser::Identifier& id,
                                           const parser::Assignment& a);
  ExprResult compileMapCoalesceAssign(const parser::IndexExpression& ix,
                                      const parser::Assignment& a);
  // The entry of a karte<beliebig> after storing `value` where it is missing
  // or nichts.
  ::llvm::Value* storeIfNichts(::llvm::Value* map, ::llvm::Value* key, ::llvm::Value* value,
                               const lexer::Position& pos);
  // A boxed value into a map or list the code takes for boxed storage,
  // checked by the runtime against the slots the container really holds;
  // listSlotOfBoxed gives the word to store in the list's slot.
  void emitMapSetBoxed(::llvm::Value* map, ::llvm::Value* key, ::llvm::Value* value,
                       const lexer::Position& pos);
  ::llvm::Value* listSlotOfBoxed(::llvm::Value* list, ::llvm::Value* value,
                                 const lexer::Position& pos, bool filled);
  // Branches to `yes` when the list or map object holds boxed values (its
  // first slot, at the data pointer in word `dataWord`, is one), else to
  // `no`; `filled`: the object is known to exist and hold a slot.
  void branchOnBoxedSlots(::llvm::Value* handle, uint64_t dataWord, bool filled,
                          ::llvm::BasicBlock* yes, ::llvm::BasicBlock* no);
  // The function of one selector table for a value type, or the message.
  base::Result<::llvm::Function*, CompileError> selectByKind(::llvm::Function* const table[4],
                                                             BrumoType t, bool takesBoxed,
                                                             std::string_view message,
                                                             const lexer::Position& pos);

  // Boxed values (compiler_box.cpp).
  base::Result<::llvm::Value*, CompileError> boxValueForHeterogeneousMap(
      BrumoType vT, ::llvm::Value* v, const lexer::Position& pos);
  ExprResult emitBoxedValueCast(BrumoType targetT, ::llvm::Value* bvVal,
                                const lexer::Position& pos);
  ExprResult unboxValueForTypedParam(BrumoType targetT, ::llvm::Value* bvVal,
                                     const lexer::Position& pos);
  // Whether storing VALUE (of type FROM) into a TARGET variable would copy a
  // typed list that another name still reaches; that list's type if so.
  std::optional<BrumoType> copiesSharedList(BrumoType target, BrumoType from,
                                            const parser::Expression& value);
  // T when VALUE (of type T) is a typed list that may be one a name, field,
  // element or call already holds: a built program would box it as a copy.
  std::optional<BrumoType> existingTypedList(BrumoType t, const parser::Expression& value);
  // A value flowing into a place of type `target`: boxed, promoted,
  // unboxed or widened as the place needs.
  ExprResult coerce(BrumoType target, Typed v, const lexer::Position& pos);
  // The static type of an expression without generating code: the type the
  // inference's walker recorded for it. The walker types every expression
  // it admits, so a missing record is a fault of the inference: with
  // StrictTypeRecords the first one becomes the build's internal error
  // (Run returns it); otherwise `unrecorded` stands in, ganz by default as
  // for a variable still unknown at the end of the inference, or the type
  // a value comes back as where the caller has the value already.
  BrumoType inferExprType(const parser::Expression& e, BrumoType unrecorded = infer::TypGanzI64);
  std::optional<CompileError> missingTypeRecord;
  // sag, länge and text forms of collections and boxed values; null when
  // the type is none of them.
  ::llvm::Function* sagFunctionFor(BrumoType t);
  ::llvm::Value* emitLength(Typed v);
  // The nullable value holding `payload`, or nichts when it is null.
  ::llvm::Value* nullableOf(BrumoType type, ::llvm::Value* payload) {
    ::llvm::Type* t = slotType(type);
    if (payload == nullptr) return ::llvm::Constant::getNullValue(t);
    ::llvm::Value* v = b.CreateInsertValue(::llvm::UndefValue::get(t), b.getInt8(1), 0);
    return b.CreateInsertValue(v, payload, 1);
  }
  ExprResult compileSagNullable(Typed v);
  // A value stored where `target` is expected: ganz widens to komma and to
  // dezimal, as the inference allows.
  ::llvm::Value* convertTo(BrumoType target, Typed v) {
    if (infer::isNullable(target) && v.T != target) {
      return nullableOf(target, v.T == infer::TypNichts ? nullptr : v.V);
    }
    if (v.T != infer::TypGanzI64) return v.V;
    if (target == infer::TypKommaF64) return b.CreateSIToFP(v.V, b.getDoubleTy());
    if (target == infer::TypBoxedDezimal) return b.CreateCall(br.dezimalFromGanz, {v.V});
    return v.V;
  }
  ExprResult compileDezimalLiteral(const parser::NumberLiteral& n);
  ExprResult compileDezimalBinary(const parser::Expression& at, parser::Operator op, Typed l,
                                  Typed r);
  StmtResult compileBinding(const parser::Statement& s, const std::string& name,
                            const parser::Expression* value);
  ExprResult compileExpression(const parser::Expression& e);
  ExprResult compileNumber(const parser::NumberLiteral& n);
  ExprResult compileString(std::string_view text);
  ExprResult compileSumChain(const parser::BinaryOp& top);
  // One new text of the handles in `texts` (at least two), in order.
  ::llvm::Value* joinTexts(const std::vector<::llvm::Value*>& texts);
  // A handle made by `make` on the first pass only and kept in a global the
  // collector scans, for objects that never change (literals).
  ::llvm::Value* emitMadeOnce(std::string_view name, const std::function<::llvm::Value*()>& make);
  ExprResult compileIdentifier(const parser::Identifier& id);
  ExprResult compileBinary(const parser::Expression& at, parser::Operator op, Typed l, Typed r);
  ExprResult compileUnary(const parser::UnaryOp& u);
  ExprResult compileCall(const parser::CallExpression& c);
  ExprResult compileAssignment(const parser::Assignment& a);
  ExprResult compileNumConversion(const parser::CallExpression& c, BrumoType target);
  ExprResult compileSagParts(const parser::CallExpression& c);
  // The text form of the value of `e`, as an interpolation part shows it.
  ExprResult compileTextOf(const parser::Expression& e);
  ExprResult textOf(const parser::Node& at, Typed v);
  ExprResult textOfNullable(Typed v);
  ExprResult compileInterpolation(const parser::InterpolatedString& s);

  // Conditions and comparisons give an i1.
  ExprResult compileCondition(const parser::Expression& e);
  ExprResult compileComparison(const parser::BinaryOp& op);
  ExprResult compileLogical(const parser::LogicalOp& op);
  ExprResult compareValues(const parser::Node& at, parser::Operator op, Typed l, Typed r);
  ExprResult compareNullables(const parser::Node& at, parser::Operator op, Typed l, Typed r);
  // A runtime predicate's i8 as an i1, negated for "!=".
  ::llvm::Value* predicate(::llvm::Function* fn, ::llvm::Value* l, ::llvm::Value* r, bool negate);

  // l op r through the checked intrinsic `id`, raising the overflow error
  // at pos; `accumulate` for the running total of a compound assignment.
  ::llvm::Value* ganzWithOverflow(::llvm::Intrinsic::ID id, ::llvm::Value* l, ::llvm::Value* r,
                                  ::llvm::Value* op, const lexer::Position& pos,
                                  bool accumulate = false);
  ::llvm::Value* ganzDiv(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos);
  ::llvm::Value* ganzMod(::llvm::Value* l, ::llvm::Value* r, const lexer::Position& pos);
  // Raises through `thrower` when `cond` holds and unwinds; code goes on in
  // the other branch.
  void raiseIf(::llvm::Value* cond, std::string_view name, ::llvm::Function* thrower,
               std::vector<::llvm::Value*> args);
  // After a call that may raise: unwind when an error is pending.
  void checkPending();
  // The line a raise reports: the line in its low 32 bits, and above them
  // the number (from 1) of the module file it lies in, 0 for the program's
  // own file, so that the report names the file (fileTable).
  ::llvm::Value* line(const lexer::Position& p) { return b.getInt64(lineCode(p)); }
  int64_t lineCode(const lexer::Position& p);
  // Hands the runtime the names of the module files that lineCode numbered.
  void emitFileTable();
  std::vector<std::string> numberedFiles;  // names as reported, in number order
  std::unordered_map<std::string_view, int64_t> fileNumbers;
  ::llvm::Value* column(const lexer::Position& p) { return b.getInt64(p.Column); }
  ::llvm::Value* toKomma(Typed v) {
    return v.T == infer::TypGanzI64 ? b.CreateSIToFP(v.V, b.getDoubleTy()) : v.V;
  }
  // Variables of a function that holds a versuche are read and written as
  // volatile, so that the handler sees what the body stored before the
  // jump; every other function keeps them in registers.
  ::llvm::LoadInst* load(::llvm::Type* t, ::llvm::Value* place, const ::llvm::Twine& name = "") {
    return b.CreateLoad(t, place, volatileSlots, name);
  }
  void store(::llvm::Value* v, ::llvm::Value* place) { b.CreateStore(v, place, volatileSlots); }
  // The blocks of one construct share one number, drawn from the counter of
  // their family: "if.then.1", "if.else.1", "if.exit.1", then "if.then.2".
  struct BlockFamily {
    Compiler& c;
    std::string family;
    int n;
    ::llvm::BasicBlock* operator()(std::string_view role) const {
      return ::llvm::BasicBlock::Create(c.ctx, base::Format("%s.%s.%d", family, role, n),
                                        c.current);
    }
  };
  BlockFamily blocks(std::string_view family) {
    return BlockFamily{*this, std::string(family), ++familyCounters[std::string(family)]};
  }
  // The number the next construct of `family` will get.
  int nextInFamily(std::string_view family) {
    auto it = familyCounters.find(std::string(family));
    return (it == familyCounters.end() ? 0 : it->second) + 1;
  }

  // Closures (compiler_closures.cpp).
  ::llvm::Function* gcMalloc();
  // A new cell for a value of type t, made where `at` stands; `flagged`
  // adds room for the declared flag (compiler_declared.cpp).
  ::llvm::Value* newCell(BrumoType t, ::llvm::IRBuilder<>& at, bool flagged = false);
  // The declared flag of a flagged cell.
  ::llvm::Value* cellFlag(::llvm::Value* cell);
  // The entry-block slot that holds the cell of a captured variable of the
  // current function, made with its first cell on first use; null for a
  // variable that lives in a plain slot.
  ::llvm::Value* ensureCell(const std::string& name);
  // The cell of a captured variable, loaded here; null when not captured.
  ::llvm::Value* cellOf(const std::string& name);
  // Gives a captured variable a new cell holding `init` (its current value
  // when null).
  void renewCell(const std::string& name, ::llvm::Value* init);
  // A binding that the inference marks as making a new cell after its
  // first run (infer::Binding): from its second run on, the variable gets a
  // new cell before its value is computed, so that closures made after
  // different runs keep their own; `boundFlags` says whether it ran.
  void openBinding(const parser::Node& at, const std::string& name);
  void closeBinding(const std::string& name);
  std::unordered_map<std::string, ::llvm::Value*> boundFlags;  // of the current body
  ::llvm::FunctionType* closureFnType(const infer::FuncInfo& info);
  std::vector<std::string> closureNames();
  StmtResult declareClosures();
  StmtResult compileClosureBodies();
  ::llvm::Instruction* closureWord(::llvm::Instruction* access);
  ExprResult compileClosureValue(const std::string& key, const parser::Node& at);
  ExprResult compileFunctionLiteral(const parser::FunctionLiteral& f);
  StmtResult compileNestedFunctionDecl(const parser::FunctionDecl& d);
  // The closure handle, after a check that raises "nichts ist nicht
  // aufrufbar" at pos for the handle 0 (a function variable never stored).
  // Loop variables that replace a variable of another type (the inference
  // records them): every body starts with the variables the names denote
  // before such loops, and each such loop binds its own in a new slot.
  void startRetypedLoopVars();
  void enterRetypedLoopVars(const parser::Statement& loop);
  ::llvm::Value* callableHandle(::llvm::Value* handle, const lexer::Position& pos);
  ExprResult compileIndirectCall(const parser::CallExpression& c, const parser::Identifier& id,
                                 const infer::VarInfo& var);
  // Function arguments of module calls (compiler_ho.cpp).
  ExprResult buildHOArgHandle(const parser::Expression& arg, const infer::StdlibSig& sig);
  ExprResult buildHOArgBaseHandle(const parser::Expression& arg, const infer::StdlibSig& sig);
  std::vector<::llvm::Type*> hoArgParamTypes(const infer::StdlibSig& sig);
  ::llvm::Function* topLevelEnvAdapter(::llvm::Function* fn,
                                       const std::vector<::llvm::Type*>& params);
  ::llvm::Value* buildZeroCellClosure(::llvm::Function* code);
  // A top-level function as a function value: a block without cells whose
  // code has the closure calling convention and calls the function.
  ::llvm::Value* topLevelFunctionValue(const std::string& name);
  ::llvm::Function* boolEnvShim(const std::vector<::llvm::Type*>& params);
  ::llvm::Value* wrapBoolHandle(::llvm::Value* inner, const std::vector<::llvm::Type*>& params);

  infer::ProgramInfo& pi;
  ::llvm::LLVMContext ctx;
  std::unique_ptr<::llvm::Module> mod;
  ::llvm::IRBuilder<> b;
  Bridges br{};
  CollectionBridges cb{};
  int nativeReadCounter = 0;
  ::llvm::MDNode* listTags[5] = {};
  int coalesceCounter = 0;
  int unboxCounter = 0;
  ::llvm::Function* current = nullptr;  // the function being built
  infer::FuncInfo* currentInfo = nullptr;
  // Top-level variables that functions use live in module globals.
  std::unordered_map<std::string, ::llvm::GlobalVariable*> globals;
  std::unordered_map<std::string, ::llvm::Function*> userFns;
  // Bound module functions by runtime symbol, declared once per module.
  std::unordered_map<std::string, ::llvm::Function*> stdlibBridges;
  ::llvm::BasicBlock* entry = nullptr;
  std::unordered_map<std::string, ::llvm::Value*> locals;  // slots of the current function
  // Names of `locals` whose slot holds the address of a heap cell: the
  // captured variables of the current function.
  std::set<std::string> cellVars;
  std::unordered_map<::llvm::Function*, ::llvm::Function*> hoTopAdapters;
  std::unordered_map<::llvm::Function*, ::llvm::Function*> valueAdapters;
  std::unordered_map<std::string, ::llvm::Function*> hoBoolShims;
  bool volatileSlots = false;
  int stringCounter = 0;
  std::unordered_map<std::string, int> familyCounters;
};

}  // namespace brumo::llvm
