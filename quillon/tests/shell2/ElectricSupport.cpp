/*
 * Builds and tears down the power-line fixture around one frame. SetUp makes the app at the
 * parameter's screen size, a device root with a Proj folder, and a ProgramDir that
 * SUITE_PROGRAM_DIR names while the test runs. It then opens the project and the E.PD data file on
 * the frame. UseFormat, UseLine and GuideFrom set the data option, the target line and a fix on
 * that frame. Sql and LastNamesBytes read back from the host what the frame wrote.
 */
#include "ElectricSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/CodePage.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "satwire/GPSPositionData.h"
#include "stakeout/StakeoutTask_Line.h"
#include "support/UiHarness.h"

namespace electrictest {

void ElectricFrameTest::SetUp() {
  uitest::EnsureApp(GetParam().first, GetParam().second);
  DeviceRootTest::SetUp();
  // Sql shells out to sqlite3, so without it no data-file check can run.
  if (!platform::testing::HaveProgram("sqlite3")) SKIP_OR_FAIL_UNDER_CI() << "sqlite3 (package sqlite3) is needed";
  std::filesystem::create_directories(Host("Proj"));
  const char* program = std::getenv("SUITE_PROGRAM_DIR");
  // Kept for TearDown; an unset variable is stored as empty, which TearDown turns back into unset.
  oldProgramDir_ = program ? program : "";
  std::filesystem::create_directories(Host("ProgramDir"));
  setenv("SUITE_PROGRAM_DIR", Host("ProgramDir").c_str(), 1);
  frame_ = std::make_unique<CMainFrame>();
  frame_->m_nWorkType = 16;
  ASSERT_TRUE(frame_->m_Project.SetFolders(u"\\Proj\\"));
  ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Proj\\Data\\E.PD", nullptr));
  frame_->m_ElectricPending.Clear();
}

void ElectricFrameTest::TearDown() {
  // The frame is destroyed while the test's program directory is still in force, before the
  // variable is put back.
  frame_.reset();
  if (oldProgramDir_.empty())
    unsetenv("SUITE_PROGRAM_DIR");
  else
    setenv("SUITE_PROGRAM_DIR", oldProgramDir_.c_str(), 1);
  // Back to 480 by 640, whatever size the parameter chose.
  uitest::UseScreen(480, 640);
  DeviceRootTest::TearDown();
}

void ElectricFrameTest::UseFormat(int modeSub) {
  DataOption option = frame_->m_Project.GetDataOption();
  option.DataFileName = u"E";
  option.Mode = 1;
  option.Mode_Sub = modeSub;
  frame_->m_Project.SetDataOption(option);
}

void ElectricFrameTest::UseLine(double dx, double dy) {
  LineLibraryItem line;
  line.Name = u"L1";
  line.Start = xyhCoord{0.0, 0.0, 10.0};
  line.End = xyhCoord{dx, dy, 10.0};
  line.StartPointName = u"J1";
  line.EndPointName = u"J2";
  frame_->m_ElectricLine.SetTarget(line);
}

void ElectricFrameTest::GuideFrom(double x, double y, double h) {
  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.Grid = xyhCoord{x, y, h};
  frame_->m_ElectricLine.UpdatePosition(fix);
}

std::string ElectricFrameTest::Sql(const std::string& query, int* status) const {
  std::string out =
      platform::testing::RunCommand("sqlite3 -separator '|' '" + DataFile().string() + "' \"" + query + "\"", status);
  // sqlite3 prints the stored bytes as they are; they are read as GBK and re-encoded so tests
  // compare UTF-8 text.
  out = platform::ToUtf8(platform::FromMultiByte(out, CP_GBK));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string ElectricFrameTest::LastNamesBytes() const {
  // Raw bytes; a file that cannot be opened yields an empty string.
  std::ifstream in(LastNamesFile(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace electrictest
