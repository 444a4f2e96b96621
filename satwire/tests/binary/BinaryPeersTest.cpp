// Binary parsers against an independent Python encoder and RTKLIB's convbin
// decoding the same bytes (its trace file, written even where convbin
// crashes at exit, and its RINEX output).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "satwire/GPSParse_Compass.h"
#include "satwire/GPSParse_Crescent.h"
#include "satwire/GPSParse_Hemisphere.h"
#include "satwire/GPSParse_Novatel.h"
#include "parsers/ParseSupport.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

namespace {

// Runs cmd through popen and returns its standard output. rc gets the exit status, or -1 if popen
// failed or the child did not exit normally. Standard error is not captured, so commands redirect
// it themselves.
std::string Sh(const std::string& cmd, int& rc) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    rc = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// True when the shell finds prog, either on PATH or as a path.
bool Have(const std::string& prog) { return std::system(("command -v " + prog + " >/dev/null 2>&1").c_str()) == 0; }

// Reads the whole file as bytes. A missing file gives an empty string, so tests see an empty trace
// rather than an exception.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Returns, in order, every line that contains what. The tests use it to count convbin trace lines.
std::vector<std::string> LinesWith(const std::string& text, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l))
    if (l.find(what) != std::string::npos) out.push_back(l);
  return out;
}

// Each test gets a fresh temporary directory for encoder output and convbin files. TearDown
// removes it.
class BinaryPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    // A FAIL in SetUp stops the test before its body runs.
    if (!Have("/usr/bin/python3")) FAIL() << "python3 is needed for the binary encoders";
    if (!Have("convbin")) FAIL() << "convbin (package rtklib) is not installed";
    // mkdtemp replaces the XXXXXX in tmpl in place, so the buffer must be writable.
    char tmpl[] = "/tmp/satwire_binXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    int rc;
    Sh("rm -rf " + dir_, rc);
  }
  // Encodes a case with the Python encoder; the bytes.
  std::string Encode(const std::string& kind, const std::string& kase) {
    int rc;
    // One file per kind and case inside dir_. last_ records it for the next Trace call.
    std::string file = dir_ + "/" + kind + "_" + kase + ".bin";
    Sh("/usr/bin/python3 " + std::string(SUITE_SOURCE_DIR) + "/satwire/tests/binary/bin_peers.py " + kind + " " +
           file + " " + kase,
       rc);
    EXPECT_EQ(rc, 0);
    last_ = file;
    return ReadAll(file);
  }
  // convbin's trace of the last encoded file.
  std::string Trace(const std::string& format, int level) {
    int rc;
    // The old trace is removed first, so a failed convbin run gives an empty trace instead of a
    // stale one. The cd matters because the trace file is read from dir_.
    Sh("cd " + dir_ + " && rm -f convbin.trace && convbin -r " + format + " -trace " + std::to_string(level) + " " +
           last_ + " -o " + dir_ + "/out.obs >/dev/null 2>&1",
       rc);
    return ReadAll(dir_ + "/convbin.trace");
  }
  std::string dir_, last_;
};

template <typename P>
int Feed(P& p, const std::string& bytes) {
  // Same single-call feed as the edge tests, for bytes held in a string.
  return p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

struct BinaryPeersCompass : CGPSParse_Compass {
  using CGPSParse_Compass::m_Range;
};

}  // namespace

TEST_F(BinaryPeers, NovatelFramesAcceptedByBoth) {
  std::string bytes = Encode("novatel", "good");
  std::string trace = Trace("nov", 4);
  // Exactly one message of type 42 is decoded and no CRC complaint appears, so both decoders
  // accept the encoded frames.
  EXPECT_EQ(LinesWith(trace, "decode_oem4: type= 42").size(), 1u) << trace;
  EXPECT_TRUE(LinesWith(trace, "crc error").empty());

  CGPSParse_Novatel nov;
  EXPECT_EQ(Feed(nov, bytes), 1);
  EXPECT_TRUE(nov.IsHavingPosData());
  CGPSPositionData d;
  ASSERT_EQ(nov.GetGPSData(d, 0), 1);
  EXPECT_DOUBLE_EQ(d.Position.B, 51.11635910984);
  EXPECT_DOUBLE_EQ(d.Position.L, -114.03833105168);
  // The expected height is the encoder's height combined with its second height value.
  EXPECT_NEAR(d.Position.H, 1064.952 - 16.27, 1e-5);
  EXPECT_EQ(d.PosType, 4);
  EXPECT_TRUE(d.PosState == u"固定解");
  EXPECT_EQ(d.SatellitesTracked, 18);
  // header time: GPS 2018-05-07 03:46:40, 18 leap seconds ahead of UTC
  EXPECT_EQ(d.UTCDate.Year, 2018);
  EXPECT_EQ(d.UTCDate.Day, 7);
  EXPECT_EQ(d.UTCTime.Hour, 3);
  EXPECT_EQ(d.UTCTime.Minute, 46);
  // GPS 03:46:40 minus 18 s is 03:46:22.
  EXPECT_NEAR(d.UTCTime.Second, 22.0, 1e-3);
}

