// Features written, rewritten and read back, checked through Python's
// sqlite3 module and numpy.
#include "support/EntityFixture.h"

using namespace entitytest;

namespace {

// A 10 by 10 square, North 3300000 to 3300010 and East 500000 to 500010, with heights 10 to 13:
// perimeter 40, area 100.
const std::vector<Vertex> kSquare = {
    {3300000.0, 500000.0, 10.0}, {3300000.0, 500010.0, 11.0}, {3300010.0, 500010.0, 12.0}, {3300010.0, 500000.0, 13.0}};

}  // namespace

// The pole type has a separator between material and height, but only two values are given; the
// row 1|7|水泥|12.5 shows the separator took no column.
TEST_F(EntityTest, SeparatorTakesNoColumnAndValuesKeepTheirColumns) {
  auto pole = MakeFeature(*pole_, 7, {u"水泥", u"12.5"}, {{3300001.5, 500002.5, 30.25}});
  ASSERT_TRUE(m_.AddEntity(pole.get()));
  EXPECT_EQ(Rows("select * from Entity_电杆"), "1|7|水泥|12.5\n");
  std::string index = Rows(
      "select EntityID, EntityName, Type, LabelValue1, LabelValue2, Range_Left, Range_Right, "
      "Range_Top, Range_Bottom, Perimeter, Area from EntityIndex");
  // One vertex gives a zero-sized range: left and right are its East 500002.5, top and bottom its
  // North 3300001.5, and perimeter and area are 0.0.
  EXPECT_EQ(index, "7|电杆|0|水泥||500002.5|500002.5|3300001.5|3300001.5|0.0|0.0\n");
  // Times are local time in the fixed layout, the same twice.
  std::string times = Rows(
      "select CreateTime = UpdateTime, CreateTime GLOB "
      "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' from EntityIndex");
  EXPECT_EQ(times, "1|1\n");
  // The vertex is named from the prefix P, label 1 and its position counted from 1.
  EXPECT_EQ(Rows("select NAME, EntityID, North, East, Height from Point"), "P_水泥_1|7|3300001.5|500002.5|30.25\n");

  // The type name has spaces round it and is still found; a name of spaces alone finds nothing.
  std::unique_ptr<CEntity> back(m_.LoadEntityAttributes(u" 电杆 ", 7));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Head.EntityID, 7);
  EXPECT_EQ(back->m_Head.Type, 0);
  // The separator is not loaded as an attribute, so material and height sit at 0 and 1, the height
  // as the numeric class.
  ASSERT_EQ(back->m_Attributes.GetSize(), 2);
  EXPECT_EQ(back->m_Attributes[0]->GetName(), CString(u"材质"));
  EXPECT_EQ(back->m_Attributes[1]->GetName(), CString(u"高度"));
  EXPECT_EQ(back->m_Attributes[1]->GetValue(), CString(u"12.5"));
  EXPECT_NE(dynamic_cast<CEntityAttribute_Numeric*>(back->m_Attributes[1]), nullptr);
  ASSERT_EQ(back->m_Vertices.GetSize(), 1);
  EXPECT_EQ(back->m_Vertices[0]->NAME, CString(u"P_水泥_1"));
  EXPECT_EQ(m_.LoadEntityAttributes(u"电杆", 8), nullptr);
  EXPECT_EQ(m_.LoadEntityAttributes(u"电杆", -1), nullptr);
  EXPECT_EQ(m_.LoadEntityAttributes(u"  ", 7), nullptr);
  // LoadEntity takes the identifier alone and still fills in the type name.
  std::unique_ptr<CEntity> byId(m_.LoadEntity(7));
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byId->m_Head.EntityName, CString(u"电杆"));
  EXPECT_EQ(m_.LoadEntity(99), nullptr);
}

// The width given as two spaces is stored as the real 0.0, by the add and again by the update; the
// empty name stays empty text.
TEST_F(EntityTest, EmptyNumericIsStoredAsZeroByBothWrites) {
  auto road = MakeFeature(*road_, 1, {u"", u"  "}, {{3300000, 500000, 1}, {3300003, 500004, 2}});
  ASSERT_TRUE(m_.AddEntity(road.get()));
  EXPECT_EQ(Rows("select 名称, typeof(宽度), 宽度 from Entity_道路"), "|real|0.0\n");
  ASSERT_TRUE(m_.UpdateEntity(road.get()));
  EXPECT_EQ(Rows("select 名称, typeof(宽度), 宽度 from Entity_道路"), "|real|0.0\n");
  // Text that is no number is kept as text, never run as SQL.
  road->m_Attributes[1]->SetValue(u"1); drop table Point; --");
  ASSERT_TRUE(m_.UpdateEntity(road.get()));
  auto other = MakeFeature(*road_, 2, {u"x", u"2, 3"}, {});
  ASSERT_TRUE(m_.AddEntity(other.get()));
  EXPECT_EQ(Rows("select 宽度 from Entity_道路 order by EntityID"), "1); drop table Point; --\n2, 3\n");
  // Feature 2 has no vertices, so 2 rows are the first road's pair: the rewrite replaced them and
  // Point still exists.
  EXPECT_EQ(Rows("select count(*) from Point"), "2\n");
}

