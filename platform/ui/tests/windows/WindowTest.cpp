// Windows as registry handles: message maps, command routing, drawing
// outside a paint, frames with views and soft keys, string tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <new>
#include <thread>

#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

constexpr UINT WM_PING = WM_USER + 809;
constexpr UINT ID_CMD_A = 32801;
constexpr UINT ID_CMD_B = 32802;
constexpr UINT ID_CMD_RANGE1 = 32810;
constexpr UINT ID_CMD_RANGE3 = 32812;

// A window whose handlers only count or record what reaches them, so each test checks dispatch by
// reading these public fields after sending, posting or pumping.
class CCanvas : public CWnd {
 public:
  int paints = 0;
  int erases = 0;
  int timers = 0;
  UINT lastCommand = 0;
  UINT rangeCommand = 0;
  WPARAM pingW = 0;
  LPARAM pingL = 0;
  CPoint down;
  UINT lastKey = 0;
  int sizes = 0;
  bool destroyed = false;
  // Read by OnUpdateB when a pop-up's commands are updated: false leaves command B grayed, as
  // PopupMenusUpdateTheirCommandsAndSendTheChoice checks.
  bool enableB = false;

  // Fills the whole client area with RGB(0, 0, 128), so a grab of the widget at any point inside,
  // such as (10, 10), reads qRgb(0, 0, 128) once a paint has run.
  void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(0, 0, 128));
  }
  // Returning TRUE reports the background as erased; the count shows that erasing happened before
  // the paint.
  BOOL OnEraseBkgnd(CDC*) {
    ++erases;
    return TRUE;
  }
  // Only timer id 3 is counted, the id the first test sets, so a timer with another id leaves the
  // count alone.
  void OnTimer(UINT_PTR id) {
    if (id == 3) ++timers;
  }
  void OnCmdA() { lastCommand = ID_CMD_A; }
  void OnCmdB() { lastCommand = ID_CMD_B; }
  void OnRange(UINT id) { rangeCommand = id; }
  void OnUpdateB(CCmdUI* ui) { ui->Enable(enableB); }
  // Returns wParam + 1, so a caller sees both that the message arrived and which argument it
  // carried: 41 gives 42, 100 gives 101.
  LRESULT OnPing(WPARAM w, LPARAM l) {
    pingW = w;
    pingL = l;
    return static_cast<LRESULT>(w + 1);
  }
  void OnLButtonDown(UINT, CPoint p) { down = p; }
  void OnKeyDown(UINT ch, UINT, UINT) { lastKey = ch; }
  void OnSize(UINT, int, int) { ++sizes; }
  // Records the destruction before the base handler runs, so the flag is set even when the destroy
  // comes from a parent.
  void OnDestroy() {
    destroyed = true;
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvas, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_COMMAND(ID_CMD_A, OnCmdA)
ON_COMMAND(ID_CMD_B, OnCmdB)
ON_UPDATE_COMMAND_UI(ID_CMD_B, OnUpdateB)
ON_COMMAND_RANGE(ID_CMD_RANGE1, ID_CMD_RANGE3, OnRange)
ON_MESSAGE(WM_PING, OnPing)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
 protected:
  // Every window here needs the application object first, so each test makes sure it exists.
  void SetUp() override { uitest::EnsureApp(); }
};

