// Standard controls behind their MFC classes: the members the system's code
// calls, and the notifications they send to their parent.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <vector>

#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// A parent window that records what its children tell it.
class CHost : public CWnd {
 public:
  // One record per WM_COMMAND or WM_NOTIFY the host receives: message says which of the two it
  // was, id is the sending child's control id and code its notification code.
  struct Note {
    UINT message;
    UINT id;
    UINT code;
  };
  std::vector<Note> notes;
  // Each LVN_ITEMCHANGED is copied by value here, so a test can read iItem and uNewState after
  // OnNotify has returned.
  std::vector<NMLISTVIEW> itemChanges;
  // Keyed by row index as custom draw reports it in dwItemSpec; only rows with an entry get a
  // background, and the others keep the list's default.
  std::map<int, COLORREF> rowColours;  // custom draw answers
  // Counts CDDS_PREPAINT stages, so a test can tell that the list sent custom draw at all.
  int prepaints = 0;

  // Records the low word as the id and the high word as the code, then calls the base so default
  // handling still runs.
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    notes.push_back({WM_COMMAND, LOWORD(w), HIWORD(w)});
    return CWnd::OnCommand(w, l);
  }
  // Records every notification from its NMHDR; custom draw is answered here and returns TRUE
  // without reaching the base, while all other codes go on to CWnd::OnNotify.
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    notes.push_back({WM_NOTIFY, static_cast<UINT>(hdr->idFrom), hdr->code});
    if (hdr->code == LVN_ITEMCHANGED) itemChanges.push_back(*reinterpret_cast<NMLISTVIEW*>(l));
    if (hdr->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(l);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Answering CDRF_NOTIFYITEMDRAW at prepaint is what makes the list send the per-row
        // CDDS_ITEMPREPAINT stage; without it rowColours is never consulted.
        ++prepaints;
        *result = CDRF_NOTIFYITEMDRAW;
      } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        auto it = rowColours.find(static_cast<int>(cd->nmcd.dwItemSpec));
        if (it != rowColours.end()) cd->clrTextBk = it->second;
        *result = CDRF_DODEFAULT;
      }
      return TRUE;
    }
    return CWnd::OnNotify(w, l, result);
  }
  // Counts matching records, e.g. two BN_CLICKED from id 10 give 2; zero means the notification
  // never came.
  int Count(UINT message, UINT id, UINT code) const {
    int n = 0;
    for (const Note& x : notes)
      if (x.message == message && x.id == id && x.code == code) ++n;
    return n;
  }
};

// Each test gets a fresh visible 480 by 600 popup host from SetUp, and TearDown destroys it;
// controls are created as its children with distinct ids.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 600}, nullptr, 0));
  }
  void TearDown() override { host.DestroyWindow(); }
  CHost host;
};

TEST_F(ControlsTest, ButtonsNotifyAndKeepTheirCheckState) {
  CButton push, check, plain;
  ASSERT_TRUE(push.Create(u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 80, 30}, &host, 10));
  ASSERT_TRUE(check.Create(u"Auto", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{0, 40, 80, 60}, &host, 11));
  ASSERT_TRUE(plain.Create(u"Plain", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RECT{0, 70, 80, 90}, &host, 12));
  // click() on the underlying Qt button goes the user's way, so the BN_CLICKED path to the host is
  // exercised.
  qobject_cast<QAbstractButton*>(push.GetWidget())->click();
  EXPECT_EQ(host.Count(WM_COMMAND, 10, BN_CLICKED), 1);
  qobject_cast<QAbstractButton*>(check.GetWidget())->click();
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  qobject_cast<QAbstractButton*>(plain.GetWidget())->click();
  // BS_CHECKBOX does not toggle itself; the next line checks that the click was still reported.
  EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED) << "a plain check box only reports the click";
  EXPECT_EQ(host.Count(WM_COMMAND, 12, BN_CLICKED), 1);
  check.SetCheck(BST_UNCHECKED);
  // The count is still the one from the click above.
  EXPECT_EQ(host.Count(WM_COMMAND, 11, BN_CLICKED), 1) << "setting by program sends nothing";
  // A push button has no check state, so BM_GETCHECK reads 0.
  EXPECT_EQ(push.SendMessage(BM_GETCHECK), 0);
  plain.SendMessage(BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(plain.GetCheck(), BST_CHECKED);
  push.SetState(TRUE);
  EXPECT_TRUE(push.GetState() & BST_PUSHED);
}

// Fills its rectangle red normally and green when ODS_SELECTED is set, and keeps the draw count
// and last itemState so the test can see what DrawItem was given.
class COwnerButton : public CButton {
 public:
  int draws = 0;
  UINT lastState = 0;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++draws;
    lastState = dis->itemState;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, (dis->itemState & ODS_SELECTED) ? RGB(0, 255, 0) : RGB(255, 0, 0));
  }
};

