// The joint of the code generator and the runtime library, which neither
// folder may see of the other: every runtime function that generated code
// declares (its own and every row of the binding table) has the C prototype
// of bridge.h and a definition in every runtime archive that brumo carries.
#include "internal/llvm/bridge/bridge.h"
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
  std::map<std::string, std::string> prototypes = {
      {"brumo_sag_int", irSignature(static_cast<decltype(&brumo_sag_int)>(nullptr))},
      {"brumo_sag_bool", irSignature(static_cast<decltype(&brumo_sag_bool)>(nullptr))},
      {"brumo_sag_komma", irSignature(static_cast<decltype(&brumo_sag_komma)>(nullptr))},
      {"brumo_sag_text", irSignature(static_cast<decltype(&brumo_sag_text)>(nullptr))},
      {"brumo_sag_fehler", irSignature(static_cast<decltype(&brumo_sag_fehler)>(nullptr))},
      {"brumo_throw_overflow", irSignature(static_cast<decltype(&brumo_throw_overflow)>(nullptr))},
      {"brumo_throw_division_by_zero",
       irSignature(static_cast<decltype(&brumo_throw_division_by_zero)>(nullptr))},
      {"brumo_throw_modulo_by_zero",
       irSignature(static_cast<decltype(&brumo_throw_modulo_by_zero)>(nullptr))},
      {"brumo_run_with_unwind",
       irSignature(static_cast<decltype(&brumo_run_with_unwind)>(nullptr))},
      {"brumo_longjmp_top", irSignature(static_cast<decltype(&brumo_longjmp_top)>(nullptr))},
      {"brumo_thrown_active_load",
       irSignature(static_cast<decltype(&brumo_thrown_active_load)>(nullptr))},
      {"brumo_thrown_handle_load",
       irSignature(static_cast<decltype(&brumo_thrown_handle_load)>(nullptr))},
      {"brumo_thrown_clear", irSignature(static_cast<decltype(&brumo_thrown_clear)>(nullptr))},
      {"brumo_emit_gc_stats", irSignature(static_cast<decltype(&brumo_emit_gc_stats)>(nullptr))},
      {"brumo_string_create", irSignature(static_cast<decltype(&brumo_string_create)>(nullptr))},
      {"brumo_string_concat", irSignature(static_cast<decltype(&brumo_string_concat)>(nullptr))},
      {"brumo_string_concat_n",
       irSignature(static_cast<decltype(&brumo_string_concat_n)>(nullptr))},
      {"brumo_string_länge", irSignature(static_cast<decltype(&brumo_string_länge)>(nullptr))},
      {"brumo_frage", irSignature(static_cast<decltype(&brumo_frage)>(nullptr))},
      {"brumo_text_ganz", irSignature(static_cast<decltype(&brumo_text_ganz)>(nullptr))},
      {"brumo_text_bool", irSignature(static_cast<decltype(&brumo_text_bool)>(nullptr))},
      {"brumo_text_komma", irSignature(static_cast<decltype(&brumo_text_komma)>(nullptr))},
      {"brumo_ganz_from_komma",
       irSignature(static_cast<decltype(&brumo_ganz_from_komma)>(nullptr))},
      {"brumo_str_als_ganz", irSignature(static_cast<decltype(&brumo_str_als_ganz)>(nullptr))},
      {"brumo_dezimal_from_string",
       irSignature(static_cast<decltype(&brumo_dezimal_from_string)>(nullptr))},
      {"brumo_dezimal_from_ganz",
       irSignature(static_cast<decltype(&brumo_dezimal_from_ganz)>(nullptr))},
      {"brumo_dezimal_from_komma",
       irSignature(static_cast<decltype(&brumo_dezimal_from_komma)>(nullptr))},
      {"brumo_dezimal_from_text",
       irSignature(static_cast<decltype(&brumo_dezimal_from_text)>(nullptr))},
      {"brumo_dezimal_add", irSignature(static_cast<decltype(&brumo_dezimal_add)>(nullptr))},
      {"brumo_dezimal_sub", irSignature(static_cast<decltype(&brumo_dezimal_sub)>(nullptr))},
      {"brumo_dezimal_mul", irSignature(static_cast<decltype(&brumo_dezimal_mul)>(nullptr))},
      {"brumo_dezimal_div", irSignature(static_cast<decltype(&brumo_dezimal_div)>(nullptr))},
      {"brumo_dezimal_mod", irSignature(static_cast<decltype(&brumo_dezimal_mod)>(nullptr))},
      {"brumo_dezimal_neg", irSignature(static_cast<decltype(&brumo_dezimal_neg)>(nullptr))},
      {"brumo_ganz_from_dezimal",
       irSignature(static_cast<decltype(&brumo_ganz_from_dezimal)>(nullptr))},
      {"brumo_komma_from_dezimal",
       irSignature(static_cast<decltype(&brumo_komma_from_dezimal)>(nullptr))},
      {"brumo_sag_dezimal", irSignature(static_cast<decltype(&brumo_sag_dezimal)>(nullptr))},
      {"brumo_text_dezimal", irSignature(static_cast<decltype(&brumo_text_dezimal)>(nullptr))},
      {"brumo_sag_nichts", irSignature(static_cast<decltype(&brumo_sag_nichts)>(nullptr))},
      {"brumo_str_als_komma", irSignature(static_cast<decltype(&brumo_str_als_komma)>(nullptr))},
      {"brumo_try_push", irSignature(static_cast<decltype(&brumo_try_push)>(nullptr))},
      {"brumo_try_pop", irSignature(static_cast<decltype(&brumo_try_pop)>(nullptr))},
      {"brumo_fehler_nachricht",
       irSignature(static_cast<decltype(&brumo_fehler_nachricht)>(nullptr))},
      {"brumo_fehler_zeile", irSignature(static_cast<decltype(&brumo_fehler_zeile)>(nullptr))},
      {"brumo_fehler_spalte", irSignature(static_cast<decltype(&brumo_fehler_spalte)>(nullptr))},
      {"brumo_string_equal", irSignature(static_cast<decltype(&brumo_string_equal)>(nullptr))},
      {"brumo_string_compare", irSignature(static_cast<decltype(&brumo_string_compare)>(nullptr))},
      {"brumo_dezimal_lt", irSignature(static_cast<decltype(&brumo_dezimal_lt)>(nullptr))},
      {"brumo_dezimal_le", irSignature(static_cast<decltype(&brumo_dezimal_le)>(nullptr))},
      {"brumo_dezimal_gt", irSignature(static_cast<decltype(&brumo_dezimal_gt)>(nullptr))},
      {"brumo_dezimal_ge", irSignature(static_cast<decltype(&brumo_dezimal_ge)>(nullptr))},
      {"brumo_dezimal_eq", irSignature(static_cast<decltype(&brumo_dezimal_eq)>(nullptr))},
      {"brumo_text_fehler", irSignature(static_cast<decltype(&brumo_text_fehler)>(nullptr))},
      {"brumo_throw_step_zero",
       irSignature(static_cast<decltype(&brumo_throw_step_zero)>(nullptr))},
      {"brumo_throw_not_callable",
       irSignature(static_cast<decltype(&brumo_throw_not_callable)>(nullptr))},
      {"brumo_default_unwind", irSignature(static_cast<decltype(&brumo_default_unwind)>(nullptr))},
      {"brumo_list_create", irSignature(static_cast<decltype(&brumo_list_create)>(nullptr))},
      {"brumo_list_länge", irSignature(static_cast<decltype(&brumo_list_länge)>(nullptr))},
      {"brumo_list_append_ganz",
       irSignature(static_cast<decltype(&brumo_list_append_ganz)>(nullptr))},
      {"brumo_list_append_bool",
       irSignature(static_cast<decltype(&brumo_list_append_bool)>(nullptr))},
      {"brumo_list_append_komma",
       irSignature(static_cast<decltype(&brumo_list_append_komma)>(nullptr))},
      {"brumo_list_append_text",
       irSignature(static_cast<decltype(&brumo_list_append_text)>(nullptr))},
      {"brumo_list_get_ganz", irSignature(static_cast<decltype(&brumo_list_get_ganz)>(nullptr))},
      {"brumo_list_get_bool", irSignature(static_cast<decltype(&brumo_list_get_bool)>(nullptr))},
      {"brumo_list_get_komma", irSignature(static_cast<decltype(&brumo_list_get_komma)>(nullptr))},
      {"brumo_list_get_text", irSignature(static_cast<decltype(&brumo_list_get_text)>(nullptr))},
      {"brumo_sag_list_ganz", irSignature(static_cast<decltype(&brumo_sag_list_ganz)>(nullptr))},
      {"brumo_sag_list_bool", irSignature(static_cast<decltype(&brumo_sag_list_bool)>(nullptr))},
      {"brumo_sag_list_komma", irSignature(static_cast<decltype(&brumo_sag_list_komma)>(nullptr))},
      {"brumo_sag_list_text", irSignature(static_cast<decltype(&brumo_sag_list_text)>(nullptr))},
      {"brumo_class_alloc", irSignature(static_cast<decltype(&brumo_class_alloc)>(nullptr))},
      {"brumo_class_alloc_plain",
       irSignature(static_cast<decltype(&brumo_class_alloc_plain)>(nullptr))},
      {"brumo_class_new", irSignature(static_cast<decltype(&brumo_class_new)>(nullptr))},
      {"brumo_class_new_plain",
       irSignature(static_cast<decltype(&brumo_class_new_plain)>(nullptr))},
      {"brumo_throw_member_on_nichts",
       irSignature(static_cast<decltype(&brumo_throw_member_on_nichts)>(nullptr))},
      {"brumo_wert_typ", irSignature(static_cast<decltype(&brumo_wert_typ)>(nullptr))},
      {"brumo_sag_list_objects",
       irSignature(static_cast<decltype(&brumo_sag_list_objects)>(nullptr))},
      {"brumo_throw_compare_classes",
       irSignature(static_cast<decltype(&brumo_throw_compare_classes)>(nullptr))},
      {"brumo_throw", irSignature(static_cast<decltype(&brumo_throw)>(nullptr))},
      {"brumo_sag_bytes", irSignature(static_cast<decltype(&brumo_sag_bytes)>(nullptr))},
      {"brumo_text_bytes", irSignature(static_cast<decltype(&brumo_text_bytes)>(nullptr))},
      {"brumo_bytes_länge", irSignature(static_cast<decltype(&brumo_bytes_länge)>(nullptr))},
  // Maps, promotions and boxed values.
#define BRUMO_PROTOTYPE(name) {#name, irSignature(static_cast<decltype(&name)>(nullptr))}
      BRUMO_PROTOTYPE(brumo_map_set_ganz),
      BRUMO_PROTOTYPE(brumo_map_set_if_absent_ganz),
      BRUMO_PROTOTYPE(brumo_map_get_ganz_unchecked),
      BRUMO_PROTOTYPE(brumo_map_get_ganz_or),
      BRUMO_PROTOTYPE(brumo_map_get_ganz_optional),
      BRUMO_PROTOTYPE(brumo_map_slot_ganz),
      BRUMO_PROTOTYPE(brumo_sag_map_ganz),
      BRUMO_PROTOTYPE(brumo_list_promote_ganz_to_any),
      BRUMO_PROTOTYPE(brumo_map_set_bool),
      BRUMO_PROTOTYPE(brumo_map_set_if_absent_bool),
      BRUMO_PROTOTYPE(brumo_map_get_bool_unchecked),
      BRUMO_PROTOTYPE(brumo_map_get_bool_or),
      BRUMO_PROTOTYPE(brumo_map_get_bool_optional),
      BRUMO_PROTOTYPE(brumo_sag_map_bool),
      BRUMO_PROTOTYPE(brumo_list_promote_bool_to_any),
      BRUMO_PROTOTYPE(brumo_map_set_komma),
      BRUMO_PROTOTYPE(brumo_map_set_if_absent_komma),
      BRUMO_PROTOTYPE(brumo_map_get_komma_unchecked),
      BRUMO_PROTOTYPE(brumo_map_get_komma_or),
      BRUMO_PROTOTYPE(brumo_map_get_komma_optional),
      BRUMO_PROTOTYPE(brumo_sag_map_komma),
      BRUMO_PROTOTYPE(brumo_list_promote_komma_to_any),
      BRUMO_PROTOTYPE(brumo_map_set_text),
      BRUMO_PROTOTYPE(brumo_map_set_if_absent_text),
      BRUMO_PROTOTYPE(brumo_map_get_text_unchecked),
      BRUMO_PROTOTYPE(brumo_map_get_text_or),
      BRUMO_PROTOTYPE(brumo_map_get_text_optional),
      BRUMO_PROTOTYPE(brumo_sag_map_text),
      BRUMO_PROTOTYPE(brumo_list_promote_text_to_any),
      BRUMO_PROTOTYPE(brumo_map_create),
      BRUMO_PROTOTYPE(brumo_map_länge),
      BRUMO_PROTOTYPE(brumo_map_keys_snapshot),
      BRUMO_PROTOTYPE(brumo_map_get_boxed_or_nichts),
      BRUMO_PROTOTYPE(brumo_wert_nichts),
      BRUMO_PROTOTYPE(brumo_wert_ganz),
      BRUMO_PROTOTYPE(brumo_wert_komma),
      BRUMO_PROTOTYPE(brumo_wert_bool),
      BRUMO_PROTOTYPE(brumo_wert_text),
      BRUMO_PROTOTYPE(brumo_wert_bytes),
      BRUMO_PROTOTYPE(brumo_wert_liste),
      BRUMO_PROTOTYPE(brumo_wert_karte),
      BRUMO_PROTOTYPE(brumo_wert_ist_nichts),
      BRUMO_PROTOTYPE(brumo_wert_als_ganz),
      BRUMO_PROTOTYPE(brumo_wert_als_komma),
      BRUMO_PROTOTYPE(brumo_wert_als_bool),
      BRUMO_PROTOTYPE(brumo_wert_als_text),
      BRUMO_PROTOTYPE(brumo_wert_als_bytes),
      BRUMO_PROTOTYPE(brumo_wert_als_liste),
      BRUMO_PROTOTYPE(brumo_wert_als_karte),
      BRUMO_PROTOTYPE(brumo_text_boxed_value),
      BRUMO_PROTOTYPE(brumo_sag_boxed_value),
      BRUMO_PROTOTYPE(brumo_sag_list_any),
      BRUMO_PROTOTYPE(brumo_sag_map_any),
      BRUMO_PROTOTYPE(brumo_sag_list_list_text),
      BRUMO_PROTOTYPE(brumo_sag_list_map_any),
      BRUMO_PROTOTYPE(brumo_sag_list_nested),
      BRUMO_PROTOTYPE(brumo_sag_zeit),
      BRUMO_PROTOTYPE(brumo_text_zeit),
      BRUMO_PROTOTYPE(brumo_liste_gefüllt_bytes),
      BRUMO_PROTOTYPE(brumo_list_index_error),
      BRUMO_PROTOTYPE(brumo_text_zerlegt_beginn),
      BRUMO_PROTOTYPE(brumo_text_zerlegt_teil),
#undef BRUMO_PROTOTYPE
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
