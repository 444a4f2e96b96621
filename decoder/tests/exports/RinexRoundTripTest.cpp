// Real observations through the writers: 07590920.05o is read, each epoch
// handed to the module as an EpochStore, copied with CopyTOGnssEpoch40 and
// written as RINEX 2.10 and 3.02; RTKLIB's rnx2rtkp must give the same
// positions from our files as from the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exports/ModuleFolder.h"
#include "platform/Numbers.h"
#include "support/Peers.h"
#include "support/RinexReader.h"

namespace {

namespace fs = std::filesystem;
using decodertest::HavePeer;
using decodertest::RunCommand;
using decodertest::SharedData;

// One epoch of the observation file. prns and values run in parallel: entry i of values holds the
// four observations of prns[i], with 0.0 where a field is absent.
struct RinexEpoch {
  int year, month, day, hour, minute;
  double second;
  std::vector<int> prns;
  std::vector<std::array<double, 4>> values;  // L1 C1 L2 P2
};

// Reads the 14-character value of a RINEX 2 observation field starting at column at. Each field is
// 16 characters wide, so the two flag digits after the value are skipped. A line that ends before
// the field yields 0.0.
double Field(const std::string& line, size_t at) {
  if (line.size() <= at) return 0.0;
  return platform::AtoF(line.substr(at, 14).c_str());
}

// The GPS-only 2.10 file with the types L1 C1 L2 P2 on one line.
std::vector<RinexEpoch> ReadObservations(const fs::path& path, size_t limit) {
  std::ifstream in(path);
  std::string line;
  // Skips everything up to and including the END OF HEADER line.
  while (std::getline(in, line) && line.find("END OF HEADER") == std::string::npos) {
  }
  std::vector<RinexEpoch> epochs;
  while (epochs.size() < limit && std::getline(in, line)) {
    // A line shorter than 32 columns cannot hold an epoch line's satellite count and list, so it
    // is passed over.
    if (line.size() < 32) continue;
    // Column 28 holds the epoch flag: 0 and 1 carry observations, and any other flag marks an
    // event. The count in columns 29-31 then says how many header lines follow, and those lines
    // are consumed unread.
    if (line[28] != '0' && line[28] != '1') {  // event: its header lines follow
      for (int i = platform::AtoI(line.substr(29, 3).c_str()); i > 0 && std::getline(in, line); --i) {
      }
      continue;
    }
    RinexEpoch e{};
    // Two-digit years are taken as 20xx.
    e.year = 2000 + platform::AtoI(line.substr(1, 2).c_str());
    e.month = platform::AtoI(line.substr(3, 3).c_str());
    e.day = platform::AtoI(line.substr(6, 3).c_str());
    e.hour = platform::AtoI(line.substr(9, 3).c_str());
    e.minute = platform::AtoI(line.substr(12, 3).c_str());
    e.second = platform::AtoF(line.substr(15, 11).c_str());
    int n = platform::AtoI(line.substr(29, 3).c_str());
    // Satellite IDs are three characters each from column 32. When the count needs more than one
    // line, continuation lines are appended from the same column until enough IDs are collected.
    std::string ids = line.substr(32);
    while (static_cast<int>(ids.size() / 3) < n && std::getline(in, line)) ids += line.substr(32);
    for (int i = 0; i < n; ++i) {
      // The system letter of each ID is skipped and only the two-digit number is kept, so every
      // satellite is treated as GPS.
      e.prns.push_back(platform::AtoI(ids.substr(3 * i + 1, 2).c_str()));
      // With four observation types, each satellite has exactly one data line, with fields at
      // columns 0, 16, 32 and 48.
      std::getline(in, line);
      e.values.push_back({Field(line, 0), Field(line, 16), Field(line, 32), Field(line, 48)});
    }
    epochs.push_back(e);
  }
  return epochs;
}

// The area is not read up to a terminator; exactly *length bytes are copied.
std::string Output(char* area, int* length) { return std::string(area, *length); }

class RinexRoundTrip : public ::testing::Test {
 protected:
  // Only the output area and its length are requested; every header and epoch written below is
  // read from there right after its call returns.
  void SetUp() override {
    ASSERT_TRUE(dll.Load());
    ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, &area, &length), 1);
    dir = folder.Path();
  }
  void TearDown() override { dll.FreeDataPointer(d); }

  // Writes the epochs as one observation file of the given version.
  fs::path Write(const std::vector<RinexEpoch>& epochs, int version) {
    // Signals 0 and 11 each carry kinds 0 and 1. The loop below puts C1 and L1 on signal 0 and P2
    // and L2 on signal 11, with kind 0 for the code value and kind 1 for the phase.
    ObservationTypeTable types{{0, {0, 1}}, {11, {0, 1}}};
    // Only the date of the first epoch is filled in, and the last-epoch time stays zeroed.
    GnssTime first{};
    first.year = epochs[0].year;
    first.month = epochs[0].month;
    first.day = epochs[0].day;
    GnssTime last{};
    // Version 0 goes to ours.05o and any other version to ours3.05o, so writing the same version
    // again replaces the earlier file.
    fs::path path = dir / (version == 0 ? "ours.05o" : "ours3.05o");
    std::ofstream out(path, std::ios::binary);
    EXPECT_EQ(dll.GenObsHeader(d, version, &types, "0759", "", "test", "00000", "TRIMBLE 5700", "1.24", "",
                               "TRM29659.00", -3976219.5082, 3382372.5671, 3652512.9849, 0, 0, 0, 30.0, first, last,
                               nullptr, 0),
              1);
    // The header text goes first, copied from the area as soon as its call returns.
    out << Output(area, length);
    for (const RinexEpoch& e : epochs) {
      EpochStore store{};
      store.time.year = e.year;
      store.time.month = e.month;
      store.time.day = e.day;
      store.time.hour = e.hour;
      store.time.minute = e.minute;
      store.time.second = e.second;
      for (size_t i = 0; i < e.prns.size(); ++i) {
        // Satellites are indexed by PRN in the store, so the slot and satelliteNumber agree.
        SatelliteObservations& s = store.satellites[e.prns[i]];
        s.satelliteNumber = e.prns[i];
        // A zero means the field was blank in the input, so it is left unset rather than stored as
        // a zero observation; the convbin test's rule that nothing extra appears depends on this.
        if (e.values[i][1] != 0.0) s.signals[0][0] = e.values[i][1];
        if (e.values[i][0] != 0.0) s.signals[0][1] = e.values[i][0];
        if (e.values[i][3] != 0.0) s.signals[11][0] = e.values[i][3];
        if (e.values[i][2] != 0.0) s.signals[11][1] = e.values[i][2];
      }
      // Each store carries the same type table the header was written with, so the epoch columns
      // line up with the header's type list.
      store.observationTypes = types;
      GnssEpoch* epoch = nullptr;
      EXPECT_EQ(dll.CopyTOGnssEpoch40(d, &store, &epoch), 1);
      EXPECT_EQ(dll.GenObs(d, version, &types, epoch, version == 0 ? 64 : 0), 1);
      out << Output(area, length);
    }
    return path;
  }

  ModuleFolder folder;
  DecoderModule dll;
  CGnssDecoder* d = nullptr;
  char* area = nullptr;
  int* length = nullptr;
  fs::path dir;
};