TEST_F(ControlsTest, OwnerDrawnButtonDrawsThroughDrawItem) {
  COwnerButton b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 60, 40}, &host, 20));
  // grab() paints into an image, so DrawItem has run by the time the pixel is read; (5,5) lies
  // inside the 50 by 30 button.
  QImage pic = b.GetWidget()->grab().toImage();
  EXPECT_GT(b.draws, 0);
  EXPECT_EQ(pic.pixel(5, 5), qRgb(255, 0, 0));
  // The pushed state has to reach DrawItem as ODS_SELECTED for the next grab to show green.
  b.SetState(TRUE);
  pic = b.GetWidget()->grab().toImage();
  EXPECT_TRUE(b.lastState & ODS_SELECTED);
  EXPECT_EQ(pic.pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(ControlsTest, EditSelectionReplaceAndLimit) {
  CEdit e;
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 200, 30}, &host, 30));
  e.SetWindowText(u"hello world");
  // Setting the text programmatically gives exactly one EN_CHANGE.
  EXPECT_EQ(host.Count(WM_COMMAND, 30, EN_CHANGE), 1) << "setting the text is a change";
  // The end is exclusive: characters 6 to 10 are "world" in "hello world".
  e.SetSel(6, 11);
  int s = 0, t = 0;
  e.GetSel(s, t);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(t, 11);
  // "there" replaces "world", giving "hello there", still 11 characters.
  e.ReplaceSel(u"there");
  CString text;
  e.GetWindowText(text);
  EXPECT_EQ(text, CString(u"hello there"));
  // An end of -1 means to the end of the text, so GetSel reads back the length, 11.
  e.SetSel(0, -1);
  e.GetSel(s, t);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 11);
  e.LimitText(3);
  EXPECT_EQ(e.GetLimitText(), 3u);
  // The 3-character limit applies only to typing: SetWindowText sets the whole string.
  e.SetWindowText(u"longer than three");
  e.GetWindowText(text);
  EXPECT_EQ(text, CString(u"longer than three")) << "the limit is for typing only";
  e.SetWindowText(u"");
  // Six typed characters with the limit of 3 leave "abc".
  QTest::keyClicks(e.GetWidget(), QStringLiteral("abcdef"));
  e.GetWindowText(text);
  EXPECT_EQ(text, CString(u"abc"));
  // ES_READONLY shows in both the style bits and the QLineEdit.
  e.SetReadOnly(TRUE);
  EXPECT_TRUE(e.GetStyle() & ES_READONLY);
  EXPECT_TRUE(qobject_cast<QLineEdit*>(e.GetWidget())->isReadOnly());
  CEdit multi;
  ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 40, 200, 100}, &host, 31));
  // A multi-line edit returns the CR LF as given and counts two lines.
  multi.SetWindowText(u"a\r\nb");
  multi.GetWindowText(text);
  EXPECT_EQ(text, CString(u"a\r\nb"));
  EXPECT_EQ(multi.GetLineCount(), 2);
}

TEST_F(ControlsTest, ComboBoxListsItemsAsWindowsDoes) {
  CComboBox c;
  ASSERT_TRUE(c.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{0, 0, 200, 200}, &host, 40));
  EXPECT_EQ(c.AddString(u"Alpha"), 0);
  EXPECT_EQ(c.AddString(u"beta"), 1);
  // Inserting at 0 shifts the others: Zero 0, Alpha 1, beta 2.
  EXPECT_EQ(c.InsertString(0, u"Zero"), 0);
  EXPECT_EQ(c.GetCount(), 3);
  EXPECT_EQ(c.GetCurSel(), CB_ERR) << "adding items selects nothing";
  CString t;
  c.GetWindowText(t);
  EXPECT_TRUE(t.IsEmpty());
  // Exact search ignores case but needs the whole string, so "bet" finds nothing.
  EXPECT_EQ(c.FindStringExact(-1, u"BETA"), 2) << "exact search ignores case";
  EXPECT_EQ(c.FindStringExact(-1, u"bet"), CB_ERR);
  // FindString matches a prefix, case-insensitively: "al" finds Alpha.
  EXPECT_EQ(c.FindString(-1, u"al"), 1);
  // The search begins after the start index 2, runs off the end and wraps to 0.
  EXPECT_EQ(c.FindStringExact(2, u"zero"), 0) << "the search wraps round";
  c.SetItemData(1, 0xABCDu);
  EXPECT_EQ(c.GetItemData(1), 0xABCDu);
  // SetCurSel returns the index and puts the item's text into the edit part.
  EXPECT_EQ(c.SetCurSel(2), 2);
  c.GetWindowText(t);
  EXPECT_EQ(t, CString(u"beta"));
  c.GetLBText(0, t);
  EXPECT_EQ(t, CString(u"Zero"));
  EXPECT_EQ(c.GetLBTextLen(1), 5);
  EXPECT_EQ(host.Count(WM_COMMAND, 40, CBN_SELCHANGE), 0) << "SetCurSel sends no notification";
  // DeleteString returns the remaining count; beta moves from 2 to 1 with its selection, and
  // Alpha's data moves to 0.
  EXPECT_EQ(c.DeleteString(0), 2);
  EXPECT_EQ(c.GetCurSel(), 1) << "the selection follows its item";
  EXPECT_EQ(c.GetItemData(0), 0xABCDu);
  // Text that is set directly clears the selection.
  c.SetWindowText(u"typed");
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  c.ResetContent();
  EXPECT_EQ(c.GetCount(), 0);
  CComboBox sorted;
  // With CBS_SORT, AddString returns the sorted position: b, a, c end up as a, b, c, so c goes in
  // at 2.
  ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, RECT{0, 40, 200, 200}, &host, 41));
  sorted.AddString(u"b");
  sorted.AddString(u"a");
  EXPECT_EQ(sorted.AddString(u"c"), 2);
  sorted.GetLBText(0, t);
  EXPECT_EQ(t, CString(u"a"));
}

