// Pop-up menus on the controller's screens: rows of the screen's size in
// the system font, one column, on the asked side of their point; a menu
// taller than its room scrolls with ▲/▼ rows that a pen reaches every row
// with; a tap outside or on the owner closes it without a command, and
// TrackPopupMenu hands the choice back or sends it as the class library does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>

#include "platform/ControlBar.h"
#include "platform/MenuWalk.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT kPopupFirst = 32800;
constexpr UINT kPopupBarMenu = 741;

const std::pair<int, int> kPopupScreens[] = {{480, 640}, {240, 320}};

// A window that keeps the commands it is sent.
class CPopupCommandSink : public CWnd {
 public:
  std::vector<UINT> commands;
  void OnAny(UINT id) { commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPopupCommandSink, CWnd)
ON_COMMAND_RANGE(kPopupFirst, kPopupFirst + 199, OnAny)
END_MESSAGE_MAP()

// A pop-up of `rows` commands, kPopupFirst + i, "行 i"; with a sub-menu of
// `subRows` commands after the fifth row when subRows > 0, and a separator
// after every seventh row.
void FillPopup(CMenu& menu, int rows, int subRows = 0) {
  menu.CreatePopupMenu();
  for (int i = 0; i < rows; ++i) {
    const std::u16string text = u"行 " + QString::number(i).toStdU16String();
    menu.AppendMenu(MF_STRING, kPopupFirst + i, text.c_str());
    if (i == 4 && subRows > 0) {
      auto* sub = new CMenu;
      sub->CreatePopupMenu();
      for (int j = 0; j < subRows; ++j) {
        const std::u16string t = u"子项 " + QString::number(j).toStdU16String();
        sub->AppendMenu(MF_STRING, kPopupFirst + 100 + j, t.c_str());
      }
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), u"子菜单");
    }
    if (i % 7 == 6) menu.AppendMenu(MF_SEPARATOR);
  }
}

QMenu* ShownPopupMenu() {
  auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return m && m->isVisible() ? m : nullptr;
}

// Runs act on the pop-up once it shows, inside its loop; a pop-up that act
// leaves open (a failed assertion) is closed.
void WhenPopupOpens(const std::function<void(QMenu*)>& act) {
  auto* poll = new QTimer;
  poll->setInterval(1);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (QMenu* m = ShownPopupMenu()) {
      poll->stop();
      poll->deleteLater();
      act(m);
      while (QWidget* open = QApplication::activePopupWidget()) open->close();
    }
  });
  poll->start();
}

void TapPopupAt(QPoint global) {
  QWindow* w = QApplication::activePopupWidget()->windowHandle();
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(global));
}

QRect PopupRowOnScreen(QMenu* m, QAction* a) {
  const QRect r = m->actionGeometry(a);
  return QRect(m->mapToGlobal(r.topLeft()), r.size());
}

QAction* PopupAction(QMenu* m, const QString& name) {
  for (QAction* a : m->actions())
    if (a->objectName() == name || a->text() == name) return a;
  return nullptr;
}

// Taps ▼ until the row shows, then the row.
void ScrollToRowAndTap(QMenu* m, const QString& text) {
  QAction* row = PopupAction(m, text);
  ASSERT_NE(row, nullptr) << text.toStdString();
  for (int i = 0; i < 60 && !(row->isVisible() && m->rect().contains(m->actionGeometry(row))); ++i) {
    QAction* down = PopupAction(m, QStringLiteral("menuscrolldown"));
    ASSERT_NE(down, nullptr) << "no ▼ row";
    const QAction* firstShown = nullptr;
    for (QAction* a : m->actions())
      if (a->isVisible() && !a->isSeparator() && a != down && a->objectName() != "menuscrollup") {
        firstShown = a;
        break;
      }
    TapPopupAt(PopupRowOnScreen(m, down).center());
    ASSERT_TRUE(uitest::PumpUntil([&] {
      for (QAction* a : m->actions())
        if (a->isVisible() && !a->isSeparator() && a != down && a->objectName() != "menuscrollup")
          return a != firstShown;
      return false;
    }));
  }
  const SIZE screen = platform::GetScreenSize();
  EXPECT_TRUE(QRect(0, 0, screen.cx, screen.cy).contains(PopupRowOnScreen(m, row))) << "the row lies on the screen";
  TapPopupAt(PopupRowOnScreen(m, row).center());
}

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
  void TearDown() override { platform::SetScreenSize(480, 640); }
  CPopupCommandSink* Sink(int w, int h) {
    platform::SetScreenSize(w, h);
    sink_ = std::make_unique<CPopupCommandSink>();
    EXPECT_TRUE(sink_->CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, w, h}, nullptr, 0));
    return sink_.get();
  }
  std::unique_ptr<CPopupCommandSink> sink_;
};

