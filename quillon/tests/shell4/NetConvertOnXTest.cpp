// The network conversion on the running program under Xvfb at both
// controller screens, driven with real taps (xdotool), against a loopback UDP
// correction service that the test starts and steers. 校正 → 网络转换: the
// service's address and port typed on the keypad, 获取参数, the second
// parameter set chosen in the list; a datagram without a frame start sent
// then to the program's port leaves it chosen and sends nothing (the service's
// named results after it, shown as a delay, tell that it was read); 启用参数
// asks with that set. In point survey the coordinate bar shows the service's
// grid and 记录 → 快速点 stores it. The service falls silent, then answers
// with wrong check bytes: the bar says the service does not answer, and
// 记录 → 地形点 and 快速点 are refused with that message. The rows are read
// back with the sqlite3 shell: one point, the service's grid, NetConvertType 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "XProgramSupport.h"
#include "platform/testing/Paths.h"
#include "support/UdpCorsService.h"

namespace net_convert_on_x {

namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;
using xprogram::Split;
using xprogram::Sql;

constexpr const char* kServiceGrid = "6651537.220403,512345.678901,88.125";
constexpr const char* kRefusal = "网络转换无应答，不能保存数据！";

class NetConvertOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    service_.emplace(std::vector<std::string>{"--login-code", "1", "--list", "Zone 3=17", "--list", "Local=18",
                                              "--grid", kServiceGrid});
    ASSERT_TRUE(service_->Ready());
    // The controller's data connection is up.
    programEnv_.push_back("SUITE_DEFAULT_ROUTE=1");
  }
  void TearDown() override {
    XProgramTest::TearDown();
    service_.reset();
  }

  // A control of the service dialog, shown.
  std::optional<Item> Dialog(int id, int timeoutMs = 30000) { return Control("网络转换", id, -1, timeoutMs); }
  std::string DialogText(int id) {
    const auto c = Dialog(id, 1000);
    return c ? c->text : std::string();
  }
  // The coordinate bar's x text.
  std::string BarX() const {
    const Screen s = Now();
    const Item* x = s.Find([](const Item& i) { return i.kind == 'C' && i.parent == 30161 && i.id == 1035 && i.shown; });
    return x ? x->text : std::string();
  }
  // 记录 and one of its kinds; 是 to a store-condition question.
  void Record(const std::string& kind) {
    Tap(Wait([](const Item& i) { return i.kind == 'B' && i.name == "softkey0" && i.shown; }));
    Tap(MenuItem(kind));
  }
  // The warning box with that text, closed with its button.
  bool Refused(const std::string& step) {
    std::optional<Item> button;
    const bool shown = pt::PollUntil(
        [&] {
          const Screen s = Now();
          const int box = s.Window("Warning");
          if (!box) return false;
          // The box's text, wrapped at the narrow screen: its lines joined.
          const std::string label = "L " + std::to_string(box) + " ";
          bool found = false;
          for (const std::string& line : Split(s.raw, '\n')) {
            if (line.rfind(label, 0) != 0) continue;
            std::string text = line.substr(label.size());
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            found = found || text == kRefusal;
          }
          if (!found) return false;
          if (const Item* b = s.Find([&](const Item& i) { return i.kind == 'B' && i.window == box && i.shown; }))
            button = *b;
          return button.has_value();
        },
        30000);
    if (!shown) return false;
    x_->Screenshot("net_convert_x_refused_" + step + "_" + size_);
    Tap(button);
    return Gone("Warning");
  }

  std::optional<UdpCorsService> service_;
};

