// A quick point from a real receiver recording replayed on a pty: its rows
// against gpsd's decoding of the same epoch, the receiver's ".RTK" copy
// replayed into a new data file giving the same rows, and the call-back line
// at a loopback listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "RecordSupport.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "satwire/SocketClient.h"
#include "support/LoopbackProcess.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

// A data file whose name is Chinese: the receiver line must stay ASCII.
class RecordRoadTest : public rectest::RecordTest {
 protected:
  RecordRoadTest() { dataFileName_ = u"测量.PD"; }
};

// The numbers of a text, whitespace or the sqlite3 shell's '|' between them.
std::vector<double> Numbers(std::string text) {
  std::replace(text.begin(), text.end(), '|', ' ');
  std::vector<double> out;
  std::istringstream in(text);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

TEST_F(RecordRoadTest, QuickPointFromReplayedReceiverRebuildsFromItsReceiverCopy) {
  const fs::path log = platform::testing::SharedData() / "gpsd" / "ublox-zed-f9p-nmea.log";
  REQUIRE_DATA(log);
  int status = -1;
  RunCommand("command -v sqlite3 socat python3 >/dev/null", &status);
  ASSERT_EQ(status, 0) << "sqlite3, socat and python3 are needed";

  Config_Antenna antenna;
  antenna.MeasureHeight = 1.8;
  antenna.AntennaHeight = 1.8;
  frame_->m_GPSConfig.SetAntenna(antenna);

  // The call-back listener keeps what it receives.
  platform::testing::TempDir dir;
  const fs::path received = dir / "callback.txt";
  const int port = FreeLoopbackPort();
  LoopbackProcess listener({"timeout", "60", "socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1",
                            "OPEN:" + received.string() + ",creat,append"});
  ASSERT_TRUE(uitest::PumpUntil(
      [&] {
        frame_->m_SocketClientGGA.OpenConnection(u"127.0.0.1", port, 1);
        return frame_->m_SocketClientGGA.IsConnected() != 0;
      },
      10000));
  CallbackPar callback = frame_->m_GPSConfig.GetCallbackPar();
  callback.bDataCallback = 1;
  frame_->m_GPSConfig.SetCallbackPar(callback);

  OpenReceiver({"--replay", log.string(), "--rate", "20", "--duration", "30"});
  ASSERT_TRUE(uitest::PumpUntil([&] { return frame_->m_CurrentPosition.Valid != 0; }, 15000));
  platform::testing::MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  const CGPSPositionData stored = frame_->m_LastStoredPosition;
  ASSERT_TRUE(stored.Valid);
  ASSERT_TRUE(uitest::PumpUntil([&] { return WriteTextLines().size() >= 3; }, 5000)) << receiver_->LineLog();
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_SocketClientGGA.CloseConnection();
  frame_->m_PointManage.Close();

  // One row in each table, all of one GPS ID.
  const std::string ids = Sql(
      "select p.GPSID from Point p join GPSCoordinate g on g.ID=p.GPSID join Stakeout s on s.GPSID=p.GPSID "
      "join GPSBackup b on b.ID=p.GPSID;");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), '\n'), 1) << ids;
  for (const char* table : {"Point", "GPSCoordinate", "Stakeout", "GPSBackup"})
    EXPECT_EQ(Sql(std::string("select count(*) from ") + table + ";"), "1\n") << table;

  // B, L, H are gpsd's for the epoch, less the antenna height.
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", stored.UTCTime.Hour, stored.UTCTime.Minute,
                static_cast<int>(stored.UTCTime.Second + 0.5) % 60);
  const std::string gpsd = RunCommand(
      "python3 -c \"import json,sys\n"
      "for l in open(sys.argv[1]):\n"
      "  if l.startswith('{'):\n"
      "    d=json.loads(l)\n"
      "    if d.get('class')=='TPV' and 'altHAE' in d and sys.argv[2] in d.get('time',''):\n"
      "      print(repr(d['lat']),repr(d['lon']),repr(d['altHAE'])); break\" '" +
      log.string() + ".chk' 'T" + time + "'");
  const auto expected = Numbers(gpsd);
  ASSERT_EQ(expected.size(), 3u) << "no gpsd fix at " << time;
  const auto row = Numbers(Sql("select Latitude, Longitude, Altitude from Point;"));
  ASSERT_EQ(row.size(), 3u);
  EXPECT_NEAR(row[0], expected[0], 1e-9);
  EXPECT_NEAR(row[1], expected[1], 1e-9);
  EXPECT_NEAR(row[2], expected[2] - 1.8, 1e-4);

  // The receiver's lines: ASCII only, the file name's GBK bytes as hex.
  const auto lines = WriteTextLines();
  ASSERT_EQ(lines.size(), 3u);  // no covariance in NMEA
  std::string gbkName = RunCommand("printf '测量' | iconv -f UTF-8 -t GBK | python3 -c \"import sys; "
                                   "print(sys.stdin.buffer.read().hex().upper())\"");
  gbkName.erase(gbkName.find_last_not_of('\n') + 1);
  EXPECT_EQ(gbkName.size(), 8u);
  for (const std::string& line : lines) {
    for (unsigned char c : line) EXPECT_LT(c, 0x80) << line;
    EXPECT_EQ(line.rfind("SET,DEVICE.WRITETXT," + gbkName + ".PD.RTK|\"", 0), 0u) << line;
  }
  // Point, GPSCoordinate, Stakeout, in that order.
  EXPECT_NE(lines[0].find("Point"), std::string::npos);
  EXPECT_NE(lines[1].find("GPSCoordinate"), std::string::npos);
  EXPECT_NE(lines[2].find("Stakeout"), std::string::npos);

  // Python takes the statements out of the receiver's lines into an ".RTK"
  // script; replayed into a new file it gives the same rows.
  const fs::path script = dir / "copy.RTK";
  const fs::path lineLog = dir / "lines.txt";
  {
    std::ofstream out(lineLog, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  RunCommand("python3 -c \"import sys,re\n"
             "out=open(sys.argv[2],'wb')\n"
             "for l in open(sys.argv[1],'rb'):\n"
             "  m=re.match(rb'SET,DEVICE\\.WRITETXT,[^|]*\\.RTK\\|\\\"(.*)\\\"\\s*$', l)\n"
             "  if m: out.write(m.group(1)+b'\\r\\n')\" '" +
                 lineLog.string() + "' '" + script.string() + "'",
             &status);
  ASSERT_EQ(status, 0);
  const CString rebuilt = frame_->m_Project.GetDataPath() + u"\\rebuilt.PD";
  {
    CPointManage copy;
    ASSERT_TRUE(copy.ImportScript(CString::FromUtf8(script.string()), rebuilt));
    copy.Close();
  }
  const std::string rebuiltHost = platform::MapDevicePath(rebuilt.str()).string();
  for (const char* table : {"Point", "GPSCoordinate", "Stakeout"}) {
    const std::string original = RunCommand("sqlite3 '" + DataFileHost() + "' '.dump " + table + "'");
    const std::string replayed = RunCommand("sqlite3 '" + rebuiltHost + "' '.dump " + table + "'");
    EXPECT_NE(original.find("INSERT INTO"), std::string::npos) << table;
    EXPECT_EQ(original, replayed) << table;
  }

  // The call-back line: name, code, the angles, the Point row's values, the
  // fix's status and local time.
  ASSERT_TRUE(uitest::PumpUntil(
      [&] {
        std::ifstream in(received, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {}).find(",\r\n") != std::string::npos;
      },
      5000));
  std::ifstream in(received, std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), {});
  const std::string fields = RunCommand("printf '%s' '" + line.substr(0, line.find('\r')) +
                                        "' | python3 -c \"import sys; print('\\n'.join(sys.stdin.read().split(',')))\"");
  std::vector<std::string> f;
  std::istringstream split(fields);
  for (std::string s; std::getline(split, s);) f.push_back(s);
  ASSERT_GE(f.size(), 15u) << line;
  EXPECT_EQ(f[0], "###");
  const auto values = Numbers(Sql("select Altitude, North, East, Height from Point;"));
  ASSERT_EQ(values.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::stod(f[5 + i]), values[i], 6e-5) << line;
  EXPECT_EQ(std::stoi(f[10]), stored.SatellitesLocked);
  char local[32];
  std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d:%02d", stored.LocalDate.Year, stored.LocalDate.Month,
                stored.LocalDate.Day, stored.LocalTime.Hour, stored.LocalTime.Minute,
                static_cast<int>(stored.LocalTime.Second));
  EXPECT_EQ(f[14], local);
}

}  // namespace