// Vertex names take the road type's prefix L, label 1 and the position from 1.
TEST_F(EntityTest, VerticesAreNamedByPrefixAndKeepTheirNamesWhenRewritten) {
  auto line =
      MakeFeature(*road_, 3, {u"A", u"4.5"}, {{3300000, 500000, 1}, {3300003, 500004, 2}, {3300006, 500000, 3}});
  ASSERT_TRUE(m_.AddEntity(line.get()));
  EXPECT_EQ(Rows("select NAME from Point order by ID"), "L_A_1\nL_A_2\nL_A_3\n");
  // After a vertex moves and the width changes, the rewrite keeps each name and owner 3; the width
  // 5 reads back as the real 5.0.
  line->m_Vertices[1]->East += 1.0;
  line->m_Attributes[1]->SetValue(u"5");
  ASSERT_TRUE(m_.UpdateEntity(line.get()));
  EXPECT_EQ(Rows("select NAME, EntityID from Point order by ID"), "L_A_1|3\nL_A_2|3\nL_A_3|3\n");
  EXPECT_EQ(Rows("select 宽度 from Entity_道路"), "5.0\n");
  // Label 2 names the vertices when label 1 is empty, the type otherwise.
  auto area = MakeFeature(*plot_, 4, {u"", u"", u"2024-03-09", u""}, kSquare);
  ASSERT_TRUE(m_.AddEntity(area.get()));
  // With every value empty, the type name 地块 takes the label's place.
  auto bare = MakeFeature(*plot_, 5, {u"", u"", u"", u""}, {{3300000, 500000, 1}});
  ASSERT_TRUE(m_.AddEntity(bare.get()));
  EXPECT_EQ(Rows("select NAME from Point where EntityID in (4, 5) order by ID"),
            "S_2024-03-09_1\nS_2024-03-09_2\nS_2024-03-09_3\nS_2024-03-09_4\nS_地块_1\n");
  // measure_check.py must exit 0 and print an ok line for each of features 3, 4 and 5; its output
  // is shown otherwise.
  int status = -1;
  std::string check = Python("measure_check.py", Quoted("Proj/Data/F.GD"), &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_EQ(check, "3 ok\n4 ok\n5 ok\n");
  // The square's index row holds 4 × 10 = 40.0 and 10 × 10 = 100.0.
  EXPECT_EQ(Rows("select Perimeter, Area from EntityIndex where EntityID=4"), "40.0|100.0\n");
}

// A type whose only attribute is a separator has no value column, so its update is refused and the
// file's bytes must not change.
TEST_F(EntityTest, FeatureWithoutValueColumnsCannotBeUpdated) {
  CEntityDictionary d;
  CEntity* flag = AddType(d, u"标志", 0, {{u"分隔", ATTRIBUTE_TYPE_SEPARATOR}});
  CPointManage m;
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\G.GD", &d));
  auto f = MakeFeature(*flag, 1, {}, {{3300000, 500000, 1}});
  ASSERT_TRUE(m.AddEntity(f.get()));
  m.Close();
  const std::string before = Read("Proj/Data/G.GD");
  ASSERT_TRUE(m.Open(u"\\Proj\\Data\\G.GD"));
  EXPECT_FALSE(m.UpdateEntity(f.get()));
  delete m.GetDictionary();
  m.Close();
  EXPECT_EQ(Read("Proj/Data/G.GD"), before);
  // Nor is a feature without a type name or with a negative identifier written.
  f->m_Head.EntityID = -1;
  EXPECT_FALSE(m_.AddEntity(f.get()));
  EXPECT_FALSE(m_.AddEntity(nullptr));
  EXPECT_FALSE(m_.UpdateEntity(nullptr));
}

// Names and values hold quotes and closing brackets; each must come back unchanged through add,
// update, load and a direct read.
TEST_F(EntityTest, QuotesAndBracketsInNamesAndValuesAreStoredUnchanged) {
  CEntityDictionary d;
  CEntity* odd = AddType(d, u"a]b'c", 1, {{u"x'y]", ATTRIBUTE_TYPE_TEXT}, {u"n]", ATTRIBUTE_TYPE_NUMERIC}}, u"x'y]");
  CPointManage m;
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\Q.GD", &d));
  auto f = MakeFeature(*odd, 9, {u"it's [x]", u"2"}, {{3300000, 500000, 1}, {3300001, 500000, 1}});
  ASSERT_TRUE(m.AddEntity(f.get()));
  f->m_Attributes[0]->SetValue(u"O'Neil]");
  ASSERT_TRUE(m.UpdateEntity(f.get()));
  std::unique_ptr<CEntity> back(m.LoadEntityAttributes(u"a]b'c", 9));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->m_Attributes.GetSize(), 2);
  EXPECT_EQ(back->m_Attributes[0]->GetValue(), CString(u"O'Neil]"));
  ASSERT_EQ(back->m_Vertices.GetSize(), 2);
  // The second vertex's name carries the updated first value O'Neil] rather than the one it was
  // added with.
  EXPECT_EQ(back->m_Vertices[1]->NAME, CString(u"L_O'Neil]_2"));
  m.Close();
  EXPECT_EQ(Rows("select EntityName, LabelValue1 from EntityIndex", "Proj/Data/Q.GD"), "a]b'c|O'Neil]\n");
}

