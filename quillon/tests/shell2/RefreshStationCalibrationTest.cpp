// The data file after a station calibration: the survey points measured
// from the current base take the new correction by the rule every live fix
// follows, modelled with PROJ's cct (a transverse Mercator plane on the
// shifted longitude, the plane shift, the way back) and cs2cs for the
// project's grid. Older points, base points and other rows stay as they are.
#include <gtest/gtest.h>

#include <cmath>

#include "RefreshSupport.h"
#include "coordsys/BaseChangeCorrect.h"
#include "geodesy_support/Peers.h"
#include "project/PointManage.h"

namespace {

using platform::testing::MessageBoxRecorder;
using refreshtest::GaussProj;
using refreshtest::GaussSystem;

constexpr double kMeridian = 114.0;

struct Raw {
  double lat, lon, h, antenna;
};

BaseStationBlock Base(const char16_t* id, double lat, double lon, double h) {
  BaseStationBlock b;
  b.Valid = 1;
  b.StationID = id;
  b.BLH = BLHCoord{lat, lon, h};
  return b;
}

class StationCalibrationRefreshTest : public refreshtest::RefreshFrameTest {
 protected:
  void SetUp() override {
    RefreshFrameTest::SetUp();
    frame_->m_BaseChangeCorrect.SetPath(CString::FromUtf8(dir_.path().string()), FALSE);
  }
  // A survey point stored from a fix of the base, with no correction in
  // force: the raw position less the antenna height.
  int AddMeasured(const BaseStationBlock& base, const Raw& raw, const char16_t* name = nullptr) {
    GPSCoordinateData g;
    ++serial_;
    g.Position.Position = BLHCoord{raw.lat, raw.lon, raw.h};
    g.Position.UTCDate = DateData{2026, 12, 13};
    g.Position.UTCTime = TimeData{2, serial_ / 60, static_cast<double>(serial_ % 60)};
    g.Position.Base = base;
    g.Antenna.AntennaHeight = raw.antenna;
    PointData p;
    if (name)
      p.NAME = name;
    else
      p.NAME.Format(u"S%d", serial_);
    p.PointType = POINTTYPE_SURVEY;
    p.CoordinateType = 1;
    p.Latitude = raw.lat;
    p.Longitude = raw.lon;
    p.Altitude = raw.h - raw.antenna;
    xyhCoord grid;
    frame_->m_CoordinateConvert.BLHToxyh(BLHCoord{p.Latitude, p.Longitude, p.Altitude}, grid);
    p.North = grid.x, p.East = grid.y, p.Height = grid.h;
    return AddPoint(p, &g);
  }
  static std::string IdList(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
  }
  // Latitude, longitude, altitude, north, east, height of each point.
  std::vector<std::vector<double>> Stored(const std::vector<int>& ids) {
    const auto rows = geotest::ParseRows(
        Sql("select ID,printf('%.12f %.12f %.6f %.6f %.6f %.6f',Latitude,Longitude,Altitude,North,East,Height) from "
            "Point where ID in (" + IdList(ids) + ")"));
    std::vector<std::vector<double>> out;
    for (int id : ids) {
      out.emplace_back();
      for (const auto& r : rows)
        if (r.size() == 7 && r[0] == id) out.back().assign(r.begin() + 1, r.end());
    }
    return out;
  }
  // The points' rows and those of their fixes, as the shell prints them.
  std::string Rows(const std::vector<int>& ids) {
    const std::string list = IdList(ids);
    return Sql("select * from Point where ID in (" + list + ") order by ID; select GPSCoordinate.* from "
               "GPSCoordinate,Point where GPSCoordinate.ID=Point.GPSID and Point.ID in (" + list + ") order by Point.ID");
  }
  // The rule as PROJ computes it: the plane on the shifted longitude (the
  // ellipsoid enlarged to the height above 1500 m), shifted, back; then the
  // antenna height off and the project's grid. For each point the same six
  // values as Stored gives. A plane on the point's own meridian is the
  // plane on meridian 0 with the longitude taken relative to it, so the
  // points share one cct run per ellipsoid.
  std::vector<std::vector<double>> Model(const std::vector<Raw>& raws, const BaseChangeCorrectParameter& c,
                                         bool scaleToHeight = true) {
    const size_t n = raws.size();
    std::vector<double> b(n), l(n), h(n);
    for (size_t i = 0; i < n; ++i) {
      b[i] = raws[i].lat - c.DLatitude, l[i] = raws[i].lon - c.DLongitude, h[i] = raws[i].h - c.DAltitude;
    }
    auto plane = [&](size_t i, double latitude) {
      double a = 6378137.0;
      if (scaleToHeight && h[i] > 1500.0) {
        const double f = 1.0 / 298.257223563, e2 = 2 * f - f * f, s = std::sin(latitude * geotest::kDeg);
        a += h[i] * (1.0 - e2 * s * s) / std::sqrt(1.0 - e2);
      }
      return "+proj=tmerc +lon_0=0 +k=1 +x_0=500000 +a=" + geotest::Num(a) + " +rf=298.257223563";
    };
    // One cct run per distinct plane; the rows in the order of the lines.
    auto run = [&](const std::string& options, const std::vector<std::string>& planes,
                   const std::vector<std::string>& lines) {
      std::vector<std::vector<double>> out(n);
      std::vector<bool> done(n, false);
      for (size_t i = 0; i < n; ++i) {
        if (done[i]) continue;
        std::vector<size_t> group;
        std::vector<std::string> input;
        for (size_t j = i; j < n; ++j)
          if (!done[j] && planes[j] == planes[i]) group.push_back(j), input.push_back(lines[j]), done[j] = true;
        const auto rows = geotest::RunPeer("cct " + options + " " + planes[i], input);
        EXPECT_EQ(rows.size(), group.size());
        for (size_t k = 0; k < group.size() && k < rows.size(); ++k) out[group[k]] = rows[k];
      }
      return out;
    };
    std::vector<std::string> planes(n), lines(n);
    for (size_t i = 0; i < n; ++i) {
      planes[i] = plane(i, b[i]);
      lines[i] = "0 " + geotest::Num(b[i]) + " " + geotest::Num(h[i]) + " 0";
    }
    const auto xy = run("-d 10", planes, lines);
    std::vector<std::string> shifted(n);
    for (size_t i = 0; i < n; ++i) {
      if (xy[i].size() < 3) return {};
      shifted[i] = geotest::Num(xy[i][0] + c.Dy) + " " + geotest::Num(xy[i][1] + c.Dx) + " " +
                   geotest::Num(xy[i][2] + c.Dh) + " 0";
    }
    // Back on the plane of the latitude reached.
    auto back = run("-I -d 13", planes, shifted);
    for (size_t i = 0; i < n; ++i) {
      if (back[i].size() < 3) return {};
      planes[i] = plane(i, back[i][1]);
    }
    back = run("-I -d 13", planes, shifted);
    std::vector<std::string> geodetic(n);
    for (size_t i = 0; i < n; ++i) {
      if (back[i].size() < 3) return {};
      back[i][0] += l[i];
      back[i][2] -= raws[i].antenna;
      geodetic[i] = geotest::Num(back[i][0]) + " " + geotest::Num(back[i][1]) + " " + geotest::Num(back[i][2]);
    }
    const auto grid =
        geotest::RunPeer("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + GaussProj(kMeridian, 1.0), geodetic);
    EXPECT_EQ(grid.size(), n);
    if (grid.size() != n) return {};
    std::vector<std::vector<double>> out;
    for (size_t i = 0; i < n; ++i)
      out.push_back({back[i][1], back[i][0], back[i][2], grid[i][1], grid[i][0], grid[i][2]});
    return out;
  }
  std::vector<double> Model(const Raw& raw, const BaseChangeCorrectParameter& c, bool scaleToHeight = true) {
    const auto rows = Model(std::vector<Raw>{raw}, c, scaleToHeight);
    return rows.empty() ? std::vector<double>{} : rows[0];
  }
  static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), 6u) << what;
    ASSERT_EQ(want.size(), 6u) << what;
    EXPECT_NEAR(got[0], want[0], 1e-9) << what << ": latitude";
    EXPECT_NEAR(got[1], want[1], 1e-9) << what << ": longitude";
    EXPECT_NEAR(got[2], want[2], 2e-6) << what << ": altitude";
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << what << ": grid " << k - 3;
  }
  BaseChangeCorrectParameter Correct(double dLat, double dLon, double dAlt, double dx, double dy, double dh) {
    EXPECT_TRUE(frame_->m_BaseChangeCorrect.SetCorrectPar(dLat, dLon, dAlt, dx, dy, dh));
    return frame_->m_BaseChangeCorrect.GetCorrectPar();
  }
  int serial_ = 0;
};

