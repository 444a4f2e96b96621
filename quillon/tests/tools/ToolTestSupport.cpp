/*
 * Helpers shared by the tool tests. EnterPoint arms a one-shot answer for the next point entry
 * dialog and only then taps the tool's button, because that button opens the dialog modally.
 * ReviewAnswers polls on a timer for library point editors and confirms each one it finds.
 * FrameWithDataFile gives each test an emptied folder, a frame on a transverse Mercator grid and
 * an open Proj.PD. Rows then reads the Point table back through Python's sqlite3, outside the
 * program.
 */
#include "ToolTestSupport.h"

#include <sstream>

#include <QApplication>
#include <QWidget>
#include <QTimer>

#include "common/InputDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "support/PointEntryText.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "support/UiHarness.h"

namespace tooltest {

// Its lon_0, k and x_0 are the meridian, TK and Ty that FrameWithDataFile::SetUp gives the frame.
const char* const kGrid = "+proj=tmerc +lon_0=117 +k=1 +x_0=500000 +y_0=0 +ellps=GRS80";

void EnterPoint(CWnd* tool, int button, const char16_t* name, double a, double b, double c, bool ok) {
  const CString n(name);
  // The handler is armed before the click below, because the click opens the entry dialog modally
  // and returns only after it closes.
  uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& d) {
    if (!ok) {
      d.EndDialog(IDCANCEL);
      return;
    }
    d.GetDlgItem(1006)->SetWindowText(n);
    d.GetDlgItem(1117)->SetWindowText(uitest::PointText(d, a, 12));
    d.GetDlgItem(1210)->SetWindowText(uitest::PointText(d, b, 12));
    CString t;
    // The third value goes in as fixed text with twelve decimals, so 12.5 becomes
    // "12.500000000000". The first two values go through PointText instead.
    t.Format(u"%.12f", c);
    d.GetDlgItem(1036)->SetWindowText(t);
    uitest::Click(&d, IDOK);
  });
  uitest::Click(tool, button);
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    // A word is kept only when strtod consumes all of it. For "x 1.5 2m -3" the result is {1.5,
    // -3}, because "2m" stops early and is dropped.
    const double d = std::strtod(w.c_str(), &end);
    if (end && *end == 0) v.push_back(d);
  }
  return v;
}

ReviewAnswers::ReviewAnswers() {
  // The timer has no parent and is held only through timer_, so the destructor deletes it.
  // Deleting it also stops the callbacks that capture this.
  auto* timer = new QTimer;
  // Polls every 10 ms. Each tick handles at most one window, either a keyboard or a review, and
  // leaves the rest to later ticks.
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [this] {
    // The review's name box takes the focus at opening and its keyboard
    // may open over it: the tool tests type on no keyboard, so any is closed.
    if (auto* keyboard = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow())) {
      uitest::Click(keyboard, IDCANCEL);
      return;
    }
    // The review opens without a parent, so it is looked for among the
    // top-level windows rather than as the active one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* review = dynamic_cast<CInputCoordinateLibNewDlg*>(CWnd::FromWidget(w));
      if (!review || !w->isVisible()) continue;
      // Counts confirmed reviews for Reviewed().
      ++reviewed_;
      // An unnamed point is refused there: the user gives it a name.
      CString name;
      review->GetDlgItemText(1006, name);
      // A blank or whitespace-only name is replaced before OK; a name already given is kept.
      if (name.Trim().IsEmpty()) review->SetDlgItemText(1006, u"Reviewed");
      uitest::Click(review, IDOK);
      return;
    }
  });
  timer->start();
  timer_ = timer;
}

ReviewAnswers::~ReviewAnswers() { delete static_cast<QTimer*>(timer_); }

void FrameWithDataFile::SetUp() {
  uitest::EnsureApp();
  reviews_ = std::make_unique<ReviewAnswers>();
  dir_ = uitest::DeviceRoot() / folder_;
  // The folder is removed and made again, so each test starts with no data file left from an
  // earlier run.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
  cs.ProjectPar.Type = 0;
  // Degrees to radians: 117 × π/180 ≈ 2.0420.
  cs.ProjectPar.CentralMeridian = 117.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_.ApplyCoordinateSystemParameter(cs);
  const std::string pd = "\\" + folder_ + "\\Proj.PD";
  // The path is in the device's backslash form. If Create fails, the test ends here in SetUp.
  ASSERT_TRUE(frame_.m_PointManage.Create(CString::FromUtf8(pd), nullptr));
}

void FrameWithDataFile::TearDown() { frame_.m_PointManage.Close(); }

std::string FrameWithDataFile::Rows(const std::string& columns) {
  // The columns text goes into the SQL as it stands, so it may list several columns. Each row
  // prints its values joined by commas on one line. The database path is single-quoted for the
  // shell.
  return platform::testing::RunCommand(
      "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
      "[print(*r, sep=',') for r in c.execute('SELECT " +
      columns + " FROM Point')]\" '" + (dir_ / "Proj.PD").string() + "'");
}

}  // namespace tooltest