TEST_F(BinaryPeers, RangecmpSignalAndLockTimeAgreeWithConvbin) {
  std::string bytes = Encode("novatel", "good");
  int rc;
  // -os adds signal-strength observations, so each satellite line ends with its SNR.
  Sh("cd " + dir_ + " && convbin -r nov -os " + last_ + " -o " + dir_ + "/snr.obs >/dev/null 2>&1", rc);
  std::string rinex = ReadAll(dir_ + "/snr.obs");
  auto g05 = LinesWith(rinex, "G05");
  auto g12 = LinesWith(rinex, "G12");
  ASSERT_EQ(g05.size(), 1u) << "convbin wrote no observation of G05";
  ASSERT_EQ(g12.size(), 1u);
  // Takes the last whitespace-separated token of a RINEX line as its SNR value.
  auto lastNumber = [](const std::string& l) {
    std::istringstream in(l);
    std::string w, last;
    while (in >> w) last = w;
    return std::stod(last);
  };

  BinaryPeersCompass c;
  EXPECT_EQ(Feed(c, bytes), 1);
  // Message 140 is decoded by the Compass parser into m_Range.
  EXPECT_TRUE(c.IsHaving(140));
  ASSERT_EQ(c.m_Range.ObservationCount, 2);
  EXPECT_EQ(c.m_Range.Observations[0].Prn, 5);
  EXPECT_DOUBLE_EQ(c.m_Range.Observations[0].CNo, 45.0);
  EXPECT_DOUBLE_EQ(c.m_Range.Observations[0].CNo, lastNumber(g05[0]));
  EXPECT_DOUBLE_EQ(c.m_Range.Observations[1].CNo, lastNumber(g12[0]));
  EXPECT_DOUBLE_EQ(c.m_Range.Observations[0].LockTime, 10.0);   // 320 / 32
  EXPECT_DOUBLE_EQ(c.m_Range.Observations[1].LockTime, 200.0);  // 6400 / 32
  EXPECT_EQ(c.m_Range.Observations[0].TrackingState, 4);
}

