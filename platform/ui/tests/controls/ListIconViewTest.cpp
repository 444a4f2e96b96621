// The list control in icon view: items in a grid of cells the size of the
// icon spacing, wrapping at the client width, hit-tested, moved through with
// the arrow keys and scrolled, as the type grid of the feature collection
// shows them.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "platform/ui.h"
#include "support/UiTest.h"

#ifndef LVM_FIRST
#define LVM_FIRST 0x1000u
#define LVM_GETITEMRECT (LVM_FIRST + 14u)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16u)
#define LVM_HITTEST (LVM_FIRST + 18u)
#define LVM_GETITEMSPACING (LVM_FIRST + 51u)
#define LVM_SETICONSPACING (LVM_FIRST + 53u)
#endif
#ifndef LVIR_SELECTBOUNDS
#define LVIR_SELECTBOUNDS 3
#endif

namespace {

constexpr int kSpacingX = 69;
constexpr int kSpacingY = 88;
constexpr int kItems = 7;
const QRgb kIconColour = qRgb(200, 0, 0);

// Keeps the clicks and the state changes the list tells its parent.
class CGridHost : public CWnd {
 public:
  std::vector<int> clicks;  // NM_CLICK's item
  std::vector<NMLISTVIEW> changes;
  BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == NM_CLICK) clicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(l)->iItem);
    if (hdr->code == LVN_ITEMCHANGED) changes.push_back(*reinterpret_cast<NMLISTVIEW*>(l));
    return CWnd::OnNotify(w, l, result);
  }
};

struct Grid {
  int width;  // of the control; 200 pixels high
  int columns;
  // Keys from item 0 and the item each one leaves focused and selected.
  std::vector<std::pair<Qt::Key, int>> keys;
};

void PrintTo(const Grid& g, std::ostream* os) { *os << g.width << " pixels wide"; }

class ListIconViewTest : public ::testing::TestWithParam<Grid> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 600}, nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL | LVS_AUTOARRANGE,
                            RECT{0, 0, GetParam().width, 200}, &host, 70));
    // Three 32-pixel icons, all of one colour.
    CBitmap strip;
    QImage pixels(96, 32, QImage::Format_RGB32);
    pixels.fill(kIconColour);
    strip.SetImage(pixels);
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 5));
    ASSERT_EQ(images.Add(&strip, CLR_NONE), 0);
    list.SetImageList(&images, LVSIL_NORMAL);
    list.SetTextColor(RGB(0, 0, 255));
    list.SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(kSpacingX, kSpacingY));
    for (int i = 0; i < kItems; ++i) {
      CString name;
      name.Format(u"类型%d", i);
      list.InsertItem(i, name, i % 3);
    }
    uitest::Pump();
  }
  void TearDown() override { host.DestroyWindow(); }

  CRect Rect(int item, UINT code = LVIR_BOUNDS) {
    CRect r;
    r.left = static_cast<LONG>(code);
    EXPECT_TRUE(list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  int Hit(CPoint p, UINT* flags) {
    LVHITTESTINFO info{};
    info.pt = p;
    const int item = static_cast<int>(list.SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(item, info.iItem);
    *flags = info.flags;
    return item;
  }
  QWidget* Port() { return qobject_cast<QAbstractScrollArea*>(list.GetWidget())->viewport(); }
  QScrollBar* Bar() { return qobject_cast<QAbstractScrollArea*>(list.GetWidget())->verticalScrollBar(); }
  QPoint PortPoint(CPoint client) { return QPoint(client.x, client.y) - Port()->pos(); }
  bool Shown(int item) {
    const CRect r = Rect(item);
    const QRect port(Port()->pos(), Port()->size());
    return port.contains(QRect(r.left, r.top, r.Width(), r.Height()));
  }
  int Selected() { return list.GetNextItem(-1, LVNI_SELECTED); }

  CGridHost host;
  CListCtrl list;
  CImageList images;
};

// Cells of the spacing, left to right, the next row when the width is used
// up; the whole cell answers for its item.
TEST_P(ListIconViewTest, ItemsFillRowsOfCellsAndTheCellsAnswerHitTests) {
  const Grid& g = GetParam();
  const CRect first = Rect(0);
  for (int i = 0; i < kItems; ++i) {
    const CRect r = Rect(i);
    EXPECT_EQ(r.Width(), kSpacingX) << i;
    EXPECT_EQ(r.Height(), kSpacingY) << i;
    EXPECT_EQ(r.left - first.left, (i % g.columns) * kSpacingX) << i;
    EXPECT_EQ(r.top - first.top, (i / g.columns) * kSpacingY) << i;
    POINT at{};
    EXPECT_TRUE(list.SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&at)));
    EXPECT_EQ(CPoint(at), r.TopLeft()) << i;
    // The icon above the label, both inside the cell.
    const CRect icon = Rect(i, LVIR_ICON), label = Rect(i, LVIR_LABEL);
    EXPECT_LE(icon.bottom, label.top) << i;
    EXPECT_TRUE(r.PtInRect(label.CenterPoint())) << i;
    const CRect both = Rect(i, LVIR_SELECTBOUNDS);
    EXPECT_TRUE(both.PtInRect(icon.TopLeft()) && both.PtInRect(CPoint(label.right - 1, label.bottom - 1))) << i;
  }
  EXPECT_EQ(first.TopLeft(), CPoint(Port()->pos().x(), Port()->pos().y())) << "the grid starts at the client's corner";
  // The row of 7 items at this width.
  EXPECT_EQ(Rect(kItems - 1).top - first.top, ((kItems - 1) / g.columns) * kSpacingY);

  struct Probe {
    int item;
    int dx, dy;  // from the cell's top left
    UINT flags;
  };
  const Probe probes[] = {{0, 34, 10, LVHT_ONITEMICON}, {0, 1, 80, LVHT_ONITEMLABEL}, {3, 68, 30, LVHT_ONITEMICON},
                          {kItems - 1, 34, 87, LVHT_ONITEMLABEL}};
  for (const Probe& p : probes) {
    list.EnsureVisible(p.item, FALSE);
    const CRect r = Rect(p.item);
    UINT flags = 0;
    EXPECT_EQ(Hit(CPoint(r.left + p.dx, r.top + p.dy), &flags), p.item) << p.item << "," << p.dx << "," << p.dy;
    EXPECT_EQ(flags, p.flags) << p.item;
    EXPECT_EQ(list.HitTest(CPoint(r.left + p.dx, r.top + p.dy)), p.item);
  }
  // Where the next item would be, and right of the last column: nothing.
  const CRect last = Rect(kItems - 1);
  const CRect top = Rect(0);
  UINT flags = 0;
  if ((kItems - 1) % g.columns < g.columns - 1) {
    EXPECT_EQ(Hit(CPoint(last.right + 5, last.top + 5), &flags), -1);
    EXPECT_EQ(flags, UINT(LVHT_NOWHERE));
  }
  EXPECT_EQ(Hit(CPoint(top.left + g.columns * kSpacingX + 1, last.top + 5), &flags), -1);
}

