// Unit tests of the runtime library's C interface, linked against its
// archive: the komma text form, texts, and the pending-error slot with the
// error accessors.
#include "internal/llvm/bridge/bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The archive's root frame calls the program body; these tests have none.
extern "C" void brumo_main_body(void) {}

namespace {

std::string text(uintptr_t h) {
  const auto* t = reinterpret_cast<const brumo_text*>(h);
  return std::string(t->bytes, static_cast<size_t>(t->len));
}

TEST(Bridge, KommaTextForm) {
  struct Case {
    double x;
    std::string want;
  };
  const Case cases[] = {
      {2.0, "2.0"},
      {3, "3.0"},
      {-12, "-12.0"},
      {0.1, "0.1"},
      {-0.0, "0.0"},
      {1e21, "1e+21"},
      {1234567.5, "1.2345675e+06"},
      {123456.5, "123456.5"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e17, "100000000000000000.0"},
      {NAN, "NaN"},
      {INFINITY, "+Inf"},
      {-INFINITY, "-Inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char buf[48];
    size_t n = brumo_format_komma(c.x, buf);
    EXPECT_EQ(std::string(buf, n), c.want);
    EXPECT_EQ(text(brumo_text_komma(c.x)), c.want);
  }
}

TEST(Bridge, Texts) {
  uintptr_t a = brumo_string_create("Grü", 4);
  uintptr_t b = brumo_string_create("ße", 3);
  uintptr_t ab = brumo_string_concat(a, b);
  EXPECT_EQ(text(ab), "Grüße");
  EXPECT_EQ(brumo_string_länge(ab), 5);
  EXPECT_EQ(brumo_string_länge(0), 0);
  EXPECT_EQ(text(brumo_string_concat(0, b)), "ße");
  EXPECT_EQ(text(brumo_text_ganz(-42)), "-42");
  EXPECT_EQ(text(brumo_text_bool(1)), "wahr");
  EXPECT_EQ(text(brumo_text_bool(0)), "falsch");
  EXPECT_EQ(reinterpret_cast<const brumo_text*>(ab)->tag, static_cast<uint32_t>(BRUMO_TAG_TEXT));
  EXPECT_EQ(offsetof(brumo_text, len), 8u);
  EXPECT_EQ(offsetof(brumo_text, bytes), static_cast<size_t>(BRUMO_BYTES_OFFSET));
}

TEST(Bridge, PendingErrorAndAccessors) {
  EXPECT_EQ(brumo_thrown_active_load(), 0);
  brumo_throw_overflow("div", 3, 7);
  ASSERT_EQ(brumo_thrown_active_load(), 1);
  uintptr_t e = brumo_thrown_handle_load();
  EXPECT_EQ(text(brumo_fehler_nachricht(e)), "Überlauf in Ganz-Arithmetik bei div");
  EXPECT_EQ(brumo_fehler_zeile(e), 3);
  EXPECT_EQ(brumo_fehler_spalte(e), 7);
  brumo_thrown_clear();
  EXPECT_EQ(brumo_thrown_active_load(), 0);
  EXPECT_EQ(brumo_thrown_handle_load(), 0u);

  brumo_throw_modulo_by_zero(1, 2);
  EXPECT_EQ(text(brumo_fehler_nachricht(brumo_thrown_handle_load())), "Modulo durch Null");
  brumo_thrown_clear();
  brumo_throw_division_by_zero(1, 2);
  EXPECT_EQ(text(brumo_fehler_nachricht(brumo_thrown_handle_load())), "Division durch Null bei /");
  brumo_thrown_clear();

  // Anything that is no error object reads as "<Fehler>" at 0:0.
  uintptr_t notAnError = brumo_string_create("x", 1);
  EXPECT_EQ(text(brumo_fehler_nachricht(notAnError)), "<Fehler>");
  EXPECT_EQ(text(brumo_fehler_nachricht(0)), "<Fehler>");
  EXPECT_EQ(brumo_fehler_zeile(notAnError), 0);
  EXPECT_EQ(brumo_fehler_spalte(0), 0);
}

TEST(Bridge, TryFramesBelowTheRootAreIgnoredByPop) {
  brumo_try_pop();  // no frame at all: nothing happens
  void* env = brumo_try_push();
  EXPECT_NE(env, nullptr);
  brumo_try_pop();
  brumo_try_pop();
}

}  // namespace