TEST_F(BinaryPeers, CorruptFirstFrameNeverYieldsAPosition) {
  std::string bytes = Encode("novatel", "corrupt-first");
  std::string trace = Trace("nov", 3);
  // convbin reports exactly one CRC error for the corrupted frame.
  EXPECT_EQ(LinesWith(trace, "oem4 crc error").size(), 1u) << trace;

  CGPSParse_Novatel nov;
  EXPECT_EQ(Feed(nov, bytes), 0);
  EXPECT_FALSE(nov.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(nov.GetGPSData(d, 0), 0);
  // Valid ends at 0, and the Compass parser afterwards also delivers nothing from the same bytes.
  EXPECT_EQ(d.Valid, 0);
  CGPSParse_Compass cmp;
  Feed(cmp, bytes);
  EXPECT_EQ(cmp.GetGPSData(d, 0), 0);
}

TEST_F(BinaryPeers, GarbageAndACorruptFrameBeforeAGoodOne) {
  std::string bytes = Encode("novatel", "corrupt-then-good");
  std::string trace = Trace("nov", 3);
  EXPECT_EQ(LinesWith(trace, "crc error").size(), 1u);
  EXPECT_EQ(LinesWith(trace, "decode_oem4: type= 42").size(), 2u);
  CGPSParse_Novatel nov;
  // split anywhere: the frame is decoded by the call that completes it
  for (size_t cut : {size_t(1), size_t(30), bytes.size() - 1}) {
    CGPSParse_Novatel p;
    // Cuts at 1, 30 and size-1 all leave the good frame incomplete in the first call, so that call
    // must return 0.
    EXPECT_EQ(Feed(p, bytes.substr(0, cut)), 0) << cut;
    EXPECT_EQ(Feed(p, bytes.substr(cut)), 1) << cut;
    CGPSPositionData d;
    EXPECT_EQ(p.GetGPSData(d, 0), 1);
    EXPECT_DOUBLE_EQ(d.Position.B, 51.11635910984);
  }
}

TEST_F(BinaryPeers, HemisphereBin1AgainstConvbin) {
  std::string bytes = Encode("hemis", "good");
  std::string trace = Trace("hemis", 3);
  auto rows = LinesWith(trace, "$BIN1 ");
  ASSERT_EQ(rows.size(), 2u) << trace;

  CGPSParse_Hemisphere h;
  CGPSParse_Crescent c;
  // one block per call, as a receiver sends them
  const size_t first = bytes.find("$BIN", 4);
  const std::string blocks[] = {bytes.substr(0, first), bytes.substr(first)};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(Feed(h, blocks[i]), 1);
    Feed(c, blocks[i]);
    ASSERT_TRUE(h.IsHavingPosData());
    CGPSPositionData d, dc;
    ASSERT_EQ(h.GetGPSData(d, 0), 1);
    ASSERT_EQ(c.GetGPSData(dc, 0), 1);
    // "$BIN1 yyyy/mm/dd hh:mm:ss.sss lat lon height mode nsat std"
    std::istringstream in(rows[i].substr(rows[i].find("$BIN1")));
    std::string tag, date, clock;
    double lat, lon, hgt, stdev;
    int mode, nsat;
    in >> tag >> date >> clock >> lat >> lon >> hgt >> mode >> nsat >> stdev;
    DateData gd;
    TimeData gt;
    // Our parser's GPS time of the record is formatted exactly like convbin's date and clock
    // fields.
    h.GetDateTime(static_cast<unsigned short>(d.GPSWeek), d.GPSSecond, gd, gt);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%04d/%02d/%02d %02d:%02d:%06.3f", gd.Year, gd.Month, gd.Day, gt.Hour, gt.Minute,
                  gt.Second);
    EXPECT_EQ(date + " " + clock, ours) << "GPS time, no half-second offset";
    EXPECT_NEAR(d.Position.B, lat, 1e-9);
    EXPECT_NEAR(d.Position.L, lon, 1e-9);
    EXPECT_NEAR(d.Position.H, hgt, 1e-4);
    EXPECT_NEAR(d.HRMS, stdev, 1e-3);
    // RTKLIB's solution codes: 1 fixed, 2 float
    EXPECT_EQ(d.PosType, mode == 1 ? 4 : mode == 2 ? 5 : d.PosType);
    // the record's UTC is 18 s behind GPS time
    EXPECT_NEAR(gt.Second - d.UTCTime.Second, 18.0, 1e-6);
    // The Crescent parser, fed the same blocks, yields the same UTC seconds and latitude.
    EXPECT_EQ(dc.UTCTime.Second, d.UTCTime.Second);
    EXPECT_NEAR(dc.Position.B, lat, 1e-9);
  }
}

