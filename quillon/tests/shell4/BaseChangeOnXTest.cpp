// A base that changes under a rover, on the running program under Xvfb at
// both controller screens, driven with real taps: the scripted receiver
// replays its log and sends the base station's sentence ("@QVREF") when the
// test moves the base. Each change opens the notice "基站已经改变，请检查！"
// and stores the new base as "Base_<n>"; its row, read with the sqlite3
// shell, must hold the base's own latitude, longitude and height and the
// grid that PROJ's cs2cs gives them on the project's plane, within 1 mm.
// After a tap on the first notice's 确定, two more changes leave the program
// running, each with its notice (the last replacing the one left open) and
// its row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "XProgramSupport.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"

// A named namespace: the unity build puts several tests' anonymous
// namespaces together.
namespace base_change_on_x {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;
using xprogram::Split;
using xprogram::Sql;

constexpr const char* kNotice = "状态提示";

struct Base {
  const char* id;
  double lat, lon, h;
};
// The base the rover starts from, then the three it is moved to, all a few
// kilometres from the replayed rover.
constexpr Base kStart{"0001", -45.8712345678, 170.4912345678, 20.125};
constexpr Base kMoves[] = {{"0002", -45.8812345678, 170.5123456789, 21.25},
                           {"0003", -45.9012345678, 170.4567890123, 12.5},
                           {"0004", -45.8598765432, 170.5432109876, 33.75}};

class BaseChangeOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    ASSERT_TRUE(pt::HaveProgram("cs2cs")) << "cs2cs is needed (scripts/install-deps.sh)";
    insert_ = dir_ / "base.nmea";
    // The starting base goes out with the first epoch.
    Move(kStart);
    // Two epochs a second: the rover checks its base every eleventh fix.
    receiverOptions_ = {"--insert", insert_.string(), "--rate", "2"};
  }

  // The receiver sends the base's sentence in front of its next epoch.
  void Move(const Base& b) {
    char body[160];
    std::snprintf(body, sizeof body, "QVREF,%.10f,%.10f,%.4f,%s", b.lat, b.lon, b.h, b.id);
    std::ofstream(insert_, std::ios::binary | std::ios::app) << pt::NmeaSentence(body, '@');
  }

  // The notices on the screen.
  int Notices() const {
    int count = 0;
    for (const Item& i : Now().items) count += i.kind == 'W' && i.text == kNotice;
    return count;
  }

  // The notice's text once it names that base as the new one.
  std::optional<Item> NoticeOf(const Base& b) {
    const std::string now = std::string("现在基站ID:") + b.id;
    return Wait(
        [&](const Item& i) {
          return i.kind == 'C' && i.id == 1035 && i.shown && i.text.rfind("基站已经改变，请检查！", 0) == 0 &&
                 i.text.find(now) != std::string::npos;
        },
        60000);
  }

  // A tap on 确定 of the notice shown in that window, off the button's
  // middle and on the other side each time: xdotool's synchronous move to
  // where the pointer already stands waits out its time-out, and every
  // notice puts its button in the same place.
  void TapNoticeOk(int window) {
    const auto ok = Wait([&](const Item& i) { return i.kind == 'C' && i.window == window && i.id == IDOK && i.shown; });
    if (!ok) return;
    side_ = -side_;
    x_->Click(ok->cx() + side_ * ok->w / 4, ok->cy());
  }

  // The base's Point row, every column, against the base and cs2cs.
  void ExpectBaseRow(int n, const Base& b) {
    const std::string name = "Base_" + std::to_string(n);
    SCOPED_TRACE(name);
    const std::string row = Sql(data_,
                                "select ID,NAME,CODE,printf('%.10f|%.10f|%.6f|%.6f|%.6f|%.6f',Latitude,Longitude,"
                                "Altitude,North,East,Height),CoordinateType,PointType,DeleteSign,quote(GPSID),"
                                "EntityID,NetConvertType from Point where NAME='" +
                                    name + "';");
    const auto cells = Split(row, '|');
    ASSERT_EQ(cells.size(), 15u) << row;
    EXPECT_GT(std::atoi(cells[0].c_str()), 0);
    EXPECT_EQ(cells[1], name);
    // The code is the UTC date and second of the fix that saw the change:
    // the replayed log's day, one of its seconds.
    ASSERT_EQ(cells[2].size(), 14u) << cells[2];
    EXPECT_EQ(cells[2].substr(0, 10), "2019041200") << cells[2];
    const int second = std::atoi(cells[2].substr(10).c_str());
    EXPECT_TRUE(second >= 3956 && second <= 4024) << cells[2];
    EXPECT_NEAR(std::stod(cells[3]), b.lat, 1e-10);
    EXPECT_NEAR(std::stod(cells[4]), b.lon, 1e-10);
    EXPECT_NEAR(std::stod(cells[5]), b.h, 1e-6);
    const auto grid = OnProjectPlane(b.lat, b.lon, b.h);
    ASSERT_TRUE(grid) << "cs2cs gave nothing";
    EXPECT_NEAR(std::stod(cells[6]), (*grid)[0], 1e-3) << "north";
    EXPECT_NEAR(std::stod(cells[7]), (*grid)[1], 1e-3) << "east";
    EXPECT_NEAR(std::stod(cells[8]), (*grid)[2], 1e-3) << "height";
    EXPECT_EQ(cells[9], "1");
    EXPECT_EQ(cells[10], "1");
    EXPECT_EQ(cells[11], "0");
    EXPECT_EQ(cells[12], "''");
    EXPECT_EQ(cells[13], "0");
    EXPECT_EQ(cells[14], "-1");
  }

  // The program is alive: not a zombie, and it writes its report again.
  bool Running() const {
    std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
    std::string pid, name, state;
    if (!(stat >> pid >> name >> state) || state == "Z" || state == "X") return false;
    std::error_code ec;
    const auto before = fs::last_write_time(report_, ec);
    return pt::PollUntil([&] { return fs::last_write_time(report_, ec) != before; }, 10000);
  }

  fs::path insert_;
  int side_ = 1;
};

