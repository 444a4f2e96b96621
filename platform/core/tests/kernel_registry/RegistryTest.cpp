/*
 * Exercises the platform's registry emulation through the Win32-style Reg* calls and the profile
 * helpers; the emulation keeps its keys and values in a text file under the device root named by
 * SUITE_DEVICE_ROOT. Before each test the fixture points that variable at a fresh temporary
 * directory, so every test starts from an empty registry, and it offers small helpers that write
 * and read DWORD and string values. The tests cover case-insensitive names, separate roots, size
 * queries and short buffers, enumeration order, recursive deletes, persistence across a second
 * process, profile deletions, recovery from damaged files, and escaping of awkward text. The
 * second process is this same binary, which a static initializer turns into a writer when
 * REGISTRY_CHILD is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

using platform::testing::TempDir;

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1); }
  // Opens the key, queries the value and closes the key again. A value of any other type is
  // reported as ERROR_INVALID_DATA. On any failure v keeps its initial marker, and that marker is
  // what is returned; the test at the end of ProfileDeletes compares against it. The result code
  // goes to *status only when a pointer is given.
  static DWORD ReadDword(HKEY root, const char16_t* path, const char16_t* name, LONG* status = nullptr) {
    HKEY k;
    // size starts at 4 bytes, so a larger stored value yields ERROR_MORE_DATA instead of running
    // past v (see QuerySizesAndShortBuffers).
    DWORD v = 0xdeadbeef, type = 0, size = sizeof v;
    LONG r = RegOpenKeyEx(root, path, 0, KEY_READ, &k);
    if (r == ERROR_SUCCESS) {
      r = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
      if (r == ERROR_SUCCESS && type != REG_DWORD) r = ERROR_INVALID_DATA;
      RegCloseKey(k);
    }
    if (status) *status = r;
    return v;
  }
  static LONG WriteDword(HKEY root, const char16_t* path, const char16_t* name, DWORD value) {
    HKEY k;
    // RegCreateKeyEx opens the key if it exists and creates it if it does not, so writing into a
    // new path needs no separate create step.
    LONG r = RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    if (r != ERROR_SUCCESS) return r;
    r = RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(k);
    return r;
  }
  // The byte count includes the terminating null: "COM5:" gives (5 + 1) * 2 = 12, the size
  // QuerySizesAndShortBuffers expects back.
  static LONG WriteString(HKEY k, const char16_t* name, const std::u16string& text) {
    return RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  // Holds the directory whose path becomes SUITE_DEVICE_ROOT, and the registry file in it, for the
  // lifetime of one test.
  TempDir root_;
};

// The other process of ValuesSurviveARestartOfTheProcess: started with
// REGISTRY_CHILD naming its parent's root, the program writes the values and
// ends before any test runs. It is not a test of its own.
bool WriteChildValues() {
  HKEY k;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                     nullptr) != ERROR_SUCCESS)
    return false;
  // Writes one raw DWORD under HKEY_LOCAL_MACHINE and then two profile values. The function
  // returns true only if all three writes succeed, which becomes the child's exit status.
  const DWORD one = 1;
  const bool written = RegSetValueEx(k, u"AutoPowerOffGPS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                                     sizeof one) == ERROR_SUCCESS;
  RegCloseKey(k);
  // The registry key and the application name are set before the profile writes. The parent sets
  // the same pair before it reads, so both processes address the same profile section.
  platform::SetRegistryKey(u"应用程序向导生成的本地应用程序");
  platform::SetProfileApplicationName(u"Quillon");
  return written && platform::WriteProfileString(u"Settings", u"LastProject", u"测试项目,1") &&
         platform::WriteProfileInt(u"Settings", u"Count", 42);
}

// A namespace-scope initializer runs before main. In the child it exits before gtest starts any
// test; in an ordinary run REGISTRY_CHILD is unset and it only yields false.
[[maybe_unused]] const bool kRanAsChild = [] {
  const char* root = std::getenv("REGISTRY_CHILD");
  if (!root) return false;
  // The child adopts the parent's root, so it writes the very file the parent later reads.
  setenv("SUITE_DEVICE_ROOT", root, 1);
  std::exit(WriteChildValues() ? 0 : 1);
}();

}  // namespace

TEST_F(Registry, PowerValuesWrittenAndReadBack) {
  // The key is written with a leading backslash and read back without one at the next
  // expectations, so a leading separator must resolve to the same key.
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, u"\\ControlPanel\\Backlight", u"BatteryTimeoutUnchecked", 300), ERROR_SUCCESS);
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, u"\\ControlPanel\\Backlight", u"BatteryTimeout", 0), ERROR_SUCCESS);
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Power\\Timeouts",
                       u"BattSuspendTimeout", 0),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, u"ControlPanel\\Backlight", u"BatteryTimeoutUnchecked"), 300u);
  // Names are case-insensitive.
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, u"controlpanel\\BACKLIGHT", u"batterytimeout"), 0u);
  LONG r;
  // The same path under the other root must not find the value, so the two roots keep separate
  // trees.
  ReadDword(HKEY_LOCAL_MACHINE, u"ControlPanel\\Backlight", u"BatteryTimeout", &r);
  EXPECT_EQ(r, ERROR_FILE_NOT_FOUND) << "the two roots are apart";
  ReadDword(HKEY_CURRENT_USER, u"ControlPanel\\Backlight", u"Missing", &r);
  EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, QuerySizesAndShortBuffers) {
  HKEY k;
  DWORD disposition = 0;
  // An access mask of 0 is still accepted. In a fresh root the key cannot exist yet, so the
  // disposition must report a new key.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", 0, nullptr, 0, 0, nullptr, &k, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(WriteString(k, u"Port", u"COM5:"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // With a null data buffer the call only reports the type and the size in bytes.
  ASSERT_EQ(RegQueryValueEx(k, u"Port", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 12u);
  char16_t small[2];
  size = sizeof small;
  // A 4-byte buffer is too small for the 12-byte string. The call fails with ERROR_MORE_DATA and
  // rewrites size to the full 12.
  EXPECT_EQ(RegQueryValueEx(k, u"Port", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 12u);
  const BYTE blob[] = {0, 1, 2, 0xff};
  ASSERT_EQ(RegSetValueEx(k, u"Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  BYTE back[8];
  size = sizeof back;
  ASSERT_EQ(RegQueryValueEx(k, u"Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  // Zero and 0xff bytes must survive unchanged, and size now holds the 4 bytes actually stored.
  EXPECT_EQ(std::vector<BYTE>(back, back + size), std::vector<BYTE>(blob, blob + 4));
  // The lower-case name removes "Blob", so deletes match names regardless of case. A second delete
  // of the same name then finds nothing.
  EXPECT_EQ(RegDeleteValue(k, u"blob"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, u"blob"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  HKEY again;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", 0, nullptr, 0, 0, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(again);
  // k was already closed above, so closing it again is rejected.
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, EnumerationReturnsWhatWasWritten) {
  // The Bluetooth layout: device keys with a name, binding keys with a port.
  const char16_t* devices[] = {u"0012ab34cd56", u"00a0b0c0d0e0", u"001122334455"};
  for (const char16_t* d : devices) {
    HKEY k;
    std::u16string path = std::u16string(u"Software\\Microsoft\\Bluetooth\\Device\\") + d;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
    WriteString(k, u"name", std::u16string(u"GNSS ") + d);
    RegCloseKey(k);
  }
  HKEY root;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Bluetooth\\Device", 0, KEY_ALL_ACCESS, &root),
            ERROR_SUCCESS);
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    char16_t name[260];
    DWORD len = 260;
    LONG r = RegEnumKeyEx(root, i, name, &len, nullptr, nullptr, nullptr, nullptr);
    if (r != ERROR_SUCCESS) {
      EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
      break;
    }
    // The returned length counts characters and leaves out the terminating null.
    EXPECT_EQ(len, std::u16string(name).size());
    names.push_back(name);
  }
  // Subkeys come back in ascending order, not in the order they were created.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"001122334455", u"0012ab34cd56", u"00a0b0c0d0e0"}));
  char16_t tiny[4];
  DWORD len = 4;
  // Four characters cannot hold a 12-character device name, so the call reports ERROR_MORE_DATA.
  EXPECT_EQ(RegEnumKeyEx(root, 0, tiny, &len, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  RegCloseKey(root);

  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Values", 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
  WriteString(k, u"b", u"2");
  WriteString(k, u"a", u"1");
  DWORD one = 1;
  RegSetValueEx(k, u"c", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  std::vector<std::pair<std::u16string, DWORD>> seen;
  for (DWORD i = 0;; ++i) {
    char16_t name[64];
    DWORD nlen = 64, type = 0;
    if (RegEnumValue(k, i, name, &nlen, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) break;
    seen.emplace_back(name, type);
  }
  // Values come back in the order they were written (b, a, then c), unlike the sorted subkeys
  // above.
  EXPECT_EQ(seen, (std::vector<std::pair<std::u16string, DWORD>>{{u"b", REG_SZ}, {u"a", REG_SZ}, {u"c", REG_DWORD}}));
  RegCloseKey(k);
}

TEST_F(Registry, DeleteKeyTakesItsSubkeysAndInvalidatesHandles) {
  HKEY k;
  // Creating A\B\C also creates A and A\B, so deleting A must remove a key that still has subkeys.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"A\\B\\C", 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"A"), ERROR_SUCCESS);
  DWORD v = 1;
  // The handle to C was opened before the delete; once its key is gone the handle is invalid.
  EXPECT_EQ(RegSetValueEx(k, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_INVALID_HANDLE);
  HKEY gone;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"A\\B", 0, 0, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"A"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

TEST_F(Registry, ValuesSurviveARestartOfTheProcess) {
  // The child is this same test program, run again with a filter.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int status = 0;
  // The variable assignment in front of the command sets REGISTRY_CHILD for the child only.
  // Merging stderr into the output lets the failure message show what the child printed.
  std::string out = platform::testing::RunCommand("REGISTRY_CHILD='" + root_.path().string() + "' '" + self + "' 2>&1",
                                                  &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", u"AutoPowerOffGPS"), 1u);
  platform::SetRegistryKey(u"应用程序向导生成的本地应用程序");
  platform::SetProfileApplicationName(u"Quillon");
  EXPECT_EQ(platform::GetProfileString(u"Settings", u"LastProject", u"-"), CString(u"测试项目,1"));
  EXPECT_EQ(platform::GetProfileInt(u"Settings", u"Count", -1), 42u);
  EXPECT_EQ(platform::GetProfileInt(u"Settings", u"LastProject", 7), 7u) << "a string is not an int";
  // The file is text a person can read.
  std::ifstream in(platform::RegistryFilePath());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"AutoPowerOffGPS\"=dword:1"), std::string::npos) << text;
}

TEST_F(Registry, ProfileDeletes) {
  platform::SetRegistryKey(u"Company");
  platform::SetProfileApplicationName(u"App");
  ASSERT_TRUE(platform::WriteProfileString(u"S", u"a", u"1"));
  ASSERT_TRUE(platform::WriteProfileString(u"S", u"b", u"2"));
  // A null value removes that single entry, and its default comes back; a null entry at the later
  // call removes the whole section.
  ASSERT_TRUE(platform::WriteProfileString(u"S", u"a", nullptr));
  EXPECT_EQ(platform::GetProfileString(u"S", u"a", u"gone"), CString(u"gone"));
  EXPECT_EQ(platform::GetProfileString(u"S", u"b"), CString(u"2"));
  ASSERT_TRUE(platform::WriteProfileString(u"S", nullptr, nullptr));
  EXPECT_EQ(platform::GetProfileString(u"S", u"b", u"none"), CString(u"none"));
  // The profile section lives at Software\<registry key>\<application name>\<section> under
  // HKEY_CURRENT_USER. That key is gone, so ReadDword returns its untouched marker.
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, u"Software\\Company\\App\\S", u"b"), 0xdeadbeefu);
}

TEST_F(Registry, DamagedFileIsReportedAndReplaced) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"garbage", std::string("\x01\x02\xff binary junk", 16)},
      {"bad value", "FieldSuite registry 1\n[HKEY_CURRENT_USER\\X]\n\"v\"=dword:99999999999\n"},
      {"value before key", "FieldSuite registry 1\n\"v\"=dword:1\n"},
      {"unterminated quote", "FieldSuite registry 1\n[HKEY_CURRENT_USER\\X]\n\"v=sz:\"a\n"},
      {"unknown root", "FieldSuite registry 1\n[HKEY_NOWHERE\\X]\n"},
      {"odd hex", "FieldSuite registry 1\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex(3):abc\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy left by the previous case is removed first, so the existence check below proves
    // that this case made its own.
    std::filesystem::remove(root_ / "registry.dat.damaged");
    std::ofstream(root_ / "registry.dat", std::ios::binary | std::ios::trunc) << c.text;
    LONG r;
    // A file that cannot be parsed loads as an empty registry, so the value is simply not found.
    ReadDword(HKEY_CURRENT_USER, u"X", u"v", &r);
    EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(platform::RegistryProblem().find("damaged"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(root_ / "registry.dat.damaged"));
    // The registry works on.
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, u"X", u"v", 5), ERROR_SUCCESS);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, u"X", u"v"), 5u);
  }
}

TEST_F(Registry, TextWithQuotesAndControlsRoundTrips) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"T", 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
  // The value and its name contain quotes, a backslash, a newline, '=' and brackets, which are
  // characters that the text file's own layout relies on.
  std::u16string tricky = u"a \"quoted\" \\ back\nnew=line [x]";
  ASSERT_EQ(WriteString(k, u"na\"me", tricky), ERROR_SUCCESS);
  RegCloseKey(k);
  // Force a reload from the file by touching another root's file path.
  TempDir other;
  setenv("SUITE_DEVICE_ROOT", other.path().c_str(), 1);
  LONG r;
  ReadDword(HKEY_CURRENT_USER, u"T", u"x", &r);
  // Pointing the root back makes the next call load root_'s file afresh, so the value read below
  // must survive writing and parsing.
  setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"T", 0, 0, &k), ERROR_SUCCESS);
  char16_t buf[128] = {};
  DWORD size = sizeof buf, type = 0;
  // The name is looked up in a different case, so case-insensitive matching must also hold after a
  // reload.
  ASSERT_EQ(RegQueryValueEx(k, u"NA\"ME", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buf), tricky);
  RegCloseKey(k);
}
