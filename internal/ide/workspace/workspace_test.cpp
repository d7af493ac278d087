// The workspace service through the dispatcher: the path guard, listings,
// changes, partner renames and the bounded search.
#include "internal/ide/workspace/workspace.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brumo::ide::workspace {
namespace {

// Sends front-end style requests through the dispatcher to one Workspace that works on a scratch
// directory on disk. The workspace folder is a subfolder of the scratch root, so a test can put
// files beside it and show that they stay out of reach. Write takes paths relative to the scratch
// root, while requests carry absolute ones built from ws_. Call hands back the raw result and
// Error the text of an expected failure; tests then look at the disk as well as at the answer. A
// test that needs an open workspace calls SetRoot first, since the setup leaves none open.
class WorkspaceTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    ws.SetContext(&ctx);
    Bind(d, ws);
    ws_ = root + "/ws";
    ASSERT_TRUE(platform::MakeDir(ws_, 0755));
  }
  // The arguments travel as a JSON array in parameter order; the default empty array serves
  // methods that take none.
  base::Result<Json> Call(const std::string& name, Json args = Json::array()) {
    return d.Call("workspace.Workspace." + name, args);
  }
  // An unexpected success is recorded without ending the test and yields an empty text, so a table
  // of cases runs on to its end.
  std::string Error(const std::string& name, Json args) {
    auto r = Call(name, args);
    EXPECT_FALSE(r) << name << " " << args.dump();
    return r ? "" : r.error().Text();
  }
  // Members are destroyed in reverse order: the dispatcher goes before the workspace it is bound
  // to, and the workspace before the context it points at.
  RecordingContext ctx;
  Workspace ws;
  Dispatcher d;
  std::string ws_;
};

TEST_F(WorkspaceTest, ListingOrderAndHiddenNames) {
  for (const char* f : {"ws/b.brm", "ws/A.brm", "ws/Lib/x.brm", "ws/.git/c", "ws/node_modules/m",
                        "ws/build/o", "ws/dist/p", "ws/leer/.keep"}) {
    Write(f, "");
  }
  // The trailing slash must vanish in the stored root, since the expected paths are built from ws_
  // without one.
  auto list = Call("SetRoot", {ws_ + "/"});
  ASSERT_TRUE(list);
  EXPECT_EQ(*Call("Root"), ws_);
  std::vector<std::string> names;
  // A listing goes one level deep: Lib holds a file, yet its entry has no "children".
  for (const Json& c : (*list)["children"]) {
    names.push_back(c["name"]);
    EXPECT_FALSE(c.contains("children"));
  }
  // Folders come before files, each group sorted without regard to case: by bytes, "Lib" would
  // precede "dist". ".git", "node_modules" and "build" are left out, while "dist" is listed.
  EXPECT_EQ(names, (std::vector<std::string>{"dist", "leer", "Lib", "A.brm", "b.brm"}));
  EXPECT_EQ((*list)["name"], "ws");
  EXPECT_EQ((*list)["isDir"], true);
  // The folder's single file is hidden, so the listing counts as empty and drops the key.
  auto empty = Call("ListDir", {ws_ + "/leer"});
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->contains("children"));
  EXPECT_EQ(Error("ListDir", {root}), "Pfad liegt außerhalb des Workspace");
  EXPECT_EQ(Error("ListDir", {ws_ + "/b.brm"}), "nicht ein Verzeichnis: " + ws_ + "/b.brm");
}