TEST_F(ControlsTest, ListBoxSelectionDataAndHorizontalExtent) {
  CListBox l;
  ASSERT_TRUE(l.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL, RECT{0, 0, 100, 100}, &host, 50));
  for (const char16_t* s : {u"one", u"two", u"three"}) l.AddString(s);
  l.SetItemData(2, 33);
  EXPECT_EQ(l.GetItemData(2), 33u);
  EXPECT_EQ(l.GetCurSel(), LB_ERR);
  l.SetCurSel(1);
  EXPECT_EQ(l.GetCurSel(), 1);
  CString t;
  l.GetText(1, t);
  EXPECT_EQ(t, CString(u"two"));
  EXPECT_EQ(l.FindStringExact(-1, u"THREE"), 2);
  // Even with LBS_NOTIFY, SetCurSel sends no LBN_SELCHANGE.
  EXPECT_EQ(host.Count(WM_COMMAND, 50, LBN_SELCHANGE), 0);
  l.SetHorizontalExtent(400);
  EXPECT_EQ(l.GetHorizontalExtent(), 400);
  // DeleteString returns how many items are left.
  EXPECT_EQ(l.DeleteString(0), 2);
  EXPECT_EQ(l.GetCount(), 2);
}

TEST_F(ControlsTest, ListControlRowsStatesAndNotifications) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, 400, 300}, &host, 60));
  // InsertColumn returns the index of the new column.
  EXPECT_EQ(list.InsertColumn(0, u"点名", LVCFMT_LEFT, 100), 0);
  EXPECT_EQ(list.InsertColumn(1, u"北坐标", LVCFMT_RIGHT, 120), 1);
  EXPECT_EQ(list.InsertColumn(2, u"东坐标", LVCFMT_CENTER, 120), 2);
  EXPECT_EQ(list.GetColumnWidth(1), 120);
  for (int i = 0; i < 5; ++i) {
    CString name;
    name.Format(u"P%d", i);
    EXPECT_EQ(list.InsertItem(i, name), i);
    list.SetItemText(i, 1, u"100.0000");
    list.SetItemData(i, static_cast<DWORD_PTR>(i * 10));
  }
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(3, 0), CString(u"P3"));
  EXPECT_EQ(list.GetItemText(3, 1), CString(u"100.0000"));
  // A missing subitem or row reads as an empty string, and SetItemText on a missing row fails.
  EXPECT_EQ(list.GetItemText(3, 9), CString());
  EXPECT_EQ(list.GetItemText(99, 0), CString());
  EXPECT_FALSE(list.SetItemText(99, 0, u"x"));
  // Selecting by program still sends LVN_ITEMCHANGED, which the host copies.
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_FALSE(host.itemChanges.empty());
  EXPECT_EQ(host.itemChanges.back().iItem, 2);
  EXPECT_TRUE(host.itemChanges.back().uNewState & LVIS_SELECTED);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  // Walking the selected rows: after the only selected row, pos becomes null.
  POSITION pos = list.GetFirstSelectedItemPosition();
  EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
  EXPECT_EQ(pos, nullptr);
  // Single selection: selecting another row clears the first.
  list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  // The selection mark is kept apart from the selection state.
  list.SetSelectionMark(4);
  EXPECT_EQ(list.GetSelectionMark(), 4);
  // Deleting row 0 shifts everything up: old row 1 (data 10) becomes row 0 and the selected old
  // row 4 becomes row 3.
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemData(0), 10u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3) << "states move with their rows";
  EXPECT_TRUE(list.EnsureVisible(3, FALSE));
  CRect r;
  // Subitem 1's rectangle is as wide as column 1, 120, and a point inside it hits row 1.
  EXPECT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, r));
  EXPECT_EQ(r.Width(), 120);
  EXPECT_EQ(list.HitTest(CPoint(r.left + 2, r.top + 2)), 1);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  // DeleteAllItems also empties the selected-item iteration.
  EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
}

TEST_F(ControlsTest, ListControlExtendedStylesAndCheckBoxes) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, RECT{0, 0, 300, 200}, &host, 61));
  // Whatever bits these raw values hold, each one reads back exactly as set.
  for (DWORD ex : {0x31u, 0x38u, 0x39u, 0x10031u}) {
    list.SetExtendedStyle(ex);
    EXPECT_EQ(list.GetExtendedStyle(), ex);
  }
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
  list.InsertItem(0, u"row");
  EXPECT_FALSE(list.GetCheck(0));
  // SetCheck changes the state-image bits, and the host sees that in an item-changed notification.
  list.SetCheck(0, TRUE);
  EXPECT_TRUE(list.GetCheck(0));
  EXPECT_TRUE(host.itemChanges.back().uNewState & LVIS_STATEIMAGEMASK);
}

