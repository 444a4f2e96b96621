// The GPX and KML point exports against GDAL, xmllint and gpsbabel, with
// the progress a window receives.
#include <unistd.h>
#include <cmath>
#include <regex>
#include <sstream>

#include "SurveyFixture.h"
#include "common/ProgressDlg.h"
#include "platform/ui.h"
#include "project/KMLFile.h"
#include "support/UiHarness.h"

namespace {

// A hidden window that keeps the progress positions it is sent.
class ProgressRecorder : public CWnd {
 public:
  ProgressRecorder() { CreateEx(0, nullptr, u"progress", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
  ~ProgressRecorder() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND_PROGRESS && lParam == 100) {
      const auto* p = reinterpret_cast<const GPSCommandProgress*>(wParam);
      positions.push_back(p->Done);
      ranges.push_back(p->Total);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> positions, ranges;
};

class GpxKmlTest : public SurveyTest {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    SurveyTest::SetUp();
    std::filesystem::create_directories(Host("Proj/Out"));
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
    CString statement;
    // Survey points with fixes (one at 03:04:59.7), an input point far
    // south, a survey point without a fix, one whose fix row is missing.
    for (int i = 0; i < 5; ++i) {
      GPSCoordinateData fix = MakeFix(i, 30.5 + i * 0.001234567891, 114.25 + i * 0.002);
      if (i == 4) fix.Position.UTCTime = {3, 4, 59.7};
      fix.ID = CPointManage::GPSRowID(fix.Position.UTCDate, fix.Position.UTCTime);
      ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
      CString name;
      name.Format(u"S%d", i + 1);
      PointData p = MakePoint(name, POINTTYPE_SURVEY, fix.ID);
      p.Latitude = fix.Position.Position.B;
      p.Longitude = fix.Position.Position.L;
      ASSERT_TRUE(m_.AddPoint(p));
    }
    PointData input = MakePoint(u"IN", POINTTYPE_INPUT);
    input.Latitude = 29.0;
    ASSERT_TRUE(m_.AddPoint(input));
    PointData nofix = MakePoint(u"NOFIX", POINTTYPE_SURVEY);
    ASSERT_TRUE(m_.AddPoint(nofix));
    PointData lost = MakePoint(u"LOST", POINTTYPE_SURVEY, u"20990101000000");
    ASSERT_TRUE(m_.AddPoint(lost));
  }
  std::string Run(const std::string& program, const std::string& package, const std::string& args) {
    int status = -1;
    std::string out = Peer(program, package, args, &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  CPointManage m_;
};

TEST_F(GpxKmlTest, GpxHoldsTheSurveyPointsWithAFixAndReportsProgress) {
  ProgressRecorder progress;
  ASSERT_TRUE(m_.ExportGPX(u"  \\Proj\\Out\\field.gpx ", progress.GetSafeHwnd()));
  const std::string gpx = Read("Proj/Out/field.gpx");
  EXPECT_NE(gpx.find("<trk><name>field</name>"), std::string::npos) << gpx;
  EXPECT_NE(gpx.find("<time>2014-12-05T03:04:59Z</time>"), std::string::npos) << gpx;
  // Bounds over every row, the input point's latitude too.
  EXPECT_NE(gpx.find("minlat=\"29.00000000000\""), std::string::npos) << gpx;
  Run("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/Out/field.gpx"));

  // GDAL: five points at the written coordinates.
  const std::string info = Run("ogrinfo", "gdal-bin", "-ro -q " + Quoted("Proj/Out/field.gpx") + " track_points");
  std::regex point(R"(POINT \(([-0-9.]+) ([-0-9.]+)\))");
  std::vector<std::pair<double, double>> seen;
  for (auto it = std::sregex_iterator(info.begin(), info.end(), point); it != std::sregex_iterator(); ++it)
    seen.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  ASSERT_EQ(seen.size(), 5u) << info;
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(seen[i].first, 114.25 + i * 0.002, 1e-8);
    EXPECT_NEAR(seen[i].second, 30.5 + i * 0.001234567891, 1e-8);
  }
  // gpsbabel agrees on count and position.
  const std::string csv = Run("gpsbabel", "gpsbabel", "-t -i gpx -f " + Quoted("Proj/Out/field.gpx") + " -o unicsv -F -");
  std::istringstream lines(csv);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) rows += line.find("30.50") != std::string::npos ? 1 : 0;
  EXPECT_EQ(rows, 5) << csv;

  // One message per written point, rising, never past 100.
  ASSERT_EQ(progress.positions.size(), 5u);
  for (size_t i = 1; i < progress.positions.size(); ++i) EXPECT_GT(progress.positions[i], progress.positions[i - 1]);
  EXPECT_LE(progress.positions.back(), 100);
  EXPECT_EQ(progress.positions[0], 100 / 8);  // first row of eight
  for (int r : progress.ranges) EXPECT_EQ(r, 100);

  // An empty path writes nothing and says nothing.
  EXPECT_FALSE(m_.ExportGPX(u"   "));
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(GpxKmlTest, KmlWritesTheFilteredPointsAndAsksBeforeOverwriting) {
  const auto count = [&](const std::string& file) {
    const std::string info = Run("ogrinfo", "gdal-bin", "-ro -so -al " + Quoted(file));
    std::smatch m;
    return std::regex_search(info, m, std::regex("Feature Count: (\\d+)")) ? std::stoi(m[1]) : -1;
  };
  ASSERT_TRUE(m_.ExportKML(u" \\Proj\\Out\\a.kml "));
  EXPECT_EQ(count("Proj/Out/a.kml"), 7);  // every survey point, none of the input points
  PointTypeFilterPar filter;
  filter.Input = 1;
  m_.m_PointTypeFilter = filter;
  ASSERT_TRUE(m_.ExportKML(u"\\Proj\\Out\\b.kml"));
  EXPECT_EQ(count("Proj/Out/b.kml"), 8);
  Run("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/Out/b.kml"));

  const std::string before = Read("Proj/Out/b.kml");
  boxes_.Answer(IDNO);
  EXPECT_FALSE(m_.ExportKML(u"\\Proj\\Out\\b.kml"));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"File \\Proj\\Out\\b.kml already exists, overwrite?"));
  EXPECT_EQ(boxes_.Shown()[0].caption, CString(u"Warning"));
  EXPECT_EQ(Read("Proj/Out/b.kml"), before);
  EXPECT_FALSE(m_.ExportKML(u""));
}

// A device that refuses every byte: the failure surfaces at Close whether the
// document stayed within one block or filled several, and later pieces are
// refused too.
TEST(KmlWriteFailure, AFullDeviceMakesCloseReportFailure) {
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  for (int points : {1, 5000}) {
    SCOPED_TRACE(points);
    CKMLFile kml;
    ASSERT_TRUE(kml.Open(u"/dev/full", 1));
    KmlPlacemark p;
    p.name = u"P";
    p.coordinates.Add(xyhCoord{34.2, 108.9, 400.0});
    int refused = 0;
    for (int i = 0; i < points; ++i) {
      kml.WritePlacemark(&p);
      refused += kml.EndFolder() == 0;
    }
    EXPECT_EQ(points > 1, refused > 0) << "pieces after a failed block are refused";
    EXPECT_EQ(0, kml.Close());
  }
  CKMLFile ok;
  const auto path = std::filesystem::temp_directory_path() / ("kml-write-ok-" + std::to_string(::getpid()) + ".kml");
  ASSERT_TRUE(ok.Open(CString::FromUtf8(path.string()), 1));
  EXPECT_EQ(1, ok.Close());
  std::filesystem::remove(path);
}

}  // namespace
