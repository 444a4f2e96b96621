// Coloured and swatch lists, tab pages and the bubble gauge.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cmath>

#include "support/UiHarness.h"
#include "common/ColorListCtrl.h"
#include "common/GraphBlister.h"
#include "common/ListCtrlEx.h"
#include "common/TabPageCtrl.h"

namespace {

// Each test builds its controls as children of a visible 400x400 popup, which TearDown destroys.
class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr, 0));
  }
  void TearDown() override { host.DestroyWindow(); }
  CWnd host;
};

// Samples the grabbed image at column x on the vertical centre of the row's LVIR_BOUNDS rectangle.
// The image must be the list widget's own grab, so that list coordinates index it directly.
QRgb RowPixel(CListCtrl& list, const QImage& img, int row, int x) {
  CRect r;
  list.GetItemRect(row, &r, LVIR_BOUNDS);
  return img.pixel(x, r.CenterPoint().y);
}

// Colours are kept per row and shift with it. Deleting row 0 moves red from row 3 to row 2.
// Inserting at 0 moves it back to 3, and DeleteAllItems leaves m_rowColors empty.
TEST_F(ListsTest, RowColoursMoveWithTheirRows) {
  CColorListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 300}, &host, 1015));
  list.SetExtendedStyle(0x10031);
  list.InsertColumn(0, u"状态", LVCFMT_LEFT, 210);
  for (int i = 0; i < 5; ++i) list.InsertItem(i, u"");
  list.SetItemBkColor(3, RGB(255, 0, 0));
  QImage img = list.GetWidget()->grab().toImage();
  EXPECT_EQ(RowPixel(list, img, 3, 150), qRgb(255, 0, 0));
  // Rows without a colour paint white.
  EXPECT_EQ(RowPixel(list, img, 2, 150), qRgb(255, 255, 255));
  // Deleting row 0: the coloured row is now row 2 and keeps its colour.
  list.DeleteItem(0);
  EXPECT_EQ(list.GetItemBkColor(2), RGB(255, 0, 0));
  EXPECT_EQ(list.GetItemBkColor(3), CLR_NONE);
  list.InsertItem(0, u"new");
  EXPECT_EQ(list.GetItemBkColor(3), RGB(255, 0, 0));
  img = list.GetWidget()->grab().toImage();
  EXPECT_EQ(RowPixel(list, img, 3, 150), qRgb(255, 0, 0));
  EXPECT_EQ(RowPixel(list, img, 4, 150), qRgb(255, 255, 255));
  list.DeleteAllItems();
  EXPECT_TRUE(list.m_rowColors.empty());
}

// The item data colour fills the centre of column 1 instead of its text "hidden", and one pixel in
// from the cell's left edge the box frame is black.
TEST_F(ListsTest, SwatchListPaintsColumnOneAsBoxes) {
  CListCtrlEx list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &host, 1016));
  list.InsertColumn(0, u"图层", LVCFMT_LEFT, 120);
  list.InsertColumn(1, u"颜色", LVCFMT_LEFT, 100);
  list.InsertItem(0, u"道路");
  list.SetItemText(0, 1, u"hidden");
  list.SetItemData(0, RGB(255, 0, 0));
  QImage img = list.GetWidget()->grab().toImage();
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
  EXPECT_EQ(img.pixel(cell.CenterPoint().x, cell.CenterPoint().y), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(cell.left + 1, cell.CenterPoint().y), qRgb(0, 0, 0)) << "framed in the DC's pen";
  uitest::Screenshot(list.GetWidget(), "swatch_list");
}

// Template 9501 is registered so AddPage has a dialog to create each page from. Sixteen pages are
// accepted and a seventeenth is refused.
TEST_F(ListsTest, TabPagesRegisterCreateAndSwitch) {
  CTabPageCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 300}, &host, 1082));
  platform::RegisterDialogTemplate(
      {9501, u"", 100, 80, u"System", 10, WS_CHILD, {platform::LText(u"页", 100, 4, 4, 40, 10)}});
  std::vector<std::unique_ptr<CDialog>> pages;
  for (int i = 0; i < 16; ++i) {
    pages.push_back(std::make_unique<CDialog>());
    EXPECT_TRUE(tabs.AddPage(u"页", pages.back().get(), 9501));
  }
  CDialog extra;
  EXPECT_FALSE(tabs.AddPage(u"多", &extra, 9501)) << "the 17th page";
  tabs.m_nPages = 3;  // use three of them
  tabs.CreatePages();
  EXPECT_EQ(tabs.GetItemCount(), 3);
  EXPECT_TRUE(pages[0]->IsWindowVisible());
  EXPECT_FALSE(pages[1]->IsWindowVisible());
  CRect tab0, page;
  tabs.GetItemRect(0, &tab0);
  pages[0]->GetWindowRect(&page);
  tabs.ScreenToClient(&page);
  // The shown page sits directly below the tab row, one pixel under the first tab and left-aligned
  // with it.
  EXPECT_EQ(page.top, tab0.bottom + 1);
  EXPECT_EQ(page.left, tab0.left);
  // SelectPage returns the previously selected index (0 here). An index beyond the three created
  // pages returns -1 and keeps the selection.
  EXPECT_EQ(tabs.SelectPage(2), 0);
  EXPECT_TRUE(pages[2]->IsWindowVisible());
  EXPECT_FALSE(pages[0]->IsWindowVisible());
  EXPECT_EQ(tabs.GetSelectedPage(), 2);
  EXPECT_EQ(tabs.SelectPage(7), -1);
  EXPECT_EQ(tabs.GetSelectedPage(), 2);
  // Only the three created pages have windows, so GetSafeHwnd filters out the rest before
  // DestroyWindow.
  for (auto& p : pages)
    if (p->GetSafeHwnd()) p->DestroyWindow();
}