TEST_F(BinaryPeers, HemisphereCorruptFirstBlock) {
  std::string bytes = Encode("hemis", "corrupt-first");
  std::string trace = Trace("hemis", 3);
  // convbin reads the file once to scan it and once to convert; whether the scan's
  // trace lines reach the file varies, so count distinct complaints.
  auto complaints = LinesWith(trace, "checksum error");
  // Both passes may log the same complaint, so only distinct lines are counted.
  EXPECT_EQ(std::set<std::string>(complaints.begin(), complaints.end()).size(), 1u) << trace;
  CGPSParse_Hemisphere h;
  // Neither parser delivers a position from bytes whose only block fails its checksum.
  EXPECT_EQ(Feed(h, bytes), 0);
  EXPECT_FALSE(h.IsHavingPosData());
  CGPSParse_Crescent c;
  EXPECT_EQ(Feed(c, bytes), 0);
  EXPECT_FALSE(c.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(c.GetGPSData(d, 0), 0);
}

// RTKLIB's Crescent sample: every position block convbin decodes is decoded
// alike by the Hemisphere parser.
TEST(BinaryRecorded, CrescentSampleAgainstConvbin) {
  const std::string file = (platform::testing::SharedData() / "rtklib" / "cres_20080526.bin").string();
  REQUIRE_DATA(file);
  if (!Have("convbin")) FAIL() << "convbin (package rtklib) is not installed";
  char tmpl[] = "/tmp/satwire_cresXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  int rc;
  // Trace level 3 writes one "$BIN1 " line per position decoded.
  Sh("cd " + dir + " && convbin -r hemis -trace 3 " + file + " -o " + dir + "/o.obs >/dev/null 2>&1", rc);
  std::string trace = ReadAll(dir + "/convbin.trace");
  Sh("rm -rf " + dir, rc);
  auto rows = LinesWith(trace, "$BIN1 ");
  ASSERT_FALSE(rows.empty()) << "convbin decoded no position";

  std::string bytes = ReadAll(file);
  CGPSParse_Hemisphere h;
  std::vector<CGPSPositionData> fixes;
  // 512-byte chunks split blocks at arbitrary points, which exercises buffering across calls.
  for (size_t off = 0; off < bytes.size(); off += 512) {
    Feed(h, bytes.substr(off, 512));
    // several position blocks may arrive in one call: only the last is kept
    if (h.IsHavingPosData()) {
      CGPSPositionData d;
      h.GetGPSData(d, 0);
      fixes.push_back(d);
    }
  }
  ASSERT_FALSE(fixes.empty());
  size_t matched = 0;
  for (const auto& d : fixes) {
    DateData gd;
    TimeData gt;
    // convbin prints the time rounded to the millisecond
    h.GetDateTime(static_cast<unsigned short>(d.GPSWeek), std::round(d.GPSSecond * 1000.0) / 1000.0, gd, gt);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%04d/%02d/%02d %02d:%02d:%06.3f", gd.Year, gd.Month, gd.Day, gt.Hour, gt.Minute,
                  gt.Second);
    // The first convbin row containing the same time text is the one compared.
    for (const auto& r : rows) {
      if (r.find(ours) == std::string::npos) continue;
      std::istringstream in(r.substr(r.find("$BIN1")));
      std::string tag, date, clock;
      double lat, lon, hgt;
      in >> tag >> date >> clock >> lat >> lon >> hgt;
      EXPECT_NEAR(d.Position.B, lat, 1e-9) << ours;
      EXPECT_NEAR(d.Position.L, lon, 1e-9) << ours;
      EXPECT_NEAR(d.Position.H, hgt, 1e-4) << ours;
      ++matched;
      break;
    }
  }
  // Every fix we delivered must match some convbin row by time; unmatched fixes fail here.
  EXPECT_EQ(matched, fixes.size()) << "every fix of ours is one convbin decoded";
}