TEST_F(WindowTest, CustomWindowIsARegistryHandleAndDispatchesItsMap) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(CS_HREDRAW), u"canvas", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100},
                         nullptr, 0));
  HWND h = w.m_hWnd;
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(::IsWindow(h));
  EXPECT_EQ(CWnd::FromHandle(h), &w);
  // A send through the raw handle dispatches at once through the map: wParam 41 comes back as 42,
  // and lParam keeps its sign, -5.
  EXPECT_EQ(::SendMessage(h, WM_PING, 41, -5), 42);
  EXPECT_EQ(w.pingL, -5);
  w.SendMessage(WM_COMMAND, ID_CMD_A);
  EXPECT_EQ(w.lastCommand, ID_CMD_A);
  w.SendMessage(WM_COMMAND, ID_CMD_RANGE1 + 1);
  EXPECT_EQ(w.rangeCommand, ID_CMD_RANGE1 + 1);
  // 0x7777 has no entry in CCanvas's map, so the default result 0 comes back.
  EXPECT_EQ(w.SendMessage(0x7777), 0) << "unknown messages get the default";
  // Posted messages and timers arrive through the loop.
  w.pingW = 0;
  // Posting only queues the message; pingW stays 0 until the loop is pumped.
  w.PostMessage(WM_PING, 9, 0);
  EXPECT_EQ(w.pingW, 0u) << "a posted message waits for the loop";
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.pingW == 9; }));
  // Timer 3 every 5 ms; waiting for two ticks shows the timer repeats rather than firing once, and
  // KillTimer stops it before the paint checks.
  w.SetTimer(3, 5, nullptr);
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.timers >= 2; }));
  w.KillTimer(3);
  // Painting: erase then paint into the retained image, shown by the widget.
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > 0; }));
  EXPECT_GT(w.erases, 0);
  QImage pic = w.GetWidget()->grab().toImage();
  EXPECT_EQ(pic.pixel(10, 10), qRgb(0, 0, 128));
  // After destruction the handle is no longer a window, m_hWnd is cleared, and a send to the stale
  // handle returns 0 without reaching the object.
  w.DestroyWindow();
  EXPECT_TRUE(w.destroyed);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(::SendMessage(h, WM_PING, 1, 0), 0);
}

TEST_F(WindowTest, WorkerThreadsSendAndPostToTheWindow) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  HWND h = w.m_hWnd;
  std::atomic<LRESULT> sent{0};
  std::thread worker([&] {
    // 100 sent from the worker must come back as 101; the main thread's pump below is what
    // dispatches it.
    sent = ::SendMessage(h, WM_PING, 100, 1);
    ::PostMessage(h, WM_COMMAND, ID_CMD_A, 0);
  });
  // The join comes only after the pump has seen both the send's result and the posted command, so
  // the main thread keeps dispatching while the worker runs.
  ASSERT_TRUE(uitest::PumpUntil([&] { return sent.load() == 101 && w.lastCommand == ID_CMD_A; }));
  worker.join();
  w.DestroyWindow();
}

TEST_F(WindowTest, DrawingThreadsInvalidateThroughTheWindowsThread) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > 0; }));
  const int before = w.paints;
  HWND h = w.m_hWnd;
  // The drawer only invalidates and asks for an update, by handle and through the object; the
  // paint count is checked once it has finished.
  std::thread drawer([&w, h] {
    RECT r{10, 10, 40, 40};
    ::InvalidateRect(h, &r, TRUE);
    ::UpdateWindow(h);
    w.Invalidate();
  });
  drawer.join();
  // The paint count right after the join equals the count before, so no painting ran on the
  // drawing thread; the repaint arrives later through the pump.
  EXPECT_EQ(w.paints, before) << "nothing is painted on the drawing thread";
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > before; }));
  w.DestroyWindow();
}

TEST_F(WindowTest, DrawingOutsideAPaintIsKeptAndExclusiveOrUndoesItself) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.paints > 0; }));
  const QImage before = w.GetWidget()->grab().toImage();
  CDC* dc = w.GetDC();
  // R2_NOTXORPEN makes a second identical rectangle restore every pixel it changed, which the
  // second drawing below relies on.
  dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
  dc->SelectObject(&pen);
  // The null brush leaves the inside unfilled: the border pixel (10, 10) changes while (30, 30),
  // inside the rectangle, keeps its colour.
  dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(10, 10, 60, 60);
  w.ReleaseDC(dc);
  int paints = w.paints;
  // Pumping for 30 ms gives any WM_PAINT a chance to arrive; none must, since the drawing went
  // straight into the kept image.
  uitest::Pump(30);
  EXPECT_EQ(w.paints, paints) << "drawing outside a paint asks for no WM_PAINT";
  QImage after = w.GetWidget()->grab().toImage();
  EXPECT_NE(after.pixel(10, 10), before.pixel(10, 10));
  EXPECT_EQ(after.pixel(30, 30), before.pixel(30, 30));
  // The same rectangle drawn again through a CClientDC undoes the first, leaving the image equal
  // to the grab taken before any drawing.
  CClientDC again(&w);
  again.SetROP2(R2_NOTXORPEN);
  again.SelectObject(&pen);
  again.SelectStockObject(NULL_BRUSH);
  again.Rectangle(10, 10, 60, 60);
  uitest::Pump(30);
  EXPECT_EQ(w.GetWidget()->grab().toImage(), before);
  // An invalidation repaints through WM_PAINT.
  w.Invalidate();
  w.UpdateWindow();
  EXPECT_GT(w.paints, paints);
  w.DestroyWindow();
}

