// The registry's key information, a change that cannot be saved, the system
// message texts and the restart request.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/kernel.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::TempDir;

class SystemServices : public ::testing::Test {
 protected:
  // Each test gets a fresh device root, so the registry file and the reboot log start empty.
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1); }
  void TearDown() override {
    // Restores write permission, which UnsavedChangeIsUndone removes, so the temporary directory
    // can be deleted afterwards.
    chmod(root_.path().c_str(), 0755);
    unsetenv("SUITE_REBOOT_COMMAND");
  }
  TempDir root_;
};

TEST_F(SystemServices, QueryInfoKeyCountsSubkeysAndValues) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  HKEY sub = nullptr;
  for (const char16_t* name : {u"x", u"longer name"}) {
    ASSERT_EQ(RegCreateKeyEx(key, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
  }
  const DWORD d = 7;
  ASSERT_EQ(RegSetValueEx(key, u"seven", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), 4), ERROR_SUCCESS);
  DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, longestData = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &values, &longestName,
                            &longestData, nullptr, nullptr),
            ERROR_SUCCESS);
  // Two subkeys: the longest name, "longer name", has 11 characters. One value: its name "seven"
  // has 5 characters and its DWORD data has 4 bytes.
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(longestKey, 11u);
  EXPECT_EQ(values, 1u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(longestData, 4u);
  RegCloseKey(key);
  // A number that was never returned as a handle must be rejected with ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegQueryInfoKey(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(12345)), nullptr, nullptr, nullptr, &subKeys,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

// A delete that cannot be written is not kept in memory either: the key is
// still there for the next call, as it is in the file.
TEST_F(SystemServices, UnsavedChangeIsUndone) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"P\\Q", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // A read-only root makes saving the registry file fail.
  chmod(root_.path().c_str(), 0555);
  // Root writes into read-only folders: act as an ordinary user meanwhile.
  const bool wasRoot = geteuid() == 0;
  if (wasRoot) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  const LONG deleted = RegDeleteKey(HKEY_LOCAL_MACHINE, u"P\\Q");
  const LONG opened = RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"P\\Q", 0, KEY_READ, &key);
  if (wasRoot) {
    ASSERT_EQ(seteuid(0), 0);
  }
  // The delete reports ERROR_WRITE_FAULT, and the open made afterwards still finds the key, so the
  // in-memory change was rolled back.
  EXPECT_EQ(deleted, ERROR_WRITE_FAULT);
  EXPECT_EQ(opened, ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(SystemMessages, TextsForPlatformCodesAndOthers) {
  const struct {
    DWORD code;
    const char16_t* text;
  } cases[] = {{ERROR_FILE_NOT_FOUND, u"找不到指定的文件。"},
               {ERROR_ACCESS_DENIED, u"访问被拒绝。"},
               {ERROR_WRITE_FAULT, u"无法写入指定的设备。"},
               {ERROR_NO_MORE_ITEMS, u"没有更多数据。"},
               {4242, u"错误 4242"},
               {static_cast<DWORD>(-1), u"错误 -1"}};
  for (const auto& c : cases) {
    char16_t* text = nullptr;
    const DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, c.code, 0,
                                  reinterpret_cast<char16_t*>(&text), 0, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(CString(text), CString(c.text)) << c.code;
    // The returned count is the text's length in characters.
    EXPECT_EQ(n, static_cast<DWORD>(CString(c.text).GetLength()));
    LocalFree(text);
  }
  char16_t small[4];
  // A 4-character buffer is too small for code 5's text, so the call returns 0 and sets
  // ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, small, 4, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(SystemServices, RebootRequestIsLoggedAndRunsOnlyTheSetCommand) {
  // An unknown control code is refused. A reboot request with no SUITE_REBOOT_COMMAND set still
  // succeeds, and only the log records it.
  EXPECT_FALSE(KernelIoControl(0x1234, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
  const auto marker = root_ / "ran";
  setenv("SUITE_REBOOT_COMMAND", ("touch '" + marker.string() + "'").c_str(), 1);
  EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::ifstream log(root_ / "Devices" / "reboot.log");
  std::stringstream s;
  s << log.rdbuf();
  const std::string text = s.str();
  // The log gets one line for each of the two accepted reboot requests; the refused code adds
  // none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

}  // namespace
