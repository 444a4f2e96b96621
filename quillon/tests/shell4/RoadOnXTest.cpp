// The road of one fix, end to end, on the running program under Xvfb at both
// controller screens, from a fresh device root: a recorded receiver log with
// the sensor sentences of a tilted pole (numpy's pole model) reaches the
// program on a pty; the user creates a project, connects, chooses point
// survey from the icon menu, turns tilt compensation on and records a quick
// point with real clicks (xdotool). The stored rows are read with the sqlite3
// shell and checked against PROJ (cct, cs2cs) on numpy's tip offsets; the
// point's symbol is looked for on the screen with ImageMagick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "XProgramSupport.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Numbers;
using xprogram::ReadText;
using xprogram::Screen;
using xprogram::Split;
using xprogram::Sql;
using xprogram::XPath;

// gpsd's reading of the log: latitude, longitude and ellipsoidal height of
// every full report, with its time of day ("hhmmss").
struct ChkFix {
  std::string hhmmss;
  double lat = 0, lon = 0, alt = 0;
};
std::vector<ChkFix> ChkEpochs(const fs::path& chk) {
  const std::regex tpv("\"class\":\"TPV\".*\"time\":\"[0-9-]+T([0-9]{2}):([0-9]{2}):([0-9]{2})[^\"]*\".*"
                       "\"lat\":([-0-9.]+),\"lon\":([-0-9.]+),\"altHAE\":([-0-9.]+)");
  std::vector<ChkFix> fixes;
  std::istringstream in(ReadText(chk));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, tpv))
      fixes.push_back({m.str(1) + m.str(2) + m.str(3), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])});
  }
  return fixes;
}

// The last full report of one time of day.
std::optional<std::vector<double>> ChkEpoch(const fs::path& chk, const std::string& hhmmss) {
  std::optional<std::vector<double>> found;
  for (const ChkFix& f : ChkEpochs(chk))
    if (f.hhmmss == hhmmss) found = std::vector<double>{f.lat, f.lon, f.alt};
  return found;
}

// The pole's pose: a 5-degree tilt standing still.
constexpr double kPitch = 3.0, kRoll = 4.0, kHeading = 100.0;

class RoadOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    for (const char* tool : {"cct", "cs2cs"})
      ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
    ASSERT_TRUE(xprogram::HaveNumpy()) << "numpy is needed (python3-numpy)";
    REQUIRE_DATA(fs::path(log_.string() + ".chk"));
  }

  // The start of the road, as a new user makes it, with the pole standing
  // tilted on the receiver.
  void NewProjectAndConnect() {
    ASSERT_NO_FATAL_FAILURE(StartProgram(std::vector<double>{kPitch, kRoll, kHeading}));
    ASSERT_NO_FATAL_FAILURE(XProgramTest::NewProjectAndConnect(0));
  }
};

