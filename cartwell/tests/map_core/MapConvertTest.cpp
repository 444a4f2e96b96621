// World/screen conversion and the view state file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "cartwell/MapConvert.h"
#include "map_support/MapTestSupport.h"

namespace {
using maptest::Host;
using platform::testing::TempDir;

// Builds a view through the setters, which apply their range checks.
CMapConvert View(double x, double y, double scale, CRect client) {
  CMapConvert c;
  c.SetStartCor(xyhCoord{x, y, 0});
  c.SetScale(scale);
  c.SetClientRect(client);
  return c;
}

// Each case is start coordinate, scale, world point and expected pixel, in a 240 by 320 client
// area. A world distance divided by scale gives pixels: case 2 gives (1010-1000)/0.5 = 20 columns,
// and 320 - (2010-2000)/0.5 = 300 rows. The last case saturates at ±2^30.
TEST(MapConvertTransform, Table) {
  struct Case {
    double x0, y0, s;
    double wx, wy;
    long px, py;
  } cases[] = {
      {0, 0, 1.0, 0, 0, 0, 320},            // fresh view: origin at bottom-left
      {1000, 2000, 0.5, 1010, 2010, 20, 300},
      {0, 0, 1.0, -0.7, -0.7, 0, 321},      // column -0.2 truncates toward zero
      {0, 0, 1e-6, 1e12, 1e12, 1073741824L, -1073741824L},  // saturated, defined
  };
  for (const Case& c : cases) {
    CMapConvert v;
    // Fields are written directly, so the setters' checks do not alter the case values.
    v.m_GraphPar.StartCor = xyhCoord{c.x0, c.y0, 0};
    v.m_GraphPar.Scale = c.s;
    v.SetClientRect(CRect(0, 0, 240, 320));
    long px = 0, py = 0;
    v.WorldToClient(c.wx, c.wy, px, py);
    EXPECT_EQ(px, c.px) << c.wx;
    EXPECT_EQ(py, c.py) << c.wx;
  }
  CMapConvert fresh;
  fresh.SetClientRect(CRect(0, 0, 240, 320));
  double x = 0, y = 320;
  // ClientToWorld overwrites its arguments with the world coordinates.
  fresh.ClientToWorld(x, y);  // in place: column 0, row 320
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  // 20.9 and 300.9 become 20 and 300, which map back to 1010 and 2010 in the case-2 view.
  double a = 20.9, b = 300.9;  // truncated before converting
  CMapConvert v = View(1000, 2000, 0.5, CRect(0, 0, 240, 320));
  v.ClientToWorld(a, b);
  EXPECT_DOUBLE_EQ(a, 1010.0);
  EXPECT_DOUBLE_EQ(b, 2010.0);
}

TEST(MapConvertTransform, LengthsAndTinyScale) {
  CMapConvert v = View(0, 0, 0.5, CRect(0, 0, 240, 320));
  // 10.2 / 0.5 = 20.4 truncates to 20 pixels, and 20 pixels * 0.5 = 10 world units.
  EXPECT_EQ(v.GetScreenLength(10.2), 20);
  EXPECT_DOUBLE_EQ(v.GetSurveyLength(20), 10.0);
  v.m_GraphPar.Scale = 1e-8;  // only possible through SetGraphPar or a file
  long px = 5, py = 5;
  v.WorldToClient(3, 3, px, py);
  // At this scale the test expects pixel 0, 0 and zero lengths instead of overflowing values.
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  EXPECT_EQ(v.GetScreenLength(100), 0);
  EXPECT_EQ(v.GetSurveyLength(100), 0.0);
}

TEST(MapConvertSetters, Limits) {
  struct Case {
    double scale;
    double expect;
  } cases[] = {{1e-6, 1e-6}, {1e6, 1e6}, {9.9e-7, 1.0}, {1.0000001e6, 1.0}, {NAN, 1.0}};
  for (const Case& c : cases) {
    CMapConvert v;
    v.SetScale(c.scale);
    EXPECT_EQ(v.GetScale(), c.expect) << c.scale;
  }
  CMapConvert v;
  // |x| above 1e11 resets x to 0, while exactly ±1e11 is accepted.
  v.SetStartCor(xyhCoord{2e11, 5, 1});
  EXPECT_EQ(v.GetStartCor().x, 0.0);
  v.SetStartCor(xyhCoord{1e11, -1e11, 1});  // bounds accepted
  EXPECT_EQ(v.GetStartCor().x, 1e11);
  v.SetClientRect(CRect(10, 10, 5, 5));  // stored unnormalised
  EXPECT_EQ(v.GetClientRect().right, 5);
}

class MapConvertFile : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, so files never leak between tests.
  TempDir dir;
  std::filesystem::path File() const { return dir / "MapConvert.cfg"; }
};

