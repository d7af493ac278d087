// The ZIP writer's byte layout, round trips through the reader and through
// independent readers (python3's zipfile, unzip), and gzip streams.
#include "internal/stdlib/pack/gzip.h"
#include "internal/stdlib/pack/zip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace brumo::stdlib::pack {
namespace {

// The span only borrows the characters, so the string behind it must outlive each use. A literal
// arrives without its closing zero: bytes("") has size 0.
std::span<const uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The low byte comes first, as in the ZIP format. The casts to uint8_t keep a char of 0x80 or
// above from being sign-extended into the upper bits.
uint32_t le16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}

// The limit for GzipDecompress where a test wants no size refused.
bool alwaysFits(uint64_t) { return true; }

// Goes through FromBytes and Read as a caller would. Failures are recorded with EXPECT, so an
// archive that does not open yields an empty map. Folder entries are left out, and of two entries
// with the same name the later one stays.
std::map<std::string, std::string> readAll(const std::string& zip) {
  auto r = ZipReader::FromBytes(bytes(zip));
  EXPECT_TRUE(r.ok()) << (r ? "" : r.error().Text());
  std::map<std::string, std::string> out;
  if (!r) return out;
  for (size_t i = 0; i < r->Entries().size(); ++i) {
    if (r->Entries()[i].Folder) continue;
    std::string data;
    // The sink must append, since Read hands over at most 65536 bytes at a time: an entry of
    // 100000 bytes takes at least two calls.
    auto ok = r->Read(i, [&](std::string_view c) -> base::Result<void> {
      data += c;
      return {};
    });
    EXPECT_TRUE(ok.ok());
    out[r->Entries()[i].Name] = data;
  }
  return out;
}

TEST(BuildZip, EmptyArchiveIsTheEndRecordAlone) {
  auto z = BuildZip({}, ZipDefaultLevel);
  ASSERT_TRUE(z.ok());
  // The end record without a comment: signature 4, four 16-bit fields 8, directory size and offset
  // 8, comment length 2, together 22.
  EXPECT_EQ(z->size(), 22u);
  EXPECT_EQ(z->substr(0, 4), "PK\x05\x06");
  EXPECT_TRUE(readAll(*z).empty());
}

TEST(BuildZip, RoundTripsAtEveryLevel) {
  const std::string big(100000, 'x');
  // The entries hold views only, so `big` has to stay alive as long as `in` is used.
  const std::vector<ZipEntryIn> in = {{"a.txt", bytes("hallo")},
                                      {"sub/b.bin", bytes(big)},
                                      {"leer", bytes("")},
                                      {"größe.txt", bytes("ü")},
                                      {"ordner/", bytes("")}};
  // Level 0 takes the store branch of BuildZip, 1 to 9 the deflate branch.
  for (int level = 0; level <= 9; ++level) {
    SCOPED_TRACE(level);
    auto z = BuildZip(in, level);
    ASSERT_TRUE(z.ok());
    auto got = readAll(*z);
    // Five entries go in, but readAll skips "ordner/".
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(got["a.txt"], "hallo");
    EXPECT_EQ(got["sub/b.bin"], big);
    EXPECT_EQ(got["leer"], "");
    EXPECT_EQ(got["größe.txt"], "ü");
  }
}

// Reads the first local header, which starts at offset 0: version at 4, flags at 6, method at 8,
// time and date at 10 to 13. The data is empty in each case, which shows that the method depends
// on level and folder alone, not on the size.
TEST(BuildZip, HeaderFieldsFollowTheFixedLayout) {
  struct Case {
    std::string name;
    int level;
    uint32_t flags, method;
  };
  const Case cases[] = {
      {"a.txt", 5, 0x8, 8},     // data descriptor, deflate
      {"a.txt", 0, 0x8, 0},     // level 0 stores
      {"ä.txt", 5, 0x808, 8},   // UTF-8 flag for non-ASCII
      {"a\\b", 5, 0x808, 8},    // and for a backslash
      {"a~b", 5, 0x808, 8},     // 0x7E lies outside 0x20..0x7D
      {"\xff.txt", 5, 0x8, 8},  // invalid UTF-8: no flag
      {"dir/", 5, 0x0, 0},      // folder: stored, no descriptor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZipEntryIn e{c.name, bytes("")};
    auto z = BuildZip({&e, 1}, c.level);
    ASSERT_TRUE(z.ok());
    EXPECT_EQ(le16(*z, 4), 20u);  // version needed
    EXPECT_EQ(le16(*z, 6), c.flags);
    EXPECT_EQ(le16(*z, 8), c.method);
    EXPECT_EQ(z->substr(10, 4), std::string(4, '\0'));  // no time, no date
  }
}

// A folder entry gets no data descriptor, so there would be no place for the checksum and sizes of
// its data.
TEST(BuildZip, FolderEntryWithDataFails) {
  const ZipEntryIn e{"dir/", bytes("x")};
  EXPECT_FALSE(BuildZip({&e, 1}, 5).ok());
}

