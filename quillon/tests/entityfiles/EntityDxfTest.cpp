// Features as DXF drawings, read back by GDAL (ogrinfo), ezdxf's recover and
// audit, and the drawing's own group pairs.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "support/EntityFixture.h"

using namespace entitytest;

namespace {

// One TEXT entity's insertion point (groups 10, 20, 30) and its string (group 1).
struct DxfText {
  double x = 0, y = 0, z = 0;
  CString text;
};

// The TEXT entities of a drawing: their 10, 20, 30 and 1 groups.
std::vector<DxfText> Texts(const std::string& bytes) {
  // Splits on CRLF. A trailing CRLF adds no empty line, and a last line without one is still kept:
  // "0\r\nTEXT\r\n" gives "0" and "TEXT".
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  std::vector<DxfText> texts;
  DxfText* current = nullptr;
  // Reads code and value lines in pairs. Codes are right-aligned, e.g. "  0", so their leading
  // spaces are stripped; values are used as they stand.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    std::string code = lines[i];
    code.erase(0, code.find_first_not_of(' '));
    const std::string& value = lines[i + 1];
    // Every group 0 starts a new entity. Only a TEXT gets a record, so the coordinates of other
    // entities are passed over.
    if (code == "0") {
      current = value == "TEXT" ? &texts.emplace_back() : nullptr;
      continue;
    }
    if (!current) continue;
    if (code == "10") current->x = std::stod(value);
    if (code == "20") current->y = std::stod(value);
    if (code == "30") current->z = std::stod(value);
    // The text is decoded as ANSI, the same bytes ogrinfo reads as CP936.
    if (code == "1") current->text = CString::FromAnsi(value);
  }
  return texts;
}

// What dxflib's reader reports of a drawing.
struct DxflibCounts : DL_CreationAdapter {
  // Counted by dxflib's callbacks while DL_Dxf::in reads the file.
  int polylines = 0, vertices = 0, points = 0;
  std::vector<CString> texts;
  void addPolyline(const DL_PolylineData&) override { ++polylines; }
  void addVertex(const DL_VertexData&) override { ++vertices; }
  void addPoint(const DL_PointData&) override { ++points; }
  void addText(const DL_TextData& d) override { texts.push_back(CString::FromAnsi(d.text)); }
};

