// The project log as bytes in the ANSI code page (read back through iconv)
// and the backup folder on the storage card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "project/BackupFile.h"
#include "project/LogFile.h"

namespace {

namespace fs = std::filesystem;

// The two helpers read back what a test wrote: Utf8 decodes the file as another program would, and
// Bytes returns it untouched. Both take the relative path that Host maps to a place on the host.
class LogTest : public DeviceRootTest {
 protected:
  // The log's bytes turned to UTF-8 by iconv, as another program reads them.
  std::string Utf8(const std::string& relative) {
    int status = 0;
    // iconv's exit status is checked, so bytes that are not valid CP936 fail the test even when
    // iconv printed part of the text.
    const std::string text =
        platform::testing::RunCommand("iconv -f CP936 -t UTF-8 '" + Host(relative).string() + "'", &status);
    EXPECT_EQ(status, 0) << "iconv could not read the log as CP936";
    return text;
  }
  std::string Bytes(const std::string& relative) {
    // Binary mode keeps each CR LF pair and multibyte character exactly as stored, with no newline
    // translation.
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(LogTest, EntriesAreAppendedInTheirFormsInTheAnsiCodePage) {
  CLogFile log;
  // No log has been opened yet, so every write is refused and returns false.
  EXPECT_FALSE(log.WriteString(u"不写\r\n"));  // no log yet
  // A path of spaces only is refused.
  EXPECT_FALSE(log.Open(u"   "));
  ASSERT_TRUE(log.Open(u"\\P\\20141205_100507.txt") == FALSE);  // the folder must exist
  fs::create_directories(Host("P/Log"));
  {
    // The log file already holds a line. The expectation below starts with "old\r\n", which shows
    // that Open appends and does not truncate.
    std::ofstream(Host("P/Log/a.txt"), std::ios::binary) << "old\r\n";
  }
  // The path is padded with spaces at both ends and still opens, so Open trims it.
  ASSERT_TRUE(log.Open(u"  \\P\\Log\\a.txt  "));
  EXPECT_TRUE(log.WriteString(u"新建工程\\Storage Card\\P\\P.GSW成功！\r\n"));
  EXPECT_TRUE(log.WriteItemText(u"名称", u"值"));
  // A double item is written with sixteen fractional digits, as the expected
  // "[K]:0.1000000000000000" shows.
  EXPECT_TRUE(log.WriteItemDouble(u"K", 0.1));
  EXPECT_TRUE(log.WriteItemInt(u"Use", -3));
  log.Close();
  // After Close every writer is refused.
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.WriteItemInt(u"Use", 1));
  // Each item comes out as "[name]:value\r\n", after the plain string and behind the line that was
  // already there.
  EXPECT_EQ(Utf8("P/Log/a.txt"),
            "old\r\n新建工程\\Storage Card\\P\\P.GSW成功！\r\n[名称]:值\r\n[K]:0.1000000000000000\r\n[Use]:-3\r\n");
  // GBK, not UTF-8: the two characters of "名称" are four bytes.
  EXPECT_NE(Bytes("P/Log/a.txt").find("[\xC3\xFB\xB3\xC6]"), std::string::npos);
}

TEST_F(LogTest, TimeStampIsOneLineOfControllerAndReceiverTime) {
  fs::create_directories(Host("Log"));
  CLogFile log;
  // Refused while no log is open.
  EXPECT_FALSE(log.WriteTimeStamp(2014, 12, 5, 2, 5, 7.0));
  ASSERT_TRUE(log.Open(u"\\Log\\t.txt"));
  EXPECT_TRUE(log.WriteTimeStamp(2014, 12, 5, 2, 5, 7.0));
  // 59.6 seconds rounds to 60 and carries through minute, hour, day, month and year: 2014-12-31
  // 23:59:59.6 becomes 2015-01-01 00:00:00.
  EXPECT_TRUE(log.WriteTimeStamp(2014, 12, 31, 23, 59, 59.6));  // rounded with its carry
  // All zeros print the year unpadded, as "0-00-00 00:00:00".
  EXPECT_TRUE(log.WriteTimeStamp(0, 0, 0, 0, 0, 0.0));          // no fix: what the caller passes
  log.Close();
  const std::string text = Utf8("Log/t.txt");
  // The local time only has to be well formed, since it comes from the clock. Group 1 captures the
  // UTC part that the caller passed.
  const std::regex line(R"(\[Local Time\]: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d-\[GPS UTC Time\]: (.*)\r\n)");
  std::vector<std::string> utc;
  // One capture is collected per matching line. The count of three below shows that each call
  // wrote exactly one whole line.
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) utc.push_back((*it)[1]);
  ASSERT_EQ(utc.size(), 3u) << text;
  EXPECT_EQ(utc[0], "2014-12-05 02:05:07");
  EXPECT_EQ(utc[1], "2015-01-01 00:00:00");
  EXPECT_EQ(utc[2], "0-00-00 00:00:00");
}

TEST_F(LogTest, CoordinateSystemRecordKeepsItsKeyOrder) {
  fs::create_directories(Host("Log"));
  CLogFile log;
  CoordinateSystem_Parameter par;
  par.Name = u"西安80";
  par.SevenPar.Use = 1;
  par.SevenPar.DX = -12.5;
  par.VerticalPar.Mode = 2;
  EXPECT_FALSE(log.WriteCoordinateSystem(par));  // closed: nothing written
  ASSERT_TRUE(log.Open(u"\\Log\\cs.txt"));
  EXPECT_TRUE(log.WriteCoordinateSystem(par));
  log.Close();
  const std::string text = Utf8("Log/cs.txt");
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string l;
  // getline splits at LF and the trailing CR is dropped. A "[key]:value" line yields its key, and
  // a line without brackets, such as a section name, is kept whole.
  while (std::getline(lines, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    keys.push_back(l[0] == '[' ? l.substr(1, l.find(']') - 1) : l);
  }
  // Keys repeat by design: Name for the system and its ellipsoid, Use for each parameter group,
  // and Orgx and Orgy for both the four-parameter and the vertical groups.
  const std::vector<std::string> want = {
      "Name", "CoordinateSystem_EllipsoidParameter", "Name", "Axis", "ReciprocalofFlatRate",
      "CoordinateSystem_ProjectParameter", "Type", "CentralMeridian", "Tx", "Ty", "TK", "ProjectionHeight",
      "ReferenceLongitude", "ReferenceLatitude", "Parallel1", "Parallel2", "CoordinateSystem_SevenParameter", "Use",
      "DX", "DY", "DZ", "RX", "RY", "RZ", "K", "CoordinateSystem_FourParameter", "Use", "Cx", "Cy", "Ca", "Ck", "Orgx",
      "Orgy", "CoordinateSystem_HeightFittingParameter", "Use", "a0", "a1", "a2", "a3", "a4", "a5", "x0", "y0",
      "CoordinateSystem_CorrectParameter", "Use", "Dx", "Dy", "Dh", "VerticalParameter", "Use", "Mode", "Orgx", "Orgy",
      "DH", "NorthSlope", "EastSlope"};
  EXPECT_EQ(keys, want);
  EXPECT_NE(text.find("[Name]:西安80\r\n"), std::string::npos);
  EXPECT_NE(text.find("[DX]:-12.5000000000000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Mode]:2\r\n"), std::string::npos);
}

TEST_F(LogTest, AWriteErrorClosesTheLog) {
  // /dev/full opens normally, but every write to it fails with "no space left".
  ASSERT_TRUE(fs::exists("/dev/full"));
  CLogFile log;
  ASSERT_TRUE(log.Open(u"/dev/full"));
  // The failed write returns false and also closes the log, as the next check shows.
  EXPECT_FALSE(log.WriteString(u"x\r\n"));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.WriteString(u"y\r\n"));
  // Once the log is closed, the timestamp writer is refused too.
  EXPECT_FALSE(log.WriteTimeStamp(2014, 1, 1, 0, 0, 0.0));
  fs::create_directories(Host("Log"));
  // The same object opens a new file after a failure has closed it.
  ASSERT_TRUE(log.Open(u"\\Log\\again.txt"));  // the next project's log works again
  EXPECT_TRUE(log.WriteString(u"z"));
}

TEST_F(LogTest, FileNameFollowsTheFixOrTheClock) {
  // 10:05:59.6 rounds up and carries into the minute, so the name ends in 100600.
  EXPECT_EQ(CLogFile::BuildFileName(u"\\P\\Log", TRUE, 2014, 12, 5, 10, 5, 59.6), CString(u"\\P\\Log\\20141205_100600.txt"));
  // 7.2 seconds rounds down to 07.
  EXPECT_EQ(CLogFile::BuildFileName(u"\\P\\Log", TRUE, 2014, 12, 5, 10, 5, 7.2), CString(u"\\P\\Log\\20141205_100507.txt"));
  // With FALSE the date and time passed in are ignored and the name comes from the clock, so only
  // its shape is checked: eight digits, an underscore, six digits.
  const std::string clock = CLogFile::BuildFileName(u"\\L", FALSE, 0, 0, 0, 0, 0, 0.0).ToUtf8();
  EXPECT_TRUE(std::regex_match(clock, std::regex(R"(\\L\\\d{8}_\d{6}\.txt)"))) << clock;
}

TEST_F(LogTest, BackupFolderGoesOnTheFirstStorageThatExists) {
  {
    // No storage folder exists under the device root yet, so no backup folder is found.
    CBackupFile none;
    EXPECT_TRUE(none.GetFolder().IsEmpty());
  }
  fs::create_directories(Host("iNand"));
  fs::create_directories(Host("Storage Card"));
  {
    CBackupFile backup;
    // With iNand and Storage Card both present, Storage Card is chosen. The constructor creates
    // Backup there and nowhere else.
    EXPECT_EQ(backup.GetFolder(), CString(u"\\Storage Card\\Backup\\"));
    EXPECT_TRUE(fs::is_directory(Host("Storage Card/Backup")));
    EXPECT_FALSE(fs::exists(Host("iNand/Backup")));
  }
  // Once Extended Storage exists it is chosen ahead of Storage Card.
  fs::create_directories(Host("Extended Storage"));
  CBackupFile first;
  EXPECT_EQ(first.GetFolder(), CString(u"\\Extended Storage\\Backup\\"));
}

}  // namespace
