// The localisation screen (30107) fills the controller's screen below the
// title bar, without a caption, at both screens: its list takes the width,
// its two rows of buttons stand at the foot in their order, and the close
// button shows its whole caption beside its icon.
#include <QImage>
#include <algorithm>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "platform/DialogFit.h"
#include "support/UiHarness.h"

namespace {

// Fixture run at each screen size listed at the end of the file. The base class is given
// "loc_list_screen", and 480x640 is restored after every test.
class ListDlgScreen : public loctest::LocalisationFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ListDlgScreen() : LocalisationFrame("loc_list_screen") {}
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    LocalisationFrame::SetUp();
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// The columns of a pressed caption's magenta ink in a picture, within a
// rectangle (the icon has none).
std::pair<int, int> MagentaColumns(const QImage& img, const QRect& within) {
  // The bounds start inverted. With no magenta found, right - left + 1 comes out at or below zero,
  // for example -1 for a one-pixel-wide rectangle.
  int left = within.right() + 1, right = within.left() - 1;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Counts pixels with strong red and blue and weak green as magenta ink. Only their leftmost
      // and rightmost columns are kept.
      if (qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  return {left, right};
}

// Formats a rectangle as "(l,t)-(r,b)" so a failed comparison prints its coordinates.
std::string Text(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

TEST_P(ListDlgScreen, FillsTheScreenWithItsButtonsAtTheFootAndTheirCaptionsWhole) {
  CConvertControlLibraryDlg dlg;
  CRect window, client, list;
  std::vector<std::pair<int, CRect>> buttons;
  std::vector<std::string> faults;
  int closeInk = 0, freeInk = 0;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               dlg.GetWindowRect(&window);
                               dlg.GetClientRect(&client);
                               dlg.m_List.GetWindowRect(&list);
                               // Converted to client coordinates like the buttons, so the list and
                               // button rectangles compare directly.
                               dlg.ScreenToClient(&list);
                               // Listed in the order the checks below expect: two rows of four,
                               // left to right.
                               for (int id : {1062, 1031, 1045, 1152, 1034, 1063, 1024, IDCANCEL}) {
                                 CRect r;
                                 dlg.GetDlgItem(id)->GetWindowRect(&r);
                                 dlg.ScreenToClient(&r);
                                 buttons.emplace_back(id, r);
                               }
                               platform::testing::CheckReachable(dlg, "", faults);
                               platform::testing::CheckTexts(dlg, "", faults);
                               // The close button as it draws itself pressed
                               // (magenta caption on green), and its caption
                               // drawn so freely in its font.
                               CRect r;
                               // The close button is drawn pressed (ODS_SELECTED) through its own
                               // DrawItem, with its font, into a white image the size of its
                               // client area.
                               dlg.m_btnClose.GetClientRect(&r);
                               QImage face(r.Width(), r.Height(), QImage::Format_RGB32);
                               face.fill(Qt::white);
                               {
                                 CDC dc;
                                 dc.AttachImage(&face);
                                 dc.SelectObject(dlg.m_btnClose.GetFont());
                                 DRAWITEMSTRUCT dis{};
                                 dis.CtlType = ODT_BUTTON;
                                 dis.itemAction = ODA_DRAWENTIRE;
                                 dis.itemState = ODS_SELECTED;
                                 dis.hwndItem = dlg.m_btnClose.GetSafeHwnd();
                                 dis.hDC = dc.GetSafeHdc();
                                 dis.rcItem = r;
                                 dlg.m_btnClose.DrawItem(&dis);
                               }
                               // The 3-pixel inset keeps the button's border out of the measured
                               // ink.
                               const auto [l, rr] = MagentaColumns(face, QRect(3, 3, r.Width() - 6, r.Height() - 6));
                               closeInk = rr - l + 1;
                               // A 400x100 green canvas with magenta text at (50,20), so nothing
                               // clips the caption and its full width can be measured.
                               QImage loose(400, 100, QImage::Format_RGB32);
                               loose.fill(qRgb(0, 255, 0));
                               {
                                 CDC dc;
                                 dc.AttachImage(&loose);
                                 dc.SelectObject(dlg.m_btnClose.GetFont());
                                 dc.SetBkMode(TRANSPARENT);
                                 dc.SetTextColor(RGB(255, 0, 255));
                                 dc.TextOut(50, 20, CString(u"关闭"));
                               }
                               const auto [fl, fr] = MagentaColumns(loose, loose.rect());
                               freeInk = fr - fl + 1;
                               uitest::SaveScreenshot(&dlg, "localisation_30107_full_" +
                                                                std::to_string(GetParam().first) + "x" +
                                                                std::to_string(GetParam().second));
                               // Closed from inside the loop once everything is measured, so
                               // RunModal returns IDCANCEL.
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  const RECT area = platform::GetWorkArea();
  // The window must equal the platform work area exactly, with the client area the same size and
  // so no caption bar.
  EXPECT_EQ(Text(window), Text(CRect(area))) << "full screen below the title bar, no caption bar";
  EXPECT_EQ(client.Width(), window.Width());
  EXPECT_EQ(client.Height(), window.Height());
  // The list's right edge must come within a twentieth of the client width of the right side.
  EXPECT_GE(list.right, client.right - client.Width() / 20) << "the list takes the width";
  // Two rows of four at the foot, left to right in the template's order.
  ASSERT_EQ(buttons.size(), 8u);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      const CRect& b = buttons[row * 4 + i].second;
      EXPECT_TRUE(client.PtInRect(b.TopLeft()) && b.right <= client.right && b.bottom <= client.bottom)
          << buttons[row * 4 + i].first;
      EXPECT_GE(b.top, list.bottom) << buttons[row * 4 + i].first;
      // The 1-pixel slack lets neighbouring buttons share an edge.
      if (i > 0) EXPECT_GE(b.left, buttons[row * 4 + i - 1].second.right - 1) << buttons[row * 4 + i].first;
      if (row > 0) EXPECT_GE(b.top, buttons[i].second.bottom - 1) << buttons[row * 4 + i].first;
    }
  // The last button's bottom must lie within the bottom tenth of the client area.
  EXPECT_GE(buttons.back().second.bottom, client.bottom - client.Height() / 10) << "the buttons stand at the foot";
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  EXPECT_GT(freeInk, 10);
  // The pressed caption may be at most 1 pixel narrower than the freely drawn one; a clipped
  // caption would be narrower.
  EXPECT_GE(closeInk, freeInk - 1) << "关闭 shows " << closeInk << " of its " << freeInk << " px";
}

// The name generator appends "480x640" or "240x320" to each test name.
INSTANTIATE_TEST_SUITE_P(Screens, ListDlgScreen, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