TEST_F(ControlsTest, OnePixelImageListSetsTheRowHeight) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 300}, &host, 62));
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) list.InsertItem(i, u"行");
  CImageList tall;
  // A 1-pixel-wide, 36-high image list in the small-image slot makes every row 36 high, so row
  // tops are 36 apart.
  tall.Create(1, 36, ILC_COLOR, 1, 1);
  list.SetImageList(&tall, LVSIL_SMALL);
  EXPECT_EQ(list.GetRowHeight(), 36);
  CRect r0, r1;
  list.GetItemRect(0, &r0, LVIR_BOUNDS);
  list.GetItemRect(1, &r1, LVIR_BOUNDS);
  EXPECT_EQ(r1.top - r0.top, 36);
  // 24 pixels on the small screen's font, where the text is shorter than that.
  CFont small;
  small.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"System");
  list.SetFont(&small);
  CImageList mid;
  mid.Create(1, 24, ILC_COLOR, 1, 1);
  list.SetImageList(&mid, LVSIL_SMALL);
  // The row height follows the 24-high image list, not the -13 font.
  EXPECT_EQ(list.GetRowHeight(), 24);
  list.GetItemRect(0, &r0, LVIR_BOUNDS);
  list.GetItemRect(1, &r1, LVIR_BOUNDS);
  EXPECT_EQ(r1.top - r0.top, 24);
}

TEST_F(ControlsTest, CustomDrawColoursRows) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &host, 63));
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 150);
  list.InsertColumn(1, u"B", LVCFMT_LEFT, 150);
  for (int i = 0; i < 4; ++i) list.InsertItem(i, u"");
  // Rows 1 and 3 get backgrounds through the host's ITEMPREPAINT answer, and row 2 stays white.
  host.rowColours[1] = RGB(255, 0, 0);
  host.rowColours[3] = RGB(0, 0, 255);
  QImage pic = list.GetWidget()->grab().toImage();
  EXPECT_GT(host.prepaints, 0);
  CRect r1, r2, r3;
  list.GetItemRect(1, &r1, LVIR_BOUNDS);
  list.GetItemRect(2, &r2, LVIR_BOUNDS);
  list.GetItemRect(3, &r3, LVIR_BOUNDS);
  // x = left + 200 lies in column B (column A is 150 wide), so the colour covers the whole row;
  // row 3 is checked in column A at 50.
  EXPECT_EQ(pic.pixel(r1.left + 200, r1.CenterPoint().y), qRgb(255, 0, 0));
  EXPECT_EQ(pic.pixel(r2.left + 200, r2.CenterPoint().y), qRgb(255, 255, 255));
  EXPECT_EQ(pic.pixel(r3.left + 50, r3.CenterPoint().y), qRgb(0, 0, 255));
  // The path is relative to the working directory, and mkpath creates the folder if it is missing.
  QDir().mkpath(QStringLiteral("screenshots"));
  pic.save(QStringLiteral("screenshots/list_custom_draw.png"));
}

TEST_F(ControlsTest, ListControlBatchesRowsWhileRedrawIsOff) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &host, 64));
  list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
  list.InsertColumn(1, u"B", LVCFMT_LEFT, 90);
  // With redraw off, 1000 rows, their texts and a selection are all taken in; after redraw is back
  // on, each must still be there.
  list.SetRedraw(FALSE);
  for (int i = 0; i < 1000; ++i) {
    list.InsertItem(i, u"x");
    list.SetItemText(i, 1, u"y");
  }
  list.SetItemState(500, LVIS_SELECTED, LVIS_SELECTED);
  list.SetRedraw(TRUE);
  EXPECT_EQ(list.GetItemCount(), 1000);
  EXPECT_EQ(list.GetColumnWidth(1), 90);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 500);
  CRect r;
  EXPECT_TRUE(list.GetItemRect(999, &r, LVIR_BOUNDS));
}

