// Export by a user-defined format: all 35 columns checked by a Python peer
// (csv, sqlite3, GeoConvert, numpy) in every angle format, and the format
// text's edge cases byte for byte.
#include <cmath>

#include "SurveyFixture.h"

namespace {

const std::string kChecker = (platform::testing::SourceDir() / "quillon/tests/project/user_format_check.py").string();

class UserFormatTest : public SurveyTest {
 protected:
  void SetUp() override {
    SurveyTest::SetUp();
    std::filesystem::create_directories(Host("Proj/Out"));
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
    CString statement;
    // Survey points with fixes: level, tilted past the arcsine's range,
    // rolled 80 and 10 degrees; one with a covariance row and negative
    // coordinates; an input point; a survey point whose fix is missing; a
    // deleted one.
    const struct {
      double pitch, roll;
    } poses[] = {{0, 0}, {10, 85}, {3, 80}, {-4, 10}};
    for (int i = 0; i < 4; ++i) {
      GPSCoordinateData fix = MakeFix(i, 30.5 + i * 0.0123456789, 114.25 + i * 0.0234567891);
      fix.Position.Sensor.Pitch = poses[i].pitch;
      fix.Position.Sensor.Roll = poses[i].roll;
      fix.Position.Base.DistancetoBase = 1234.56789 + i;
      fix.Position.PosState = i % 2 ? u"浮点解" : u"固定解";
      ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
      CString name;
      name.Format(u"测%d", i + 1);
      PointData p = MakePoint(name, POINTTYPE_SURVEY, fix.ID);
      p.Latitude = fix.Position.Position.B;
      p.Longitude = fix.Position.Position.L;
      p.North = -3378000.125 + i;
      ASSERT_TRUE(m_.AddPoint(p));
      if (i == 1) {
        PositionCovariance c{1, 0.001, -0.0002, 0.00035, -0.0002, 0.002, 0.0001, 0.00035, 0.0001, 0.0045};
        ASSERT_TRUE(m_.AddCovariance(fix.ID, c, statement));
      }
    }
    PointData input = MakePoint(u"IN", POINTTYPE_INPUT);
    ASSERT_TRUE(m_.AddPoint(input));
    PointData nofix = MakePoint(u"NF", POINTTYPE_SURVEY, u"20990101_000000.00");
    ASSERT_TRUE(m_.AddPoint(nofix));
  }
  ExportFileFormat AllColumns(int angleFormat) {
    ExportFileFormat f;
    for (INT_PTR i = 0; i < m_.m_ExportTitles.GetSize(); ++i)
      f.DefineFormat += (i ? u"," : u"") + CString(u"[") + m_.m_ExportTitles[i] + u"]";
    f.AngleFormat = angleFormat;
    f.WriteHead = 1;
    return f;
  }
  std::string Export(const CString& define, const CString& separator, int head = 0) {
    ExportFileFormat f;
    f.DefineFormat = define;
    f.ListSeparator = separator;
    f.WriteHead = head;
    EXPECT_TRUE(m_.ExportUserFormat(u"\\Proj\\Out\\u.txt", f));
    return Read("Proj/Out/u.txt");
  }
  CPointManage m_;
};

TEST_F(UserFormatTest, AllColumnsEqualThePythonPeerInEveryAngleFormat) {
  ASSERT_TRUE(platform::testing::HaveProgram("GeoConvert")) << "GeographicLib's GeoConvert is missing";
  for (int angle = 0; angle <= 3; ++angle) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(m_.ExportUserFormat(u" \\Proj\\Out\\all.csv ", AllColumns(angle)));
    int status = -1;
    const std::string out =
        platform::testing::RunCommand("/usr/bin/python3 " + kChecker + " " + Quoted("Proj/Data/Proj.PD") + " " +
                                          Quoted("Proj/Out/all.csv") + " " + std::to_string(angle) + " 1 2>&1",
                                      &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "OK 4\n");
  }
  // The header is the format text itself.
  const std::string text = Read("Proj/Out/all.csv");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), AllColumns(0).DefineFormat.ToAnsi());
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(UserFormatTest, FormatTextEdgeCases) {
  const struct {
    const char16_t* define;
    const char16_t* separator;
    int head;
    const char* first;  // the file up to the end of its first data line
  } cases[] = {
      {u"", u",", 1, "\r\n\r\n"},                                   // no items: empty lines, after the header
      {u"[x],[纬]", u",", 0, "\r\n"},                               // items matching no title
      {u"[点名] [编码]", u" ", 0, "测1 树\r\n"},                    // a space between columns
      {u"[点名][编码]", u"", 0, "测1树\r\n"},                       // no separator
      {u"[协方差Czz],[点名]", u",", 0, "0.0,测1\r\n"},              // covariance missing: 0.0
      {u"[点名],[点名]", u",", 0, "测1,测1\r\n"},                   // twice
      {u"[点名],[编码]\r\nmore", u",", 1, "[点名],[编码]\r\n测1\r\n"},  // header stops at the break
      {u"[点名]@[状态]", u"@", 0, "测1@固定解\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.define).ToUtf8());
    const std::string text = Export(c.define, c.separator, c.head);
    const std::string want = CString::FromUtf8(c.first).ToAnsi();
    EXPECT_EQ(text.substr(0, want.size()), want);
    // Four exported points: four data lines, plus the header.
    size_t lines = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 4u + (c.head ? 1u : 0u));
  }
  // The second point's covariance.
  const std::string cov = Export(u"[协方差Czz],[协方差Cxy]", u",");
  EXPECT_NE(cov.find("\r\n0.0045,-0.0002\r\n"), std::string::npos) << cov;

  // No point passes the filter with a fix: empty, even with a header.
  PointTypeFilterPar inputOnly;
  inputOnly.Survey = 0;
  inputOnly.Input = 1;
  m_.m_PointTypeFilter = inputOnly;
  EXPECT_EQ(Export(u"[点名]", u",", 1), "");

  ExportFileFormat f;
  EXPECT_FALSE(m_.ExportUserFormat(u"  ", f));
  EXPECT_FALSE(m_.ExportUserFormat(u"\\NoFolder\\u.txt", f));
  m_.Close();
  EXPECT_FALSE(m_.ExportUserFormat(u"\\Proj\\Out\\v.txt", f));
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(UserFormatTest, TiltAnglesClampPastTheArcsinesRange) {
  const struct {
    double pitch, roll, tilt, projection;
  } cases[] = {
      {10, 85, 85, 90},         // the sum passes 1: clamped to 90 degrees
      {3, 80, -1, -1},          // exactly 80: the formula for both
      {-4, 10, -1, 80},         // projection 90 - 10
      {0, 0, 0, 90},
  };
  for (const auto& c : cases) {
    double t = 0, p = 0;
    CPointManage::TiltAngles(c.pitch, c.roll, t, p);
    const double sp = std::sin(c.pitch * M_PI / 180), sr = std::sin(c.roll * M_PI / 180);
    const double s = std::asin(std::min(1.0, std::sqrt(sp * sp + sr * sr))) * 180 / M_PI;
    EXPECT_FALSE(std::isnan(t) || std::isnan(p)) << c.roll;
    EXPECT_NEAR(t, c.tilt < 0 ? s : c.tilt, 1e-12) << c.roll;
    EXPECT_NEAR(p, c.projection < 0 ? s : c.projection, 1e-12) << c.roll;
  }
}

TEST_F(UserFormatTest, FormatItemsSplitAsTheEditorDoes) {
  using V = std::vector<CString>;
  EXPECT_EQ(CPointManage::SplitFormatItems(u"[a],,[b],", u","), (V{u"[a]", u"[b]"}));
  EXPECT_EQ(CPointManage::SplitFormatItems(u"[a][b]x", u""), (V{u"[a]", u"[b]", u"x"}));
  EXPECT_EQ(CPointManage::SplitFormatItems(u"[a]::[b]", u"::"), (V{u"[a]", u"[b]"}));
  CString many;
  for (int i = 0; i < 1200; ++i) many += u"[点名],";
  EXPECT_EQ(CPointManage::SplitFormatItems(many, u",").size(), 1000u);
  EXPECT_EQ(m_.FormatColumns(u"[协方差Czz],[点名],[nope],[点名]", u","), (std::vector<int>{34, 0, 0}));
}

}  // namespace