// A tap selects the item under it and tells the parent as the report view
// does; a tap beside the items clears the selection.
TEST_P(ListIconViewTest, TapsSelectTheCellUnderThePen) {
  EXPECT_TRUE(list.EnsureVisible(5, FALSE));
  const CRect r = Rect(5);
  QTest::mouseClick(Port(), Qt::LeftButton, Qt::NoModifier, PortPoint(r.CenterPoint()));
  ASSERT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(host.clicks[0], 5);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5);
  bool told = false;
  for (const NMLISTVIEW& c : host.changes)
    told |= c.iItem == 5 && (c.uNewState & LVIS_SELECTED) && !(c.uOldState & LVIS_SELECTED);
  EXPECT_TRUE(told) << "LVN_ITEMCHANGED for the selection";

  const CRect first = Rect(0);
  QTest::mouseClick(Port(), Qt::LeftButton, Qt::NoModifier,
                    PortPoint(CPoint(first.left + GetParam().columns * kSpacingX + 1, first.top + 5)));
  ASSERT_EQ(host.clicks.size(), 2u);
  EXPECT_EQ(host.clicks[1], -1);
  EXPECT_EQ(Selected(), -1);
}

// The arrow keys go to the neighbouring cell, stop at the edges, and the
// list scrolls to keep the item shown.
TEST_P(ListIconViewTest, ArrowKeysMoveBetweenCellsAndScrollThemIntoView) {
  QApplication::setActiveWindow(host.GetWidget());
  list.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return list.GetWidget()->hasFocus(); }, 2000));
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  for (const auto& [key, item] : GetParam().keys) {
    QTest::keyClick(list.GetWidget(), key);
    EXPECT_EQ(Selected(), item) << "key " << key;
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), item) << "key " << key;
    EXPECT_TRUE(Shown(item)) << "key " << key << " item " << item;
  }
}

