// A pole height changed after the epochs are in, on the running program
// under Xvfb at both controller screens, driven with real taps (xdotool):
// the receiver reports a tilt sensor with a magnetometer calibration that is
// not the unit one and stands the pole still at a tilted pose. A point's tip
// must be placed again along the pole with the heading the program computed
// for that fix, whether the height is typed in the store dialog (记录 → 地形点,
// 量取高度) or changed in the record editor (项目 → 查看数据 → 编辑 → 天线高);
// a point stored with the height left alone is the control. The stored rows
// are read with the sqlite3 shell; the expected tips are numpy's pole model
// (pole_model.py) at the new length, placed with PROJ (cct, cs2cs) on the
// antenna position gpsd decodes from the sentences the receiver sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "XProgramSupport.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"

// A named namespace: the unity build puts several tests' anonymous
// namespaces together.
namespace tilt_height_on_x {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;
using xprogram::Split;
using xprogram::Sql;

// Magnetometers A and B each with their own scale, skew and offsets, a
// translation between them and equal bias angles (the two then agree).
constexpr const char* kCalibration =
    "0.1@0.98@0.02@-0.03@1.05@120@-80@40@-0.05@1.02@0.01@0.04@0.97@-60@90@-30@5@-3@2@2.5@2.5";

// The antenna where the receiver says it stands, every epoch the same.
constexpr const char* kLatitude = "4552.6540300,S";
constexpr const char* kLongitude = "17030.0066800,E";
constexpr double kAltitude = 14.2, kSeparation = 1.8;

// Heights typed, in metres: in the store dialog, then in the record editor.
constexpr const char* kStoreHeight = "2.5";
constexpr const char* kEditHeight = "1.5";

struct Pose {
  double pitch, roll, heading;
};

// The receiver's sensor sentence for the pose and the tip's offsets from
// the antenna for a pole length, as numpy's pole model gives them.
struct Tip {
  std::string sentence;
  double north = 0, east = 0, up = 0;
};

// The receiver's log: an RTK-fixed antenna standing still, one epoch a
// second for longer than a run lasts.
void WriteLog(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  for (int k = 0; k < 900; ++k) {
    const int t = 3600 + k;
    char time[16], line[256];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
    std::snprintf(line, sizeof line, "GNRMC,%s,A,%s,%s,0.000,,120419,,,R,V", time, kLatitude, kLongitude);
    out << pt::NmeaSentence(line);
    std::snprintf(line, sizeof line, "GNGGA,%s,%s,%s,4,12,0.64,%.3f,M,%.3f,M,1.0,0000", time, kLatitude, kLongitude,
                  kAltitude, kSeparation);
    out << pt::NmeaSentence(line);
    std::snprintf(line, sizeof line, "GNGST,%s,0.010,,,,0.008,0.009,0.015", time);
    out << pt::NmeaSentence(line);
  }
}

// A stored point: its Point row and its fix's row.
struct Stored {
  std::string name, gpsId;
  double B = 0, L = 0, H = 0, N = 0, E = 0, h = 0;
  double measureHeight = 0, antennaHeight = 0, yaw = 0, correctX = 0, correctY = 0, correctH = 0;
  std::string raw;
};

// Where a tip should lie: geodetic and grid.
struct Where {
  double B = 0, L = 0, H = 0, N = 0, E = 0;
};

class TiltHeightOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    for (const char* tool : {"cct", "cs2cs", "gpsdecode"})
      ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(xprogram::HaveNumpy()) << "numpy is needed (python3-numpy)";
    // Each screen its own pose, both tilted well away from upright and
    // turned well away from north.
    pose_ = GetParam().first == 480 ? Pose{12.0, 14.0, 34.5} : Pose{-10.0, -16.0, 212.5};
    log_ = dir_ / "standing.nmea";
    WriteLog(log_);
    // gpsd's reading of what the receiver sends: the antenna position.
    const std::regex tpv("\"class\":\"TPV\".*\"lat\":([-0-9.]+),\"lon\":([-0-9.]+),\"altHAE\":([-0-9.]+)");
    std::smatch m;
    const std::string decoded = pt::RunCommand("gpsdecode < '" + log_.string() + "' | grep -m1 altHAE");
    ASSERT_TRUE(std::regex_search(decoded, m, tpv)) << "gpsdecode read no position: " << decoded;
    antenna_ = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
    poleCalibration_ = kCalibration;
  }

  Tip Model(double heading, double length) const {
    std::istringstream out(
        pt::RunCommand("/usr/bin/python3 '" + (pt::SourceDir() / "tools/fake_receiver/pole_model.py").string() + "' " +
                       std::to_string(pose_.pitch) + " " + std::to_string(pose_.roll) + " " + std::to_string(heading) +
                       " " + std::to_string(length) + " '" + kCalibration + "'"));
    Tip t;
    out >> t.sentence >> t.north >> t.east >> t.up;
    return t;
  }

  // The antenna moved by the tip's offsets on the local plane (cct), its
  // height by the offset up; the grid by cs2cs with the project's own
  // coordinate-system file.
  std::optional<Where> Place(const Tip& t) const {
    char command[2048];
    const double lat = antenna_[0], lon = antenna_[1], hae = antenna_[2];
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f "
                  "+x_0=500000 +ellps=WGS84 +step +proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc "
                  "+lon_0=%.12f +x_0=500000 +ellps=WGS84",
                  lon, lat, hae, lon, t.east, t.north, lon);
    const auto shifted = xprogram::Numbers(pt::RunCommand(command));
    if (shifted.size() < 3) return std::nullopt;
    Where w;
    w.L = shifted[0];
    w.B = shifted[1];
    w.H = hae + t.up;
    const auto grid = OnProjectPlane(w.B, w.L, 0.0);
    if (!grid) return std::nullopt;
    w.N = (*grid)[0];
    w.E = (*grid)[1];
    return w;
  }

  std::optional<Stored> Read(const std::string& name) const {
    const std::string point =
        "select Latitude, Longitude, Altitude, North, East, Height, GPSID from Point where NAME='" + name +
        "' and DeleteSign=0;";
    const auto p = Split(Sql(data_, point), '|');
    if (p.size() != 7) return std::nullopt;
    Stored s;
    s.name = name;
    s.B = std::stod(p[0]), s.L = std::stod(p[1]), s.H = std::stod(p[2]);
    s.N = std::stod(p[3]), s.E = std::stod(p[4]), s.h = std::stod(p[5]);
    s.gpsId = p[6];
    const std::string fix =
        "select Antenna_MeasureHeight, Antenna_AntennaHeight, Yaw, CorrectX, CorrectY, CorrectH from GPSCoordinate "
        "where ID='" +
        s.gpsId + "';";
    const auto g = Split(Sql(data_, fix), '|');
    if (g.size() != 6) return std::nullopt;
    s.measureHeight = std::stod(g[0]), s.antennaHeight = std::stod(g[1]), s.yaw = std::stod(g[2]);
    s.correctX = std::stod(g[3]), s.correctY = std::stod(g[4]), s.correctH = std::stod(g[5]);
    s.raw = Sql(data_, "select * from Point where NAME='" + name + "';") + "\n" +
            Sql(data_, "select * from GPSCoordinate where ID='" + s.gpsId + "';");
    return s;
  }

  // The stored point against the tip at that length with the pose's
  // heading, to 1 mm; where heading 0 would have put it is named so that a
  // failure tells the two apart.
  void ExpectTip(const std::string& step, const Stored& s, double length) {
    SCOPED_TRACE(step);
    const Tip want = Model(pose_.heading, length), north = Model(0.0, length);
    ASSERT_FALSE(want.sentence.empty()) << "pole_model.py gave nothing";
    const auto where = Place(want), whereNorth = Place(north);
    ASSERT_TRUE(where && whereNorth) << "cct or cs2cs gave nothing";
    // The test tells the headings apart only if they lie well apart.
    ASSERT_GT(std::hypot(want.north - north.north, want.east - north.east), 0.05);
    constexpr double kMetresPerDegree = 111320.0;
    const double cosB = std::cos(where->B * M_PI / 180.0);
    const double off[] = {(s.B - where->B) * kMetresPerDegree,
                          (s.L - where->L) * kMetresPerDegree * cosB,
                          s.H - where->H,
                          s.N - where->N,
                          s.E - where->E,
                          s.h - where->H};
    const char* const names[] = {"latitude",   "longitude", "ellipsoidal height",
                                 "grid north", "grid east", "grid height"};
    std::ostringstream why;
    why.precision(4);
    why << std::fixed << "the stored point " << s.name << " lies " << std::hypot(off[3], off[4]) << " m across and "
        << off[2] << " m up from numpy's tip at " << length << " m with heading " << pose_.heading
        << "; heading 0 would put it " << std::hypot(s.N - whereNorth->N, s.E - whereNorth->E)
        << " m across from there. Off by (m):";
    bool within = true;
    for (int i = 0; i < 6; ++i) {
      why << ' ' << names[i] << ' ' << off[i] << ';';
      within = within && std::fabs(off[i]) < 1e-3;
    }
    EXPECT_TRUE(within) << why.str() << "\nThe rows: " << s.raw;
    // The fix's own record: the height it stands at, the heading the frame
    // computed with the calibration, the offsets at that length.
    EXPECT_NEAR(s.antennaHeight, length, 1e-9) << "the antenna height stored";
    EXPECT_NEAR(s.measureHeight, length, 1e-9) << "the measured height stored";
    EXPECT_NEAR(std::remainder(s.yaw - pose_.heading, 360.0), 0.0, 0.01) << "the fix's heading " << s.yaw;
    EXPECT_NEAR(s.correctX, want.north, 1e-3) << "the tilt offset north stored";
    EXPECT_NEAR(s.correctY, want.east, 1e-3) << "the tilt offset east stored";
    EXPECT_NEAR(s.correctH, want.up, 1e-3) << "the tilt offset up stored";
  }

  // The coordinate readout of the live fix: x, y, h.
  std::optional<std::vector<double>> Readout() {
    const Screen s = Now();
    std::vector<double> v;
    for (const auto& [id, prefix] : {std::pair{1035, "x:"}, std::pair{-1, "y:"}, std::pair{1047, "h:"}}) {
      const Item* c = s.Find([&, id = id](const Item& i) {
        return i.kind == 'C' && i.parent == 30161 && (id < 0 ? i.id == 0xFFFF || i.id == -1 : i.id == id) && i.shown;
      });
      const std::string p = prefix;
      if (!c || c->text.rfind(p, 0) != 0) return std::nullopt;
      v.push_back(std::atof(c->text.c_str() + p.size()));
    }
    return v;
  }

  // A shown control of a window by its number.
  std::optional<Item> In(int window, int id, bool enabled = false) {
    return Wait([&](const Item& i) {
      return i.kind == 'C' && i.window == window && i.parent == 0 && i.id == id && i.shown && (!enabled || i.enabled);
    });
  }

  // 记录 → 地形点: the store dialog once its epochs are in. Its title.
  std::string OpenStoreDialog() {
    Tap(Wait([](const Item& i) { return i.kind == 'B' && i.name == "softkey0" && i.shown; }));
    Tap(MenuItem("地形点"));
    std::optional<Item> heightBox;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          // 是 of a store-condition question, should one come.
          if (const Item* yes = s.Find([&](const Item& i) {
                return i.kind == 'B' && i.shown && i.window == s.Window("Warning") &&
                       (i.text.rfind("是", 0) == 0 || i.text.rfind("Yes", 0) == 0);
              }))
            x_->Click(yes->cx(), yes->cy());
          if (const Item* i =
                  s.Find([](const Item& c) { return c.kind == 'C' && c.parent == 0 && c.id == 1020 && c.shown; }))
            heightBox = *i;
          return heightBox.has_value();
        },
        30000);
    if (!heightBox) return {};
    std::string title;
    for (const Item& w : Now().items)
      if (w.kind == 'W' && w.window == heightBox->window) title = w.text;
    // The epochs are in when the record row says so.
    if (!Wait([&](const Item& i) {
          return i.kind == 'I' && i.window == heightBox->window && i.text.find("采集完成") != std::string::npos;
        }))
      return {};
    return title;
  }

  // 确定 of the store dialog until the point of that name is the newest.
  bool Store(const std::string& title, const std::string& name) {
    const auto ok = Control(title, IDOK);
    if (!ok) return false;
    Tap(ok);
    return pt::PollUntil([&] { return Now().point && Now().point->text == name; }, 30000);
  }

  Pose pose_{};
  std::vector<double> antenna_;  // latitude, longitude, ellipsoidal height
};

