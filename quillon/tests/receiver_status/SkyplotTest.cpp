// The sky plot page drawn as the status dialog shows it, at both screens:
// each disc where its azimuth and elevation put it, in its system's colour,
// and the plot's edge cases.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSInfoSkyplotDlg.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// The picture against its committed golden image: ImageMagick's count of
// differing pixels (-metric AE, with a fuzz of 1 % for a colour rounded
// differently) must be 0. With SUITE_UPDATE_GOLDEN set the picture becomes
// the golden image instead; look at it before committing it.
void ExpectGolden(const QImage& image, const std::string& name) {
  const fs::path golden = platform::testing::SourceDir() / "quillon/tests/receiver_status/golden" / (name + ".png");
  const QString folder = QStringLiteral("screenshots/%1").arg(QString::fromLocal8Bit(program_invocation_short_name));
  QDir().mkpath(folder);
  const fs::path drawn = fs::absolute(fs::path(folder.toStdString()) / (name + ".png"));
  ASSERT_TRUE(image.save(QString::fromStdString(drawn.string()))) << drawn;
  if (std::getenv("SUITE_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    fs::copy_file(drawn, golden, fs::copy_options::overwrite_existing);
    return;
  }
  if (!platform::testing::HaveProgram("compare")) SKIP_OR_FAIL_UNDER_CI() << "compare (package imagemagick) is needed";
  ASSERT_TRUE(fs::exists(golden)) << "no golden image " << golden;
  int status = -1;
  // compare prints the count on standard error and exits 1 when the
  // pictures differ, 2 when it cannot compare them.
  const std::string count = platform::testing::RunCommand(
      "compare -metric AE -fuzz 1% '" + golden.string() + "' '" + drawn.string() + "' null: 2>&1", &status);
  EXPECT_NE(2, status) << count;
  EXPECT_EQ("0", count.substr(0, count.find_first_of(" \n"))) << name << ": pixels differ from " << golden;
}

struct SkyplotScreen {
  int width, height, s;
};

class Skyplot : public ::testing::TestWithParam<SkyplotScreen> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().width, GetParam().height);
    frame.m_SatelliteData.Initialize();
    frame.m_SatelliteData.Valid = 1;
    frame.m_CurrentPosition.Valid = 1;
    const int s = GetParam().s;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 230 * s, 220 * s, nullptr, nullptr));
    ASSERT_TRUE(page.Create(IDD_GPSINFO_SKYPLOT_ID, &host));
    page.MoveWindow(0, 0, 230 * s, 220 * s);
  }
  void TearDown() override {
    page.DestroyWindow();
    host.DestroyWindow();
    uitest::UseScreen(480, 640);
  }
  static constexpr int IDD_GPSINFO_SKYPLOT_ID = 109;

  void Add(int group, int prn, int az, int el, int used) {
    SatelliteGroup& g = frame.m_SatelliteData.Systems[group];
    g.Sat[g.Count++] = SatInfo{prn, used, el, az, 0, 0, 0};
  }

  // The page's own drawing into a picture of its client size.
  QImage Picture(bool satellites = true) {
    CRect client;
    page.GetClientRect(&client);
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    page.CalcPlotRect();
    page.DrawSkyGrid(&dc, page.m_rcPlot);
    if (satellites) page.DrawSatellites(&dc, page.m_rcPlot);
    return image;
  }

  // Where a disc's centre falls, computed here from the plot's geometry.
  CPoint Centre(int az, int el) {
    page.CalcPlotRect();
    const CRect& rc = page.m_rcPlot;
    const int s = GetParam().s;
    const int m = std::min(rc.Width(), rc.Height()) / 2 - 10 * s;
    const double r = (1 - el / 90.0) * m;
    const double a = az * std::acos(-1.0) / 180;
    return CPoint(rc.left + (rc.Width() - 2 * m) / 2 + m + static_cast<int>(r * std::sin(a)),
                  rc.top + (rc.Height() - 2 * m) / 2 + m - static_cast<int>(r * std::cos(a)));
  }
  // A pixel inside the disc below its label.
  static QRgb DiscColour(const QImage& image, CPoint c, int s) { return image.pixel(c.x, c.y + 7 * s) & 0xffffff; }
  static QRgb Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

  CMainFrame frame;
  CWnd host;
  CGPSInfoSkyplotDlg page;
};

