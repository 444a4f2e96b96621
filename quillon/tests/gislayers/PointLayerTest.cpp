// The survey-point layer: loading from a point data file (the sqlite3 shell
// reads the rows it should hold), de-cluttered drawing into a picture,
// selection and snapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "LayerSupport.h"
#include "gis/PointMapLayer.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/FrameServices.h"

using gislayers::Canvas;

namespace {

constexpr QRgb kFill = qRgb(0, 0, 255);  // the squares' brush (clrOutLine)

// North goes into x and east into y. GetRange, SquareAt and the file rows all use this order.
MapPointItem Item(int id, double north, double east, const char16_t* name = u"", const char16_t* code = u"") {
  MapPointItem p;
  p.ID = id;
  p.Name = name;
  p.Code = code;
  p.x = north;
  p.y = east;
  return p;
}

// Sets a blue outline and red text and points the layer at the canvas's converter, so the canvas
// must outlive every draw of this layer.
struct Layer {
  explicit Layer(Canvas& canvas) {
    MapConfigItem item = layer.GetMapItem();
    item.clrOutLine = static_cast<int32_t>(RGB(0, 0, 255));
    item.clrText = static_cast<int32_t>(RGB(255, 0, 0));
    layer.SetMapItem(item);
    layer.SetConvert(&canvas.convert);
  }
  CPointMapLayer layer;
};

// Whether the square of a point stands at its pixel (its centre is brush).
bool SquareAt(const Canvas& c, double north, double east) { return c.Pixel(c.At(north, east)) == kFill; }

// On the factor 1 picture, At(150, 50) is (50, 170), so the box spans (58, 162) to (158, 178).
// That box sits right of the square, on its row. Every offset is multiplied by g_ScreenMetrics[2].
int RedInLabel(const Canvas& c, double north, double east) {
  const CPoint p = c.At(north, east);
  const int s = g_ScreenMetrics[2];
  return gislayers::CountColour(c.image, CRect(p.x + 8 * s, p.y - 8 * s, p.x + 108 * s, p.y + 8 * s),
                                qRgb(255, 0, 0));
}

}  // namespace

// With no points, GetRange has nothing to report and returns false.
TEST(PointLayer, ConstructorDefaults) {
  CPointMapLayer layer;
  const MapConfigItem item = layer.GetMapItem();
  EXPECT_EQ(item.Format, 5);
  EXPECT_EQ(item.Style, 1);
  EXPECT_EQ(item.Size, 2);
  EXPECT_EQ(item.clrOutLine, 0);
  EXPECT_EQ(item.DisplayField, -1);
  EXPECT_EQ(item.Visible, 1);
  EXPECT_EQ(item.Select, 1);
  EXPECT_EQ(item.Search, 0);
  EXPECT_EQ(layer.GetType(), 8);
  EXPECT_EQ(layer.m_DisplayOption.LastPtCount, 10);
  EXPECT_EQ(layer.GetPointManage(), nullptr);
  double a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(layer.GetRange(a, b, c, d, 0));
}

// SetUp fills the screen metrics for 240 x 320 times the factor. TearDown puts back 480 x 640, so
// the next test starts from the same metrics.
class PointLayerScreens : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    gislayers::EnsureApp();
    f_ = GetParam();
    FillScreenMetrics(240 * f_, 320 * f_);
  }
  void TearDown() override { FillScreenMetrics(480, 640); }
  int f_ = 1;
};

INSTANTIATE_TEST_SUITE_P(Screens, PointLayerScreens, ::testing::Values(1, 2));

