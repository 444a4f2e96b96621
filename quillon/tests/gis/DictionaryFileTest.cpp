// Quillon's dictionary through the shared reader and writer: every kind and
// value, the hand-made files of the edge cases, bad input, failed saves and
// the copy kept inside a feature data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "GisSupport.h"
#include "gis/EntityDictionary.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"

namespace fs = std::filesystem;
using namespace gistest;

namespace {

// Each test gets its own temporary folder; Write puts raw bytes in a file under it and returns
// that path.
class DictionaryFileTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    WriteBytes(p, bytes);
    return p;
  }
  platform::testing::TempDir dir_;
};

// dynamic_cast gives null when the attribute is of another kind, so each ASSERT_NE after a call
// also checks the kind read from the file.
template <class T>
const T* AttributeAs(const CEntityDictionary& d, int entity, int attribute) {
  return dynamic_cast<const T*>(d.m_Entities[entity]->m_Attributes[attribute]);
}

}  // namespace

TEST_F(DictionaryFileTest, FixtureReadsEveryKindAndWritesTheFormat) {
  fs::path hand = Write("hand.xdic", FixtureBytes());
  CEntityDictionary d;
  ASSERT_TRUE(d.Load(HostPath(hand)));
  ASSERT_EQ(d.m_Entities.GetSize(), 3);
  EXPECT_EQ(d.m_Version, CString(u"2.1"));
  // The tip holds & and angle brackets, which the file carries as escapes.
  EXPECT_EQ(d.m_Tip, CString(u"测试字典 & <样例>"));
  const CEntity* pole = d.m_Entities[0];
  EXPECT_EQ(pole->StylePoint.strFontName, CString(u"Plexaro Transport Symbol"));
  EXPECT_EQ(pole->StylePoint.nSize, 16);
  ASSERT_EQ(pole->m_Attributes.GetSize(), 8);
  const auto* menu = AttributeAs<CEntityAttribute_Menu>(d, 0, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->MENU_ARRAY.GetSize(), 3);
  EXPECT_EQ(menu->MENU_ARRAY[2], CString(u"钢管"));
  const auto* height = AttributeAs<CEntityAttribute_Numeric>(d, 0, 1);
  ASSERT_NE(height, nullptr);
  // Reals keep their fractions.
  EXPECT_DOUBLE_EQ(height->NUMERIC_DEFAULT, 2.5);
  EXPECT_DOUBLE_EQ(height->NUMERIC_AUTOINCREASE_SETP, 0.5);
  EXPECT_DOUBLE_EQ(height->NUMERIC_MIN, -0.5);
  EXPECT_DOUBLE_EQ(AttributeAs<CEntityAttribute_Numeric>(d, 1, 0)->NUMERIC_DEFAULT, -0.5);
  EXPECT_NE(AttributeAs<CEntityAttribute_DateTime>(d, 0, 3), nullptr);
  const auto* time = AttributeAs<CEntityAttribute_DateTime>(d, 0, 4);
  ASSERT_NE(time, nullptr);
  // A time attribute is a DateTime object told apart by the TIME type, here with DATE_FORMAT 1.
  EXPECT_EQ(time->GetType(), ATTRIBUTE_TYPE_TIME);
  EXPECT_EQ(time->DATE_FORMAT, 1);
  const auto* place = AttributeAs<CEntityAttribute_StepRelationShipMenu>(d, 0, 7);
  ASSERT_NE(place, nullptr);
  ASSERT_EQ(place->m_Items.GetSize(), 3);
  // Cascade items keep their parent, text and level; item 2 is a third-level entry under its
  // parent.
  EXPECT_EQ(place->m_Items[2].Parent, CString(u"武汉"));
  EXPECT_EQ(place->m_Items[2].Text, CString(u"洪山"));
  EXPECT_EQ(place->m_Items[2].Step, 3);
  EXPECT_EQ(d.m_Entities[2]->StylePlane.clrFill, 12345u);

  // The independent reader sees what the model holds, in the hand file and
  // in the file Quillon writes.
  bool ok = false;
  std::string error;
  // PythonDump parses the file apart from Quillon. Comparing it with ModelDump of the loaded model
  // checks the reader, and comparing it with the dump of the saved file checks the writer.
  std::string handDump = PythonDump(hand, &ok, &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(handDump, ModelDump(d));
  fs::path saved = dir_ / "saved.xdic";
  ASSERT_TRUE(d.Save(HostPath(saved)));
  std::string lint;
  EXPECT_TRUE(XmllintAccepts(saved, &lint)) << lint;
  EXPECT_EQ(PythonDump(saved, &ok, &error), handDump) << error;

  // Byte form: declaration and CR LF, empty elements, escapes, reals.
  std::string bytes = ReadBytes(saved);
  // Dictionaries are declared GB2312, unlike the UTF-8 format list file.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<LEXICOR>", 0), 0u);
  EXPECT_NE(bytes.find("<ATTRIBUTE_NOTE/>"), std::string::npos);
  EXPECT_NE(bytes.find("A&lt;B"), std::string::npos);
  // Reals are written with six decimals, so 2.5 becomes 2.500000.
  EXPECT_NE(bytes.find("<NUMERIC_DEFAULT>2.500000</NUMERIC_DEFAULT>"), std::string::npos);
  // Menu items are each followed by ';', the last one included. The Chinese text is compared after
  // conversion to the GBK code page the file uses.
  EXPECT_NE(bytes.find(platform::ToMultiByte(u"<MENU_ARRAY>水泥;木头;钢管;</MENU_ARRAY>", CP_GBK)),
            std::string::npos);
  // A cascade item is written as parent, text and level separated by commas; the parent here is
  // empty, which gives the leading comma.
  EXPECT_NE(bytes.find(platform::ToMultiByte(u"<STEPRELATIONSHIPMENU_MENU>,湖北,1<", CP_GBK)), std::string::npos);

  // Read back and written again: the same bytes.
  CEntityDictionary again;
  ASSERT_TRUE(again.Load(HostPath(saved)));
  fs::path twice = dir_ / "twice.xdic";
  ASSERT_TRUE(again.Save(HostPath(twice)));
  // Loading the saved file and saving it again gives identical bytes.
  EXPECT_EQ(ReadBytes(twice), bytes);
}

namespace {

struct EdgeCase {
  const char* what;
  std::u16string body;
  std::function<void(const CEntityDictionary&)> check;
};

// Builds one ATTRIBUTE with the name, a one-character type, an empty note, both entry modes 0 and
// the given style block. The type must be 0 to 9 to fit that one character.
std::u16string Attribute(const std::u16string& name, int type, const std::u16string& block) {
  return u"<ATTRIBUTE><ATTRIBUTE_NAME>" + name + u"</ATTRIBUTE_NAME><ATTRIBUTE_TYPE>" +
         std::u16string(1, static_cast<char16_t>(u'0' + type)) +
         u"</ATTRIBUTE_TYPE><ATTRIBUTE_NOTE/><ATTRIBUTE_ENTER_CREATE>0</ATTRIBUTE_ENTER_CREATE>"
         u"<ATTRIBUTE_ENTER_UPDATE>0</ATTRIBUTE_ENTER_UPDATE>" +
         block + u"</ATTRIBUTE>";
}

// A minimal LEXICOR with an empty-valued HEAD around one ENTITY; WithAttributes adds the name F,
// type 0 and an ATTRIBUTELIST.
std::u16string OneFeature(const std::u16string& inner) {
  return u"<LEXICOR><HEAD><VERSION>1</VERSION><TIP/></HEAD><ENTITY>" + inner + u"</ENTITY></LEXICOR>";
}

std::u16string WithAttributes(const std::u16string& attributes) {
  return OneFeature(u"<ENTITY_NAME>F</ENTITY_NAME><ENTITY_TYPE>0</ENTITY_TYPE><ATTRIBUTELIST>" + attributes +
                    u"</ATTRIBUTELIST>");
}

// Copies the items of the first feature's first attribute when that attribute is a menu, and
// returns an empty array otherwise.
CStringArray MenuItems(const CEntityDictionary& d) {
  CStringArray items;
  if (auto* m = dynamic_cast<const CEntityAttribute_Menu*>(d.m_Entities[0]->m_Attributes[0]))
    items.Copy(m->MENU_ARRAY);
  return items;
}

}  // namespace

TEST_F(DictionaryFileTest, HandMadeFilesReadAsTheirOrderAllows) {
  std::u16string many = u"<LEXICOR><HEAD/>";
  // 10,001 features, one more than the 10,000 that Load keeps.
  for (int i = 0; i < 10001; ++i) many += u"<ENTITY><ENTITY_NAME>E</ENTITY_NAME></ENTITY>";
  many += u"</LEXICOR>";
  // Each body is encoded by GbkDocument and loaded. A point style under a line feature is ignored,
  // so the size stays at its default of 12.
  const std::vector<EdgeCase> cases = {
      {"note before name", OneFeature(u"<ENTITY_NOTE>N</ENTITY_NOTE><ENTITY_NAME>A</ENTITY_NAME>"),
       [](const CEntityDictionary& d) {
         // Children are read in a set order. The name is found after the note, and the note before
         // it is not read.
         EXPECT_EQ(d.m_Entities[0]->m_Head.EntityName, CString(u"A"));
         EXPECT_EQ(d.m_Entities[0]->m_Head.Note, CString());
       }},
      {"type after the style block",
       OneFeature(u"<ENTITY_STYLE_LINE><ENTITY_STYLE_LINE_WIDTH>7</ENTITY_STYLE_LINE_WIDTH></ENTITY_STYLE_LINE>"
                  u"<ENTITY_TYPE>1</ENTITY_TYPE>"),
       [](const CEntityDictionary& d) {
         EXPECT_EQ(d.m_Entities[0]->m_Head.Type, 1);
         // The style block comes before ENTITY_TYPE, so it is skipped and the line width keeps its
         // default of 1.
         EXPECT_EQ(d.m_Entities[0]->StyleLine.nWidth, 1);
       }},
      {"a line carrying a point style",
       OneFeature(u"<ENTITY_TYPE>1</ENTITY_TYPE><ENTITY_STYLE_POINT><ENITTY_STYLE_POINT_SIZE>30"
                  u"</ENITTY_STYLE_POINT_SIZE></ENTITY_STYLE_POINT>"),
       [](const CEntityDictionary& d) { EXPECT_EQ(d.m_Entities[0]->StylePoint.nSize, 12); }},
      {"another root name",
       u"<DICT><HEAD><VERSION>9</VERSION></HEAD><ENTITY><ENTITY_NAME>X</ENTITY_NAME></ENTITY></DICT>",
       [](const CEntityDictionary& d) {
         // A root name other than LEXICOR is accepted; only its children are read.
         EXPECT_EQ(d.m_Version, CString(u"9"));
         ASSERT_EQ(d.m_Entities.GetSize(), 1);
       }},
      {"A;B;C gives A and B",
       WithAttributes(Attribute(u"M", 0, u"<ATTRIBUTE_STYLE_MENU><MENU_ARRAY>A;B;C</MENU_ARRAY></ATTRIBUTE_STYLE_MENU>")),
       [](const CEntityDictionary& d) {
         // Only items closed by ';' are kept, so "A;B;C" yields A and B, and C is dropped.
         CStringArray items = MenuItems(d);
         ASSERT_EQ(items.GetSize(), 2);
         EXPECT_EQ(items[1], CString(u"B"));
       }},
      {"A;B;C; gives three items",
       WithAttributes(Attribute(u"M", 0, u"<ATTRIBUTE_STYLE_MENU><MENU_ARRAY>A;B;C;</MENU_ARRAY></ATTRIBUTE_STYLE_MENU>")),
       [](const CEntityDictionary& d) { EXPECT_EQ(MenuItems(d).GetSize(), 3); }},
      {"two MENU_ARRAY elements append",
       WithAttributes(Attribute(u"M", 0,
                                u"<ATTRIBUTE_STYLE_MENU><MENU_ARRAY>A;</MENU_ARRAY><MENU_ARRAY>;B;</MENU_ARRAY>"
                                u"</ATTRIBUTE_STYLE_MENU>")),
       [](const CEntityDictionary& d) {
         // The two elements append: "A;" then ";B;" give A, an empty item from the leading ';',
         // and B.
         CStringArray items = MenuItems(d);
         ASSERT_EQ(items.GetSize(), 3);
         EXPECT_EQ(items[0], CString(u"A"));
         EXPECT_EQ(items[1], CString());
         EXPECT_EQ(items[2], CString(u"B"));
       }},
      {"type 1 with a TEXT block is dropped",
       WithAttributes(Attribute(u"N", 1, u"<ATTRIBUTE_STYLE_TEXT/>") + Attribute(u"T", 2, u"<ATTRIBUTE_STYLE_TEXT/>")),
       [](const CEntityDictionary& d) {
         // An attribute whose style block does not match its type is dropped. Type 1 with a TEXT
         // block vanishes, while type 2 with the same block stays.
         ASSERT_EQ(d.m_Entities[0]->m_Attributes.GetSize(), 1);
         EXPECT_EQ(d.m_Entities[0]->m_Attributes[0]->GetName(), CString(u"T"));
       }},
      {"a cascade value with a comma gives level 0",
       WithAttributes(Attribute(u"C", 7,
                                u"<ATTRIBUTE_STYLE_STEPRELATIONSHIPMENU><STEPRELATIONSHIPMENU_MENU>P,a,b,2"
                                u"</STEPRELATIONSHIPMENU_MENU></ATTRIBUTE_STYLE_STEPRELATIONSHIPMENU>")),
       [](const CEntityDictionary& d) {
         // With four comma fields in "P,a,b,2", the text is the second field, a, and the level
         // reads as 0, not 2.
         auto* c = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(d.m_Entities[0]->m_Attributes[0]);
         ASSERT_NE(c, nullptr);
         ASSERT_EQ(c->m_Items.GetSize(), 1);
         EXPECT_EQ(c->m_Items[0].Text, CString(u"a"));
         EXPECT_EQ(c->m_Items[0].Step, 0);
       }},
      {"10,001 ENTITY elements give 10,000", many,
       [](const CEntityDictionary& d) { EXPECT_EQ(d.m_Entities.GetSize(), 10000); }},
      {"a duplicated style block gives one attribute",
       WithAttributes(Attribute(u"M", 0,
                                u"<ATTRIBUTE_STYLE_MENU><MENU_ARRAY>A;</MENU_ARRAY><MENU_DEFAULT>A</MENU_DEFAULT>"
                                u"</ATTRIBUTE_STYLE_MENU><ATTRIBUTE_STYLE_MENU><MENU_ARRAY>B;</MENU_ARRAY>"
                                u"<MENU_DEFAULT>B</MENU_DEFAULT></ATTRIBUTE_STYLE_MENU>")),
       [](const CEntityDictionary& d) {
         // A repeated style block does not add a second attribute. Both blocks feed the same menu,
         // so the items add up to two and the later default B wins.
         ASSERT_EQ(d.m_Entities[0]->m_Attributes.GetSize(), 1);
         auto* m = dynamic_cast<const CEntityAttribute_Menu*>(d.m_Entities[0]->m_Attributes[0]);
         EXPECT_EQ(m->MENU_ARRAY.GetSize(), 2);
         EXPECT_EQ(m->MENU_DEFAULT, CString(u"B"));
       }},
      {"a missing type and entry modes read as 0",
       WithAttributes(Attribute(u"A", 2, u"<ATTRIBUTE_STYLE_TEXT/>") +
                      u"<ATTRIBUTE><ATTRIBUTE_NAME>B</ATTRIBUTE_NAME><ATTRIBUTE_STYLE_MENU/></ATTRIBUTE>"),
       [](const CEntityDictionary& d) {
         ASSERT_EQ(d.m_Entities[0]->m_Attributes.GetSize(), 2);
         // B has no ATTRIBUTE_TYPE, so its type reads 0, which matches its MENU block; its entry
         // modes also read 0.
         EXPECT_EQ(d.m_Entities[0]->m_Attributes[1]->GetType(), 0);
         EXPECT_EQ(d.m_Entities[0]->m_Attributes[1]->m_Head.ATTRIBUTE_ENTER_CREATE, 0);
       }},
      {"features follow the last HEAD",
       u"<LEXICOR><ENTITY><ENTITY_NAME>early</ENTITY_NAME></ENTITY><HEAD><TIP>a</TIP></HEAD>"
       u"<HEAD><TIP>b</TIP></HEAD><ENTITY><ENTITY_NAME>late</ENTITY_NAME></ENTITY></LEXICOR>",
       [](const CEntityDictionary& d) {
         // A later HEAD replaces an earlier one, and only features after the last HEAD are kept,
         // so "early" is lost.
         EXPECT_EQ(d.m_Tip, CString(u"b"));
         ASSERT_EQ(d.m_Entities.GetSize(), 1);
         EXPECT_EQ(d.m_Entities[0]->m_Head.EntityName, CString(u"late"));
       }},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path p = Write("case.xdic", GbkDocument(c.body));
    CEntityDictionary d;
    ASSERT_TRUE(d.Load(HostPath(p)));
    // At least one feature is required before check indexes element 0.
    ASSERT_GE(d.m_Entities.GetSize(), 1);
    c.check(d);
  }
}

TEST_F(DictionaryFileTest, BadFilesFailAndLeaveTheDictionaryAlone) {
  // UTF-16 little endian: the byte order mark FF FE, then the low byte and the high byte of each
  // code unit.
  std::string utf16 = "\xFF\xFE";
  for (char16_t ch : std::u16string(u"<LEXICOR><HEAD/><ENTITY/></LEXICOR>")) {
    utf16 += static_cast<char>(ch & 0xFF);
    utf16 += static_cast<char>(ch >> 8);
  }
  std::string nested = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";
  // levels is 6,553,600. Half of it, 3,276,800, are opening tags and as many are closing ones, so
  // elements nest that deep.
  const size_t levels = 50u * 1024 * 1024 / 8;
  nested.reserve(levels * 8 + 64);
  for (size_t i = 0; i < levels / 2; ++i) nested += "<a>";
  for (size_t i = 0; i < levels / 2; ++i) nested += "</a>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated inside an element", FixtureBytes().substr(0, 300)},
      {"garbage", std::string("\x01\x02 not xml at all <<<>", 21)},
      {"UTF-16", utf16},
      {"50 MB nested", nested},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path p = Write("bad.xdic", c.bytes);
    CEntityDictionary d;
    d.m_Version = u"keep";
    // A version "keep" and one entity are planted so each failure can show that Load leaves the
    // dictionary untouched.
    d.m_Entities.Add(new CEntity);
    EXPECT_FALSE(d.Load(HostPath(p)));
    EXPECT_EQ(d.m_Version, CString(u"keep"));
    EXPECT_EQ(d.m_Entities.GetSize(), 1);
  }
  CEntityDictionary d;
  EXPECT_FALSE(d.Load(HostPath(dir_ / "missing.xdic")));
}

