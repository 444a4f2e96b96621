// The feature layer: loading a feature data file (Python's sqlite3 reads
// what it should hold), keeping in step with stored, changed and deleted
// features, drawing probed pixel by pixel at both screen factors, selection
// against shapely, and snapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "LayerSupport.h"
#include "common/FontFolder.h"
#include "gis/EntityAttribute.h"
#include "gis/EntityDictionary.h"
#include "gis/EntityMapLayer.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/FrameServices.h"

using gislayers::Canvas;

namespace {

// north goes into the vertex's North and east into East; DumpLayer reports them as the layer's x
// and y, and the Python dump reads them back as North and East, so the two listings only agree if
// north maps to x.
struct Vertex {
  double north, east;
};

// Appends a feature type with one text attribute, NOTE, to the dictionary's array. The pointer it
// returns stays in that array; the fixture keeps it only to build features of that type.
CEntity* AddType(CEntityDictionary& d, const char16_t* name, int type) {
  auto* e = new CEntity;
  e->m_Head.EntityName = name;
  e->m_Head.Type = type;
  e->StylePoint.strFontName = u"";
  CEntityAttribute* note = CEntityAttribute::CreateByType(ATTRIBUTE_TYPE_TEXT);
  note->m_Head.ATTRIBUTE_NAME = u"NOTE";
  e->m_Attributes.Add(note);
  d.m_Entities.Add(e);
  return e;
}

// Builds a feature of the given type: one copy of each attribute definition, all set to "x", and
// one survey vertex per entry with height 1 and code K. An empty list gives a feature with no
// vertex, as id 5 in the fixture has.
std::unique_ptr<CEntity> Feature(const CEntity& type, long id, const std::vector<Vertex>& vertices) {
  auto e = std::make_unique<CEntity>();
  e->m_Head.EntityName = type.m_Head.EntityName;
  e->m_Head.Type = type.m_Head.Type;
  e->m_Head.EntityID = static_cast<std::int32_t>(id);
  for (INT_PTR k = 0; k < type.m_Attributes.GetSize(); ++k) {
    CEntityAttribute* a = type.m_Attributes[k]->CopyDefinition();
    a->SetValue(u"x");
    e->m_Attributes.Add(a);
  }
  // The pre-increment numbers vertices from 1, so feature 2 with three vertices gets V2_1, V2_2
  // and V2_3.
  int n = 0;
  for (const Vertex& v : vertices) {
    auto* p = new PointGPSData;
    p->North = v.north;
    p->East = v.east;
    p->Height = 1.0;
    p->NAME.Format(u"V%ld_%d", id, ++n);
    p->CODE = u"K";
    p->PointType = POINTTYPE_SURVEY;
    e->m_Vertices.Add(p);
  }
  return e;
}

// Standard error is folded into the output so a failing command's message shows in the assertion
// text.
std::string Shellout(const std::string& command, int* status) {
  return platform::testing::RunCommand(command + " 2>&1", status);
}

// A line of the layer's objects: id, kind, vertex count and extent.
std::string Describe(long id, int kind, INT_PTR n, double x0, double x1, double y0, double y1) {
  // The format matches the Python script's print byte for byte, with three decimals on both sides,
  // so the two dumps compare as plain strings. A point passes its one position as both ends of its
  // extent.
  char line[160];
  std::snprintf(line, sizeof line, "%ld %d %d %.3f %.3f %.3f %.3f\n", id, kind, static_cast<int>(n), x0, x1, y0, y1);
  return line;
}

// Lines are keyed by EntityID in a std::map, so they come out sorted by id whatever the group
// order, as the script's "order by EntityID" does. Two objects with one id leave only the later
// line.
std::string DumpLayer(const CEntityMapLayer& layer) {
  std::map<long, std::string> lines;
  for (INT_PTR g = 0; g < layer.m_arGroup.GetSize(); ++g) {
    const CEntityMapGroup* group = layer.m_arGroup[g];
    for (INT_PTR i = 0; i < group->m_arPointSymbol.GetSize(); ++i) {
      CMapPointSymbol* s = group->m_arPointSymbol[i];
      const xyhCoord p = s->GetPoint();
      // A point symbol reports the count of its m_arPoint but the extent of GetPoint alone, which
      // is why the script keeps only the first point row for kind 0.
      lines[s->EntityID] = Describe(s->EntityID, 0, s->m_arPoint.GetSize(), p.x, p.x, p.y, p.y);
    }
    for (INT_PTR i = 0; i < group->m_arPolyline.GetSize(); ++i) {
      CMapPolyline* s = group->m_arPolyline[i];
      lines[s->EntityID] = Describe(s->EntityID, 1, s->m_arPoint.GetSize(), s->m_MinX, s->m_MaxX, s->m_MinY, s->m_MaxY);
    }
    for (INT_PTR i = 0; i < group->m_arPolygon.GetSize(); ++i) {
      CMapPolygon* s = group->m_arPolygon[i];
      lines[s->EntityID] = Describe(s->EntityID, 2, s->m_arPoint.GetSize(), s->m_MinX, s->m_MaxX, s->m_MinY, s->m_MaxY);
    }
  }
  std::string out;
  for (const auto& [id, line] : lines) out += line;
  return out;
}

// Reads the file without the layer's code. Rows whose name is not among the known types, such as
// the ZZ row one test inserts, and rows with a negative id are skipped. A feature with no point
// rows prints a count of 0 and a zero extent.
const char kPythonDump[] = R"PY(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
known = set(sys.argv[2].split(","))
for eid, name, kind in db.execute("select EntityID, EntityName, Type from EntityIndex order by EntityID"):
    if name.strip() not in known or eid < 0:
        continue
    pts = db.execute("select North, East from Point where EntityID=?", (eid,)).fetchall()
    if not pts:
        print("%d %d 0 0.000 0.000 0.000 0.000" % (eid, kind))
        continue
    if kind == 0:
        pts = pts[:1]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    print("%d %d %d %.3f %.3f %.3f %.3f" % (eid, kind, len(pts), min(xs), max(xs), min(ys), max(ys)))
)PY";