TEST_P(PointLayerScreens, OnePointPerCellUntilZoomedIn) {
  Canvas canvas(240 * f_, 320 * f_);
  Layer l(canvas);
  // Pixels (40, 300) and (43, 297) share the cell (5, 37); (48, 300) is the next cell.
  l.layer.AddPoint(Item(1, 20, 40), nullptr);
  l.layer.AddPoint(Item(2, 23, 43), nullptr);
  l.layer.AddPoint(Item(3, 20, 48), nullptr);
  // The layer was built on the canvas's converter, so this draw and the one below both use the
  // canvas's current scale and start.
  l.layer.DrawAll(&canvas.dc, 1);
  EXPECT_TRUE(SquareAt(canvas, 20, 40));   // the earliest of its cell
  EXPECT_FALSE(SquareAt(canvas, 23, 43));  // hidden behind it
  EXPECT_TRUE(SquareAt(canvas, 20, 48));
  // At a quarter of a metre a pixel the two lie 12 pixels apart.
  canvas.Fill(qRgb(255, 255, 255));
  canvas.convert.SetScale(0.25);
  // Taking start (north 0, east 30) as the bottom-left corner, as start (0, 0) is for the unzoomed
  // picture, point 1 lands at (40, 240) on the factor 1 picture. Point 2 lands at (52, 228).
  canvas.convert.SetStartCor(xyhCoord{0, 30, 0});
  l.layer.DrawAll(&canvas.dc, 1);
  EXPECT_TRUE(SquareAt(canvas, 20, 40));
  EXPECT_TRUE(SquareAt(canvas, 23, 43));
}

TEST_P(PointLayerScreens, ShowModesAsOneTable) {
  struct Case {
    const char* what;
    int type;
    const char16_t* code;
    int lastCount;
    int drawn;  // of the four points
  } cases[] = {
      {"all", 0, u"", 10, 4},
      {"codes with AB, case-sensitive", 1, u"AB", 10, 2},
      {"an empty code matches all", 1, u"", 10, 4},
      {"at most two", 2, u"", 2, 2},
      {"lastCount 0 draws none", 2, u"", 0, 0},
  };
  // Each row gets a fresh canvas and layer, so no square from an earlier row survives into the
  // count.
  for (const Case& c : cases) {
    Canvas canvas(240 * f_, 320 * f_);
    Layer l(canvas);
    l.layer.AddPoint(Item(1, 100, 20, u"P1", u"ABC"), nullptr);
    l.layer.AddPoint(Item(2, 100, 60, u"P2", u"xAB"), nullptr);
    l.layer.AddPoint(Item(3, 100, 100, u"P3", u"ab"), nullptr);
    l.layer.AddPoint(Item(4, 100, 140, u"P4", u""), nullptr);
    ViewSettingParameter option;
    option.Type = c.type;
    option.Code = c.code;
    option.LastPtCount = c.lastCount;
    l.layer.SetDisplayOption(option);
    l.layer.DrawAll(&canvas.dc, 1);
    int drawn = 0;
    // The four squares are 40 pixels apart on one row, so de-cluttering cannot hide any of them.
    // The count reflects only the display option.
    for (double east : {20.0, 60.0, 100.0, 140.0}) drawn += SquareAt(canvas, 100, east) ? 1 : 0;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    // For the "AB" row, the two drawn must be P1 (ABC) and P2 (xAB). The code matches anywhere
    // inside a point's code, but not "ab" or an empty code.
    if (c.type == 1 && c.code[0] != 0) {
      EXPECT_TRUE(SquareAt(canvas, 100, 20)) << c.what;
      EXPECT_TRUE(SquareAt(canvas, 100, 60)) << c.what;
    }
  }
}

TEST_P(PointLayerScreens, AddPointWithADcWritesTheNameWhateverTheOption) {
  Canvas canvas(240 * f_, 320 * f_);
  Layer l(canvas);
  ViewSettingParameter codes;
  codes.Content = 1;
  l.layer.SetDisplayOption(codes);
  // Passing a DC makes AddPoint draw the point at once, with its name as the label even though
  // Content asks for codes.
  l.layer.AddPoint(Item(7, 150, 50, u"NAME", u""), &canvas.dc);
  EXPECT_TRUE(SquareAt(canvas, 150, 50));
  EXPECT_GT(RedInLabel(canvas, 150, 50), 0);  // the name
  // The square of an added point is drawn with the layer's own dark red pen.
  const CPoint p = canvas.At(150, 50);
  // The pixel two left of the centre lies on the square's edge.
  EXPECT_EQ(canvas.image.pixel(p.x - 2, p.y), qRgb(136, 0, 0));
  // The next full pass writes the (empty) code.
  canvas.Fill(qRgb(255, 255, 255));
  l.layer.DrawAll(&canvas.dc, 1);
  EXPECT_TRUE(SquareAt(canvas, 150, 50));
  EXPECT_EQ(RedInLabel(canvas, 150, 50), 0);
  // After the full pass, the same edge pixel reads (136, 255, 0). AddPoint and DrawAll therefore
  // leave different edge colours.
  EXPECT_EQ(canvas.image.pixel(p.x - 2, p.y), qRgb(136, 255, 0));
}