class GaugeTest : public ListsTest {
 protected:
  // Creates a static control, detaches its HWND and subclasses it with the gauge, so the gauge
  // takes over an existing window. The tests read the radii and the centre only after the first
  // paint below.
  void Make(CGraphBlister& g, int size) {
    CStatic placeholder;
    ASSERT_TRUE(placeholder.Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, size, size}, &host, 1200));
    HWND h = placeholder.Detach();
    ASSERT_TRUE(g.SubclassWindow(h));
    EXPECT_TRUE(g.GetStyle() & 0x4000);
    g.GetWidget()->grab();  // the first paint draws the dial
  }
};

// Trace: no tilt puts the bubble at the centre with icon 319. A tilt of 10 at direction 90 moves
// it right by (inner radius − 24) × 10 with icon 318, and direction 180 puts it below. A tilt of
// 20 gives icon 317 at the outer radius minus half the icon hotspot.
TEST_F(GaugeTest, BubblePlacesAndIcons) {
  CGraphBlister g;
  Make(g, 380);
  ASSERT_GE(g.m_nInnerRadius, 24);
  g.SetTilt(0, 0, 0);
  auto b = g.PlaceBubble();
  EXPECT_EQ(b.iconId, 319u);
  EXPECT_EQ(b.x, g.m_nCentreX);
  EXPECT_EQ(b.y, g.m_nCentreY);
  // t = 10 degrees from tilt A alone, direction 90: to the right.
  g.SetTilt(10, 0, 90);
  b = g.PlaceBubble();
  EXPECT_EQ(b.iconId, 318u);
  EXPECT_NEAR(b.distance, (g.m_nInnerRadius - 24) * 10.0, 1e-6);
  EXPECT_GT(b.x, g.m_nCentreX);
  g.SetTilt(10, 0, 180);
  EXPECT_GT(g.PlaceBubble().y, g.m_nCentreY) << "direction 180 is below the centre";
  g.SetTilt(20, 0, 0);
  b = g.PlaceBubble();
  EXPECT_EQ(b.iconId, 317u);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(g.m_hLevel, &info));
  // A hotspot of half SM_CXICON shows the icon was loaded at the system's default icon size, which
  // the outer-radius distance below depends on.
  EXPECT_EQ(info.xHotspot, static_cast<DWORD>(GetSystemMetrics(SM_CXICON) / 2)) << "loaded at the default icon size";
  EXPECT_NEAR(b.distance, g.m_nOuterRadius - 0.5 * info.xHotspot, 1e-6);
  // No arcsine: beyond the scale.
  g.SetTilt(80, 80, 0);
  EXPECT_EQ(g.PlaceBubble().iconId, 317u);
  uitest::Screenshot(g.GetWidget(), "bubble_gauge");
  g.UnsubclassWindow();
}

// On a dial whose inner radius is below 24, the factor (inner radius − 24) from the previous test
// would be negative. Here the bubble must still sit at a positive distance, farther at 10 than at
// 5 and on the right.
TEST_F(GaugeTest, SmallDialStillMovesOutward) {
  CGraphBlister g;
  Make(g, 160);
  ASSERT_LT(g.m_nInnerRadius, 24);
  g.SetTilt(5, 0, 90);
  double d5 = g.PlaceBubble().distance;
  g.SetTilt(10, 0, 90);
  double d10 = g.PlaceBubble().distance;
  EXPECT_GT(d5, 0);
  EXPECT_GT(d10, d5);
  EXPECT_GT(g.PlaceBubble().x, g.m_nCentreX) << "on the side the direction names";
  g.UnsubclassWindow();
}

}  // namespace