TEST_P(Skyplot, PlacesEdgeCasesAsTheReceiverReportsThem) {
  const int s = GetParam().s;
  Add(CGPSSatelliteData::GPS, 1, 123, 90, 1);  // zenith: the centre
  Add(CGPSSatelliteData::GPS, 2, 90, 0, 1);    // east horizon
  Add(CGPSSatelliteData::GPS, 4, 270, -5, 1);  // below the horizon: not drawn
  Add(CGPSSatelliteData::GLONASS, 0, 180, 45, 1);  // no PRN: not drawn
  const QImage with = Picture();
  const QImage without = Picture(false);
  EXPECT_EQ(Rgb(page.m_clrGPS), DiscColour(with, Centre(123, 90), s));
  EXPECT_EQ(Rgb(page.m_clrGPS), DiscColour(with, Centre(90, 0), s));
  // Where the absent ones would be, the grid alone.
  for (CPoint c : {Centre(270, -5), Centre(180, 45)})
    EXPECT_EQ(without.pixel(c.x, c.y + 7 * s), with.pixel(c.x, c.y + 7 * s)) << c.x << "," << c.y;
  // The zenith disc sits on the circles' centre.
  CRect rc = page.m_rcPlot;
  const int d = 2 * (std::min(rc.Width(), rc.Height()) / 2 - 10 * s);
  const int cx = static_cast<int>((2 * (rc.left + (rc.Width() - d) / 2) + d + 1) * 0.5);
  EXPECT_EQ(cx, Centre(123, 90).x);
}

TEST_P(Skyplot, GpsAtZeroZeroIsLeftOutWhileSbasThereStandsNorthOnTheHorizon) {
  const int s = GetParam().s;
  const CPoint north = Centre(0, 0);
  Add(CGPSSatelliteData::GPS, 3, 0, 0, 1);
  EXPECT_EQ(Picture(false).pixel(north.x, north.y + 7 * s), Picture().pixel(north.x, north.y + 7 * s));
  Add(CGPSSatelliteData::SBAS, 120, 0, 0, 1);
  EXPECT_EQ(Rgb(page.m_clrSBAS), DiscColour(Picture(), north, s));
  EXPECT_EQ(Centre(123, 90).x, north.x);
}

TEST_P(Skyplot, UnusedSatellitesAreGreyAndOnlyThirtyTwoOfAGroupAreDrawn) {
  const int s = GetParam().s;
  SatelliteGroup& g = frame.m_SatelliteData.Systems[CGPSSatelliteData::BEIDOU];
  for (int i = 0; i < 32; ++i) g.Sat[i] = SatInfo{i + 1, 0, 10, 180, 0, 0, 0};
  g.Sat[31] = SatInfo{32, 1, 60, 300, 0, 0, 0};
  // The record holds 32 entries; a count of 40 must not read past them.
  g.Count = 40;
  const QImage image = Picture();
  EXPECT_EQ(Rgb(page.m_clrNotUsed), DiscColour(image, Centre(180, 10), s));
  EXPECT_EQ(Rgb(page.m_clrBeiDou), DiscColour(image, Centre(300, 60), s));
}

TEST_P(Skyplot, RepaintWithoutAFixShowsOnlyTheGrid) {
  Add(CGPSSatelliteData::GPS, 7, 45, 45, 1);
  page.ShowWindow(SW_SHOW);
  frame.m_CurrentPosition.Valid = 0;
  page.Invalidate();
  const QImage grid = Picture(false);
  const CPoint c = Centre(45, 45);
  const int s = GetParam().s;
  QImage shown = QImage(uitest::SaveScreenshot(&page, "skyplot_nofix_" + std::to_string(GetParam().width)).c_str());
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(grid.pixel(c.x, c.y + 7 * s) & 0xffffff, shown.pixel(c.x, c.y + 7 * s) & 0xffffff);
  frame.m_CurrentPosition.Valid = 1;
  page.Redraw();
  shown = QImage(uitest::SaveScreenshot(&page, "skyplot_" + std::to_string(GetParam().width)).c_str());
  EXPECT_EQ(Rgb(page.m_clrGPS), shown.pixel(c.x, c.y + 7 * s) & 0xffffff);
}

