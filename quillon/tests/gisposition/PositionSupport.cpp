/*
 * Helpers for the point-screen tests: synthetic fixes and vertices, control readers, receiver logs
 * decoded through the NMEA parser, and soft keys pressed with a canned menu answer.
 * PositionTest::SetUp builds a main frame with project folders, receiver device info and a
 * transverse Mercator grid, and hands the averager the stored GIS condition. Send then delivers
 * fixes the way the frame does. SetCondition keeps the record config and the averager in step.
 */
#include "PositionSupport.h"

#include <filesystem>
#include <fstream>

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/Menu.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "satwire/GPSParse_NMEA.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

// Qt last: its keywords would clash with the names of the headers above.
#include <QPushButton>
#include <QWidget>

namespace gispos {

// Quality codes 4, 5 and 2 each get their own state text; any other code gets the fourth. The
// geodetic values follow the grid: (100, 200, 10) gives B 30.000001, L 114.000002 and H 11. Local
// time runs 8 hours ahead of UTC on the same date.
CGPSPositionData Fix(int quality, double x, double y, double h, double hrms, double vrms, int age, double seconds) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = quality;
  f.PosState = quality == 4 ? u"固定解" : quality == 5 ? u"浮点解" : quality == 2 ? u"差分解" : u"单点解";
  f.SatellitesLocked = 14;
  f.SatellitesTracked = 20;
  f.HRMS = hrms;
  f.VRMS = vrms;
  f.PosDelay = age;
  f.PDOP = 1.5;
  f.Grid = xyhCoord{x, y, h};
  f.Position = BLHCoord{30.0 + x * 1e-8, 114.0 + y * 1e-8, h + 1.0};
  f.CorrectedPosition = BLHCoord{30.0 + x * 1e-8, 114.0 + y * 1e-8, h + 1.0};
  f.LocalDate = DateData{2026, 12, 12};
  f.LocalTime = TimeData{10, 20, seconds};
  f.UTCDate = f.LocalDate;
  f.UTCTime = TimeData{2, 20, seconds};
  return f;
}

AntennaData TestAntenna() {
  AntennaData a;
  a.Type = u"TEST";
  a.R = 0.08;
  a.H = 0.05;
  a.HL1 = 0.07;
  a.HL2 = 0.09;
  return a;
}

// Altitude is h + 1, the same offset Fix uses for H, so the vertex and its record's fixed-quality
// fix describe one place.
PointGPSData* ReceiverVertex(double x, double y, double h, double antenna, double seconds) {
  auto* v = new PointGPSData;
  v->CODE = u"GPS";
  v->PointType = POINTTYPE_SURVEY;
  v->North = x;
  v->East = y;
  v->Height = h;
  v->Altitude = h + 1.0;
  v->pGPSCoordinate = new GPSCoordinateData;
  v->pGPSCoordinate->Antenna.AntennaHeight = antenna;
  v->pGPSCoordinate->Position = Fix(4, x, y, h, 0.01, 0.02, 1, seconds);
  return v;
}

// Offset points get a calculate type and no receiver record, unlike ReceiverVertex.
PointGPSData* OffsetVertex(double x, double y, double h) {
  auto* v = new PointGPSData;
  v->CODE = u"4Pt";
  v->PointType = POINTTYPE_CALCULATE;
  v->North = x;
  v->East = y;
  v->Height = h;
  return v;
}

CString Cell(CListCtrl& list, int row, int column) { return list.GetItemText(row, column); }

CString Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

bool Enabled(CWnd* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }

// Blank lines and lines starting with '#' are dropped, and every kept line gets its newline back.
// A missing file yields an empty string, which the tests assert against.
std::string SharedLog(const char* name) {
  std::ifstream in(std::filesystem::path(SUITE_SHARED_DATA) / "gpsd" / name, std::ios::binary);
  std::string line, out;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

// Each line goes to the parser with its newline, and a final unterminated line goes in as it is. A
// fix is taken only after a line leaves the parser holding position data.
std::vector<CGPSPositionData> DecodeFixes(const std::string& bytes) {
  CGPSParse_NMEA parser;
  std::vector<CGPSPositionData> fixes;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    end = end == std::string::npos ? bytes.size() : end + 1;
    parser.Process(reinterpret_cast<const BYTE*>(bytes.data() + pos), static_cast<int>(end - pos));
    pos = end;
    if (!parser.IsHavingPosData()) continue;
    CGPSPositionData d;
    if (parser.GetGPSData(d, 0)) fixes.push_back(d);
  }
  return fixes;
}