TEST(PointLayer, SelectionStopsAfter201AndATapIsOnePixel) {
  Canvas canvas(240, 320);
  Layer l(canvas);
  // Point i gets id 1000 + i at north 100 + i % 20, east 50 + i / 20. For example, i = 209 gives
  // id 1209 at north 109, east 60.
  for (int i = 0; i < 300; ++i) l.layer.AddPoint(Item(1000 + i, 100 + (i % 20), 50 + (i / 20)), nullptr);
  ASSERT_TRUE(l.layer.SelectEntity(CPoint(0, 0), CPoint(239, 319)));
  CArray<long, long>* ids = l.layer.GetSelectFIDArray();
  // The box covers all 300 points, but only 201 ids are kept, in the order the points were added:
  // 1000 through 1200.
  ASSERT_EQ(ids->GetSize(), 201);
  EXPECT_EQ((*ids)[0], 1000);
  EXPECT_EQ((*ids)[200], 1200);
  EXPECT_TRUE(l.layer.IsSelected());

  // A tap at the pixel of (110, 60) covers world north 109..110, east 60..61.
  ASSERT_TRUE(l.layer.SelectEntity(canvas.At(110, 60), canvas.At(110, 60)));
  std::vector<long> tapped;
  for (INT_PTR i = 0; i < ids->GetSize(); ++i) tapped.push_back((*ids)[i]);
  // Points (109|110, 60|61): ids 1000 + (x - 100) + 20 (y - 50).
  EXPECT_EQ(tapped, (std::vector<long>{1209, 1210, 1229, 1230}));
  // A tap on empty ground returns false and leaves nothing selected, so a failed selection
  // replaces the earlier one.
  EXPECT_FALSE(l.layer.SelectEntity(canvas.At(10, 200), canvas.At(10, 200)));
  EXPECT_FALSE(l.layer.IsSelected());
  l.layer.ClearSelectEntity();

  MapConfigItem item = l.layer.GetMapItem();
  item.Select = 0;
  l.layer.SetMapItem(item);
  // With Select set to 0, even a box over the whole picture selects nothing.
  EXPECT_FALSE(l.layer.SelectEntity(CPoint(0, 0), CPoint(239, 319)));
}

TEST(PointLayer, SnappingTakesTheFirstInTheBoxAndHighlightIsRed) {
  Canvas canvas(240, 320);
  Layer l(canvas);
  l.layer.AddPoint(Item(1, 50, 50, u"FAR", u"c0"), nullptr);
  l.layer.AddPoint(Item(2, 103, 52, u"FIRST", u"c1"), nullptr);
  l.layer.AddPoint(Item(3, 100, 50, u"SECOND", u"c2"), nullptr);
  SurveyCoord out;
  // FIRST wins although SECOND lies exactly under the tap. The search takes the earliest added
  // point inside the catch box, and (103, 52) is only 3 pixels north and 2 east of the tap.
  ASSERT_TRUE(l.layer.GetCatchCoordinate(canvas.At(100, 50), out));
  EXPECT_EQ(out.Name, CString(u"FIRST"));
  EXPECT_EQ(out.Code, CString(u"c1"));
  EXPECT_EQ(out.Coord.x, 103);
  EXPECT_FALSE(l.layer.GetCatchCoordinate(canvas.At(200, 200), out));

  // The one-pixel tap at (100, 50) covers SECOND only. FIRST, 3 pixels away, is outside it.
  ASSERT_TRUE(l.layer.SelectEntity(canvas.At(100, 50), canvas.At(100, 50)));
  l.layer.DrawSelectEntity(&canvas.dc);
  const CPoint p = canvas.At(100, 50);
  // The highlight changes the square's centre colour and draws a red edge three pixels left of it.
  EXPECT_EQ(canvas.Pixel(p), qRgb(202, 142, 194));
  EXPECT_EQ(canvas.image.pixel(p.x - 3, p.y), qRgb(255, 0, 0));
}

