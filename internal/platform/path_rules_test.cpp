// Tables for both lexical path rule sets: POSIX (the Linux build) and
// Windows (volumes, UNC and device forms, the cleaning safeguards).
#include "internal/platform/path_rules.h"

#include <gtest/gtest.h>

namespace brumo::platform {
namespace {

// Checks the two rule tables through their public accessors, with literal inputs and the exact
// text expected for each. Most tests loop over a small table and print the failing input, so a new
// case is usually one more row. In the Rel tables an empty `want` stands for an expected error,
// whose whole text is compared as well.
struct Pair {
  std::string_view in, want;
};

TEST(PosixPathRules, Clean) {
  // The backslash row shows that POSIX treats it as an ordinary byte of a name. "/../x" loses its
  // ".." at the root, while "../../x" keeps both.
  const Pair cases[] = {
      {"", "."},
      {"a/b/../c", "a/c"},
      {"../../x", "../../x"},
      {"/../x", "/x"},
      {"a//b/./c/", "a/b/c"},
      {"/", "/"},
      {"a/..", "."},
      {"..", ".."},
      {"a\\b", "a\\b"},
      {"a/../../b", "../b"},
  };
  for (const Pair& c : cases) EXPECT_EQ(PosixPathRules().Clean(c.in), c.want) << c.in;
}

TEST(PosixPathRules, ElementsAndAbsoluteness) {
  const PathRules& r = PosixPathRules();
  EXPECT_EQ(r.Join({"/daten", "berichte", "../x.txt"}), "/daten/x.txt");
  EXPECT_EQ(r.Join({""}), "");
  EXPECT_EQ(r.Join({"a", ""}), "a");
  // A later part that starts with a separator does not restart the path: "a//b" is cleaned to
  // "a/b".
  EXPECT_EQ(r.Join({"a", "/b"}), "a/b");
  const Pair bases[] = {{"", "."}, {"/", "/"}, {"a/b//", "b"}, {"x", "x"}};
  for (const Pair& c : bases) EXPECT_EQ(r.Base(c.in), c.want) << c.in;
  // "a/b/" gives "a/b" because the element after the final separator is empty.
  const Pair dirs[] = {{"x", "."}, {"/a", "/"}, {"a/b/c", "a/b"}, {"", "."}, {"a/b/", "a/b"}};
  for (const Pair& c : dirs) EXPECT_EQ(r.Dir(c.in), c.want) << c.in;
  const Pair exts[] = {
      {"archiv.tar.gz", ".gz"}, {"a.", "."}, {".profil", ".profil"}, {"a.d/b", ""}, {"", ""}};
  for (const Pair& c : exts) EXPECT_EQ(r.Ext(c.in), c.want) << c.in;
  EXPECT_EQ(r.Split("/a//b/"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(r.IsAbs("/a"));
  EXPECT_FALSE(r.IsAbs("a/b"));
  EXPECT_FALSE(r.IsAbs(""));
}

TEST(PosixPathRules, Rel) {
  struct Case {
    std::string_view base, target, want;  // want empty: an error
  };
  // Case counts here, so "/A" to "/a" climbs out and back in. From ".." to "a" is an error, since
  // the folder left by ".." has no known name.
  const Case cases[] = {
      {"/a/b", "/a/c/d", "../c/d"}, {"/a", "/a", "."},   {"a", "a/b", "b"},
      {"/A", "/a", "../a"},         {"/a", "b", ""},     {"..", "a", ""},
      {"/a/b/c", "/a", "../.."},    {".", "x/y", "x/y"},
  };
  for (const Case& c : cases) {
    auto got = PosixPathRules().Rel(c.base, c.target);
    if (c.want.empty()) {
      ASSERT_FALSE(got) << c.base << " " << c.target;
      EXPECT_EQ(got.error().Text(),
                "Rel: can't make " + std::string(c.target) + " relative to " + std::string(c.base));
    } else {
      // Ends the test on failure, so that the next line does not dereference a result holding an
      // error.
      ASSERT_TRUE(got) << c.base << " " << c.target;
      EXPECT_EQ(*got, c.want);
    }
  }
}

TEST(WindowsPathRules, VolumeName) {
  // Volumes come back as written: "c:" keeps its case and "//host/share" its slashes.
  const Pair cases[] = {
      {"C:\\a", "C:"},
      {"c:", "c:"},
      {"\\\\host\\share\\f", "\\\\host\\share"},
      {"//host/share", "//host/share"},
      {"\\\\.\\UNC\\h\\s\\x", "\\\\.\\UNC\\h\\s"},
      {"\\\\?\\C:\\x", "\\\\?\\C:"},
      {"\\\\.", "\\\\."},
      {"\\a", ""},
      {"a", ""},
      {"", ""},
  };
  for (const Pair& c : cases) EXPECT_EQ(WindowsVolumeName(c.in), c.want) << c.in;
}

TEST(WindowsPathRules, Clean) {
  // "ab:c" passes unchanged because its colon is not the second byte, whereas "a/../c:" would turn
  // into a drive and gets ".\" in front.
  const Pair cases[] = {
      {"a/b/../c", "a\\c"},
      {"..\\..\\x", "..\\..\\x"},
      {"\\..\\x", "\\x"},
      {"", "."},
      {"a/../c:", ".\\c:"},
      {"ab:c", "ab:c"},
      {"C:", "C:."},
      {"\\\\host\\share", "\\\\host\\share"},
      {"//host/share/x/../y", "\\\\host\\share\\y"},
      {"\\a\\..\\??\\x", "\\.\\??\\x"},
      {"C:\\a\\..\\..\\b", "C:\\b"},
  };
  for (const Pair& c : cases) EXPECT_EQ(WindowsPathRules().Clean(c.in), c.want) << c.in;
}

TEST(WindowsPathRules, Elements) {
  const PathRules& r = WindowsPathRules();
  EXPECT_EQ(r.Join({"C:\\daten", "berichte", "..\\x.txt"}), "C:\\daten\\x.txt");
  EXPECT_EQ(r.Join({""}), "");
  EXPECT_EQ(r.Join({"a", ""}), "a");
  // No separator is put after a drive, since "C:f" and "C:\f" name different places.
  EXPECT_EQ(r.Join({"C:", "f"}), "C:f");
  EXPECT_EQ(r.Join({"C:", "\\f"}), "C:\\f");
  EXPECT_EQ(r.Join({"a", "C:\\b"}), "a\\C:\\b");
  EXPECT_EQ(r.Join({"\\", "??", "x"}), "\\.\\??\\x");
  // "C:" has nothing left once its volume is removed, so it yields the separator just as "C:\"
  // does.
  const Pair bases[] = {{"", "."}, {"C:\\", "\\"}, {"a\\b\\\\", "b"}, {"C:", "\\"}};
  for (const Pair& c : bases) EXPECT_EQ(r.Base(c.in), c.want) << c.in;
  // The share row with a file keeps its root separator, the bare share gains neither separator nor
  // dot.
  const Pair dirs[] = {
      {"datei.txt", "."},
      {"C:\\a", "C:\\"},
      {"\\\\host\\share\\f", "\\\\host\\share\\"},
      {"\\\\host\\share", "\\\\host\\share"},
      {"a/b/c", "a\\b"},
  };
  for (const Pair& c : dirs) EXPECT_EQ(r.Dir(c.in), c.want) << c.in;
  EXPECT_EQ(r.Ext("a.d\\b"), "");
  EXPECT_EQ(r.Ext("archiv.tar.gz"), ".gz");
  // Split knows no volumes: the drive is an ordinary element, and so are a share's host and name.
  EXPECT_EQ(r.Split("C:\\a\\\\b\\"), (std::vector<std::string>{"C:", "a", "b"}));
  EXPECT_EQ(r.Split("\\\\h/s"), (std::vector<std::string>{"h", "s"}));
  // "\a" lacks a drive and "C:a" lacks a root, so neither is absolute.
  const std::pair<std::string_view, bool> abs[] = {
      {"\\a", false}, {"C:a", false}, {"C:\\a", true}, {"\\\\host\\share", true}, {"a", false},
  };
  for (const auto& [p, want] : abs) EXPECT_EQ(r.IsAbs(p), want) << p;
}

TEST(WindowsPathRules, Rel) {
  struct Case {
    std::string_view base, target, want;  // want empty: an error
  };
  // The "Ä" row needs folding beyond ASCII, which `sameWord` does by code point. The share row
  // starts from a base without a root separator.
  const Case cases[] = {
      {"C:\\a\\b", "C:\\a\\c\\d", "..\\c\\d"},
      {"C:\\A", "c:\\a", "."},
      {"C:\\a", "D:\\a", ""},
      {"a", "C:\\a", ""},
      {"\\\\h\\s", "\\\\h\\s\\x", "x"},
      {"C:\\Ä\\b", "c:\\ä\\c", "..\\c"},
  };
  for (const Case& c : cases) {
    auto got = WindowsPathRules().Rel(c.base, c.target);
    if (c.want.empty()) {
      ASSERT_FALSE(got) << c.base << " " << c.target;
      // The message quotes both paths as passed in, not in their cleaned form.
      EXPECT_EQ(got.error().Text(),
                "Rel: can't make " + std::string(c.target) + " relative to " + std::string(c.base));
    } else {
      ASSERT_TRUE(got) << c.base << " " << c.target;
      EXPECT_EQ(*got, c.want);
    }
  }
}

}  // namespace
}  // namespace brumo::platform