TEST_F(DictionaryFileTest, FailedSaveReportsAndKeepsTheOldFile) {
  CEntityDictionary d;
  d.m_Entities.Add(new CEntity);
  d.m_Entities[0]->m_Head.EntityName = u"树";
  fs::path good = dir_ / "good.xdic";
  ASSERT_TRUE(d.Save(HostPath(good)));
  const std::string before = ReadBytes(good);

  // A name GB2312 cannot hold would be written as '?'.
  d.m_Entities[0]->m_Head.EntityName = u"树\U0001F333";
  // Save returns FALSE and the earlier bytes remain in the file.
  EXPECT_FALSE(d.Save(HostPath(good)));
  EXPECT_EQ(ReadBytes(good), before);

  // A folder that is a plain file: fails for root too.
  d.m_Entities[0]->m_Head.EntityName = u"树";
  WriteBytes(dir_ / "plain", "x");
  EXPECT_FALSE(d.Save(HostPath(dir_ / "plain" / "d.xdic")));
  // The blocking file itself is left unchanged.
  EXPECT_EQ(ReadBytes(dir_ / "plain"), "x");
}

TEST_F(DictionaryFileTest, DataFileKeepsTheWholeDictionary) {
  platform::testing::MessageBoxRecorder boxes;
  // SUITE_DEVICE_ROOT points at the temporary folder while the data file is made and read; it is
  // removed at the end.
  setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1);
  fs::path hand = Write("hand.xdic", FixtureBytes());
  CEntityDictionary d;
  ASSERT_TRUE(d.Load(HostPath(hand)));
  {
    CPointManage m;
    // The data file is created with the dictionary and closed inside a block before a second
    // CPointManage reopens it.
    ASSERT_TRUE(m.Create(HostPath(dir_ / "F.GD"), &d));
    m.Close();
  }
  CPointManage m;
  ASSERT_TRUE(m.Open(HostPath(dir_ / "F.GD")));
  // GetDictionary returns a dictionary that the test deletes itself after comparing dumps and
  // closing the file.
  CEntityDictionary* loaded = m.GetDictionary();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(ModelDump(*loaded), ModelDump(d));
  m.Close();
  delete loaded;
  unsetenv("SUITE_DEVICE_ROOT");
  // The whole round trip shows no message box.
  EXPECT_TRUE(boxes.Shown().empty());
}
