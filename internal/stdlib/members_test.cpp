// The module records of the built-in modules: path, doc text and the
// order in which the members are registered.
#include "internal/runtime/environment.h"
#include "internal/runtime/interpreter.h"
#include "internal/stdlib/liste/liste.h"
#include "internal/stdlib/text/text.h"

#include <gtest/gtest.h>

namespace brumo::stdlib {
namespace {

// Pins the module records that liste::Build and text::Build return: path, doc text and the exact
// sequence of member names. Each test builds its module with a fresh interpreter, compares the
// names with a fixed list, then looks up each name in the module's environment and checks that it
// is a builtin whose full name carries the module prefix. Adding, renaming or moving a member
// therefore needs the same change in the list here.
TEST(ListeModule, MembersInRegistrationOrder) {
  runtime::Interpreter interp;
  runtime::Module* m = liste::Build(interp);
  EXPECT_EQ(m->Name, "liste");
  EXPECT_EQ(m->Path, "<stdlib:liste>");
  EXPECT_EQ(m->Doc,
            "Listen-Operationen — Prüfen, Hinzufügen/Entfernen, Transformieren, Aggregieren. "
            "Siehe docs/liste.md.");
  // The vectors are compared element by element in order, so swapping two names fails the test
  // just as dropping one does.
  const std::vector<std::string_view> want = {
      "länge",         "leer",     "enthält",    "finde_index",   "zähle",
      "angehängt",     "hänge_an", "gefüllt",    "vorangestellt", "stelle_voran",
      "eingefügt",     "füge_ein", "entfernt",   "entferne",      "entfernt_wert",
      "entferne_wert", "sortiert", "sortiere",   "umgekehrt",     "kehre_um",
      "gefiltert",     "filtere",  "abgebildet", "einzigartig",   "entferne_duplikate",
      "geflacht",      "flache",   "gruppiert",  "gesammelt",     "scheibe",
      "erste",         "letzte",   "erste_n",    "letzte_n",      "summe",
      "minimum",       "maximum",  "mittel",     "verbunden",     "gezippt",
      "gezippt_mit"};
  EXPECT_EQ(m->Env->Names(), want);
  // The exports are copied into a vector of views so that they can be compared with the same list:
  // they must match the environment's names in content and order.
  EXPECT_EQ(std::vector<std::string_view>(m->Exports.begin(), m->Exports.end()), want);
  for (std::string_view name : want) {
    auto v = m->Env->Get(name);
    // ASSERT ends the test at an absent or wrong member, because the next line dereferences v; the
    // streamed name tells which member it was.
    ASSERT_TRUE(v && v->Kind() == runtime::ValueKind::Builtin) << name;
    // The builtin carries the qualified name, so "länge" in the list has to appear as
    // "liste.länge".
    EXPECT_EQ(v->AsBuiltin()->Name, "liste." + std::string(name));
  }
}

TEST(TextModule, MembersInRegistrationOrder) {
  runtime::Interpreter interp;
  runtime::Module* m = text::Build(interp);
  EXPECT_EQ(m->Path, "<stdlib:text>");
  EXPECT_EQ(m->Doc,
            "Text-Operationen — Prüfen, Transformieren, Auswählen, Aufteilen, Verketten. Strings "
            "sind immutabel; nur Partizip-Funktionen, keine Imperativ-Pendants. Siehe "
            "docs/text.md.");
  // Names are compared byte by byte, umlauts included, so this list and the module must encode ä,
  // ö, ü and ß in the same way.
  const std::vector<std::string_view> want = {"länge",
                                              "bytes_länge",
                                              "zeichen_länge",
                                              "leer",
                                              "enthält",
                                              "beginnt_mit",
                                              "endet_mit",
                                              "finde_index",
                                              "zähle",
                                              "großgeschrieben",
                                              "kleingeschrieben",
                                              "kapitalisiert",
                                              "beschnitten",
                                              "links_beschnitten",
                                              "rechts_beschnitten",
                                              "ersetzt",
                                              "ersetzt_erstes",
                                              "umgekehrt",
                                              "wiederholt",
                                              "gefüllt_links",
                                              "gefüllt_rechts",
                                              "scheibe",
                                              "zeichen_bei",
                                              "erste_n",
                                              "letzte_n",
                                              "zerlegt",
                                              "zeilen",
                                              "wörter",
                                              "zeichen",
                                              "verkettet"};
  EXPECT_EQ(m->Env->Names(), want);
  for (std::string_view name : want) {
    auto v = m->Env->Get(name);
    ASSERT_TRUE(v && v->Kind() == runtime::ValueKind::Builtin) << name;
    // Some short names occur in both modules, for example "länge" and "scheibe"; the prefix is
    // what tells "text.länge" from "liste.länge".
    EXPECT_EQ(v->AsBuiltin()->Name, "text." + std::string(name));
  }
}

}  // namespace
}  // namespace brumo::stdlib
