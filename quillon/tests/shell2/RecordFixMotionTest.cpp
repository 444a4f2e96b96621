// Every stored fix carries the speed and course of its own epoch. The test
// writes a receiver's epochs to its end of the line, one read each, a quick
// point is stored after each, and the GPSCoordinate rows are read back with
// the sqlite3 shell: a receiver without VTG walking a track that turns and
// slows down, while the project's projection changes under the fixes, must
// show the track's speed and course on every row; a standing one a speed
// below its position noise; a receiver that reports its own speed and
// course (VTG after or before GGA, or RMC) its own values of the epoch,
// also at the epoch where the course changes. The status bar's speed cell
// shows the fix's value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "RecordSupport.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Nmea.h"
#include "project/PointManage.h"
#include "project/Project.h"

namespace record_fix_motion {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEpochs = 8;
constexpr int kTurn = 5;  // the first epoch reached on the second side of the track
constexpr double kStartLatitude = 31.5;
constexpr double kStartLongitude = 117.05;
// What the receiver's own speed and course add to the track's: they are
// its own measurement, not the positions' differences.
constexpr double kOwnSpeedOffset = 0.05;
constexpr double kOwnCourseOffset = 0.3;

enum class Stream {
  GgaOnly,          // GGA and GSA: no speed, no date
  RmcWithoutSpeed,  // GGA, GSA, then the RMC of the second with empty speed and course fields
  RmcWithSpeed,     // RMC of the second with speed and course, then GGA
  VtgAfterGga,      // GGA, VTG, GSA, RMC of the second without speed
  VtgBeforeGga,     // RMC of the second without speed, VTG, GGA, GSA
};

struct Case {
  const char* name;
  Stream stream;
  bool standing;        // the antenna stands, its positions scatter by a centimetre
  int projectionAfter;  // the projection changes after this epoch is taken in (-1: never)
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

bool OwnMotion(Stream s) { return s == Stream::RmcWithSpeed || s == Stream::VtgAfterGga || s == Stream::VtgBeforeGga; }
bool Dated(Stream s) { return s != Stream::GgaOnly; }

// Speed (m/s) and course (degrees) of the step that reaches an epoch.
double TrackSpeed(int epoch) { return epoch < kTurn ? 1.5 : 0.8; }
double TrackCourse(int epoch) { return epoch < kTurn ? 60.0 : 150.0; }

struct Position {
  double latitude, longitude;  // degrees
};

// The track's positions: each step walked on the WGS-84 ellipsoid from the
// position before, or a centimetre's scatter around the start.
std::vector<Position> Track(bool standing) {
  constexpr double a = 6378137.0, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
  std::vector<Position> out{{kStartLatitude, kStartLongitude}};
  for (int e = 1; e < kEpochs; ++e) {
    const Position& p = standing ? out.front() : out.back();
    const double phi = p.latitude * kPi / 180.0;
    const double w = 1.0 - e2 * std::sin(phi) * std::sin(phi);
    const double meridian = a * (1.0 - e2) / (w * std::sqrt(w)), normal = a / std::sqrt(w);
    double north, east;
    if (standing) {
      north = 0.01 * std::cos(e * 2.1);
      east = 0.01 * std::sin(e * 2.1);
    } else {
      north = TrackSpeed(e) * std::cos(TrackCourse(e) * kPi / 180.0);
      east = TrackSpeed(e) * std::sin(TrackCourse(e) * kPi / 180.0);
    }
    out.push_back({p.latitude + north / meridian * 180.0 / kPi,
                   p.longitude + east / (normal * std::cos(phi)) * 180.0 / kPi});
  }
  return out;
}

std::string DegreesMinutes(double degrees, int width) {
  const int whole = static_cast<int>(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%0*d%010.7f", width, whole, (degrees - whole) * 60.0);
  return text;
}

const time_t kFirst = 1761447689;  // 2025-10-26 03:01:29 UTC

std::string Clock(time_t t) { return rectest::ClockField(t) + ".00"; }

std::string Rmc(time_t t, const std::string& speedAndCourse) {
  return rectest::Rmc(Clock(t), "A", speedAndCourse, "261025");
}

// The bytes of one epoch, as one read of the port.
std::string Epoch(Stream stream, int e, const Position& p, double speed, double course) {
  const time_t t = kFirst + e;
  const std::string gga = rectest::Gga(Clock(t), DegreesMinutes(p.latitude, 2), DegreesMinutes(p.longitude, 3));
  const std::string gsa = rectest::Gsa();
  char fields[64];
  std::snprintf(fields, sizeof fields, "%.3f,%.2f", speed * 3600.0 / 1852.0, course);
  char vtgBody[96];
  std::snprintf(vtgBody, sizeof vtgBody, "GPVTG,%.2f,T,,M,%.3f,N,%.3f,K,D", course, speed * 3600.0 / 1852.0,
                speed * 3.6);
  const std::string vtg = platform::testing::NmeaSentence(vtgBody);
  switch (stream) {
    case Stream::GgaOnly:
      return gga + gsa;
    case Stream::RmcWithoutSpeed:
      return gga + gsa + Rmc(t, ",");
    case Stream::RmcWithSpeed:
      return Rmc(t, fields) + gga + gsa;
    case Stream::VtgAfterGga:
      return gga + vtg + gsa + Rmc(t, ",");
    case Stream::VtgBeforeGga:
      return Rmc(t, ",") + vtg + gga + gsa;
  }
  return "";
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  for (std::string f; std::getline(in, f, '|');) out.push_back(f);
  return out;
}

double AngleApart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

class RecordFixMotionTest : public rectest::ZonedRecordTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RecordFixMotionTest, EveryRowHasTheSpeedAndCourseOfItsOwnEpoch) {
  GEO_REQUIRE_PEER("sqlite3");
  const Case& c = GetParam();
  const std::vector<Position> track = Track(c.standing);
  OpenReceiver({"--duration", "120"});
  OpenPeer();
  for (int e = 0; e < kEpochs; ++e) {
    const double speed = c.standing ? 0.0 : TrackSpeed(e) + kOwnSpeedOffset;
    const double course = c.standing ? 0.0 : TrackCourse(e) + kOwnCourseOffset;
    PeerRead(Epoch(c.stream, e, track[e], speed, course), true);
    if (e == c.projectionAfter) {
      // Another zone's projection: every grid moves by some 300 km.
      CoordinateSystem_Parameter cs;
      cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
      cs.ProjectPar.Type = 0;
      cs.ProjectPar.CentralMeridian = 114.0 * kPi / 180.0;
      cs.ProjectPar.Ty = 500000.0;
      cs.ProjectPar.TK = 1.0;
      frame_->ApplyCoordinateSystemParameter(cs);
    }
    if (e == 0) continue;  // nothing before it to move from
    const CGPSPositionData& fix = frame_->m_CurrentPosition;
    CString cell;
    cell.Format(u"%.2fm/s", fix.Velocity);
    if (std::fabs(fix.Velocity) > 1e-6 || std::fabs(fix.Direction) > 1e-6) {
      EXPECT_EQ(frame_->m_StatusText[PositionStatusText::Speed], cell) << "epoch " << e;
    }
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2)) << "epoch " << e;
    EXPECT_TRUE(boxes.Texts().empty()) << "epoch " << e;
  }
  frame_->m_PointManage.Close();