class DxfTest : public EntityTest {
 protected:
  // Runs ogrinfo from gdal-bin read-only over all layers, reading DXF text as CP936. A nonzero
  // exit fails the test but the output is still returned.
  std::string Ogr(const std::string& file) {
    int status = -1;
    std::string out = Peer("ogrinfo", "gdal-bin", "--config DXF_ENCODING CP936 -ro -al " + Quoted(file), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  // Prints three counts: the audit's errors, its repairs, and the model-space entities. stderr is
  // merged in, so a Python failure shows up in the compared string.
  std::string Audit(const std::string& file) {
    int status = -1;
    return platform::testing::RunCommand(
        "/usr/bin/python3 -c \"import sys;from ezdxf import recover;d,a=recover.readfile(sys.argv[1]);"
        "print(len(a.errors), len(a.fixes), len(d.modelspace()))\" " +
            Quoted(file) + " 2>&1",
        &status);
  }
  // Counts overlapping matches, because each search restarts one past the last hit: "aa" occurs
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(DxfTest, PolylineVariantDrawsFeaturesWithTheirLabels) {
  auto plot = MakeFeature(*plot_, 1, {u"集体", u"", u"2024-03-09", u""},
                          {{3300000, 500000, 10}, {3300000, 500010, 11}, {3300010, 500010, 12}, {3300010, 500000, 13}});
  auto road =
      MakeFeature(*road_, 2, {u"中山路", u"7"}, {{3300000, 500000, 1}, {3300003, 500004, 2}, {3300006, 500000, 3}});
  auto pole = MakeFeature(*pole_, 3, {u"水泥", u"9"}, {{3300020, 500030, 12.3456}, {3300099, 500099, 1}});
  for (CEntity* e : {plot.get(), road.get(), pole.get()}) ASSERT_TRUE(m_.AddEntity(e));
  // All eight option bits, 0x01 to 0x80.
  ASSERT_EQ(m_.ExportEntitiesDxfPolyline(u"\\Proj\\a.dxf", 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80), 1);
  const std::string bytes = Read("Proj/a.dxf");
  // rfind from 0 can only match at offset 0, so this is a prefix check. Extents put east (10)
  // before north (20), and the maximum comes from the pole's second vertex (500099, 3300099).
  EXPECT_EQ(
      bytes.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n500000.0000\r\n20\r\n3300000.0000\r\n9\r\n"
                  "$EXTMAX\r\n10\r\n500099.0000\r\n20\r\n3300099.0000\r\n9\r\n$LIMMIN\r\n10\r\n500000.0000000000\r\n",
                  0),
      0u)
      << bytes.substr(0, 300);
  EXPECT_NE(bytes.find("  0\r\nPOLYLINE\r\n  8\r\n0\r\n 62\r\n     4\r\n 66\r\n     1\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("0\r\nPOINT\r\n  8\r\n0\r\n 62\r\n     11\r\n  6\r\nCONTINUOUS\r\n  10\r\n500030.0000\r\n"),
            std::string::npos);
  // The last 21 bytes are the closing ENDSEC and EOF.
  EXPECT_EQ(bytes.substr(bytes.size() - 21), "  0\r\nENDSEC\r\n0\r\nEOF\r\n");

  const std::vector<DxfText> texts = Texts(bytes);
  struct {
    const char16_t* text;
    double x, y, z;
  } expected[] = {
      {u"集体/2024-03-09", 500005, 3300005, 0},        {u"Length(m):40.0000", 500005, 3300003.85, 0},
      {u"Area(sq.m.):100.0000", 500005, 3300002.7, 0}, {u"Area(ha.):0.0100", 500005, 3300001.55, 0},
      {u"Area(mu):0.1500", 500005, 3300000.4, 0},      {u"中山路", 500004, 3300003, 0},
      {u"Length(m):10.0000", 500004, 3300001.85, 0},   {u"水泥/12.3456", 500030, 3300020, 12.3456},
  };
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, CString(expected[i].text)) << i;
    EXPECT_NEAR(texts[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(texts[i].y, expected[i].y, 1e-6) << i;
    EXPECT_NEAR(texts[i].z, expected[i].z, 1e-6) << i;
  }

  const std::string info = Ogr("Proj/a.dxf");
  EXPECT_NE(info.find("Feature Count: 11"), std::string::npos) << info;  // 2 polylines, 1 point, 8 texts
  EXPECT_NE(info.find("Text (String) = 集体/2024-03-09"), std::string::npos) << info;
  EXPECT_NE(info.find("LINESTRING Z (500000 3300000 1,500004 3300003 2,500000 3300006 3)"), std::string::npos) << info;
  EXPECT_NE(info.find("POINT Z (500030 3300020 12.3456)"), std::string::npos) << info;
  // No errors, no repairs, and 11 entities in model space.
  EXPECT_EQ(Audit("Proj/a.dxf"), "0 0 11\n");
  DxflibCounts counts;
  DL_Dxf dxf;
  ASSERT_TRUE(dxf.in(Host("Proj/a.dxf").string(), &counts));
  EXPECT_EQ(counts.polylines, 2);
  // Seven vertices: four for the plot and three for the road. The pole is drawn as one POINT.
  EXPECT_EQ(counts.vertices, 7);
  EXPECT_EQ(counts.points, 1);
  ASSERT_EQ(counts.texts.size(), std::size(expected));
  EXPECT_EQ(counts.texts[0], CString(u"集体/2024-03-09"));
}

TEST_F(DxfTest, XYVariantPutsNorthFirstWithItsOwnLabels) {
  auto plot = MakeFeature(*plot_, 1, {u"A", u"", u"B", u""}, {{3000, 500, 1}, {3000, 510, 2}, {3010, 510, 3}});
  auto pole = MakeFeature(*pole_, 2, {u"", u"1"}, {{3020, 530, 4}});
  ASSERT_TRUE(m_.AddEntity(plot.get()));
  ASSERT_TRUE(m_.AddEntity(pole.get()));
  ASSERT_EQ(m_.ExportEntitiesDxf(u"\\Proj\\xy.dxf"), 1);
  const std::string bytes = Read("Proj/xy.dxf");
  // In this variant group 10 holds north, so EXTMIN is 3000, 500 and EXTMAX is the pole's 3020,
  // 530.
  EXPECT_NE(bytes.find("9\r\n$EXTMIN\r\n10\r\n3000.0000\r\n20\r\n500.0000\r\n9\r\n$EXTMAX\r\n10\r\n3020.0000\r\n20\r\n"
                       "530.0000\r\n"),
            std::string::npos);
  EXPECT_NE(
      bytes.find("VERTEX\r\n  8\r\n0\r\n 62\r\n     4\r\n  10\r\n3000.0000\r\n  20\r\n500.0000\r\n  30\r\n1.0000\r\n"),
      std::string::npos);
  const std::vector<DxfText> texts = Texts(bytes);
  // Label 1 only, the length and the square metres; a point without label 1 has no text.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, CString(u"A"));
  // The label sits at the centre of the plot's box: north 3000 to 3010 gives 3005, east 500 to 510
  // gives 505.
  EXPECT_NEAR(texts[0].x, 3005, 1e-9);
  EXPECT_NEAR(texts[0].y, 505, 1e-9);
  // The closed triangle's perimeter is 10 + 10 + 14.1421 and its area is 50. The next line steps
  // 1.15 along group 20, which here holds east.
  EXPECT_EQ(texts[1].text, CString(u"Length(m):34.1421"));
  EXPECT_NEAR(texts[1].y, 505 - 1.15, 1e-9);
  EXPECT_EQ(texts[2].text, CString(u"Area(sq.m.):50.0000"));
  EXPECT_NE(Ogr("Proj/xy.dxf").find("POINT Z (3020 530 4)"), std::string::npos);
  EXPECT_EQ(Audit("Proj/xy.dxf"), "0 0 5\n");
}

TEST_F(DxfTest, LabelOptionsFollowTheBits) {
  auto both = MakeFeature(*plot_, 1, {u"A", u"", u"B", u""}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  auto second = MakeFeature(*plot_, 2, {u"", u"", u"C", u""}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  auto none = MakeFeature(*plot_, 3, {u"", u"", u"", u""}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  auto pair = MakeFeature(*plot_, 4, {u"D", u"", u"", u""}, {{0, 0, 0}, {0, 2, 0}});
  auto empty = MakeFeature(*road_, 5, {u"E", u"1"}, {});
  for (CEntity* e : {both.get(), second.get(), none.get(), pair.get(), empty.get()}) ASSERT_TRUE(m_.AddEntity(e));
  // Labels 1 and 2 are joined with "/", and an empty one is left out.
  ASSERT_EQ(m_.ExportEntitiesDxfPolyline(u"\\Proj\\l.dxf", 0x01 | 0x02), 1);
  std::vector<DxfText> texts = Texts(Read("Proj/l.dxf"));
  // The feature without label values gets none; a line without vertices has no place for one.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, CString(u"A/B"));
  EXPECT_EQ(texts[1].text, CString(u"C"));
  EXPECT_EQ(texts[2].text, CString(u"D"));
  // Only label 2, and the measures of an area with two vertices.
  ASSERT_EQ(m_.ExportEntitiesDxfPolyline(u"\\Proj\\m.dxf", 0x02 | 0x04 | 0x08), 1);
  texts = Texts(Read("Proj/m.dxf"));
  // Ten texts: B, C, and a length and area for each of the four features with vertices. The pair
  // closes as 2 + 2 = 4 m with zero area.
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0].text, CString(u"B"));
  EXPECT_EQ(texts[1].text, CString(u"Length(m):6.8284"));
  EXPECT_EQ(texts[2].text, CString(u"Area(sq.m.):2.0000"));
  EXPECT_EQ(texts[3].text, CString(u"C"));
  EXPECT_EQ(texts[8].text, CString(u"Length(m):4.0000"));
  EXPECT_EQ(texts[9].text, CString(u"Area(sq.m.):0.0000"));
  EXPECT_EQ(Audit("Proj/l.dxf"), "0 0 8\n");  // five polylines, one of them empty, three texts
}

TEST_F(DxfTest, EmptyIndexGivesAValidDrawingAndAnswerNoKeepsTheFile) {
  // An empty index writes zero extents and limits.
  ASSERT_EQ(m_.ExportEntitiesDxf(u"\\Proj\\e.dxf"), 1);
  const std::string bytes = Read("Proj/e.dxf");
  EXPECT_NE(bytes.find("$EXTMIN\r\n10\r\n0.0000\r\n20\r\n0.0000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("$LIMMAX\r\n10\r\n0.0000000000\r\n20\r\n0.0000000000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("2\r\nENTITIES\r\n  0\r\nENDSEC\r\n0\r\nEOF\r\n"), std::string::npos);
  EXPECT_NE(Ogr("Proj/e.dxf").find("Feature Count: 0"), std::string::npos);
  EXPECT_EQ(Audit("Proj/e.dxf"), "0 0 0\n");
  // Answering No to the overwrite question returns 0 and leaves the file's bytes unchanged.
  boxes_.Answer(IDNO);
  EXPECT_EQ(m_.ExportEntitiesDxfPolyline(u"\\Proj\\e.dxf", 1), 0);
  EXPECT_EQ(Read("Proj/e.dxf"), bytes);
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"文件\\Proj\\e.dxf已经存在，是否覆盖？"));
  // A folder that does not exist returns 0.
  EXPECT_EQ(m_.ExportEntitiesDxf(u"\\Nowhere\\e.dxf"), 0);
}