TEST_F(WindowTest, ChildGeometryTextStyleAndFamily) {
  CCanvas parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
  CCanvas child;
  // Placed at (10, 20)-(110, 70) in the parent's client coordinates with id 55, which GetDlgItem
  // and GetDlgCtrlID both find; the client rect is 100 by 50.
  ASSERT_TRUE(child.Create(nullptr, u"child", WS_CHILD | WS_VISIBLE, RECT{10, 20, 110, 70}, &parent, 55));
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(parent.GetDlgItem(55), &child);
  EXPECT_EQ(child.GetDlgCtrlID(), 55);
  CRect r;
  child.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 100, 50));
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 110, 70));
  CPoint p(0, 0);
  child.ClientToScreen(&p);
  parent.ScreenToClient(&p);
  EXPECT_EQ(p, CPoint(10, 20));
  // MoveWindow takes a width and a height: (5, 6, 40, 30) gives the rect (5, 6, 45, 36) and raises
  // WM_SIZE.
  child.MoveWindow(5, 6, 40, 30);
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(5, 6, 45, 36));
  EXPECT_GT(child.sizes, 0);
  CString t;
  child.GetWindowText(t);
  EXPECT_EQ(t, CString(u"child"));
  child.SetWindowText(u"子窗口");
  child.GetWindowText(t);
  EXPECT_EQ(t, CString(u"子窗口"));
  // The length counts UTF-16 units, and each of the three characters of 子窗口 is one unit.
  EXPECT_EQ(child.GetWindowTextLength(), 3);
  EXPECT_TRUE(child.IsWindowVisible());
  child.ShowWindow(SW_HIDE);
  EXPECT_FALSE(child.IsWindowVisible());
  EXPECT_FALSE(child.GetStyle() & WS_VISIBLE);
  // Adding WS_VISIBLE through ModifyStyle shows the child again, just as SW_HIDE cleared the
  // style.
  child.ModifyStyle(0, WS_VISIBLE);
  EXPECT_TRUE(child.IsWindowVisible());
  // EnableWindow returns whether the window was disabled before: FALSE the first time, TRUE when
  // it is enabled again.
  EXPECT_FALSE(child.EnableWindow(FALSE));
  EXPECT_FALSE(child.IsWindowEnabled());
  EXPECT_TRUE(child.EnableWindow(TRUE));
  child.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  EXPECT_TRUE(child.GetExStyle() & WS_EX_CLIENTEDGE);
  // Destroying the parent destroys the child.
  parent.DestroyWindow();
  EXPECT_TRUE(child.destroyed);
  EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST_F(WindowTest, PenAndKeyMessagesReachTheHandlers) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  QTest::mouseClick(w.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
  EXPECT_EQ(w.down, CPoint(12, 34));
  // Key events go to the focused widget, so the focus is set before the key clicks.
  w.GetWidget()->setFocus();
  QTest::keyClick(w.GetWidget(), Qt::Key_F1);
  EXPECT_EQ(w.lastKey, static_cast<UINT>(VK_F1));
  QTest::keyClick(w.GetWidget(), Qt::Key_Return);
  EXPECT_EQ(w.lastKey, static_cast<UINT>(VK_RETURN));
  w.DestroyWindow();
}

