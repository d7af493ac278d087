// The file service through the dispatcher, with scripted dialog answers.
#include "internal/ide/files/files.h"

#include "internal/ide/dispatcher.h"
#include "internal/ide/recording_context.h"
#include "internal/ide/test_util.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace brumo::ide::files {
namespace {

class Invalidations : public SymbolInvalidator {
 public:
  void Invalidate(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

class FilesTest : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    files.SetContext(&ctx);
    files.SetSymbolInvalidator(&inv);
    Bind(d, files);
  }
  base::Result<Json> Call(const std::string& name, Json args = Json::array()) {
    return d.Call("files.Files." + name, args);
  }
  RecordingContext ctx;
  Invalidations inv;
  Files files;
  Dispatcher d;
};

TEST_F(FilesTest, ReadWriteAndInvalidate) {
  std::string path = root + "/a.brm";
  ASSERT_TRUE(Call("WriteFile", {path, "sag 1\n"}));
  EXPECT_EQ(Read(path), "sag 1\n");
  EXPECT_EQ(inv.paths, std::vector<std::string>{path});
  auto read = Call("ReadFile", {path});
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (Json{{"path", path}, {"content", "sag 1\n"}, {"cancelled", false}}));
  auto missing = Call("ReadFile", {root + "/fehlt"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Text().rfind("Datei kann nicht gelesen werden: ", 0), 0u);
  auto noPath = Call("WriteFile", {"", "x"});
  ASSERT_FALSE(noPath);
  EXPECT_EQ(noPath.error().Text(), "Pfad fehlt — verwende SaveFileDialog für 'Speichern unter'");
  // A zero byte in the path wrote the file named by the part before it.
  auto zero = Call("WriteFile", {root + std::string("/b\0c.brm", 8), "x"});
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.error().Text().rfind("open " + root + "/b", 0), 0u);
  EXPECT_EQ(zero.error().Text().substr(zero.error().Text().size() - 18), ": Invalid argument");
  EXPECT_FALSE(platform::Stat(root + "/b", false));
}

// A file in another encoding (Latin-1 here) opens read-only with U+FFFD in
// place of its bytes, and nothing the page sends is written over it.
TEST_F(FilesTest, FilesThatAreNotUtf8AreNeverRewritten) {
  const std::string latin1 = "sag(\"Gr\374\337e\")\n";
  std::string path = root + "/alt.brm";
  Write("alt.brm", latin1);
  auto read = Call("ReadFile", {path});
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (Json{{"path", path},
                         {"content", "sag(\"Gr\uFFFD\uFFFDe\")\n"},
                         {"cancelled", false},
                         {"readOnly", true}}));
  auto write = Call("WriteFile", {path, (*read)["content"]});
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error().Text(),
            "»alt.brm« ist nicht in UTF-8 gespeichert und wird nicht überschrieben, damit keine "
            "Zeichen verloren gehen");
  EXPECT_EQ(Read(path), latin1);
  EXPECT_TRUE(inv.paths.empty());

  // A name that is not UTF-8 cannot be named again by the page.
  std::string oddName = root + "/gr\374\337e.brm";
  Write("gr\374\337e.brm", "sag 1\n");
  auto direct = files.ReadFile(oddName);
  ASSERT_FALSE(direct);
  EXPECT_EQ(
      direct.error().Text(),
      "Datei kann nicht geöffnet werden: ihr Pfad ist nicht in UTF-8 kodiert (" + oddName + ")");
}