// Positions of rnx2rtkp, one line per epoch: time and the three coordinates.
std::vector<std::string> Positions(const fs::path& obs, const fs::path& nav, const fs::path& out) {
  int code = 0;
  RunCommand("rnx2rtkp -p 0 -e -o " + out.string() + " " + obs.string() + " " + nav.string() + " 2>/dev/null", &code);
  std::ifstream in(out);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '%') lines.push_back(line);
  return lines;
}

// The original file cut to its first epochs.
fs::path CutOriginal(const fs::path& original, const fs::path& cut, int epochs) {
  std::ifstream in(original);
  std::ofstream out(cut);
  std::string line;
  int seen = 0;
  bool header = true;
  while (std::getline(in, line)) {
    // After the header, an epoch line is recognised by a leading space, a space at column 3
    // between year and month, and flag '0' at column 28. Seeing the (epochs+1)th such line stops
    // the copy, so exactly epochs epochs are kept; satellite continuation lines are blank at
    // column 28 and never counted.
    if (!header && line.size() > 28 && line[0] == ' ' && line[3] == ' ' && line[28] == '0' && ++seen > epochs) break;
    out << line << '\n';
    // The header check comes after writing, so the END OF HEADER line itself is copied.
    if (line.find("END OF HEADER") != std::string::npos) header = false;
  }
  return cut;
}

TEST_F(RinexRoundTrip, SamePositionsFromOur210And302Files) {
  ASSERT_TRUE(HavePeer("rnx2rtkp")) << "RTKLIB's rnx2rtkp (package rtklib) is needed";
  fs::path original = fs::path(SharedData()) / "rtklib" / "07590920.05o";
  fs::path nav = fs::path(SharedData()) / "rtklib" / "07590920.05n";
  REQUIRE_DATA(original);
  REQUIRE_DATA(nav);
  // The reference and our files come from the same first 120 epochs, so their solutions can be
  // compared line by line.
  auto epochs = ReadObservations(original, 120);
  ASSERT_EQ(epochs.size(), 120u);
  fs::path cut = CutOriginal(original, dir / "cut.05o", 120);
  auto reference = Positions(cut, nav, dir / "ref.pos");
  ASSERT_GE(reference.size(), 100u);  // rnx2rtkp finds no solution for a few epochs
  for (int version : {0, 1}) {
    fs::path ours = Write(epochs, version);
    auto positions = Positions(ours, nav, dir / (version == 0 ? "ours2.pos" : "ours3.pos"));
    // The solution counts must match first, so that index i refers to the same epoch in both
    // lists.
    ASSERT_EQ(positions.size(), reference.size()) << "version " << version;
    for (size_t i = 0; i < positions.size(); ++i) {
      std::istringstream a(reference[i]), b(positions[i]);
      std::string da, ta, db, tb;
      double xa, ya, za, xb, yb, zb;
      a >> da >> ta >> xa >> ya >> za;
      b >> db >> tb >> xb >> yb >> zb;
      // Date and time text must match exactly, and each coordinate may differ by at most 1 mm.
      EXPECT_EQ(da + ta, db + tb) << i;
      EXPECT_NEAR(xa, xb, 0.001) << i;
      EXPECT_NEAR(ya, yb, 0.001) << i;
      EXPECT_NEAR(za, zb, 0.001) << i;
    }
  }
}

