// A line's collection stopped and started by pen on the running program
// under Xvfb at both controller screens: in attribute collection, 要素 →
// 新建, the line type, 菜单 → 定位; in the line positioning screen the
// surveyor taps 停止, 开始 and 停止 again on the screen's own button, above
// its soft-key bar, and Enter then ends the screen. The vertex averages 180
// epochs, so that the epochs of the stopped vertex are averaged (the flag
// Enter asks for) and no vertex is made meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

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

constexpr const char* kScreen = "线面要素定位";

class LineOnX : public xprogram::XProgramTest {
 protected:
  // The dictionary on the device: one line type with a text attribute.
  fs::path WriteDictionary() {
    CEntityDictionary d;
    auto* road = new CEntity;
    road->m_Head.EntityName = u"道路";
    road->m_Head.Type = 1;
    CEntityAttribute* a = CEntityAttribute::CreateByType(ATTRIBUTE_TYPE_TEXT);
    a->m_Head.ATTRIBUTE_NAME = u"名称";
    road->m_Attributes.Add(a);
    d.m_Entities.Add(road);
    const fs::path file = device_ / "road.xdic";
    EXPECT_TRUE(d.Save(CString::FromUtf8(file.string())));
    return file;
  }
  std::optional<Item> SoftKey(const std::string& text) {
    return Wait(
        [&](const Item& i) { return i.kind == 'B' && i.shown && i.name.rfind("softkey", 0) == 0 && i.text == text; });
  }
  // The screen's start and stop button once it reads `caption`.
  std::optional<Item> StartStop(const std::string& caption, int timeoutMs = 15000) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          found = Control(kScreen, 1010, -1, 1000);
          return found && found->text == caption;
        },
        timeoutMs);
    return found && found->text == caption ? found : std::nullopt;
  }
  // The epochs of the vertex being averaged, as the readout's state list
  // shows them ("<n/180>"); -1 while it shows none.
  int Epochs() {
    const xprogram::Screen now = Now();
    const int window = now.Window(kScreen);
    static const std::regex count("<([0-9]+)/180>");
    for (const Item& i : now.items) {
      std::smatch m;
      if (i.kind == 'I' && i.window == window && i.id == 1071 && std::regex_search(i.text, m, count))
        return std::atoi(m[1].str().c_str());
    }
    return -1;
  }
};

TEST_P(LineOnX, StartAndStopAreTappedAboveTheSoftKeysAndEnterThenEndsTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  const fs::path dictionary = WriteDictionary();
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(2, dictionary));
  const std::string& size = size_;

  // ---- Attribute collection; single-point fixes of the replayed log and
  // wider limits, as in the feature test, and 180 epochs a vertex.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("属性采集"));
  ASSERT_TRUE(pt::PollUntil(
      [&] { return Now().fix.size() == 6 && Now().fix[3] == static_cast<int>(WORK_ATTRIBUTE_COLLECT); }, 10000))
      << Now().raw;
  Tap(SoftKey("要素"));
  Tap(MenuItem("设置"));
  Tap(Control("设置", 1013));
  {
    const auto state = Control("采集条件设置", 1040);
    ASSERT_TRUE(state) << Now().raw;
    const int shownBefore = Now().Windows();
    Tap(state);
    ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() > shownBefore; }, 10000)) << "the state list did not open";
    x_->Key("Home");
    x_->Key("Return");
    ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() == shownBefore; }, 10000)) << "the state list did not close";
  }
  // The smoothing box takes its number on the keypad.
  ASSERT_TRUE(TypeInto(Control("采集条件设置", 1097), "180")) << Now().raw;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const auto smoothing = Control("采集条件设置", 1097, -1, 1000);
        return smoothing && smoothing->text == "180";
      },
      10000))
      << Now().raw;
  for (int limit : {1043, 1016}) ASSERT_TRUE(TypeInto(Control("采集条件设置", limit), "9")) << Now().raw;
  Tap(Control("采集条件设置", IDOK));
  ASSERT_TRUE(Gone("采集条件设置")) << Now().raw;
  Tap(Control("设置", IDOK));
  ASSERT_TRUE(Gone("设置")) << Now().raw;

  // ---- 要素 → 新建, the line type, 菜单 → 定位.
  Tap(SoftKey("要素"));
  Tap(MenuItem("新建"));
  Tap(Row("道路"));
  Tap(SoftKey("菜单"));
  Tap(MenuItem("定位"));

  // ---- The screen opens collecting; its epochs come.
  ASSERT_TRUE(StartStop("停止", 30000)) << "the line screen did not open collecting: " << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return Epochs() >= 3; }, 60000)) << "no epochs: " << Now().raw;
  x_->Screenshot("line_x_collecting_" + size);

  // ---- 停止, 开始, an epoch more, 停止: each tap on the button itself.
  Tap(StartStop("停止"));
  ASSERT_TRUE(StartStop("开始")) << "停止 was not taken: " << Now().raw;
  const int stopped = Epochs();
  Tap(StartStop("开始"));
  ASSERT_TRUE(StartStop("停止")) << "开始 was not taken: " << Now().raw;
  // Started again with its epochs discarded: counted afresh.
  ASSERT_TRUE(pt::PollUntil([&] { return Epochs() >= 1 && Epochs() < stopped; }, 30000))
      << "no fresh epoch after 开始 (" << stopped << " before): " << Now().raw;
  Tap(StartStop("停止"));
  ASSERT_TRUE(StartStop("开始")) << "the second 停止 was not taken: " << Now().raw;
  x_->Screenshot("line_x_stopped_" + size);

  // ---- Enter ends the stopped screen, back to the attribute entry.
  x_->Key("Return");
  ASSERT_TRUE(Gone(kScreen)) << "Enter did not end the stopped screen: " << Now().raw;
  EXPECT_TRUE(SoftKey("菜单")) << "the attribute entry is not back: " << Now().raw;
}

INSTANTIATE_TEST_SUITE_P(Screens, LineOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
