// The map view on a real X display (Xvfb), driven with xdotool as a user
// drives it: the command bar's "视图" → "平移" and a drag that pans the map,
// then "视图" → "选点放样" and a tap on an empty spot, whose stakeout dialog
// offers the one candidate "屏幕取点"; its OK stakes that point. Pictures of
// the screen are read with ImageMagick at the places the map's start
// coordinate and scale give.
//
// The test program started again on the display plays the program: the
// frame with its command bar (menu 128) and the view, as the document
// template makes them, over a fresh project. It prints what the test cannot
// see from outside: where the menu items and the view lie on the screen,
// the map's start coordinate, scale and tool, and the dialog's candidates.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "common/MapPointItem.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "res/ShellResources.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

// Where the survey point stands on the map at the start: a third down the
// view, in the middle; the map's scale in metres per pixel.
constexpr double kScale = 0.1;

// ---- The program side: "view_xhost <width>x<height>".

QPoint Global(CWnd* w, CPoint p) { return w->GetWidget()->mapToGlobal(QPoint(p.x, p.y)); }

TEST_CHILD(view_xhost) {
  if (argc != 2) return 2;
  int width = 480, height = 640;
  std::sscanf(argv[1], "%dx%d", &width, &height);
  uitest::EnsureApp(width, height);
  RegisterShellResources(2052);
  const fs::path root = uitest::DeviceRoot();
  fs::create_directories(root / "Prog");
  fs::create_directories(root / "Work" / "P1");

  auto* frame = new CMainFrame;  // deletes itself with its window
  frame->m_strProgramFolder = u"\\Prog";
  ProjectInfo info;
  info.Name = u"P1";
  if (!frame->m_Project.Create(u"\\Work", info)) return 3;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CQuillonView);
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED, nullptr, &context)) return 4;
  // No receiver and no project choice on the first tick: the project is open.
  frame->KillTimer(TIMER_HEARTBEAT);
  frame->KillTimer(TIMER_KEEP_AWAKE);
  frame->m_nStartTicks = 11;
  frame->InitialUpdateFrame(nullptr, TRUE);
  auto* view = dynamic_cast<CQuillonView*>(frame->GetActiveView());
  if (!view) return 5;
  CMapManage& map = frame->m_MapManage;
  // Shown, then laid out by the frame. No least height tells that it is laid
  // out: on the small screen the icon menu leaves the view a strip of some
  // thirty pixels, and a wait for more only ended at its time-out.
  uitest::PumpUntil([&] { return view->GetWidget()->isVisible(); }, 30000);
  frame->RecalcLayout();
  CRect client;
  view->GetClientRect(&client);
  map.SetClientRect(client);
  map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, kScale, 1);
  // One stored survey point, drawn as the record command draws it.
  MapPointItem point;
  point.ID = 1;
  point.Name = u"K1";
  map.m_MapConvert.ClientToWorld(client.Width() / 2, client.Height() / 3, point.x, point.y);
  view->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&point), VIEW_ADD_POINT);

  // The command bar's popups, where they lie on the screen.
  const std::vector<CRect> items = frame->m_wndCommandBar.ItemRects();
  for (size_t i = 0; i < items.size(); ++i) {
    CString text;
    frame->m_wndCommandBar.GetMenu()->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    const QPoint c = Global(&frame->m_wndCommandBar, items[i].CenterPoint());
    std::printf("MENU %d %d %d %s\n", items[i].IsRectEmpty() ? 0 : 1, c.x(), c.y(), text.ToUtf8().c_str());
  }
  if (auto* more = frame->m_wndCommandBar.GetWidget()->findChild<QAbstractButton*>(QStringLiteral("commandbarmore"))) {
    const QPoint c = more->mapToGlobal(more->rect().center());
    std::printf("MENU %d %d %d %s\n", more->isHidden() ? 0 : 1, c.x(), c.y(), more->text().toUtf8().constData());
  }
  std::printf("POINT %.6f %.6f\n", point.x, point.y);
  std::printf("READY\n");
  std::fflush(stdout);

  std::string last;
  QMenu* shownMenu = nullptr;
  std::set<HWND> dialogs;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The open popup's items.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != shownMenu && menu && menu->isVisible()) {
      for (QAction* a : menu->actions()) {
        const QRect g = menu->actionGeometry(a);
        if (a->isSeparator() || g.isEmpty()) continue;
        const QPoint c = menu->mapToGlobal(g.center());
        std::printf("ITEM %d %d %s\n", c.x(), c.y(), a->text().toUtf8().constData());
      }
      std::printf("POPUP\n");
    }
    if (!menu || menu->isVisible()) shownMenu = menu;
    // The screen-point stakeout dialog once it shows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = w->isVisible() ? dynamic_cast<CWork_Stakeout_ScreenPointDlg*>(CWnd::FromWidget(w)) : nullptr;
      if (!dlg || !dlg->GetDlgItem(IDOK) || !dialogs.insert(dlg->GetSafeHwnd()).second) continue;
      for (const CatchPointData& c : dlg->Candidates)
        std::printf("CANDIDATE %s %s\n", c.Source.ToUtf8().c_str(), c.Point.Name.ToUtf8().c_str());
      const QWidget* ok = dlg->GetDlgItem(IDOK)->GetWidget();
      const QPoint c = ok->mapToGlobal(ok->rect().center());
      std::printf("DIALOG %zu %d %d\n", dlg->Candidates.size(), c.x(), c.y());
    }
    // The map as it stands: start, scale, tool, pen mode, work type, and
    // the view's place on the screen.
    CMouseListenerManage* listeners = map.GetMouseListenerManage();
    const xyhCoord start = map.m_MapConvert.GetStartCor();
    const QPoint origin = Global(view, CPoint(0, 0));
    char line[256];
    std::snprintf(line, sizeof line, "STATE %.6f %.6f %.6f %d %d %d %d %d %d %d\n", start.x, start.y,
                  map.m_MapConvert.GetScale(), listeners ? listeners->GetMouseListenerSubKey() : -1,
                  view->m_nPenMode, frame->m_nWorkType, origin.x(), origin.y(), view->GetWidget()->width(),
                  view->GetWidget()->height());
    if (line != last) std::fputs((last = line).c_str(), stdout);
    std::fflush(stdout);
  });
  watch.start(20);
  // The test ends the program when it has seen enough.
  uitest::PumpUntil([] { return false; }, 600000);
  return 0;
}

