// A feature collected on the running program under Xvfb at both controller
// screens, driven with real clicks: in an attribute-collection project whose
// dictionary the surveyor picks in the file chooser, 要素 → 新建, the type in
// the type grid, the attributes typed on the keypad, 地图, 完成. The rows are
// read with the sqlite3 shell, the feature's symbol is looked for on the
// screen with ImageMagick where the view draws its vertex, and the feature is
// updated later from 查看 without a second copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "XProgramSupport.h"
#include "gis/Entity.h"
#include "gis/EntityAttribute.h"
#include "gis/EntityDictionary.h"
#include "platform/testing/Paths.h"
#include "shell/FrameMessages.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;
using xprogram::Sql;

// The fill of the type's point symbol, as ImageMagick writes it.
constexpr COLORREF kSymbol = RGB(0, 150, 60);
constexpr const char* kSymbolText = "#00963C";

class FeatureOnX : public xprogram::XProgramTest {
 protected:
  // The dictionary the surveyor keeps on the device: one point type.
  fs::path WriteDictionary() {
    CEntityDictionary d;
    auto* pole = new CEntity;
    pole->m_Head.EntityName = u"电杆";
    pole->m_Head.Type = 0;
    pole->LABEL1 = u"材质";
    pole->StylePoint.clrPoint = kSymbol;
    for (const auto& [name, type] : {std::pair{u"材质", ATTRIBUTE_TYPE_TEXT}, std::pair{u"高度", ATTRIBUTE_TYPE_NUMERIC}}) {
      CEntityAttribute* a = CEntityAttribute::CreateByType(type);
      a->m_Head.ATTRIBUTE_NAME = name;
      pole->m_Attributes.Add(a);
    }
    d.m_Entities.Add(pole);
    const fs::path file = device_ / "pole.xdic";
    EXPECT_TRUE(d.Save(CString::FromUtf8(file.string())));
    return file;
  }
  // The attribute rows' edits of attribute entry (its window keeps the
  // template's title), top to bottom.
  std::vector<Item> AttributeEdits() {
    std::vector<Item> edits;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          edits.clear();
          const int window = s.Window("Dialog");
          if (s.Window("Help") || !window) return false;
          for (const Item& i : s.items)
            if (i.kind == 'C' && i.window == window && i.id == 1018 && i.shown) edits.push_back(i);
          return edits.size() == 2;
        },
        30000);
    std::sort(edits.begin(), edits.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
    return edits;
  }
  // A shown soft key by its text.
  std::optional<Item> SoftKey(const std::string& text) {
    return Wait([&](const Item& i) { return i.kind == 'B' && i.shown && i.name.rfind("softkey", 0) == 0 && i.text == text; });
  }
};