// convbin reads our files back: every value of the original, and nothing else.
TEST_F(RinexRoundTrip, ConvbinReadsEveryValueBack) {
  ASSERT_TRUE(HavePeer("convbin")) << "RTKLIB's convbin (package rtklib) is needed";
  fs::path original = fs::path(SharedData()) / "rtklib" / "07590920.05o";
  REQUIRE_DATA(original);
  auto epochs = ReadObservations(original, 120);
  ASSERT_EQ(epochs.size(), 120u);
  auto readBack = [&](const fs::path& file, const std::string& name) {
    const fs::path out = dir / name;
    // convbin turns each input into a RINEX 3.02 observation file, so the original 2.10 file and
    // both of ours are compared in one format.
    RunCommand("convbin -r rinex -od -os -v 3.02 -o " + out.string() + " " + file.string() + " 2>/dev/null");
    std::ifstream in(out);
    return decodertest::ReadRinex(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  // The file holds just these 120 epochs.
  const auto want = readBack(original, "original.obs");
  ASSERT_GT(want.size(), 900u);
  for (int version : {0, 1}) {
    const auto got = readBack(Write(epochs, version), version == 0 ? "back2.obs" : "back3.obs");
    // Equal map sizes at both levels, together with every original key and type being found, mean
    // our files hold nothing the original lacks.
    ASSERT_EQ(got.size(), want.size()) << "version " << version;
    for (const auto& [key, values] : want) {
      auto it = got.find(key);
      ASSERT_NE(it, got.end()) << key.first << " " << key.second;
      ASSERT_EQ(it->second.size(), values.size()) << key.first << " " << key.second;
      for (const auto& [type, v] : values) {
        auto g = it->second.find(type);
        ASSERT_NE(g, it->second.end()) << key.first << " " << key.second << " " << type;
        EXPECT_NEAR(g->second.value, v.value, 0.001) << key.first << " " << key.second << " " << type;
      }
    }
  }
}

// rnx2rtkp's trace of our 2.10 file names a RINEX 3 code for every GPS type
// it converts, and our files pass the project's RINEX checker.
TEST_F(RinexRoundTrip, EveryTypeConvertsAndTheCheckerPasses) {
  ASSERT_TRUE(HavePeer("rnx2rtkp")) << "RTKLIB's rnx2rtkp (package rtklib) is needed";
  fs::path original = fs::path(SharedData()) / "rtklib" / "07590920.05o";
  fs::path nav = fs::path(SharedData()) / "rtklib" / "07590920.05n";
  REQUIRE_DATA(original);
  REQUIRE_DATA(nav);
  auto epochs = ReadObservations(original, 120);
  ASSERT_EQ(epochs.size(), 120u);
  // Both versions are written, but only the 2.10 file is traced; the checker below takes both.
  const fs::path ours210 = Write(epochs, 0), ours302 = Write(epochs, 1);
  const fs::path out = dir / "trace.pos";
  // Trace level 4 (-x 4) makes rnx2rtkp write a .trace file beside the output, holding a convcode
  // line for each type it maps.
  RunCommand("rnx2rtkp -p 0 -x 4 -o " + out.string() + " " + ours210.string() + " " + nav.string() + " 2>/dev/null");
  std::ifstream in(out.string() + ".trace");
  int conversions = 0;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("convcode:");
    // The file holds GPS satellites (RTKLIB's system 1); RTKLIB also tries
    // the mixed header's types for systems RINEX 2.10 has no codes for.
    if (at == std::string::npos || line.find("sys= 1 ") == std::string::npos) continue;
    ++conversions;
    const size_t arrow = line.find("->", at);
    ASSERT_NE(arrow, std::string::npos) << line;
    std::istringstream after(line.substr(arrow + 2));
    std::string code;
    // The first token after the arrow is the converted code, and a RINEX 3 observation code has
    // three characters.
    after >> code;
    EXPECT_EQ(code.size(), 3u) << "no RINEX 3 code in: " << line;
  }
  EXPECT_GE(conversions, 4);  // C1 L1 P2 L2 at least
  int code = -1;
  // The checker gets both file names in one command and must exit with 0.
  const std::string report = decodertest::CheckRinex(ours210.string() + " " + ours302.string(), &code);
  EXPECT_EQ(code, 0) << report;
}

}  // namespace
