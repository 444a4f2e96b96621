// The dictionary copy inside a data file keeps every line as written:
// multi-line values with blank lines and blanks at their breaks, and
// dictionaries of any length, read back the same by the independent reader.
#include <fstream>

#include "FeatureFixture.h"
#include "gis/EntityAttribute.h"

namespace {

class DictionaryCopy : public SurveyTest {
 protected:
  // The independent reader's dump of a dictionary written to a file.
  std::string Dump(CEntityDictionary& d, const std::string& name) {
    EXPECT_TRUE(d.Save(CString(u"\\") + CString::FromUtf8(name)));
    int status = -1;
    const std::string reader = (platform::testing::SourceDir() / "tools/xdic/xdic_reader.py").string();
    std::string out = Peer("python3", "python3", "'" + reader + "' " + Quoted(name), &status);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    return out;
  }
  // Creates a data file with the dictionary, opens it again and hands back
  // the dump of the copy it loads beside the source's.
  void RoundTrip(CEntityDictionary& source, const std::string& file) {
    {
      CPointManage created;
      ASSERT_TRUE(created.Create(CString(u"\\Proj\\Data\\") + CString::FromUtf8(file), &source));
    }
    CPointManage opened;
    ASSERT_TRUE(opened.Open(CString(u"\\Proj\\Data\\") + CString::FromUtf8(file)));
    ASSERT_NE(opened.GetDictionary(), nullptr);
    copy_ = Dump(*opened.GetDictionary(), "copy.xdic");
    source_ = Dump(source, "source.xdic");
    loaded_ = opened.GetDictionary();
    ASSERT_EQ(loaded_->m_Entities.GetSize(), source.m_Entities.GetSize());
    text_ = dynamic_cast<CEntityAttribute_Text*>(loaded_->m_Entities[0]->m_Attributes[0]) ->TEXT_DEFAULT;
  }
  std::string copy_, source_;
  CString text_;
  CEntityDictionary* loaded_ = nullptr;
};

CEntityDictionary* WithTextDefault(const CString& value) {
  auto* d = new CEntityDictionary;
  CEntity* type = entitytest::AddType(*d, u"说明", 0, {{u"备注", ATTRIBUTE_TYPE_TEXT}});
  dynamic_cast<CEntityAttribute_Text*>(type->m_Attributes[0])->TEXT_DEFAULT = value;
  return d;
}

TEST_F(DictionaryCopy, BlankLinesAndBlanksAtBreaksSurvive) {
  std::unique_ptr<CEntityDictionary> d(WithTextDefault(u"a\n\n  b "));
  RoundTrip(*d, "blank.GD");
  EXPECT_EQ(text_, CString(u"a\n\n  b "));
  EXPECT_EQ(copy_, source_);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DictionaryCopy, A150000LineDictionaryIsStoredWhole) {
  CString value;
  for (int i = 0; i < 150000; ++i) value += i ? CString(u"\n行") : CString(u"行");
  std::unique_ptr<CEntityDictionary> d(WithTextDefault(value));
  RoundTrip(*d, "long.GD");
  EXPECT_EQ(text_.GetLength(), value.GetLength());
  EXPECT_EQ(copy_, source_);
  const std::string rows = platform::testing::RunCommand(
      "sqlite3 " + Quoted("Proj/Data/long.GD") + " 'select count(*) from Lexicor;'");
  EXPECT_GT(std::stoi(rows), 150000);
}

}  // namespace
