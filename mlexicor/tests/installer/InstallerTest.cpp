// The symbol-font archive: entries unpacked into the font folder, archives
// made with Python's gzip (and one left uncompressed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "SymbolFonts.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  std::string data;
};

// Builds the stream the installer reads. Each entry is a 2-byte big-endian name length, the name,
// a 4-byte big-endian data length, then the data. A 200-byte name gives length bytes 0x00 0xC8,
// and 6000 bytes of data give 00 00 17 70.
std::string Pack(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    out += static_cast<char>((e.name.size() >> 8) & 0xFF);
    out += static_cast<char>(e.name.size() & 0xFF);
    out += e.name;
    const unsigned long s = e.data.size();
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((s >> shift) & 0xFF);
    out += e.data;
  }
  return out;
}

// Reads a whole file as bytes; a missing file yields an empty string, because the failed stream
// gives equal iterators.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class InstallerTest : public ::testing::Test {
 protected:
  // The archive as Python's gzip writes it (or the raw stream).
  CString Archive(const std::string& raw, bool compress = true) {
    // Writes raw to raw.bin, then either copies it unchanged to the .giz path or has python3 gzip
    // it there. A nonzero status fails the test and prints the command's output.
    fs::path plain = dir_ / "raw.bin";
    std::ofstream(plain, std::ios::binary) << raw;
    fs::path giz = dir_ / "PlexaroIcon.giz";
    if (!compress) {
      fs::copy_file(plain, giz, fs::copy_options::overwrite_existing);
    } else {
      int status = -1;
      std::string out = platform::testing::RunCommand(
          "python3 -c \"import gzip,sys; open(sys.argv[2],'wb').write(gzip.compress(open(sys.argv[1],'rb').read()))\" '" +
              plain.string() + "' '" + giz.string() + "' 2>&1",
          &status);
      EXPECT_EQ(status, 0) << out;
    }
    return CString::FromUtf8(giz.string());
  }
  CString Fonts() const { return CString::FromUtf8((dir_ / "Windows" / "Fonts").string()); }
  fs::path FontsPath() const { return dir_ / "Windows" / "Fonts"; }
  // Every install must leave the holder's m_hFile null, whatever it returns; the tests below
  // expect 1 when an archive exists and 0 when none does.
  int Install(const CString& archive) {
    CGzipHolder holder;
    int r = InstallSymbolFonts(holder, archive, Fonts());
    EXPECT_EQ(holder.m_hFile, nullptr);
    return r;
  }
  platform::testing::TempDir dir_;
};

}  // namespace

TEST_F(InstallerTest, EntriesAreWrittenAsStored) {
  std::string big(6000, '\0');
  // Byte i holds i*7+3 (mod 256), so data written at the wrong offset or in the wrong order no
  // longer compares equal.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
  const std::string longName = std::string(196, 'n') + ".ttf";  // N = 200: the length bytes are unsigned
  ASSERT_EQ(longName.size(), 200u);
  CString giz = Archive(Pack({{"empty.ttf", ""}, {"big.ttf", big}, {longName, "L"}, {"\xB7\xFB\xBA\xC5.ttf", "gbk"}}));
  EXPECT_EQ(Install(giz), 1);
  EXPECT_TRUE(fs::exists(FontsPath() / "empty.ttf"));
  EXPECT_EQ(fs::file_size(FontsPath() / "empty.ttf"), 0u);
  EXPECT_EQ(ReadBytes(FontsPath() / "big.ttf"), big);  // 5120 + 880
  EXPECT_EQ(ReadBytes(FontsPath() / longName), "L");
  EXPECT_EQ(ReadBytes(FontsPath() / "符号.ttf"), "gbk");  // names are CP936
}

TEST_F(InstallerTest, EdgeCases) {
  const struct {
    const char* what;
    std::string raw;
    bool compress;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"empty stream creates the folder", "", true, {}, {}},
      {"uncompressed stream passes through", Pack({{"a.ttf", "AAA"}}), false, {"a.ttf"}, {}},
      {"truncated in a header", Pack({{"a.ttf", "AAA"}}) + std::string("\x00\x05zz", 4), true, {"a.ttf"}, {"zz"}},
      {"truncated in data", Pack({{"a.ttf", "AAA"}, {"b.ttf", std::string(9000, 'b')}}).substr(0, 3000), true,
       {"a.ttf"}, {"b.ttf"}},
      {"traversal names are refused",
       Pack({{"../evil.ttf", "E"}, {"..\\evil2.ttf", "E"}, {"/abs.ttf", "E"}, {"C:x.ttf", "E"}, {"ok.ttf", "K"}}),
       true, {"ok.ttf"}, {"../evil.ttf", "evil2.ttf", "C:x.ttf"}},
  };
  // Removes Windows before each case so the install itself must create the font folder. Names
  // under present must exist and names under absent must not. The header case adds a name length
  // of 5 with only two name bytes; the data case cuts the stream at 3000 bytes, inside b.ttf's
  // 9000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "Windows");
    EXPECT_EQ(Install(Archive(c.raw, c.compress)), 1);
    EXPECT_TRUE(fs::is_directory(FontsPath()));
    for (const std::string& name : c.present) EXPECT_TRUE(fs::exists(FontsPath() / name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(FontsPath() / name)) << name;
    // Names containing .. or an absolute path would land above Fonts or at the filesystem root, so
    // those places are checked directly for every case.
    EXPECT_FALSE(fs::exists(dir_ / "Windows" / "evil.ttf"));
    EXPECT_FALSE(fs::exists(dir_ / "evil.ttf"));
    EXPECT_FALSE(fs::exists(fs::path("/abs.ttf")));
  }
}

TEST_F(InstallerTest, AnEntryThatCannotBeCreatedIsSkipped) {
  // A directory named busy.ttf stops that entry from being created as a file. The install still
  // returns 1, leaves the directory in place and still writes next.ttf correctly after busy.ttf's
  // 7000 bytes.
  fs::create_directories(FontsPath() / "busy.ttf");  // a folder of that name
  EXPECT_EQ(Install(Archive(Pack({{"busy.ttf", std::string(7000, 'x')}, {"next.ttf", "N"}}))), 1);
  EXPECT_TRUE(fs::is_directory(FontsPath() / "busy.ttf"));
  EXPECT_EQ(ReadBytes(FontsPath() / "next.ttf"), "N");
}

TEST_F(InstallerTest, NoArchiveIsANormalStart) {
  // A missing archive returns 0 and creates no font folder, whereas an empty stream creates one.
  EXPECT_EQ(Install(CString::FromUtf8((dir_ / "none.giz").string())), 0);
  EXPECT_FALSE(fs::exists(FontsPath()));
}
