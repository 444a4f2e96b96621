/*
 * Helpers for the recording dialog tests: synthetic position fixes, the test antenna model, and
 * small readers for controls, files and numbers. RecordUiTest::SetUp starts the app at the test's
 * screen size and prepares a device root with a Proj folder. It points SUITE_PROGRAM_DIR at a
 * folder of the test's own, builds a new CMainFrame and gives its receiver the test antenna.
 * TearDown undoes this in reverse order: frame first, then the environment variable, the default
 * screen and the device root. Send and Key forward to the frame's windows only when those handles
 * are set.
 */
#include "RecordUiSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ExtendRemarkList.h"
#include "project/Project.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace recui {

// PosState depends on quality: 4 gives "固定解", 5 gives "浮点解" and any other value gives "单点解".
// Latitude and longitude start at 30° and 114° and move by 1e-8 degree per grid unit, so x = 100
// gives latitude 30.000001. Position's height includes the antenna and CorrectedPosition's height
// does not.
CGPSPositionData Fix(int quality, double x, double y, double h, double hrms, double vrms, int age, double antenna) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = quality;
  f.PosState = quality == 4 ? u"固定解" : quality == 5 ? u"浮点解" : u"单点解";
  f.SatellitesLocked = 14;
  f.SatellitesTracked = 20;
  f.HRMS = hrms;
  f.VRMS = vrms;
  f.PosDelay = age;
  f.PDOP = 1.5;
  f.Grid = xyhCoord{x, y, h};
  f.Position = BLHCoord{30.0 + x * 1e-8, 114.0 + y * 1e-8, h + antenna};
  f.CorrectedPosition = BLHCoord{30.0 + x * 1e-8, 114.0 + y * 1e-8, h};
  f.LocalDate = DateData{2026, 12, 12};
  f.LocalTime = TimeData{10, 20, 30.25};
  f.UTCDate = f.LocalDate;
  f.UTCTime = TimeData{2, 20, 30.25};
  // The antenna height is written through the reference that FixAntennaHeight returns for this
  // fix.
  FixAntennaHeight(f) = antenna;
  return f;
}

AntennaData TestAntenna() {
  AntennaData a;
  a.R = 0.08;
  a.H = 0.05;
  a.HL1 = 0.07;
  a.HL2 = 0.09;
  return a;
}

// Reads column 1, the list's second column.
CString Cell(CListCtrl& list, int row) { return list.GetItemText(row, 1); }

// `id` must name a child control of `dlg`, because the result of GetDlgItem is dereferenced
// without a check.
CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

bool Visible(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowVisible(); }

// Reads in binary mode, so no line endings are translated. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reading stops at the first token that is not a number, so "1 2 x 3" gives {1, 2}.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

// Only the width goes into screenshot names, so 480 gives "480".
std::string ScreenName(int width) { return std::to_string(width); }


void RecordUiTest::SetUp() {
  // The harness chooses its device root once; this test's root replaces it
  // until the test ends.
  uitest::EnsureApp(GetParam().first, GetParam().second);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Proj"));
  // The program folder (and the remark file in it) is the test's own.
  const char* program = std::getenv("SUITE_PROGRAM_DIR");
  // The old value is saved so TearDown can restore it. An empty saved value is restored by
  // unsetting the variable.
  oldProgramDir_ = program ? program : "";
  std::filesystem::create_directories(Host("ProgramDir"));
  setenv("SUITE_PROGRAM_DIR", Host("ProgramDir").c_str(), 1);
  // The frame is built only after SUITE_PROGRAM_DIR points at the test's folder.
  frame_ = std::make_unique<CMainFrame>();
  // Empties the remark list so each test starts with no extended remarks.
  frame_->m_ExtendRemarkList.RemoveAll();
  frame_->m_nWorkType = WORK_POINT_SURVEY;
  frame_->m_Project.SetFolders(u"\\Proj\\");
  // The receiver's antenna is copied field by field from TestAntenna, so the dialogs and the tests
  // use the same model.
  Device_Antenna& a = frame_->m_GPSManage.m_ReplyParser.deviceInfo.antenna;
  const AntennaData model = TestAntenna();
  a.type = u"TEST";
  a.r = model.R;
  a.h = model.H;
  a.hl1 = model.HL1;
  a.hl2 = model.HL2;
}

void RecordSettingUiTest::SetUp() {
  RecordUiTest::SetUp();
  std::filesystem::create_directories(Host("Program"));
  // The record conditions are loaded from the \Program folder created just before.
  frame_->m_RecordConfig.Load(u"\\Program");
}

void RecordUiTest::TearDown() {
  // The frame is destroyed first, while SUITE_PROGRAM_DIR still names the test's folder and the
  // device root still exists.
  frame_.reset();
  if (oldProgramDir_.empty())
    unsetenv("SUITE_PROGRAM_DIR");
  else
    setenv("SUITE_PROGRAM_DIR", oldProgramDir_.c_str(), 1);
  // Puts the screen back to 480x640 for whatever runs next.
  uitest::UseScreen(480, 640);
  DeviceRootTest::TearDown();
}

// The fix is stored on the frame first, and the message passes the address of the frame's copy.
// Nothing is sent when no position window is registered.
void RecordUiTest::Send(CGPSPositionData fix, LPARAM kind) {
  frame_->m_CurrentPosition = fix;
  if (frame_->m_hWndPosition)
    ::SendMessage(frame_->m_hWndPosition, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame_->m_CurrentPosition),
                  kind);
}

void RecordUiTest::Key(UINT message, int key) {
  // The message goes as WPARAM and the key as LPARAM. Nothing is sent when no key-forward window
  // is set.
  if (frame_->m_hWndKeyForward) ::SendMessage(frame_->m_hWndKeyForward, WM_USER + 808, message, key);
}

}  // namespace recui