  std::istringstream rows(
      Sql("select ID, Velocity, Direction, UTCDate, UTCTime, LocalDate, LocalTime, printf('%.10f', WGS84Latitude), "
          "printf('%.10f', WGS84Longitude) from GPSCoordinate order by rowid;"));
  int e = 1;
  for (std::string row; std::getline(rows, row); ++e) {
    SCOPED_TRACE(row);
    ASSERT_LT(e, kEpochs) << "more rows than points stored";
    const std::vector<std::string> f = Fields(row);
    ASSERT_EQ(f.size(), 9u);
    const time_t t = kFirst + e;
    EXPECT_EQ(f[0], rectest::GpsId(t, Dated(c.stream)));
    EXPECT_EQ(f[3], Dated(c.stream) ? "2025-10-26" : "0-00-00");
    EXPECT_EQ(f[4], rectest::RowTime(t));
    EXPECT_EQ(f[5], Dated(c.stream) ? "2025-10-26" : "00-00-00");
    EXPECT_EQ(f[6], rectest::RowTime(Local(t)));
    // The position is the epoch's own, whatever the projection did.
    EXPECT_NEAR(std::stod(f[7]), track[e].latitude, 1e-8);
    EXPECT_NEAR(std::stod(f[8]), track[e].longitude, 1e-8);
    const double velocity = std::stod(f[1]), direction = std::stod(f[2]);
    if (c.standing) {
      EXPECT_LT(std::fabs(velocity), 0.05) << "a standing antenna scattering by a centimetre";
    } else if (OwnMotion(c.stream)) {
      EXPECT_NEAR(velocity, TrackSpeed(e) + kOwnSpeedOffset, 0.002);
      EXPECT_LT(AngleApart(direction, TrackCourse(e) + kOwnCourseOffset), 0.01) << direction;
    } else {
      EXPECT_NEAR(velocity, TrackSpeed(e), 0.1);
      EXPECT_LT(AngleApart(direction, TrackCourse(e)), 1.0) << direction;
    }
  }
  EXPECT_EQ(e, kEpochs) << "a row for every point stored";
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, RecordFixMotionTest,
    ::testing::Values(Case{"WalkWithoutVtg", Stream::GgaOnly, false, 2},
                      Case{"WalkWithRmcWithoutSpeed", Stream::RmcWithoutSpeed, false, 0},
                      Case{"StandingWithoutVtg", Stream::RmcWithoutSpeed, true, 0},
                      Case{"StandingWithoutVtgNorDate", Stream::GgaOnly, true, 3},
                      Case{"WalkWithRmcSpeed", Stream::RmcWithSpeed, false, 2},
                      Case{"WalkWithVtgAfterGga", Stream::VtgAfterGga, false, 2},
                      Case{"WalkWithVtgBeforeGga", Stream::VtgBeforeGga, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace record_fix_motion