// The window system builds its mouse events in one place, and the pen-down
// of a tap often carries the millisecond of the move that brought the
// pointer there: the pen-down still reaches the window.
TEST_F(WindowTest, APenDownInTheMillisecondOfTheMoveBeforeItReachesTheWindow) {
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  QWidget* q = w.GetWidget();
  // Tracked as an edit's widget is, so that the move reaches the window.
  q->setMouseTracking(true);
  // One aligned buffer holds each event in turn through placement new; each is destroyed
  // explicitly before the next one is built in the same storage.
  alignas(QMouseEvent) unsigned char place[sizeof(QMouseEvent)];
  const QPointF at(21, 43);
  const QPointF global = q->mapToGlobal(at.toPoint());
  auto* move = new (place) QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The move and the press carry the same timestamp, 5000, the case this test is about.
  move->setTimestamp(5000);
  QApplication::sendEvent(q, move);
  move->~QMouseEvent();
  auto* press =
      new (place) QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  press->setTimestamp(5000);
  QApplication::sendEvent(q, press);
  press->~QMouseEvent();
  EXPECT_EQ(w.down, CPoint(21, 43)) << "the pen-down was taken for the move again";
  w.DestroyWindow();
}

// ---------------------------------------------------------------- reflection and notifications

class CReflectingList : public CListCtrl {
 public:
  int customDraws = 0;
  // Handles the list's own NM_CUSTOMDRAW through reflection and answers CDRF_DODEFAULT, so the
  // default drawing still goes ahead.
  void OnCustomDraw(NMHDR*, LRESULT* result) {
    ++customDraws;
    *result = CDRF_DODEFAULT;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingList, CListCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

class CNotifyHost : public CCanvas {
 public:
  int clicks = 0;
  int changed = 0;
  int parentCustomDraws = 0;
  void OnClickList(NMHDR*, LRESULT*) { ++clicks; }
  // Counts only changes whose new state includes LVIS_SELECTED; a deselection notice leaves the
  // count alone.
  void OnItemChanged(NMHDR* hdr, LRESULT*) {
    if (reinterpret_cast<NMLISTVIEW*>(hdr)->uNewState & LVIS_SELECTED) ++changed;
  }
  void OnParentCustomDraw(NMHDR*, LRESULT*) { ++parentCustomDraws; }
  DECLARE_MESSAGE_MAP()
};
// Every entry is keyed to control id 900, the id the list is given when it is created.
BEGIN_MESSAGE_MAP(CNotifyHost, CCanvas)
ON_NOTIFY(NM_CLICK, 900, OnClickList)
ON_NOTIFY(LVN_ITEMCHANGED, 900, OnItemChanged)
ON_NOTIFY(NM_CUSTOMDRAW, 900, OnParentCustomDraw)
END_MESSAGE_MAP()

TEST_F(WindowTest, NotificationsReachTheParentAndReflectToTheControl) {
  CNotifyHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
  CReflectingList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 300}, &host, 900));
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 200);
  list.InsertItem(0, u"one");
  list.InsertItem(1, u"two");
  // Grabbing the widget makes it paint, which raises the custom-draw notifications counted above.
  list.GetWidget()->grab();
  EXPECT_GT(list.customDraws, 0);
  EXPECT_EQ(host.parentCustomDraws, 0) << "a reflected notification does not reach the parent";
  CRect r;
  list.GetItemRect(1, &r, LVIR_BOUNDS);
  // The rows take their clicks in the scroll area's viewport, so the point inside row 1, 5 and 3
  // pixels in from its bounds' corner, is mapped from the list's coordinates into the viewport's.
  QWidget* viewport = list.GetWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
  ASSERT_NE(viewport, nullptr);
  QPoint at = viewport->mapFrom(list.GetWidget(), QPoint(r.left + 5, r.top + 3));
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(host.clicks, 1);
  // A single click selects row 1 and gives exactly one change notice with the selected state.
  EXPECT_EQ(host.changed, 1);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  host.DestroyWindow();
}

// ---------------------------------------------------------------- menus and soft keys