TEST_P(FeatureOnX, NewFeatureIsStoredDrawnAndUpdatedInPlace) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  const fs::path dictionary = WriteDictionary();
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(2, dictionary));
  const std::string& size = size_;

  // ---- Attribute collection from the icon menu's 测量.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("属性采集"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == static_cast<int>(WORK_ATTRIBUTE_COLLECT); }, 10000))
      << Now().raw;

  // ---- 要素 → 设置 → 采集条件设置: the replayed log has single-point
  // fixes of about 4 m, so the surveyor takes single-point solutions and
  // wider limits for the feature's vertex.
  Tap(SoftKey("要素"));
  Tap(MenuItem("设置"));
  Tap(Control("设置", 1013));
  const auto state = Control("采集条件设置", 1040);
  ASSERT_TRUE(state) << Now().raw;
  const int shownBefore = Now().Windows();
  Tap(state);
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() > shownBefore; }, 10000)) << "the state list did not open";
  x_->Key("Home");
  x_->Key("Return");
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() == shownBefore; }, 10000)) << "the state list did not close";
  ASSERT_TRUE(pt::PollUntil([&] {
    const auto c = Control("采集条件设置", 1040, -1, 1000);
    return c && c->text == "单点解";
  }, 10000)) << Now().raw;
  for (int limit : {1043, 1016}) {
    ASSERT_TRUE(TypeInto(Control("采集条件设置", limit), "9")) << Now().raw;
  }
  x_->Screenshot("feature_x_condition_" + size);
  Tap(Control("采集条件设置", IDOK));
  ASSERT_TRUE(Gone("采集条件设置")) << Now().raw;
  Tap(Control("设置", IDOK));
  ASSERT_TRUE(Gone("设置")) << Now().raw;

  // ---- 要素 → 新建, the type.
  Tap(SoftKey("要素"));
  Tap(MenuItem("新建"));
  const auto type = Row("电杆");
  ASSERT_TRUE(type) << "no type grid: " << Now().raw;
  x_->Screenshot("feature_x_types_" + size);
  Tap(type);

  // ---- The attributes typed on the keypad; the first row has the focus
  // as the dialog opens, so the keypad comes with the second row's tap.
  auto edits = AttributeEdits();
  ASSERT_EQ(edits.size(), 2u) << Now().raw;
  ASSERT_TRUE(TypeInto(edits[1], "12.5")) << Now().raw;
  edits = AttributeEdits();
  ASSERT_EQ(edits.size(), 2u) << Now().raw;
  ASSERT_TRUE(TypeInto(edits[0], "fe")) << Now().raw;
  edits = AttributeEdits();
  ASSERT_EQ(edits.size(), 2u) << Now().raw;
  EXPECT_EQ(edits[0].text, "fe");
  EXPECT_EQ(edits[1].text, "12.5");
  x_->Screenshot("feature_x_attributes_" + size);

  // ---- 菜单 → 地图: the feature waits on the map for its vertex.
  Tap(SoftKey("菜单"));
  Tap(MenuItem("地图"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().pending.value_or(0) >= 1; }, 60000))
      << "no vertex for the feature: " << Now().raw;
  const std::string pendingShot = x_->Screenshot("feature_x_pending_" + size);

  // ---- 完成.
  Tap(SoftKey("完成"));
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        return !s.pending && s.point.has_value();
      },
      30000))
      << "the feature was not stored: " << Now().raw;
  const Screen stored = Now();

  // ---- The rows, with the sqlite3 shell.
  const fs::path& data = data_;
  EXPECT_EQ(Sql(data, "select count(*) from EntityIndex;"), "1");
  const auto index = xprogram::Split(Sql(data, "select EntityID, EntityName, Type, LabelValue1 from EntityIndex;"), '|');
  ASSERT_EQ(index.size(), 4u) << Sql(data, "select * from EntityIndex;");
  const std::string id = index[0];
  EXPECT_EQ(index[1], "电杆");
  EXPECT_EQ(index[2], "0");
  EXPECT_EQ(index[3], "fe");
  EXPECT_EQ(Sql(data, "select EntityID, 材质, 高度 from Entity_电杆;"), id + "|fe|12.5");
  const auto vertex = xprogram::Split(Sql(data, "select ID, North, East from Point where EntityID=" + id + ";"), '|');
  ASSERT_EQ(vertex.size(), 3u) << Sql(data, "select * from Point;");

  // ---- The map: the type's symbol where the view draws the vertex.
  ASSERT_TRUE(stored.point) << stored.raw;
  EXPECT_EQ(std::to_string(stored.point->id), vertex[0]);
  const std::string storedShot =
      ScreenshotShowing("feature_x_stored_" + size, stored.point->x, stored.point->y, kSymbolText, 6);
  EXPECT_GE(PixelsAround(storedShot, stored.point->x, stored.point->y, kSymbolText), 6)
      << "no symbol at " << stored.point->x << "," << stored.point->y;
  EXPECT_LT(PixelsAround(pendingShot, stored.point->x, stored.point->y, kSymbolText), 2);

  // ---- Later: 要素 → 查看, the feature, 更新, another height, 完成.
  Tap(SoftKey("要素"));
  Tap(MenuItem("查看"));
  const auto row = Row(id);
  ASSERT_TRUE(row) << "the feature is not listed: " << Now().raw;
  Tap(row);
  Tap(Wait([&](const Item& i) { return i.kind == 'C' && i.window == row->window && i.id == 1014 && i.shown; }));
  edits = AttributeEdits();
  ASSERT_EQ(edits.size(), 2u) << Now().raw;
  EXPECT_EQ(edits[0].text, "fe");
  ASSERT_TRUE(TypeInto(edits[1], "9")) << Now().raw;
  x_->Screenshot("feature_x_update_" + size);
  Tap(SoftKey("完成"));
  const auto close = Wait([&](const Item& i) {
    const Screen s = Now();
    return i.kind == 'C' && i.id == IDCANCEL && i.shown && s.Window("要素查看") == i.window;
  });
  ASSERT_TRUE(pt::PollUntil([&] { return Sql(data, "select 高度 from Entity_电杆;") == "9.0" ||
                                         Sql(data, "select 高度 from Entity_电杆;") == "9"; },
                            30000))
      << Sql(data, "select * from Entity_电杆;") << Now().raw;
  Tap(close);
  ASSERT_TRUE(Gone("要素查看")) << Now().raw;

  // No second copy: one row of the type, one index row, one vertex.
  EXPECT_EQ(Sql(data, "select count(*) from Entity_电杆;"), "1");
  EXPECT_EQ(Sql(data, "select count(*) from EntityIndex;"), "1");
  EXPECT_EQ(Sql(data, "select EntityID, 材质 from Entity_电杆;"), id + "|fe");
  EXPECT_EQ(Sql(data, "select count(*) from Point where EntityID=" + id + ";"), "1");
  x_->Screenshot("feature_x_updated_" + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, FeatureOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