TEST_F(MapConvertFile, WritesTheTreeInOrder) {
  CMapConvert v;
  v.m_strConfigPath = Host(dir.path());
  v.SetStartCor(xyhCoord{3000000.12346, 500000.5, 12.25});
  v.SetScale(0.123456789);
  v.SetBackGroundColor(RGB(255, 0, 0));  // saves
  const std::string text = maptest::ReadFile(File());
  // rfind at position 0 checks that the file starts with the XML declaration and CR LF.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << text;
  // Coordinates are written with four decimals and scale with eight: 3000000.12346 becomes
  // 3000000.1235 and 0.123456789 becomes 0.12345679.
  const char* order[] = {"<HEAD>", "<MapConfig>", "<Ver>1.0.1.1</Ver>", "<StartCor>", "<Coorx>3000000.1235</Coorx>",
                         "<Coory>500000.5000</Coory>", "<Coorh>12.2500</Coorh>", "</StartCor>",
                         "<Scale>0.12345679</Scale>", "<BackGround>255</BackGround>"};
  // at moves to each match, so the pieces must appear in this order.
  size_t at = 0;
  for (const char* piece : order) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\n" << text;
    at = found;
  }
  if (!platform::testing::HaveProgram("xmllint")) FAIL() << "xmllint (libxml2-utils) is needed";
  int status = -1;
  platform::testing::RunCommand("xmllint --noout '" + File().string() + "'", &status);
  EXPECT_EQ(status, 0);

  CMapConvert back;
  // SetConfigPath also reads the file, so back holds the saved values.
  back.SetConfigPath(Host(dir.path()));
  EXPECT_NEAR(back.GetStartCor().x, 3000000.1235, 1e-9);
  EXPECT_NEAR(back.GetScale(), 0.12345679, 1e-12);
  // RGB(255, 0, 0) is 255 as a COLORREF.
  EXPECT_EQ(back.GetBackGroundColor(), 255u);
}