// SetUp builds four types in the order A1, L1, A2, P1 and stores five features, the last a point
// with no vertex. Each test sees the file open through file_.
class EntityLayerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    gislayers::EnsureApp();
    // path_ is a device path that Host() finds under root_/Proj, so the variable must be set
    // before Create resolves it.
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    std::filesystem::create_directories(root_.path() / "Proj");
    a1_ = AddType(dict_, u"A1", 2);
    l1_ = AddType(dict_, u"L1", 1);
    a2_ = AddType(dict_, u"A2", 2);
    p1_ = AddType(dict_, u"P1", 0);
    ASSERT_TRUE(file_.Create(path_, &dict_));
    // ASSERT_TRUE returns from the lambda on failure, which is why it has to return void.
    auto add = [&](const CEntity& type, long id, const std::vector<Vertex>& v) {
      auto f = Feature(type, id, v);
      ASSERT_TRUE(file_.AddEntity(f.get()));
    };
    add(*a1_, 1, {{100, 100}, {100, 200}, {200, 200}, {200, 100}});
    add(*l1_, 2, {{50, 50}, {250, 250}, {260, 240}});
    add(*a2_, 3, {{300, 300}, {300, 320}, {320, 310}});
    add(*p1_, 4, {{150, 160}});
    add(*p1_, 5, {});
  }
  // The file is closed while the device root still points at the temporary directory.
  void TearDown() override {
    file_.Close();
    unsetenv("SUITE_DEVICE_ROOT");
  }
  std::string Host() const { return (root_.path() / "Proj" / "F.GD").string(); }
  // Runs the sqlite3 command-line tool on the host file. The SQL sits inside double quotes, so it
  // must not contain any itself.
  std::string Shell(const std::string& sql) {
    int status = 0;
    EXPECT_TRUE(platform::testing::HaveProgram("sqlite3")) << "sqlite3 (package sqlite3) is missing";
    std::string out = Shellout("sqlite3 '" + Host() + "' \"" + sql + "\"", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  // The script is rewritten on each call. The type names are passed as the set of known names.
  std::string PythonDump() {
    const std::string script = (root_.path() / "dump.py").string();
    std::ofstream(script) << kPythonDump;
    int status = 0;
    std::string out = Shellout("/usr/bin/python3 '" + script + "' '" + Host() + "' A1,L1,A2,P1", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  platform::testing::TempDir root_;
  platform::testing::MessageBoxRecorder boxes_;
  CEntityDictionary dict_;
  // These point into dict_'s array and are never freed here.
  CEntity *a1_ = nullptr, *l1_ = nullptr, *a2_ = nullptr, *p1_ = nullptr;
  CPointManage file_;
  const CString path_ = u"\\Proj\\F.GD";
};

}  // namespace

// Pins what a fresh layer and a fresh group report before any data is loaded. The colours are
// compared as the stored numbers.
TEST(EntityLayer, ConstructorDefaults) {
  CEntityMapLayer layer;
  const MapConfigItem item = layer.GetMapItem();
  EXPECT_EQ(item.Format, 9);
  EXPECT_TRUE(item.LayerName.IsEmpty());
  EXPECT_EQ(item.Visible, 1);
  EXPECT_EQ(item.Select, 1);
  EXPECT_EQ(layer.GetType(), 9);
  EXPECT_FALSE(layer.IsLoad());
  EXPECT_EQ(layer.GetPointManage(), nullptr);
  CEntityMapGroup group(1);
  EXPECT_EQ(group.m_clrSymbol, 13111205u);
  EXPECT_EQ(group.m_nSymbolSize, 3);
  EXPECT_EQ(group.m_clrLine, 4966415u);
  EXPECT_EQ(group.m_clrOutline, 0xFF00FFu);
  EXPECT_EQ(group.m_clrFill, 0xFFFF00u);
}

// Dictionary order is A1, L1, A2, P1. Area groups go to the front one after another, so the loaded
// order starts A2, A1.
TEST_F(EntityLayerFile, LoadsGroupsAreasFirstAndObjectsAsTheFileHoldsThem) {
  // A row of a type the dictionary lacks, stored after the others.
  Shell("insert into EntityIndex (EntityID, EntityName, Type) values (6, 'ZZ', 1);");
  CEntityMapLayer layer;
  gislayers::ProgressRecorder progress;
  MapConfigItem item = layer.GetMapItem();
  // The leading space and the directory are both dropped from the layer name, as the F.GD check
  // below shows.
  item.FullPathName = CString(u" ") + path_;
  layer.SetMapItem(item);
  layer.SetHWND(progress.GetSafeHwnd());
  ASSERT_TRUE(layer.LoadData(&file_));
  EXPECT_TRUE(layer.IsLoad());
  EXPECT_EQ(layer.GetMapItem().LayerName, CString(u"F.GD"));
  std::vector<std::string> order;
  for (INT_PTR g = 0; g < layer.m_arGroup.GetSize(); ++g) order.push_back(layer.m_arGroup[g]->m_strEntityName.ToUtf8());
  EXPECT_EQ(order, (std::vector<std::string>{"A2", "A1", "L1", "P1"}));
  EXPECT_EQ(DumpLayer(layer), PythonDump());
  // Five of six rows shown: the last percentage stays below 100.
  EXPECT_EQ(progress.steps, (std::vector<int>{-1, 0, 16, 33, 50, 66, 83}));

  // Group ranges: the point without a vertex does not count.
  CEntityMapGroup* points = layer.m_arGroup[3];
  // GetRange fills minX, maxX, minY, maxY in that order. For the whole layer that is north 50 from
  // L1 to 320 from A2, and east 50 to 320.
  double a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(points->GetRange(a, b, c, d, FALSE, FALSE));
  EXPECT_EQ(a, 150);
  EXPECT_EQ(d, 160);
  // The layer range covers every group, so it takes in the line from (50, 50) and the area
  // reaching (320, 320).
  ASSERT_TRUE(layer.GetRange(a, b, c, d, 0));
  EXPECT_EQ(a, 50);
  EXPECT_EQ(b, 320);
  EXPECT_EQ(c, 50);
  EXPECT_EQ(d, 320);
}

// Each change is made in the file first and then applied to the layer, and the dump is checked
// against the file after each one.
TEST_F(EntityLayerFile, FollowsStoredChangedAndDeletedFeatures) {
  CEntityMapLayer layer;
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = path_;
  layer.SetMapItem(item);
  ASSERT_TRUE(layer.LoadData(&file_));

  auto added = Feature(*l1_, 7, {{0, 0}, {10, 400}});
  ASSERT_TRUE(file_.AddEntity(added.get()));
  ASSERT_TRUE(layer.AddEntity(added.get()));
  EXPECT_EQ(DumpLayer(layer), PythonDump());
  double a = 0, b = 0, c = 0, d = 0;
  // Feature 7 reaches north 0 and east 400, so both widen the layer range.
  ASSERT_TRUE(layer.GetRange(a, b, c, d, 0));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(d, 400);

  auto changed = Feature(*l1_, 7, {{20, 30}, {40, 50}});
  changed->m_Head.LabelValue1 = u"first";
  changed->m_Head.LabelValue2 = u"second";
  ASSERT_TRUE(file_.UpdateEntity(changed.get()));
  ASSERT_TRUE(layer.UpdateEntity(changed.get()));
  EXPECT_EQ(DumpLayer(layer), PythonDump());
  // After loading, groups stand as A2, A1, L1, P1, so index 2 is L1. Feature 7 is its second
  // polyline, after feature 2.
  CEntityMapGroup* lines = layer.m_arGroup[2];
  EXPECT_EQ(lines->m_arPolyline[1]->m_strLabel1, CString(u"first"));
  EXPECT_EQ(lines->m_arPolyline[1]->m_strLabel2, CString(u"second"));
  // L1's vertices are now north 50, 250, 260, 20, 40 and east 50, 250, 240, 30, 50, so minX is 20
  // and maxY is 250.
  ASSERT_TRUE(lines->GetRange(a, b, c, d, FALSE, FALSE));
  EXPECT_EQ(a, 20);  // recomputed: the old far vertex is gone
  EXPECT_EQ(d, 250);

  // Deleted in the file as the view does it, then removed from the layer.
  Shell("delete from EntityIndex where EntityID=3; delete from Point where EntityID=3;");
  ASSERT_TRUE(layer.RemoveEntity(3));
  EXPECT_EQ(DumpLayer(layer), PythonDump());
  EXPECT_FALSE(layer.m_arGroup[0]->GetRange(a, b, c, d, FALSE, FALSE));  // A2 is empty now
  ASSERT_TRUE(layer.GetRange(a, b, c, d, 0));
  // With A2 gone, the largest north is L1's 260.
  EXPECT_EQ(b, 260);
  // Ids that are not in the layer fail on both remove and update.
  EXPECT_FALSE(layer.RemoveEntity(3));
  auto stranger = Feature(*l1_, 99, {{1, 1}, {2, 2}});
  EXPECT_FALSE(layer.UpdateEntity(stranger.get()));
  // The same feature twice gives two objects.
  ASSERT_TRUE(layer.AddEntity(added.get()));
  // AddEntity does not look for an existing id, so L1 now holds feature 2 and feature 7 twice.
  EXPECT_EQ(lines->m_arPolyline.GetSize(), 3);
  auto unknown = Feature(*l1_, 8, {{1, 1}, {2, 2}});
  unknown->m_Head.EntityName = u"ZZ";
  // A type with no group fails, as does a null feature.
  EXPECT_FALSE(layer.AddEntity(unknown.get()));
  EXPECT_FALSE(layer.AddEntity(nullptr));
}

// The frame manager is created with no dictionary. Loading fails, and the layer neither keeps
// groups nor closes the manager it was given, so the caller can still store points through it.
TEST_F(EntityLayerFile, AFileWithoutDictionaryLeavesTheCallersManagerOpen) {
  file_.Close();
  const CString plain = u"\\Proj\\Plain.PD";
  CPointManage frame;
  ASSERT_TRUE(frame.Create(plain, nullptr));
  CEntityMapLayer layer;
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = plain;
  layer.SetMapItem(item);
  EXPECT_FALSE(layer.LoadData(&frame));
  EXPECT_FALSE(layer.IsLoad());
  EXPECT_EQ(layer.m_arGroup.GetSize(), 0);
  ASSERT_TRUE(frame.IsOpen());
  PointData p;
  p.NAME = u"AFTER";
  p.PointType = POINTTYPE_SURVEY;
  EXPECT_TRUE(frame.AddPoint(p));
  // A layer that opened the file itself closes its own manager.
  EXPECT_FALSE(layer.LoadData(nullptr));
  layer.Close();
  EXPECT_EQ(layer.GetPointManage(), nullptr);
}

// Each statement's query plan is asked of the sqlite3 tool, and the test counts how many plans
// search an index named Index_.
TEST_F(EntityLayerFile, FeatureLookupsByIdentifierSearchAnIndex) {
  // The statements that store, change, delete and reload one feature.
  const char* const lookups[] = {
      "select * from Point where EntityID=4;",
      "delete from [Point] where EntityID=4;",
      "select * from EntityIndex where EntityID='4';",
      "update [EntityIndex] set LabelValue1='a' where EntityID = 4 and EntityName='P1';",
      "select * from [Entity_P1] where EntityID=4;",
  };
  auto planned = [&] {
    std::string plans;
    for (const char* sql : lookups) plans += Shell(std::string("explain query plan ") + sql);
    return plans;
  };
  // Counts every occurrence of the index marker across the joined plans, so five means one index
  // search per statement.
  auto searches = [](const std::string& plans) {
    int n = 0;
    for (size_t at = plans.find("USING INDEX Index_"); at != std::string::npos; at = plans.find("USING INDEX Index_", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(searches(planned()), 5) << planned();
  // A file made before the indexes gets them when it is opened.
  file_.Close();
  Shell("drop index Index_Point; drop index Index_EntityIndex; drop index Index_Entity_P1;");
  ASSERT_EQ(searches(planned()), 0);
  CPointManage reopened;
  ASSERT_TRUE(reopened.Open(path_));
  EXPECT_EQ(searches(planned()), 5) << planned();
  // The test deletes the dictionary that the reopened manager reports, since nothing else here
  // does.
  delete reopened.GetDictionary();
}

// Feature 9 puts a line vertex one unit from the stored point at (150, 160), so both lie in the
// snap box.
TEST_F(EntityLayerFile, SnappingTakesTheLastFeatureWithAVertexInTheBox) {
  // Two features with a vertex near (150, 160): the line's and the point's.
  auto near = Feature(*l1_, 9, {{151, 161}, {400, 400}});
  ASSERT_TRUE(file_.AddEntity(near.get()));
  CEntityMapLayer layer;
  MapConfigItem item = layer.GetMapItem();
  item.FullPathName = path_;
  layer.SetMapItem(item);
  ASSERT_TRUE(layer.LoadData(&file_));
  Canvas canvas(240, 320);
  layer.SetConvert(&canvas.convert);
  SurveyCoord out;
  // The pixel of (150, 160) is passed, and the layer searches around it.
  ASSERT_TRUE(layer.GetCatchCoordinate(canvas.At(150, 160), out));
  // Groups A2, A1, L1, P1: the point of P1 comes last and wins.
  EXPECT_EQ(out.Name, CString(u"P_P1_1"));
  EXPECT_EQ(out.Code, CString(u"K"));
  EXPECT_EQ(out.Coord.x, 150);
  EXPECT_EQ(out.Coord.y, 160);
  // Without the point, the line's first vertex in the box.
  ASSERT_TRUE(layer.RemoveEntity(4));
  ASSERT_TRUE(layer.GetCatchCoordinate(canvas.At(150, 160), out));
  EXPECT_EQ(out.Name, CString(u"L_L1_1"));
  // Nothing lies near that pixel, so the call fails.
  EXPECT_FALSE(layer.GetCatchCoordinate(canvas.At(10, 230), out));
  // Snapping leaves every group's selection empty.
  for (INT_PTR g = 0; g < layer.m_arGroup.GetSize(); ++g) EXPECT_EQ(layer.m_arGroup[g]->m_arSelect.GetSize(), 0);
}

// Selection of the groups: taps widened by kind, then OGR against shapely.
TEST(EntityLayerSelect, TapsWidenByKind) {
  // Each case runs on the same three groups. The size check after each call shows a miss clears
  // the earlier hit instead of keeping it.
  Canvas canvas(240, 320);
  CEntityMapGroup points(0), lines(1), areas(2);
  auto* symbol = new CMapPointSymbol;
  symbol->EntityID = 1;
  symbol->SetPoint(100, 100, 0);  // pixel (100, 220)
  points.AddPointSymbol(symbol);
  auto* line = new CMapPolyline;
  line->EntityID = 2;
  line->AddPoint(0, 50, 0);  // a vertical screen line at x = 50
  line->AddPoint(300, 50, 0);
  lines.AddPolyline(line);
  auto* area = new CMapPolygon;
  area->EntityID = 3;
  area->AddPoint(10, 150, 0);
  area->AddPoint(10, 230, 0);
  area->AddPoint(90, 230, 0);
  area->AddPoint(90, 150, 0);
  areas.AddPolygon(area);
  struct Case {
    CEntityMapGroup* group;
    int x1, y1, x2, y2;
    BOOL hit;
  } cases[] = {
      {&points, 103, 223, 103, 223, TRUE},  {&points, 104, 220, 104, 220, FALSE},
      {&points, 97, 217, 97, 217, TRUE},    {&points, 110, 220, 104, 220, FALSE},  // dx 6: not widened
      {&lines, 52, 100, 52, 100, TRUE},     {&lines, 53, 100, 53, 100, FALSE},
      {&lines, 48, 100, 48, 100, TRUE},     {&lines, 53, 100, 56, 104, FALSE},
      {&areas, 190, 270, 190, 270, TRUE},   // a tap inside the area
      {&areas, 140, 270, 140, 270, FALSE},  // a tap outside: no widening
      {&areas, 120, 200, 160, 240, TRUE},   // over its left edge
  };
  // For the symbol at pixel (100, 220), taps 3 px off on both axes hit and 4 px off miss. For the
  // line at x 50, 2 px either side hits and 3 px misses. A drag is tested as given.
  for (const Case& c : cases) {
    EXPECT_EQ(c.group->SelectEntity(c.x1, c.y1, c.x2, c.y2, &canvas.convert), c.hit)
        << c.group->m_nGeometryType << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(c.group->m_arSelect.GetSize(), c.hit ? 1 : 0);
  }
}

// Draws 200 cases per scale, every fourth a tap. The same rectangles go, in world units, to
// hit_oracle.py, and each answer has to agree with the group's SelectEntity.
TEST(EntityLayerSelect, LinesAndAreasAgreeWithShapely) {
  ASSERT_TRUE(platform::testing::HaveProgram("/usr/bin/python3"));
  // A fixed seed keeps the cases the same on every run.
  std::mt19937 random(72);
  std::uniform_real_distribution<double> coord(0, 200);
  CEntityMapGroup lines(1), areas(2);
  auto* line = new CMapPolyline;
  for (const auto& v : std::vector<Vertex>{{20, 20}, {180, 60}, {60, 120}, {170, 180}}) line->AddPoint(v.north, v.east, 0);
  lines.AddPolyline(line);
  auto* area = new CMapPolygon;
  for (const auto& v : std::vector<Vertex>{{30, 30}, {40, 170}, {110, 120}, {170, 160}, {150, 40}}) area->AddPoint(v.north, v.east, 0);
  areas.AddPolygon(area);
  std::ostringstream input;
  std::vector<int> ours;
  for (double scale : {0.25, 1.0, 3.0}) {
    Canvas canvas(240, 320);
    canvas.convert.SetScale(scale);
    for (int k = 0; k < 200; ++k) {
      // Drag rectangles beyond the tap widening, and taps.
      const bool tap = k % 4 == 0;
      const double n = coord(random), e = coord(random);
      CPoint p1 = canvas.At(n, e), p2 = p1;
      // The drag corner is pushed at least 8 units times the scale past the first, so drags stay
      // clear of the tap widening.
      if (!tap) p2 = canvas.At(n + coord(random) / 4 + 8 * scale, e + coord(random) / 4 + 8 * scale);
      for (CEntityMapGroup* group : {&lines, &areas}) {
        int x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        // The layer is given the bare tap, but the oracle gets a rectangle widened by 2 px on each
        // side for lines only, matching the widening the layer applies.
        if (tap && group == &lines) x1 -= 2, x2 += 2, y1 -= 2, y2 += 2;
        ours.push_back(group->SelectEntity(p1.x, p1.y, p2.x, p2.y, &canvas.convert) ? 1 : 0);
        double maxX = 0, minY = 0, minX = 0, maxY = 0;
        // The smaller pixel corner is read into maxX and minY and the larger into minX and maxY,
        // so the rectangle sent is ordered in world terms.
        canvas.convert.ClientToWorld(std::min(x1, x2), std::min(y1, y2), maxX, minY);
        canvas.convert.ClientToWorld(std::max(x1, x2), std::max(y1, y2), minX, maxY);
        // The polygon goes through its CMapPolyline base so one loop writes both shapes' vertices.
        const CMapPolyline& shape = group == &lines ? *line : static_cast<const CMapPolyline&>(*area);
        input << (group == &lines ? "L " : "A ") << shape.m_arPoint.GetSize();
        for (INT_PTR i = 0; i < shape.m_arPoint.GetSize(); ++i)
          input << ' ' << shape.m_arPoint[i].x << ' ' << shape.m_arPoint[i].y;
        char rect[128];
        // %.17g writes each double with enough digits to read back the same value.
        std::snprintf(rect, sizeof rect, " %.17g %.17g %.17g %.17g\n", minX, maxX, minY, maxY);
        input << rect;
      }
    }
  }
  platform::testing::TempDir dir;
  std::ofstream(dir / "cases.txt") << input.str();
  int status = 0;
  const std::string script = (platform::testing::SourceDir() / "quillon/tests/gislayers/hit_oracle.py").string();
  const std::string out =
      Shellout("/usr/bin/python3 '" + script + "' < '" + (dir / "cases.txt").string() + "'", &status);
  ASSERT_EQ(status, 0) << out;
  std::istringstream answers(out);
  int hits = 0;
  // Answers are read in the order the cases were written. A short reply leaves want at -1, which
  // fails the check.
  for (size_t i = 0; i < ours.size(); ++i) {
    int want = -1;
    answers >> want;
    EXPECT_EQ(ours[i], want) << "case " << i;
    hits += want;
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, static_cast<int>(ours.size()) - 100);
}

// Drawing into pictures at both screen factors.
class EntityLayerDrawing : public ::testing::TestWithParam<int> {
 protected:
  // The screen metrics follow the factor, so at factor 2 the canvas is 480 by 640.
  void SetUp() override {
    gislayers::EnsureApp();
    f_ = GetParam();
    FillScreenMetrics(240 * f_, 320 * f_);
  }
  // Puts back 480 by 640 whatever the factor was.
  void TearDown() override { FillScreenMetrics(480, 640); }
  // One layer with groups as LoadData builds them, without a file.
  static CEntityMapGroup* AddGroup(CEntityMapLayer& layer, int kind, const char16_t* name) {
    auto* g = new CEntityMapGroup(kind);
    g->m_strEntityName = name;
    g->m_strFontName = u"";
    // Areas are inserted at the front and the rest appended, so in the test below the groups end
    // up H, A, L, P.
    if (kind == 2)
      layer.m_arGroup.InsertAt(0, g);
    else
      layer.m_arGroup.Add(g);
    return g;
  }
  int f_ = 1;
};

INSTANTIATE_TEST_SUITE_P(Factors, EntityLayerDrawing, ::testing::Values(1, 2));

// Groups draw in array order, so areas lie under lines and lines under points.
TEST_P(EntityLayerDrawing, AreasUnderLinesUnderPointsWithAndTint) {
  const QRgb background = qRgb(0xb4, 0x7e, 0xd9);
  Canvas canvas(240 * f_, 320 * f_, background);
  CEntityMapLayer layer;
  layer.SetConvert(&canvas.convert);
  CEntityMapGroup* lines = AddGroup(layer, 1, u"L");
  CEntityMapGroup* points = AddGroup(layer, 0, u"P");
  CEntityMapGroup* filled = AddGroup(layer, 2, u"A");
  CEntityMapGroup* hollow = AddGroup(layer, 2, u"H");
  points->m_clrSymbol = RGB(0, 0, 200);
  lines->m_clrLine = RGB(0, 160, 0);
  lines->m_nLineWidth = 1;
  filled->m_clrFill = RGB(0x5c, 0xf3, 0x6a);
  filled->m_clrOutline = RGB(200, 0, 0);
  hollow->m_nFillStyle = 1;
  hollow->m_clrFill = RGB(0, 0, 0);
  hollow->m_clrOutline = RGB(10, 10, 10);
  auto add = [&](CEntity& type, long id, std::vector<Vertex> v) {
    auto feature = Feature(type, id, v);
    ASSERT_TRUE(layer.AddEntity(feature.get()));
  };
  CEntity a, h, l, p;
  a.m_Head.EntityName = u"A", a.m_Head.Type = 2;
  h.m_Head.EntityName = u"H", h.m_Head.Type = 2;
  l.m_Head.EntityName = u"L", l.m_Head.Type = 1;
  p.m_Head.EntityName = u"P", p.m_Head.Type = 0;
  add(a, 1, {{50, 50}, {50, 150}, {150, 150}, {150, 50}});
  add(h, 2, {{160, 160}, {160, 220}, {220, 220}, {220, 160}});
  add(l, 3, {{100, 20}, {100, 180}});
  add(p, 4, {{100, 120}});
  layer.DrawAll(&canvas.dc, 1);

  // The filled area is ANDed into the background channel by channel, for example 0xb4 & 0x5c for
  // red.
  const QRgb tint = qRgb(0xb4 & 0x5c, 0x7e & 0xf3, 0xd9 & 0x6a);
  EXPECT_EQ(canvas.Pixel(canvas.At(70, 70)), tint);
  EXPECT_EQ(canvas.Pixel(canvas.At(130, 100)), tint);
  EXPECT_EQ(canvas.Pixel(canvas.At(70, 50)), qRgb(200, 0, 0));  // outline on top of the tint
  EXPECT_EQ(canvas.Pixel(canvas.At(190, 190)), background);      // fill style 1: outline only
  EXPECT_EQ(canvas.Pixel(canvas.At(190, 160)), qRgb(10, 10, 10));
  EXPECT_EQ(canvas.Pixel(canvas.At(100, 80)), qRgb(0, 160, 0));   // the line over the area
  EXPECT_EQ(canvas.Pixel(canvas.At(100, 120)), qRgb(0, 0, 200));  // the point over the line
  const CPoint sq = canvas.At(100, 120);
  // The symbol is a 6 px square: 3 px up-left of the point is still blue, but 5 px up is not.
  EXPECT_EQ(canvas.image.pixel(sq.x - 3, sq.y - 3), qRgb(0, 0, 200));  // a 6-px square
  EXPECT_NE(canvas.image.pixel(sq.x - 3, sq.y - 5), qRgb(0, 0, 200));
  // Vertex numbers in the outline colour stand below the area's vertices.
  const CPoint v1 = canvas.At(50, 50);
  // At least four pixels of the outline colour must lie in a box below the area's first vertex.
  EXPECT_GT(gislayers::CountColour(canvas.image, CRect(v1.x - 8 * f_, v1.y + 1, v1.x + 8 * f_, v1.y + 16 * f_),
                                   qRgb(200, 0, 0)),
            3);

  // The highlight: a red outline over a tinted fill for the selected area.
  Canvas selected(240 * f_, 320 * f_, background);
  layer.SetConvert(&selected.convert);
  ASSERT_TRUE(layer.SelectEntity(selected.At(70, 70), selected.At(70, 70)));
  ASSERT_TRUE(layer.IsSelected());
  EXPECT_EQ((*layer.GetSelectFIDArray())[0], 1);
  layer.DrawSelectEntity(&selected.dc);
  // The selected area is ANDed with 202, 142, 194 instead of its own fill, and its edge turns pure
  // red.
  EXPECT_EQ(selected.Pixel(selected.At(70, 70)), qRgb(0xb4 & 202, 0x7e & 142, 0xd9 & 194));
  EXPECT_EQ(selected.Pixel(selected.At(70, 150)), qRgb(255, 0, 0));
  // The drawing does not depend on the scale: every feature in view is drawn.
  Canvas far(240 * f_, 320 * f_, background);
  // At scale 50, everything here shrinks to a few pixels, yet the point still shows.
  far.convert.SetScale(50.0);
  layer.SetConvert(&far.convert);
  layer.DrawAll(&far.dc, 1);
  EXPECT_EQ(far.Pixel(far.At(100, 120)), qRgb(0, 0, 200));
}

// Both factors share one device folder, generated and registered once through the static flag. The
// folder is set only while the fonts are registered.
TEST_P(EntityLayerDrawing, GlyphOfAnInstalledSymbolFontElseTheSquare) {
  // The symbol fonts as the dictionary editor installs them, registered from
  // the device's font folder as the program does at start.
  static platform::testing::TempDir device;
  static bool made = false;
  if (!made) {
    const std::filesystem::path fonts = device / "Windows" / "Fonts";
    std::filesystem::create_directories(fonts);
    int status = 0;
    const std::string out =
        Shellout("/usr/bin/python3 '" + (platform::testing::SourceDir() / "tools/symbolfonts/make_symbol_fonts.py").string() +
                "' /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf '" + fonts.string() + "'",
            &status);
    ASSERT_EQ(status, 0) << out;
    setenv("SUITE_DEVICE_ROOT", device.path().c_str(), 1);
    const int registered = RegisterFontFolder(u"\\Windows\\Fonts");
    unsetenv("SUITE_DEVICE_ROOT");
    // The count is whatever the font script writes into the folder.
    ASSERT_EQ(registered, 9);
    made = true;
  }
  // Each call draws one 12-unit blue point symbol of the given face and index on a fresh canvas
  // and returns a copy of the image.
  auto draw = [&](const char16_t* face, int index) {
    Canvas canvas(240 * f_, 320 * f_);
    CEntityMapLayer layer;
    layer.SetConvert(&canvas.convert);
    auto* g = new CEntityMapGroup(0);
    g->m_strEntityName = u"P";
    g->m_strFontName = face;
    g->m_nSymbolIndex = index;
    g->m_nSymbolSize = 12;
    g->m_clrSymbol = RGB(0, 0, 200);
    layer.m_arGroup.Add(g);
    auto* s = new CMapPointSymbol;
    s->SetPoint(150, 100, 0);
    g->AddPointSymbol(s);
    layer.DrawAll(&canvas.dc, 1);
    return canvas.image.copy();
  };
  const QImage glyph = draw(u"Plexaro Default Symbol", 65);
  const QImage missing = draw(u"No Such Symbol Face", 65);
  const QImage low = draw(u"Plexaro Default Symbol", 32);
  const QImage square = draw(u"", 65);
  // An unknown face and index 32 both fall back to the square, pixel for pixel, while index 65 of
  // the installed face draws something else.
  EXPECT_EQ(missing, square);
  EXPECT_EQ(low, square);
  EXPECT_NE(glyph, square);
  // The glyph stands right of and below (point − 10, point − 10).
  const CPoint p = Canvas(240 * f_, 320 * f_).At(150, 100);
  const int blue = gislayers::CountColour(glyph, CRect(p.x - 10, p.y - 10, p.x + 40 * f_, p.y + 40 * f_),
                                          qRgb(0, 0, 200));
  EXPECT_GT(blue, 20);
  // No blue lies left of or above (point − 10, point − 10), so the glyph grows only right and down
  // from there.
  EXPECT_EQ(gislayers::CountColour(glyph, CRect(0, 0, p.x - 10, glyph.height()), qRgb(0, 0, 200)), 0);
  EXPECT_EQ(gislayers::CountColour(glyph, CRect(0, 0, glyph.width(), p.y - 10), qRgb(0, 0, 200)), 0);
}