// ---- The user side.

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The lines the program printed that start with the word, without it.
std::vector<std::string> Printed(const fs::path& log, const std::string& word) {
  std::vector<std::string> found;
  std::istringstream in(ReadText(log));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
  return found;
}

struct MapState {
  double x = 0, y = 0, scale = 0;
  int key = -1, pen = 0, workType = 0;
  long left = 0, top = 0, width = 0, height = 0;
};

MapState LastState(const fs::path& log) {
  MapState s;
  const std::vector<std::string> states = Printed(log, "STATE");
  if (!states.empty())
    std::istringstream(states.back()) >> s.x >> s.y >> s.scale >> s.key >> s.pen >> s.workType >> s.left >> s.top >>
        s.width >> s.height;
  return s;
}

// The screen point of an item printed as "[shown] <x> <y> <text>" whose
// text is `text` (and that is shown, when the lines say).
bool Place(const std::vector<std::string>& lines, const std::string& text, long* x, long* y,
           bool withShown = false) {
  for (const std::string& line : lines) {
    std::istringstream in(line);
    int shown = 1;
    if (withShown) in >> shown;
    long px = 0, py = 0;
    std::string name;
    in >> px >> py >> name;
    if (name == text && shown) {
      *x = px;
      *y = py;
      return true;
    }
  }
  return false;
}

// The items of each popup the program showed, in order.
std::vector<std::vector<std::string>> Popups(const fs::path& log) {
  std::vector<std::vector<std::string>> popups(1);
  std::istringstream in(ReadText(log));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ITEM ", 0) == 0) popups.back().push_back(line.substr(5));
    if (line == "POPUP") popups.emplace_back();
  }
  popups.pop_back();
  return popups;
}

