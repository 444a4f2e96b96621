// Real receivers' recordings played on a socat pty into the frame while the
// status dialog shows its satellite page, checked against gpsd's reports of
// the same bytes (the ".chk").
//
// Matching rule: gpsd sends a sky report after every GSV group, so within one
// epoch (the reports after one fix time) its earlier reports are partial; the
// frame writes a record after each talker's cycle. The last report of every
// epoch is the epoch's full sky and must equal a record of the log. Only the
// first epoch is exempt: the recording may start inside a cycle, so the frame
// has no complete one yet. The table at the end lists the last report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ReceiverPortRig.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSInfoDlg.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// One satellite as "prn,snr,azimuth,elevation,system", in the log's numbers.
using Satellites = std::vector<std::string>;

std::string Key(int prn, double snr, int az, int el, const std::string& system) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d,%.2f,%d,%d,%s", prn, snr, az, el, system.c_str());
  return buf;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// gpsd's sky reports with positions, each the satellites of the four
// systems the status dialog shows (GPS, SBAS, GLONASS, BeiDou) that it
// lists (not at azimuth and elevation 0), sorted.
// Only the last report of each epoch is kept (see the rule above).
std::vector<Satellites> SkyReports(const fs::path& chk) {
  static const std::regex sat(
      R"(\{"PRN":(\d+),"gnssid":(\d+),"svid":(\d+),"az":([\d.]+),"el":(-?[\d.]+)(,"ss":([\d.]+))?)");
  std::vector<Satellites> reports;
  std::istringstream in(ReadAll(chk));
  bool newEpoch = true;
  std::string lastTime;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"class\":\"TPV\"") != std::string::npos) {
      static const std::regex time(R"re("time":"([^"]+)")re");
      std::smatch m;
      if (std::regex_search(line, m, time) && m[1] != lastTime) {
        lastTime = m[1];
        newEpoch = true;
      }
      continue;
    }
    if (line.find("\"class\":\"SKY\"") == std::string::npos || line.find("\"az\"") == std::string::npos) continue;
    Satellites s;
    std::vector<std::string> seen;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), sat); it != std::sregex_iterator(); ++it) {
      const int gnss = std::stoi((*it)[2]);
      const char* system = gnss == 0 ? "GPS" : gnss == 1 ? "SBAS" : gnss == 6 ? "Glonass" : gnss == 3 ? "BD" : nullptr;
      if (!system) continue;
      const int az = static_cast<int>(std::stod((*it)[4])), el = static_cast<int>(std::stod((*it)[5]));
      if (az <= 0 && el <= 0) continue;
      // GLONASS by its NMEA number (65..96), the others by their own; a
      // satellite heard on several signals counts once, by its first.
      const int prn = gnss == 6 ? std::stoi((*it)[1]) : std::stoi((*it)[3]);
      const std::string who = std::string(system) + ":" + std::to_string(prn);
      if (std::find(seen.begin(), seen.end(), who) != seen.end()) continue;
      seen.push_back(who);
      s.push_back(Key(prn, (*it)[7].matched ? std::stod((*it)[7]) : 0.0, az, el, system));
    }
    std::sort(s.begin(), s.end());
    if (newEpoch || reports.empty())
      reports.push_back(s);
    else
      reports.back() = s;
    newEpoch = false;
  }
  return reports;
}

// The records of the dialog's satellite log, each sorted as above.
std::vector<Satellites> LogRecords(const std::string& text) {
  static const std::regex row(R"(^\s*(\d+),\s*([\d.]+),\s*[\d.]+,\s*[\d.]+,\s*(-?\d+),\s*(-?\d+), (\w+)\r?$)");
  std::vector<Satellites> records;
  std::istringstream in(text);
  bool inRecord = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("--------------------") != std::string::npos && line.rfind("-----", 0) != 0) {
      records.emplace_back();
      inRecord = true;
      continue;
    }
    if (line.rfind("-----", 0) == 0) {
      if (inRecord) std::sort(records.back().begin(), records.back().end());
      inRecord = false;
      continue;
    }
    std::smatch m;
    if (inRecord && std::regex_match(line, m, row))
      records.back().push_back(Key(std::stoi(m[1]), std::stod(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5]));
  }
  return records;
}

