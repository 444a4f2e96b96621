// A data file of collected features for the feature tests: a dictionary of
// three types (point, line, area) whose attributes hold every kind with a
// column and a separator between them, features built as attribute entry
// builds them, and the Python peers that read the file and the outputs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../project/SurveyFixture.h"
#include "gis/EntityDictionary.h"

namespace entitytest {

struct Attr {
  const char16_t* name;
  int type;
};

// A feature type of the dictionary.
CEntity* AddType(CEntityDictionary& d, const char16_t* name, int type, std::initializer_list<Attr> attrs,
                 const char16_t* label1 = u"", const char16_t* label2 = u"");

struct Vertex {
  double north, east, height;
};

// A new feature of the type with the values of its non-separator attributes
// in order and the vertices (latitude and longitude derived from them).
std::unique_ptr<CEntity> MakeFeature(const CEntity& type, long id, std::initializer_list<const char16_t*> values,
                                     const std::vector<Vertex>& vertices);

// The folder of this test program's scripts.
std::string ScriptDir();
// Runs the system Python with a script of this folder; the output with the
// exit status.
std::string Python(const std::string& script, const std::string& args, int* status);

}  // namespace entitytest

// A data file with the three-type dictionary, open in m_.
class EntityTest : public SurveyTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Rows of a query through the sqlite3 shell, one line each, columns
  // joined by "|".
  std::string Rows(const std::string& sql, const std::string& file = "Proj/Data/F.GD");

  CEntityDictionary dict_;
  CEntity* pole_ = nullptr;  // point: 材质 text, a separator, 高度 numeric
  CEntity* road_ = nullptr;  // line: 名称 text (label 1), 宽度 numeric
  CEntity* plot_ = nullptr;  // area: 权属 menu (label 1), 照片 file, 日期 date, 分类 cascaded list
  CPointManage m_;
};