// Whether the 5 x 5 pixels about a point of a picture hold a mark: their
// mean grey level as ImageMagick reads it is well below white.
bool MarkAt(const std::string& picture, QPoint at) {
  const std::string out =
      pt::RunCommand("convert '" + picture + "' -crop 5x5+" + std::to_string(at.x() - 2) + "+" +
                     std::to_string(at.y() - 2) + " +repage -colorspace gray -format '%[fx:mean]' info: 2>&1");
  char* end = nullptr;
  const double mean = std::strtod(out.c_str(), &end);
  EXPECT_NE(end, out.c_str()) << out;
  return end != out.c_str() && mean < 0.9;
}

// Where the world point lies on the screen with the map as it stands.
QPoint OnScreen(const MapState& s, double x, double y) {
  return QPoint(static_cast<int>(s.left + std::floor((y - s.y) / s.scale + 0.5)),
                static_cast<int>(s.top + std::floor(s.height - (x - s.x) / s.scale + 0.5)));
}

class ViewOnX : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ViewOnX, PanDragAndSelectPointStakeoutWithRealClicks) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  ASSERT_FALSE(pt::RunCommand("command -v convert").empty()) << "ImageMagick is needed";
  pt::TempDir dir;
  const fs::path log = dir / "view.log";
  pt::XSession x(width, height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand(pt::ChildCommand("view_xhost") + " " + size,
                 {"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_NUMERIC=C", "SUITE_DEVICE_ROOT=" + (dir / "device").string()},
                 log.string());
  ASSERT_TRUE(pt::PollUntil([&] { return !Printed(log, "POINT").empty() && !Printed(log, "STATE").empty(); }, 60000))
      << ReadText(log);
  double pointX = 0, pointY = 0;
  std::istringstream(Printed(log, "POINT").front()) >> pointX >> pointY;
  // "视图" on the command bar, or behind its overflow item when the bar
  // cannot show it.
  long menuX = 0, menuY = 0, moreX = 0, moreY = 0;
  const bool onBar = Place(Printed(log, "MENU"), "视图", &menuX, &menuY, true);
  ASSERT_TRUE(onBar || Place(Printed(log, "MENU"), "»", &moreX, &moreY, true))
      << "视图 cannot be reached on the command bar:\n"
      << ReadText(log);
  // Taps the screen point and waits for the next popup; its items.
  const auto open = [&](long px, long py, std::vector<std::string>* items) {
    const size_t before = Popups(log).size();
    x.Click(px, py);
    ASSERT_TRUE(pt::PollUntil([&] { return Popups(log).size() > before; }, 30000)) << ReadText(log);
    *items = Popups(log).back();
  };
  // "视图" → the item, by taps on the command bar and the popups.
  const auto choose = [&](const std::string& item) {
    std::vector<std::string> items;
    if (onBar) {
      ASSERT_NO_FATAL_FAILURE(open(menuX, menuY, &items));
    } else {
      ASSERT_NO_FATAL_FAILURE(open(moreX, moreY, &items));
      long vx = 0, vy = 0;
      ASSERT_TRUE(Place(items, "视图", &vx, &vy)) << "视图 is not in the overflow list:\n" << ReadText(log);
      x.Screenshot("view_x_overflow_" + size);
      ASSERT_NO_FATAL_FAILURE(open(vx, vy, &items));
    }
    long ix = 0, iy = 0;
    ASSERT_TRUE(Place(items, item, &ix, &iy)) << item << " is not in the popup:\n" << ReadText(log);
    x.Screenshot("view_x_menu_" + size);
    x.Click(ix, iy);
  };

  // 平移, then a drag across the view.
  ASSERT_NO_FATAL_FAILURE(choose("平移"));
  ASSERT_TRUE(pt::PollUntil([&] { return LastState(log).key == MAP_OPERATE_MOVE; }, 30000)) << ReadText(log);
  const MapState before = LastState(log);
  EXPECT_DOUBLE_EQ(before.scale, kScale);
  const QPoint at = OnScreen(before, pointX, pointY);
  const std::string first = x.Screenshot("view_x_pan_before_" + size);
  EXPECT_TRUE(MarkAt(first, at)) << "the survey point is not drawn at " << at.x() << "," << at.y();
  // Within the view, which the icon menu leaves a strip of on the main screen.
  const long dx = before.width / 8, dy = before.height / 4;
  const long fromX = before.left + before.width / 3, fromY = before.top + before.height / 2;
  std::string path = "mousemove --sync " + std::to_string(fromX) + " " + std::to_string(fromY) + " mousedown 1";
  for (int step = 1; step <= 4; ++step)
    path += " mousemove --sync " + std::to_string(fromX + dx * step / 4) + " " + std::to_string(fromY + dy * step / 4);
  path += " mouseup 1";
  pt::RunCommand("DISPLAY=" + x.display() + " xdotool " + path);
  ASSERT_TRUE(pt::PollUntil([&] { return LastState(log).x != before.x; }, 30000)) << ReadText(log);
  const MapState panned = LastState(log);
  // Dragging the map right and down moves the start coordinate the other
  // way by the scale times the pixels dragged (x north, y east).
  EXPECT_NEAR(panned.x, before.x + dy * kScale, 1e-6);
  EXPECT_NEAR(panned.y, before.y - dx * kScale, 1e-6);
  EXPECT_DOUBLE_EQ(panned.scale, kScale);
  const QPoint moved = OnScreen(panned, pointX, pointY);
  EXPECT_EQ(moved, at + QPoint(static_cast<int>(dx), static_cast<int>(dy)));
  std::string second;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        second = x.Screenshot("view_x_pan_after_" + size);
        return MarkAt(second, moved) && !MarkAt(second, at);
      },
      30000))
      << "the point is not drawn where the panned map puts it, " << moved.x() << "," << moved.y();
  EXPECT_FALSE(MarkAt(first, moved)) << "something stood there before the drag";

  // 选点放样, then a tap on an empty spot of the view.
  ASSERT_NO_FATAL_FAILURE(choose("选点放样"));
  ASSERT_TRUE(pt::PollUntil([&] { return LastState(log).pen == 13; }, 30000)) << ReadText(log);
  EXPECT_EQ(LastState(log).key, MAP_OPERATE_PICK);
  const MapState picking = LastState(log);
  const long tapX = picking.left + picking.width / 5, tapY = picking.top + picking.height * 3 / 4;
  x.Click(tapX, tapY);
  ASSERT_TRUE(pt::PollUntil([&] { return !Printed(log, "DIALOG").empty(); }, 30000)) << ReadText(log);
  const std::vector<std::string> candidates = Printed(log, "CANDIDATE");
  ASSERT_EQ(candidates.size(), 1u) << ReadText(log);
  EXPECT_EQ(candidates[0].rfind("屏幕取点 SP_", 0), 0u) << candidates[0];
  x.Screenshot("view_x_screen_point_dialog_" + size);
  long okX = 0, okY = 0;
  {
    std::istringstream in(Printed(log, "DIALOG").front());
    size_t count = 0;
    in >> count >> okX >> okY;
    EXPECT_EQ(count, 1u);
  }
  x.Click(okX, okY);
  // OK: the tapped point is the target and the work type is the
  // screen-point stakeout. The map was centred on the target before the
  // switch, in the view as it was; the switch then gives the map more room.
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const MapState s = LastState(log);
        return s.workType == WORK_SCREEN_POINT_STAKEOUT && s.height != picking.height;
      },
      30000))
      << ReadText(log);
  const MapState staked = LastState(log);
  const double tappedX = picking.x + (picking.top + picking.height - tapY) * kScale;
  const double tappedY = picking.y + (tapX - picking.left) * kScale;
  EXPECT_NEAR(staked.x, tappedX - picking.height / 2.0 * kScale, kScale);
  EXPECT_NEAR(staked.y, tappedY - picking.width / 2.0 * kScale, kScale);
  // The target's mark where that map puts it.
  const QPoint target = OnScreen(staked, tappedX, tappedY);
  ASSERT_TRUE(target.x() > staked.left && target.x() < staked.left + staked.width && target.y() > staked.top &&
              target.y() < staked.top + staked.height)
      << target.x() << "," << target.y();
  std::string third;
  EXPECT_TRUE(pt::PollUntil(
      [&] {
        third = x.Screenshot("view_x_screen_point_" + size);
        return MarkAt(third, target);
      },
      30000))
      << "no target at " << target.x() << "," << target.y();
  x.StopProgram(10000);
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
