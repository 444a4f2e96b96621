// The view command and target tests' frame: a frame without a window whose
// project folders are "\Proj\", a map view window of its own over the
// frame's map manager, and the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "design/LineLibrary.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointData.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"

namespace viewcmd {

class CommandTest : public DeviceRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The start coordinate and scale the map stands at.
  xyhCoord Start() const;
  double Scale() const;
  // The world point at the middle of the view.
  xyhCoord Centre() const;
  // "\Proj\Data\<name>" on the host.
  std::filesystem::path DataHost(const std::string& name) const { return Host("Proj/Data/" + name); }
  // Opens a new data file "\Proj\Data\T.PD".
  void OpenDataFile();
  // Texts of the message boxes shown so far.
  std::vector<CString> Boxes() const { return boxes_->Texts(); }
  // Python 3 with numpy run on a script; its standard output.
  std::string Python(const std::string& script);

  std::unique_ptr<CMainFrame> frame_;
  CQuillonView* view_ = nullptr;  // deletes itself when its window goes
  std::unique_ptr<platform::testing::MessageBoxRecorder> boxes_;
};

PointData Pt(const char16_t* name, double x, double y, double h = 0.0);
LineLibraryItem Line(const char16_t* name, double x1, double y1, double x2, double y2, double startMileage = 0.0);
// Writes a line library file (host path).
void WriteLines(const std::filesystem::path& file, const std::vector<LineLibraryItem>& lines);

}  // namespace viewcmd
