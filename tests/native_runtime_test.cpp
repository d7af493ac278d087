// The joint of the code generator and the runtime library, which neither
// folder may see of the other: every runtime function that generated code
// may declare (each row of runtime.def, first-use ones included, and each
// row of the binding table) has the C prototype of the runtime's headers
// and a definition in every runtime archive that brumo carries.
#include "internal/llvm/bridge/bild.h"
#include "internal/llvm/bridge/bridge.h"
#include "internal/llvm/bridge/bytes.h"
#include "internal/llvm/bridge/csv.h"
#include "internal/llvm/bridge/datei.h"
#include "internal/llvm/bridge/db.h"
#include "internal/llvm/bridge/geld.h"
#include "internal/llvm/bridge/grafik/grafik.h"
#include "internal/llvm/bridge/gui/gui.h"
#include "internal/llvm/bridge/hash.h"
#include "internal/llvm/bridge/json.h"
#include "internal/llvm/bridge/klang/klang.h"
#include "internal/llvm/bridge/liste.h"
#include "internal/llvm/bridge/mathe.h"
#include "internal/llvm/bridge/netz.h"
#include "internal/llvm/bridge/pack.h"
#include "internal/llvm/bridge/pfad.h"
#include "internal/llvm/bridge/prozess.h"
#include "internal/llvm/bridge/regex.h"
#include "internal/llvm/bridge/test_box.h"
#include "internal/llvm/bridge/text.h"
#include "internal/llvm/bridge/umgebung.h"
#include "internal/llvm/bridge/zeit.h"
#include "internal/llvm/infer/types.h"
#include "internal/llvm/llvm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

extern "C" {
extern const char brumo_payload_bridge_start[];
extern const char brumo_payload_bridge_end[];
extern const char brumo_payload_grafik_start[];
extern const char brumo_payload_grafik_end[];
extern const char brumo_payload_gui_start[];
extern const char brumo_payload_gui_end[];
extern const char brumo_payload_jmp_start[];
extern const char brumo_payload_jmp_end[];
}

namespace brumo::llvm {
namespace {

// The IR spelling of a C type as the code generator declares it.
template <class T>
std::string irType() {
  if constexpr (std::is_void_v<T>) return "void";
  if constexpr (std::is_same_v<T, double>) return "double";
  if constexpr (std::is_pointer_v<T>) return "ptr";
  if constexpr (std::is_integral_v<T>) return "i" + std::to_string(sizeof(T) * 8);
  return "?";
}

// Takes a null pointer of the function's type: only the type is looked at,
// so the test needs no definition of the function.
template <class R, class... A>
std::string irSignature(R (*)(A...)) {
  std::string out = irType<R>() + " (";
  std::string sep;
  ((out += sep + irType<A>(), sep = ", "), ...);
  return out + ")";
}

// The C prototype of every row of the binding table, in IR spelling: a row
// whose symbol bridge.h does not declare fails to compile here.
std::map<std::string, std::string> bindingPrototypes() {
  using namespace brumo::llvm::infer;
  std::map<std::string, std::string> out;
#define BRUMO_BINDING(mod, func, symbol, ...) \
  out.emplace(#symbol, irSignature(static_cast<decltype(&symbol)>(nullptr)));
#define BRUMO_OVERLOAD BRUMO_BINDING
#include "internal/llvm/infer/bindings.def"
#undef BRUMO_BINDING
#undef BRUMO_OVERLOAD
  return out;
}

struct Archive {
  const char* variant;
  std::string_view bytes;
};

// Every runtime archive brumo carries.
std::vector<Archive> archives() {
  auto bytes = [](const char* start, const char* end) {
    return std::string_view(start, static_cast<size_t>(end - start));
  };
  return {{"base", bytes(brumo_payload_bridge_start, brumo_payload_bridge_end)},
          {"grafik", bytes(brumo_payload_grafik_start, brumo_payload_grafik_end)},
          {"gui", bytes(brumo_payload_gui_start, brumo_payload_gui_end)}};
}

// Whether the variant defines the function: grafik's only in the graphics
// variant, gui's only in the GUI variant, klang's and the base folder's in
// both, everything else in all three.
bool definedIn(std::string_view name, std::string_view variant) {
  if (name.starts_with("brumo_grafik_")) return variant == "grafik";
  if (name.starts_with("brumo_gui_") && name != "brumo_gui_pin_closure") return variant == "gui";
  if (name.starts_with("brumo_klang_") || name == "brumo_set_basedir") return variant != "base";
  return true;
}

TEST(Runtime, DeclarationsAgreeWithTheLibrary) {
  // The table of the runtime's own functions, from the rows of runtime.def.
  std::map<std::string, std::string> prototypes = {
#define BRUMO_RUNTIME(result, name, params) \
  {#name, irSignature(static_cast<decltype(&name)>(nullptr))},
#include "internal/llvm/bridge/runtime.def"
#undef BRUMO_RUNTIME
  };
  prototypes.merge(bindingPrototypes());
  std::string_view jmpSource(brumo_payload_jmp_start,
                             static_cast<size_t>(brumo_payload_jmp_end - brumo_payload_jmp_start));
  for (const RuntimeDeclaration& d : RuntimeDeclarations()) {
    SCOPED_TRACE(d.Name);
    if (d.Name == "_setjmp") continue;  // the C library's
    auto p = prototypes.find(d.Name);
    ASSERT_NE(p, prototypes.end()) << "declared but not in the table";
    EXPECT_EQ(d.Type, p->second);
    // The archive's symbol index lists every defined name, UTF-8 included;
    // the try frames are defined by the C source compiled with every program.
    if (jmpSource.find(d.Name + "(void) {") != std::string_view::npos) continue;
    for (const Archive& a : archives()) {
      bool found = a.bytes.find(d.Name + '\0') != std::string_view::npos;
      EXPECT_EQ(found, definedIn(d.Name, a.variant)) << a.variant;
    }
  }
  // Declared only by programs that import a window module.
  for (const Archive& a : archives()) {
    EXPECT_EQ(a.bytes.find(std::string("brumo_set_basedir") + '\0') != std::string_view::npos,
              a.variant != std::string_view("base"))
        << a.variant;
  }
}

// Every row of the binding table is declared by the code generator, with a
// name of its own (two rows may share a symbol only with one prototype).
TEST(Runtime, EveryBindingIsDeclared) {
  std::map<std::string, std::string> declared;
  for (const RuntimeDeclaration& d : RuntimeDeclarations()) declared.emplace(d.Name, d.Type);
  for (const auto& [name, type] : bindingPrototypes()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(declared.contains(name));
    EXPECT_EQ(declared[name], type);
  }
  EXPECT_TRUE(declared.contains("brumo_bytes_enthält"));  // a UTF-8 symbol among them
}

}  // namespace
}  // namespace brumo::llvm