const BaseStationBlock kCurrent = Base(u"0007", 30.5, 114.2, 35.25);
const BaseStationBlock kOther = Base(u"0003", 30.52, 114.25, 30.0);

Raw RawOf(int i) { return Raw{30.51 + i * 0.001, 114.21 + i * 0.0013, 52.0 + i, 1.8 + 0.01 * i}; }

// Ten points; the 6th from another base. The walk from the newest ends
// there: the four newest change, to the rule's values, and nothing else
// of the file does; the base point among them keeps its own position.
TEST_F(StationCalibrationRefreshTest, NewestPointsOfTheCurrentBaseTakeTheRuleAndKeepItThroughARefresh) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  GEO_REQUIRE_PEER("iconv");
  std::vector<int> ids;
  for (int i = 1; i <= 10; ++i) {
    if (i == 7) ids.push_back(AddMeasured(kCurrent, Raw{30.5, 114.2, 37.0, 1.75}, u"Base_0"));
    ids.push_back(AddMeasured(i == 6 ? kOther : kCurrent, RawOf(i)));
  }
  PointData control;
  control.NAME = u"K1";
  control.PointType = POINTTYPE_CONTROL;
  control.North = 3376000.0, control.East = 520000.0, control.Height = 12.0;
  const int controlId = AddPoint(control);
  // ids: S1..S6, Base_0, S7..S10
  const int baseId = ids[6];
  const std::vector<int> others{ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], baseId, controlId};
  const std::string unchanged = Rows(others);

  const BaseChangeCorrectParameter c = Correct(2e-6, -3e-6, 0.5, 1.25, -0.75, 0.125);
  frame_->m_CurrentPosition.Base = kCurrent;
  MessageBoxRecorder boxes;
  EXPECT_TRUE(frame_->RefreshDataFileForStationCalibration());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(view_->actions, std::vector<LPARAM>{3});
  EXPECT_NE(LogText().find("测站校准-刷新数据文件Survey.PD成功！\r\n"), std::string::npos);

  EXPECT_EQ(Rows(others), unchanged) << "older points, the base point and the control point";
  const auto model = Model({RawOf(7), RawOf(8), RawOf(9), RawOf(10)}, c);
  ASSERT_EQ(model.size(), 4u);
  const std::vector<int> newest{ids[7], ids[8], ids[9], ids[10]};
  const auto stored = Stored(newest);
  for (int i = 7; i <= 10; ++i) ExpectNear(stored[i - 7], model[i - 7], "S" + std::to_string(i));
  // Their fixes keep the correction now in force.
  const auto fixes = geotest::ParseRows(
      Sql("select BaseChangeCorrect_Latitude,BaseChangeCorrect_Longitude,BaseChangeCorrect_Altitude,"
          "BaseChangeCorrect_CorrectX,BaseChangeCorrect_CorrectY,BaseChangeCorrect_CorrectH from GPSCoordinate,Point "
          "where GPSCoordinate.ID=Point.GPSID and Point.ID in (" + IdList(newest) + ")"));
  ASSERT_EQ(fixes.size(), 4u);
  for (const auto& fix : fixes) EXPECT_EQ(fix, (std::vector<double>{2e-6, -3e-6, 0.5, 1.25, -0.75, 0.125}));

  // The geodetic coordinates were written with the grid: a refresh in the
  // same system leaves the calibrated points where they are.
  EXPECT_TRUE(frame_->RefreshDataFile());
  const auto refreshed = Stored(newest);
  for (int i = 7; i <= 10; ++i) ExpectNear(refreshed[i - 7], model[i - 7], "S" + std::to_string(i) + " refreshed");
}

