// The dispatcher's method table and argument readers.
#include "internal/ide/dispatcher.h"

#include <gtest/gtest.h>

namespace brumo::ide {

// Binds one method that reads a text and an integer, then checks its answer and the exact error
// text of each refused call. A separate test pins how Dump writes text that is not UTF-8.
TEST(Dispatcher, CallsBoundMethodsAndRejectsTheRest) {
  Dispatcher d;
  d.Bind("main.App.Echo", [](const Json& a) -> base::Result<Json> {
    auto t = TextArg(a, 0);
    if (!t) return t.error();
    auto n = IntArg(a, 1);
    if (!n) return n.error();
    return Json{{"text", *t}, {"n", *n}};
  });
  auto ok = d.Call("main.App.Echo", Json::array({"x", 3}));
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (Json{{"text", "x"}, {"n", 3}}));

  struct Case {
    std::string name;
    Json args;
    std::string want;
  };
  // Rows follow the order of the checks: name, list, first argument, second. The list holding only
  // 1 lacks a second argument too, but TextArg fails first.
  const Case cases[] = {
      {"main.App.Nope", Json::array(), "unbekannte Methode: main.App.Nope"},
      {"main.App.Echo", Json::object(), "Argumente müssen eine Liste sein"},
      {"main.App.Echo", Json::array(), "Argument 1 fehlt"},
      {"main.App.Echo", Json::array({1}), "Argument 1 muss ein Text sein"},
      {"main.App.Echo", Json::array({"x", "y"}), "Argument 2 muss eine ganze Zahl sein"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.args.dump());
    auto r = d.Call(c.name, c.args);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Text(), c.want);
  }
}

TEST(Dispatcher, DumpReplacesInvalidUtf8) {
  // The byte ff never occurs in UTF-8; ef bf bd encodes U+FFFD.
  EXPECT_EQ(Dump(Json{{"t", std::string("a\xff")}}), "{\"t\":\"a\xef\xbf\xbd\"}");
}

}  // namespace brumo::ide