// A grid taller than the client scrolls vertically; the rectangles and hit
// tests follow the scrolling.
TEST_P(ListIconViewTest, TallGridScrollsAndRectanglesFollow) {
  const Grid& g = GetParam();
  const int lines = (kItems + g.columns - 1) / g.columns;
  const int portHeight = Port()->height();
  EXPECT_EQ(Bar()->maximum(), std::max(0, lines * kSpacingY - portHeight));
  EXPECT_EQ(Bar()->isVisible(), lines * kSpacingY > portHeight);
  const CRect before = Rect(0);
  EXPECT_TRUE(list.EnsureVisible(kItems - 1, FALSE));
  EXPECT_TRUE(Shown(kItems - 1));
  const int scrolled = Bar()->value();
  EXPECT_EQ(Rect(0).top, before.top - scrolled);
  const CRect last = Rect(kItems - 1);
  UINT flags = 0;
  EXPECT_EQ(Hit(last.CenterPoint(), &flags), kItems - 1);
  QTest::mouseClick(Port(), Qt::LeftButton, Qt::NoModifier, PortPoint(last.CenterPoint()));
  EXPECT_EQ(Selected(), kItems - 1) << "a tap after scrolling picks the item shown there";
  if (Bar()->maximum() > 0) {
    // A line of the bar is a row of cells.
    Bar()->setValue(0);
    Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Bar()->value(), std::min(kSpacingY, Bar()->maximum()));
    EXPECT_EQ(Rect(0).top, before.top - Bar()->value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ListIconViewTest,
    ::testing::Values(
        // Four cells a row: 0-3 and 4-6.
        Grid{300,
             4,
             {{Qt::Key_Right, 1},
              {Qt::Key_Right, 2},
              {Qt::Key_Right, 3},
              {Qt::Key_Right, 3},
              {Qt::Key_Down, 3},
              {Qt::Key_Left, 2},
              {Qt::Key_Down, 6},
              {Qt::Key_Down, 6},
              {Qt::Key_Up, 2},
              {Qt::Key_End, 6},
              {Qt::Key_Home, 0},
              {Qt::Key_Left, 0},
              {Qt::Key_Up, 0}}},
        // Two a row (with the scroll bar too), four rows in 200 pixels: the list
        // scrolls.
        Grid{180,
             2,
             {{Qt::Key_Right, 1},
              {Qt::Key_Right, 1},
              {Qt::Key_Down, 3},
              {Qt::Key_Down, 5},
              {Qt::Key_Down, 5},
              {Qt::Key_Left, 4},
              {Qt::Key_Down, 6},
              {Qt::Key_Up, 4},
              {Qt::Key_Home, 0},
              {Qt::Key_End, 6},
              {Qt::Key_Up, 4}}}),
    [](const auto& info) { return std::to_string(info.param.width); });

// The spacing read back, the previous one returned, and 0 or -1 giving the
// default back (the icon size and 43) on that axis.
TEST(ListIconSpacing, SetReturnsTheOldAndZeroOrMinusOneRestoreTheDefault) {
  uitest::EnsureApp();
  CWnd host;
  ASSERT_TRUE(
      host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, RECT{0, 0, 300, 300}, &host, 71));
  const int icon = GetSystemMetrics(SM_CXICON);
  const LRESULT byDefault = MAKELONG(icon + 43, GetSystemMetrics(SM_CYICON) + 43);
  EXPECT_EQ(list.SendMessage(LVM_GETITEMSPACING, FALSE, 0), byDefault);
  struct Case {
    LPARAM set;
    LRESULT now;
  };
  const Case cases[] = {
      {MAKELPARAM(69, 88), MAKELONG(69, 88)},
      {MAKELPARAM(138, 176), MAKELONG(138, 176)},
      {MAKELPARAM(0xFFFF, 50), MAKELONG(icon + 43, 50)},
      {MAKELPARAM(60, 0), MAKELONG(60, GetSystemMetrics(SM_CYICON) + 43)},
      {static_cast<LPARAM>(-1), byDefault},
      {MAKELPARAM(69, 88), MAKELONG(69, 88)},
      {0, byDefault},
  };
  LRESULT before = byDefault;
  for (const Case& c : cases) {
    EXPECT_EQ(list.SendMessage(LVM_SETICONSPACING, 0, c.set), before) << std::hex << c.set;
    EXPECT_EQ(list.SendMessage(LVM_GETITEMSPACING, FALSE, 0), c.now) << std::hex << c.set;
    before = c.now;
  }
  // The default follows the normal image list's icons.
  CImageList big;
  ASSERT_TRUE(big.Create(64, 64, ILC_COLOR32, 0, 5));
  list.SetImageList(&big, LVSIL_NORMAL);
  EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), &big);
  EXPECT_EQ(list.GetImageList(LVSIL_SMALL), nullptr) << "the report view's icons are another list";
  EXPECT_EQ(list.SendMessage(LVM_GETITEMSPACING, FALSE, 0), MAKELONG(64 + 43, 64 + 43));
  host.DestroyWindow();
}

