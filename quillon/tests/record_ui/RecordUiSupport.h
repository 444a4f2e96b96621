// What the recording dialog tests share: a frame with a project folder in a
// device root and program folder of its own (so the frame's remark file is
// the test's), and fixes made to order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSPositionData.h"
#include "shell/MainFrame.h"

namespace recui {

// A fix of the given quality with grid and corrected positions; the
// antenna height already applied is `antenna`.
CGPSPositionData Fix(int quality, double x, double y, double h, double hrms = 0.01, double vrms = 0.02, int age = 1,
                     double antenna = 0.0);

// The receiver's antenna model of the tests (R, H, HL1, HL2 in metres).
AntennaData TestAntenna();

// Text of row `row` of a list's second column.
CString Cell(CListCtrl& list, int row);
CString Text(CWnd* dlg, int id);
bool Visible(CWnd* dlg, int id);
std::string ReadBytes(const std::filesystem::path& path);
// The whitespace-separated numbers of a peer's output.
std::vector<double> Numbers(const std::string& text);

class RecordUiTest : public DeviceRootTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Tag() const { return "_" + std::to_string(GetParam().first); }
  // Sends the fix the way the frame does.
  void Send(CGPSPositionData fix, LPARAM kind = 1);
  void Key(UINT message, int key);

  std::unique_ptr<CMainFrame> frame_;
  std::string oldProgramDir_;
};

// The record settings dialogs as the program opens them: the frame's
// conditions read from the program folder, here the test's own.
class RecordSettingUiTest : public RecordUiTest {
 protected:
  void SetUp() override;
  CRecordConfig& Config() { return frame_->m_RecordConfig; }
};

std::string ScreenName(int width);

}  // namespace recui