// The bytes the scripted receiver plays of a log: its lines without the
// comments, each ended by CR LF.
size_t ReplayedBytes(const fs::path& log) {
  size_t total = 0;
  std::istringstream in(ReadAll(log));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#", 0) == 0) continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!line.empty()) total += line.size() + 2;
  }
  return total;
}

TEST(SatelliteLogOnAPty, EachEpochsSkyIsALogRecordAndTheTableShowsTheLast) {
  uitest::EnsureApp(480, 640);
  const fs::path logFolder = uitest::DeviceRoot() / "Application Data";
  for (const char* name : {"bu353-glonass.log", "beidou-bd.log", "ublox-zed-f9p-nmea.log"}) {
    SCOPED_TRACE(name);
    const fs::path log = platform::testing::SharedData() / "gpsd" / name;
    REQUIRE_DATA(log);
    const std::vector<Satellites> reports = SkyReports(fs::path(log.string() + ".chk"));
    ASSERT_FALSE(reports.empty());
    fs::create_directories(logFolder);
    for (const auto& e : fs::directory_iterator(logFolder))
      if (e.path().filename().string().rfind("Satellite_", 0) == 0) fs::remove(e.path());

    CMainFrame frame;
    ReceiverPortRig rig(frame, true);
    ASSERT_EQ("", rig.Open());
    // The manager sends nothing of its own: the port carries the recording alone.
    rig.StopTicking();
    size_t received = 0;
    platform::MessageWindow counter{[&](UINT m, WPARAM, LPARAM l) -> LRESULT {
      if (m == WM_RECEIVER_DATA) received += static_cast<size_t>(l);
      return 0;
    }};
    frame.m_hWndReceiverData = counter.GetSafeHwnd();
    const size_t total = ReplayedBytes(log);

    CGPSInfoDlg dlg;
    dlg.m_nStartPage = 3;
    std::vector<std::vector<CString>> rows;
    uitest::RunModal(dlg, [&] {
      FakeReceiver rx(rig.PeerDevice(), {"--replay", log.string(), "--rate", "0"});
      ASSERT_TRUE(rx.Ready()) << rx.Error();
      ASSERT_TRUE(uitest::PumpUntil([&] { return received >= total; }, 30000)) << received << " of " << total;
      uitest::Pump(100);
      CListCtrl& list = dlg.m_pageSatellites.m_list;
      for (int r = 0; r < list.GetItemCount(); ++r)
        rows.push_back({list.GetItemText(r, 0), list.GetItemText(r, 4), list.GetItemText(r, 5)});
      dlg.EndDialog(IDCANCEL);
    });
    frame.m_hWndReceiverData = nullptr;

    std::string text;
    for (const auto& e : fs::directory_iterator(logFolder))
      if (e.path().filename().string().rfind("Satellite_", 0) == 0) text += ReadAll(e.path());
    const std::vector<Satellites> records = LogRecords(text);
    ASSERT_FALSE(records.empty());
    for (size_t i = 1; i < reports.size(); ++i)
      EXPECT_NE(std::find(records.begin(), records.end(), reports[i]), records.end())
          << "epoch " << i << "'s sky is no record of the log: " << ::testing::PrintToString(reports[i]);
    // The table at the end: the last report's satellites, row for row.
    Satellites shown;
    for (const auto& r : rows) {
      if (r[0].IsEmpty()) continue;  // the rows of unlisted entries stay empty
      int prn = 0;
      std::sscanf(r[0].ToUtf8().c_str() + 1, "%d", &prn);
      shown.push_back(std::to_string(prn) + "," + std::to_string(_ttoi(r[1])) + "," + std::to_string(_ttoi(r[2])));
    }
    Satellites last;
    for (const std::string& s : reports.back()) {
      std::vector<std::string> f;
      std::stringstream ss(s);
      for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
      last.push_back(f[0] + "," + f[2] + "," + f[3]);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, shown);
  }
}

}  // namespace
