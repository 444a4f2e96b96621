/*
 * Implements the shared recording fixture and its helpers. SetUp builds a frame with a new
 * project, an open data file, loose store conditions, a fixed device identity and a transverse
 * Mercator system; OpenReceiver must follow it before any receiver traffic. The receiver's bytes
 * go from the pty through the frame's port to ViewSpy, which logs them and hands them to the
 * frame; PeerRead and Feed drive that path from the test side. Results are read back by running
 * the sqlite3 shell on the data file, and the time and sentence helpers build the matching NMEA
 * fields and row values.
 */
#include "RecordSupport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/DevicePath.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "support/UiHarness.h"

namespace rectest {

void ViewSpy::OnViewCommand(WPARAM wParam, LPARAM lParam) {
  // Only an add-point command with a non-null pointer is kept; wParam is read as a MapPointItem
  // and copied.
  if (lParam == VIEW_ADD_POINT && wParam) points.push_back(*reinterpret_cast<const MapPointItem*>(wParam));
}

LRESULT ViewSpy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_POSITION_UPDATE) {
    // Every position message is consumed here with 0; only new fixes are copied into the list.
    if (lParam == POSITION_NEW_FIX && wParam) fixes.push_back(*reinterpret_cast<const CGPSPositionData*>(wParam));
    return 0;
  }
  if (message == WM_RECEIVER_DATA && frame_) {
    // The bytes are logged before the frame sees them, so PeerRead can find them in order; empty
    // or null messages still reach the frame.
    if (wParam && lParam > 0) received.append(reinterpret_cast<const char*>(wParam), static_cast<size_t>(lParam));
    return frame_->OnReceiverData(wParam, lParam);
  }
  return ViewRecorder::WindowProc(message, wParam, lParam);
}


std::string SharedLog(const char* name) {
  std::ifstream in(platform::testing::SharedData() / "gpsd" / name, std::ios::binary);
  std::string line, out;
  // Empty lines and lines starting with '#' are dropped, and each kept line ends in "\n"; a
  // missing file reads as nothing and gives "".
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

StoreCondition LooseCondition(int autoMode, double step, int smooth) {
  StoreCondition c;
  c.PosState = 1;
  // Wide RMS and age limits with PosState 1 let fixed test fixes through whatever their precision.
  c.HRMS = 100.0;
  c.VRMS = 100.0;
  c.AgeOfDiff = 999;
  c.SmoothNumber = smooth;
  c.AutoMode = autoMode;
  c.StepLength = step;
  return c;
}

std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  namespace sc = std::chrono;
  // Midnight of the civil day plus the hours, minutes and seconds, taken as UTC.
  return sc::system_clock::to_time_t(sc::sys_days{sc::year{year} / month / day} + sc::hours{hour} +
                                     sc::minutes{minute} + sc::seconds{second});
}

namespace {
std::tm UtcFields(std::time_t t) {
  std::tm tm{};
  // gmtime_r breaks the time down in UTC, so the host's own zone never shifts the fields.
  gmtime_r(&t, &tm);
  return tm;
}
template <typename... Fields>
std::string Formatted(const char* format, Fields... fields) {
  // Output longer than 31 characters is cut short by snprintf.
  char text[32];
  std::snprintf(text, sizeof text, format, fields...);
  return text;
}
}  // namespace

