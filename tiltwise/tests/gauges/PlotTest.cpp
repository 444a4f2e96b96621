// The magnetometer track plots: view fitting, automatic zoom, the layers
// and the one-line settings file in the program folder.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "Harness.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "tiltwise/GraphMagnetic.h"

namespace {

using gaugetest::EnsureApp;
using gaugetest::PumpUntil;
using platform::testing::TempDir;

// Reaches the conversions the plots keep to themselves.
template <typename Plot>
class Probe : public Plot {
 public:
  using Plot::ClientToWorld;
  using Plot::WorldToClient;
};

// Yields an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class PlotTest : public ::testing::Test {
 protected:
  // Points the program folder at a fresh temporary directory, so each test reads and writes its
  // own settings files, and opens a visible 300x200 popup to parent the plots.
  void SetUp() override {
    EnsureApp();
    setenv("SUITE_PROGRAM_DIR", dir.path().c_str(), 1);
    host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
  }
  void TearDown() override {
    host.DestroyWindow();
    unsetenv("SUITE_PROGRAM_DIR");
  }
  template <typename Plot>
  void Make(Plot& plot, int w = 200, int h = 100) {
    ASSERT_TRUE(plot.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &host, 2001));
    CRect client;
    plot.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, w, h));
  }
  TempDir dir;
  CWnd host;
};

TEST_F(PlotTest, NewPlotsStartWithTheirDefaultViews) {
  CGraphMagnetic_XY xy;
  CGraphMagnetic_XZ xz;
  EXPECT_EQ(xy.GetOriginX(), -500);
  EXPECT_EQ(xy.GetOriginY(), -500);
  EXPECT_EQ(xy.GetScale(), 2.5);
  EXPECT_EQ(xz.GetOriginX(), 0);
  EXPECT_EQ(xz.GetOriginY(), -500);
  EXPECT_EQ(xz.GetScale(), 3.0);
  EXPECT_EQ(xy.BackColor, RGB(0, 0, 0));
  EXPECT_EQ(xy.AxisColor, RGB(0, 255, 255));
  EXPECT_EQ(xy.SpareColor, RGB(255, 0, 255));
  EXPECT_EQ(xy.LabelColor, RGB(255, 0, 255));
  // A 3-4-5 triangle, so the distance is exactly 5.
  EXPECT_EQ(xy.GetDistance(CPoint(0, 0), CPoint(3, 4)), 5);
}

TEST_F(PlotTest, ZoomAllFitsTheSamplesAndTheNextPlotRestoresTheView) {
  {
    CGraphMagnetic_XY plot;
    Make(plot);
    plot.AddTrackPoint(0, 0, 0);
    plot.ZoomAll();
    // One point gives no extent to fit, so neither the view nor the settings file changes.
    EXPECT_EQ(plot.GetScale(), 2.5) << "one point changes nothing";
    EXPECT_FALSE(std::filesystem::exists(dir / "GraphMagnetic_XY.cfg"));
    plot.AddTrackPoint(100, 50, 7);
    plot.ZoomAll();
    EXPECT_EQ(plot.GetScale(), 0.75);
    EXPECT_EQ(plot.GetOriginX(), -24);
    EXPECT_EQ(plot.GetOriginY(), -12);
  }
  // The file holds the key, both origins, the scale with six decimals and a trailing comma, ended
  // by CRLF; a plot built later reads it before Create.
  EXPECT_EQ(ReadFile(dir / "GraphMagnetic_XY.cfg"), "GRAPHMAGNETIC_XY:-24, -12, 0.750000,\r\n");
  CGraphMagnetic_XY next;
  EXPECT_EQ(next.GetOriginX(), -24);
  EXPECT_EQ(next.GetOriginY(), -12);
  EXPECT_EQ(next.GetScale(), 0.75);
  CGraphMagnetic_XZ other;
  EXPECT_EQ(other.GetScale(), 3.0) << "each kind has its own file";
}

// Only x and z count here: the y values of plus and minus 999 are ignored, and the result equals
// the XY case with y = 50.
TEST_F(PlotTest, XzPlotZoomsOnXAndZ) {
  CGraphMagnetic_XZ plot;
  Make(plot);
  plot.AddTrackPoint(0, 999, 0);
  plot.AddTrackPoint(100, -999, 50);
  plot.ZoomAll();
  EXPECT_EQ(plot.GetScale(), 0.75);
  EXPECT_EQ(plot.GetOriginX(), -24);
  EXPECT_EQ(plot.GetOriginY(), -12);
  EXPECT_EQ(ReadFile(dir / "GraphMagnetic_XZ.cfg"), "GRAPHMAGNETIC_XZ:-24, -12, 0.750000,\r\n");
}