TEST(BuildZip, IndependentReadersAcceptTheArchive) {
  // The shell returns 0 only when both programs are found; otherwise the test is skipped, not
  // failed.
  if (std::system("command -v unzip >/dev/null && command -v python3 >/dev/null") != 0)
    GTEST_SKIP() << "unzip or python3 missing";
  const std::string big(300000, 'q');
  const std::vector<ZipEntryIn> in = {
      {"a.txt", bytes("hallo")}, {"sub/b.bin", bytes(big)}, {"ä.txt", bytes("x")}};
  for (int level : {0, 1, 5, 9}) {
    SCOPED_TRACE(level);
    auto z = BuildZip(in, level);
    ASSERT_TRUE(z.ok());
    // One file per process: several builds may run this test at once.
    const std::string path =
        testing::TempDir() + "pack_test_" + std::to_string(::getpid()) + ".zip";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before unzip opens it.
    std::ofstream(path, std::ios::binary) << *z;
    EXPECT_EQ(std::system(("unzip -tqq " + path + " >/dev/null").c_str()), 0);
    // testzip returns None when all checksums match. sys.exit turns False into exit code 0 and
    // True into 1, so either a bad checksum or different content makes the command fail.
    const std::string py =
        "python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
        "sys.exit(z.testzip() is not None or z.read('sub/b.bin')!=b'q'*300000)\" " +
        path;
    EXPECT_EQ(std::system(py.c_str()), 0);
    std::remove(path.c_str());
  }
}

// Both inputs, 8 and 0 bytes, are shorter than the 22-byte end record, so FromBytes refuses them
// before libzip sees them.
TEST(ZipReader, RefusesWhatIsNoArchive) {
  EXPECT_FALSE(ZipReader::FromBytes(bytes("kein zip")).ok());
  EXPECT_FALSE(ZipReader::FromBytes(bytes("")).ok());
}

TEST(ZipReader, DamagedDataFailsTheChecksum) {
  const ZipEntryIn e{"a.txt", bytes("hallo welt")};
  // Level 0 stores the data as it is. The flipped bit then turns "h" into "i" and breaks no
  // deflate stream, so the checksum is what has to catch it.
  auto z = BuildZip({&e, 1}, 0);
  ASSERT_TRUE(z.ok());
  (*z)[30 + 5] ^= 1;  // first data byte behind the local header and name
  auto r = ZipReader::FromBytes(bytes(*z));
  // Opening still succeeds because the directory is undamaged; the error shows only when Read
  // reaches the data.
  ASSERT_TRUE(r.ok());
  auto read = r->Read(0, [](std::string_view) -> base::Result<void> { return {}; });
  EXPECT_FALSE(read.ok());
}

TEST(Gzip, RoundTripsAndWritesTheFixedHeader) {
  const std::string data = "Hallo, Welt! " + std::string(5000, 'a');
  for (int level = 0; level <= 9; ++level) {
    SCOPED_TRACE(level);
    auto z = GzipCompress(bytes(data), level);
    ASSERT_TRUE(z.ok());
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(z->substr(0, 8), std::string("\x1f\x8b\x08\0\0\0\0\0", 8));
    // Byte 8 tells the compressor's effort: 2 for the strongest level, 4 for the fastest, 0 for
    // those between.
    EXPECT_EQ(static_cast<uint8_t>((*z)[8]), level == 9 ? 2 : level == 1 ? 4 : 0);
    EXPECT_EQ(static_cast<uint8_t>((*z)[9]), 255);
    auto back = GzipDecompress(bytes(*z), alwaysFits);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, data);
  }
}

// A gzip stream may be several members in a row, and their contents are joined. The empty member
// in the middle must neither end the reading nor add anything.
TEST(Gzip, JoinedMembersAndBadInput) {
  auto a = GzipCompress(bytes("eins"), 6);
  auto b = GzipCompress(bytes(""), 6);
  auto c = GzipCompress(bytes("zwei"), 6);
  ASSERT_TRUE(a && b && c);
  auto joined = GzipDecompress(bytes(*a + *b + *c), alwaysFits);
  ASSERT_TRUE(joined.ok());
  EXPECT_EQ(*joined, "einszwei");

  std::string badCrc = *a;
  // A member ends with a 4-byte CRC-32 and a 4-byte length, so the fifth byte from the end is the
  // last one of the CRC.
  badCrc[badCrc.size() - 5] ^= 1;
  // Leaves one byte of the closing length field, so the member is incomplete.
  std::string cut = a->substr(0, a->size() - 3);
  for (const std::string& bad : {std::string(), std::string("nicht gzip"), badCrc, cut}) {
    EXPECT_FALSE(GzipDecompress(bytes(bad), alwaysFits).ok());
  }
}

TEST(Gzip, AStreamThatInflatesPastMemoryIsRefused) {
  // 4 MiB of zeros shrink to a small stream, while the limit below accepts only sizes under 1 MiB.
  // The refusal must therefore come from the inflated size, not from the input's.
  const std::string zeros(1 << 22, '\0');
  auto z = GzipCompress(bytes(zeros), 9);
  ASSERT_TRUE(z.ok());
  auto r = GzipDecompress(bytes(*z), [](uint64_t n) { return n < (1 << 20); });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Text(), "Ergebnis passt nicht in den Speicher");
}

}  // namespace
}  // namespace brumo::stdlib::pack
