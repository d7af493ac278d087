// Forward declarations of the runtime's types for headers of other folders
// that only pass them by pointer or reference.
#pragma once

#include <cstdint>

namespace brumo::numbers {
struct BigGanz;
struct Dezimal;
struct Geld;
}  // namespace brumo::numbers

namespace brumo::runtime {

struct Value;
enum class ValueKind : unsigned char;
enum class NumOp : uint8_t;
class Interpreter;
class Environment;
class EvalError;
struct RuntimeError;
struct StackFrame;

using numbers::BigGanz;
using numbers::Dezimal;
using numbers::Geld;
struct String;
struct List;
class Map;
struct Range;
struct Bytes;
struct Zeit;
struct Antwort;
struct Fehler;
struct Type;
struct Function;
struct Builtin;
struct Class;
struct Instance;
struct BoundMethod;
struct Module;

}  // namespace brumo::runtime