TEST_F(ControlsTest, TabTreeProgressSliderScrollSpinDate) {
  CTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 100}, &host, 70));
  tab.InsertItem(0, u"启动参数");
  tab.InsertItem(1, u"数据链");
  EXPECT_EQ(tab.GetItemCount(), 2);
  EXPECT_EQ(tab.GetCurSel(), 0);
  // SetCurSel returns the previous selection, 0, and sends no TCN_SELCHANGE.
  EXPECT_EQ(tab.SetCurSel(1), 0);
  EXPECT_EQ(host.Count(WM_NOTIFY, 70, TCN_SELCHANGE), 0);
  CRect item;
  EXPECT_TRUE(tab.GetItemRect(0, &item));
  EXPECT_GT(item.Height(), 0);

  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, RECT{0, 110, 200, 200}, &host, 71));
  HTREEITEM root = tree.InsertItem(u"root");
  HTREEITEM a = tree.InsertItem(u"a", root);
  HTREEITEM b = tree.InsertItem(u"b", root);
  EXPECT_EQ(tree.GetChildItem(root), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetParentItem(b), root);
  EXPECT_EQ(tree.GetCount(), 3u);
  tree.SetItemData(b, 9);
  EXPECT_EQ(tree.GetItemData(b), 9u);
  tree.SelectItem(b);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  // Unlike the tab's SetCurSel, selecting a tree item by program sends TVN_SELCHANGED, exactly
  // once.
  EXPECT_EQ(host.Count(WM_NOTIFY, 71, TVN_SELCHANGED), 1);

  CProgressCtrl p;
  ASSERT_TRUE(p.Create(WS_CHILD | WS_VISIBLE, RECT{0, 210, 200, 220}, &host, 72));
  p.SetRange32(0, 50);
  p.SetPos(20);
  EXPECT_EQ(p.GetPos(), 20);
  // 80 is past the 0..50 range: SetPos returns the old 20 and the position clamps to 50.
  EXPECT_EQ(p.SetPos(80), 20);
  EXPECT_EQ(p.GetPos(), 50);

  CSliderCtrl s;
  ASSERT_TRUE(s.Create(WS_CHILD | WS_VISIBLE, RECT{0, 230, 200, 250}, &host, 73));
  s.SetRange(0, 10);
  s.SetPos(4);
  EXPECT_EQ(s.GetPos(), 4);

  CScrollBar sb;
  ASSERT_TRUE(sb.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 260, 200, 275}, &host, 74));
  // In field order: cbSize, fMask, nMin 0, nMax 99, nPage 10, nPos 30, nTrackPos 0.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 30, 0};
  sb.SetScrollInfo(&si);
  SCROLLINFO back{};
  sb.GetScrollInfo(&back);
  EXPECT_EQ(back.nMax, 99);
  EXPECT_EQ(back.nPage, 10u);
  EXPECT_EQ(back.nPos, 30);
  // Without a page the range reads back as set, and its end is the last
  // position.
  CScrollBar plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{200, 0, 215, 200}, &host, 78));
  // With end 0 the range is a single position, and it still reads back as 0..0.
  for (int end : {2, 0}) {
    plain.SetScrollRange(0, end);
    int low = -1, high = -1;
    plain.GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, end);
    plain.SetScrollPos(end);
    EXPECT_EQ(plain.GetScrollPos(), end);
  }

  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, RECT{0, 280, 60, 300}, &host, 75));
  CSpinButtonCtrl spin;
  // UDS_SETBUDDYINT writes the position into the buddy edit as text.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, RECT{60, 280, 80, 300}, &host, 76));
  spin.SetBuddy(&buddy);
  spin.SetRange(0, 5);
  spin.SetPos(4);
  CString t;
  buddy.GetWindowText(t);
  EXPECT_EQ(t, CString(u"4"));
  // 9 is past 0..5: SetPos returns the old 4 and the position clamps to 5.
  EXPECT_EQ(spin.SetPos(9), 4);
  EXPECT_EQ(spin.GetPos(), 5);

  CDateTimeCtrl dt;
  ASSERT_TRUE(dt.Create(WS_CHILD | WS_VISIBLE, RECT{0, 310, 200, 330}, &host, 77));
  // The weekday is passed as 0; GetTime has to fill in the right one itself.
  SYSTEMTIME st{2024, 2, 0, 29, 13, 45, 7, 0};
  EXPECT_TRUE(dt.SetTime(&st));
  SYSTEMTIME got{};
  EXPECT_EQ(dt.GetTime(&got), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(got.wYear, 2024);
  EXPECT_EQ(got.wMonth, 2);
  EXPECT_EQ(got.wDay, 29);
  EXPECT_EQ(got.wDayOfWeek, 4);
  EXPECT_EQ(got.wHour, 13);
  EXPECT_EQ(got.wSecond, 7);
  // This day does not exist in its month, and SetTime rejects it.
  SYSTEMTIME bad{2023, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_FALSE(dt.SetTime(&bad));
}

TEST_F(ControlsTest, StaticNotifyAndIcons) {
  CStatic s;
  ASSERT_TRUE(s.Create(u"点击", WS_CHILD | WS_VISIBLE | SS_NOTIFY, RECT{0, 0, 100, 20}, &host, 80));
  // Only SS_NOTIFY makes a static report STN_CLICKED to its parent.
  QTest::mouseClick(s.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(host.Count(WM_COMMAND, 80, STN_CLICKED), 1);
  HICON icon = LoadIconResource(222, 32, 32);
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  EXPECT_TRUE(GetIconInfo(icon, &info));
  // The 32 by 32 icon's hotspot reads back at its centre, 16.
  EXPECT_EQ(info.xHotspot, 16u);
  CStatic pic;
  ASSERT_TRUE(pic.Create(u"", WS_CHILD | WS_VISIBLE | SS_ICON, RECT{0, 30, 32, 62}, &host, 81));
  // SetIcon returns the previous icon, and there was none.
  EXPECT_EQ(pic.SetIcon(icon), nullptr);
  EXPECT_EQ(pic.GetIcon(), icon);
  EXPECT_EQ(LoadIconResource(4711, 32, 32), nullptr) << "an unknown id loads nothing";
  // The static is given no icon before DestroyIcon frees the handle it held.
  pic.SetIcon(nullptr);
  DestroyIcon(icon);
}

}  // namespace

namespace {

class CColourHost : public CWnd {
 public:
  CBrush yellow{RGB(255, 255, 0)};
  int asked = 0;
  // Reached through ON_WM_CTLCOLOR; for statics and edits with id 90 or more it sets red text on a
  // transparent background and returns the yellow brush, and everything else goes to the base.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    ++asked;
    // The check box with id 91 has to arrive as one of these two kinds for its yellow to appear.
    if ((kind == CTLCOLOR_STATIC || kind == CTLCOLOR_EDIT) && wnd && wnd->GetDlgCtrlID() >= 90) {
      dc->SetTextColor(RGB(255, 0, 0));
      dc->SetBkMode(TRANSPARENT);
      return yellow;
    }
    return CWnd::OnCtlColor(dc, wnd, kind);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourHost, CWnd)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(ControlColours, ParentColoursItsStaticsThroughCtlColor) {
  uitest::EnsureApp();
  CColourHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  CStatic label;
  ASSERT_TRUE(label.Create(u"WWW", WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 40}, &host, 90));
  QImage pic = label.GetWidget()->grab().toImage();
  EXPECT_GT(host.asked, 0);
  // The bottom-right pixel of the 150 by 40 label lies away from the text, so only the brush can
  // have coloured it.
  EXPECT_EQ(pic.pixel(149, 39), qRgb(255, 255, 0)) << "the brush fills the background";
  bool red = false;
  for (int y = 0; y < pic.height() && !red; ++y)
    for (int x = 0; x < pic.width(); ++x)
      if (pic.pixel(x, y) == qRgb(255, 0, 0)) red = true;
  EXPECT_TRUE(red) << "the text colour comes from the parent";
  // Check boxes and edits ask too.
  CButton check;
  ASSERT_TRUE(check.Create(u"WWW", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{0, 50, 150, 80}, &host, 91));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 80, 150, 100}, &host, 92));
  edit.SetWindowText(u"WWW");
  for (CWnd* w : {static_cast<CWnd*>(&check), static_cast<CWnd*>(&edit)}) {
    // The first grab makes the control ask its parent; the second one shows the result.
    w->GetWidget()->grab();  // the first paint takes the colours
    QImage img = w->GetWidget()->grab().toImage();
    bool redInk = false, yellow = false;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb c = img.pixel(x, y);
        // The red test is loose because text edges blend, while the brush's yellow must match
        // exactly.
        if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) redInk = true;
        if (c == qRgb(255, 255, 0)) yellow = true;
      }
    EXPECT_TRUE(redInk) << w->GetDlgCtrlID();
    EXPECT_TRUE(yellow) << w->GetDlgCtrlID();
  }
  host.DestroyWindow();
}