TEST_F(WindowTest, PopupMenusUpdateTheirCommandsAndSendTheChoice) {
  // Template 700 has one pop-up, Tools, holding A, a separator ({nullptr, 0}) and B: three items,
  // with B at index 2.
  platform::RegisterMenuTemplate({700, {{u"Tools", 0, {{u"&A", ID_CMD_A}, {nullptr, 0}, {u"&B", ID_CMD_B}}}}});
  CCanvas w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(700));
  CMenu* sub = menu.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetMenuItemCount(), 3);
  EXPECT_EQ(sub->GetMenuItemID(2), ID_CMD_B);
  sub->CheckMenuItem(ID_CMD_A, MF_CHECKED);
  EXPECT_EQ(sub->GetMenuState(ID_CMD_A, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  UINT flagsSeen = 0;
  POINT atSeen{};
  UINT stateOfB = 0;
  // The runner takes the place of showing the pop-up: it records the flags, the point and B's
  // state as updated, then answers ID_CMD_A as if it had been tapped; the previous runner is
  // restored at the end.
  auto old = platform::SetPopupMenuRunner([&](CMenu& m, POINT at, UINT flags, CWnd*) -> UINT {
    flagsSeen = flags;
    atSeen = at;
    stateOfB = m.GetMenuState(ID_CMD_B, MF_BYCOMMAND);
    return ID_CMD_A;
  });
  w.enableB = false;
  // Without TPM_RETURNCMD the choice reaches the window as a command through the loop, hence the
  // pump below.
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, 20, 90, &w);
  EXPECT_EQ(flagsSeen, TPM_LEFTALIGN | TPM_BOTTOMALIGN);
  EXPECT_EQ(atSeen.y, 90);
  EXPECT_TRUE(stateOfB & MF_GRAYED) << "the update handler disabled B";
  ASSERT_TRUE(uitest::PumpUntil([&] { return w.lastCommand == ID_CMD_A; }));
  // With TPM_RETURNCMD the runner's answer comes straight back from TrackPopupMenu.
  EXPECT_EQ(static_cast<UINT>(sub->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &w)), ID_CMD_A);
  platform::SetPopupMenuRunner(old);
  w.DestroyWindow();
}

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  int created = 0;
  // Counts the new-document calls and then defers to the base class, whose result decides whether
  // the document is kept.
  BOOL OnNewDocument() override {
    ++created;
    return CDocument::OnNewDocument();
  }
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  int draws = 0;
  UINT command = 0;
  // Fills the view green, which the frame's grab reads at (100, 100).
  void OnDraw(CDC* dc) override {
    ++draws;
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(0, 128, 0));
  }
  // Receives ID_CMD_B, the left soft key's command, once the frame has routed it on to the view.
  void OnExit() { command = ID_CMD_B; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(ID_CMD_B, OnExit)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTestFrame)
 public:
  // The base creation runs first; -1 from it, or a failed soft-key bar built from template 701,
  // cancels the frame's creation.
  int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    SHMENUBARINFO mbi{};
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = m_hWnd;
    mbi.nToolBarId = 701;
    return SHCreateMenuBar(&mbi) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp(u"TestApp") {}
};