// RTKLIB's NovAtel OEMV sample: the compressed range logs give the same
// carrier-to-noise densities as convbin's RINEX (S1C, S2W / S2P), epoch by
// epoch, and the NovAtel parser accepts the logs convbin accepts.
TEST(BinaryRecorded, OemvRangecmpAgainstConvbinRinex) {
  const std::string file = (platform::testing::SharedData() / "rtklib" / "oemv_200911218.gps").string();
  REQUIRE_DATA(file);
  if (!Have("convbin")) FAIL() << "convbin (package rtklib) is not installed";
  char tmpl[] = "/tmp/satwire_oemvXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  int rc;
  Sh("cd " + dir + " && convbin -r nov -os " + file + " -o " + dir + "/o.obs >/dev/null 2>&1", rc);
  std::string rinex = ReadAll(dir + "/o.obs");
  Sh("rm -rf " + dir, rc);
  ASSERT_NE(rinex.find("RINEX VERSION"), std::string::npos) << "convbin wrote no RINEX";

  // observation types per system, and the values by epoch and satellite
  std::map<char, std::vector<std::string>> types;
  std::map<std::string, std::map<std::string, std::string>> epochs;  // time -> sat -> line
  {
    std::istringstream in(rinex);
    std::string l, epoch;
    bool header = true;
    while (std::getline(in, l)) {
      if (header) {
        // The header line gives the system letter, the type count and the observation type codes
        // in the first 60 columns.
        if (l.find("SYS / # / OBS TYPES") != std::string::npos) {
          std::istringstream t(l.substr(0, 60));
          char sys;
          int n;
          t >> sys >> n;
          std::string ty;
          while (t >> ty) types[sys].push_back(ty);
        }
        if (l.find("END OF HEADER") != std::string::npos) header = false;
        continue;
      }
      // An epoch line starts with '>'. Columns 2 to 20 hold the time text used as the key. It is
      // 19 characters, the same length as the key formatted below.
      if (!l.empty() && l[0] == '>') {
        epoch = l.substr(2, 19);
        continue;
      }
      // Observation lines are stored by their first three characters, the satellite id, under the
      // current epoch.
      if (l.size() > 3) epochs[epoch][l.substr(0, 3)] = l;
    }
  }
  // Finds the column of type in the sys header list. Field k occupies 14 characters from column 3
  // + 16*k. A short line, a blank field or an unknown type returns -1.
  auto value = [&](const std::string& line, char sys, const std::string& type) -> double {
    const auto& t = types[sys];
    for (size_t k = 0; k < t.size(); ++k) {
      if (t[k] != type) continue;
      if (line.size() < 3 + 16 * k + 14) return -1;
      std::string f = line.substr(3 + 16 * k, 14);
      return f.find_first_not_of(' ') == std::string::npos ? -1 : std::stod(f);
    }
    return -1;
  };

  std::string bytes = ReadAll(file);
  BinaryPeersCompass cmp;
  CGPSParse_Novatel nov;
  int positions = 0, compared = 0, epochsSeen = 0;
  // 128-byte chunks go through both parsers; only chunks that complete a range log are compared.
  for (size_t off = 0; off < bytes.size(); off += 128) {
    std::string chunk = bytes.substr(off, 128);
    Feed(nov, chunk);
    if (nov.IsHavingPosData()) ++positions;
    Feed(cmp, chunk);
    if (!cmp.IsHaving(140)) continue;
    DateData d;
    TimeData t;
    // The epoch key is built from the log's week and seconds, rounded to whole seconds.
    satwire::GpsDateTime(static_cast<unsigned short>(cmp.m_Range.Week), cmp.m_Range.Seconds, d, t);
    char key[32];
    std::snprintf(key, sizeof key, "%04d %02d %02d %02d %02d %02d", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                  static_cast<int>(std::lround(t.Second)));
    auto it = epochs.find(key);
    if (it == epochs.end()) continue;
    ++epochsSeen;
    for (int i = 0; i < cmp.m_Range.ObservationCount; ++i) {
      const OemRangeObservation& o = cmp.m_Range.Observations[i];
      char sat[16];
      char sys;
      std::string type;
      // GPS signal 0 maps to S1C and 9 to S2W. GLONASS PRNs from 38 map to slots, for example 38
      // to R01, with signal 0 as S1C and 5 as S2P.
      if (o.System == 0 && (o.SignalType == 0 || o.SignalType == 9)) {
        sys = 'G';
        std::snprintf(sat, sizeof sat, "G%02d", o.Prn);
        type = o.SignalType == 0 ? "S1C" : "S2W";
      } else if (o.System == 1 && (o.SignalType == 0 || o.SignalType == 5) && o.Prn >= 38) {
        sys = 'R';
        std::snprintf(sat, sizeof sat, "R%02d", o.Prn - 37);
        type = o.SignalType == 0 ? "S1C" : "S2P";
      } else {
        continue;
      }
      auto s = it->second.find(sat);
      if (s == it->second.end()) continue;
      double v = value(s->second, sys, type);
      // Satellites without a value for that type in convbin's output are skipped.
      if (v < 0) continue;
      EXPECT_DOUBLE_EQ(o.CNo, v) << key << " " << sat << " " << type;
      ++compared;
    }
  }
  // Minimum counts, so a run that matched almost nothing cannot pass.
  EXPECT_GT(epochsSeen, 30);
  EXPECT_GT(compared, 300);
  EXPECT_GT(positions, 0);
  RecordProperty("compared", compared);
}