// The soft key fires the command given here without showing a menu. The call then pumps events
// until done() holds, so the caller sees the command's effect.
void PressSoftKey(CWnd* dlg, int index, UINT command, const std::function<bool()>& done) {
  QWidget* top = dlg->GetWidget();
  ASSERT_NE(top, nullptr);
  QPushButton* key = nullptr;
  // Each widget marked as a soft-key bar is searched in turn, and the last one found sets key.
  for (QWidget* bar : top->findChildren<QWidget*>())
    if (bar->property("platform.softkeys").toBool())
      key = bar->findChild<QPushButton*>(QStringLiteral("softkey%1").arg(index));
  ASSERT_NE(key, nullptr) << "no soft key " << index;
  // The popup runner answers every menu with command. It is restored before pumping so that menus
  // opened later behave normally.
  platform::PopupMenuRunner old =
      platform::SetPopupMenuRunner([command](CMenu&, POINT, UINT, CWnd*) { return command; });
  key->click();
  platform::SetPopupMenuRunner(old);
  EXPECT_TRUE(uitest::PumpUntil(done)) << "the soft key's command did not finish";
}

// The app and screen size must exist before the device root is set up. The Proj and Program
// folders must exist before the configs load from them.
void PositionTest::SetUp() {
  uitest::EnsureApp(GetParam().first, GetParam().second);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Proj"));
  std::filesystem::create_directories(Host("Program"));
  frame_ = std::make_unique<CMainFrame>();
  frame_->m_nWorkType = WORK_ATTRIBUTE_COLLECT;
  frame_->m_RecordConfig.Load(u"\\Proj");
  frame_->m_GPSConfig.SetFolder(u"\\Proj");
  frame_->m_GPSConfig.SetDefaultFolder(u"\\Program");
  Device_Info& info = frame_->m_GPSManage.m_ReplyParser.deviceInfo;
  const AntennaData model = TestAntenna();
  info.serial = u"SN4711";
  info.antenna.type = model.Type;
  info.antenna.r = model.R;
  info.antenna.h = model.H;
  info.antenna.hl1 = model.HL1;
  info.antenna.hl2 = model.HL2;
  // The project's grid: +proj=tmerc +lon_0=117 +k=1 +x_0=500000 +ellps=GRS80.
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
  cs.ProjectPar.Type = 0;
  // The central meridian is given in radians (117 degrees). Ty is the 500000 false easting and TK
  // the unit scale, matching the cs2cs string the offset test uses.
  cs.ProjectPar.CentralMeridian = 117.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_->ApplyCoordinateSystemParameter(cs);
  // The averager starts with the condition loaded from the project, so a test that never calls
  // SetCondition uses the saved one.
  smooth_.SetStoreCondition(frame_->m_RecordConfig.GetStoreCondition_GIS());
}

void PositionTest::TearDown() {
  // The popup runner is cleared in case a test stopped before PressSoftKey could restore it. The
  // screen goes back to 480 by 640 for the next instance.
  platform::SetPopupMenuRunner(nullptr);
  frame_.reset();
  uitest::UseScreen(480, 640);
  DeviceRootTest::TearDown();
}

void PositionTest::Send(const CGPSPositionData& fix, LPARAM kind) {
  // The message carries a pointer to the frame's own copy, so the dialog reads m_CurrentPosition
  // as it would from the frame. With no position window registered, the fix is only stored.
  frame_->m_CurrentPosition = fix;
  if (frame_->m_hWndPosition)
    ::SendMessage(frame_->m_hWndPosition, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame_->m_CurrentPosition),
                  kind);
}

void PositionTest::SetCondition(const StoreCondition& c) {
  // Both places are set, since the dialog and the averager can each consult the condition.
  frame_->m_RecordConfig.SetStoreCondition_GIS(c);
  smooth_.SetStoreCondition(c);
}

}  // namespace gispos

namespace gispos {
void DeleteTestVertex(PointGPSData* vertex) {
  // The record is freed before its vertex, and a null vertex is ignored.
  if (!vertex) return;
  delete vertex->pGPSCoordinate;
  delete vertex;
}
}  // namespace gispos

#include "coordsys/InputCoordinateDlg.h"
#include "support/PointEntryText.h"

namespace gispos {
void AnswerPointEntry(const char16_t* name, double x, double y, double h) {
  const CString n(name);
  // The handler runs later, after this function has returned, so it captures by value. Both
  // coordinates are written with six decimals and the height as %.6f.
  uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& d) {
    d.GetDlgItem(1006)->SetWindowText(n);
    d.GetDlgItem(1117)->SetWindowText(uitest::PointText(d, x, 6));
    d.GetDlgItem(1210)->SetWindowText(uitest::PointText(d, y, 6));
    CString t;
    t.Format(u"%.6f", h);
    d.GetDlgItem(1036)->SetWindowText(t);
    uitest::Click(&d, IDOK);
  });
}

// The limits are loose (PosState 1, sigmas 1.0, age 99), so only the auto mode, step length and
// smoothing count shape the result.
StoreCondition StepCondition(int autoMode, double step, int smooth) {
  StoreCondition c;
  c.PosState = 1;
  c.HRMS = 1.0;
  c.VRMS = 1.0;
  c.AgeOfDiff = 99;
  c.SmoothNumber = smooth;
  c.AutoMode = autoMode;
  c.StepLength = step;
  return c;
}
}  // namespace gispos