// Without a usable base latitude every point with a fix is taken, whatever
// its base.
TEST_F(StationCalibrationRefreshTest, BaseLatitudeZeroTakesEveryPoint) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  std::vector<int> ids;
  for (int i = 1; i <= 10; ++i) ids.push_back(AddMeasured(i % 3 ? kCurrent : kOther, RawOf(i)));
  const BaseChangeCorrectParameter c = Correct(0.0, 0.0, 0.0, -0.4, 0.9, -0.05);
  frame_->m_CurrentPosition.Base = Base(u"0007", 0.0, 114.2, 35.25);
  EXPECT_TRUE(frame_->RefreshDataFileForStationCalibration());
  std::vector<Raw> raws;
  for (int i = 1; i <= 10; ++i) raws.push_back(RawOf(i));
  const auto model = Model(raws, c);
  ASSERT_EQ(model.size(), 10u);
  const auto stored = Stored(ids);
  for (int i = 1; i <= 10; ++i) ExpectNear(stored[i - 1], model[i - 1], "S" + std::to_string(i));
}

// The plane is scaled to the height only above 1500 m: 1500.0 m is not
// scaled, 1500.1 m is, which a large plane shift makes visible.
TEST_F(StationCalibrationRefreshTest, PlaneIsScaledToHeightsAbove1500Metres) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("sqlite3");
  // Less DAltitude (0.5) these are 1500.0 and 1500.1 m.
  const Raw at{30.6, 114.3, 1500.5, 2.0};
  const Raw above{30.61, 114.31, 1500.6, 2.0};
  const int atId = AddMeasured(kCurrent, at);
  const int aboveId = AddMeasured(kCurrent, above);
  const BaseChangeCorrectParameter c = Correct(0.0, 0.0, 0.5, 150.0, -80.0, 0.25);
  frame_->m_CurrentPosition.Base = kCurrent;
  EXPECT_TRUE(frame_->RefreshDataFileForStationCalibration());
  const auto model = Model({at, above}, c);
  ASSERT_EQ(model.size(), 2u);
  const auto stored = Stored({atId, aboveId});
  ExpectNear(stored[0], model[0], "1500.0 m");
  const auto& got = stored[1];
  ExpectNear(got, model[1], "1500.1 m");
  const auto unscaled = Model(above, c, false);
  ASSERT_EQ(unscaled.size(), 6u);
  EXPECT_GT(std::hypot(got[3] - unscaled[3], got[4] - unscaled[4]), 0.01) << "the scaled plane differs";
}