TEST_F(WorkspaceTest, PathGuardNormalisesBeforeDeciding) {
  EXPECT_EQ(Error("Delete", {ws_ + "/x"}), "kein Workspace geöffnet");
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  Write("ws/sub/a.brm", "");
  // "ws2" begins with the same characters as "ws": a plain prefix comparison would take this file
  // for one inside the workspace.
  Write("ws2/x", "");
  struct Case {
    std::string path, want;
  };
  // The first three paths normalise to the neighbour's file and fail the guard. The last three
  // normalise to the root itself, which the guard accepts, so Delete has to refuse it on its own.
  const Case cases[] = {
      {root + "/ws2/x", "Pfad liegt außerhalb des Workspace"},
      {ws_ + "/../ws2/x", "Pfad liegt außerhalb des Workspace"},
      {ws_ + "/sub/../../ws2/x", "Pfad liegt außerhalb des Workspace"},
      {ws_ + "/sub/..", "der Workspace-Ordner selbst kann nicht gelöscht werden"},
      {ws_ + "/.", "der Workspace-Ordner selbst kann nicht gelöscht werden"},
      {ws_ + "//", "der Workspace-Ordner selbst kann nicht gelöscht werden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Error("Delete", {c.path}), c.want);
  }
  EXPECT_EQ(platform::StatPath(root + "/ws2/x"), platform::FileKind::File);
  EXPECT_EQ(Error("Rename", {ws_ + "/sub/..", "neu"}),
            "der Workspace-Ordner selbst kann nicht umbenannt werden");
  // The path normalises to "ws/sub", which is inside; the folder goes together with the file in
  // it.
  EXPECT_TRUE(Call("Delete", {ws_ + "/sub/../sub"}));
  EXPECT_EQ(platform::StatPath(ws_ + "/sub"), platform::FileKind::Missing);
  EXPECT_EQ(platform::StatPath(ws_), platform::FileKind::Folder);
  EXPECT_EQ(Error("Delete", {ws_ + "/weg"}).rfind("Pfad nicht gefunden: ", 0), 0u);
}

// A link inside the workspace that points out of it: nothing is made,
// moved, removed or listed through it, while the link itself stays an
// ordinary entry that can be renamed and removed.
TEST_F(WorkspaceTest, PathGuardFollowsLinksOutOfTheWorkspace) {
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  Write("outside/x.brm", "draussen");
  Write("ws/sub/a.brm", "");
  // A relative target counts from the link's own folder, so this leads to "outside" beside the
  // workspace. The next link is absolute and leads to the parent of the workspace.
  ASSERT_EQ(::symlink("../outside", (ws_ + "/link").c_str()), 0);
  ASSERT_EQ(::symlink(root.c_str(), (ws_ + "/sub/hoch").c_str()), 0);
  const std::string out = "Pfad liegt außerhalb des Workspace";
  struct Case {
    std::string method;
    Json args;
  };
  // The create calls and ListDir follow a link in the last part of the folder they are given.
  // Rename and Delete leave the last part alone, but here the link stands earlier in the path and
  // is followed. For "link/fehlt/tiefer" the nearest existing ancestor is the link, so the missing
  // parts are judged as lying below "outside".
  const Case cases[] = {
      {"CreateFile", {ws_ + "/link", "neu.brm"}},
      {"CreateDir", {ws_ + "/link", "neu"}},
      {"CreateFile", {ws_ + "/sub/hoch/outside", "neu.brm"}},
      {"CreateFile", {ws_ + "/link/fehlt/tiefer", "neu.brm"}},
      {"Rename", {ws_ + "/link/x.brm", "y.brm"}},
      {"Delete", {ws_ + "/link/x.brm"}},
      {"Delete", {ws_ + "/sub/hoch/outside/x.brm"}},
      {"ListDir", {ws_ + "/link"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.args.dump());
    EXPECT_EQ(Error(c.method, c.args), out);
  }
  EXPECT_EQ(platform::StatPath(root + "/outside/x.brm"), platform::FileKind::File);
  EXPECT_EQ(platform::StatPath(root + "/outside/neu.brm"), platform::FileKind::Missing);
  EXPECT_EQ(platform::StatPath(root + "/outside/neu"), platform::FileKind::Missing);
  // Inside links and new names below existing folders still pass.
  ASSERT_EQ(::symlink("sub", (ws_ + "/innen").c_str()), 0);
  EXPECT_TRUE(Call("CreateFile", {ws_ + "/innen", "b.brm"}));
  EXPECT_EQ(platform::StatPath(ws_ + "/sub/b.brm"), platform::FileKind::File);
  // Here the link is the last part, so its own place inside the workspace decides, not its target.
  // Delete then removes the link and leaves the target's file standing.
  EXPECT_TRUE(Call("Rename", {ws_ + "/link", "verweis"}));
  EXPECT_TRUE(Call("Delete", {ws_ + "/verweis"}));
  EXPECT_EQ(platform::StatPath(root + "/outside/x.brm"), platform::FileKind::File);
}

TEST_F(WorkspaceTest, CreateWithTheNameRule) {
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  auto file = Call("CreateFile", {ws_, "neu.brm"});
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, ws_ + "/neu.brm");
  auto dir = Call("CreateDir", {ws_, "ordner"});
  ASSERT_TRUE(dir);
  EXPECT_EQ(platform::StatPath(ws_ + "/ordner"), platform::FileKind::Folder);
  struct Case {
    std::string method, parent, name, want;
  };
  // The names with a zero byte are built with an explicit length, 7 and 3, because a string made
  // from the literal alone would end at "a". A taken name is refused across kinds too: "neu.brm"
  // is a file and blocks a folder of that name.
  const Case cases[] = {
      {"CreateFile", ws_, "  ", "Name darf nicht leer sein"},
      {"CreateFile", ws_, "a/b", "Name darf keine Pfad-Trenner enthalten"},
      {"CreateDir", ws_, "a\\b", "Name darf keine Pfad-Trenner enthalten"},
      {"CreateDir", ws_, "..", "ungültiger Name"},
      {"CreateFile", ws_, std::string("a\0b.brm", 7), "ungültiger Name"},
      {"CreateDir", ws_, std::string("a\0b", 3), "ungültiger Name"},
      {"CreateFile", ws_, "neu.brm", "»neu.brm« existiert bereits"},
      {"CreateDir", ws_, "neu.brm", "»neu.brm« existiert bereits"},
      {"CreateFile", root, "x.brm", "Pfad liegt außerhalb des Workspace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.name);
    EXPECT_EQ(Error(c.method, {c.parent, c.name}), c.want);
  }
  // A missing parent passes the guard, as its path lies inside, and fails only when the folder is
  // made: parents are not created along the way. Only the start is compared, since the rest is the
  // reason.
  EXPECT_EQ(
      Error("CreateDir", {ws_ + "/fehlt", "x"}).rfind("Ordner kann nicht erstellt werden: ", 0),
      0u);
  // A zero byte in a new name made the file "a" and answered "a\0b.brm".
  EXPECT_EQ(Error("Rename", {ws_ + "/neu.brm", std::string("a\0b.brm", 7)}), "ungültiger Name");
  EXPECT_FALSE(platform::Stat(ws_ + "/a", false));
  EXPECT_EQ(platform::StatPath(ws_ + "/neu.brm"), platform::FileKind::File);
}

TEST_F(WorkspaceTest, RenameCarriesThePartnerFile) {
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  Write("ws/spiel.brm", "s");
  Write("ws/spiel.brmd", "d");
  auto both = Call("Rename", {ws_ + "/spiel.brm", "held.brm"});
  ASSERT_TRUE(both);
  EXPECT_EQ(*both, (Json{{{"oldPath", ws_ + "/spiel.brm"}, {"newPath", ws_ + "/held.brm"}},
                         {{"oldPath", ws_ + "/spiel.brmd"}, {"newPath", ws_ + "/held.brmd"}}}));
  // With a new extension outside the pair the partner stays behind, so one pair is answered and
  // "held.brmd" remains. The last rename below relies on that file to cause the clash.
  auto one = Call("Rename", {ws_ + "/held.brm", "held.txt"});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->size(), 1u);
  EXPECT_EQ(platform::StatPath(ws_ + "/held.brmd"), platform::FileKind::File);
  auto same = Call("Rename", {ws_ + "/held.txt", "held.txt"});
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->is_null());
  EXPECT_EQ(Error("Rename", {ws_ + "/held.txt", "held.brmd"}), "»held.brmd« existiert bereits");
}