TEST_F(FilesTest, DialogsAndTheirFilters) {
  Files bare;
  auto none = bare.OpenFileDialog();
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().Text(), "Files-Service wurde nicht initialisiert");

  auto cancelled = Call("OpenFileDialog");
  ASSERT_TRUE(cancelled);
  EXPECT_EQ((*cancelled)["cancelled"], true);
  FileDialogSpec open = ctx.Dialogs().back();
  EXPECT_EQ(open.Title, "Brumo-Datei öffnen");
  ASSERT_EQ(open.Filters.size(), 3u);
  EXPECT_EQ(open.Filters[0].DisplayName, "Brumo-Dateien (*.brm, *.brmd)");
  EXPECT_EQ(open.Filters[0].Pattern, "*.brm;*.brmd");

  std::string path = Write("x.brm", "inhalt");
  ctx.QueueDialogAnswer(std::optional<std::string>(path));
  auto opened = Call("OpenFileDialog");
  ASSERT_TRUE(opened);
  EXPECT_EQ((*opened)["content"], "inhalt");

  std::string target = root + "/neu.brmd";
  ctx.QueueDialogAnswer(std::optional<std::string>(target));
  auto saved = Call("SaveFileDialog", {"entwurf.BRMD", "d"});
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (Json{{"path", target}, {"content", "d"}, {"cancelled", false}}));
  EXPECT_EQ(Read(target), "d");
  EXPECT_EQ(inv.paths.back(), target);
  FileDialogSpec save = ctx.Dialogs().back();
  EXPECT_EQ(save.Title, "Speichern unter");
  EXPECT_EQ(save.DefaultName, "entwurf.BRMD");
  EXPECT_EQ(save.Filters[0].DisplayName, "GUI-Entwürfe (*.brmd)");

  ASSERT_TRUE(Call("SaveFileDialog", {"", "x"}));  // closed without choice
  save = ctx.Dialogs().back();
  EXPECT_EQ(save.DefaultName, "ohne_titel.brm");
  EXPECT_EQ(save.Filters[0].DisplayName, "Brumo-Dateien (*.brm)");
  EXPECT_EQ(save.Filters[2].DisplayName, "Alle Dateien (*.*)");

  ctx.QueueDialogAnswer(std::optional<std::string>(root + "/fehlt/x.brm"));
  auto unwritable = Call("SaveFileDialog", {"x.brm", "x"});
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.error().Text().rfind("Datei kann nicht geschrieben werden: ", 0), 0u);
}

// A small tmpfs below the scratch folder, so that a save can meet a full
// disk; mounting it needs root, so the test is skipped elsewhere.
class FullDiskTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    disk = root + "/klein";
    ASSERT_TRUE(platform::MakeDir(disk, 0755));
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                   << "): the full-disk case needs root";
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount(disk.c_str());
    FilesTest::TearDown();
  }
  std::string disk;
  bool mounted = false;
};

// A save that meets a full disk leaves the old file whole, byte for byte,
// and no half-written file beside it; both roads of a save onto an existing
// file are held: Strg+S and auto-save (WriteFile) and "Speichern unter".
// Written in place, the file was cut at 64 KiB, inside an "ü".
TEST_F(FullDiskTest, AFailedSaveLeavesTheOldFile) {
  std::string old;
  while (old.size() < 20000) old += "sag \"Grüße\"\n";
  std::string big;
  while (big.size() < 100000) big += "sag \"Größe\"\n";
  struct Road {
    std::string name;
    std::function<base::Result<Json>(const std::string& path, const std::string& text)> save;
  };
  const Road roads[] = {
      {"WriteFile",
       [&](const std::string& path, const std::string& text) {
         return Call("WriteFile", {path, text});
       }},
      {"SaveFileDialog",
       [&](const std::string& path, const std::string& text) {
         ctx.QueueDialogAnswer(std::optional<std::string>(path));
         return Call("SaveFileDialog", {"alt.brm", text});
       }},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    const std::string path = disk + "/alt.brm";
    std::ofstream(path, std::ios::binary) << old;
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    auto saved = r.save(path, big);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().Text().find("No space left on device"), std::string::npos)
        << saved.error().Text();
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(*platform::ListDir(disk), std::vector<std::string>{"alt.brm"});
    // With room again the save goes through, and the file keeps its mode.
    const std::string fits = "sag \"Grüße\"\n";
    ASSERT_TRUE(r.save(path, fits));
    EXPECT_EQ(Read(path), fits);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::unlink(path.c_str()), 0);
  }
}

}  // namespace
}  // namespace brumo::ide::files
