/*
 * Tests launching programs through CreateProcess and ShellExecuteEx, where device paths in the
 * program folder map onto executables in SUITE_PROGRAM_DIR and other device paths onto
 * SUITE_DEVICE_ROOT. SetUp writes a shell script named linkdial that records its arguments in
 * ran.txt under the device root and exits with 3, so tests can check both the argument line passed
 * and the exit code seen. Documents open through an xdg-open found on PATH; tests swap PATH for
 * folders holding their own scripts, and TearDown restores the saved value. SplitCommandLine's
 * quoting rules are checked on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

// Reads the whole file; a missing file gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Processes : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SUITE_PROGRAM_DIR", programs_.path().c_str(), 1);
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    // A stand-in for one of the suite's programs: it records its arguments.
    Script(programs_ / "linkdial", "#!/bin/sh\necho \"$@\" > \"" + (root_ / "ran.txt").string() + "\"\nexit 3\n");
    // Saved so TearDown can restore PATH after tests replace it; an unset PATH is saved as empty.
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    unsetenv("SUITE_PROGRAM_DIR");
  }
  // Mode 0755 makes the script executable so the launch calls can run it.
  static void Script(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
    chmod(p.c_str(), 0755);
  }
  // The device path ends in a separator, so a name can be appended to it directly.
  CString ProgramFolder() { return platform::ProgramFolderDevicePath(); }

  TempDir programs_, root_;
  std::string path_;
};

}  // namespace

TEST_F(Processes, ShellOpenOfAProgramInTheProgramFolder) {
  CString file;
  CString folder = ProgramFolder();
  // Drops the trailing separator so the backslash in the format string does not double it.
  folder.Delete(folder.GetLength() - 1);
  file.Format(u"%s\\Linkdial.exe", folder.GetString());
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"Open";
  info.lpFile = file.GetString();
  // The quoted "COM 3" stays one argument, and the script's echo joins its arguments with spaces,
  // so ran.txt reads "-port COM 3".
  info.lpParameters = u"-port \"COM 3\"";
  info.nShow = SW_SHOW;
  ASSERT_TRUE(ShellExecuteEx(&info)) << GetLastError();
  // hInstApp above 32 marks success in ShellExecute's convention.
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(info.hInstApp), 32u);
  ASSERT_NE(info.hProcess, nullptr);
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(info.hProcess);
  EXPECT_EQ(Slurp(root_ / "ran.txt"), "-port COM 3\n");
}

TEST_F(Processes, CreateProcessWithAnArgumentLine) {
  // An upper-case name with .EXE still finds the script named linkdial.
  CString file = ProgramFolder() + u"LINKDIAL.EXE";
  CString args(u"cplmain.cpl,23,0");
  PROCESS_INFORMATION pi{};
  // The argument line is passed as a writable buffer; as ran.txt shows, the whole line reaches the
  // script as its arguments.
  ASSERT_TRUE(CreateProcess(file.GetString(), args.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                            &pi));
  args.ReleaseBuffer();
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 5000), WAIT_OBJECT_0);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(Slurp(root_ / "ran.txt"), "cplmain.cpl,23,0\n");
}

TEST_F(Processes, ProgramsTheHostDoesNotHaveFailCleanly) {
  PROCESS_INFORMATION pi{};
  // A program absent on the host fails with ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(CreateProcess(u"\\Windows\\ctlpnl.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                             &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpFile = u":MSREMNET";
  info.lpParameters = u"-CMERROR 0x21 -report";
  EXPECT_FALSE(ShellExecuteEx(&info));
  // A value of 32 or less in hInstApp marks failure.
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(info.hInstApp), 32u);
  info.lpFile = u"\\Program Files\\missing\\Jolter.exe";
  EXPECT_FALSE(ShellExecuteEx(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Processes, DocumentsOpenThroughXdgOpenOnlyWhenTheHostHasIt) {
  std::ofstream(root_ / "report.html") << "<html></html>";
  // PATH holds only an empty folder, so no xdg-open is found and the call fails with
  // ERROR_NO_ASSOCIATION and SE_ERR_NOASSOC.
  TempDir bin;
  setenv("PATH", bin.path().c_str(), 1);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = u"\\report.html";
  EXPECT_FALSE(ShellExecuteEx(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.hInstApp), static_cast<std::uintptr_t>(SE_ERR_NOASSOC));
  // A stand-in xdg-open records what it was asked to open.
  Script(bin / "xdg-open", "#!/bin/sh\necho \"$1\" > \"" + (root_ / "opened.txt").string() + "\"\n");
  // The same request succeeds once xdg-open exists, and the opener receives the file's host path
  // under the device root.
  ASSERT_TRUE(ShellExecuteEx(&info));
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  EXPECT_EQ(Slurp(root_ / "opened.txt"), (root_ / "report.html").string() + "\n");
  // A document missing under the device root fails with ERROR_FILE_NOT_FOUND.
  info.lpFile = u"\\nothing.html";
  EXPECT_FALSE(ShellExecuteEx(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The opener's verdict: one that ends at once with an error (no viewer for
// the type, no display, the file gone) fails the call; one that ends with 0
// or keeps running while its viewer shows the page has opened it.
TEST_F(Processes, AnOpenerThatFailsAtOnceFailsTheCall) {
  std::ofstream(root_ / "report.html") << "<html></html>";
  const fs::path opened = root_ / "opened.txt";
  struct Case {
    const char* tail;  // the opener's end, after it noted its argument
    BOOL result;
    DWORD error;
    std::uintptr_t instance;
  } cases[] = {
      {"exit 3\n", FALSE, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
      {"exit 4\n", FALSE, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
      {"exit 2\n", FALSE, ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
      {"exit 0\n", TRUE, 0, 42},
      {"exec sleep 30\n", TRUE, 0, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    TempDir bin;
    // Each opener notes its argument first, then ends as the case's tail says: exits 3 and 4 mean
    // no association, 2 a missing file, and 0 or a process still running mean success.
    Script(bin / "xdg-open", "#!/bin/sh\necho \"$1\" > \"" + opened.string() + "\"\n" + c.tail);
    // The case's folder goes first and the saved PATH after it, so the script still finds sleep.
    setenv("PATH", (bin.path().string() + ":" + path_).c_str(), 1);
    // Removed so a file left by an earlier case cannot satisfy the check below.
    fs::remove(opened);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = u"\\report.html";
    info.nShow = SW_SHOWNORMAL;
    SetLastError(0);
    EXPECT_EQ(ShellExecuteEx(&info), c.result);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.hInstApp), c.instance);
    EXPECT_EQ(Slurp(opened), (root_ / "report.html").string() + "\n");
    if (!c.result) {
      EXPECT_EQ(GetLastError(), c.error);
      EXPECT_EQ(info.hProcess, nullptr);
    } else {
      ASSERT_NE(info.hProcess, nullptr);
      // The opener may still be sleeping, so it is terminated and waited for before the next case
      // starts.
      TerminateProcess(info.hProcess, 1);
      EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
      CloseHandle(info.hProcess);
    }
  }
}

TEST(CommandLine, SplitsOnBlanksAndKeepsQuotedWords) {
  // Blanks split words and quotes group them: "b c" stays one word, the empty quotes after d add
  // nothing to it, and a lone pair of quotes gives an empty word; blanks alone give no words.
  EXPECT_EQ(platform::SplitCommandLine(u"  a \"b c\"  d\"\" \"\""), (std::vector<std::string>{"a", "b c", "d", ""}));
  EXPECT_TRUE(platform::SplitCommandLine(u"   ").empty());
}