// The whole road: the project, its coordinate-system file and data file,
// the receiver read and its log coming in; point survey from the icon menu,
// a topographic point with its pole height, tilt compensation 2 from the top
// bar and a quick point; its rows, its symbol on the map and the bars.
TEST_P(RoadOnX, OneFixFromTheLogToTheDataFileAndTheMap) {
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect());
  const std::string& size = size_;
  const fs::path& data = data_;
  const fs::path& system = system_;
  EXPECT_TRUE(rx_->Logged("GETALL"));
  EXPECT_EQ(Sql(data, "select count(*) from Point;"), "0");
  EXPECT_EQ(Sql(data, "select name from sqlite_master where name in ('Point','GPSCoordinate','GPSBackup','Stakeout') "
                      "order by name;"),
            "GPSBackup\nGPSCoordinate\nPoint\nStakeout");
  EXPECT_TRUE(Now().Window(data.stem().string() + " - " + data.filename().string())) << Now().raw;
  // ---- Point survey from the icon menu's 测量; tilt compensation 2 with
  // two taps on the top bar's tilt button.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("点测量"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 1; }, 10000)) << Now().raw;
  const std::string before = x_->Screenshot("road_x_survey_" + size);

  // ---- A topographic point first, as a surveyor starts: 记录 → 地形点,
  // the name and the pole height typed on the keyboard, 确定 once the
  // epochs are in. The program keeps the antenna height for the next points.
  const auto softKey = [](const Item& i) { return i.kind == 'B' && i.name == "softkey0" && i.shown; };
  const auto answerQuestion = [&](const Screen& s) {
    // 是 of the store-condition question, by its text.
    if (const Item* yes = s.Find([&](const Item& i) {
          return i.kind == 'B' && i.shown && i.window == s.Window("Warning") &&
                 (i.text.rfind("是", 0) == 0 || i.text.rfind("Yes", 0) == 0);
        }))
      x_->Click(yes->cx(), yes->cy());
  };
  Tap(Wait(softKey));
  Tap(MenuItem("地形点"));
  std::optional<Item> nameBox;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        answerQuestion(s);
        if (const Item* i = s.Find([](const Item& c) { return c.kind == 'C' && c.parent == 0 && c.id == 1006 && c.shown; }))
          nameBox = *i;
        return nameBox.has_value();
      },
      30000))
      << "no store dialog: " << Now().raw;
  // The store dialog is known by its title from here on.
  std::string storeTitle;
  for (const Item& w : Now().items)
    if (w.kind == 'W' && w.window == nameBox->window) storeTitle = w.text;
  // The name box has the focus as the dialog opens, and a box opens its
  // keyboard as the focus comes to it: the height first, then the name.
  ASSERT_TRUE(OpenKeyboard(storeTitle, 1020)) << Now().raw;
  ASSERT_TRUE(KeyIn("1.8")) << Now().raw;
  ASSERT_TRUE(OpenKeyboard(storeTitle, 1006)) << Now().raw;
  ASSERT_TRUE(KeyIn("p1")) << Now().raw;
  x_->Screenshot("road_x_store_" + size);
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        const int window = s.Window(storeTitle);
        const Item* ok = s.Find([&](const Item& i) {
          return i.kind == 'C' && i.window == window && i.parent == 0 && i.id == IDOK && i.shown && i.enabled;
        });
        if (ok) x_->Click(ok->cx(), ok->cy());
        return ok != nullptr;
      },
      30000))
      << "the store dialog's 确定 did not come: " << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return Now().point && Now().point->text == "p1"; }, 30000))
      << "the topographic point was not stored: " << Now().raw;

  // ---- Tilt compensation 2: two taps on the top bar's tilt button.
  for (int compensation : {1, 2}) {
    const auto tilt = Wait([](const Item& i) { return i.kind == 'C' && i.parent == 30157 && i.id == 1020 && i.shown && i.enabled; });
    ASSERT_TRUE(tilt) << "no tilt button: " << Now().raw;
    Tap(tilt);
    ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[4] == compensation; }, 10000))
        << Now().raw;
  }
  // The pole stands still: the sensor says so from its second sample on.
  ASSERT_TRUE(pt::PollUntil([&] {
    const Screen s = Now();
    return s.fix.size() == 6 && s.fix[0] != 0 && s.fix[1] != 0 && s.fix[2] != 0;
  }, 30000)) << "no still, believed tilt: " << Now().raw;
  // The height typed for the topographic point, as the program now holds it.
  const double antennaHeight = Now().fix[5];
  EXPECT_NEAR(antennaHeight, 1.8, 0.3);

  // ---- 记录 → 快速点; a fix outside the quick condition is stored on 是.
  Tap(Wait(softKey));
  Tap(MenuItem("快速点"));
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        if (s.point && s.point->text == "p2") return true;
        answerQuestion(s);
        return false;
      },
      30000))
      << "no quick point stored: " << Now().raw;
  const Screen stored = Now();

  // ---- The rows, with the sqlite3 shell.
  const std::vector<std::string> point =
      Split(Sql(data, "select Latitude, Longitude, Altitude, North, East, Height, GPSID, NAME from Point "
                      "where PointType=1 and DeleteSign=0 order by ID desc limit 1;"),
            '|');
  ASSERT_EQ(point.size(), 8u) << Sql(data, "select * from Point;");
  EXPECT_EQ(point[7], "p2");
  EXPECT_EQ(Sql(data, "select count(*) from Point;"), "2");
  const double B = std::stod(point[0]), L = std::stod(point[1]), H = std::stod(point[2]);
  const double N = std::stod(point[3]), E = std::stod(point[4]);
  const std::string gpsId = point[6];
  for (const char* table : {"GPSCoordinate", "Stakeout", "GPSBackup"})
    EXPECT_EQ(Sql(data, std::string("select count(*) from ") + table + " where " +
                            (std::string(table) == "Stakeout" ? "GPSID" : "ID") + "='" + gpsId + "';"),
              "1")
        << table << ": " << Sql(data, std::string("select * from ") + table + ";");
  const std::string utc = Sql(data, "select UTCTime from GPSCoordinate where ID='" + gpsId + "';");
  // The time of day, "hh:mm:ss.ss" whatever surrounds it; the seconds are
  // stored with a blank in place of a leading zero ("00:40: 7.00").
  std::smatch hms;
  std::string digits;
  if (std::regex_search(utc, hms, std::regex("([0-9]{2}):([0-9]{2}): ?([0-9]{1,2})[.]")))
    digits = hms.str(1) + hms.str(2) + (hms.length(3) == 1 ? "0" : "") + hms.str(3);
  ASSERT_GE(digits.size(), 6u) << utc;
  const auto epoch = ChkEpoch(fs::path(log_.string() + ".chk"), digits.substr(0, 6));
  ASSERT_TRUE(epoch) << "no epoch at " << utc << " in the .chk";

  // numpy's tip offsets for the pole of the antenna height the program uses.
  std::istringstream model(pt::RunCommand("/usr/bin/python3 '" +
                                          (pt::SourceDir() / "tools/fake_receiver/pole_model.py").string() + "' " +
                                          std::to_string(kPitch) + " " + std::to_string(kRoll) + " " +
                                          std::to_string(kHeading) + " " + std::to_string(antennaHeight)));
  std::string sentence;
  double north = 0, east = 0, up = 0;
  ASSERT_TRUE(model >> sentence >> north >> east >> up);

  // B, L: the epoch shifted on the local plane by cct; H: plus the offset up.
  char command[2048];
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                "+ellps=WGS84 +step +proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f "
                "+x_0=500000 +ellps=WGS84",
                (*epoch)[1], (*epoch)[0], (*epoch)[2], (*epoch)[1], east, north, (*epoch)[1]);
  const auto shifted = Numbers(pt::RunCommand(command));
  ASSERT_GE(shifted.size(), 3u) << command;
  constexpr double kMillimetreDeg = 9e-9;
  EXPECT_NEAR(B, shifted[1], kMillimetreDeg);
  EXPECT_NEAR(L, shifted[0], kMillimetreDeg);
  EXPECT_NEAR(H, (*epoch)[2] + up, 1e-3);

  // North, East: cs2cs with the project's own coordinate-system file.
  const std::string base = "/HEAD/CoordinateSystem/";
  const std::string a = XPath(system, base + "CoordinateSystem_EllipsoidParameter/Axis");
  const std::string rf = XPath(system, base + "CoordinateSystem_EllipsoidParameter/ReciprocalofFlatRate");
  const std::string proj = base + "CoordinateSystem_ProjectParameter/";
  EXPECT_EQ(XPath(system, proj + "Type"), "0");
  const double meridian = std::atof(XPath(system, proj + "CentralMeridian").c_str()) * 180.0 / M_PI;
  EXPECT_NEAR(meridian, 171.0, 1e-9);
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f' | cs2cs -f %%.6f +proj=longlat +a=%s +rf=%s +to +proj=tmerc +lon_0=%.12f +k=%s "
                "+x_0=%s +y_0=%s +a=%s +rf=%s",
                L, B, a.c_str(), rf.c_str(), meridian, XPath(system, proj + "TK").c_str(),
                XPath(system, proj + "Ty").c_str(), XPath(system, proj + "Tx").c_str(), a.c_str(), rf.c_str());
  const auto grid = Numbers(pt::RunCommand(command));
  ASSERT_GE(grid.size(), 2u) << command;
  EXPECT_NEAR(N, grid[1], 1e-3);
  EXPECT_NEAR(E, grid[0], 1e-3);

  // ---- The map: the point's symbol (its dark red outline) drawn where the
  // view puts its grid, read back with ImageMagick; none there before.
  ASSERT_TRUE(stored.point) << stored.raw;
  const auto outline = [&](const std::string& png) {
    return PixelsAround(png, stored.point->x, stored.point->y, "#880000");
  };
  const std::string shotFile =
      ScreenshotShowing("road_x_stored_" + size, stored.point->x, stored.point->y, "#880000", 6);
  EXPECT_GE(outline(shotFile), 6) << "no symbol at " << stored.point->x << "," << stored.point->y;
  EXPECT_LT(outline(before), 2);

  // ---- The bars: the general bar names the point, the coordinate readout
  // gives its grid and height. Both refresh with the next fix.
  const auto nameCell = [](const Item& i) { return i.kind == 'C' && i.parent == 130 && i.shown && i.text.rfind("点名:", 0) == 0; };
  Screen bars;
  pt::PollUntil(
      [&] {
        bars = Now();
        const Item* cell = bars.Find(nameCell);
        return cell && cell->text == "点名:" + point[7];
      },
      10000);
  const Item* name = bars.Find(nameCell);
  ASSERT_NE(name, nullptr) << bars.raw;
  EXPECT_EQ(name->text, "点名:" + point[7]);
  // The readout follows the live fix: its x, y, h are the pole tip under one
  // epoch of the log (the log wanders by decimetres), each epoch shifted by
  // numpy's offsets through the same cct pipeline and projected by cs2cs.
  double readout[3] = {};
  for (const auto& [k, id, prefix] : {std::tuple{0, 1035, "x:"}, std::tuple{1, -1, "y:"}, std::tuple{2, 1047, "h:"}}) {
    const Item* c = bars.Find([&, id = id](const Item& i) {
      return i.kind == 'C' && i.parent == 30161 && (id < 0 ? i.id == 0xFFFF || i.id == -1 : i.id == id) && i.shown;
    });
    ASSERT_NE(c, nullptr) << prefix << " " << bars.raw;
    ASSERT_EQ(c->text.rfind(prefix, 0), 0u) << c->text;
    readout[k] = std::atof(c->text.c_str() + std::strlen(prefix));
  }
  const fs::path epochsFile = dir_ / "epochs.txt";
  {
    std::ofstream out(epochsFile);
    char line[128];
    for (const ChkFix& f : ChkEpochs(fs::path(log_.string() + ".chk"))) {
      std::snprintf(line, sizeof line, "%.12f %.12f %.6f 0\n", f.lon, f.lat, f.alt);
      out << line;
    }
  }
  std::snprintf(command, sizeof command,
                "cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84 +step +proj=affine "
                "+xoff=%.9f +yoff=%.9f +zoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84 < '%s' | "
                "cs2cs -f %%.6f +proj=longlat +a=%s +rf=%s +to +proj=tmerc +lon_0=%.12f +k=%s +x_0=%s +y_0=%s +a=%s "
                "+rf=%s",
                (*epoch)[1], east, north, up, (*epoch)[1], epochsFile.c_str(), a.c_str(), rf.c_str(), meridian,
                XPath(system, proj + "TK").c_str(), XPath(system, proj + "Ty").c_str(),
                XPath(system, proj + "Tx").c_str(), a.c_str(), rf.c_str());
  const std::string tips = pt::RunCommand(command);
  double nearest = 1e9;
  std::istringstream tipLines(tips);
  for (std::string line; std::getline(tipLines, line);) {
    const auto v = Numbers(line);
    if (v.size() < 3) continue;
    nearest = std::min(nearest, std::max({std::fabs(readout[0] - v[1]), std::fabs(readout[1] - v[0]),
                                          std::fabs(readout[2] - v[2])}));
  }
  EXPECT_LT(nearest, 2e-3) << "readout " << readout[0] << " " << readout[1] << " " << readout[2] << "; tips:\n" << tips;
}

INSTANTIATE_TEST_SUITE_P(Screens, RoadOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
