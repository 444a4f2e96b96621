// Power-line point names: stepping a name, the step after a Daoheng point by
// its type, index and code, the last names' file read and written in the
// ANSI code page, and the tower row against the design stake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ElectricSupport.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "shell/DialogPorts.h"

namespace {

using electrictest::ElectricFrameTest;
using platform::testing::RunCommand;

// Reads the whole file as raw bytes, with no newline translation, so the tests can compare the
// exact CR LF endings and code-page bytes the frame wrote. A missing file gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the bytes as given and truncates any earlier content, so a test can plant a names file
// the frame did not write itself.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class ElectricNames : public ElectricFrameTest {};

// The cases show how a name is stepped. "J009" by 1 gives "J10", because leading zeros are
// dropped. A name with no trailing digits ("PT", "A1B") gets the step appended, and the empty name
// becomes just the number.
TEST_P(ElectricNames, AdvancingANameStepsItsTrailingNumber) {
  const struct {
    const char16_t* name;
    int step;
    const char16_t* advanced;
  } cases[] = {
      {u"J9", 1, u"J10"},   {u"J009", 1, u"J10"}, {u"PT", 2, u"PT2"},     {u"Z99", 1, u"Z100"},
      {u"A0", 7, u"A7"},    {u"", 1, u"1"},       {u"12", 4, u"16"},      {u"sw7", 1, u"sw8"},
      {u"杆3", 2, u"杆5"},  {u"A1B", 1, u"A1B1"}, {u"0", 1, u"1"},        {u"J2147483646", 1, u"J2147483647"},
  };
  // Each name is advanced in place. AdvancePointName must report success for every case, including
  // the empty name and names without trailing digits.
  for (const auto& c : cases) {
    CString name = c.name;
    EXPECT_TRUE(frame_->AdvancePointName(name, c.step));
    EXPECT_EQ(name, CString(c.advanced)) << CString(c.name).ToUtf8();
  }
}

// The name kept and advanced after a Daoheng point: by point type, the
// record's index, the dialog's button choice and the code.
TEST_P(ElectricNames, TheStepAfterADaohengPointFollowsTypeIndexAndCode) {
  // The columns hold the point type and record index set on the request, and the button choice
  // stored in the dialog's Index. Then come the record's GouType, the expected J, Z and F names,
  // and the dialog and record types expected after the update.
  const struct {
    int type, recordIndex, button, gouType;
    const char16_t *j, *z, *f;
    int dialogType, recordType;
  } cases[] = {
      {0, 0, 0, 0, u"J8", u"Z0", u"0", 0, 0},
      {1, 0, 0, 0, u"J0", u"Z8", u"0", 1, 1},
      {2, 0, 0, 13, u"J0", u"Z0", u"8", 2, 2},
      {3, 0, 0, 0, u"J0", u"Z0", u"9", 3, 3},
      {4, 0, 0, 1000, u"J0", u"Z0", u"11", 4, 4},
      {4, 0, 0, 173, u"J0", u"Z0", u"11", 4, 4},
      {4, 0, 0, 213, u"J0", u"Z0", u"14", 4, 4},
      {4, 0, 0, 1191, u"J0", u"Z0", u"12", 4, 4},
      {4, 0, 0, 999, u"J0", u"Z0", u"9", 4, 4},
      {5, 0, 0, 0, u"J0", u"Z0", u"8", 5, 2},
      {5, 1, 1, 1000, u"J0", u"Z0", u"11", 5, 5},
      {5, 1, 1, 201, u"J0", u"Z0", u"14", 5, 5},
      {5, 1, 1, 1175, u"J0", u"Z0", u"12", 5, 5},
      {5, 1, 1, 184, u"J0", u"Z0", u"11", 5, 5},
      {5, 1, 2, 1000, u"J0", u"Z0", u"7", 5, 5},
      {6, 0, 0, 0, u"J0", u"Z0", u"8", 2, 6},
      {6, 1, 1, 0, u"J0", u"Z0", u"8", 2, 6},
      {6, 2, 2, 201, u"J0", u"Z0", u"14", 6, 6},
      {7, 0, 0, 0, u"J0", u"Z0", u"7", 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.recordIndex << " button " << c.button
                                    << " code " << c.gouType);
    // Restoring the defaults before each case makes every expectation start from the same names.
    // The untouched names read J0, Z0, "0" and sw0 in the rows.
    frame_->m_ElectricLastPointName.SetDefaults();
    ElectricDHStoreRequest dialog;
    dialog.Type = c.type;
    dialog.Index = c.button;
    dialog.Record.Type = c.type;
    dialog.Record.Index = c.recordIndex;
    dialog.Record.GouType = c.gouType;
    // Type 0 stores a J name, type 1 a Z name, and every other type a bare number. The step from 7
    // depends on the code: GouType 13 gives "8", 1000 gives "11" and 213 gives "14".
    dialog.Record.Name = c.type == 0 ? u"J7" : c.type == 1 ? u"Z7" : u"7";
    frame_->UpdateElectricLastPointName(dialog);
    const ElectricLastPointName& last = frame_->m_ElectricLastPointName;
    EXPECT_EQ(last.szJname, CString(c.j));
    EXPECT_EQ(last.szZname, CString(c.z));
    EXPECT_EQ(last.szFname, CString(c.f));
    EXPECT_EQ(last.szSWName, CString(u"sw0"));
    // The update may rewrite the request's types. Type 5 at record index 0 keeps dialog type 5 but
    // gets record type 2. Type 6 below index 2 gets dialog type 2 while the record keeps 6.
    EXPECT_EQ(dialog.Type, c.dialogType);
    EXPECT_EQ(dialog.Record.Type, c.recordType);
  }
}

TEST_P(ElectricNames, TheFileHoldsFourTaggedLinesAndReadsBack) {
  ElectricLastPointName& last = frame_->m_ElectricLastPointName;
  last.szJname = u"J12";
  last.szZname = u"Z3";
  last.szFname = u"5";
  last.szSWName = u"sw7";
  frame_->SaveElectricLastPointName();
  // Each name is written as one "[tag]value;" line with a CR LF ending, in the fixed order J, Z,
  // F, SW.
  EXPECT_EQ(ReadBytes(LastNamesFile()), "[szJname]J12;\r\n[szZname]Z3;\r\n[szFname]5;\r\n[szSWName]sw7;\r\n");
  last.SetDefaults();
  frame_->LoadElectricLastPointName();
  EXPECT_EQ(last.szJname, CString(u"J12"));
  EXPECT_EQ(last.szZname, CString(u"Z3"));
  EXPECT_EQ(last.szFname, CString(u"5"));
  EXPECT_EQ(last.szSWName, CString(u"sw7"));
  // No file: the names stay as they are.
  std::filesystem::remove(LastNamesFile());
  // This name is set after the file is removed, so a load that reset or cleared the names would
  // show here. A load with no file must also not create one.
  last.szJname = u"J40";
  frame_->LoadElectricLastPointName();
  EXPECT_EQ(last.szJname, CString(u"J40"));
  EXPECT_EQ(last.szSWName, CString(u"sw7"));
  EXPECT_FALSE(std::filesystem::exists(LastNamesFile()));
}

// Chinese names are written in code page 936 (iconv reads them back), long
// names are not cut and a ';' inside a name does not shift the others.
TEST_P(ElectricNames, LongChineseAndSemicolonNamesSurviveTheFile) {
  // Without iconv the test is skipped, or fails when run under CI.
  if (!platform::testing::HaveProgram("iconv")) SKIP_OR_FAIL_UNDER_CI() << "iconv (package libc-bin) is needed";
  ElectricLastPointName& last = frame_->m_ElectricLastPointName;
  // The name is 1 + 58 + 1 characters, so a save or load that cuts it short changes its length
  // from 60.
  const CString sixty = CString(u"J") + CString(std::u16string(58, u'7').c_str()) + u"9";
  ASSERT_EQ(sixty.GetLength(), 60);
  last.szJname = sixty;
  // The value holds ';', the same character that ends each line. It must come back whole and must
  // not shift the lines after it.
  last.szZname = u"Z;3;x";
  last.szFname = u"12";
  last.szSWName = u"思维杆12";
  frame_->SaveElectricLastPointName();
  const std::string bytes = ReadBytes(LastNamesFile());
  // The test expects this byte nowhere in the file, as a guard that the file was not written as
  // UTF-8.
  EXPECT_EQ(bytes.find("\xE6"), std::string::npos) << "not UTF-8";
  int status = -1;
  // iconv has to decode the file from CP936 without error and yield exactly the expected text.
  // This shows the file is valid code page 936.
  const std::string utf8 = RunCommand("iconv -f CP936 -t UTF-8 '" + LastNamesFile().string() + "'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(utf8, "[szJname]" + sixty.ToUtf8() + ";\r\n[szZname]Z;3;x;\r\n[szFname]12;\r\n[szSWName]" +
                      CString(u"思维杆12").ToUtf8() + ";\r\n");
  last.SetDefaults();
  frame_->LoadElectricLastPointName();
  EXPECT_EQ(last.szJname, sixty);
  EXPECT_EQ(last.szZname, CString(u"Z;3;x"));
  EXPECT_EQ(last.szFname, CString(u"12"));
  EXPECT_EQ(last.szSWName, CString(u"思维杆12"));
}

// A file written by the earlier form (GBK bytes, CR LF lines) reads the same.
TEST_P(ElectricNames, AnEarlierFileReadsTheSame) {
  // The directory is created first because the names file's folder may not exist yet, and ofstream
  // does not create directories.
  std::filesystem::create_directories(LastNamesFile().parent_path());
  // The bytes are planted directly, in the earlier form, and the load must turn them into the
  // names compared below.
  WriteBytes(LastNamesFile(), "[szJname]J3;\r\n[szZname]Z11;\r\n[szFname]207;\r\n[szSWName]\xCB\xBC\xCE\xAC" "5;\r\n");
  frame_->LoadElectricLastPointName();
  const ElectricLastPointName& last = frame_->m_ElectricLastPointName;
  EXPECT_EQ(last.szJname, CString(u"J3"));
  EXPECT_EQ(last.szZname, CString(u"Z11"));
  EXPECT_EQ(last.szFname, CString(u"207"));
  EXPECT_EQ(last.szSWName, CString(u"思维5"));
}

// There is one screen size, 480 by 640. The lambda names the instance by its width.
INSTANTIATE_TEST_SUITE_P(Screens, ElectricNames, testing::Values(std::make_pair(480, 640)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
