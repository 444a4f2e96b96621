/*
 * Builds the feature-test world. AddType appends to a dictionary a type whose attributes are made
 * by kind and then named. MakeFeature gives that type a feature whose attributes are fresh copies
 * of the type's definitions, plus values and surveyed vertices. EntityTest::SetUp fills dict_ with
 * three types and then creates the data file in m_ over that dictionary, so dict_ must outlive the
 * open file. Rows reads the written file back through the sqlite3 shell.
 */
#include "EntityFixture.h"

namespace entitytest {

CEntity* AddType(CEntityDictionary& d, const char16_t* name, int type, std::initializer_list<Attr> attrs,
                 const char16_t* label1, const char16_t* label2) {
  auto* e = new CEntity;
  e->m_Head.EntityName = name;
  e->m_Head.Type = type;
  e->LABEL1 = label1;
  e->LABEL2 = label2;
  for (const Attr& a : attrs) {
    CEntityAttribute* at = CEntityAttribute::CreateByType(a.type);
    at->m_Head.ATTRIBUTE_NAME = a.name;
    e->m_Attributes.Add(at);
  }
  d.m_Entities.Add(e);
  return e;
}

std::unique_ptr<CEntity> MakeFeature(const CEntity& type, long id, std::initializer_list<const char16_t*> values,
                                     const std::vector<Vertex>& vertices) {
  auto e = std::make_unique<CEntity>();
  e->m_Head.EntityName = type.m_Head.EntityName;
  e->m_Head.Type = type.m_Head.Type;
  // The id is narrowed to 32 bits, so tests must use ids that fit.
  e->m_Head.EntityID = static_cast<std::int32_t>(id);
  e->LABEL1 = type.LABEL1;
  e->LABEL2 = type.LABEL2;
  auto value = values.begin();
  for (INT_PTR k = 0; k < type.m_Attributes.GetSize(); ++k) {
    CEntityAttribute* a = type.m_Attributes[k]->CopyDefinition();
    // Values fill only non-separator attributes, in order. For pole_ (text, separator, numeric),
    // the values {u"a", u"9"} give the text "a", skip the separator and give the numeric "9".
    // Attributes past the last value keep the copied definition's value, and surplus values are
    // ignored.
    if (a->GetType() != ATTRIBUTE_TYPE_SEPARATOR && value != values.end()) a->SetValue(*value++);
    e->m_Attributes.Add(a);
  }
  for (const Vertex& v : vertices) {
    auto* p = new PointGPSData;
    p->North = v.north;
    p->East = v.east;
    p->Height = v.height;
    // Near 30 N 114 E, a metre about 1e-5 degrees.
    p->Latitude = 30.0 + (v.north - 3300000.0) * 1e-5;
    // Both offsets scale by 1e-5 per unit: north 3300100 gives latitude 30.001 and east 500200
    // gives longitude 114.002, while the altitude sits 10 below the height.
    p->Longitude = 114.0 + (v.east - 500000.0) * 1e-5;
    p->Altitude = v.height - 10.0;
    p->PointType = POINTTYPE_SURVEY;
    e->m_Vertices.Add(p);
  }
  return e;
}

std::string ScriptDir() { return (platform::testing::SourceDir() / "quillon/tests/entityfiles").string(); }

std::string Python(const std::string& script, const std::string& args, int* status) {
  // The script path is single-quoted and stderr is joined to stdout, so a failing script's message
  // comes back in the returned text beside the status.
  return platform::testing::RunCommand("/usr/bin/python3 '" + ScriptDir() + "/" + script + "' " + args + " 2>&1",
                                       status);
}

}  // namespace entitytest

using namespace entitytest;

void EntityTest::SetUp() {
  SurveyTest::SetUp();
  std::filesystem::create_directories(Host("Application Data"));
  pole_ =
      AddType(dict_, u"电杆", 0,
              {{u"材质", ATTRIBUTE_TYPE_TEXT}, {u"分隔", ATTRIBUTE_TYPE_SEPARATOR}, {u"高度", ATTRIBUTE_TYPE_NUMERIC}},
              u"材质");
  road_ = AddType(dict_, u"道路", 1, {{u"名称", ATTRIBUTE_TYPE_TEXT}, {u"宽度", ATTRIBUTE_TYPE_NUMERIC}}, u"名称");
  plot_ = AddType(dict_, u"地块", 2,
                  {{u"权属", ATTRIBUTE_TYPE_MENU},
                   {u"照片", ATTRIBUTE_TYPE_FILE},
                   {u"说明", ATTRIBUTE_TYPE_SEPARATOR},
                   {u"日期", ATTRIBUTE_TYPE_DATE},
                   {u"分类", ATTRIBUTE_TYPE_STEPMENU}},
                  u"权属", u"日期");
  // A fatal failure here stops the test before its body runs.
  ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\F.GD", &dict_));
}

void EntityTest::TearDown() {
  m_.Close();
  SurveyTest::TearDown();
}

std::string EntityTest::Rows(const std::string& sql, const std::string& file) {
  // Names and text are stored in the device's code page: the query goes to
  // the shell in it, and the rows come back in it.
  int status = -1;
  const std::string query = CString::FromUtf8(sql).ToAnsi();
  std::string out =
      Peer("sqlite3", "sqlite3", "-separator '|' -nullvalue NULL " + Quoted(file) + " \"" + query + "\"", &status);
  EXPECT_EQ(status, 0) << out;
  return CString::FromAnsi(out).ToUtf8();
}
