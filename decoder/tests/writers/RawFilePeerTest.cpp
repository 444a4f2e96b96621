// The binary raw file read back by a reader written separately in Python
// from the record tables (raw_file_reader.py beside this file): header and
// record framing, every checksum and the values of every record type,
// observation records of the real epochs of 07590920.05o in both layouts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "support/Peers.h"
#include "support/RinexReader.h"
#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"

namespace {

namespace fs = std::filesystem;
using decodertest::RunCommand;
using decodertest::SharedData;

// SetUp skips, or fails under CI, when this interpreter is absent.
const char* const kPython = "/usr/bin/python3";

std::string ReaderScript() { return std::string(TEST_DATA_DIR) + "/../writers/raw_file_reader.py"; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RawFilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kPython)) SKIP_OR_FAIL_UNDER_CI() << "/usr/bin/python3 is needed";
    // The test name is joined to the process id so that each test gets its own directory.
    dir = fs::temp_directory_path() / ("decoder_raw_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // Appends the writer's latest output to the file being built. It must follow each writer call
  // before the next call replaces m_output.
  void Add() { file.append(w->m_output, w->m_length); }
  // The reader's lines for the file built so far; exit status 0 expected.
  std::vector<std::string> Read() {
    const fs::path path = dir / "raw.bin";
    // The whole file built so far is rewritten on each call.
    std::ofstream(path, std::ios::binary) << file;
    int code = -1;
    std::string out = RunCommand(std::string(kPython) + " " + ReaderScript() + " " + path.string(), &code);
    // On failure, only the reader's last line is shown. The search starts before the trailing
    // newline, so the newline in front of the final line is found.
    EXPECT_EQ(code, 0) << out.substr(out.rfind('\n', out.size() - 2) + 1);
    std::vector<std::string> lines;
    std::istringstream s(out);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir;
  std::string file;
  std::unique_ptr<CGnssOutputWriter> w = std::make_unique<CGnssOutputWriter>();
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> words;
  for (std::string t; s >> t;) words.push_back(t);
  return words;
}

void AddValue(SatelliteEpochData& s, int code, int kind, double v) {
  ObservationValue o{};
  o.signalCode = static_cast<std::int16_t>(code);
  o.kind = static_cast<std::int16_t>(kind);
  o.value = v;
  s.values.push_back(o);
}

// One epoch of the recorded file as the decoder holds it: C1/L1 as code 0,
// P2/L2 as code 11, with made-up Doppler, C/N0 and lock times per satellite.
GnssEpoch EpochOf(const std::string& time, const std::map<std::string, std::map<std::string, decodertest::Observation>>& sats) {
  GnssEpoch e{};
  std::istringstream t(time);
  char sep;
  // Any single character separates the date parts and the time parts. Week and seconds of week are
  // then computed from the calendar time.
  t >> e.time.year >> sep >> e.time.month >> sep >> e.time.day >> e.time.hour >> sep >> e.time.minute >> sep >>
      e.time.second;
  decoder::CalendarToGpsWeek(e.time.year, e.time.month, e.time.day, e.time.hour, e.time.minute, e.time.second,
                             &e.time.week, &e.time.secondsOfWeek);
  for (const auto& entry : sats) {
    const auto& sat = entry.first;
    const auto& values = entry.second;  // a plain reference: the lambda below captures it
    // The satellite key's first character is dropped and the rest is read as the satellite number.
    const int prn = std::stoi(sat.substr(1));
    SatelliteEpochData& s = e.satellites[prn];
    s.satelliteNumber = prn;
    auto value = [&](const char* type) {
      auto it = values.find(type);
      // A type missing from the epoch gives 0.0, and the checks below treat 0.0 as absent.
      return it == values.end() ? 0.0 : it->second.value;
    };
    AddValue(s, 0, 0, value("C1"));
    AddValue(s, 0, 1, value("L1"));
    AddValue(s, 0, 2, -1234.5678 + prn);
    AddValue(s, 0, 3, 40.25 + prn * 0.25);
    AddValue(s, 0, 4, 1000.0 * prn);
    AddValue(s, 11, 0, value("P2"));
    AddValue(s, 11, 1, value("L2"));
    AddValue(s, 11, 2, -962.0625 + prn);
    // Only odd numbers get angles, so records both with and without them are written. Satellite 5,
    // for example, gets elevation 0.5 and azimuth 0.55.
    if (prn % 2) e.satelliteInfo[prn] = SatelliteInfo{prn * 0.1, 0.5 + prn * 0.01, {}};
  }
  return e;
}

TEST_F(RawFilePeer, ObservationRecordsOfRealEpochsInBothLayouts) {
  REQUIRE_DATA(fs::path(SharedData()) / "rtklib" / "07590920.05o");
  const std::string obs = ReadAll(fs::path(SharedData()) / "rtklib" / "07590920.05o");
  const decodertest::Observations all = decodertest::ReadRinex(obs);
  // The epochs in time order, first 120.
  std::map<std::string, std::map<std::string, std::map<std::string, decodertest::Observation>>> epochs;
  // The map orders by time string and then by satellite, so iterating it yields epochs in string
  // order.
  for (const auto& [key, values] : all) epochs[key.first][key.second] = values;
  std::vector<GnssEpoch> written;
  for (const auto& [time, sats] : epochs) {
    if (written.size() == 120) break;
    written.push_back(EpochOf(time, sats));
  }
  ASSERT_EQ(written.size(), 120u);

  RawHeaderInput header{};
  std::strcpy(header.text57, "0759");
  ASSERT_EQ(w->RawHeader(&header), 1);
  Add();
  // Each epoch is written twice, once per variant, so the reader's records alternate between the
  // two layouts of the same epoch.
  for (const GnssEpoch& e : written)
    for (int variant : {2, 3}) {
      ASSERT_EQ(w->RawObservation(&e, variant), 1);
      Add();
    }
  const std::vector<std::string> lines = Read();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "HEADER 639 1");

  size_t at = 1;
  int compared = 0;
  for (const GnssEpoch& e : written)
    for (int variant : {2, 3}) {
      ASSERT_LT(at, lines.size());
      const auto head = Words(lines[at++]);
      ASSERT_EQ(head[0], "RECORD");
      EXPECT_EQ(head[1], "1001");
      EXPECT_EQ(std::stoi(head[3]), e.time.week);
      // The head carries milliseconds of week rounded to nearest, so 561600.5 s gives 561600500.
      EXPECT_EQ(std::stoll(head[4]), std::llround(e.time.secondsOfWeek * 1000));
      // Variant 2 reads back as layout 1 under @SBEF, and variant 3 as layout 2 under @STNJ.
      EXPECT_EQ(head[5], variant == 2 ? "1" : "2");
      EXPECT_EQ(head[7], variant == 2 ? "@SBEF" : "@STNJ");
      int groups = 0;
      for (const auto& entry : e.satellites) {
        const auto prn = entry.first;
        const auto& sat = entry.second;  // a plain reference: the lambda below captures it
        auto get = [&](int code, int kind) {
          for (const ObservationValue& v : sat.values)
            if (v.signalCode == code && v.kind == kind) return v.value;
          return 0.0;
        };
        // The reference is the first signal with code and phase.
        int reference = get(0, 0) != 0.0 && get(0, 1) != 0.0 ? 0 : get(11, 0) != 0.0 && get(11, 1) != 0.0 ? 11 : -1;
        if (reference < 0) continue;
        ++groups;
        const auto first = Words(lines[at++]);
        ASSERT_EQ(first[0], "OBS") << lines[at - 1];
        EXPECT_EQ(first[2], "1");
        EXPECT_EQ(std::stoi(first[3]), prn);
        EXPECT_EQ(std::stoi(first[4]), reference);
        const double code = get(reference, 0);
        EXPECT_NEAR(std::stod(first[5]), code, 0.0011) << prn;
        EXPECT_NEAR(std::stod(first[6]), get(reference, 1), 0.0011) << prn;
        EXPECT_NEAR(std::stod(first[7]), get(reference, 2), 1e-4);
        EXPECT_NEAR(std::stod(first[8]), get(reference, 3), 0.25);
        EXPECT_EQ(std::stoi(first[9]), static_cast<int>(get(reference, 4)));
        const bool hasAngles = e.satelliteInfo.count(prn) != 0;
        // Radians times 360/π gives half-degrees, and times 90/π gives two-degree steps, both
        // truncated. Satellite 5's 0.5 and 0.55 rad give 57 and 15; 255 means no angles.
        EXPECT_EQ(std::stoi(first[11]), hasAngles ? static_cast<int>(e.satelliteInfo.at(prn).elevation * 360 / M_PI) : 255);
        EXPECT_EQ(std::stoi(first[12]), hasAngles ? static_cast<int>(e.satelliteInfo.at(prn).azimuth * 90 / M_PI) : 255);
        // Only a code-0 reference is followed by a DIFF line carrying code 11.
        if (reference == 0) {
          const auto further = Words(lines[at++]);
          ASSERT_EQ(further[0], "DIFF") << lines[at - 1];
          EXPECT_EQ(further[3], "11");
          const double p2 = get(11, 0);
          // The DIFF line holds P2 as whole millimetres from the reference code, so P2 is rebuilt
          // as code plus that count times 0.001. The result must land within 1.1 mm. When the
          // input P2 was 0, the rebuilt value is 0 whatever the field says.
          const double back = p2 == 0.0 ? 0.0 : code + std::stoi(further[4]) * 0.001;
          EXPECT_NEAR(back, p2, 0.0011) << prn;
          EXPECT_NEAR(std::stod(further[5]), get(11, 1), 0.0011) << prn;
          EXPECT_NEAR(std::stod(further[6]), get(11, 2), 1e-4);
        }
        ++compared;
      }
      // The head's group count must match the number of OBS groups just read.
      EXPECT_EQ(std::stoi(head[6]), groups);
    }
  // Every reader line must have been consumed, so any extra record or line fails the test.
  EXPECT_EQ(at, lines.size());
  EXPECT_GT(compared, 1500);
}