TEST_F(WorkspaceTest, SearchFindsCaseBlindWithinItsLimits) {
  EXPECT_EQ(Error("Search", {"ab"}), "kein Workspace geöffnet");
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  // The three hits cover a line ending in CR LF, a hit after other text, and a line whose leading
  // blanks stay while trailing ones are cut. In the third line two blanks and "Ä" precede the hit,
  // giving column 4; counted in bytes it would be 5.
  Write("ws/a.brm", "ab\r\nxx AB\n  ÄaB\t \n");
  // The hit starts at code point 301, past the 250 that the line text keeps: it is still found and
  // keeps its true column, though the shown text ends before it.
  Write("ws/lang.brm", std::string(300, 'x') + "ab" + std::string(10, 'y') + "\n");
  // The content is plain text, so the name alone must rule this file out; "bin.dat" is ruled out
  // by its zero byte.
  Write("ws/bild.png", "ab");
  Write("ws/bin.dat", std::string("ab\0", 3));
  Write("ws/dist/d.brm", "ab");
  Write("ws/.versteckt/d.brm", "ab");
  // The blanks around the term are trimmed before its length is checked, leaving one character.
  EXPECT_EQ(Error("Search", {" a "}), "Suchbegriff braucht mindestens 2 Zeichen");
  auto r = Call("Search", {" Ab "});
  ASSERT_TRUE(r);
  // Just "a.brm" and "lang.brm" count: skipped files and folders do not add to the number.
  EXPECT_EQ((*r)["files"], 2);
  EXPECT_EQ((*r)["truncated"], false);
  const Json& m = (*r)["matches"];
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0], (Json{{"path", ws_ + "/a.brm"}, {"line", 1}, {"column", 1}, {"lineText", "ab"}}));
  EXPECT_EQ(m[1]["column"], 4);
  EXPECT_EQ(m[2]["column"], 4);  // code points, not bytes: Ä is one
  EXPECT_EQ(m[2]["lineText"], "  ÄaB");
  EXPECT_EQ(m[3]["lineText"], std::string(250, 'x') + "…");
  EXPECT_EQ(m[3]["column"], 301);

  // "dist" is skipped when the search meets it on the way down, but not when it is the folder
  // asked for.
  auto in = Call("SearchIn", {ws_ + "/dist", "ab"});
  ASSERT_TRUE(in);
  EXPECT_EQ((*in)["files"], 1);
  EXPECT_EQ(Error("SearchIn", {"fehlt", "ab"}), "kein durchsuchbarer Ordner: fehlt");
}