TEST(ImageLists, BitmapStripWithMaskColour) {
  uitest::EnsureApp();
  CBitmap bmp;
  // The strip is 48 wide, so with 16-pixel images the list holds 48 / 16 = 3 images.
  ASSERT_TRUE(bmp.LoadBitmap(300));
  BITMAP info{};
  bmp.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 48);
  CImageList list;
  ASSERT_TRUE(list.Create(300, 16, 0, RGB(255, 0, 255)));
  EXPECT_EQ(list.GetImageCount(), 3);
  const QImage* second = list.GetImage(1);
  ASSERT_NE(second, nullptr);
  // Pixels in the magenta mask colour become fully transparent.
  EXPECT_EQ(qAlpha(second->pixel(0, 0)), 0) << "the mask colour is transparent";
  EXPECT_EQ(second->pixel(5, 5), qRgb(0, 255, 0));
  QImage target(40, 20, QImage::Format_RGB32);
  target.fill(qRgb(1, 1, 1));
  CDC dc;
  dc.AttachImage(&target);
  // At (10,2) image 2 has a mask pixel, so the target's (1,1,1) shows through; (15,7) is the
  // image's (5,5), which is blue.
  EXPECT_TRUE(list.Draw(&dc, 2, CPoint(10, 2), ILD_TRANSPARENT));
  EXPECT_EQ(target.pixel(10, 2), qRgb(1, 1, 1));
  EXPECT_EQ(target.pixel(15, 7), qRgb(0, 0, 255));
  // Index 3 is past the last image, 2, so Draw fails.
  EXPECT_FALSE(list.Draw(&dc, 3, CPoint(0, 0), ILD_NORMAL));
  EXPECT_FALSE(bmp.LoadBitmap(4712));
}