TEST(PointLayer, HiddenLayerHasNoRangeAndDrawsNothing) {
  Canvas canvas(240, 320);
  Layer l(canvas);
  l.layer.AddPoint(Item(1, 10, 20), nullptr);
  l.layer.AddPoint(Item(2, -5, 40), nullptr);
  double a = 0, b = 0, c = 0, d = 0;
  // The four outputs are min north, max north, min east and max east. Here that is -5, 10, 20 and
  // 40 from the two points.
  ASSERT_TRUE(l.layer.GetRange(a, b, c, d, 0));
  EXPECT_EQ(a, -5);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(c, 20);
  EXPECT_EQ(d, 40);
  MapConfigItem item = l.layer.GetMapItem();
  item.Visible = 0;
  l.layer.SetMapItem(item);
  // A hidden layer reports no range, and its draw leaves no square.
  EXPECT_FALSE(l.layer.GetRange(a, b, c, d, 0));
  l.layer.DrawAll(&canvas.dc, 1);
  EXPECT_FALSE(SquareAt(canvas, 10, 20));
}

// Loading from a point data file on the test's device root.
class PointLayerFile : public ::testing::Test {
 protected:
  // SUITE_DEVICE_ROOT points at the temporary directory, so the device path \Proj\Pts.PD is the
  // file Shell opens under root_/Proj. TearDown removes the variable again.
  void SetUp() override {
    gislayers::EnsureApp();
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    std::filesystem::create_directories(root_.path() / "Proj");
  }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }

  // Every row has code C and height 1.5. Type 1 rows are what the layer loads, while type 0 rows
  // are skipped, as the query and the second test show.
  static PointData Row(const char16_t* name, int type, double north, double east) {
    PointData p;
    p.NAME = name;
    p.CODE = u"C";
    p.North = north;
    p.East = east;
    p.Height = 1.5;
    p.PointType = type;
    return p;
  }
  // The sqlite3 shell's answer, one line a row.
  std::string Shell(const std::string& sql) const {
    // Reads the file the manager wrote with sqlite3 itself, so the expected rows come from the
    // database, not from the layer. The 2>&1 puts any error text into the assertion message.
    const std::string file = (root_.path() / "Proj" / "Pts.PD").string();
    int status = 0;
    EXPECT_TRUE(platform::testing::HaveProgram("sqlite3")) << "sqlite3 (package sqlite3) is missing";
    std::string out = platform::testing::RunCommand("sqlite3 '" + file + "' \"" + sql + "\" 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  platform::testing::TempDir root_;
  platform::testing::MessageBoxRecorder boxes_;
};

TEST_F(PointLayerFile, LoadsTheLiveSurveyPointsAndCountsDeletedRowsInTheProgress) {
  const CString path = u"\\Proj\\Pts.PD";
  {
    CPointManage m;
    ASSERT_TRUE(m.Create(path, nullptr));
    PointData rows[] = {Row(u"S1", 1, 10, 20), Row(u"IN", 0, 11, 21), Row(u"S2", 1, 12, 22),
                        Row(u"S3", 1, 13, 23), Row(u"S4", 1, 14, 24)};
    for (PointData& r : rows) ASSERT_TRUE(m.AddPoint(r));
    // Deleting S2 leaves S1, S3 and S4 as the survey rows the query below returns, those with
    // PointType 1 and DeleteSign 0.
    ASSERT_TRUE(m.DeletePoint(rows[2].ID));
    m.Close();
  }
  Canvas canvas(240, 320);
  CPointMapLayer layer;
  gislayers::ProgressRecorder progress;
  MapConfigItem item = layer.GetMapItem();
  item.Format = 8;
  // LoadData must still find the file despite the trailing space. It names the layer Pts.PD
  // without the space, as the check below shows.
  item.FullPathName = path + u" ";
  layer.SetMapItem(item);
  layer.SetConvert(&canvas.convert);
  // Progress messages go to the recorder's hidden window, which stores the path and the
  // percentages.
  layer.SetHWND(progress.GetSafeHwnd());
  ASSERT_TRUE(layer.LoadData(nullptr));
  EXPECT_TRUE(layer.IsLoad());
  EXPECT_EQ(layer.GetMapItem().LayerName, CString(u"Pts.PD"));
  ASSERT_NE(layer.GetPointManage(), nullptr);

  std::ostringstream got;
  // Each loaded point is written in the same id|name|north|east form, with three decimals, that
  // the query's three columns produce.
  for (INT_PTR i = 0; i < layer.m_arrPoint.GetSize(); ++i) {
    const MapPointItem& p = layer.m_arrPoint[i];
    char coords[64];
    std::snprintf(coords, sizeof coords, "%.3f|%.3f", p.x, p.y);
    got << p.ID << '|' << p.Name.ToUtf8() << '|' << coords << '\n';
  }
  EXPECT_EQ(got.str(), Shell("select ID, NAME, printf('%.3f|%.3f', North, East) from Point where PointType=1 and DeleteSign=0 order by ID;"));
  // Four survey rows read (one deleted): 25, 50, 75, 100 after the path and 0.
  EXPECT_EQ(progress.steps, (std::vector<int>{-1, 0, 25, 50, 75, 100}));
  EXPECT_EQ(progress.path, path);
  const CPoint pixel = canvas.At(10, 20);
  // Loading also gives each point its client pixel through the converter. For (10, 20) on this
  // canvas that is pixel (20, 310).
  EXPECT_EQ(layer.m_arrPoint[0].ClientX, pixel.x);
  EXPECT_EQ(layer.m_arrPoint[0].ClientY, pixel.y);
  // Clear drops the layer's own manager and empties its points.
  layer.Clear();
  EXPECT_EQ(layer.GetPointManage(), nullptr);
  EXPECT_EQ(layer.m_arrPoint.GetSize(), 0);
}

TEST_F(PointLayerFile, TheCallersManagerStaysOpenAndAFileWithoutSurveyPointsGivesFalse) {
  const CString path = u"\\Proj\\Pts.PD";
  CPointManage frame;
  ASSERT_TRUE(frame.Create(path, nullptr));
  PointData input = Row(u"IN", 0, 1, 2);
  ASSERT_TRUE(frame.AddPoint(input));
  CPointMapLayer layer;
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = path;
  layer.SetMapItem(item);
  // With only a type 0 row in the file, LoadData returns false and loads nothing.
  EXPECT_FALSE(layer.LoadData(&frame));
  EXPECT_FALSE(layer.IsLoad());
  EXPECT_EQ(layer.m_arrPoint.GetSize(), 0);

  PointData survey = Row(u"S1", 1, 5, 6);
  ASSERT_TRUE(frame.AddPoint(survey));
  // Once a survey row exists, the layer loads it and uses the caller's manager instead of opening
  // one of its own.
  ASSERT_TRUE(layer.LoadData(&frame));
  EXPECT_EQ(layer.GetPointManage(), &frame);
  layer.Clear();
  layer.Close();
  // The frame goes on storing into its file.
  EXPECT_TRUE(frame.IsOpen());
  PointData later = Row(u"S2", 1, 7, 8);
  EXPECT_TRUE(frame.AddPoint(later));
  // The shell sees both S1 and S2, so the add made after Clear and Close reached the file.
  EXPECT_EQ(Shell("select count(*) from Point where PointType=1;"), "2\n");

  CPointMapLayer empty;
  EXPECT_FALSE(empty.LoadData(&frame));  // no path
}