TEST_F(StationCalibrationRefreshTest, InvalidBaseIsRefusedAndNothingIsWritten) {
  GEO_REQUIRE_PEER("sqlite3");
  AddMeasured(kCurrent, RawOf(1));
  Correct(0.0, 0.0, 0.0, 1.0, 1.0, 1.0);
  frame_->m_CurrentPosition.Base = kCurrent;
  frame_->m_CurrentPosition.Base.Valid = 0;
  const std::string dump = Dump();
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RefreshDataFileForStationCalibration());
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"基站坐标无效，不能进行刷新！")});
  EXPECT_EQ(Dump(), dump);
}

// A fix row that refuses its correction undoes the points written before
// it; the failure is logged.
TEST_F(StationCalibrationRefreshTest, RefusedRowUndoesTheCalibrationRefresh) {
  GEO_REQUIRE_PEER("sqlite3");
  GEO_REQUIRE_PEER("iconv");
  std::vector<int> ids;
  for (int i = 1; i <= 5; ++i) ids.push_back(AddMeasured(kCurrent, RawOf(i)));
  FailUpdatesOf("GPSCoordinate", "old.ID = (select GPSID from Point where ID=" + std::to_string(ids[1]) + ")");
  Correct(0.0, 0.0, 0.0, 1.0, -1.0, 0.5);
  frame_->m_CurrentPosition.Base = kCurrent;
  const std::string dump = Dump();
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RefreshDataFileForStationCalibration());
  EXPECT_EQ(Dump(), dump);
  EXPECT_TRUE(view_->actions.empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("测站校准-刷新数据文件Survey.PD失败！\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("成功"), std::string::npos) << log;
}

}  // namespace