// The combo keyboard of the program catches a pen-down on the edit part
// before the combo sees it.
class CCatchingCombo : public CComboBox {
 public:
  int caught = 0;
  CPoint at;
  BOOL PreTranslateMessage(MSG* msg) override {
    // Only pen-downs are caught; every other message goes to the base.
    if (msg->message != WM_LBUTTONDOWN) return CComboBox::PreTranslateMessage(msg);
    // The test expects exactly one catch for a press on the inner line edit, so that press has to
    // arrive here with the combo's own handle.
    if (msg->hwnd != m_hWnd) return FALSE;
    CPoint p(msg->pt);
    // msg->pt is in screen coordinates; it is turned into combo client coordinates so it can be
    // compared with the edit point mapped into the combo.
    ScreenToClient(&p);
    at = p;
    ++caught;
    return TRUE;
  }
};

TEST(ComboInput, PenDownOnTheEditPartGoesThroughPreTranslateMessage) {
  uitest::EnsureApp();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
  CCatchingCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{10, 10, 210, 150}, &host, 95));
  QWidget* edit = combo.GetWidget()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // The expected client point: the edit's (5,5) in combo coordinates.
  QPoint inEdit = edit->mapTo(combo.GetWidget(), QPoint(5, 5));
  QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(combo.caught, 1);
  EXPECT_EQ(combo.at, CPoint(inEdit.x(), inEdit.y()));
  host.DestroyWindow();
}

class CFocusEdit : public CEdit {
 public:
  int focused = 0;
  // Reached through ON_WM_SETFOCUS, and counts only after the base has handled the focus.
  void OnSetFocus(CWnd* old) {
    CEdit::OnSetFocus(old);
    ++focused;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TEST(EditFocus, SubclassedEditHearsItsFocus) {
  uitest::EnsureApp();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
  CEdit first;
  ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, &host, 1));
  HWND h = nullptr;
  {
    CEdit maker;
    ASSERT_TRUE(maker.Create(WS_CHILD | WS_VISIBLE, RECT{0, 30, 100, 50}, &host, 2));
    // Detach lets the window outlive maker's scope, so there is a bare handle left to subclass.
    h = maker.Detach();
  }
  ASSERT_TRUE(::IsWindow(h)) << "a detached window outlives its first object";
  CFocusEdit edit;
  // After subclassing, both handle lookup and GetDlgItem have to return the new object.
  ASSERT_TRUE(edit.SubclassWindow(h));
  EXPECT_EQ(CWnd::FromHandle(h), &edit);
  EXPECT_EQ(host.GetDlgItem(2), &edit);
  // The host is made active and focus is put elsewhere first, so that edit.SetFocus is a real
  // change of focus.
  QApplication::setActiveWindow(host.GetWidget());
  first.SetFocus();
  uitest::Pump(20);
  edit.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return edit.focused > 0; }, 2000));
  EXPECT_EQ(CWnd::GetFocus(), &edit);
  edit.UnsubclassWindow();
  host.DestroyWindow();
  // Destroying the host also destroys the subclassed child's handle.
  EXPECT_FALSE(::IsWindow(h));
}

}  // namespace

namespace {

// A static that has its owner draw over it after each paint, through a
// client DC, as the sample fields of the style dialogs do.
class COverdrawnStatic : public CStatic {
 public:
  int paints = 0;
  // The inner block closes the CPaintDC before the client DC draws; if the blue square were drawn
  // first, the white fill would cover it.
  void OnPaint() {
    {
      CPaintDC dc(this);
      ++paints;
      CRect r;
      GetClientRect(&r);
      dc.FillSolidRect(&r, RGB(255, 255, 255));
    }
    CDC* dc = GetDC();
    dc->FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 255));
    ReleaseDC(dc);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COverdrawnStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(StaticPainting, DrawingThroughAClientDcShowsWithoutAnotherPaint) {
  uitest::EnsureApp();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  COverdrawnStatic sample;
  ASSERT_TRUE(sample.Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 40}, &host, 93));
  ASSERT_TRUE(uitest::PumpUntil([&] { return sample.paints > 0; }));
  // Before, each client-DC drawing asked for a repaint: the window painted
  // for ever and starved everything else of the loop.
  uitest::PumpUntil([] { return false; }, 300);
  EXPECT_LE(sample.paints, 2);
  const QImage shown = sample.GetWidget()->grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255)) << "the client DC's drawing is shown";
  // (50,20) is outside the 10 by 10 square, so it has to show the paint's white.
  EXPECT_EQ(shown.pixel(50, 20), qRgb(255, 255, 255));
  // A real invalidation still paints.
  int before = sample.paints;
  sample.Invalidate();
  EXPECT_TRUE(uitest::PumpUntil([&] { return sample.paints > before; }));
  // So does new text that comes before the client DC's drawing is shown.
  CDC* dc = sample.GetDC();
  dc->FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 255, 0));
  sample.ReleaseDC(dc);
  before = sample.paints;
  sample.SetWindowText(u"new");
  EXPECT_TRUE(uitest::PumpUntil([&] { return sample.paints > before; }));
  host.DestroyWindow();
}

}  // namespace

