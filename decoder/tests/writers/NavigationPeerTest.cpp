// Real broadcast ephemerides through the navigation writer: 07590920.05n is
// parsed into ephemeris records and written back as RINEX 2.10 and 3.02;
// RTKLIB's rnx2rtkp must position 07590920.05o with our files exactly as it
// does with the original, and read one ephemeris from every record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Peers.h"
#include "writers/OutputWriter.h"

namespace {

namespace fs = std::filesystem;
using decodertest::HavePeer;
using decodertest::RunCommand;
using decodertest::SharedData;

// A D19/D12 field of the file ("1.4900D-08").
double D(const std::string& line, size_t at, size_t width) {
  // A field that starts at or past the end of the line reads as 0.0, and substr clamps a field
  // that the line's end cuts short. The file's D exponent letters become E so strtod accepts them,
  // so a value written as 1.4900D-08 parses to 1.49e-8.
  if (line.size() <= at) return 0.0;
  std::string f = line.substr(at, width);
  for (char& c : f)
    if (c == 'D' || c == 'd') c = 'E';
  return std::strtod(f.c_str(), nullptr);
}

// The ionospheric coefficients start at zero, so a file without ION ALPHA/BETA lines passes zeros
// on to the writer's header. records keeps the file's order, and Write then emits the records in
// that order.
struct Navigation {
  double alpha[4] = {}, beta[4] = {};
  std::vector<GnssEphemeris> records;
};

// The GPS 2.10 navigation file: ION ALPHA/BETA and every eight-line record.
Navigation ReadNavigation(const fs::path& path) {
  Navigation nav;
  std::ifstream in(path);
  std::string line;
  // The header loop stops on END OF HEADER, so that line is consumed here and the record loop
  // starts on the first record line.
  while (std::getline(in, line) && line.find("END OF HEADER") == std::string::npos) {
    const bool alpha = line.find("ION ALPHA") != std::string::npos, beta = line.find("ION BETA") != std::string::npos;
    // A header line that is neither ALPHA nor BETA skips this loop. On one that is, the four
    // values sit twelve columns apart from column 2, so the fourth takes columns 38 to 49.
    for (int i = 0; i < 4 && (alpha || beta); ++i) (alpha ? nav.alpha : nav.beta)[i] = D(line, 2 + 12 * i, 12);
  }
  while (std::getline(in, line)) {
    // A line shorter than 22 characters, such as a trailing blank line, does not start a record.
    // Any other line starts an eight-line record, and its seven following lines are read without
    // checks.
    if (line.size() < 22) continue;
    std::string l[8];
    l[0] = line;
    for (int i = 1; i < 8; ++i) std::getline(in, l[i]);
    GnssEphemeris e{};
    e.satellite = std::atoi(l[0].substr(0, 2).c_str());
    // The year is 2000 plus the two-digit field, so 05 becomes 2005.
    e.clockTime.year = 2000 + std::atoi(l[0].substr(3, 2).c_str());
    e.clockTime.month = std::atoi(l[0].substr(6, 2).c_str());
    e.clockTime.day = std::atoi(l[0].substr(9, 2).c_str());
    e.clockTime.hour = std::atoi(l[0].substr(12, 2).c_str());
    e.clockTime.minute = std::atoi(l[0].substr(15, 2).c_str());
    e.clockTime.second = std::strtod(l[0].substr(17, 5).c_str(), nullptr);
    e.af0 = D(l[0], 22, 19);
    e.af1 = D(l[0], 41, 19);
    e.af2 = D(l[0], 60, 19);
    // f(k, i) is the i-th 19-column field of line k, starting at column 3. For example, f(2, 3)
    // reads columns 60 to 78 of the third line.
    auto f = [&](int k, int i) { return D(l[k], 3 + 19 * i, 19); };
    e.iode = f(1, 0), e.crs = f(1, 1), e.deltaN = f(1, 2), e.m0 = f(1, 3);
    e.cuc = f(2, 0), e.e = f(2, 1), e.cus = f(2, 2), e.sqrtA = f(2, 3);
    e.toe = f(3, 0), e.cic = f(3, 1), e.omega0 = f(3, 2), e.cis = f(3, 3);
    e.i0 = f(4, 0), e.crc = f(4, 1), e.omega = f(4, 2), e.omegaDot = f(4, 3);
    // The second and fourth fields of the sixth line are never read, nor is anything after the
    // first field of the eighth; those members stay zero.
    e.idot = f(5, 0), e.week = f(5, 2);
    e.accuracy = f(6, 0), e.health = static_cast<int>(f(6, 1)), e.tgd = f(6, 2), e.iodc = f(6, 3);
    e.transmissionTime = f(7, 0);
    // toc is copied from toe rather than taken from the clock epoch of the first line.
    e.toc = e.toe;
    nav.records.push_back(e);
  }
  return nav;
}

class NavigationPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without rnx2rtkp the test skips, or fails under CI, before any directory is made.
    if (!HavePeer("rnx2rtkp")) SKIP_OR_FAIL_UNDER_CI() << "RTKLIB's rnx2rtkp (package rtklib) is needed";
    original = fs::path(SharedData()) / "rtklib" / "07590920.05n";
    REQUIRE_DATA(original);
    REQUIRE_DATA(fs::path(SharedData()) / "rtklib" / "07590920.05o");
    // The process id in the name keeps test processes running at the same time out of each other's
    // files. TearDown removes the directory and ignores errors.
    dir = fs::temp_directory_path() / ("decoder_nav_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Every Positions call runs against this cut file, so it must exist before any test body runs.
    CutObservations(120);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // The observation file cut to its first epochs.
  void CutObservations(int epochs) {
    std::ifstream in(fs::path(SharedData()) / "rtklib" / "07590920.05o");
    std::ofstream out(dir / "obs.05o");
    std::string line;
    int seen = 0;
    bool header = true;
    while (std::getline(in, line)) {
      // After the header, a line with spaces at indexes 0 and 3 and '0' at index 28 counts as an
      // epoch line. The epoch line that pushes the count past epochs is not written, so with 120
      // the file ends after the 120th epoch's data.
      if (!header && line.size() > 28 && line[0] == ' ' && line[3] == ' ' && line[28] == '0' && ++seen > epochs) break;
      out << line << '\n';
      // The header flag clears only after the END OF HEADER line is written, so header lines are
      // never counted as epochs.
      if (line.find("END OF HEADER") != std::string::npos) header = false;
    }
  }
  fs::path Write(const Navigation& nav, int kind, const char* name) {
    const fs::path path = dir / name;
    std::ofstream out(path, std::ios::binary);
    const char* comments[] = {"written from 07590920.05n", nullptr};
    // Each writer call leaves its result in m_output with m_length bytes, and the next call
    // replaces it. The result must therefore be copied out before the next call. comments is a
    // null-terminated list.
    EXPECT_EQ(w->NavigationHeader(kind, nav.alpha, nav.beta, comments, "test", 20260101), 1);
    out.write(w->m_output, w->m_length);
    for (const GnssEphemeris& e : nav.records) {
      // A refused record only adds a failure that names its satellite. The loop goes on and writes
      // whatever the writer left in its buffer.
      EXPECT_EQ(w->NavigationRecord(kind, &e, nullptr), 1) << e.satellite;
      out.write(w->m_output, w->m_length);
    }
    return path;
  }
  // rnx2rtkp single-point positions, one line per epoch, and its trace.
  std::vector<std::string> Positions(const fs::path& nav, bool corrections, std::string* trace = nullptr) {
    // The .pos name follows the navigation file's name, so runs for different navigation files
    // keep separate outputs. The configuration file is rewritten on every call.
    const fs::path conf = dir / "single.conf", out = dir / (nav.filename().string() + ".pos");
    // corrections turns broadcast ionosphere and Saastamoinen troposphere on together, or turns
    // both off.
    std::ofstream(conf) << "pos1-posmode =single\npos1-ionoopt =" << (corrections ? "brdc" : "off")
                        << "\npos1-tropopt =" << (corrections ? "saas" : "off") << "\n";
    int code = 0;
    // -x 4 is passed only when a trace is wanted; rnx2rtkp then writes the trace as the .pos path
    // plus .trace. The exit code is collected but not checked, so a failed run shows up as too few
    // position lines.
    RunCommand("rnx2rtkp -k " + conf.string() + (trace ? " -x 4" : "") + " -o " + out.string() + " " +
                   (dir / "obs.05o").string() + " " + nav.string() + " 2>/dev/null",
               &code);
    std::ifstream in(out);
    std::vector<std::string> lines;
    // Lines starting with '%' are rnx2rtkp's header and are dropped, which leaves one line per
    // solved epoch.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') lines.push_back(line);
    if (trace) {
      std::ifstream t(out.string() + ".trace");
      *trace = std::string((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    }
    return lines;
  }

  fs::path original, dir;
  std::unique_ptr<CGnssOutputWriter> w = std::make_unique<CGnssOutputWriter>();
};

std::vector<double> Numbers(const std::string& line) {
  std::istringstream s(line);
  std::string date, time;
  // The first two tokens, date and time, are skipped, so v[0] to v[2] are the first three numbers
  // after them.
  s >> date >> time;
  std::vector<double> v;
  for (double x; s >> x;) v.push_back(x);
  return v;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes past each match, so matches never overlap; for example, "aaaa" holds "aa"
  // twice.
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST_F(NavigationPeer, SamePositionsFromOur210And302Files) {
  const Navigation nav = ReadNavigation(original);
  // These checks confirm that ReadNavigation split and parsed the shared file as expected before
  // anything is written from it.
  ASSERT_EQ(nav.records.size(), 162u);
  EXPECT_DOUBLE_EQ(nav.alpha[0], 1.118e-8);
  EXPECT_DOUBLE_EQ(nav.beta[3], -1.311e5);
  const fs::path ours210 = Write(nav, 0, "ours.05n"), ours302 = Write(nav, 4, "ours3.05n");
  int code = -1;
  // Both paths go to the checker in one space-separated string. code starts at -1, so a checker
  // that never sets it fails the test.
  const std::string report = decodertest::CheckRinex(ours210.string() + " " + ours302.string(), &code);
  EXPECT_EQ(code, 0) << report;
  for (bool corrections : {false, true}) {
    // Each corrections setting gets one run with the original file, and both written files are
    // compared against that run.
    const std::vector<std::string> expected = Positions(original, corrections);
    // 120 epochs in; rnx2rtkp solves all but a few with the original.
    ASSERT_GT(expected.size(), 110u) << "corrections " << corrections;
    for (const fs::path& ours : {ours210, ours302}) {
      const std::vector<std::string> got = Positions(ours, corrections);
      ASSERT_EQ(got.size(), expected.size()) << ours.filename();
      for (size_t i = 0; i < got.size(); ++i) {
        // The first 23 characters hold the solution's date and time, so the epochs must match one
        // for one, in order, before the numbers are compared.
        EXPECT_EQ(got[i].substr(0, 23), expected[i].substr(0, 23)) << ours.filename();
        const auto a = Numbers(got[i]), b = Numbers(expected[i]);
        ASSERT_GE(a.size(), 3u);
        ASSERT_GE(b.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 0.001) << ours.filename() << " epoch " << i;
      }
    }
  }
}

// One decode_eph per record in rnx2rtkp's trace and the same count after
// its merge of duplicates as with the original file.
TEST_F(NavigationPeer, TraceReadsEveryRecord) {
  const Navigation nav = ReadNavigation(original);
  std::string originalTrace, trace210, trace302;
  Positions(original, false, &originalTrace);
  Positions(Write(nav, 0, "ours.05n"), false, &trace210);
  Positions(Write(nav, 4, "ours3.05n"), false, &trace302);
  // ASSERT on the original's count, so that a change in rnx2rtkp's trace text stops the test
  // instead of being blamed on the written files.
  ASSERT_EQ(Count(originalTrace, "decode_eph:"), 162);
  EXPECT_EQ(Count(trace210, "decode_eph:"), 162);
  EXPECT_EQ(Count(trace302, "decode_eph:"), 162);
  auto uniq = [](const std::string& t) {
    const size_t at = t.find("uniqnav:");
    // The result runs from the uniqnav label to the end of its line. A missing label gives an
    // empty string, which the ASSERT on the original rules out.
    return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
  };
  ASSERT_FALSE(uniq(originalTrace).empty());
  EXPECT_EQ(uniq(trace210), uniq(originalTrace));
  EXPECT_EQ(uniq(trace302), uniq(originalTrace));
}

// GLONASS ephemerides that convbin takes from testglo.rtcm3, written back as
// 2.10 (type 1) and 3.02 R records: rnx2rtkp reads each one and a
// GLONASS-only positioning of convbin's observations equals the run with
// convbin's own navigation file.
TEST_F(NavigationPeer, GlonassEphemeridesFromConvbinWrittenBack) {
  if (!HavePeer("convbin")) SKIP_OR_FAIL_UNDER_CI() << "RTKLIB's convbin (package rtklib) is needed";
  const fs::path rtcm = fs::path(SharedData()) / "rtklib" / "testglo.rtcm3";
  REQUIRE_DATA(rtcm);
  const fs::path obs = dir / "obs.05o", gloNav = dir / "glo.nav";
  int code = 0;
  // convbin writes its observations over obs.05o, the cut file from SetUp, so the GLONASS runs use
  // convbin's epochs. Its exit code is not checked; a failed conversion shows up in the record
  // count below.
  RunCommand("convbin -r rtcm3 -tr 2009/12/18 23:20 -v 2.11 -o " + obs.string() + " -g " + gloNav.string() + " " +
                 rtcm.string() + " >/dev/null 2>&1",
             &code);
  std::ifstream in(gloNav);
  std::string line;
  while (std::getline(in, line) && line.find("END OF HEADER") == std::string::npos) {
  }
  std::vector<GlonassEphemeris> records;
  while (std::getline(in, line)) {
    if (line.size() < 22) continue;
    std::string l[4];
    l[0] = line;
    for (int i = 1; i < 4; ++i) std::getline(in, l[i]);
    GlonassEphemeris g{};
    // The slot is the file's satellite number plus 37, so 5 becomes 42.
    g.slot = static_cast<std::uint8_t>(std::atoi(l[0].substr(0, 2).c_str()) + 37);
    g.epochTime.year = 2000 + std::atoi(l[0].substr(3, 2).c_str());
    g.epochTime.month = std::atoi(l[0].substr(6, 2).c_str());
    g.epochTime.day = std::atoi(l[0].substr(9, 2).c_str());
    g.epochTime.hour = std::atoi(l[0].substr(12, 2).c_str());
    g.epochTime.minute = std::atoi(l[0].substr(15, 2).c_str());
    g.epochTime.second = std::strtod(l[0].substr(17, 5).c_str(), nullptr);
    g.tauN = -D(l[0], 22, 19);  // the file holds -tauN
    g.gammaN = D(l[0], 41, 19);
    g.frameTime = D(l[0], 60, 19);
    auto f = [&](int k, int i) { return D(l[k], 3 + 19 * i, 19); };
    // Positions, velocities and accelerations are multiplied by 1000, from the file's kilometres
    // to metres.
    g.x = f(1, 0) * 1000, g.vx = f(1, 1) * 1000, g.ax = f(1, 2) * 1000, g.health = f(1, 3);
    g.y = f(2, 0) * 1000, g.vy = f(2, 1) * 1000, g.ay = f(2, 2) * 1000, g.frequencyNumber = f(2, 3);
    g.z = f(3, 0) * 1000, g.vz = f(3, 1) * 1000, g.az = f(3, 2) * 1000, g.age = f(3, 3);
    records.push_back(g);
  }
  ASSERT_EQ(records.size(), 6u);
  auto write = [&](int kind, const char* name) {
    const fs::path path = dir / name;
    std::ofstream out(path, std::ios::binary);
    EXPECT_EQ(w->NavigationHeader(kind, nullptr, nullptr, nullptr, "test", 20260101), 1);
    out.write(w->m_output, w->m_length);
    for (const GlonassEphemeris& g : records) {
      // The 2.10 file's records use kind 1, the same as its header. The 3.02 file's records use
      // kind 4.
      EXPECT_EQ(w->NavigationRecord(kind == 1 ? 1 : 4, nullptr, &g), 1);
      out.write(w->m_output, w->m_length);
    }
    return path;
  };
  const fs::path ours210 = write(1, "ours.09g"), ours302 = write(4, "ours3.09n");
  int checked = -1;
  const std::string report = decodertest::CheckRinex(ours210.string() + " " + ours302.string(), &checked);
  EXPECT_EQ(checked, 0) << report;
  auto positions = [&](const fs::path& nav, std::string* trace) {
    const fs::path conf = dir / "glonass.conf", out = dir / (nav.filename().string() + ".pos");
    // navsys 4, with ionosphere and troposphere off, confines the solution to GLONASS satellites
    // and the ephemerides alone.
    std::ofstream(conf) << "pos1-posmode =single\npos1-navsys =4\npos1-ionoopt =off\npos1-tropopt =off\n";
    RunCommand("rnx2rtkp -k " + conf.string() + " -x 4 -o " + out.string() + " " + obs.string() + " " + nav.string() +
               " 2>/dev/null");
    std::ifstream t(out.string() + ".trace");
    *trace = std::string((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    std::ifstream p(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(p, l);)
      if (!l.empty() && l[0] != '%') lines.push_back(l);
    return lines;
  };
  std::string trace;
  // The same trace string is overwritten by each later call, so each decode_geph count reads only
  // the run just made.
  const std::vector<std::string> expected = positions(gloNav, &trace);
  ASSERT_GT(expected.size(), 150u);
  for (const fs::path& ours : {ours210, ours302}) {
    const std::vector<std::string> got = positions(ours, &trace);
    // Six decode_geph entries mean rnx2rtkp decoded each of the six written records.
    EXPECT_EQ(Count(trace, "decode_geph:"), 6) << ours.filename();
    ASSERT_EQ(got.size(), expected.size()) << ours.filename();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].substr(0, 23), expected[i].substr(0, 23));
      const auto a = Numbers(got[i]), b = Numbers(expected[i]);
      ASSERT_GE(a.size(), 3u);
      ASSERT_GE(b.size(), 3u);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 0.001) << ours.filename() << " epoch " << i;
    }
  }
}

// Made-up Galileo, BDS and QZSS ephemerides: rnx2rtkp reads each 3.02 record
// and the checker passes the file; the same records in 2.10 files (not a
// standard form for these systems) pass with warnings.
TEST_F(NavigationPeer, GalileoBdsQzssRecordsReadAndChecked) {
  // All three records share these orbit and clock values and differ only in satellite number and
  // sqrtA.
  auto make = [](int satellite, double sqrtA) {
    GnssEphemeris e{};
    e.satellite = satellite;
    e.clockTime = GnssTime{2019, 6, 1, 12, 0, 0.0, 0, 0, 0.0};
    e.toe = 561600;
    e.toc = 561600;
    e.week = 2056;
    e.af0 = -3.25e-4;
    e.af1 = 1.1e-12;
    e.m0 = 1.1;
    e.deltaN = 4.1e-9;
    e.e = 0.0004;
    e.sqrtA = sqrtA;
    e.omega0 = -2.5;
    e.omegaDot = -5.5e-9;
    e.i0 = 0.96;
    e.omega = 0.3;
    e.iode = 45;
    e.iodc = 45;
    e.accuracy = 3.12;
    e.tgd = -5.1e-9;
    e.tgd2 = -5.8e-9;
    e.transmissionTime = 560000;
    e.galileoSignal = 9;  // F/NAV for E5a
    e.galileoClockFlag = 1;
    return e;
  };
  // Their order matters: the 2.10 loop below picks records by index 0 and 1.
  const std::vector<GnssEphemeris> records = {make(1024 + 11, 5440.6), make(160 + 11, 5282.6),
                                              make(1280 + 1, 6493.4)};
  const fs::path nav = dir / "mixed.19n";
  {
    std::ofstream out(nav, std::ios::binary);
    ASSERT_EQ(w->NavigationHeader(4, nullptr, nullptr, nullptr, "test", 20260101), 1);
    out.write(w->m_output, w->m_length);
    for (const GnssEphemeris& e : records) {
      ASSERT_EQ(w->NavigationRecord(4, &e, nullptr), 1) << e.satellite;
      out.write(w->m_output, w->m_length);
    }
  }
  int code = -1;
  std::string report = decodertest::CheckRinex(nav.string(), &code);
  EXPECT_EQ(code, 0) << report;
  // rnx2rtkp reads navigation files before it looks at any observation.
  RunCommand("rnx2rtkp -x 4 -o " + (dir / "mixed.pos").string() + " " + (dir / "obs.05o").string() + " " +
             nav.string() + " 2>/dev/null");
  std::ifstream t((dir / "mixed.pos.trace").string());
  const std::string trace((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
  // Each of the three 3.02 records must be decoded once. On failure, the first 2000 characters of
  // the trace are shown.
  EXPECT_EQ(Count(trace, "decode_eph: ver=3.02"), 3) << trace.substr(0, 2000);
  EXPECT_NE(trace.find("neph=3 "), std::string::npos) << "all three kept after the merge";

  // 2.10 files of one system each.
  for (int kind : {2, 3}) {
    // kind 2 writes records[1] to bds.19n and kind 3 writes records[0] to gal.19n, one record per
    // file.
    const fs::path old = dir / (kind == 2 ? "bds.19n" : "gal.19n");
    std::ofstream out(old, std::ios::binary);
    ASSERT_EQ(w->NavigationHeader(kind, nullptr, nullptr, nullptr, "test", 20260101), 1);
    out.write(w->m_output, w->m_length);
    ASSERT_EQ(w->NavigationRecord(kind, &records[kind == 2 ? 1 : 0], nullptr), 1);
    out.write(w->m_output, w->m_length);
    // The stream is closed, which flushes it, before the checker reads the file.
    out.close();
    report = decodertest::CheckRinex(old.string(), &code);
    EXPECT_EQ(code, 0) << report;
    // The checker must pass each file and also report a warning for it.
    EXPECT_NE(report.find("WARNING"), std::string::npos) << report;
  }
}

}  // namespace
