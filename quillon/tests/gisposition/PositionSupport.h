// What the feature positioning tests share: a frame with a project folder
// in a device root of its own, the receiver's antenna model, fixes made to
// order or decoded from the shared receiver logs, and the fixes sent the
// way the frame sends them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "record/PositionSmooth.h"
#include "satwire/GPSPositionData.h"
#include "shell/MainFrame.h"

class QWidget;

namespace gispos {

// A fix of the given quality at grid (x, y, h), UTC 02:20:seconds.
CGPSPositionData Fix(int quality, double x, double y, double h, double hrms = 0.01, double vrms = 0.02, int age = 1,
                     double seconds = 30.0);
AntennaData TestAntenna();
// A receiver vertex on the heap at (x, y, h) with its record (antenna
// height `antenna`), or an offset vertex (no record).
PointGPSData* ReceiverVertex(double x, double y, double h, double antenna = 1.5, double seconds = 0.0);
PointGPSData* OffsetVertex(double x, double y, double h);

CString Cell(CListCtrl& list, int row, int column = 1);
CString Text(CWnd* dlg, int id);
bool Enabled(CWnd* dlg, int id);

// The shared receiver log without its comment lines ("" when missing).
std::string SharedLog(const char* name);
// One fix per GGA of the bytes, through the receiver library's parser.
std::vector<CGPSPositionData> DecodeFixes(const std::string& bytes);

// Presses soft key `index` of the dialog's bar (a pop-up menu answers with
// `command`) and runs the posted command until done holds.
void PressSoftKey(CWnd* dlg, int index, UINT command, const std::function<bool()>& done);

class PositionTest : public DeviceRootTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Screen() const { return std::to_string(GetParam().first); }
  // Sends the fix the way the frame does, to whoever is registered.
  void Send(const CGPSPositionData& fix, LPARAM kind = 1);
  // The GIS condition stored and given to the averager.
  void SetCondition(const StoreCondition& c);

  std::unique_ptr<CMainFrame> frame_;
  CPositionSmooth smooth_;
};

}  // namespace gispos

namespace gispos {
// Frees a vertex and its record.
void DeleteTestVertex(PointGPSData* vertex);
}  // namespace gispos

class CDialog;
namespace gispos {
// Answers the next point entry dialog with a plane point.
void AnswerPointEntry(const char16_t* name, double x, double y, double h);
// A condition with the given step rule (SmoothNumber 1, loose limits).
StoreCondition StepCondition(int autoMode, double step, int smooth = 1);
}  // namespace gispos