std::string ClockField(std::time_t t) {
  const std::tm tm = UtcFields(t);
  // For example 2 h 20 min 5 s gives "022005".
  return Formatted("%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string DateField(std::time_t t) {
  const std::tm tm = UtcFields(t);
  // tm_mon counts from 0 and tm_year from 1900, so the month gets 1 added and the year keeps its
  // last two digits.
  return Formatted("%02d%02d%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
}

std::string Gga(const std::string& time, const std::string& latitude, const std::string& longitude) {
  return platform::testing::NmeaSentence("GPGGA," + time + "," + latitude + ",N," + longitude +
                                         ",E,4,14,0.7,12.345,M,3.210,M,1.0,0001");
}

std::string Rmc(const std::string& time, const std::string& status, const std::string& motion,
                const std::string& date) {
  // motion is inserted as given, so "," yields two empty fields for speed and course.
  return platform::testing::NmeaSentence("GPRMC," + time + "," + status + ",3130.00000,N,11703.00000,E," + motion +
                                         "," + date + ",,,D");
}

std::string Gsa() { return platform::testing::NmeaSentence("GPGSA,A,3,02,05,13,15,18,20,24,29,,,,,1.2,0.7,1.0"); }

std::string RowDate(std::time_t t) {
  const std::tm tm = UtcFields(t);
  return Formatted("%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string RowTime(std::time_t t) {
  const std::tm tm = UtcFields(t);
  // Seconds are space-padded to width 5: 5 s gives " 5.00", 30 s gives "30.00".
  return Formatted("%02d:%02d:%5.2f", tm.tm_hour, tm.tm_min, static_cast<double>(tm.tm_sec));
}

std::string GpsId(std::time_t t, bool dated) {
  const std::tm tm = UtcFields(t);
  // An undated fix gets "00000" in place of the date.
  return (dated ? Formatted("%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) : "00000") + "_" +
         ClockField(t) + ".00";
}

std::map<std::string, std::string> GpsdecodeDates(const std::string& bytes) {
  platform::testing::TempDir dir;
  // The bytes go through a file because gpsdecode is fed by a shell redirect.
  std::ofstream(dir / "stream.nmea", std::ios::binary) << bytes;
  int status = -1;
  const std::string json =
      platform::testing::RunCommand("gpsdecode -j < '" + (dir / "stream.nmea").string() + "'", &status);
  EXPECT_EQ(status, 0) << "gpsdecode is needed";
  std::map<std::string, std::string> dates;
  std::istringstream in(json);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("\"time\":\"");
    // Only TPV reports carrying a time are used.
    if (line.find("\"class\":\"TPV\"") == std::string::npos || at == std::string::npos) continue;
    // The 8 skips the quoted key and its colon; the key becomes "hhmmss" and the value "yyyymmdd",
    // and a later report of the same second overwrites the earlier one.
    const std::string iso = line.substr(at + 8, 19);  // yyyy-mm-ddThh:mm:ss
    dates[iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2)] =
        iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
  }
  return dates;
}

void RecordTest::SetUp() {
  // The application has to exist before the frame and the spy create windows.
  uitest::EnsureApp(480, 640);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Proj"));
  std::filesystem::create_directories(Host("Program"));
  frame_ = std::make_unique<CMainFrame>();
  view_ = std::make_unique<ViewSpy>(frame_.get());
  // The frame sends its view messages to the spy's window.
  frame_->m_hWndView = view_->GetSafeHwnd();
  ProjectInfo info;
  info.Name = u"Rec";
  ASSERT_TRUE(frame_->m_Project.Create(u"\\Proj", info));
  DataOption data = frame_->m_Project.GetDataOption();
  // The name is set before the data file is created so the project's option and the opened file
  // agree.
  data.DataFileName = dataFileName_;
  frame_->m_Project.SetDataOption(data);
  ASSERT_TRUE(frame_->m_PointManage.Create(frame_->m_Project.GetDataPath() + u"\\" + dataFileName_, nullptr));
  const CString config = frame_->m_Project.GetConfigPath();
  frame_->m_RecordConfig.Load(config);
  for (int kind = 0; kind < 4; ++kind) {
    const StoreCondition loose = LooseCondition();
    frame_->m_RecordConfig.SetStoreCondition_LandForm(loose);
    frame_->m_RecordConfig.SetStoreCondition_Control(loose);
    frame_->m_RecordConfig.SetStoreCondition_Quick(loose);
    frame_->m_RecordConfig.SetStoreCondition_Continum(loose);
  }
  frame_->m_GPSConfig.SetFolder(config);
  frame_->m_GPSConfig.SetDefaultFolder(u"\\Program");
  // Serial and antenna are set on the reply parser directly, so stored rows carry them without the
  // receiver answering.
  Device_Info& device = frame_->m_GPSManage.m_ReplyParser.deviceInfo;
  device.serial = u"SN4711";
  device.antenna.type = u"TEST";
  device.antenna.r = 0.08;
  device.antenna.h = 0.05;
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"CGCS2000", 6378137.0, 298.257222101};
  cs.ProjectPar.Type = 0;
  // The central meridian is given in radians: 117 times pi over 180.
  cs.ProjectPar.CentralMeridian = 117.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_->ApplyCoordinateSystemParameter(cs);
}

void ZonedRecordTest::SetUp() {
  RecordTest::SetUp();
  // After a fatal failure in the base setup the project may not exist.
  if (HasFatalFailure()) return;
  WorkOption option = frame_->m_Project.GetWorkOption();
  option.Zone = kZoneHours;
  frame_->m_Project.SetWorkOption(option);
}

void RecordTest::TearDown() {
  // The receiver link and data file are closed while the frame still exists; the receiver, the
  // port variable and the pty go before the next test maps COM9 again.
  if (frame_) {
    frame_->m_GPSManage.Close(1, 0);
    frame_->m_PointManage.Close();
  }
  receiver_.reset();
  unsetenv("SUITE_PORT_COM9");
  frame_.reset();
  view_.reset();
  pty_.reset();
  DeviceRootTest::TearDown();
}

void RecordTest::OpenReceiver(std::vector<std::string> options) {
  pty_ = std::make_unique<platform::testing::PtyPair>();
  ASSERT_TRUE(pty_->ok()) << "socat pty pair: " << pty_->error();
  // COM9 is mapped to the pty's device through this variable, which has to be set before the port
  // parameters are applied and the port opened.
  setenv("SUITE_PORT_COM9", pty_->PortDevice().c_str(), 1);
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort.Port = 9;
  par.CommunicatePar.SerialPort.Baud = 115200;
  frame_->m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
  frame_->m_GPSManage.SetGPSMessagePar(view_->GetSafeHwnd(), WM_RECEIVER_DATA);
  receiver_ = std::make_unique<FakeReceiver>(pty_->PeerDevice(), options);
  // The scripted receiver is running on the peer side before the frame opens its port.
  ASSERT_TRUE(receiver_->Started()) << receiver_->Error();
  ASSERT_EQ(frame_->m_GPSManage.Open(), 1);
}

std::string RecordTest::DataFileHost() const {
  return platform::MapDevicePath((frame_->m_Project.GetDataPath() + u"\\" + dataFileName_).str()).string();
}

std::string RecordTest::Sql(const std::string& statement) const {
  int status = -1;
  // The statement is placed inside double quotes on the shell line, so it must not contain any
  // itself; a failing run is a non-fatal failure and its output is still returned.
  const std::string out =
      platform::testing::RunCommand("sqlite3 '" + DataFileHost() + "' \"" + statement + "\"", &status);
  EXPECT_EQ(status, 0) << "the sqlite3 shell is needed: " << statement;
  return out;
}

void RecordTest::AlterDataFile(const std::string& statements) {
  const CString path = frame_->m_PointManage.GetFilePath();
  // The data file is closed so the shell edits it without the frame holding it, then the same path
  // is reopened.
  frame_->m_PointManage.Close();
  Sql(statements);
  ASSERT_TRUE(frame_->m_PointManage.Open(path));
}

void RecordTest::Feed(const std::string& bytes) {
  // Chunks of at most 256 bytes: 600 bytes arrive as 256, 256 and 88.
  for (size_t pos = 0; pos < bytes.size(); pos += 256)
    frame_->OnReceiverData(reinterpret_cast<WPARAM>(bytes.data() + pos),
                           static_cast<LPARAM>(std::min<size_t>(256, bytes.size() - pos)));
}

void RecordTest::OpenPeer() {
  ASSERT_TRUE(pty_) << "the receiver is not open";
  peer_ = pty_->OpenPeer();
  ASSERT_GE(peer_, 0);
}

void RecordTest::PeerRead(const std::string& bytes, bool fix) {
  ASSERT_GE(peer_, 0) << "the receiver's end is not open";
  // Counts are taken before writing so only fixes and bytes from this write satisfy the wait.
  const size_t fixes = view_->fixes.size();
  const size_t from = view_->received.size();
  for (size_t done = 0; done < bytes.size();) {
    // Partial writes continue from where they stopped; a full pty (EAGAIN) is waited on for up to
    // 10 s, and any other result fails.
    const ssize_t n = ::write(peer_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    ASSERT_TRUE(n < 0 && errno == EAGAIN) << "writing to the receiver's end: " << std::strerror(errno);
    pollfd writable{peer_, POLLOUT, 0};
    ASSERT_EQ(::poll(&writable, 1, 10000), 1) << "the receiver's end stays full";
  }
  ASSERT_TRUE(uitest::PumpUntil(
      [&] {
        // Done once all the bytes were relayed after the earlier log, a new fix arrived if one was
        // asked for, and the parser holds no unhandled complete line.
        return view_->received.find(bytes, from) != std::string::npos && (!fix || view_->fixes.size() > fixes) &&
               !frame_->m_GPSManage.GetGPSParse()->HasCompleteLine();
      },
      10000));
}

std::vector<std::string> RecordTest::WriteTextLines() const {
  std::vector<std::string> out;
  if (!receiver_) return out;
  for (const std::string& line : receiver_->Lines())
    if (line.rfind("SET,DEVICE.WRITETXT,", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace rectest
