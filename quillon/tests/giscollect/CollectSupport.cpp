/*
 * Builds the shared fixture of the feature collection tests on top of the positioning test frame.
 * SetUp points the project at its folder, writes and loads the fixture dictionary, creates the
 * feature data file against it and puts a hidden spy window in as the frame's map view; TearDown
 * undoes these in reverse, closing the data file before the base frame goes. Queries on the data
 * file run out of process, through a generated Python script or the sqlite3 shell, so the file is
 * read as another program would read it. TapItem drives the type grid with a real tap, and
 * RtkFixes turns the shared RTK log into fixes with grid coordinates and local time filled in.
 */
#include "giscollect/CollectSupport.h"

#include <filesystem>

#include "gis/EntityDlg.h"
#include "gis/GisSupport.h"
#include "support/UiHarness.h"
#include "platform/CodePage.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "shell/FrameMessages.h"

// The helpers of the positioning and feature-model tests, built into this
// program as they are into theirs.
#include "gis/GisSupport.cpp"                  // NOLINT(bugprone-suspicious-include)
#include "gisposition/PositionSupport.cpp"     // NOLINT(bugprone-suspicious-include)

#include <QAbstractScrollArea>
#include <QWidget>

namespace giscollect {

namespace {
// π/180: fix positions are in degrees, and the converter is handed radians.
constexpr double kDegToRad = 0.017453292519943295;
}  // namespace

// A 10×10 popup created without WS_VISIBLE, so it has a handle for the frame to send to but never
// appears.
ViewSpy::ViewSpy() { CreateEx(0, u"STATIC", u"view", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }

ViewSpy::~ViewSpy() {
  // Destroys the window only when a handle exists, so a spy whose CreateEx failed is still torn
  // down without error.
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ViewSpy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VIEW_COMMAND) {
    // Commands are kept in arrival order so tests can check their count and content; returning
    // here keeps them from the base handling.
    commands.emplace_back(wParam, lParam);
    return 1;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CollectTest::SetUp() {
  // The base frame has to exist first, because every step below works through frame_.
  gispos::PositionTest::SetUp();
  frame_->m_Project.SetFolders(u"\\Proj\\");
  const std::filesystem::path xml = Host("Proj/Config/fixture.xdic");
  // The dictionary is written fresh each run, so every test loads the same fixture bytes.
  gistest::WriteBytes(xml, gistest::FixtureBytes());
  dict_ = std::make_unique<CEntityDictionary>();
  ASSERT_TRUE(dict_->Load(gistest::HostPath(xml)));
  // The manager keeps the dictionary pointer (TearDown clears it), so dict_ has to outlive the
  // open file.
  ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Proj\\Data\\F.GD", dict_.get()));
  view_ = std::make_unique<ViewSpy>();
  // From here on, view commands the frame sends land in the spy's list.
  frame_->m_hWndView = view_->GetSafeHwnd();
}

void CollectTest::TearDown() {
  // The frame stops addressing the view before the spy's window is destroyed.
  frame_->m_hWndView = nullptr;
  frame_->m_PointManage.Close();
  // Cleared before dict_ is freed below, so the manager is left pointing at no freed dictionary.
  frame_->m_PointManage.m_pDictionary = nullptr;
  view_.reset();
  gispos::PositionTest::TearDown();
  dict_.reset();
}

CEntity* CollectTest::Type(const char16_t* name) const {
  // Linear search over the dictionary's types, skipping null slots; the first match wins and an
  // unknown name gives nullptr.
  for (INT_PTR i = 0; i < dict_->m_Entities.GetSize(); ++i)
    if (dict_->m_Entities[i] && dict_->m_Entities[i]->m_Head.EntityName == CString(name)) return dict_->m_Entities[i];
  return nullptr;
}

std::string CollectTest::Rows(const std::string& sql) {
  // text_factory=bytes keeps stored text as raw bytes so the script decodes GBK itself; NULL
  // prints as empty, numbers through str.
  const std::string script =
      "import sqlite3,sys\n"
      "c=sqlite3.connect(sys.argv[1])\n"
      "c.text_factory=bytes\n"
      "def t(v): return '' if v is None else v.decode('gbk') if isinstance(v,bytes) else str(v)\n"
      "for r in c.execute(sys.argv[2]): print('|'.join(t(v) for v in r))\n";
  const std::filesystem::path py = Host("rows.py");
  gistest::WriteBytes(py, script);
  int status = -1;
  // stderr is merged into the output, so a Python error appears in the failure message.
  std::string out = platform::testing::RunCommand(
      "/usr/bin/python3 '" + py.string() + "' '" + DataFile() + "' \"" + sql + "\" 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

std::string CollectTest::ShellRows(const std::string& sql) {
  EXPECT_TRUE(platform::testing::HaveProgram("sqlite3")) << "sqlite3 (package sqlite3) is missing";
  const std::filesystem::path statement = Host("rows.sql");
  // The statement goes through a file, converted from UTF-8 to GBK, so its table and column names
  // match the GBK bytes stored in the file.
  gistest::WriteBytes(statement, platform::ToMultiByte(platform::FromUtf8(sql), CP_GBK));
  int status = -1;
  const std::string out = platform::testing::RunCommand(
      "sqlite3 -batch '" + DataFile() + "' < '" + statement.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  // The shell prints stored text as its GBK bytes, so the output is turned back into UTF-8 for
  // comparison.
  return platform::ToUtf8(platform::FromMultiByte(out, CP_GBK));
}

void TapItem(CEntityDlg& d, int item, bool ends) {
  CRect r;
  ASSERT_TRUE(d.m_listType.GetItemRect(item, &r, LVIR_BOUNDS));
  QWidget* list = d.m_listType.GetWidget();
  auto* area = qobject_cast<QAbstractScrollArea*>(list);
  QWidget* port = area ? area->viewport() : list;
  // A scroll area paints its items in its viewport, offset inside the list widget; the item's
  // centre is shifted by that offset so the tap lands on it. Without a scroll area the list itself
  // takes the tap.
  const QPoint at = QPoint(r.CenterPoint().x, r.CenterPoint().y) - (port == list ? QPoint() : port->pos());
  uitest::Tap(port, at.x(), at.y());
  uitest::Pump();
  // m_nModalResult stays -1 while the dialog runs; if it has not ended within 2000 it is
  // cancelled, so a wrong tap does not leave the modal dialog open.
  if (ends && !uitest::PumpUntil([&] { return d.m_nModalResult != -1; }, 2000)) {
    ADD_FAILURE() << "the tap on item " << item << " chose nothing";
    d.EndDialog(IDCANCEL);
  }
}

std::vector<CGPSPositionData> RtkFixes(CMainFrame& frame, size_t count) {
  std::vector<CGPSPositionData> fixes = gispos::DecodeFixes(gispos::SharedLog("nmea-rtk.log"));
  std::vector<CGPSPositionData> out;
  for (CGPSPositionData f : fixes) {
    // Invalid fixes are skipped and do not count towards count.
    if (!f.Valid) continue;
    // The log dates its fixes only in RMC, which the parser leaves aside.
    if (f.UTCDate.Year == 0) f.UTCDate = DateData{2020, 3, 18};
    f.CorrectedPosition = f.Position;
    // Grid x, y and h come from the project's converter, as the frame would fill them.
    frame.m_CoordinateConvert.BLHToxyh(f.Position.B * kDegToRad, f.Position.L * kDegToRad, f.Position.H, f.Grid.x,
                                       f.Grid.y, f.Grid.h);
    f.LocalDate = f.UTCDate;
    f.LocalTime = f.UTCTime;
    // Local time is UTC+8 wrapped at 24 hours: hour 17 becomes 1.
    f.LocalTime.Hour = (f.UTCTime.Hour + 8) % 24;
    out.push_back(f);
    // Stops at count fixes; a log with fewer valid fixes gives a shorter vector, which callers
    // check.
    if (out.size() == count) break;
  }
  return out;
}

}  // namespace giscollect