// Every satellite of a real receiver's first full sky report lands on a
// disc of its system's colour.
TEST_P(Skyplot, RealSkyReportsDrawEachSatelliteInItsColour) {
  const int s = GetParam().s;
  for (const char* log : {"bu353-glonass.log.chk", "beidou-bd.log.chk", "ublox-zed-f9p-nmea.log.chk"}) {
    const auto path = platform::testing::SharedData() / "gpsd" / log;
    REQUIRE_DATA(path);
    std::ifstream in(path);
    std::string line, sky;
    while (std::getline(in, line))
      if (line.find("\"class\":\"SKY\"") != std::string::npos && line.find("\"satellites\"") != std::string::npos &&
          line.find("\"az\"") != std::string::npos) {
        sky = line;
        break;
      }
    ASSERT_FALSE(sky.empty()) << log;
    frame.m_SatelliteData.Initialize();
    frame.m_SatelliteData.Valid = 1;
    struct Drawn {
      int group, az, el, used;
    };
    std::vector<Drawn> drawn;
    const std::regex sat(R"(\{"PRN":(\d+),"gnssid":(\d+),"svid":(\d+),"az":([\d.]+),"el":(-?[\d.]+)[^}]*"used":(true|false))");
    for (auto it = std::sregex_iterator(sky.begin(), sky.end(), sat); it != std::sregex_iterator(); ++it) {
      const int gnss = std::stoi((*it)[2]);
      const int group = gnss == 0 ? CGPSSatelliteData::GPS
                        : gnss == 1 ? CGPSSatelliteData::SBAS
                        : gnss == 6 ? CGPSSatelliteData::GLONASS
                        : gnss == 3 ? CGPSSatelliteData::BEIDOU
                                    : -1;
      if (group < 0) continue;
      const int az = static_cast<int>(std::stod((*it)[4])), el = static_cast<int>(std::stod((*it)[5]));
      const int used = (*it)[6] == "true";
      Add(group, std::stoi((*it)[3]), az, el, used);
      if (el >= 0 && !(group == CGPSSatelliteData::GPS && az <= 0 && el <= 0)) drawn.push_back({group, az, el, used});
    }
    ASSERT_GT(drawn.size(), 3u) << log;
    const QImage image = Picture();
    const std::string stem = std::string(log).substr(0, std::string(log).find(".log"));
    ExpectGolden(image, "skyplot_" + stem + "_" + std::to_string(GetParam().width));
    const COLORREF colours[] = {page.m_clrGPS, page.m_clrGLONASS, page.m_clrSBAS, 0, page.m_clrBeiDou};
    // Discs overlap where satellites stand close; check the ones standing alone.
    int checked = 0;
    for (const Drawn& d : drawn) {
      const CPoint c = Centre(d.az, d.el);
      bool alone = true;
      for (const Drawn& o : drawn) {
        const CPoint oc = Centre(o.az, o.el);
        if (&o != &d && std::abs(oc.x - c.x) <= 20 * s && std::abs(oc.y - c.y) <= 20 * s) alone = false;
      }
      if (!alone) continue;
      const COLORREF want = d.used ? colours[d.group] : page.m_clrNotUsed;
      EXPECT_EQ(Rgb(want), DiscColour(image, c, s)) << log << " az " << d.az << " el " << d.el;
      ++checked;
    }
    EXPECT_GE(checked, 3) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Skyplot, ::testing::Values(SkyplotScreen{480, 640, 2}, SkyplotScreen{240, 320, 1}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