// Points outside the view raise the zoom counter and points inside leave it alone; the outside
// point after the limit (10 for XY, 5 for XZ) zooms at once and resets the counter.
TEST_F(PlotTest, PointsOutsideTheViewCountTowardsAnAutomaticZoom) {
  const struct {
    bool xz;
    int limit;
  } kinds[] = {{false, 10}, {true, 5}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.limit);
    // Removes both settings files so each kind starts from its default view.
    std::filesystem::remove(dir / "GraphMagnetic_XY.cfg");
    std::filesystem::remove(dir / "GraphMagnetic_XZ.cfg");
    std::unique_ptr<CGraphMagnetic> plot;
    if (k.xz)
      plot = std::make_unique<CGraphMagnetic_XZ>();
    else
      plot = std::make_unique<CGraphMagnetic_XY>();
    Make(*plot);
    // Inside the default view: x from the origin over 200 pixels, the
    // vertical from the origin over 100 pixels.
    const int inX = plot->GetOriginX() + 10, inV = plot->GetOriginY() + 10;
    for (int i = 0; i < k.limit; ++i) {
      plot->AddTrackPoint(5000 + i, 5000, 5000);
      plot->AddTrackPoint(inX, inV, inV);
    }
    EXPECT_EQ(plot->GetZoomCounter(), k.limit);
    EXPECT_EQ(plot->GetOriginX(), k.xz ? 0 : -500) << "not zoomed yet";
    plot->AddTrackPoint(6000, 6000, 6000);
    EXPECT_EQ(plot->GetZoomCounter(), 0);
    EXPECT_NE(plot->GetOriginX(), k.xz ? 0 : -500);
  }
}

TEST_F(PlotTest, AScaleOutOfBoundsCountsEveryPointAndCentresNeverCount) {
  // A scale of 1e-7 lies outside the allowed bounds, so every track point counts, even one inside
  // the client.
  WriteFile(dir / "GraphMagnetic_XY.cfg", "GRAPHMAGNETIC_XY:0, 0, 0.0000001,\r\n");
  CGraphMagnetic_XY plot;
  Make(plot);
  EXPECT_DOUBLE_EQ(plot.GetScale(), 1e-7);
  plot.AddTrackPoint(1, 1, 1);  // at the client origin, inside
  plot.AddTrackPoint(2, 2, 2);
  EXPECT_EQ(plot.GetZoomCounter(), 2);
  plot.AddCenterPoint(123456, 1, 1);
  EXPECT_EQ(plot.GetZoomCounter(), 2);
}

TEST_F(PlotTest, FarSamplesAtASmallScaleAreClampedOffThePlot) {
  WriteFile(dir / "GraphMagnetic_XY.cfg", "GRAPHMAGNETIC_XY:0, 0, 0.00001,\r\n");
  Probe<CGraphMagnetic_XY> plot;
  Make(plot);
  long cx = 0, cy = 0;
  // At scale 1e-5, 2e9 world units are 2e14 pixels, beyond int, so the result clamps to INT_MAX;
  // the vertical is flipped, so a world y of -2e9 also gives INT_MAX.
  plot.WorldToClient(2000000000L, -2000000000L, cx, cy);
  EXPECT_EQ(cx, INT_MAX);
  EXPECT_EQ(cy, INT_MAX);
  plot.WorldToClient(-2000000000L, 2000000000L, cx, cy);
  EXPECT_EQ(cx, INT_MIN);
  EXPECT_EQ(cy, INT_MIN);
  plot.AddTrackPoint(2000000000, 0, 0);
  EXPECT_EQ(plot.GetZoomCounter(), 1) << "off the plot";
  long wx = 0, wy = 0;
  plot.ClientToWorld(100, 0, wx, wy);
  EXPECT_EQ(wx, 0);  // 100 * 1e-5 truncated
}