TEST_F(EntityTest, AFailedAddOrUpdateLeavesNothingOfItself) {
  auto road = MakeFeature(*road_, 1, {u"R1", u"3"}, {{3300000, 500000, 1}, {3300003, 500004, 2}});
  ASSERT_TRUE(m_.AddEntity(road.get()));
  const std::string index = Rows("select * from EntityIndex");
  // Dropping the road's attribute table makes the next add fail; the index dump and the Point
  // count of 2 must then match the state before it.
  ASSERT_TRUE(m_.m_DB.execDML(CString(u"drop table [Entity_道路];").ToAnsi().c_str()) >= 0);
  auto second = MakeFeature(*road_, 2, {u"R2", u"3"}, {{3300000, 500000, 1}});
  EXPECT_FALSE(m_.AddEntity(second.get()));
  EXPECT_EQ(Rows("select * from EntityIndex"), index);
  EXPECT_EQ(Rows("select count(*) from Point"), "2\n");
  // An update that fails at its vertices undoes its attribute and index rows.
  auto line = MakeFeature(*pole_, 3, {u"木", u"8"}, {{3300000, 500000, 1}});
  ASSERT_TRUE(m_.AddEntity(line.get()));
  const std::string rows =
      Rows("select * from Entity_电杆") + Rows("select * from EntityIndex") + Rows("select * from Point");
  // A trigger aborts each insert into Point, so the update fails on its vertex; all three dumps
  // must equal the snapshot, old material 木 included.
  ASSERT_GE(m_.m_DB.execDML("create trigger refuse before insert on Point begin select raise(abort, 'refused'); end;"),
            0);
  line->m_Attributes[0]->SetValue(u"钢");
  line->m_Vertices[0]->North += 5.0;
  EXPECT_FALSE(m_.UpdateEntity(line.get()));
  EXPECT_EQ(Rows("select * from Entity_电杆") + Rows("select * from EntityIndex") + Rows("select * from Point"), rows);
  // The file is not left inside a transaction.
  EXPECT_TRUE(m_.BeginTransaction());
  EXPECT_TRUE(m_.CommitTransaction());
}

// Each vertex gets its own GPS coordinate record and stores that record's ID as GPSID; a count of
// 2 after the update shows the old rows are replaced, not doubled.
TEST_F(EntityTest, VertexFixesAreStoredAndReplacedOnUpdate) {
  auto line = MakeFeature(*road_, 6, {u"G", u"1"}, {{3300000, 500000, 1}, {3300003, 500004, 2}});
  for (int i = 0; i < 2; ++i) {
    auto* fix = new GPSCoordinateData(MakeFix(10 + i));
    line->m_Vertices[i]->pGPSCoordinate = fix;
    line->m_Vertices[i]->GPSID = fix->ID;
  }
  ASSERT_TRUE(m_.AddEntity(line.get()));
  EXPECT_EQ(Rows("select count(*) from GPSCoordinate"), "2\n");
  ASSERT_TRUE(m_.UpdateEntity(line.get()));
  EXPECT_EQ(Rows("select count(*) from GPSCoordinate"), "2\n");
  // The debug trace lists statements ending in CRLF; the delete of vertex 0's coordinate record by
  // its ID must be among them.
  const std::string trace = Read("Application Data/Debug_PointManage.txt");
  EXPECT_NE(trace.find("delete from [GPSCoordinate] where ID='" + line->m_Vertices[0]->GPSID.ToAnsi() + "';\r\n"),
            std::string::npos)
      << trace;
  std::unique_ptr<CEntity> back(m_.LoadEntityAttributes(u"道路", 6));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->m_Vertices.GetSize(), 2);
  ASSERT_NE(back->m_Vertices[1]->pGPSCoordinate, nullptr);
  EXPECT_EQ(back->m_Vertices[1]->pGPSCoordinate->ID, line->m_Vertices[1]->GPSID);
}