TEST_P(BaseChangeOnX, EachChangeHasItsNoticeAndItsBaseRowAndTheProgramLivesOn) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const std::string& size = size_;
  EXPECT_EQ(Notices(), 0) << "a notice before the base moved: " << Now().raw;
  // The rover has checked the starting base: two checks (every eleventh
  // fix) since the epoch it came with.
  ASSERT_TRUE(pt::PollUntil([&] { return rx_->Marked("#inserted 1\n") && rx_->Marked("#epoch 24\n"); }, 60000))
      << rx_->LineLog();
  EXPECT_EQ(Sql(data_, "select count(*) from Point;"), "0");

  // ---- The first move: the notice and Base_0; a tap on its 确定.
  Move(kMoves[0]);
  const auto first = NoticeOf(kMoves[0]);
  ASSERT_TRUE(first) << "no notice of the first move: " << Now().raw << rx_->LineLog();
  EXPECT_NE(first->text.find(std::string("原来基站ID:") + kStart.id), std::string::npos) << first->text;
  ExpectBaseRow(0, kMoves[0]);
  x_->Screenshot("base_change_x_notice_" + size);
  TapNoticeOk(first->window);
  ASSERT_TRUE(Gone(kNotice)) << "确定 did not close the notice: " << Now().raw;

  // ---- The second move: a new notice and Base_1; left open.
  Move(kMoves[1]);
  const auto second = NoticeOf(kMoves[1]);
  ASSERT_TRUE(second) << "no notice of the second move (program running: " << Running() << "): " << Now().raw << Out();
  EXPECT_NE(second->text.find(std::string("原来基站ID:") + kMoves[0].id), std::string::npos) << second->text;
  EXPECT_EQ(Notices(), 1);
  ExpectBaseRow(1, kMoves[1]);

  // ---- The third move: its notice replaces the open one; Base_2.
  Move(kMoves[2]);
  const auto third = NoticeOf(kMoves[2]);
  ASSERT_TRUE(third) << "no notice of the third move (program running: " << Running() << "): " << Now().raw << Out();
  EXPECT_NE(third->text.find(std::string("原来基站ID:") + kMoves[1].id), std::string::npos) << third->text;
  EXPECT_EQ(Notices(), 1) << "the open notice was not replaced: " << Now().raw;
  ExpectBaseRow(2, kMoves[2]);
  EXPECT_EQ(Sql(data_, "select group_concat(NAME) from (select NAME from Point order by ID);"), "Base_0,Base_1,Base_2");
  x_->Screenshot("base_change_x_replaced_" + size);

  // ---- The program lives on: the last notice closes, fixes still come.
  TapNoticeOk(third->window);
  ASSERT_TRUE(Gone(kNotice)) << "确定 did not close the last notice: " << Now().raw;
  EXPECT_TRUE(Running()) << Out();
}

INSTANTIATE_TEST_SUITE_P(Screens, BaseChangeOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace base_change_on_x