TEST_F(PlotTest, WorldAndClientConvertWithTruncation) {
  Probe<CGraphMagnetic_XY> plot;
  Make(plot);
  long cx = 0, cy = 0;
  plot.WorldToClient(-400, -450, cx, cy);  // (100 / 2.5 + 0.5, 100 - 50 / 2.5 + 0.5)
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(cy, 80);
  long wx = 0, wy = 0;
  // Conversions truncate toward zero: 41 * 2.5 = 102.5 gives -397.5, kept as -397; the vertical
  // uses 100 - 79 = 21 rows, 52.5 units.
  plot.ClientToWorld(41, 79, wx, wy);  // -500 + 102.5, -500 + 52.5
  EXPECT_EQ(wx, -397);
  EXPECT_EQ(wy, -447);
}

TEST_F(PlotTest, CrossesAreOredOverTheAxesOnBlack) {
  CGraphMagnetic_XY plot;
  Make(plot);
  // A red centre cross at client (40, 80), where the X axis runs from (20, 80).
  plot.AddCenterPoint(-400, -450, 0);
  plot.AddTrackPoint(-300, -300, 0);  // white cross at (80, 20)
  auto px = [&](int x, int y) { return platform::QRgbToColor(plot.GetSurface()->pixel(x, y)); };
  // Waits for the first paint, seen as red two pixels above the centre cross on its vertical arm,
  // off the cyan axis.
  ASSERT_TRUE(PumpUntil([&] { return plot.GetSurface() && px(40, 78) == RGB(255, 0, 0); }));
  // Crosses are ORed onto the surface: red 255,0,0 over cyan 0,255,255 gives white.
  EXPECT_EQ(px(40, 80), RGB(255, 255, 255)) << "red OR cyan";
  EXPECT_EQ(px(30, 80), RGB(0, 255, 255)) << "axis alone";
  EXPECT_EQ(px(80, 20), RGB(255, 255, 255)) << "track cross";
  EXPECT_EQ(px(150, 50), RGB(0, 0, 0)) << "background";
  plot.Clear();
  ASSERT_TRUE(PumpUntil([&] { return px(40, 78) == RGB(0, 0, 0); }));
}

TEST_F(PlotTest, BadSettingsFilesLeaveTheDefaults) {
  // Fixed seed 7 makes the random bytes the same on every run.
  std::mt19937 rng(7);
  std::string binary(4096, '\0');
  for (char& c : binary) c = static_cast<char>(rng());
  std::string big(1 << 20, 'x');
  big += "GRAPHMAGNETIC_XY:1, 2, 3,\r\n";
  const struct {
    const char* name;
    std::string bytes;
    int ox, oy;
    double scale;
  } table[] = {
      {"empty", "", -500, -500, 2.5},
      {"no key", "GRAPHMAGNETIC_XZ:1, 2, 3,\r\n", -500, -500, 2.5},
      {"truncated", "GRAPHMAGNETIC_XY:-7", -7, -500, 2.5},
      {"two fields", "GRAPHMAGNETIC_XY:-7, 9", -7, 9, 2.5},
      {"binary", binary, -500, -500, 2.5},
      {"key after 999 bytes", big, -500, -500, 2.5},
      {"huge numbers", "GRAPHMAGNETIC_XY:99999999999, -99999999999, 1.5,", INT_MAX, INT_MIN, 1.5},
  };
  // Fields are read in order until one fails and those already read are kept, so "-7" sets only
  // the x origin; numbers past the int range clamp, and a key after a megabyte of filler is not
  // found.
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    WriteFile(dir / "GraphMagnetic_XY.cfg", row.bytes);
    CGraphMagnetic_XY plot;
    EXPECT_EQ(plot.GetOriginX(), row.ox);
    EXPECT_EQ(plot.GetOriginY(), row.oy);
    EXPECT_EQ(plot.GetScale(), row.scale);
  }
}

TEST_F(PlotTest, AFileThatCannotBeWrittenIsIgnored) {
  // A folder in place of the settings file makes the save fail; the zoom still takes effect and
  // the folder is left as it was.
  std::filesystem::create_directory(dir / "GraphMagnetic_XY.cfg");
  CGraphMagnetic_XY plot;
  Make(plot);
  plot.AddTrackPoint(0, 0, 0);
  plot.AddTrackPoint(100, 50, 0);
  plot.ZoomAll();
  EXPECT_EQ(plot.GetScale(), 0.75);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "GraphMagnetic_XY.cfg"));
}

}  // namespace