TEST_P(TiltHeightOnX, TypedPoleHeightMovesTheTipAlongThePoleWithTheFixHeading) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::vector<double>{pose_.pitch, pose_.roll, pose_.heading}));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const std::string& size = size_;
  EXPECT_TRUE(rx_->Logged("GETALL"));

  // ---- Point survey from the icon menu; tilt compensation 2 with two taps
  // on the top bar's tilt button; the pole still and its tilt believed.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("点测量"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 1; }, 10000)) << Now().raw;
  for (int compensation : {1, 2}) {
    const auto tilt =
        Wait([](const Item& i) { return i.kind == 'C' && i.parent == 30157 && i.id == 1020 && i.shown && i.enabled; });
    ASSERT_TRUE(tilt) << "no tilt button: " << Now().raw;
    Tap(tilt);
    ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[4] == compensation; }, 10000))
        << Now().raw;
  }
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        return s.fix.size() == 6 && s.fix[0] != 0 && s.fix[1] != 0 && s.fix[2] != 0;
      },
      30000))
      << "no still, believed tilt: " << Now().raw;
  const double firstHeight = Now().fix[5];
  ASSERT_GT(std::fabs(firstHeight - std::atof(kStoreHeight)), 0.5) << "the typed height would change nothing";

  // ---- The store dialog: its epochs in at the frame's height, then a new
  // height typed in its 量取高度 box on the keyboard, the name, 确定.
  {
    const std::string title = OpenStoreDialog();
    ASSERT_FALSE(title.empty()) << "no store dialog with its epochs in: " << Now().raw;
    x_->Screenshot("tilt_height_x_epochs_" + size);
    ASSERT_TRUE(OpenKeyboard(title, 1020)) << Now().raw;
    ASSERT_TRUE(KeyIn(kStoreHeight)) << Now().raw;
    const auto box = Control(title, 1020);
    ASSERT_TRUE(box) << Now().raw;
    ASSERT_NEAR(std::atof(box->text.c_str()), std::atof(kStoreHeight), 1e-9) << box->text;
    ASSERT_TRUE(OpenKeyboard(title, 1006)) << Now().raw;
    ASSERT_TRUE(KeyIn("a1")) << Now().raw;
    x_->Screenshot("tilt_height_x_typed_" + size);
    ASSERT_TRUE(Store(title, "a1")) << "the point was not stored: " << Now().raw;
  }
  const auto typed = Read("a1");
  ASSERT_TRUE(typed) << Sql(data_, "select * from Point;");
  char from[32];
  std::snprintf(from, sizeof from, "%g", firstHeight);
  ExpectTip(std::string("height typed in the store dialog (") + from + " m to " + kStoreHeight + " m)", *typed,
            std::atof(kStoreHeight));

  // ---- The control: the frame now places its fixes at the typed height
  // (the live readout shows the tip there), and a point stored with the
  // height left alone lies where the frame put it.
  const auto control = Place(Model(pose_.heading, std::atof(kStoreHeight)));
  ASSERT_TRUE(control);
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const auto r = Readout();
        return r && std::fabs((*r)[0] - control->N) < 2e-3 && std::fabs((*r)[1] - control->E) < 2e-3 &&
               std::fabs((*r)[2] - control->H) < 2e-3;
      },
      30000))
      << "the live tip is not numpy's at " << kStoreHeight << " m (expected x " << control->N << " y " << control->E
      << " h " << control->H << "): " << Now().raw;
  {
    const std::string title = OpenStoreDialog();
    ASSERT_FALSE(title.empty()) << "no store dialog with its epochs in: " << Now().raw;
    const auto box = Control(title, 1020);
    ASSERT_TRUE(box) << Now().raw;
    ASSERT_NEAR(std::atof(box->text.c_str()), std::atof(kStoreHeight), 1e-9) << "the height is not kept: " << box->text;
    ASSERT_TRUE(Store(title, "a2")) << "the control point was not stored: " << Now().raw;
  }
  const auto kept = Read("a2");
  ASSERT_TRUE(kept) << Sql(data_, "select * from Point;");
  ExpectTip("height left alone (control)", *kept, std::atof(kStoreHeight));

  // ---- The record editor: 返回 to the command bar, 项目 → 查看数据, the
  // control point's row, 编辑, 天线高, the measured height typed, 确定
  // twice; the list saves it.
  Tap(Wait([](const Item& i) { return i.kind == 'B' && i.name == "softkey1" && i.shown && i.text == "返回"; }));
  const auto bar = [](const std::string& name) {
    return [name](const Item& i) { return i.kind == 'B' && i.shown && i.name == name; };
  };
  ASSERT_TRUE(Wait(bar("commandbarclose"))) << "no command bar after 返回: " << Now().raw;
  if (Now().Find(bar("commandbar1"))) {
    Tap(Wait(bar("commandbar1")));
  } else {
    Tap(Wait(bar("commandbarmore")));
    Tap(MenuItem("项目"));
  }
  Tap(MenuItem("查看数据"));
  const auto row = Wait([](const Item& i) {
    const auto cells = Split(i.text, '|');
    return i.kind == 'I' && i.id == 1089 && cells.size() > 1 && cells[1] == " a2 ";
  });
  ASSERT_TRUE(row) << "no row of a2 in the record list: " << Now().raw;
  const int list = row->window;
  Tap(row);
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Active("记录查看"); }, 10000)) << Now().raw;
  x_->Screenshot("tilt_height_x_list_" + size);
  Tap(In(list, 1031, true));
  const auto antennaButton = Control("记录编辑", 1000);
  ASSERT_TRUE(antennaButton) << "no record editor: " << Now().raw;
  EXPECT_EQ(antennaButton->text, std::string("天线高:") + kStoreHeight + "00m");
  Tap(antennaButton);
  const auto measured = Control("天线参数", 1049);
  ASSERT_TRUE(measured) << "no antenna dialog: " << Now().raw;
  ASSERT_TRUE(OpenKeyboard(measured)) << Now().raw;
  ASSERT_TRUE(KeyIn(kEditHeight)) << Now().raw;
  x_->Screenshot("tilt_height_x_antenna_" + size);
  Tap(Control("天线参数", IDOK));
  ASSERT_TRUE(Gone("天线参数")) << Now().raw;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const auto b = Control("记录编辑", 1000, -1, 1000);
        return b && b->text == std::string("天线高:") + kEditHeight + "00m";
      },
      10000))
      << "the editor does not show the new height: " << Now().raw;
  Tap(Control("记录编辑", IDOK));
  ASSERT_TRUE(Gone("记录编辑")) << Now().raw;
  const auto edited = Read("a2");
  ASSERT_TRUE(edited) << Sql(data_, "select * from Point;");
  ExpectTip(std::string("height changed in the record editor (") + kStoreHeight + " m to " + kEditHeight + " m)",
            *edited, std::atof(kEditHeight));
  // The list shows the point where it now lies; the other point is untouched.
  {
    char north[32], east[32];
    std::snprintf(north, sizeof north, " %.4f ", edited->N);
    std::snprintf(east, sizeof east, " %.4f ", edited->E);
    const auto shown = Wait(
        [&](const Item& i) {
          const auto cells = Split(i.text, '|');
          return i.kind == 'I' && i.window == list && i.id == 1089 && cells.size() > 3 && cells[1] == " a2 " &&
                 cells[2] == north && cells[3] == east;
        },
        10000);
    EXPECT_TRUE(shown) << "the list does not show " << north << east << ": " << Now().raw;
  }
  x_->Screenshot("tilt_height_x_edited_" + size);
  const auto other = Read("a1");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->raw, typed->raw) << "the edit touched another point";
  Tap(In(list, IDCANCEL));
  EXPECT_TRUE(Gone("记录查看")) << Now().raw;
}

INSTANTIATE_TEST_SUITE_P(Screens, TiltHeightOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace tilt_height_on_x
