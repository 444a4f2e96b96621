// Observation files with event blocks through the project's RINEX checker:
// RTKLIB skips event blocks without a word, so their layout is checked here
// (">" first in 3.02, flag 2 then one COMMENT, flag 3 then the announced
// lines, an event without a time included).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "support/Peers.h"
#include "writers/OutputWriter.h"

namespace {

namespace fs = std::filesystem;

// All four epochs share the same date and minute. secondsOfWeek moves with the second. Each
// satellite carries the same five values, with code and phase shifted by its number; satellite 12,
// for instance, has code 21000012.5.
GnssEpoch Epoch(int second) {
  GnssEpoch e{};
  e.time = GnssTime{2019, 6, 1, 12, 0, static_cast<double>(second), 152, 2056, 561600.0 + second};
  for (int n : {5, 12, 41}) {  // two GPS satellites and GLONASS slot 4
    SatelliteEpochData& s = e.satellites[n];
    s.satelliteNumber = n;
    for (auto [code, kind, value] : {std::tuple{0, 0, 21000000.5 + n}, {0, 1, 110000000.25 + n}, {0, 3, 42.0},
                                     {11, 0, 21000003.5 + n}, {11, 1, 86000000.75 + n}}) {
      ObservationValue o{};
      o.signalCode = static_cast<std::int16_t>(code);
      o.kind = static_cast<std::int16_t>(kind);
      o.value = value;
      s.values.push_back(o);
    }
  }
  return e;
}

TEST(ObservationChecker, FilesWithEventBlocksPass) {
  const fs::path dir = fs::temp_directory_path() / ("decoder_obscheck_" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto w = std::make_unique<CGnssOutputWriter>();
  // The table maps each signal code to its observation kinds, and the same table drives both the
  // header and every epoch written.
  ObservationTypeTable types{{0, {0, 1, 3}}, {11, {0, 1}}, {100, {0, 1, 3}}, {111, {0, 1}}};
  EventMark moving{};
  moving.time = Epoch(2).time;
  moving.eventFlag = 2;
  EventMark site = moving;
  site.eventFlag = 3;
  std::strcpy(site.markerName, "SITE 7");
  site.antennaHeight = 1.25;
  site.markNumber = 7;
  // placed is site plus approximate coordinates, and untimed is site with an all-zero time. The
  // four marks thus cover flag 2, flag 3, flag 3 with a position, and flag 3 without a time.
  EventMark placed = site;
  placed.approxX = -3976219.5;
  placed.approxY = 3382372.5;
  placed.approxZ = 3652513.0;
  EventMark untimed = site;
  untimed.time = GnssTime{};
  // Version 1 writes the 3.02 file ours3.19o. Both versions get the same four epochs and marks.
  for (int version : {0, 1}) {
    const fs::path path = dir / (version == 0 ? "ours.19o" : "ours3.19o");
    std::ofstream out(path, std::ios::binary);
    GnssTime first = Epoch(0).time, last = Epoch(3).time;
    ASSERT_EQ(w->ObservationHeader(version, &types, "MARK", "", "test", "", "", "", "", "", 1, 2, 3, 0, 0, 0, 1.0, first,
                                   last, nullptr, 0, 20260101),
              1);
    out.write(w->m_output, w->m_length);
    const int kind = version == 0 ? 0 : 1;
    for (int second = 0; second < 4; ++second) {
      const GnssEpoch e = Epoch(second);
      // Each epoch is followed by one event block: moving after second 0, site after 1, placed
      // after 2 and untimed after 3.
      ASSERT_EQ(w->ObservationOutput(version, &types, &e, version == 0 ? 64 | 2 : 0), 1);
      out.write(w->m_output, w->m_length);
      const EventMark* mark = second == 0 ? &moving : second == 1 ? &site : second == 2 ? &placed : &untimed;
      ASSERT_EQ(w->EventMarkOutput(kind, mark), 1);
      out.write(w->m_output, w->m_length);
    }
    out.close();
    int code = -1;
    const std::string report = decodertest::CheckRinex(path.string(), &code);
    EXPECT_EQ(code, 0) << report;
    if (version == 1) {
      // 3.02 headers leave out the phase shifts and the GLONASS slots.
      EXPECT_NE(report.find("without SYS / PHASE SHIFT"), std::string::npos) << report;
      EXPECT_NE(report.find("without GLONASS SLOT / FRQ #"), std::string::npos) << report;
    }
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
