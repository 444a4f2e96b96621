/*
 * Checks how device paths written with backslashes map to host paths under the root folder named
 * by SUITE_DEVICE_ROOT, and how ToDevicePath maps host paths back. The fixture points that
 * variable at a fresh TempDir before each test and clears it afterwards. The plain DevicePath
 * tests run without the fixture and unset the variable themselves wherever they need the default
 * root. Other cases cover case-insensitive lookup of existing names, the executable's folder,
 * wildcard matching and the split and make path helpers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

// Points the device root at a fresh folder for one test.
class DeviceRootTest : public ::testing::Test {
 protected:
  // The variable is set before the test maps any path, so every mapping lands in this test's
  // folder; the overwrite flag 1 replaces any value still in the environment.
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }
  fs::path Root() const { return dir_.path(); }
  // Parent folders are created first, because the stream cannot open a file inside a folder that
  // does not exist.
  void Touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  TempDir dir_;
};

}  // namespace

TEST_F(DeviceRootTest, MapsDevicePathsUnderTheRoot) {
  struct Case {
    const char16_t* device;
    const char* host;
  } cases[] = {
      {u"\\Application Data\\Bellaro.cfg", "Application Data/Bellaro.cfg"},
      {u"\\\\Data\\\\\\\\x.PD", "Data/x.PD"},
      {u"\\Storage Card\\Proj\\", "Storage Card/Proj"},
      {u"\\Temp\\.\\a.txt", "Temp/a.txt"},
      {u"\\a\\..\\..\\..\\b.txt", "b.txt"},  // never above the root
      {u"Data/x.PD", "Data/x.PD"},
      {u"\\", ""},
  };
  // Repeated separators collapse, "." drops out, ".." stops at the root (a\..\..\.. ends at
  // b.txt), a trailing backslash is dropped and forward slashes are accepted.
  for (const auto& c : cases) {
    // An empty host part stands for the root itself; Root() / "" would add a trailing separator
    // and so compare unequal.
    fs::path want = c.host[0] ? Root() / c.host : Root();
    EXPECT_EQ(platform::MapDevicePath(c.device), want) << CString(c.device).ToUtf8();
  }
}

TEST_F(DeviceRootTest, FindsExistingNamesCaseInsensitively) {
  Touch(Root() / "Proj" / "a.GSW");
  EXPECT_EQ(platform::MapDevicePath(u"\\proj\\A.gsw"), Root() / "Proj" / "a.GSW");
  // A new name keeps its case, under the existing folder's spelling.
  EXPECT_EQ(platform::MapDevicePath(u"\\PROJ\\New.PD"), Root() / "Proj" / "New.PD");
  // Nothing under Missing exists, so every part keeps the spelling it was given.
  EXPECT_EQ(platform::MapDevicePath(u"\\Missing\\Sub\\F.txt"), Root() / "Missing" / "Sub" / "F.txt");
  // Win32 calls take device paths and go through the same case-insensitive lookup.
  EXPECT_NE(GetFileAttributes(u"\\PROJ\\A.GSW"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DeviceRootTest, HostPathsStayWhereTheyAre) {
  Touch(Root() / "Host.txt");
  // A path that is already under the host root is kept as a host path, while its file name is
  // still matched regardless of case.
  std::u16string host = platform::FromUtf8(Root().string()) + u"\\host.TXT";
  EXPECT_EQ(platform::MapDevicePath(host), Root() / "Host.txt");
  EXPECT_EQ(platform::ToDevicePath(Root() / "Application Data" / "x.cfg"), CString(u"\\Application Data\\x.cfg"));
  EXPECT_EQ(platform::ToDevicePath(Root()), CString(u"\\"));
}

TEST_F(DeviceRootTest, ProgramFolderIsTheExecutablesFolder) {
  TCHAR name[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, name, MAX_PATH);
  ASSERT_GT(n, 0u);
  CString path(name);
  EXPECT_EQ(path.Left(15), CString(u"\\Program Files\\"));
  EXPECT_EQ(path.Right(4), CString(u".exe"));
  // ReverseFind gives the index of the last backslash, and the +1 keeps it, so the folder ends
  // with a separator ready for a file name.
  CString folder = path.Left(path.ReverseFind(u'\\') + 1);
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(platform::MapDevicePath(folder + u"Settings.cfg"), exe.parent_path() / "Settings.cfg");
  EXPECT_EQ(platform::MapDevicePath(path), exe);
  // A buffer too small is filled and terminated.
  TCHAR small[4];
  // A 4-character buffer makes the call return 4 and hold 3 characters plus the terminator.
  EXPECT_EQ(GetModuleFileName(nullptr, small, 4), 4u);
  EXPECT_EQ(small[3], 0);
}

TEST_F(DeviceRootTest, ProgramFolderCanBeOverridden) {
  TempDir other;
  setenv("SUITE_PROGRAM_DIR", other.path().c_str(), 1);
  EXPECT_EQ(platform::MapDevicePath(platform::ProgramFolderDevicePath() + u"Bellaro.cfg"), other.path() / "Bellaro.cfg");
  unsetenv("SUITE_PROGRAM_DIR");
}

TEST(DevicePath, DefaultRootIsUnderTheUsersDataFolder) {
  unsetenv("SUITE_DEVICE_ROOT");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset or empty XDG_DATA_HOME falls back to HOME/.local/share.
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(std::getenv("HOME")) / ".local/share";
  EXPECT_EQ(platform::DeviceRoot(), base / "fieldsuite" / "device");
}

TEST(DevicePath, WildcardsMatchLikeWindows) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.*", u"abc", true},       {u"*.*", u"a.b.c", true},    {u"*.PD", u"x.pd", true},
      {u"*.PD", u"x.pdx", false},   {u"EDe*R.DLL", u"EDeABCR.dll", true}, {u"EDe*R.DLL", u"EDeABC.dll", false},
      {u"a?c", u"abc", true},       {u"a?c", u"ac", false},      {u"*", u"", true},
      {u"*.cfg", u"GPS.CFG", true}, {u"点*", u"点名.txt", true},
  };
  // Matching ignores case, '*' matches any run of characters including none, '?' matches exactly
  // one character, and "*.*" also matches a name without a dot.
  for (const auto& c : cases)
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match)
        << CString(c.pattern).ToUtf8() << " " << CString(c.name).ToUtf8();
}

TEST(DevicePath, SplitAndMakePath) {
  TCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
  // The device path has no drive, so drive comes back empty; dir keeps its trailing backslash and
  // ext keeps its dot.
  _wsplitpath(u"\\Storage Card\\Proj\\Data\\Proj.PD", drive, dir, fname, ext);
  EXPECT_EQ(CString(drive), CString());
  EXPECT_EQ(CString(dir), CString(u"\\Storage Card\\Proj\\Data\\"));
  EXPECT_EQ(CString(fname), CString(u"Proj"));
  EXPECT_EQ(CString(ext), CString(u".PD"));
  TCHAR path[MAX_PATH];
  _wmakepath(path, nullptr, u"\\Temp", u"a", u"txt");
  EXPECT_EQ(CString(path), CString(u"\\Temp\\a.txt"));
}
