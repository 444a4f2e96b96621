// The coordinate readout at the top of the map: grid or geodetic position
// from the frame's status texts with the rover antenna height, refreshed on
// each fix message; the antenna height and the height in red. Pictures at
// both screens.
#include <QImage>
#include <QWidget>
#include <utility>

#include "receiver/GPSConfig.h"
#include "shell/FrameBars.h"
#include "shell4/BarToolTestSupport.h"
#include "support/UiHarness.h"

namespace bartool {
namespace {

class BarCoordinateTest : public BarToolTest {
 protected:
  static CString TextOf(CWnd& bar, int id) {
    CString s;
    if (CWnd* c = bar.GetDlgItem(id)) c->GetWindowText(s);
    return s;
  }
  // The four texts: x (1035), y (the static without id), antenna (1086), h (1047).
  static std::vector<CString> Texts(CWnd& bar) {
    return {TextOf(bar, 1035), TextOf(bar, IDC_STATIC), TextOf(bar, 1086), TextOf(bar, 1047)};
  }
  void SetFix(CMainFrame& f) {
    f.m_StatusText[PositionStatusText::Latitude] = u"22:31:05.12345N";
    f.m_StatusText[PositionStatusText::Longitude] = u"113:56:41.54321E";
    f.m_StatusText[PositionStatusText::EllipsoidHeight] = u"12.345";
    f.m_StatusText[PositionStatusText::GridNorth] = u"2492350.123";
    f.m_StatusText[PositionStatusText::GridEast] = u"500123.456";
    f.m_StatusText[PositionStatusText::GridHeight] = u"15.678";
    Config_Antenna antenna = f.m_GPSConfig.GetAntenna();
    antenna.AntennaHeight = 1.8;
    f.m_GPSConfig.SetAntenna(antenna);
  }
  // Pixels of strong red inside a control of the bar as it is drawn.
  static int RedPixels(CWnd& bar, int id) {
    const QImage image = bar.GetWidget()->grab().toImage();
    CWnd* c = bar.GetDlgItem(id);
    if (!c) return -1;
    const QRect r = c->GetWidget()->geometry();
    int red = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (p.red() > 180 && p.green() < 90 && p.blue() < 90) ++red;
      }
    return red;
  }
};

TEST_F(BarCoordinateTest, QuestionMarksUntilTheBarHasAWindow) {
  uitest::UseScreen(480, 640);
  CInfoBarCoordinateDlg bar;
  bar.Refresh();  // no window: nothing happens
  EXPECT_EQ(bar.m_strCoordX, CString(u"坐标x:?"));
  EXPECT_EQ(bar.m_strCoordY, CString(u"坐标y:?"));
  EXPECT_EQ(bar.m_strAntenna, CString(u"天线高:?"));
  EXPECT_EQ(bar.m_strCoordH, CString(u"坐标h:?"));
}

TEST_F(BarCoordinateTest, GridThenGeodeticOnTheFixMessage) {
  bartest::RecordingFrame& f = Open();
  CInfoBarCoordinateDlg& bar = f.m_wndCoordinateBar;
  EXPECT_TRUE(bar.IsVisible());  // shown at start
  // Created before any fix: the prefixes with empty values.
  EXPECT_EQ(Texts(bar), (std::vector<CString>{u"x:", u"y:", u"天线高:0.000m", u"h:"}));

  SetFix(f);
  EXPECT_EQ(::SendMessage(bar.GetSafeHwnd(), WM_POSITION_UPDATE, 0, 0), 0);
  EXPECT_EQ(Texts(bar),
            (std::vector<CString>{u"x:2492350.123", u"y:500123.456", u"天线高:1.800m", u"h:15.678"}));

  f.m_bShowGeodetic = 1;
  ::SendMessage(bar.GetSafeHwnd(), WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&f.m_CurrentPosition),
                POSITION_NEW_FIX);
  EXPECT_EQ(Texts(bar), (std::vector<CString>{u"B:22:31:05.12345N", u"L:113:56:41.54321E", u"天线高:1.800m",
                                              u"H:12.345"}));
  // The frame's own round of the fix bars reaches it too.
  f.m_bShowGeodetic = 0;
  f.SendPositionToBars(f.FixBars(), POSITION_NEW_FIX);
  EXPECT_EQ(bar.m_strCoordX, CString(u"x:2492350.123"));
}

TEST_F(BarCoordinateTest, RightColumnInRedAtBothScreens) {
  for (const auto& [w, h] : {std::pair{480, 640}, {240, 320}}) {
    SCOPED_TRACE(w);
    bartest::RecordingFrame& f = Open(w, h);
    CInfoBarCoordinateDlg& bar = f.m_wndCoordinateBar;
    SetFix(f);
    ShowOnly(&bar);
    for (int geodetic : {0, 1}) {
      f.m_bShowGeodetic = geodetic;
      bar.Refresh();
      EXPECT_GT(RedPixels(bar, 1086), 0);
      EXPECT_GT(RedPixels(bar, 1047), 0);
      EXPECT_EQ(RedPixels(bar, 1035), 0);
      EXPECT_EQ(RedPixels(bar, IDC_STATIC), 0);
      Shot(&bar, std::string("coordinate_") + (geodetic ? "geodetic_" : "grid_") + std::to_string(w) + "x" +
                       std::to_string(h));
    }
    Close();
  }
}

}  // namespace
}  // namespace bartool