TEST_F(RawFilePeer, EveryRecordTypeFramedAndReadBack) {
  GnssEphemeris e{};
  e.satellite = 7;
  e.week = 1316;
  e.toe = 7200;
  e.toc = 7200;
  e.af0 = 1.25e-4;
  e.af1 = -2.5e-12;
  e.m0 = 1.2345678901234;
  e.e = 0.0123456789;
  e.sqrtA = 5153.654321;
  e.omega0 = -2.1;
  e.i0 = 0.95;
  e.omega = 0.5;
  e.crs = 12.5;
  e.crc = 250.25;
  e.iodc = 300;
  e.iode = 44;
  e.accuracy = 2;
  e.health = 0;
  e.tgd = -1.1641532182693e-08;
  e.galileoSignal = 3;
  e.extraCode = 9;
  GlonassEphemeris g{};
  g.slot = 42;
  g.epochTime.week = 1562;
  g.epochTime.secondsOfWeek = 518400.0;
  g.x = 12345678.5;
  g.y = -9876543.25;
  g.z = 19999999.75;
  g.vx = 1234.567;
  g.ay = 9.31322574615479e-07;
  g.frequencyNumber = -4;
  g.tauN = 1.5e-5;
  g.gammaN = 9.09494701772928e-13;
  g.frameTime = 515700;
  g.age = 3;
  // Five doubles, then an int and a signed byte.
  struct AdHoc {
    double values[5];
    std::int32_t number;
    std::int8_t last;
  } a{{1.234, -5.678, 327.5, -0.019, 0.0}, 123456, -7};
  // Five 32-byte slots. The third is filled with 31 'x' and keeps its last byte zero; the fourth
  // stays empty.
  char slots[160] = {};
  std::strcpy(slots, "one");
  std::strcpy(slots + 32, "two");
  std::memset(slots + 64, 'x', 31);  // a full slot
  std::strcpy(slots + 128, "five");
  const std::string longText(300, 'T');  // cut to 255
  EventMark mark{};
  mark.time.week = 1316;
  mark.time.secondsOfWeek = 86400.5;
  mark.eventFlag = 3;
  mark.markNumber = 17;
  mark.antennaHeight = 1.5;
  mark.approxX = -3976219.5;
  mark.approxY = 3382372.5;
  mark.approxZ = 3652513.0;
  std::strcpy(mark.markerName, "SITE 2");

  ASSERT_EQ(w->RawRecord(1002, &e, nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1005, &e, nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1003, &g, nullptr), 1);
  Add();
  // Writes the GPS and GLONASS records again, which give the fourth and fifth heads, under @STNJ.
  ASSERT_EQ(w->RawEphemerides(&e, &g), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1990, &a, nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1991, slots, nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1998, longText.c_str(), nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1999, &mark, nullptr), 1);
  Add();
  ASSERT_EQ(w->RawRecord(1234, nullptr, nullptr), 1);
  Add();
  // A further signal 1.5 mm below the reference: -1 mm, three bytes of 255.
  GnssEpoch small{};
  small.time.week = 1316;
  small.time.secondsOfWeek = 3600;
  SatelliteEpochData& sat = small.satellites[9];
  sat.satelliteNumber = 9;
  AddValue(sat, 0, 0, 22000000.0);
  AddValue(sat, 0, 1, 115600000.0);
  AddValue(sat, 11, 0, 22000000.0 - 0.0015);
  AddValue(sat, 11, 1, 90000000.0);
  ASSERT_EQ(w->RawObservation(&small, 2), 1);
  ASSERT_EQ(std::string(w->m_output + 48 + 2, 3), std::string(3, '\xFF'));
  Add();
  const std::vector<std::string> all = Read();
  ASSERT_GE(all.size(), 3u);
  // The last three reader lines belong to this epoch: its head, OBS and DIFF lines. Field 4 of the
  // DIFF line holds the millimetre difference.
  EXPECT_EQ(Words(all[all.size() - 1])[4], "-1") << all.back();
  // Drops that epoch's three lines, so that only the records above are split into heads and
  // bodies.
  const std::vector<std::string> lines(all.begin(), all.end() - 3);
  std::vector<std::string> heads, bodies;
  for (const std::string& l : lines) (l.rfind("RECORD", 0) == 0 ? heads : bodies).push_back(l);
  ASSERT_EQ(heads.size(), 10u);
  ASSERT_EQ(bodies.size(), 9u);  // the bare head has no body
  // Type, length, week, milliseconds of each head.
  const std::vector<std::string> expectedHeads = {
      "RECORD 1002 144 1316 7200000 0 0 @SBEF",   "RECORD 1005 148 1316 7200000 0 0 @SBEF",
      "RECORD 1003 88 1562 518400000 0 0 @SBEF",  "RECORD 1002 144 1316 7200000 0 0 @STNJ",
      "RECORD 1003 88 1562 518400000 0 0 @STNJ",
  };
  for (size_t i = 0; i < expectedHeads.size(); ++i) EXPECT_EQ(heads[i], expectedHeads[i]);
  EXPECT_EQ(Words(heads[5])[1], "1990");
  // The bare 1234 record's length is 20, so a length of 35 leaves 15 bytes of body for five
  // values, an int32 and an int8.
  EXPECT_EQ(Words(heads[5])[2], "35");
  EXPECT_EQ(Words(heads[6])[2], std::to_string(20 + 4 + 4 + 32 + 1 + 5));
  EXPECT_EQ(Words(heads[7])[2], "276");  // 20 + 1 + 255
  // The event head takes its week and time from the mark, so 86400.5 s gives 86400500 ms.
  EXPECT_EQ(heads[8], "RECORD 1999 120 1316 86400500 0 0 @SBEF");
  EXPECT_EQ(Words(heads[9])[1], "1234");
  EXPECT_EQ(Words(heads[9])[2], "20");

  const std::string eph = bodies[0];
  for (const char* field : {"satellite=7 ", "accuracy=2 ", "iodc=300 ", "iode=44 ", "toc=7200 ", "toe=7200 ",
                            "m0=1.2345678901234 ", "e=0.0123456789 ", "sqrtA=5153.654321 ", "omega0=-2.1 ",
                            "crs=12.5 ", "crc=250.25 "})
    EXPECT_NE(eph.find(field), std::string::npos) << field << " in " << eph;
  // Single-precision fields come back as the float of the value.
  char single[64];
  // af0 is expected after a round trip through float, so the matching text depends on float
  // rounding of 1.25e-4.
  std::snprintf(single, sizeof single, "af0=%.15g ", static_cast<double>(static_cast<float>(e.af0)));
  EXPECT_NE(eph.find(single), std::string::npos) << single << " in " << eph;
  EXPECT_EQ(bodies[3], eph);  // the same record under the other sync
  EXPECT_NE(bodies[1].find("EPH5 system=1 prn=7 "), std::string::npos) << bodies[1];
  EXPECT_NE(bodies[1].find("galileoSignal=3 galileoClockFlag=0 extraCode=9"), std::string::npos);
  const std::string glo = bodies[2];
  // GLONASS positions and velocities come back divided by 1000, so x 12345678.5 prints as
  // 12345.6785. vx and tauN show float rounding in 1.23456705 and 1.49999996e-05.
  for (const char* field : {"slot=42 ", "channel=-4 ", "x=12345.6785 ", "y=-9876.54325 ", "z=19999.99975 ",
                            "vx=1.23456705 ", "frameTime=515700 ", "age=3", "tauN=1.49999996e-05 "})
    EXPECT_NE(glo.find(field), std::string::npos) << field << " in " << glo;
  EXPECT_EQ(bodies[4], glo);
  // The doubles come back multiplied by 100 and truncated toward zero, so -5.678 gives -567 and
  // -0.019 gives -1.
  EXPECT_EQ(bodies[5], "ADHOC 123 -567 32750 -1 0 123456 -7");
  // Slots are joined by '|', and the empty fourth slot leaves an empty field between two bars.
  EXPECT_EQ(bodies[6], "TEXTS one|two|" + std::string(31, 'x') + "||five");
  EXPECT_EQ(bodies[7], "TEXT " + std::string(255, 'T'));
  EXPECT_EQ(bodies[8], "EVENT flag=3 number=17 height=1.5000 x=-3976219.5000 y=3382372.5000 z=3652513.0000 name=SITE 2");
}