TEST_F(MapConvertFile, ReadsHandWrittenVariants) {
  struct Case {
    const char* body;
    int result;
    double x, y, h, scale;
    COLORREF colour;
  } cases[] = {
      // start beyond 1e11 resets x and y, keeps h
      {"<HEAD><MapConfig><Ver>1</Ver><StartCor><Coorx>2e11</Coorx><Coory>7</Coory><Coorh>3</Coorh></StartCor>"
       "<Scale>2</Scale><BackGround>16777215</BackGround></MapConfig></HEAD>",
       1, 0, 0, 3, 2, 0xFFFFFF},
      // no StartCor: the start stays, scale and colour still read
      {"<HEAD><MapConfig><Scale>0.25</Scale><BackGround>-1</BackGround></MapConfig></HEAD>", 1, 10, 20, 0, 0.25,
       0xFFFFFFFFu},
      // a damaged scale keeps the previous one; non-numbers read 0
      {"<HEAD><MapConfig><StartCor><Coorx>abc</Coorx></StartCor><Scale>0</Scale></MapConfig></HEAD>", 1, 0, 20, 0,
       4, 0xFFFFFF},
      {"<HEAD><MapConfig><Scale>-3</Scale></MapConfig></HEAD>", 1, 10, 20, 0, 4, 0xFFFFFF},
      // forward only: Scale before StartCor is passed over once StartCor is found
      {"<HEAD><MapConfig><Scale>9</Scale><StartCor><Coorx>1</Coorx></StartCor></MapConfig></HEAD>", 1, 1, 20, 0, 4,
       0xFFFFFF},
      {"<HEAD><Other/></HEAD>", 0, 10, 20, 0, 4, 0xFFFFFF},
      {"<ROOT/>", 0, 10, 20, 0, 4, 0xFFFFFF},
  };
  // Every case runs under C and under a locale with a decimal comma, so reading and writing must
  // not follow the locale.
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    const char* set = std::setlocale(LC_ALL, locale);
    // A missing non-C locale is reported and skipped rather than run under the wrong settings.
    if (!set && std::string(locale) != "C") {
      ADD_FAILURE() << "locale " << locale << " is missing";
      continue;
    }
    for (const Case& c : cases) {
      maptest::WriteFile(File(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + c.body);
      CMapConvert v;
      // Start 10, 20, 0 and scale 4 show which values a file leaves alone.
      v.SetStartCor(xyhCoord{10, 20, 0});
      v.SetScale(4);
      v.m_strConfigPath = Host(dir.path());
      EXPECT_EQ(v.ConfigRead(), c.result) << c.body;
      EXPECT_EQ(v.GetStartCor().x, c.x) << c.body;
      EXPECT_EQ(v.GetStartCor().y, c.y) << c.body;
      EXPECT_EQ(v.GetStartCor().h, c.h) << c.body;
      EXPECT_EQ(v.GetScale(), c.scale) << c.body;
      EXPECT_EQ(v.GetBackGroundColor(), c.colour) << c.body;
    }
    // writing under the locale still gives C numbers
    CMapConvert w;
    w.m_strConfigPath = Host(dir.path());
    w.SetScale(0.5);
    ASSERT_EQ(w.ConfigSave(), 1);
    EXPECT_NE(maptest::ReadFile(File()).find("<Scale>0.50000000</Scale>"), std::string::npos);
  }
  // Restores the C locale, so later tests do not inherit the German one.
  std::setlocale(LC_ALL, "C");
}

TEST_F(MapConvertFile, MissingFileAndChangeTest) {
  CMapConvert v;
  v.m_strConfigPath = Host(dir.path());
  // Without a file, ConfigRead returns 0 and the state is unchanged.
  EXPECT_EQ(v.ConfigRead(), 0);
  EXPECT_EQ(v.IsGraphParChanged(), 0);
  v.SetClientRect(CRect(0, 0, 100, 100));
  EXPECT_EQ(v.IsGraphParChanged(), 0);  // the client rectangle takes no part
  EXPECT_FALSE(std::filesystem::exists(File()));
  v.m_GraphPar.BackGroundColor = 0;
  // A change is reported and saved once: the first call returns 1 and writes the file, and the
  // next finds nothing new.
  EXPECT_EQ(v.IsGraphParChanged(), 1);
  EXPECT_EQ(v.IsGraphParChanged(), 0);
  EXPECT_TRUE(std::filesystem::exists(File()));
  v.m_GraphPar.StartCor.h += 5e-5;  // below the height tolerance
  EXPECT_EQ(v.IsGraphParChanged(), 0);
  // 2e-7 on x is above the x tolerance, unlike 5e-5 on h.
  v.m_GraphPar.StartCor.x += 2e-7;
  EXPECT_EQ(v.IsGraphParChanged(), 1);

  CMapConvert copy = v;  // copies folder, current and saved state
  EXPECT_EQ(copy.m_strConfigPath, v.m_strConfigPath);
  EXPECT_EQ(copy.IsGraphParChanged(), 0);
}

}  // namespace