// A link is searched only when the file it leads to lies in the searched
// folder: the search reads nothing that the path guard would refuse.
TEST_F(WorkspaceTest, SearchKeepsToTheSearchedFolder) {
  ASSERT_TRUE(Call("SetRoot", {ws_}));
  Write("geheim/passwort.txt", "geheim: ab\n");
  Write("ws/sub/innen.brm", "ab innen\n");
  // Four links lead out: an absolute one, a relative one from a subfolder, one that goes through
  // another link, and one to a folder. "verweis.brm" stays inside. The outside file contains the
  // search term, so reading it would show up as a match.
  ASSERT_EQ(::symlink((root + "/geheim/passwort.txt").c_str(), (ws_ + "/fremd.txt").c_str()), 0);
  ASSERT_EQ(::symlink("../../geheim/passwort.txt", (ws_ + "/sub/relativ.txt").c_str()), 0);
  ASSERT_EQ(::symlink("fremd.txt", (ws_ + "/kette.txt").c_str()), 0);
  ASSERT_EQ(::symlink("sub/innen.brm", (ws_ + "/verweis.brm").c_str()), 0);
  ASSERT_EQ(::symlink("../geheim", (ws_ + "/ordner").c_str()), 0);
  auto r = Call("Search", {"ab"});
  ASSERT_TRUE(r);
  std::vector<std::string> paths;
  for (const Json& m : (*r)["matches"]) paths.push_back(m["path"]);
  // The file inside is reported twice, once under its own path and once under the link's, and both
  // count as files; the refused links do not.
  EXPECT_EQ(paths, (std::vector<std::string>{ws_ + "/sub/innen.brm", ws_ + "/verweis.brm"}));
  EXPECT_EQ((*r)["files"], 2);
  // The folder scope keeps to its folder the same way.
  auto in = Call("SearchIn", {ws_ + "/sub", "ab"});
  ASSERT_TRUE(in);
  ASSERT_EQ((*in)["matches"].size(), 1u);
  EXPECT_EQ((*in)["matches"][0]["path"], ws_ + "/sub/innen.brm");
}

