/*
 * Exercises the file layer against a TempDir that is set as SUITE_DEVICE_ROOT. It covers CFile and
 * CStdioFile opening, seeking and text conversion, then the folder, copy, move and delete calls
 * together with their GetLastError codes. It also covers wildcard searches through FindFirstFile
 * and CFileFind, and the CreateFile handle calls. Lookups of existing names ignore case, and many
 * steps rely on this by reopening a file under another spelling. Bytes reads the host file
 * directly, so results are checked without going through the layer under test. The Time tests run
 * without the fixture and move only the process clock offset, which they reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }
  // The file is read in binary mode, so CR and LF bytes reach the comparison unchanged; a missing
  // file reads as an empty string.
  std::string Bytes(const fs::path& p) {
    std::ifstream in(dir_.path() / p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempDir dir_;
};

}  // namespace

TEST_F(FileTest, CFileWritesReadsSeeksAndTruncates) {
  CFile f;
  // Read-write access keeps one handle for the whole sequence of write, seek, read and truncate.
  ASSERT_TRUE(f.Open(u"\\data.bin", CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone));
  f.Write("0123456789", 10);
  EXPECT_EQ(f.GetLength(), 10u);
  EXPECT_EQ(f.GetPosition(), 10u);
  f.SeekToBegin();
  char buf[4] = {};
  EXPECT_EQ(f.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "012");
  // Seeking -2 from the end of the 10-byte file lands at offset 8, and the call returns that
  // position.
  EXPECT_EQ(f.Seek(-2, CFile::end), 8u);
  // Only 2 bytes remain after offset 8, so a 4-byte request returns 2.
  EXPECT_EQ(f.Read(buf, 4), 2u);  // short read at the end
  // SetLength(4) cuts the file down to 0123, and SeekToEnd then returns the new length, 4.
  f.SetLength(4);
  EXPECT_EQ(f.SeekToEnd(), 4u);
  f.Flush();
  f.Close();
  EXPECT_EQ(Bytes("data.bin"), "0123");

  // No-truncate keeps the contents; plain create empties the file.
  ASSERT_TRUE(f.Open(u"\\DATA.BIN", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  // Seeking to the end first places the new bytes after the kept contents.
  f.SeekToEnd();
  f.Write("ab", 2);
  f.Close();
  EXPECT_EQ(Bytes("data.bin"), "0123ab");
  // modeCreate without modeNoTruncate empties the existing file to zero bytes.
  ASSERT_TRUE(f.Open(u"\\data.bin", CFile::modeCreate | CFile::modeWrite));
  f.Close();
  EXPECT_EQ(Bytes("data.bin"), "");
}

TEST_F(FileTest, OpenFailureIsFalseNotAnException) {
  CFile f;
  CFileException e;
  // The folder nowhere is absent, so the cause is badPath rather than fileNotFound; the exception
  // object is filled in, but nothing is thrown.
  EXPECT_FALSE(f.Open(u"\\nowhere\\x.txt", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::badPath);
  EXPECT_FALSE(f.Open(u"\\x.txt", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  // The name recorded is the device path exactly as it was given.
  EXPECT_EQ(e.m_strFileName, CString(u"\\x.txt"));
  EXPECT_FALSE(f.Open(u"\\x.txt", CFile::modeRead));
  EXPECT_FALSE(f.IsOpen());

  // The throwing constructor throws a pointer, released with Delete.
  bool thrown = false;
  try {
    // The constructor reports the same failure by throwing a CFileException pointer, which the
    // handler must release with Delete.
    CFile g(u"\\x.txt", CFile::modeRead);
  } catch (CFileException* ex) {
    thrown = true;
    TCHAR msg[128];
    EXPECT_TRUE(ex->GetErrorMessage(msg, 128));
    EXPECT_NE(CString(msg).Find(u"x.txt"), -1);
    ex->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST_F(FileTest, StdioFileUsesCrLfAndTheAnsiCodePage) {
  CStdioFile f;
  // typeText writes each \n as \r\n and stores the text in the ANSI code page, as the expected
  // bytes show; the last string has no newline, so none is added.
  ASSERT_TRUE(f.Open(u"\\list.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  f.WriteString(u"点1,1.0000,\n");
  f.WriteString(u"P2,2.0000,\n");
  f.WriteString(u"last");
  f.Close();
  EXPECT_EQ(Bytes("list.txt"), "\xB5\xE3" "1,1.0000,\r\nP2,2.0000,\r\nlast");

  ASSERT_TRUE(f.Open(u"\\list.txt", CFile::modeRead | CFile::typeText));
  CString line;
  std::vector<CString> lines;
  while (f.ReadString(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], CString(u"点1,1.0000,"));
  EXPECT_EQ(lines[2], CString(u"last"));
  f.SeekToBegin();
  TCHAR buf[64];
  // The buffer form keeps the line end as a single \n, with the \r removed in text mode.
  ASSERT_NE(f.ReadString(buf, 64), nullptr);
  EXPECT_EQ(CString(buf), CString(u"点1,1.0000,\n"));
  f.Close();

  // Binary mode keeps the carriage return.
  ASSERT_TRUE(f.Open(u"\\list.txt", CFile::modeRead | CFile::typeBinary));
  // Binary mode does no CR LF translation, so the line still ends in \r.
  ASSERT_TRUE(f.ReadString(line));
  EXPECT_EQ(line.Right(1), CString(u"\r"));
}

TEST_F(FileTest, FoldersAndFileOperations) {
  EXPECT_TRUE(CreateDirectory(u"\\Proj", nullptr));
  // A folder that exists under another case counts as existing, and a missing parent is not
  // created for the caller.
  EXPECT_FALSE(CreateDirectory(u"\\proj", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory(u"\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(CreateDirectory(u"\\Proj\\Data", nullptr));
  EXPECT_EQ(GetFileAttributes(u"\\PROJ\\data") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\Proj\\none"), INVALID_FILE_ATTRIBUTES);

  CFile f(u"\\Proj\\Data\\a.PD", CFile::modeCreate | CFile::modeWrite);
  f.Write("abc", 3);
  f.Close();
  // With bFailIfExists TRUE the copy succeeds only while the target is absent; with FALSE it
  // overwrites.
  EXPECT_TRUE(CopyFile(u"\\proj\\data\\A.pd", u"\\Proj\\Data\\b.PD", TRUE));
  EXPECT_FALSE(CopyFile(u"\\Proj\\Data\\a.PD", u"\\Proj\\Data\\b.PD", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFile(u"\\Proj\\Data\\a.PD", u"\\Proj\\Data\\b.PD", FALSE));
  // MoveFile will not replace an existing target, so a.PD stays in place until it is moved to a
  // free name.
  EXPECT_FALSE(MoveFile(u"\\Proj\\Data\\a.PD", u"\\Proj\\Data\\b.PD"));
  EXPECT_TRUE(MoveFile(u"\\Proj\\Data\\a.PD", u"\\Proj\\Data\\c.PD"));
  // Only an empty folder can be removed, so this call succeeds once b.PD and c.PD are deleted.
  EXPECT_FALSE(RemoveDirectory(u"\\Proj\\Data"));  // not empty
  EXPECT_TRUE(DeleteFile(u"\\Proj\\Data\\B.pd"));
  EXPECT_FALSE(DeleteFile(u"\\Proj\\Data\\b.PD"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(DeleteFile(u"\\Proj\\Data\\c.PD"));
  EXPECT_TRUE(RemoveDirectory(u"\\Proj\\Data"));

  ULARGE_INTEGER freeBytes{}, total{};
  // The query succeeds and reports a nonzero total for a Storage Card folder that this test never
  // created.
  EXPECT_TRUE(GetDiskFreeSpaceEx(u"\\Storage Card", &freeBytes, &total, nullptr));
  EXPECT_GT(total.QuadPart, 0u);
}

TEST_F(FileTest, FindingFilesWithWildcards) {
  CreateDirectory(u"\\Decoder", nullptr);
  // Each CFile closes when it leaves scope, leaving empty files; EDeX.dll lacks the R before the
  // dot, and edetwor.dll matches only because case is ignored.
  for (const char16_t* n : {u"\\Decoder\\EDeOneR.DLL", u"\\Decoder\\edetwor.dll", u"\\Decoder\\Other.dll",
                            u"\\Decoder\\EDeX.dll"}) {
    CFile f(n, CFile::modeCreate | CFile::modeWrite);
  }
  // A folder whose name fits the pattern is returned by the search just like a file.
  CreateDirectory(u"\\Decoder\\EDeDirR.dll", nullptr);

  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(u"\\decoder\\EDe*R.DLL", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::set<CString> names;
  // FindFirstFile already holds the first match, so the loop records it before asking for the
  // next; the end of the search shows as ERROR_NO_MORE_FILES.
  do names.insert(CString(data.cFileName));
  while (FindNextFile(h, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  EXPECT_EQ(names, (std::set<CString>{u"EDeDirR.dll", u"EDeOneR.DLL", u"edetwor.dll"}));

  // Both a search with no match and a missing folder give INVALID_HANDLE_VALUE.
  EXPECT_EQ(FindFirstFile(u"\\Decoder\\*.exe", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFile(u"\\NoSuch\\*.*", &data), INVALID_HANDLE_VALUE);

  // MFC's loop: FindNextFile says FALSE when it has moved to the last match.
  CFileFind finder;
  std::vector<CString> found;
  BOOL more = finder.FindFile(u"\\Decoder\\*.*");
  while (more) {
    // Each entry must be fetched with FindNextFile before it is read; its FALSE comes with the
    // last entry, so the body still handles that entry.
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    found.push_back(finder.GetFilePath());
    if (finder.GetFileName() == CString(u"EDeDirR.dll")) { EXPECT_TRUE(finder.IsDirectory()); }
  }
  // Four files plus the EDeDirR.dll folder make 5 entries, and this check expects the folder to
  // come first.
  EXPECT_EQ(found.size(), 5u);
  EXPECT_EQ(found.front(), CString(u"\\Decoder\\EDeDirR.dll"));
  EXPECT_FALSE(finder.FindFile(u"\\Decoder\\*.none"));
}

TEST_F(FileTest, KernelFileCallsAndDeviceNames) {
  HANDLE h = CreateFile(u"\\k.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(h, "hello", 5, &done, nullptr));
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  EXPECT_TRUE(CloseHandle(h));
  // Closing the same handle a second time fails.
  EXPECT_FALSE(CloseHandle(h));
  // CREATE_NEW refuses a file that already exists.
  EXPECT_EQ(CreateFile(u"\\k.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  h = CreateFile(u"\\K.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[8] = {};
  EXPECT_TRUE(ReadFile(h, buf, 8, &done, nullptr));
  EXPECT_EQ(done, 5u);
  // A read at end of file still succeeds; the end shows only as a count of 0.
  EXPECT_TRUE(ReadFile(h, buf, 8, &done, nullptr));
  EXPECT_EQ(done, 0u);
  CloseHandle(h);
  EXPECT_EQ(CreateFile(u"\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // No handler for the name yet: the device is absent, and no file is made.
  EXPECT_TRUE(platform::IsDeviceName(u"COM1:"));
  EXPECT_TRUE(platform::IsDeviceName(u"\\\\.\\COM12:"));
  EXPECT_FALSE(platform::IsDeviceName(u"\\COM1.txt"));
  // With no device image, opening NEU1: fails and no file of that name is created under the root.
  EXPECT_EQ(CreateFile(u"NEU1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(fs::exists(dir_.path() / "NEU1:"));
}

TEST(Time, SetSystemTimeMovesTheProcessClockOnly) {
  SYSTEMTIME want{2024, 3, 0, 9, 7, 5, 59, 0};
  auto hostBefore = std::chrono::system_clock::now();
  // Only the process clock moves; the wDayOfWeek of 0 that was passed in is replaced by the
  // computed weekday.
  ASSERT_TRUE(SetSystemTime(&want));
  SYSTEMTIME now;
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wMonth, 3);
  EXPECT_EQ(now.wDay, 9);
  EXPECT_EQ(now.wDayOfWeek, 6);  // a Saturday
  EXPECT_EQ(now.wHour, 7);
  EXPECT_EQ(now.wMinute, 5);
  EXPECT_TRUE(now.wSecond == 59 || now.wSecond == 0);
  EXPECT_EQ(CTime::GetCurrentTime().GetYear() >= 2024, true);
  // The host clock did not move.
  EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - hostBefore), std::chrono::seconds(5));

  // Month 13 is rejected.
  SYSTEMTIME bad{2024, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(SetSystemTime(&bad));
  // Dropping the offset returns the clock to host time.
  platform::ResetClockOffset();
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2025);
}

TEST(Time, LocalTimeFollowsTheTimeZone) {
  // tzset makes the C library reread TZ; at UTC+8, 20:30 UTC on day 1 becomes 04:30 local time on
  // day 2.
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  SYSTEMTIME utc{2024, 1, 0, 1, 20, 30, 0, 0};
  ASSERT_TRUE(SetSystemTime(&utc));
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_EQ(local.wDay, 2);
  EXPECT_EQ(local.wHour, 4);
  platform::ResetClockOffset();
  FILETIME ft;
  // The FILETIME round trip stays in UTC, so 20:30 comes back unchanged.
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wHour, 20);
  EXPECT_EQ(back.wMinute, 30);
  // CTime is built from local time; FormatGmt converts it to UTC, so 04:30 local time prints as
  // hour 20.
  CTime t(2024, 1, 2, 4, 30, 0);
  EXPECT_EQ(t.Format(u"%Y-%m-%d %H:%M"), CString(u"2024-01-02 04:30"));
  EXPECT_EQ(t.FormatGmt(u"%H"), CString(u"20"));
  unsetenv("TZ");
  tzset();
}