// Rows as high as the screen's menu rows, in the screen's system font, one
// column on the asked side of the point.
TEST_F(PopupMenuTest, RowsTakeTheScreensMetrics) {
  int widths[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    const auto [w, h] = kPopupScreens[s];
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    CPopupCommandSink* sink = Sink(w, h);
    const int k = w / 240;
    CMenu menu;
    FillPopup(menu, 6);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kPopupFirst + 6, u"行 6");
    QRect popup;
    std::vector<QRect> rows;
    int fontPixels = 0;
    WhenPopupOpens([&](QMenu* m) {
      popup = m->geometry();
      fontPixels = m->font().pixelSize();
      for (QAction* a : m->actions()) rows.push_back(PopupRowOnScreen(m, a));
      m->close();
    });
    // Upwards from a point 40 dialog pixels over the foot of the screen.
    const int y = h - 20 * k;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, 10 * k, y, sink), 0);
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].height(), i == 6 ? 6 * k : 16 * k) << i;
      EXPECT_EQ(rows[i].left(), rows[0].left()) << "one column";
    }
    EXPECT_EQ(fontPixels, -platform::GetSystemFontHeight());
    EXPECT_EQ(popup.bottom() + 1, y) << "above its point";
    EXPECT_EQ(popup.left(), 10 * k);
    widths[s] = popup.width();
  }
  // The small screen's rows are about half as wide as the large one's.
  EXPECT_LT(widths[1], widths[0] * 3 / 5);
}

// A menu taller than the room it has keeps to its side of the point and
// scrolls: every row, and every row of its sub-menu, is reached by the
// arrow rows and chosen by a tap; taps outside close it.
TEST_F(PopupMenuTest, AMenuTallerThanItsRoomScrollsAndEveryRowIsReached) {
  for (const auto& [w, h] : kPopupScreens) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    CPopupCommandSink* sink = Sink(w, h);
    const int k = w / 240;
    struct Anchor {
      const char* name;
      POINT at;
      UINT flags;
    } const anchors[] = {
        {"up from the foot", {0, h - 26 * k}, TPM_LEFTALIGN | TPM_BOTTOMALIGN},
        {"down from the top", {w - 1, 26 * k}, TPM_RIGHTALIGN | TPM_TOPALIGN},
        {"down from the middle", {w / 3, h / 2}, TPM_LEFTALIGN | TPM_TOPALIGN},
    };
    for (const Anchor& a : anchors) {
      SCOPED_TRACE(a.name);
      platform::testing::MenuOpening o;
      o.name = a.name;
      o.open = [&] {
        CMenu menu;
        FillPopup(menu, 24, 30);
        menu.TrackPopupMenu(a.flags, a.at.x, a.at.y, sink);
      };
      for (const std::string& fault : platform::testing::WalkMenu(o)) ADD_FAILURE() << fault;
    }
    // Upwards from the foot it stays above the point, with its arrows.
    QRect popup;
    bool arrows = false;
    WhenPopupOpens([&](QMenu* m) {
      popup = m->geometry();
      arrows = PopupAction(m, QStringLiteral("menuscrollup")) && PopupAction(m, QStringLiteral("menuscrolldown"));
      m->close();
    });
    CMenu menu;
    FillPopup(menu, 24);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, 0, h - 26 * k, sink);
    EXPECT_TRUE(arrows);
    EXPECT_EQ(popup.bottom() + 1, h - 26 * k);
    EXPECT_GE(popup.top(), 0);
    EXPECT_TRUE(sink->commands.empty());
  }
}

