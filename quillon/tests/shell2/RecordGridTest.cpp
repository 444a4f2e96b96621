// A stored point's grid coordinates are the projection of its own position in
// the system in force when it is stored. The scripted receiver replays a real
// u-blox log moved to west longitude, epoch by epoch as the test asks; a new
// project's system is applied while its fixes arrive (the frame's converter
// as the frame builds it before), the central meridian is changed between
// stores, and the log wraps round to its first epoch. Topographic points go
// through the recording dialog with a pole height and a name typed and the
// store-condition question answered 是, quick points come between them; every
// row is read back with the sqlite3 shell and its north and east compared
// with cs2cs's projection of its latitude and longitude.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "RecordSupport.h"
#include "RefreshSupport.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"

namespace {

using refreshtest::GaussProj;
using refreshtest::GaussSystem;

// The shared u-blox log with its hemispheres turned (S to N, E to W): the
// same epochs at 45.9 N, 170.5 W.
std::vector<std::string> WestEpochs() {
  std::istringstream in(rectest::SharedLog("ublox-zed-f9p-nmea.log"));
  std::vector<std::string> epochs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t star = line.find('*');
    if (line.size() < 7 || line[0] != '$' || star == std::string::npos) continue;
    std::string body = line.substr(1, star - 1), turned;
    std::stringstream fields(body + ",");
    std::string f;
    for (bool first = true; std::getline(fields, f, ','); first = false) {
      if (f == "E") f = "W";
      if (f == "S") f = "N";
      turned += (first ? "" : ",") + f;
    }
    unsigned char sum = 0;
    for (char c : turned) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    // An epoch starts with its RMC, as the receiver sends them.
    if (turned.compare(2, 3, "RMC") == 0 || epochs.empty()) epochs.emplace_back();
    epochs.back() += "$" + turned + tail;
  }
  return epochs;
}

struct GridRow {
  double lat = 0, lon = 0, alt = 0, north = 0, east = 0, height = 0;
  double wgsLat = 0, wgsLon = 0;
};

class RecordGridTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    // The converter as the frame builds it: no project's system yet.
    frame_->m_CoordinateConvert = CCoordinateConvert();
    frame_->m_CoordinateConvert.InitializeParameter();
    frame_->m_nWorkType = WORK_POINT_SURVEY;  // 测量 → 点测量
    StoreCondition fixed = rectest::LooseCondition();
    fixed.PosState = 4;  // the log's single solutions ask before they are stored
    frame_->m_RecordConfig.SetStoreCondition_LandForm(fixed);
    // Twelve epochs, twice over: at the second start the time goes eleven
    // seconds back, past the receiver library's ten.
    epochs_ = WestEpochs();
    if (epochs_.size() > 12) epochs_.resize(12);
    std::ofstream log(dir_ / "west.nmea", std::ios::binary);
    for (int pass = 0; pass < 2; ++pass)
      for (const std::string& e : epochs_) log << e;
  }
  void StartReceiver() {
    OpenReceiver({"--replay", (dir_ / "west.nmea").string(), "--step", "#next", "--duration", "120"});
  }
  // The receiver's next epoch, taken in by the frame: the relayed bytes hold
  // it whole and the frame has parsed every line it holds.
  void NextEpoch() {
    const std::string& epoch = epochs_[sent_ % epochs_.size()];
    const std::string last = epoch.substr(epoch.rfind('$', epoch.size() - 3));
    ++sent_;
    const size_t before = view_->received.size();
    ASSERT_EQ(frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")), 1);
    ASSERT_TRUE(uitest::PumpUntil(
        [&] {
          return view_->received.find(last, before) != std::string::npos &&
                 !frame_->m_GPSManage.GetGPSParse()->HasCompleteLine();
        },
        10000))
        << receiver_->LineLog();
  }
  // 测量 → 点测量 → 记录 → 地形点: the pole height and the name typed, the
  // question about the unfixed solution answered 是.
  void Topographic(const char* name) {
    platform::testing::MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      // What the list shows of the point before it is stored.
      std::string shown;
      for (int row = 0; row < d.m_ListPosition.GetItemCount(); ++row) {
        const CString title = d.m_ListPosition.GetItemText(row, 0);
        if (title == u"坐标x" || title == u"坐标y") shown += d.m_ListPosition.GetItemText(row, 1).ToUtf8() + " ";
      }
      shown_[name] = shown;
      uitest::ChooseCombo(&d, 1018, 1);
      d.GetDlgItem(1020)->SetWindowText(u"1.1655");
      d.GetDlgItem(1006)->SetWindowText(CString::FromUtf8(name));
      uitest::Click(&d, IDOK);
    });
    ASSERT_TRUE(frame_->RecordPoint(0)) << name;
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"该点超过限制条件[未到固定解]，是否存储？"));
  }
  void Quick() {
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2));
  }
  // Point rows paired with the GPSCoordinate rows in the order both were
  // written (two points of one epoch share their GPS ID).
  std::vector<GridRow> Rows() {
    std::vector<GridRow> rows;
    std::istringstream points(
        Sql("select printf('%.12f %.12f %.6f %.6f %.6f %.6f', Latitude, Longitude, Altitude, North, East, Height) "
            "from Point order by ID;"));
    std::istringstream gps(
        Sql("select printf('%.12f %.12f', WGS84Latitude, WGS84Longitude) from GPSCoordinate "
            "order by rowid;"));
    for (std::string p, g; std::getline(points, p) && std::getline(gps, g);) {
      GridRow r;
      std::istringstream(p) >> r.lat >> r.lon >> r.alt >> r.north >> r.east >> r.height;
      std::istringstream(g) >> r.wgsLat >> r.wgsLon;
      rows.push_back(r);
    }
    return rows;
  }

  platform::testing::TempDir dir_;
  std::map<std::string, std::string> shown_;  // the list's 坐标x and 坐标y, by point name
  std::vector<std::string> epochs_;
  size_t sent_ = 0;
};