TEST_F(WindowTest, SingleDocumentFrameWithViewAndSoftKeys) {
  // Template 701 gives the soft keys: the left one, 退出, sends ID_CMD_B; the right one opens a menu
  // holding A.
  platform::RegisterMenuTemplate({701, {{u"退出", ID_CMD_B}, {u"菜单", 0, {{u"A", ID_CMD_A}}}}});
  CTestApp app;
  auto* tmpl =
      new CSingleDocTemplate(701, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
  app.AddDocTemplate(tmpl);
  CCommandLineInfo cmd;
  app.ParseCommandLine(cmd);
  // An empty command line means a new document: the template creates the document, the frame and
  // the view and makes the frame the main window.
  ASSERT_TRUE(app.ProcessShellCommand(cmd));
  auto* frame = dynamic_cast<CTestFrame*>(AfxGetMainWnd());
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CTestView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<CTestDoc*>(view->GetDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->created, 1);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_FALSE(view->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  // The frame takes the screen; the view the part above the soft-key bar.
  CRect fr, vr;
  frame->GetClientRect(&fr);
  EXPECT_EQ(fr, CRect(0, 0, 480, 640));
  ASSERT_NE(frame->m_hCommandBar, nullptr);
  view->GetWindowRect(&vr);
  frame->ScreenToClient(&vr);
  // The frame fills the 480 by 640 screen and the view takes all of it above the bar, ending at
  // 640 minus the menu bar's height.
  EXPECT_EQ(vr, CRect(0, 0, 480, 640 - platform::GetMenuBarHeight()));
  ASSERT_TRUE(uitest::PumpUntil([&] { return view->draws > 0; }));
  QImage pic = frame->GetWidget()->grab().toImage();
  EXPECT_EQ(pic.pixel(100, 100), qRgb(0, 128, 0));
  uitest::SaveScreenshot(frame->GetWidget(), "frame_with_softkeys");
  // The left soft key sends its command; the frame routes it to the view.
  CWnd* bar = CWnd::FromHandle(frame->m_hCommandBar);
  auto* left = bar->GetWidget()->findChild<QPushButton*>(QStringLiteral("softkey0"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->text(), QStringLiteral("退出"));
  left->click();
  ASSERT_TRUE(uitest::PumpUntil([&] { return view->command == ID_CMD_B; }));
  // The right soft key opens its menu upward from the bar.
  UINT flagsSeen = 0;
  // Answering 0 stands for a menu closed with no choice, so only the flags matter here.
  auto old = platform::SetPopupMenuRunner([&](CMenu&, POINT, UINT flags, CWnd*) -> UINT {
    flagsSeen = flags;
    return 0;
  });
  bar->GetWidget()->findChild<QPushButton*>(QStringLiteral("softkey1"))->click();
  // The right key's menu is right-aligned and bottom-aligned, so it opens upward from the bar.
  EXPECT_EQ(flagsSeen, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
  platform::SetPopupMenuRunner(old);
  frame->DestroyWindow();
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  // The frame's end asks the loop to quit; take that message out again.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// ---------------------------------------------------------------- resources

TEST_F(WindowTest, StringTablesFollowTheLanguage) {
  // The Chinese table holds only 61001; the English one holds 61001 and 61002.
  platform::RegisterStringTable(LANG_ZH_CN, {{61001, u"退出"}});
  platform::RegisterStringTable(LANG_EN_GB, {{61001, u"Exit"}, {61002, u"Only English"}});
  platform::SetResourceLanguage(LANG_EN_GB);
  CString s;
  EXPECT_TRUE(s.LoadString(61001));
  EXPECT_EQ(s, CString(u"Exit"));
  platform::SetResourceLanguage(LANG_ZH_CN);
  EXPECT_TRUE(s.LoadString(61001));
  EXPECT_EQ(s, CString(u"退出"));
  // 61002 is missing from the Chinese table but is found in the English one.
  EXPECT_TRUE(s.LoadString(61002)) << "falls back to the other language";
  // 61999 is in neither table, so LoadString fails.
  EXPECT_FALSE(s.LoadString(61999));
}

TEST_F(WindowTest, ScreenMetricsFollowTheConfiguredScreen) {
  // The 240 by 320 screen reports 96 logical pixels and the 480 by 640 screen 192, so the dialog
  // base units grow with the screen.
  platform::SetScreenSize(240, 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  EXPECT_EQ(platform::GetLogPixels(), 96);
  SIZE small = platform::DialogBaseUnits(u"System", 10);
  platform::SetScreenSize(480, 640);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
  EXPECT_EQ(platform::GetLogPixels(), 192);
  SIZE large = platform::DialogBaseUnits(u"System", 10);
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GT(large.cy, small.cy);
  // MulDiv rounds halves away from zero: 7 * 3 / 2 = 10.5 gives 11 and -10.5 gives -11; a zero
  // divisor gives -1.
  EXPECT_EQ(MulDiv(7, 3, 2), 11);
  EXPECT_EQ(MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
