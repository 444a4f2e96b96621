// Features as user-format text, read back with Python's csv module.
#include "support/EntityFixture.h"

using namespace entitytest;

namespace {

class UserFormatTest : public EntityTest {
 protected:
  // Csv runs csv_dump.py with the delimiter in single quotes; each row comes back with its fields
  // joined by |.
  std::string Csv(const std::string& file, const std::string& delimiter = ",") {
    int status = -1;
    std::string out = Python("csv_dump.py", Quoted(file) + " '" + delimiter + "'", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  // Format fills an ExportFileFormat with the table, the item list, the separator and whether a
  // header line is written; AngleFormat is always 3.
  static ExportFileFormat Format(const char16_t* table, const char16_t* items, const char16_t* separator = u",",
                                 int head = 1) {
    ExportFileFormat f;
    f.TableName = table;
    f.DefineFormat = items;
    f.ListSeparator = separator;
    f.WriteHead = head;
    f.AngleFormat = 3;
    return f;
  }
};

}  // namespace

// Items are trimmed, the empty one is dropped, and the unknown 无此项 gives an empty column; only the
// plot type is written, one line per vertex, with 坐标x its North, lengths to four places and 纬度 to
// ten.
TEST_F(UserFormatTest, OneLinePerVertexWithTheFeatureValues) {
  auto plot = MakeFeature(*plot_, 1, {u"集体", u"a.jpg", u"2024-03-09", u"[林地]<一级>[乔木]<二级>[][][]"},
                          {{3300000, 500000, 10}, {3300000, 500010, 11}, {3300010, 500010, 12}, {3300010, 500000, 13}});
  auto road = MakeFeature(*road_, 2, {u"中山路", u"7"}, {{3300000, 500000, 1}});
  ASSERT_TRUE(m_.AddEntity(plot.get()));
  ASSERT_TRUE(m_.AddEntity(road.get()));
  auto* menu = dynamic_cast<CEntityAttribute_StepRelationShipMenu*>(plot_->m_Attributes[4]);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(
      m_.ExportEntitiesUserFormat(u"\\Proj\\p.csv", Format(u"地块", u"权属, 周长 ,,坐标x,无此项,面积,纬度,高程,分类")));
  // A cascade value is written as each bracketed step followed by the type's title for that step,
  // spaced apart, so the empty steps add only spaces.
  CString cascade;
  cascade.Format(u"林地 %s 乔木 %s  %s  %s  %s", menu->STEPRELATIONSHIPMENU_STEPTITLE[0],
                 menu->STEPRELATIONSHIPMENU_STEPTITLE[1], menu->STEPRELATIONSHIPMENU_STEPTITLE[2],
                 menu->STEPRELATIONSHIPMENU_STEPTITLE[3], menu->STEPRELATIONSHIPMENU_STEPTITLE[4]);
  const std::string c = cascade.ToUtf8();
  EXPECT_EQ(Csv("Proj/p.csv"),
            "权属|周长|坐标x|无此项|面积|纬度|高程|分类\n"
            "集体|40.0000|3300000.0000||100.0000|30.0000000000|0.0000|" +
                c +
                "\n"
                "集体|40.0000|3300000.0000||100.0000|30.0000000000|1.0000|" +
                c +
                "\n"
                "集体|40.0000|3300010.0000||100.0000|30.0001000000|2.0000|" +
                c +
                "\n"
                "集体|40.0000|3300010.0000||100.0000|30.0001000000|3.0000|" +
                c + "\n");
  // The file starts with the ANSI bytes of 权属, with no byte-order mark before the header.
  EXPECT_EQ(Read("Proj/p.csv").substr(0, 4), CString(u"权属").ToAnsi());
}

// The road is measured along its chain, 5 from (0,0) to (3,4) plus 6 to (3,10), 11 in all without
// closing; the single-vertex pole gets 0 for both.
TEST_F(UserFormatTest, LinesAreMeasuredAlongTheirChainAreasRoundTheirRing) {
  auto road = MakeFeature(*road_, 1, {u"R", u"1"}, {{3300000, 500000, 1}, {3300003, 500004, 2}, {3300003, 500010, 3}});
  auto pole = MakeFeature(*pole_, 2, {u"P", u"1"}, {{3300000, 500000, 1}});
  ASSERT_TRUE(m_.AddEntity(road.get()));
  ASSERT_TRUE(m_.AddEntity(pole.get()));
  ASSERT_TRUE(m_.ExportEntitiesUserFormat(u"\\Proj\\r.csv", Format(u"道路", u"名称,周长", u",", 0)));
  EXPECT_EQ(Csv("Proj/r.csv"), "R|11.0000\nR|11.0000\nR|11.0000\n");
  ASSERT_TRUE(m_.ExportEntitiesUserFormat(u"\\Proj\\q.csv", Format(u"电杆", u"材质;周长;面积", u";", 0)));
  EXPECT_EQ(Csv("Proj/q.csv", ";"), "P|0.0000|0.0000\n");
}

// This type names its own attributes 周长 and 坐标x, yet the computed values win where vertices exist:
// two vertices 2 apart give a perimeter of 2 + 2 = 4; with no vertices 周长 is 0 and 坐标x falls back
// to the attribute text.
TEST_F(UserFormatTest, ComputedKeysReplaceAttributesOfTheirNames) {
  CEntityDictionary d;
  CEntity* odd = AddType(d, u"怪", 2, {{u"周长", ATTRIBUTE_TYPE_TEXT}, {u"坐标x", ATTRIBUTE_TYPE_TEXT}});
  CPointManage m;
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\O.GD", &d));
  auto with = MakeFeature(*odd, 1, {u"mine", u"own x"}, {{3300000, 500000, 1}, {3300000, 500002, 1}});
  auto without = MakeFeature(*odd, 2, {u"mine", u"own x"}, {});
  ASSERT_TRUE(m.AddEntity(with.get()));
  ASSERT_TRUE(m.AddEntity(without.get()));
  // The separator is the two-character @@, so a@b stays one unknown item with an empty column.
  ASSERT_TRUE(m.ExportEntitiesUserFormat(u"\\Proj\\o.txt", Format(u"怪", u"周长@@坐标x@@a@b", u"@@")));
  EXPECT_EQ(CString::FromAnsi(Read("Proj/o.txt")), CString(u"周长@@坐标x@@a@b\r\n"
                                                           u"4.0000@@3300000.0000@@\r\n"
                                                           u"4.0000@@3300000.0000@@\r\n"
                                                           u"0.0000@@own x@@\r\n"));
  // No feature of the type: the header alone, or nothing at all.
  ASSERT_TRUE(m.ExportEntitiesUserFormat(u"\\Proj\\n1.txt", Format(u"无", u"周长")));
  EXPECT_EQ(CString::FromAnsi(Read("Proj/n1.txt")), CString(u"周长\r\n"));
  ASSERT_TRUE(m.ExportEntitiesUserFormat(u"\\Proj\\n2.txt", Format(u"无", u"周长", u",", 0)));
  EXPECT_EQ(Read("Proj/n2.txt"), "");
  // A blank path, a refused overwrite of an existing file and a missing folder each return false;
  // the refused file keeps its contents.
  EXPECT_FALSE(m.ExportEntitiesUserFormat(u"  ", Format(u"无", u"周长")));
  boxes_.Answer(IDNO);
  EXPECT_FALSE(m.ExportEntitiesUserFormat(u"\\Proj\\o.txt", Format(u"无", u"周长")));
  EXPECT_NE(Read("Proj/o.txt").size(), 0u);
  EXPECT_FALSE(m.ExportEntitiesUserFormat(u"\\Nowhere\\x.txt", Format(u"怪", u"周长")));
}
