// The project object and its ".GSW" file, checked with xmllint and Python's
// ElementTree.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

class ProjectFileTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    // The Projects folder is made up front because Create fails when its parent folder is missing;
    // see the "\\Storage Card\\Nowhere" case below.
    fs::create_directories(Host("Storage Card/Projects"));
  }
  void Write(const std::string& relative, const std::string& text) {
    // Parent folders are made first, and the bytes are written in binary so CR LF and embedded NUL
    // bytes reach the file exactly as given.
    fs::create_directories(Host(relative).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    // The whole file is read in binary so the XML declaration and its CR LF can be compared byte
    // for byte.
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The file as ElementTree sees it.
  std::string Tree(const std::string& relative) {
    // The script's stdout is compared whole by the callers, one "path" or "path=text" line per
    // element in document order; on a nonzero status the output is still returned so the mismatch
    // shows too.
    int status = 0;
    const std::string out = RunCommand("/usr/bin/python3 " +
                                           (platform::testing::SourceDir() / "quillon/tests/projects/gsw_check.py").string() +
                                           " '" + Host(relative).string() + "'",
                                       &status);
    EXPECT_EQ(status, 0) << "python3 could not read " << relative;
    return out;
  }
  void ExpectWellFormed(const std::string& relative) {
    // ASSERT here only returns from this helper; the calling test goes on, but the failure is
    // recorded.
    ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint is needed (libxml2-utils)";
    int status = 0;
    // xmllint's own output is thrown away; only its exit status decides well-formedness.
    RunCommand("xmllint --noout '" + Host(relative).string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << relative;
  }
};

// Fixed date 2014-12-5 10:5:7, non-ASCII text and the XML specials & < > make the writer's UTF-8
// output and its escaping visible in the tree.
ProjectInfo Info(const char16_t* name) {
  ProjectInfo info;
  info.Name = name;
  info.Year = 2014;
  info.Month = 12;
  info.Day = 5;
  info.Hour = 10;
  info.Minute = 5;
  info.Second = 7.0;
  info.Operator = u"张三";
  info.Instrument = u"R1 & <rover>";
  info.Remark = u"测区一";
  return info;
}

TEST_F(ProjectFileTest, CreateWritesTheFileWholeInItsOrderWithTheFolderTree) {
  CProject project;
  WorkOption option;
  option.Zone = -5;
  option.CompensationType = 2;
  // The option is held in memory; the tree below shows Zone=-5 and CompensationType=2 reaching the
  // file that Create writes.
  project.SetWorkOption(option);  // before Create: nothing to write yet
  // The ".gsw" extension is dropped from the name in any case: the folder and file are Site1 and
  // Site1.GSW, and GetWorkInfo().Name is "Site1".
  ASSERT_TRUE(project.Create(u"\\Storage Card\\Projects", Info(u"Site1.gsw")));
  EXPECT_TRUE(project.IsOpen());
  EXPECT_EQ(project.GetWorkInfo().Name, CString(u"Site1"));
  EXPECT_EQ(project.GetProjectPath(), CString(u"\\Storage Card\\Projects\\Site1\\"));
  EXPECT_EQ(project.GetDataPath(), CString(u"\\Storage Card\\Projects\\Site1\\Data\\"));
  EXPECT_EQ(project.GetPicturePath(), CString(u"\\Storage Card\\Projects\\Site1\\Data\\Picture\\"));
  EXPECT_EQ(project.GetConfigPath(), CString(u"\\Storage Card\\Projects\\Site1\\Config\\"));
  EXPECT_EQ(project.GetLogPath(), CString(u"\\Storage Card\\Projects\\Site1\\Log\\"));
  EXPECT_EQ(project.GetSharePath(), CString(u"\\Storage Card\\Projects\\Site1\\Share\\"));
  // Map has no getter here, so only its folder is checked.
  for (const char* f : {"Data", "Data/Picture", "Map", "Config", "Log", "Share"})
    EXPECT_TRUE(fs::is_directory(Host("Storage Card/Projects/Site1") / f)) << f;

  const std::string file = "Storage Card/Projects/Site1/Site1.GSW";
  ExpectWellFormed(file);
  // rfind at position 0 only matches at the start, so this checks that the file opens with the
  // declaration and then CR LF.
  EXPECT_EQ(Read(file).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  // The expected order is HEAD, WorkOption, then DataOption, and the date is written without zero
  // padding, so 5 stays "5", not "05"; the Instrument text reads back as "R1 & <rover>" after
  // ElementTree unescapes it.
  EXPECT_EQ(Tree(file),
            "/WORK\n/WORK/HEAD\n/WORK/HEAD/Ver=1.0.1.1\n/WORK/HEAD/Name=Site1\n/WORK/HEAD/Operator=张三\n"
            "/WORK/HEAD/Instrument=R1 & <rover>\n/WORK/HEAD/Remark=测区一\n/WORK/HEAD/CreateDateTime=2014-12-5 10:5:7\n"
            "/WORK/WorkOption\n/WORK/WorkOption/Zone=-5\n/WORK/WorkOption/ArithmeticType=0\n"
            "/WORK/WorkOption/StakeoutPlaySound=1\n/WORK/WorkOption/CoordinateSystemParEncrypt=0\n"
            "/WORK/WorkOption/CompensationType=2\n/WORK/DataOption\n/WORK/DataOption/DataFileName=\n"
            "/WORK/DataOption/Mode=0\n/WORK/DataOption/Mode_Sub=0\n/WORK/DataOption/DictionaryFileName=\n");

  // A fresh object reads the file back, so the round trip does not depend on any state left in the
  // first project.
  CProject again;
  ASSERT_TRUE(again.Open(u"\\Storage Card\\Projects\\Site1\\Site1.GSW"));
  EXPECT_EQ(again.GetWorkInfo().Instrument, CString(u"R1 & <rover>"));
  EXPECT_EQ(again.GetWorkOption().Zone, -5);
  EXPECT_EQ(again.GetWorkOption().CompensationType, 2);
}

TEST_F(ProjectFileTest, CreateRefusesWhatCannotBeAFolderName) {
  CProject project;
  EXPECT_FALSE(project.Create(u"\\Storage Card\\Nowhere", Info(u"P")));
  // The separators, the characters reserved in Windows file names, "." and ".." and the empty name
  // all fail, and each failure leaves the project closed.
  for (const char16_t* bad : {u".", u"..", u"a\\b", u"a/b", u"a:b", u"a*b", u"a?b", u"a\"b", u"a<b", u"a>b", u"a|b", u""}) {
    EXPECT_FALSE(project.Create(u"\\Storage Card\\Projects", Info(bad))) << CString(bad).ToUtf8();
    EXPECT_FALSE(project.IsOpen());
  }
  // Only the extension: kept as the name.
  ASSERT_TRUE(project.Create(u"\\Storage Card\\Projects", Info(u".GSW")));
  EXPECT_TRUE(fs::exists(Host("Storage Card/Projects/.GSW/.GSW.GSW")));
  EXPECT_TRUE(fs::is_directory(Host("Storage Card/Projects")));
}

TEST_F(ProjectFileTest, EdgeCasesOfReading) {
  // Each case gives the WORK body and the values expected after Open; tilt is CompensationType.
  struct Case {
    const char* what;
    std::string body;  // inside WORK
    int zone, sound, tilt;
    const char16_t* dataFile;
    double second;
  };
  // A second of 60 reads back as 60.0, so reading does not carry it into the minute.
  const std::string head = "<HEAD><Ver>1.0.1.1</Ver><Name>P</Name><CreateDateTime>2014-12-5 10:5:60</CreateDateTime></HEAD>";
  const std::string work = "<WorkOption><Zone>-3</Zone><ArithmeticType>1</ArithmeticType><StakeoutPlaySound>0</StakeoutPlaySound>"
                           "<CoordinateSystemParEncrypt>1</CoordinateSystemParEncrypt><CompensationType>1</CompensationType></WorkOption>";
  const std::string data = "<DataOption><DataFileName>a.PD</DataFileName><Mode>1</Mode></DataOption>";
  // Each value that differs from the held 9, 9, 2 and "old.PD" was read from the file. With no
  // WorkOption, Zone and sound get defaults 8 and 1, but CompensationType keeps 2. A DataOption
  // that comes before WorkOption is not read. A child out of order is skipped, so
  // StakeoutPlaySound stays 9. "abc" reads as Zone 0.
  const Case cases[] = {
      {"all three blocks", head + work + data, -3, 0, 1, u"a.PD", 60.0},
      {"no WorkOption: defaults, tilt kept", head + data, 8, 1, 2, u"a.PD", 60.0},
      {"DataOption before WorkOption loses the data block", head + data + work, -3, 0, 1, u"old.PD", 60.0},
      {"a child out of order is missing", head + "<WorkOption><StakeoutPlaySound>0</StakeoutPlaySound><Zone>5</Zone></WorkOption>",
       5, 9, 2, u"old.PD", 60.0},
      {"no number reads 0", head + "<WorkOption><Zone>abc</Zone></WorkOption>", 0, 9, 2, u"old.PD", 60.0},
  };
  for (const Case& c : cases) {
    Write("P/P.GSW", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WORK>" + c.body + "</WORK>");
    CProject project;
    // The project is loaded with sentinel values first, so each check shows whether Open replaced
    // a field or left it.
    WorkOption held;
    held.Zone = 9;
    held.StakeoutPlaySound = 9;
    held.CompensationType = 2;
    project.SetWorkOption(held);  // what the frame's reused project held
    DataOption oldData;
    oldData.DataFileName = u"old.PD";
    project.SetDataOption(oldData);
    ASSERT_TRUE(project.Open(u"\\P\\P.GSW")) << c.what;
    EXPECT_EQ(project.GetWorkOption().Zone, c.zone) << c.what;
    EXPECT_EQ(project.GetWorkOption().StakeoutPlaySound, c.sound) << c.what;
    EXPECT_EQ(project.GetWorkOption().CompensationType, c.tilt) << c.what;
    EXPECT_EQ(project.GetDataOption().DataFileName, CString(c.dataFile)) << c.what;
    EXPECT_DOUBLE_EQ(project.GetWorkInfo().Second, c.second) << c.what;  // old files may hold 60
  }
}

TEST_F(ProjectFileTest, SecondsAreRoundedWithTheirCarry) {
  CProject project;
  ProjectInfo info = Info(u"Carry");
  info.Year = 2014;
  info.Month = 12;
  info.Day = 31;
  info.Hour = 23;
  info.Minute = 59;
  info.Second = 59.6;
  // 59.6 rounds to 60, which carries through minute, hour, day and month: 2014-12-31 23:59:59.6
  // becomes 2015-1-1 0:0:0.
  ASSERT_TRUE(project.Create(u"\\Storage Card\\Projects", info));
  EXPECT_NE(Tree("Storage Card/Projects/Carry/Carry.GSW").find("CreateDateTime=2015-1-1 0:0:0\n"), std::string::npos);
  const struct {
    double second;
    int minute, s;
  } table[] = {{59.4, 5, 59}, {59.5, 6, 0}, {0.49, 5, 0}, {30.5, 5, 31}};
  for (const auto& t : table) {
    const WholeSecondTime w = RoundToWholeSecond(2014, 12, 5, 10, 5, t.second);
    EXPECT_EQ(w.Minute, t.minute) << t.second;
    EXPECT_EQ(w.Second, t.s) << t.second;
  }
}

TEST_F(ProjectFileTest, ASecondNoCalendarCarriesLeavesTheMinute) {
  // Seconds of more than about 3,000 years, no number, or a date at the ends
  // of the calendar: the date and minute stand and the second reads 0.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    int year, month;
    double second;
  } kept[] = {{2014, 12, 1e300}, {2014, 12, -1e300}, {2014, 12, std::nan("")}, {2014, 12, inf}, {2014, 12, -inf},
              {2014, 12, 1e12},  {2014, 12, -1e12},   {INT_MIN, 12, 60.0},       {2014, INT_MIN, 60.0}, {INT_MAX, 12, 1e10}};
  for (const auto& k : kept) {
    const WholeSecondTime w = RoundToWholeSecond(k.year, k.month, 5, 10, 5, k.second);
    EXPECT_EQ(w.Year, k.year) << k.second;
    EXPECT_EQ(w.Month, k.month) << k.second;
    EXPECT_EQ(w.Day, 5) << k.second;
    EXPECT_EQ(w.Hour, 10) << k.second;
    EXPECT_EQ(w.Minute, 5) << k.second;
    EXPECT_EQ(w.Second, 0) << k.second;
  }
  // Carries of a day and of more seconds than an int holds still go through
  // the calendar (Python's datetime gives the same).
  const struct {
    WholeSecondTime from;  // the second taken from here
    double second;
    WholeSecondTime expected;
  } carried[] = {{{2014, 12, 31, 23, 59, 0}, 86400.0 + 30.4, {2015, 1, 1, 23, 59, 30}},
                 {{2014, 12, 5, 10, 5, 0}, 3e9, {2109, 12, 29, 15, 25, 0}},
                 {{2014, 12, 5, 10, 5, 0}, -3e9, {1919, 11, 12, 4, 45, 0}}};
  for (const auto& c : carried) {
    const WholeSecondTime w = RoundToWholeSecond(c.from.Year, c.from.Month, c.from.Day, c.from.Hour, c.from.Minute, c.second);
    EXPECT_EQ(w.Year, c.expected.Year) << c.second;
    EXPECT_EQ(w.Month, c.expected.Month) << c.second;
    EXPECT_EQ(w.Day, c.expected.Day) << c.second;
    EXPECT_EQ(w.Hour, c.expected.Hour) << c.second;
    EXPECT_EQ(w.Minute, c.expected.Minute) << c.second;
    EXPECT_EQ(w.Second, c.expected.Second) << c.second;
  }
  // A project file with such a second opens and is written with its minute.
  Write("Huge/Huge.GSW",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WORK><HEAD><Name>Huge</Name>"
        "<CreateDateTime>2014-12-5 10:5:1e300</CreateDateTime></HEAD></WORK>");
  CProject project;
  ASSERT_TRUE(project.Open(u"\\Huge\\Huge.GSW"));
  // Setting the unchanged DataOption makes the project rewrite its file, and so exposes the date
  // it holds.
  ASSERT_TRUE(project.SetDataOption(project.GetDataOption()));
  EXPECT_NE(Tree("Huge/Huge.GSW").find("CreateDateTime=2014-12-5 10:5:0\n"), std::string::npos);
}

TEST_F(ProjectFileTest, SettersRewriteTheFileThatWasOpened) {
  // A file whose name differs from its Name element: the changes go back
  // into that file, not into a new Field.GSW beside it.
  Write("Survey/Survey.GSW",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WORK><HEAD><Name>Field</Name><Operator>A</Operator></HEAD></WORK>");
  CProject project;
  ASSERT_TRUE(project.Open(u"\\Survey\\Survey.GSW"));
  EXPECT_EQ(project.GetWorkInfo().Name, CString(u"Field"));
  ProjectInfo info = project.GetWorkInfo();
  info.Name = u"Other";
  info.Operator = u"B";
  // Name is changed to "Other" here, yet the file keeps Name=Field below, while Operator does
  // change to B.
  project.SetWorkInfo(info);
  WorkOption option = project.GetWorkOption();
  option.Zone = 3;
  project.SetWorkOption(option);
  DataOption data = project.GetDataOption();
  data.DataFileName = u"x.PD";
  EXPECT_TRUE(project.SetDataOption(data));
  // Every setter wrote back into Survey.GSW, the file that was opened.
  EXPECT_FALSE(fs::exists(Host("Survey/Field.GSW")));
  const std::string tree = Tree("Survey/Survey.GSW");
  EXPECT_NE(tree.find("/WORK/HEAD/Name=Field\n"), std::string::npos);  // the name is kept
  EXPECT_NE(tree.find("/WORK/HEAD/Operator=B\n"), std::string::npos);
  EXPECT_NE(tree.find("/WORK/WorkOption/Zone=3\n"), std::string::npos);
  EXPECT_NE(tree.find("/WORK/DataOption/DataFileName=x.PD\n"), std::string::npos);
  ExpectWellFormed("Survey/Survey.GSW");
}

TEST_F(ProjectFileTest, OpenRecreatesMissingFoldersAndRefusesBadFiles) {
  CProject project;
  ASSERT_TRUE(project.Create(u"\\Storage Card\\Projects", Info(u"P")));
  // With Config and Data removed, reopening must remake both, and with them Data/Picture.
  fs::remove_all(Host("Storage Card/Projects/P/Config"));
  fs::remove_all(Host("Storage Card/Projects/P/Data"));
  ASSERT_TRUE(project.Open(u"\\Storage Card\\Projects\\P\\P.GSW"));
  EXPECT_TRUE(fs::is_directory(Host("Storage Card/Projects/P/Config")));
  EXPECT_TRUE(fs::is_directory(Host("Storage Card/Projects/P/Data/Picture")));

  const std::string good = Read("Storage Card/Projects/P/P.GSW");
  // This Remark is over 10 MB and never closed, so the file does not end as XML.
  std::string big = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WORK><HEAD><Remark>";
  big.append(10 * 1024 * 1024, 'x');
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"garbage", std::string("\x00\xff\x13<<>>&&;\x80", 10)},
      {"empty", ""},
      {"10 MB without its end", big},
      {"no HEAD", "<WORK><WorkOption/></WORK>"},
      {"no WORK", "<HEAD><Name>x</Name></HEAD>"},
  };
  // Each bad file, from truncated XML to a root that is not WORK, makes Open fail and leaves the
  // new project closed.
  for (const auto& b : bad) {
    Write("Bad/Bad.GSW", b.bytes);
    CProject p;
    EXPECT_FALSE(p.Open(u"\\Bad\\Bad.GSW")) << b.what;
    EXPECT_FALSE(p.IsOpen()) << b.what;
  }
  // The project opened earlier reports closed after these failed Opens, so a failed Open closes
  // the project.
  EXPECT_FALSE(project.Open(u"")) ;
  EXPECT_FALSE(project.Open(u"\\Missing\\Missing.GSW"));
  EXPECT_FALSE(project.IsOpen());
}

}  // namespace