TEST_P(NetConvertOnX, AStrayDatagramChangesNothingAndOnlyTheServicesGridIsStored) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const std::string& size = size_;

  // ---- 校正 → 网络转换: the service's address and port on the keypad.
  OpenBarPopup(3, "校正");
  Tap(MenuItem("网络转换"));
  ASSERT_TRUE(Dialog(1013)) << "no service dialog: " << Now().raw;
  ASSERT_TRUE(TypeInto(Dialog(1040), "127.0.0.1")) << Now().raw;
  ASSERT_TRUE(TypeInto(Dialog(1088), std::to_string(service_->Port()))) << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return DialogText(1040) == "127.0.0.1"; }, 10000)) << Now().raw;
  // ---- 获取参数: the login and the list.
  Tap(Dialog(1013));
  ASSERT_TRUE(pt::PollUntil([&] { return DialogText(1168) == "Zone 3"; }, 30000))
      << "no parameter list: " << service_->Log() << Now().raw;
  EXPECT_EQ(DialogText(1020), "总次数100,剩余次数88");
  // ---- The second set, chosen in the drop-down list with the keys.
  const int shownBefore = Now().Windows();
  Tap(Dialog(1168));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() > shownBefore; }, 10000)) << "the list did not open";
  x_->Key("End");
  x_->Key("Return");
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() == shownBefore && DialogText(1168) == "Local"; }, 10000))
      << "the second set was not chosen: " << Now().raw;

  // ---- A datagram without a frame start to the program's port, then the
  // service's named results until the dialog shows their delay: all read.
  const size_t requests = service_->Lines("req ").size();
  ASSERT_GT(service_->PeerPort(), 0);
  ASSERT_TRUE(service_->Control("stray"));
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        service_->Control("named");
        return DialogText(1020).rfind("延迟", 0) == 0;
      },
      30000))
      << "the named results were not shown: " << service_->Log() << Now().raw;
  x_->Screenshot("net_convert_x_stray_" + size);
  EXPECT_EQ(DialogText(1168), "Local") << "the stray datagram changed the chosen set";
  EXPECT_EQ(service_->Lines("req ").size(), requests) << "the stray datagram sent a request: " << service_->Log();

  // ---- 启用参数: the frame asks with the chosen set.
  Tap(Dialog(1014));
  ASSERT_TRUE(pt::PollUntil([&] { return DialogText(1014) == "停用参数"; }, 10000)) << Now().raw;
  Tap(Dialog(IDCANCEL));
  ASSERT_TRUE(Gone("网络转换")) << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return !service_->Lines("conv ").empty(); }, 30000)) << service_->Log();
  for (const std::string& conv : service_->Lines("conv "))
    EXPECT_NE(conv.find(" id=18 "), std::string::npos) << conv;

  // ---- Point survey: the bar shows the service's grid; a quick point.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("点测量"));
  ASSERT_TRUE(pt::PollUntil([&] { return BarX() == "x:6651537.220m"; }, 30000))
      << "the bar does not show the service's grid: " << Now().raw;
  x_->Screenshot("net_convert_x_answering_" + size);
  Record("快速点");
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        if (s.point) return true;
        // 是 to a store-condition question.
        if (const Item* yes = s.Find([&](const Item& i) {
              return i.kind == 'B' && i.shown && i.window == s.Window("Warning") &&
                     (i.text.rfind("是", 0) == 0 || i.text.rfind("Yes", 0) == 0);
            }))
          x_->Click(yes->cx(), yes->cy());
        return false;
      },
      30000))
      << "no quick point stored: " << Now().raw;
  const std::string name = Now().point->text;

  // ---- Silent, then wrong check bytes: the bar says so, storing is refused.
  ASSERT_TRUE(service_->Control("mode silent"));
  ASSERT_TRUE(pt::PollUntil([&] { return BarX() == "x:网络转换无应答"; }, 30000))
      << "the bar does not say the service is silent: " << Now().raw;
  x_->Screenshot("net_convert_x_silent_" + size);
  Record("地形点");
  ASSERT_TRUE(Refused("silent")) << Now().raw;
  ASSERT_TRUE(service_->Control("mode badsum"));
  const size_t badBefore = service_->Lines("sent badsum").size();
  ASSERT_TRUE(pt::PollUntil([&] { return service_->Lines("sent badsum").size() >= badBefore + 3; }, 30000))
      << service_->Log();
  EXPECT_EQ(BarX(), "x:网络转换无应答");
  Record("快速点");
  ASSERT_TRUE(Refused("badsum")) << Now().raw;
  Record("地形点");
  ASSERT_TRUE(Refused("badsum_topographic")) << Now().raw;

  // ---- The rows: the one point, with the service's grid.
  const auto row = Split(Sql(data_, "select NAME, CODE, Latitude, Longitude, North, East, Height, CoordinateType, "
                                    "PointType, DeleteSign, EntityID, NetConvertType from Point;"),
                         '|');
  ASSERT_EQ(row.size(), 12u) << Sql(data_, "select * from Point;");
  EXPECT_EQ(row[0], name);
  EXPECT_EQ(row[1], "");
  // The receiver's log lies at 45.9 S, 170.5 E.
  EXPECT_NEAR(std::atof(row[2].c_str()), -45.9, 0.1) << row[2];
  EXPECT_NEAR(std::atof(row[3].c_str()), 170.5, 0.1) << row[3];
  EXPECT_EQ(row[4], "6651537.220403");
  EXPECT_EQ(row[5], "512345.678901");
  EXPECT_EQ(row[6], "88.125");
  EXPECT_EQ(row[7], "1");
  EXPECT_EQ(row[8], "1");
  EXPECT_EQ(row[9], "0");
  EXPECT_EQ(row[10], "0");
  EXPECT_EQ(row[11], "1");
  EXPECT_EQ(Sql(data_, "select count(*) from GPSCoordinate;"), "1");
}

INSTANTIATE_TEST_SUITE_P(Screens, NetConvertOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace net_convert_on_x