TEST_F(WorkspaceTest, SearchStopsAfterFiveThousandFilesAndFiveHundredMatches) {
  // None of the 6000 files holds the term, so it is the file limit alone that ends the search. No
  // workspace is open here: SearchIn takes its folder directly.
  for (int i = 0; i < 6000; ++i) Write("many/f" + std::to_string(i) + ".txt", "nichts\n");
  auto files = Call("SearchIn", {root + "/many", "ab"});
  ASSERT_TRUE(files);
  EXPECT_EQ((*files)["files"], 5000);
  EXPECT_EQ((*files)["truncated"], true);

  std::string lines;
  // One file with 600 hits shows that the match limit also stops the search in the middle of a
  // file.
  for (int i = 0; i < 600; ++i) lines += "ab\n";
  Write("hits/h.brm", lines);
  auto hits = Call("SearchIn", {root + "/hits", "ab"});
  ASSERT_TRUE(hits);
  EXPECT_EQ((*hits)["matches"].size(), 500u);
  EXPECT_EQ((*hits)["truncated"], true);
}

// Names that are not UTF-8 (Latin-1 here) cannot travel to the page and
// back: listings and the search leave them out, and the listing counts them.
TEST_F(WorkspaceTest, NamesThatAreNotUtf8AreLeftOut) {
  Write("ws/gut.brm", "ab\n");
  // Octal escapes end after three digits; a hex escape would take the following "e" as a further
  // digit.
  Write("ws/gr\374\337e.brm", "ab\n");
  Write("ws/\304rger/a.brm", "ab\n");
  auto list = Call("SetRoot", {ws_});
  ASSERT_TRUE(list);
  ASSERT_EQ((*list)["children"].size(), 1u);
  EXPECT_EQ((*list)["children"][0]["name"], "gut.brm");
  // The file and the folder count once each; what lies in the folder is not counted.
  EXPECT_EQ((*list)["skippedNames"], 2);
  auto r = Call("Search", {"ab"});
  ASSERT_TRUE(r);
  ASSERT_EQ((*r)["matches"].size(), 1u);
  EXPECT_EQ((*r)["matches"][0]["path"], ws_ + "/gut.brm");

  const std::string odd = ws_ + "/\304rger";
  // Called directly, since such a path cannot arrive as JSON text. The refusal must leave the
  // earlier root in place.
  auto refused = ws.SetRoot(odd);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().Text(),
            "Ordner kann nicht als Workspace geöffnet werden: sein Pfad ist nicht in UTF-8 "
            "kodiert (" +
                odd + ")");
  EXPECT_EQ(ws.Root(), ws_);
  Write("ws/leer/x", "");
  auto none = Call("ListDir", {ws_ + "/leer"});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->contains("skippedNames"));
}

TEST_F(WorkspaceTest, FolderDialog) {
  // Without a context there is nothing to show a dialog with, which is an error; a cancelled
  // dialog is a success with an empty entry.
  Workspace bare;
  auto none = bare.OpenWorkspaceDialog();
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(), "workspace nicht initialisiert");
  auto cancelled = Call("OpenWorkspaceDialog");
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, (Json{{"name", ""}, {"path", ""}, {"isDir", false}}));
  ctx.QueueDialogAnswer(std::optional<std::string>(ws_));
  auto chosen = Call("OpenWorkspaceDialog");
  ASSERT_TRUE(chosen);
  EXPECT_EQ((*chosen)["path"], ws_);
  EXPECT_EQ(ctx.Dialogs().back().Title, "Ordner als Workspace öffnen");
}

}  // namespace
}  // namespace brumo::ide::workspace
