/*
 * Checks how LoadLibrary maps Windows-style DLL names onto shared objects: a .dll name in any
 * letter case resolves to libKernelTest.so in the folder set by SUITE_PROGRAM_DIR, which SetUp
 * points at the built test module. SetUp also points SUITE_DEVICE_ROOT at a fresh temporary
 * folder, so device paths under \Windows land there. Tests cover reference-counted loads, exports
 * looked up by narrow or wide name, and the last-error codes for missing and unloadable modules.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace {

class Modules : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops early with a clear message when the module was not built, instead of each test failing
    // at LoadLibrary.
    ASSERT_TRUE(std::filesystem::exists(std::string(KERNEL_TEST_MODULE_DIR) + "/libKernelTest.so"))
        << "the test module was not built";
    setenv("SUITE_PROGRAM_DIR", KERNEL_TEST_MODULE_DIR, 1);
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
  }
  void TearDown() override { unsetenv("SUITE_PROGRAM_DIR"); }
  platform::testing::TempDir root_;
};

using AddFn = int (*)(int, int);

}  // namespace

TEST_F(Modules, DllNameBesideTheProgramLoadsTheLinuxModule) {
  // As the decoder binding builds it: the program's folder plus "Decoder.DLL".
  TCHAR exe[MAX_PATH];
  ASSERT_GT(GetModuleFileName(nullptr, exe, MAX_PATH), 0u);
  TCHAR drive[8], dir[MAX_PATH], name[MAX_PATH], ext[32], path[MAX_PATH];
  // The program's own path is split and rebuilt with another name and extension, so the module
  // path sits beside the program.
  _tsplitpath(exe, drive, dir, name, ext);
  _tmakepath(path, drive, dir, u"KERNELTEST", u"DLL");
  HMODULE m = LoadLibrary(path);
  ASSERT_NE(m, nullptr) << "last error " << GetLastError();
  auto add = reinterpret_cast<AddFn>(GetProcAddress(m, u"KernelTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 40), 42);
  // Export names are accepted both as narrow and as wide strings.
  EXPECT_NE(GetProcAddress(m, "KernelTestName"), nullptr);
  EXPECT_EQ(GetProcAddress(m, u"NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // GetModuleFileName names the module in device form.
  TCHAR loaded[MAX_PATH];
  ASSERT_GT(GetModuleFileName(m, loaded, MAX_PATH), 0u);
  EXPECT_NE(CString(loaded).Find(u"libKernelTest.so"), -1) << platform::ToUtf8(loaded);
  // The loaded module is also found by a name in a different letter case.
  EXPECT_EQ(GetModuleHandle(u"KernelTest.dll"), m);
  EXPECT_TRUE(FreeLibrary(m));
  // One load matched by one free releases the module, so a second free fails.
  EXPECT_FALSE(FreeLibrary(m));
}

TEST_F(Modules, BareNameIsFoundInTheProgramFolder) {
  HMODULE m = LoadLibrary(u"kerneltest.dll");
  ASSERT_NE(m, nullptr);
  HMODULE again = LoadLibrary(u"KernelTest.dll");
  EXPECT_EQ(again, m) << "a second load gives the same module";
  // Two loads of the same module take two references; freeing one leaves it loaded.
  FreeLibrary(again);
  auto add = reinterpret_cast<AddFn>(GetProcAddress(m, u"KernelTestAdd"));
  ASSERT_NE(add, nullptr) << "still loaded after one of two frees";
  EXPECT_EQ(add(1, 1), 2);
  FreeLibrary(m);
}

TEST_F(Modules, MissingOrBrokenModulesGiveTheErrorCode) {
  struct Case {
    const char16_t* name;
    DWORD error;
  } cases[] = {{u"externapi.dll", ERROR_MOD_NOT_FOUND},
               {u"\\Program Files\\nowhere\\Decoder.DLL", ERROR_MOD_NOT_FOUND},
               {u"", ERROR_MOD_NOT_FOUND},
               {u"\\Windows\\Broken.dll", ERROR_BAD_EXE_FORMAT}};
  // An ELF header and nothing else: found, but not loadable.
  std::filesystem::create_directories(root_ / "Windows");
  // The literal is split so that \x7f does not absorb the letters after it; the file is found
  // through the .dll to .so mapping but cannot be loaded.
  std::ofstream(root_ / "Windows" / "Broken.so", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01", 7);
  for (const auto& c : cases) {
    // Cleared so each case's error code comes from its own load.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << platform::ToUtf8(c.name);
  }
  EXPECT_EQ(GetProcAddress(nullptr, u"KernelTestAdd"), nullptr);
  EXPECT_EQ(GetModuleHandle(u"externapi.dll"), nullptr);
}