// TrackPopupMenu's semantics with the pop-up on the screen: TPM_RETURNCMD
// hands back the row tapped (0 when a tap outside closed it) and sends
// nothing; without it the choice goes to the owner as WM_COMMAND, unless
// TPM_NONOTIFY.
TEST_F(PopupMenuTest, TheChoiceIsReturnedOrSentAsTrackPopupMenuDoes) {
  for (const auto& screen : kPopupScreens) {
    const int w = screen.first, h = screen.second;
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    CPopupCommandSink* sink = Sink(w, h);
    const int bar = platform::GetMenuBarHeight();
    auto track = [&](UINT flags, const std::function<void(QMenu*)>& act) {
      CMenu menu;
      FillPopup(menu, 30);
      WhenPopupOpens(act);
      return menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | flags, 0, h - bar, sink);
    };
    const auto outside = [&](QMenu*) { TapPopupAt(QPoint(w - 3, h - 3)); };
    // The last row, reached with ▼.
    EXPECT_EQ(static_cast<UINT>(track(TPM_RETURNCMD, [](QMenu* m) { ScrollToRowAndTap(m, QStringLiteral("行 29")); })),
              kPopupFirst + 29);
    EXPECT_EQ(track(TPM_RETURNCMD, outside), 0);
    EXPECT_EQ(track(TPM_RETURNCMD | TPM_NONOTIFY, [](QMenu* m) { ScrollToRowAndTap(m, QStringLiteral("行 2")); }),
              static_cast<BOOL>(kPopupFirst + 2));
    uitest::Pump(1);
    EXPECT_TRUE(sink->commands.empty()) << "TPM_RETURNCMD sends nothing";

    EXPECT_TRUE(track(0, [](QMenu* m) { ScrollToRowAndTap(m, QStringLiteral("行 27")); }));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !sink->commands.empty(); }));
    EXPECT_EQ(sink->commands, std::vector<UINT>{kPopupFirst + 27});
    sink->commands.clear();
    EXPECT_TRUE(track(0, outside));
    EXPECT_TRUE(track(TPM_NONOTIFY, [](QMenu* m) { ScrollToRowAndTap(m, QStringLiteral("行 1")); }));
    // The posted commands, had there been any, are in by now.
    EXPECT_TRUE(track(0, [](QMenu* m) { ScrollToRowAndTap(m, QStringLiteral("行 3")); }));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !sink->commands.empty(); }));
    EXPECT_EQ(sink->commands, std::vector<UINT>{kPopupFirst + 3}) << "a dismissed pop-up sends nothing";
  }
}

// The controller's arrow keys walk every row of a scrolled pop-up, scrolling
// it, round from one end to the other as in a pop-up that fits; Enter
// chooses the row they reached.
TEST_F(PopupMenuTest, TheArrowKeysScrollToEveryRow) {
  CPopupCommandSink* sink = Sink(240, 320);
  CMenu menu;
  FillPopup(menu, 30);
  std::vector<std::string> reached;
  WhenPopupOpens([&](QMenu* m) {
    auto active = [m] {
      QAction* a = m->activeAction();
      const bool shown = a && a->isVisible() && m->rect().contains(m->actionGeometry(a)) &&
                         QRect(0, 0, 240, 320).contains(PopupRowOnScreen(m, a));
      return (a ? a->text().toStdString() : std::string("-")) + (shown ? "" : " (not shown)");
    };
    QTest::keyClick(m, Qt::Key_Up);
    reached.push_back(active());
    QTest::keyClick(m, Qt::Key_Down);
    reached.push_back(active());
    for (int i = 0; i < 29; ++i) QTest::keyClick(m, Qt::Key_Down);
    reached.push_back(active());
    QTest::keyClick(m, Qt::Key_Return);
  });
  EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_BOTTOMALIGN | TPM_RETURNCMD, 0, 294, sink)), kPopupFirst + 29);
  EXPECT_EQ(reached, (std::vector<std::string>{"行 29", "行 0", "行 29"}));
}

// The command bar's pop-ups at both screens: a tap on the bar item that
// opened one closes it and opens nothing, as does a tap elsewhere; every
// row is reached and chosen.
TEST_F(PopupMenuTest, ATapOnTheOwnerClosesThePopupWithoutACommand) {
  std::vector<platform::MenuItem> rows;
  for (int i = 0; i < 20; ++i) rows.push_back({i % 2 ? u"长一些的命令" : u"命令", kPopupFirst + static_cast<UINT>(i)});
  platform::RegisterMenuTemplate({kPopupBarMenu, {{u"工具", 0, rows}, {u"视图", 0, {{u"放大", kPopupFirst + 50}}}}});
  for (const auto& [w, h] : kPopupScreens) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    platform::SetScreenSize(w, h);
    auto* frame = new CFrameWnd;
    CCommandBar bar;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, w, h}));
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.InsertMenuBar(kPopupBarMenu));
    frame->RecalcLayout();
    auto* item = bar.GetWidget()->findChild<QAbstractButton*>(QStringLiteral("commandbar0"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return item->isVisible(); }));
    const QPoint topLeft = item->mapToGlobal(QPoint(0, 0));
    platform::testing::MenuOpening o;
    o.name = "工具";
    o.owner = RECT{topLeft.x(), topLeft.y(), topLeft.x() + item->width(), topLeft.y() + item->height()};
    o.open = [item] { QTest::mouseClick(item, Qt::LeftButton); };
    for (const std::string& fault : platform::testing::WalkMenu(o)) ADD_FAILURE() << fault;
    bar.DestroyWindow();
    frame->DestroyWindow();
  }
}

}  // namespace