// The picture: the icon centred at the top of its cell, the label in the
// text colour under it, a selected item's icon blended with the highlight
// and its label on the highlight; the report view keeps its rows.
TEST(ListIconDrawing, IconsAboveLabelsAndTheSelectionHighlighted) {
  uitest::EnsureApp();
  CWnd host;
  ASSERT_TRUE(
      host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SINGLESEL, RECT{0, 0, 240, 200}, &host, 72));
  CBitmap strip;
  QImage pixels(32, 32, QImage::Format_RGB32);
  pixels.fill(kIconColour);
  strip.SetImage(pixels);
  CImageList images;
  ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32, 0, 5));
  images.Add(&strip, CLR_NONE);
  list.SetImageList(&images, LVSIL_NORMAL);
  list.SetTextColor(RGB(0, 0, 255));
  list.SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(kSpacingX, kSpacingY));
  list.InsertItem(0, u"电杆电杆电杆电杆电杆电杆电杆", 0);
  list.InsertItem(1, u"水塘", 0);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  const QImage pic = list.GetWidget()->grab().toImage();
  QDir().mkpath(QStringLiteral("screenshots"));
  pic.save(QStringLiteral("screenshots/list_icon_view.png"));

  CRect cell0, icon0, label0, cell1, label1;
  list.GetItemRect(0, &cell0, LVIR_BOUNDS);
  list.GetItemRect(0, &icon0, LVIR_ICON);
  list.GetItemRect(0, &label0, LVIR_LABEL);
  list.GetItemRect(1, &cell1, LVIR_BOUNDS);
  list.GetItemRect(1, &label1, LVIR_LABEL);
  EXPECT_EQ(cell1.left - cell0.left, kSpacingX);
  // The icon spans the middle of the cell, from 2 pixels down.
  const int mid = cell0.CenterPoint().x;
  EXPECT_EQ(pic.pixel(mid - 15, icon0.top + 3), kIconColour);
  EXPECT_EQ(pic.pixel(mid + 15, icon0.top + 32), kIconColour);
  EXPECT_NE(pic.pixel(mid - 17, icon0.top + 3), kIconColour) << "centred: nothing left of it";
  EXPECT_NE(pic.pixel(mid, icon0.top + 35), kIconColour) << "32 pixels high";
  // The long label stays inside its cell.
  EXPECT_GE(label0.left, cell0.left);
  EXPECT_LE(label0.right, cell0.right);
  EXPECT_LE(label0.bottom, cell0.bottom);
  int blue = 0, other = 0;
  for (int y = label0.top; y < label0.bottom; ++y)
    for (int x = label0.left; x < label0.right; ++x) {
      const QRgb c = pic.pixel(x, y);
      if (qBlue(c) > 200 && qRed(c) < 120 && qGreen(c) < 120) ++blue;
      if (qBlue(c) < qRed(c) || qBlue(c) < qGreen(c)) ++other;
    }
  EXPECT_GT(blue, 10) << "the label in the text colour";
  EXPECT_EQ(other, 0) << "and in no other";
  for (int x = label0.right; x < cell0.right; ++x)
    EXPECT_EQ(pic.pixel(x, label0.CenterPoint().y), qRgb(255, 255, 255)) << "nothing beside the label";
  // The selected item.
  const QRgb highlight = platform::ColorToQRgb(GetSysColor(COLOR_HIGHLIGHT));
  const QRgb blended = pic.pixel(cell1.CenterPoint().x, icon0.top + 16);
  EXPECT_NE(blended, kIconColour);
  EXPECT_NE(blended, highlight);
  EXPECT_EQ(pic.pixel(label1.left + 1, label1.top + 1), highlight);

  // Report view: rows again, the full width, one row height apart.
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  list.InsertColumn(0, u"名称", LVCFMT_LEFT, 200);
  CRect row0, row1;
  list.GetItemRect(0, &row0, LVIR_BOUNDS);
  list.GetItemRect(1, &row1, LVIR_BOUNDS);
  EXPECT_EQ(row0.Width(), 200);
  EXPECT_EQ(row1.top - row0.top, list.GetRowHeight());
  EXPECT_EQ(list.GetItemText(1, 0), CString(u"水塘"));
  list.ModifyStyle(LVS_TYPEMASK, LVS_ICON);
  list.GetItemRect(1, &row1, LVIR_BOUNDS);
  EXPECT_EQ(row1, cell1) << "and back to the grid";
  host.DestroyWindow();
}

}  // namespace
