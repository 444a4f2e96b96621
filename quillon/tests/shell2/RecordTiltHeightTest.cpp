// Under tilt correction a point stored at a pole length other than the one
// its fix was corrected with is the pole tip at the new length, found with
// the headings the frame computed for that fix. The scripted receiver on a
// pty reports a tilt sensor and a magnetometer calibration far from the
// identity, and replays epochs whose sensor sentences the numpy pole model
// (tools/fake_receiver/pole_model.py) writes for known poses. The same model
// gives the tip's offsets at the final length; PROJ's cct moves the
// receiver's position by them on the local plane and cs2cs projects the
// result. The length changes in the recording dialog (typed once the average
// is complete, then the measure mode changed), in the receiver settings
// before a quick point, while an average is still being taken, and in the
// record editor. Every stored row is read back column by column with the
// sqlite3 shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RecordSupport.h"
#include "RefreshSupport.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "record/RecordPositionDlg.h"
#include "record/RecordShowDlg.h"
#include "record/RecordShowEditDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "support/UiHarness.h"
#include "tiltwise/InclineSensor_Position.h"

// A namespace of its own: the program's sources are compiled a few to an
// object, and helpers in an anonymous namespace would meet their namesakes.
namespace tilt_height_test {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

// The receiver's magnetometer calibration: scale, cross-axis and offset terms
// for both magnetometers, the A-to-B translation, and equal bias angles so
// that the two agree (no interference refusal).
constexpr char kCalibration[] =
    "0.1@0.98@0.02@-0.03@1.05@120@-80@40@-0.05@1.02@0.01@0.04@0.97@-60@90@-30@5@-3@2@2.5@2.5";
constexpr double kSeparation = 10.0;  // the GGA's geoid separation
constexpr double kMeridian = 117.0;   // the project's transverse Mercator
// 1 mm on the ground in degrees of latitude (of longitude it is less).
constexpr double kMillimetreDeg = 9e-9;
constexpr double kMillimetre = 1e-3;
constexpr double kMetresPerDegree = 111320.0;  // for the failure messages only

// Measure modes of the recording dialog's combo (1018) and the antenna dialog's (1037).
enum Mode { kPole = 0, kVertical = 1, kSlant = 2, kSlantToPlate = 3 };

// The pole length of a measured height for the test receiver's antenna
// (phase centre 0.05 m above its base, radius 0.08 m, measuring plate
// 0.12 m out).
double PoleLength(int mode, double measured) {
  switch (mode) {
    case kPole:
      return 0.05 + measured;
    case kVertical:
      return measured;
    case kSlant:
      return std::sqrt(measured * measured - 0.08 * 0.08);
    case kSlantToPlate:
      return 0.05 + std::sqrt(measured * measured - 0.12 * 0.12);
    default:
      return 0.0;
  }
}

struct Antenna {
  int mode;
  double measured;
  double Length() const { return PoleLength(mode, measured); }
  Config_Antenna Record() const {
    Config_Antenna a;
    a.MeasureMode = mode;
    a.MeasureHeight = measured;
    a.AntennaHeight = Length();
    return a;
  }
};

struct Pose {
  double pitch, roll, heading;
};

// Named by the quarter of their heading; pitch and roll in all four sign
// cases (+ +, - +, - -, + -), and two headings either side of north.
constexpr Pose kNorthEast{12, 14, 34.5};
constexpr Pose kSouthEast{-15, 9, 125.5};
constexpr Pose kSouthWest{-10, -16, 212.5};
constexpr Pose kNorthWest{17, -8, 298.5};
constexpr Pose kJustWest{8, 11, 359.7};
constexpr Pose kJustEast{-9, -12, 0.4};

std::string Describe(const Pose& p) {
  char text[96];
  std::snprintf(text, sizeof text, "pitch %g roll %g heading %g", p.pitch, p.roll, p.heading);
  return text;
}

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The pole model's answer for a pose at a pole length: the sensor sentence,
// and the tip's offsets from the antenna.
struct PoleTip {
  std::string sentence;
  double north = 0, east = 0, up = 0;
};

PoleTip ModelTip(const Pose& pose, double length) {
  static std::map<std::string, PoleTip> known;
  char args[160];
  std::snprintf(args, sizeof args, "%.10g %.10g %.10g %.12g", pose.pitch, pose.roll, pose.heading, length);
  const auto cached = known.find(args);
  if (cached != known.end()) return cached->second;
  const std::string command = "/usr/bin/python3 '" +
                              (platform::testing::SourceDir() / "tools/fake_receiver/pole_model.py").string() + "' " +
                              args + " '" + kCalibration + "'";
  int status = -1;
  std::istringstream out(RunCommand(command, &status));
  PoleTip tip;
  if (status != 0 || !(out >> tip.sentence >> tip.north >> tip.east >> tip.up) ||
      tip.sentence.rfind("$SENSOR", 0) != 0) {
    ADD_FAILURE() << "the numpy pole model is needed (/usr/bin/python3 with numpy): " << command;
    return PoleTip{};
  }
  known[args] = tip;
  return tip;
}

// The receiver's position of one epoch as its GGA gives it.
struct Receiver {
  double latMinutes, lonMinutes, altitude;  // 31°, 117° and the minutes; above the geoid
  double B() const { return 31.0 + latMinutes / 60.0; }
  double L() const { return 117.0 + lonMinutes / 60.0; }
  double H() const { return altitude + kSeparation; }
};

struct Epoch {
  Pose pose;
  Receiver receiver;
  std::time_t utc;
};

// Where a point should be: the receiver's position moved by the tip's offsets
// on the local plane (a transverse Mercator on the position's own meridian,
// as the frame's correction rule does it), and its projection.
struct Place {
  double lat = 0, lon = 0, alt = 0, north = 0, east = 0, height = 0;
};

Place PlaceOfTip(double B, double L, double H, const PoleTip& tip) {
  char pipeline[512];
  std::snprintf(pipeline, sizeof pipeline,
                "cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84 +step "
                "+proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84",
                L, tip.east, tip.north, L);
  const auto moved = geotest::RunPeer(pipeline, {Fixed(L, 12) + " " + Fixed(B, 12) + " " + Fixed(H, 6) + " 0"});
  Place p;
  if (moved.size() != 1 || moved[0].size() < 3) {
    ADD_FAILURE() << "cct gave no position: " << pipeline;
    return p;
  }
  p.lon = moved[0][0];
  p.lat = moved[0][1];
  p.alt = H + tip.up;
  const auto grid =
      geotest::RunPeer("cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " + refreshtest::GaussProj(kMeridian, 1.0),
                       {Fixed(p.lon, 12) + " " + Fixed(p.lat, 12) + " " + Fixed(p.alt, 6)});
  if (grid.size() != 1 || grid[0].size() < 3) {
    ADD_FAILURE() << "cs2cs gave no grid position";
    return p;
  }
  p.east = grid[0][0];
  p.north = grid[0][1];
  p.height = grid[0][2];
  return p;
}

// A stored value against the oracle's; `metres` turns the difference into
// metres on the ground for the message.
void ExpectStored(const std::string& column, double stored, double oracle, double tolerance, double metres = 1.0) {
  const double off = stored - oracle;
  EXPECT_LE(std::fabs(off), tolerance) << column << " is " << Fixed(off * metres * 1000.0, 1) << " mm off (stored "
                                       << Fixed(stored, 10) << ", oracle " << Fixed(oracle, 10) << ")";
}

// A heading against the oracle's, either side of north alike.
void ExpectHeading(const std::string& column, double stored, double oracle) {
  const double off = std::remainder(stored - oracle, 360.0);
  EXPECT_LE(std::fabs(off), 1e-4) << column << " is " << Fixed(off, 6) << " degrees off (stored " << Fixed(stored, 6)
                                  << ", oracle " << Fixed(oracle, 6) << ")";
}

// The columns read back from a fix's row.
const std::vector<std::string> kFixColumns = {"WGS84Latitude",
                                              "WGS84Longitude",
                                              "WGS84Altitude",
                                              "Pitch",
                                              "Roll",
                                              "CorrectX",
                                              "CorrectY",
                                              "CorrectH",
                                              "Yaw",
                                              "Yaw2",
                                              "Antenna_MeasureMode",
                                              "Antenna_MeasureHeight",
                                              "Antenna_AntennaHeight",
                                              "CompensationType",
                                              "RecordMode"};

// What a stored point must hold: its case, the pose, the epochs it averages
// (the last names its rows), the antenna record of the point and the one
// its epochs' backup rows carry (the record editor changes only the point's).
struct Expectation {
  std::string label;
  Pose pose;
  std::vector<size_t> epochs;
  Antenna antenna;
  Antenna backupAntenna;
  int recordMode;
};

class RecordTiltHeightTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    if (HasFatalFailure()) return;
    GEO_REQUIRE_PEER("cct");
    GEO_REQUIRE_PEER("cs2cs");
    GEO_REQUIRE_PEER("sqlite3");
    GEO_REQUIRE_PEER("socat");
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "the numpy pole model needs /usr/bin/python3";
    frame_->ApplyCoordinateSystemParameter(refreshtest::GaussSystem(kMeridian, 1.0));
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.CompensationType = 2;
    frame_->m_Project.SetWorkOption(option);
  }

  // `count` epochs of one pose at a place of their own, a couple of
  // centimetres apart (an average is the mean of different positions); the
  // index of the first.
  size_t Plan(const Pose& pose, int count) {
    const size_t first = epochs_.size();
    const int place = places_++;
    for (int i = 0; i < count; ++i) {
      const Receiver at{30.0 + 0.0123 * place + 0.0000137 * i, 3.0 + 0.0171 * place + 0.0000191 * i,
                        41.8 + 0.37 * place + 0.011 * i};
      epochs_.push_back(Epoch{pose, at, rectest::Utc(2026, 12, 13, 2, 20, 0) + static_cast<std::time_t>(first + i)});
    }
    return first;
  }

  // The receiver with the planned epochs, each a sensor sentence, a date and
  // a GGA, sent one at a time as the test asks. It answers the questions for
  // its tilt sensor and calibration, sent through the frame's port, as the
  // receivers do.
  void StartReceiver() {
    const std::filesystem::path log = dir_.path() / "tilted.nmea";
    {
      std::ofstream out(log, std::ios::binary);
      for (const Epoch& e : epochs_) {
        const PoleTip model = ModelTip(e.pose, 2.0);
        ASSERT_FALSE(model.sentence.empty());
        const std::string time = rectest::ClockField(e.utc) + ".00";
        char position[160];
        std::snprintf(position, sizeof position, "31%010.7f,N,117%010.7f,E,4,12,0.8,%.3f,M,%.3f,M,1,0000",
                      e.receiver.latMinutes, e.receiver.lonMinutes, e.receiver.altitude, kSeparation);
        out << model.sentence << "\r\n"
            << platform::testing::NmeaSentence("GPZDA," + time + ",13,12,2026,00,00")
            << platform::testing::NmeaSentence("GPGGA," + time + "," + position);
      }
    }
    OpenReceiver({"--replay", log.string(), "--step", "#next", "--duration", "600", "--reply",
                  "GET,SENSOR.INFO.MODEL=@GNSS,GET,SENSOR.INFO.MODEL,OK,TILT-SENSOR", "--reply",
                  std::string("GET,SENSOR.PARAMETER=@GNSS,GET,SENSOR.PARAMETER,OK,") + kCalibration});
    if (HasFatalFailure()) return;
    for (const char16_t* ask : {u"GET,SENSOR.INFO.MODEL", u"GET,SENSOR.PARAMETER"})
      ASSERT_EQ(frame_->m_GPSManage.m_Port.WritePort(CString(ask)), 1);
    ASSERT_TRUE(uitest::PumpUntil(
        [&] {
          return frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent == 1 && frame_->m_bMagneticCalibrated &&
                 frame_->m_InclineSensor.GetMagneticCorrectPar_B().x0 == -60.0;
        },
        10000))
        << "the frame did not take the tilt sensor and its calibration\n"
        << receiver_->LineLog();
    EXPECT_EQ(frame_->m_InclineSensor.GetMagneticCorrectPar_A().x0, 120.0);
    EXPECT_EQ(frame_->m_InclineSensor.GetMagneticBiasAngle_A(), 2.5);
  }

  // The next planned epoch, taken by the frame with a tilt result and the
  // pose's heading; false (with the failure) otherwise.
  bool NextFix() {
    if (sent_ >= epochs_.size()) {
      ADD_FAILURE() << "no planned epoch is left";
      return false;
    }
    const Epoch& e = epochs_[sent_++];
    const size_t seen = view_->fixes.size();
    if (frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")) != 1 ||
        !uitest::PumpUntil([&] { return view_->fixes.size() > seen; }, 10000)) {
      ADD_FAILURE() << "epoch " << sent_ << " was not taken in\n" << receiver_->LineLog();
      return false;
    }
    const CGPSPositionData& fix = frame_->m_CurrentPosition;
    EXPECT_EQ(rectest::GpsId(e.utc), FixId(fix));
    EXPECT_TRUE(fix.Sensor.Valid && FixTiltValid(fix)) << "epoch " << sent_ << " has no tilt result";
    ExpectHeading("the frame's heading of epoch " + std::to_string(sent_), fix.Sensor.Yaw, e.pose.heading);
    return true;
  }
  // Two epochs of the case's pose: the second finds the pole standing still.
  bool StandStill() {
    if (!NextFix() || !NextFix()) return false;
    EXPECT_TRUE(FixTiltStationary(frame_->m_CurrentPosition)) << "the pole does not stand still";
    return true;
  }

  static std::string FixId(const CGPSPositionData& f) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%05.2f", f.UTCDate.Year, f.UTCDate.Month, f.UTCDate.Day,
                  f.UTCTime.Hour, f.UTCTime.Minute, f.UTCTime.Second);
    return text;
  }
  // The epochs taken so far, from `first` on.
  std::vector<size_t> Taken(size_t first) const {
    std::vector<size_t> out;
    for (size_t i = first; i < sent_; ++i) out.push_back(i);
    return out;
  }
  void UseAntenna(const Antenna& a) { frame_->m_GPSConfig.SetAntenna(a.Record()); }

  // One row of a table: the named columns by name, each read on its own.
  std::map<std::string, double> Row(const std::string& table, const std::string& where,
                                    const std::vector<std::string>& columns) {
    std::string select;
    for (const std::string& c : columns) select += (select.empty() ? "" : ",") + ("printf('%.17g'," + c + ")");
    const std::string out = Sql("select " + select + " from " + table + " where " + where + ";");
    std::map<std::string, double> row;
    std::istringstream lines(out);
    std::string line;
    if (!std::getline(lines, line)) {
      ADD_FAILURE() << "no " << table << " row where " << where;
      return row;
    }
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << "more than one " << table << " row where " << where;
    std::istringstream fields(line);
    std::string field;
    for (const std::string& c : columns) {
      char* end = nullptr;
      if (!std::getline(fields, field, '|') || field.empty() ||
          (row[c] = std::strtod(field.c_str(), &end), *end != '\0')) {
        ADD_FAILURE() << table << "." << c << " is not a number: " << line;
        row[c] = std::nan("");
      }
    }
    return row;
  }

  // Reads back a stored point, its fix and its epochs' backups, and holds
  // each against the oracles.
  void Verify(const Expectation& x) {
    SCOPED_TRACE("case " + x.label + ", " + Describe(x.pose));
    ASSERT_FALSE(x.epochs.empty());
    double B = 0, L = 0, H = 0;
    for (size_t i : x.epochs) {
      B += epochs_[i].receiver.B();
      L += epochs_[i].receiver.L();
      H += epochs_[i].receiver.H();
    }
    const double n = static_cast<double>(x.epochs.size());
    B /= n;
    L /= n;
    H /= n;
    const double lonMetres = kMetresPerDegree * std::cos(B * geotest::kDeg);
    const PoleTip tip = ModelTip(x.pose, x.antenna.Length());
    const Place want = PlaceOfTip(B, L, H, tip);
    const std::string id = rectest::GpsId(epochs_[x.epochs.back()].utc);

    auto point = Row("Point", "GPSID=='" + id + "'", {"Latitude", "Longitude", "Altitude", "North", "East", "Height"});
    ExpectStored("Point.Latitude", point["Latitude"], want.lat, kMillimetreDeg, kMetresPerDegree);
    ExpectStored("Point.Longitude", point["Longitude"], want.lon, kMillimetreDeg, lonMetres);
    ExpectStored("Point.Altitude", point["Altitude"], want.alt, kMillimetre);
    ExpectStored("Point.North", point["North"], want.north, kMillimetre);
    ExpectStored("Point.East", point["East"], want.east, kMillimetre);
    ExpectStored("Point.Height", point["Height"], want.height, kMillimetre);

    auto gps = Row("GPSCoordinate", "ID=='" + id + "'", kFixColumns);
    ExpectFixRow("GPSCoordinate", gps, B, L, H, x.pose, tip, x.antenna, x.recordMode, lonMetres);

    // Each epoch's backup: its own receiver position, the tip at the
    // length of the store.
    const PoleTip backupTip = ModelTip(x.pose, x.backupAntenna.Length());
    for (size_t k = 0; k < x.epochs.size(); ++k) {
      const Epoch& e = epochs_[x.epochs[k]];
      const std::string epochId = rectest::GpsId(e.utc);
      SCOPED_TRACE("backup row of epoch " + epochId);
      std::vector<std::string> columns = kFixColumns;
      columns.insert(columns.end(), {"Sub_Index", "Sub_Total"});
      auto b = Row("GPSBackup", "ID=='" + epochId + "'", columns);
      ExpectFixRow("GPSBackup", b, e.receiver.B(), e.receiver.L(), e.receiver.H(), x.pose, backupTip, x.backupAntenna,
                   x.recordMode, lonMetres);
      EXPECT_EQ(b["Sub_Index"], static_cast<double>(k + 1)) << "GPSBackup.Sub_Index";
      EXPECT_EQ(b["Sub_Total"], n) << "GPSBackup.Sub_Total";
    }
  }

  // A fix's row (GPSCoordinate or GPSBackup): the receiver's own position,
  // the pose, the tip's offsets at the row's length, the headings and the
  // antenna record.
  static void ExpectFixRow(const std::string& table, std::map<std::string, double>& row, double B, double L, double H,
                           const Pose& pose, const PoleTip& tip, const Antenna& antenna, int recordMode,
                           double lonMetres) {
    const auto column = [&](const char* name) { return table + "." + name; };
    ExpectStored(column("WGS84Latitude"), row["WGS84Latitude"], B, 1e-10, kMetresPerDegree);
    ExpectStored(column("WGS84Longitude"), row["WGS84Longitude"], L, 1e-10, lonMetres);
    ExpectStored(column("WGS84Altitude"), row["WGS84Altitude"], H, 1e-5);
    ExpectStored(column("Pitch"), row["Pitch"], pose.pitch, 1e-9);
    ExpectStored(column("Roll"), row["Roll"], pose.roll, 1e-9);
    ExpectStored(column("CorrectX"), row["CorrectX"], tip.north, kMillimetre);
    ExpectStored(column("CorrectY"), row["CorrectY"], tip.east, kMillimetre);
    ExpectStored(column("CorrectH"), row["CorrectH"], tip.up, kMillimetre);
    // The second magnetometer is mounted turned half round (the model's
    // readings of it are the first's with x and y negated): its heading is
    // the pose's plus 180 degrees.
    ExpectHeading(column("Yaw"), row["Yaw"], pose.heading);
    ExpectHeading(column("Yaw2"), row["Yaw2"], std::fmod(pose.heading + 180.0, 360.0));
    EXPECT_EQ(row["Antenna_MeasureMode"], antenna.mode) << column("Antenna_MeasureMode");
    ExpectStored(column("Antenna_MeasureHeight"), row["Antenna_MeasureHeight"], antenna.measured, 5e-5);
    ExpectStored(column("Antenna_AntennaHeight"), row["Antenna_AntennaHeight"], antenna.Length(), 5e-5);
    EXPECT_EQ(row["CompensationType"], 2) << column("CompensationType");
    EXPECT_EQ(row["RecordMode"], recordMode) << column("RecordMode");
  }

  // The receiver and data file closed, every expectation held against the rows.
  void VerifyAll(const std::vector<Expectation>& expectations) {
    frame_->m_GPSManage.Close(1, 0);
    frame_->m_PointManage.Close();
    const std::string count = Sql("select count(*) from Point;");
    EXPECT_EQ(std::stoul(count.empty() ? "0" : count), expectations.size()) << "points stored";
    for (const Expectation& x : expectations) Verify(x);
  }

  // A topographic point through the recording dialog (记录 → 地形点) on the
  // current fix. `more` epochs come while it is open; `whileCollecting` is
  // typed into 量取高度 (1020) before they do, `afterward` once the average
  // is complete, then each of `modes` is chosen in turn (1018). Every change
  // must reach the dialog, and the average must stand at the length of the
  // moment.
  bool RecordInDialog(const CString& name, int more, const char16_t* whileCollecting, const char16_t* afterward,
                      const std::vector<int>& modes, const Antenna& final) {
    MessageBoxRecorder boxes;
    bool acted = false;
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      acted = true;
      const auto standsAt = [&](const char* after, double length) {
        EXPECT_NEAR(d.m_Antenna.AntennaHeight, length, 1e-9) << "the dialog's antenna height after " << after;
        EXPECT_NEAR(FixAntennaHeight(d.m_Smooth.GetAveragePosition()), length, 1e-9)
            << "the average does not stand at the length of the moment after " << after;
      };
      const auto type = [&](const char16_t* text) {
        d.GetDlgItem(1020)->SetWindowText(text);
        // Only the box's EN_CHANGE handler reads the box into the record.
        EXPECT_NEAR(d.m_Antenna.MeasureHeight, std::stod(CString(text).ToUtf8()), 1e-12)
            << "typing in 量取高度 did not reach the dialog";
      };
      d.GetDlgItem(1006)->SetWindowText(name);
      if (whileCollecting) {
        type(whileCollecting);
        EXPECT_TRUE(d.m_Smooth.IsCollecting()) << "the average was complete before the height was typed";
      }
      for (int i = 0; i < more; ++i)
        if (!NextFix()) break;
      EXPECT_TRUE(d.m_Smooth.IsEnough() && d.m_Smooth.GetAveragePosition().Valid) << "the average is not complete";
      if (whileCollecting) standsAt("the average completed", final.Length());
      if (afterward) {
        type(afterward);
        standsAt("typing", PoleLength(d.m_Antenna.MeasureMode, d.m_Antenna.MeasureHeight));
      }
      for (int mode : modes) {
        uitest::ChooseCombo(&d, 1018, mode);
        standsAt("a measure mode chosen", PoleLength(mode, d.m_Antenna.MeasureHeight));
      }
      standsAt("every change", final.Length());
      uitest::Click(&d, IDOK);
      if (d.GetSafeHwnd() && d.IsWindowVisible()) {
        ADD_FAILURE() << "OK left the recording dialog open";
        d.EndDialog(IDCANCEL);
      }
    });
    const BOOL stored = frame_->RecordPoint(0);
    EXPECT_TRUE(acted) << "the recording dialog did not open";
    EXPECT_TRUE(boxes.Texts().empty()) << "a message box: " << boxes.Texts()[0].ToUtf8();
    return stored;
  }

  bool QuickPoint() {
    MessageBoxRecorder boxes;
    const BOOL stored = frame_->RecordPoint(2);
    EXPECT_TRUE(stored) << (boxes.Texts().empty() ? std::string() : boxes.Texts()[0].ToUtf8());
    return stored;
  }

  platform::testing::TempDir dir_;
  std::vector<Epoch> epochs_;
  size_t sent_ = 0;
  int places_ = 0;
};