// A record stamped with the current time after the process clock was set
// carries the week and milliseconds Python's date arithmetic gives for that
// clock, between readings taken before and after.
TEST_F(RawFilePeer, CurrentTimeStampFollowsTheProcessClock) {
  SYSTEMTIME set{};
  set.wYear = 2031;
  set.wMonth = 2;
  set.wDay = 28;
  set.wHour = 23;
  set.wMinute = 59;
  set.wSecond = 58;
  set.wMilliseconds = 123;
  // Setting the process clock must succeed before the stamp is taken.
  ASSERT_TRUE(SetSystemTime(&set));
  SYSTEMTIME before{}, after{};
  GetSystemTime(&before);
  ASSERT_EQ(w->RawRecord(1234, nullptr, nullptr), 1);
  GetSystemTime(&after);
  // The clock is reset right after the stamp, so the reader and Python runs see the normal clock.
  platform::ResetClockOffset();
  Add();
  const auto head = Words(Read().at(0));
  // For one SYSTEMTIME, computes milliseconds since the GPS time origin and splits them into week
  // and milliseconds of week. This gives a calendar result independent of the writer.
  auto python = [](const SYSTEMTIME& t) {
    char script[400];
    std::snprintf(script, sizeof script,
                  "import datetime as d; t = d.datetime(%d, %d, %d, %d, %d, %d, %d) - d.datetime(1980, 1, 6); "
                  "ms = t.days * 86400000 + t.seconds * 1000 + t.microseconds // 1000; "
                  "print(ms // 604800000, ms %% 604800000)",
                  t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds * 1000);
    // The script holds no single quote, so wrapping it in single quotes passes it to Python
    // unchanged.
    std::string out = RunCommand(std::string(kPython) + " -c '" + script + "'");
    return Words(out);
  };
  const auto low = python(before), high = python(after);
  ASSERT_EQ(low.size(), 2u);
  ASSERT_EQ(high.size(), 2u);
  const long long weekMs = 604800000LL;
  // Week and milliseconds are folded into one count, so the bounds hold even if a week boundary
  // falls between the before and after readings.
  const long long stamp = std::stoll(head[3]) * weekMs + std::stoll(head[4]);
  EXPECT_GE(stamp, std::stoll(low[0]) * weekMs + std::stoll(low[1]));
  EXPECT_LE(stamp, std::stoll(high[0]) * weekMs + std::stoll(high[1]));
  EXPECT_EQ(std::stoi(low[0]), 2668);  // the set date's week, by the calendar
}

}  // namespace