namespace {

// A list that stores an ended label edit's text in its row and column, and
// counts the scroll messages its own scroll bars send it.
class CEditingList : public CListCtrl {
 public:
  int vscrolls = 0;
  int hscrolls = 0;
  std::vector<std::pair<int, int>> ended;
  // Reflected LVN_ENDLABELEDIT: records row and column, stores the text only when pszText is
  // non-null (Escape gives null, which keeps the old label), and answers 0.
  void OnEnd(NMHDR* hdr, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
    ended.emplace_back(info->item.iItem, info->item.iSubItem);
    if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
    *result = 0;
  }
  void OnVScroll(UINT, UINT, CScrollBar* bar) {
    // Scroll messages from the list's own bars come with no CScrollBar.
    EXPECT_EQ(bar, nullptr) << "the list's own bar";
    ++vscrolls;
  }
  void OnHScroll(UINT, UINT, CScrollBar*) { ++hscrolls; }
  // The in-place edit, while one is open.
  QLineEdit* Editor() const {
    for (QLineEdit* e : GetWidget()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEditingList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEnd)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ListEditTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // 30 rows in 120 pixels need vertical scrolling, and two 150-wide columns in 200 need
    // horizontal scrolling.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS,
                            RECT{0, 0, 200, 120}, &host, 66));
    list.InsertColumn(0, u"名称", LVCFMT_LEFT, 150);
    list.InsertColumn(1, u"值", LVCFMT_LEFT, 150);
    for (int i = 0; i < 30; ++i) {
      CString t;
      t.Format(u"R%d", i);
      list.InsertItem(i, t);
      list.SetItemText(i, 1, u"old");
    }
    // The host is made active so the focus waits in the tests can succeed.
    QApplication::setActiveWindow(host.GetWidget());
  }
  CEditingList list;
};

TEST_F(ListEditTest, EnterStoresTheTypedLabelEscapeKeepsTheOld) {
  struct Case {
    int row;
    Qt::Key key;
    const char* typed;
    const char16_t* stored;
  };
  // Return and keypad Enter store the typed text; Escape keeps R5.
  const Case cases[] = {{2, Qt::Key_Return, "新名", u"新名"}, {4, Qt::Key_Enter, "12.5", u"12.5"},
                        {5, Qt::Key_Escape, "gone", u"R5"}};
  for (const Case& c : cases) {
    CEdit* edit = list.EditLabel(c.row);
    ASSERT_NE(edit, nullptr) << c.row;
    QLineEdit* typing = list.Editor();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->text(), QStringLiteral("R%1").arg(c.row)) << "the edit starts with the label";
    ASSERT_TRUE(uitest::PumpUntil([&] { return typing->hasFocus(); }, 2000));
    // Ctrl+A selects the whole label so the typed text replaces it.
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    // One key event with the whole text, as an input method gives it.
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_unknown, QString::fromUtf8(c.typed), Qt::NoModifier);
    QTest::keyClick(typing, c.key);
    // The editor is already gone right after the key, without pumping.
    EXPECT_EQ(list.Editor(), nullptr);
    EXPECT_EQ(list.GetItemText(c.row, 0), CString(c.stored)) << c.row;
    EXPECT_EQ(list.GetItemText(c.row, 1), CString(u"old"));
    // Label edits always end in column 0, and column 1's "old" stays.
    EXPECT_EQ(list.ended.back(), std::make_pair(c.row, 0));
  }
  EXPECT_EQ(list.ended.size(), 3u);
  // Row 99 does not exist, so no edit opens.
  EXPECT_EQ(list.EditLabel(99), nullptr);
}

TEST_F(ListEditTest, LeavingTheEditEndsItWithItsTextAndF2StartsOne) {
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return list.GetWidget()->hasFocus(); }, 2000));
  // F2 opens the editor on the focused row, 1.
  QTest::keyClick(list.GetWidget(), Qt::Key_F2);
  QLineEdit* typing = list.Editor();
  ASSERT_NE(typing, nullptr);
  ASSERT_TRUE(uitest::PumpUntil([&] { return typing->hasFocus(); }, 2000));
  QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(typing, QStringLiteral("X"));
  // Moving focus away ends the edit and keeps its text, with one LVN_ENDLABELEDIT.
  list.SetFocus();  // the pen goes elsewhere
  ASSERT_TRUE(uitest::PumpUntil([&] { return list.Editor() == nullptr; }, 2000));
  EXPECT_EQ(list.GetItemText(1, 0), CString(u"X"));
  EXPECT_EQ(list.ended.size(), 1u);
}

TEST_F(ListEditTest, OwnScrollBarsSendScrollMessagesToTheList) {
  QTableView* view = qobject_cast<QTableView*>(list.GetWidget());
  ASSERT_NE(view, nullptr);
  // Wait until layout has given the vertical bar a range.
  uitest::PumpUntil([&] { return view->verticalScrollBar()->maximum() > 0; }, 2000);
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  // triggerAction goes the user's way, so each bar sends the list exactly one scroll message.
  view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(list.vscrolls, 1);
  EXPECT_EQ(list.hscrolls, 1);
  EXPECT_GT(view->verticalScrollBar()->value(), 0) << "the list still scrolls";
  // Programmatic scrolling is no user's scrolling.
  list.EnsureVisible(29, FALSE);
  EXPECT_EQ(list.vscrolls, 1);
}

}  // namespace