// The recording dialog: a height typed once the average is complete, or
// typed and then the measure mode changed (the tip at the final length, not
// moved twice); one average of five epochs; and a control left as it came.
TEST_F(RecordTiltHeightTest, RecordingDialogStoresTheTipAtTheFinalLengthWithTheFixsHeading) {
  const Antenna opening{kPole, 1.234};
  struct Case {
    const char* label;
    Pose pose;
    int smooth;
    const char16_t* typed;
    std::vector<int> modes;  // chosen after typing
    Antenna final;
  } cases[] = {
      {"control, nothing changed", kNorthEast, 1, nullptr, {}, opening},
      {"2.5 typed once averaged", kSouthEast, 1, u"2.5", {}, {kPole, 2.5}},
      {"0.9 typed once averaged", kNorthWest, 1, u"0.9", {}, {kPole, 0.9}},
      {"1.8 typed once averaged", kJustWest, 1, u"1.8", {}, {kPole, 1.8}},
      {"2.05 typed once averaged", kSouthWest, 1, u"2.05", {}, {kPole, 2.05}},
      {"2.5 typed, then 天线直高", kSouthWest, 1, u"2.5", {kVertical}, {kVertical, 2.5}},
      {"2.0 typed, then 天线斜高", kNorthEast, 1, u"2.0", {kSlant}, {kSlant, 2.0}},
      {"1.6 typed, then 到测高片的斜高", kNorthWest, 1, u"1.6", {kSlantToPlate}, {kSlantToPlate, 1.6}},
      {"1.9 typed, then 天线直高", kJustEast, 1, u"1.9", {kVertical}, {kVertical, 1.9}},
      {"0.8 typed, then 天线斜高 and back to 天线杆高", kSouthEast, 1, u"0.8", {kSlant, kPole}, {kPole, 0.8}},
      {"five epochs averaged, then 2.2 typed", kSouthEast, 5, u"2.2", {}, {kPole, 2.2}},
  };
  std::vector<size_t> firsts;
  for (const Case& c : cases) firsts.push_back(Plan(c.pose, 1 + c.smooth));
  ASSERT_NO_FATAL_FAILURE(StartReceiver());
  std::vector<Expectation> expectations;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case ") + c.label);
    const size_t first = firsts[&c - cases];
    UseAntenna(opening);
    frame_->m_RecordConfig.SetStoreCondition_LandForm(rectest::LooseCondition(0, 5.0, c.smooth));
    ASSERT_TRUE(StandStill());
    const CString name = u"T" + CString::FromUtf8(std::to_string(++number));
    ASSERT_TRUE(RecordInDialog(name, c.smooth - 1, nullptr, c.typed, c.modes, c.final));
    // The opening epoch (the second of the pose) and those taken in the dialog.
    expectations.push_back(Expectation{c.label, c.pose, Taken(first + 1), c.final, c.final, 0});
  }
  VerifyAll(expectations);
}