TEST_F(RecordGridTest, EveryStoredRowsGridIsTheProjectionOfItsPosition) {
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  ASSERT_EQ(epochs_.size(), 12u) << "the shared u-blox log is needed";
  StartReceiver();
  // Which system each point was stored in, by name.
  std::vector<std::pair<std::string, double>> meridians;
  const auto apply = [&](double meridian) { frame_->ApplyCoordinateSystemParameter(GaussSystem(meridian, 1.0)); };

  // A new project: its fixes come in before its system is applied, and the
  // first point is taken before the next epoch.
  NextEpoch();
  NextEpoch();
  apply(-171.0);
  Topographic("T1");
  meridians.push_back({"T1", -171.0});
  Quick();
  meridians.push_back({"T2", -171.0});
  // The central meridian typed anew, the point taken at once and again
  // after the next epoch.
  for (int round = 0; round < 3; ++round) {
    const double meridian = round % 2 == 0 ? -170.0 : -171.0;
    NextEpoch();
    apply(meridian);
    const std::string a = "R" + std::to_string(round) + "A", b = "R" + std::to_string(round) + "B";
    Topographic(a.c_str());
    meridians.push_back({a, meridian});
    NextEpoch();
    Topographic(b.c_str());
    meridians.push_back({b, meridian});
    Quick();
    meridians.push_back({"Q" + std::to_string(round), meridian});
  }
  // A continuous run whose average would span a change of system: the
  // epochs of the old system are left out.
  frame_->m_RecordConfig.SetStoreCondition_Continum(rectest::LooseCondition(0, 1.0, 2));
  Quick();
  meridians.push_back({"C0", -170.0});
  frame_->m_nContinuousState = 1;
  NextEpoch();
  apply(-171.0);
  NextEpoch();
  NextEpoch();
  frame_->m_nContinuousState = 0;
  meridians.push_back({"C1", -171.0});
  // The log starts again: its first epoch comes after the last one's date
  // and time sentence, which the receiver library takes for a stale fix.
  while (sent_ % epochs_.size() != 0) NextEpoch();
  NextEpoch();
  Quick();
  meridians.push_back({"W1", -171.0});
  Topographic("W2");
  meridians.push_back({"W2", -171.0});

  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();
  const std::vector<GridRow> rows = Rows();
  ASSERT_EQ(rows.size(), meridians.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const GridRow& r = rows[i];
    SCOPED_TRACE("point " + std::to_string(i + 1) + " (" + meridians[i].first + ")");
    char text[96];
    std::snprintf(text, sizeof text, "%.12f %.12f %.6f", r.lon, r.lat, r.alt);
    const auto grid =
        geotest::RunPeer("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + GaussProj(meridians[i].second, 1.0), {text});
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_NEAR(r.north, grid[0][1], 1e-4);
    EXPECT_NEAR(r.east, grid[0][0], 1e-4);
    EXPECT_NEAR(r.height, r.alt, 1e-6);
    // No base change: the receiver's position is the point's own.
    EXPECT_NEAR(r.wgsLat, r.lat, 1e-8);
    EXPECT_NEAR(r.wgsLon, r.lon, 1e-8);
    EXPECT_LT(r.lon, -170.0);
    if (shown_.count(meridians[i].first)) {
      char listed[64];
      std::snprintf(listed, sizeof listed, "%.4f %.4f ", r.north, r.east);
      EXPECT_EQ(shown_[meridians[i].first], listed);
    }
  }
}

}  // namespace