// The antenna reduction at storing: a quick point after the height was
// changed in the receiver settings (the fix arrived at the old length), an
// average whose height was typed while it was still being taken, and a
// quick point at the height it came with.
TEST_F(RecordTiltHeightTest, StoringAtAnotherHeightMovesTheTipWithTheFixsHeading) {
  enum Kind { kQuick, kTypedWhileAveraging };
  struct Case {
    const char* label;
    Kind kind;
    Pose pose;
    Antenna before, after;
  } cases[] = {
      {"quick point, settings 1.234 杆高 → 2.5 直高", kQuick, kNorthEast, {kPole, 1.234}, {kVertical, 2.5}},
      {"quick point, settings 2.0 直高 → 1.1 杆高", kQuick, kSouthEast, {kVertical, 2.0}, {kPole, 1.1}},
      {"quick point, settings 1.5 斜高 → 2.3 直高", kQuick, kSouthWest, {kSlant, 1.5}, {kVertical, 2.3}},
      {"quick point, settings 1.8 杆高 → 1.2 到测高片的斜高", kQuick, kNorthWest, {kPole, 1.8}, {kSlantToPlate, 1.2}},
      {"quick point control, 1.6 杆高 kept", kQuick, kJustWest, {kPole, 1.6}, {kPole, 1.6}},
      {"2.4 typed while averaging three", kTypedWhileAveraging, kSouthEast, {kPole, 1.234}, {kPole, 2.4}},
      {"0.95 typed while averaging three", kTypedWhileAveraging, kJustEast, {kPole, 1.234}, {kPole, 0.95}},
      {"2.2 typed while averaging three", kTypedWhileAveraging, kNorthWest, {kVertical, 1.5}, {kVertical, 2.2}},
      {"1.7 typed while averaging three", kTypedWhileAveraging, kNorthEast, {kPole, 1.234}, {kPole, 1.7}},
  };
  constexpr int kAveraged = 3;
  std::vector<size_t> firsts;
  for (const Case& c : cases) firsts.push_back(Plan(c.pose, c.kind == kQuick ? 2 : 1 + kAveraged));
  ASSERT_NO_FATAL_FAILURE(StartReceiver());
  frame_->m_RecordConfig.SetStoreCondition_LandForm(rectest::LooseCondition(0, 5.0, kAveraged));
  std::vector<Expectation> expectations;
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case ") + c.label);
    const size_t first = firsts[&c - cases];
    UseAntenna(c.before);
    ASSERT_TRUE(StandStill());
    if (c.kind == kQuick) {
      UseAntenna(c.after);
      ASSERT_TRUE(QuickPoint());
      expectations.push_back(Expectation{c.label, c.pose, {first + 1}, c.after, c.after, 2});
    } else {
      const CString typed = CString::FromUtf8(Fixed(c.after.measured, 4));
      ASSERT_EQ(c.before.mode, c.after.mode);
      ASSERT_TRUE(RecordInDialog(u"A" + CString::FromUtf8(std::to_string(++number)), kAveraged - 1, typed.GetString(),
                                 nullptr, {}, c.after));
      expectations.push_back(Expectation{c.label, c.pose, Taken(first + 1), c.after, c.after, 0});
    }
  }
  VerifyAll(expectations);
}

// The record editor (项目 → 查看数据 → 编辑 → 天线高): a stored tilted point
// given another antenna height through the antenna dialog, saved by the
// list; and one given the height it has.
TEST_F(RecordTiltHeightTest, EditedAntennaHeightRecomputesTheStoredTipWithItsHeading) {
  struct Case {
    const char* label;
    Pose pose;
    Antenna stored, edited;
  } cases[] = {
      {"edited 2.5 直高 → 1.5 直高", kNorthEast, {kVertical, 2.5}, {kVertical, 1.5}},
      {"edited 2.5 直高 → 1.45 杆高", kSouthEast, {kVertical, 2.5}, {kPole, 1.45}},
      {"edited 1.234 杆高 → 2.3 直高", kSouthWest, {kPole, 1.234}, {kVertical, 2.3}},
      {"edited 2.0 斜高 → 0.95 杆高", kNorthWest, {kSlant, 2.0}, {kPole, 0.95}},
      {"edited 1.6 杆高 → 2.6 斜高", kJustEast, {kPole, 1.6}, {kSlant, 2.6}},
      {"edit control, 1.8 直高 given again", kJustWest, {kVertical, 1.8}, {kVertical, 1.8}},
  };
  std::vector<size_t> firsts;
  for (const Case& c : cases) firsts.push_back(Plan(c.pose, 2));
  ASSERT_NO_FATAL_FAILURE(StartReceiver());
  std::vector<CString> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case ") + c.label);
    UseAntenna(c.stored);
    ASSERT_TRUE(StandStill());
    ASSERT_TRUE(QuickPoint());
    ASSERT_FALSE(view_->points.empty());
    names.push_back(view_->points.back().Name);
  }
  // The list as 查看数据 opens it for a project of survey points.
  MessageBoxRecorder boxes;
  bool listed = false;
  uitest::OnNextDialog<CRecordShowDlg>([&](CRecordShowDlg& list) {
    listed = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string("case ") + c.label);
      int row = -1;
      for (int r = 0; r < list.m_List.GetItemCount(); ++r) {
        list.m_List.SetItemState(r, 0, LVIS_SELECTED);
        if (list.m_List.GetItemText(r, 1) == names[i]) row = r;
      }
      if (row < 0) {
        ADD_FAILURE() << "point " << names[i].ToUtf8() << " is not listed";
        continue;
      }
      list.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      bool edited = false;
      uitest::OnNextDialog<CRecordShowEditDlg>([&](CRecordShowEditDlg& e) {
        edited = true;
        bool asked = false;
        uitest::OnNextDialog<CGPSSetting_AntennaDlg>([&](CGPSSetting_AntennaDlg& a) {
          asked = true;
          uitest::ChooseCombo(&a, 1037, c.edited.mode);
          a.GetDlgItem(1049)->SetWindowText(CString::FromUtf8(Fixed(c.edited.measured, 4)));
          uitest::Click(&a, IDOK);
          if (a.GetSafeHwnd() && a.IsWindowVisible()) a.EndDialog(IDCANCEL);
        });
        uitest::Click(&e, 1000);
        EXPECT_TRUE(asked) << "天线高 did not open the antenna dialog";
        CString shown;
        e.GetDlgItemText(1000, shown);
        EXPECT_EQ(shown.ToUtf8(), "天线高:" + Fixed(c.edited.Length(), 3) + "m");
        uitest::Click(&e, IDOK);
        if (e.GetSafeHwnd() && e.IsWindowVisible()) e.EndDialog(IDCANCEL);
      });
      uitest::Click(&list, 1031);
      EXPECT_TRUE(edited) << "编辑 did not open the editor";
    }
    uitest::Click(&list, IDCANCEL);
    if (list.GetSafeHwnd() && list.IsWindowVisible()) list.EndDialog(IDCANCEL);
  });
  BOOL modified = FALSE;
  RunRecordShowDlg(modified);
  ASSERT_TRUE(listed) << "the record list did not open";
  EXPECT_TRUE(modified);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0].ToUtf8();
  std::vector<Expectation> expectations;
  for (const Case& c : cases)
    expectations.push_back(Expectation{c.label, c.pose, {firsts[&c - cases] + 1}, c.edited, c.stored, 2});
  VerifyAll(expectations);
}

}  // namespace tilt_height_test
