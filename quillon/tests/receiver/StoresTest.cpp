// The receiver settings stores on disk: GPS.cfg/GPSD.cfg, LastGPS.cfg and
// LaserRanger.cfg.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "receiver/LastGPSConfig.h"
#include "record/LaserRangerConfig.h"

namespace {

using platform::testing::RunCommand;

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the parent folders, then overwrites the file with exactly the given bytes.
void Spit(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

bool BitEqual(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// xmllint --noout prints nothing on success, so only its exit status is checked.
void ExpectXmlOk(const std::filesystem::path& p) {
  int status = 0;
  RunCommand("xmllint --noout '" + p.string() + "'", &status);
  EXPECT_EQ(0, status) << "xmllint is needed and must accept " << p;
}

// Element names in document order, as Python's own parser walks them.
std::string ElementOrder(const std::filesystem::path& p) {
  int status = 0;
  std::string out = RunCommand(
      "/usr/bin/python3 -c \"import sys,xml.etree.ElementTree as E;"
      "print(' '.join(e.tag for e in E.parse(sys.argv[1]).iter()))\" '" +
          p.string() + "'",
      &status);
  // Trailing CR and LF from print are stripped before the order is returned.
  EXPECT_EQ(0, status) << "python3 could not parse " << p;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// A store with every field moved away from its default.
CGPSConfig& Changed(CGPSConfig& c) {
  // Every Set call below stores into the record, and with folders set it also writes the files.
  Config_GPSParameter g = c.GetGPSParameter();
  g.InstrumentType = 32;
  g.InstrumentSelectType = 4;
  // CommunicatePar is type, serial {port, baud}, then bluetooth {address, port}. The address holds
  // a space and non-ASCII text to test encoding.
  g.CommunicatePar = {1, {9, 115200}, {u"R4 测试", 8}};
  g.DifferentialSerialPort = {6, 9600};
  c.SetGPSParameter(g);
  c.SetAntenna({2, 1.23456, 2, 1.34567});
  c.SetBaseAntenna({1, 2.5, 3, 2.61});
  Config_WorkingMode m = c.GetWorkingMode();
  m.Mode = 1;
  // A PointName of "P<&>1" checks that XML escaping round-trips.
  m.Static = {{3, 1.2345, 1, 1.4321}, 10, 2.25, u"P<&>1", 5, 1, u"ok", 2};
  m.Option = {15, 6, 1, u"opt"};
  m.Base.StartupType = 2;
  m.Base.AutoStartup = 1;
  // Given with full precision so BitEqual can later prove an exact round trip.
  m.Base.BLHCor = {0.6981317007977318, 2.0943951023931953, 52.1234};
  m.Base.PDOPThreshold = 4.5;
  m.Base.DelayStartup = 60;
  m.Base.BaseSiteID = u"0042";
  Config_DataLink& d = m.DataLink;
  d.Type = 2;
  d.External = {4, 19200};
  d.Network.ConnectionMode = 2;
  d.Network.APN = {u"apn", u"u", u"p"};
  d.Network.Ntrip.TCPPar = {u"10.0.0.2", 2101};
  d.Network.Ntrip.AccountPar = {u"nu", u"np"};
  d.Network.Ntrip.MountPoint = u"RTCM32";
  d.Network.GSM_BaseNumber = u"13800000000";
  d.Network.UploadGGAInterval = 12;
  d.UHF.ChannelNumber = 7;
  d.UHF.Name = u"radio";
  d.UHF.Protocol = 3;
  d.UHF.Spacing = 12.5;
  // Channels hold 450.0125 to 457.0125, one apart.
  for (int i = 0; i < 8; ++i) d.UHF.FrequencyofChannel[i] = 450.0125 + i;
  d.UHF.PowerMode = 1;
  d.ExtendSource.Type = 3;
  d.ExtendSource.NtripPar = {{u"10.0.0.3", 2102}, {u"eu", u"ep"}, u"MP"};
  d.ExtendSource.UDPPar = {u"10.0.0.4", 8001, 10001};
  d.ExtendSource.CommunicatePar = {1, {2, 4800}, {u"bt", 11}};
  m.NMEA = {1, 2, 3, 4, 5, 6, 7, 8};
  m.SBAS = {0, u"120", u"126"};
  m.SatelliteSystem = {0, 0, 1, 1};
  c.SetWorkingMode(m);
  c.SetUDPConvert({{u"10.0.0.5", 1235}, {u"uu", u"up"}, u"UM"});
  CallbackPar cb;
  cb.AutoConn = 1;
  cb.bGGACallback = 1;
  cb.bDataCallback = 1;
  cb.Network.Ntrip.TCPPar = {u"10.0.0.6", 10002};
  cb.Network.UploadGGAInterval = 9;
  c.SetCallbackPar(cb);
  c.SetNetAppNtrip({{u"10.0.0.7", 8082}, {u"au", u"ap"}, u"AM"});
  return c;
}

class ReceiverStores : public DeviceRootTest {};

// With both folders set, each setter writes GPS.cfg and GPSD.cfg, and the two must be
// byte-identical.
TEST_F(ReceiverStores, WriteReadRestoresEveryFieldInTheWrittenOrder) {
  CGPSConfig a;
  a.SetFolder(u"\\P\\Config");
  a.SetDefaultFolder(u"\\Program");
  std::filesystem::create_directories(Host("P/Config"));
  std::filesystem::create_directories(Host("Program"));
  Changed(a);
  const auto project = Host("P/Config/GPS.cfg");
  const auto device = Host("Program/GPSD.cfg");
  ExpectXmlOk(project);
  ExpectXmlOk(device);
  EXPECT_EQ(Slurp(project), Slurp(device));
  // ElementTree's iter() walks in document order, so this string pins the write order. Names such
  // as Type repeat under different parents.
  EXPECT_EQ(
      "HEAD GPSConfig Ver GPSParameter InstrumentType InstrumentSelectType CommunicatePar_Type "
      "CommunicatePar_SerialPort_Port CommunicatePar_SerialPort_Baud CommunicatePar_Bluetooth_Name "
      "CommunicatePar_Bluetooth_Port DifferentialSerialPort_Port DifferentialSerialPort_Baud "
      "Antenna Type MeasureHeight MeasureMode AntennaHeight Antenna_Base Type MeasureHeight MeasureMode "
      "AntennaHeight WorkingMode Static Antenna_AntennaHeight Antenna_MeasureHeight Antenna_MeasureMode "
      "Antenna_Type CutAngle PDOPThreshold PointName SampleRate AutoRecord Status Model Option ElevationMask "
      "DifferentialType RecordRaw Status SatelliteSystem UseGPS UseGlonass UseSBAS UseBeiDou Base StartupType "
      "PDOPThreshold DelayStartup AutoStartup BLHCor_Lon BLHCor_Lat BLHCor_Hgt BaseSiteID DataLink Type "
      "External Port Baud Network ConnectionMode APN_Name APN_User APN_Password Ntrip_Host_IP Ntrip_Host_Port "
      "Ntrip_MountPoint Ntrip_User Ntrip_Password GSM_BaseNumber UploadGGAInterval UDPajust UDP_Convert_Host_IP "
      "UDP_Convert_Host_Port UDP_Convert_MountPoint UDP_Convert_User UDP_Convert_Password CallbackPar "
      "Callback_Host_IP Callback_Host_Port Callback_GGA_Interval Callback_AutoConn Callback_bGGACallback "
      "Callback_bDataCallback NetAppNtrip NetApp_Host_IP NetApp_Host_Port NetApp_MountPoint NetApp_User "
      "NetApp_Password UHF ChannelNumber PowerMode Name Protocol Spacing FrequencyofChannel_0 "
      "FrequencyofChannel_1 FrequencyofChannel_2 FrequencyofChannel_3 FrequencyofChannel_4 FrequencyofChannel_5 "
      "FrequencyofChannel_6 FrequencyofChannel_7 ExtendSource Type CommunicatePar_Type "
      "CommunicatePar_SerialPort_Port CommunicatePar_SerialPort_Baud CommunicatePar_Bluetooth_Name "
      "CommunicatePar_Bluetooth_Port NtripPar_TCPPar_IP NtripPar_TCPPar_Port NtripPar_AccountPar_User "
      "NtripPar_AccountPar_Password NtripPar_MountPoint UDPPar_IP UDPPar_RemotePort UDPPar_LocalPort SBAS "
      "SBAS_AutoTracking SBAS_Sat1Prn SBAS_Sat2Prn NMEA GGA ZDA GSA GSV GST VTG RMC GLL",
      ElementOrder(project));

  // Read alone keeps the file's link types; a second write gives the same bytes,
  // so every written field came back.
  CGPSConfig b;
  // Read takes a full path, and Write here goes to the device root.
  ASSERT_TRUE(b.Read(u"\\P\\Config\\GPS.cfg"));
  ASSERT_TRUE(b.Write(u"\\again.cfg"));
  // Writing again gives the same bytes only if every field was read back.
  EXPECT_EQ(Slurp(project), Slurp(Host("again.cfg")));
  const Config_WorkingMode m = b.GetWorkingMode();
  EXPECT_EQ(2, m.DataLink.Type);
  EXPECT_EQ(3, m.DataLink.ExtendSource.Type);
  EXPECT_TRUE(BitEqual(0.6981317007977318, m.Base.BLHCor.B));
  EXPECT_TRUE(BitEqual(2.0943951023931953, m.Base.BLHCor.L));
  EXPECT_EQ(1, m.DataLink.UHF.PowerMode);
  EXPECT_EQ(CString(u"P<&>1"), m.Static.PointName);
  EXPECT_EQ(CString(u"R4 测试"), b.GetGPSParameter().CommunicatePar.Bluetooth.Address);
  EXPECT_EQ(CString(u"126"), m.SBAS.Sat2Prn);
  EXPECT_DOUBLE_EQ(1.34567, b.GetAntenna().AntennaHeight);
  EXPECT_EQ(9, b.GetCallbackPar().Network.UploadGGAInterval);

  // Load forces the controller's own NTRIP source, in memory only.
  CGPSConfig c;
  c.SetFolder(u"\\P\\Config");
  ASSERT_TRUE(c.Load());
  // Load, unlike Read, sets DataLink.Type to 4 and ExtendSource.Type to 1 in memory. The file
  // still holds 2 and 3, as b showed.
  EXPECT_EQ(4, c.GetWorkingMode().DataLink.Type);
  EXPECT_EQ(1, c.GetWorkingMode().DataLink.ExtendSource.Type);
}

// A default store writes channel frequencies with four decimals.
TEST_F(ReceiverStores, DefaultFrequenciesStayAsWritten) {
  CGPSConfig a;
  ASSERT_TRUE(a.Write(u"\\d.cfg"));
  EXPECT_NE(std::string::npos, Slurp(Host("d.cfg")).find("<FrequencyofChannel_0>410.0500</FrequencyofChannel_0>"));
  CGPSConfig b;
  Config_WorkingMode m = b.GetWorkingMode();
  // Frequencies are zeroed first, so the values checked below can only have come from the file.
  for (double& f : m.DataLink.UHF.FrequencyofChannel) f = 0;
  b.SetWorkingMode(m);
  ASSERT_TRUE(b.Read(u"\\d.cfg"));
  EXPECT_EQ(410.05, b.GetWorkingMode().DataLink.UHF.FrequencyofChannel[0]);
  EXPECT_EQ(417.05, b.GetWorkingMode().DataLink.UHF.FrequencyofChannel[7]);
  // A fresh store's base antenna is all zero.
  const Config_Antenna base = CGPSConfig().GetBaseAntenna();
  EXPECT_EQ(0, base.Type);
  EXPECT_EQ(0.0, base.MeasureHeight);
  EXPECT_EQ(0.0, base.AntennaHeight);
}

// Wraps a fragment in HEAD/GPSConfig after a Ver element, with CRLF after the declaration.
std::string Doc(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><GPSConfig><Ver>1.0.1.1</Ver>" + inner +
         "</GPSConfig></HEAD>";
}

// Each hand-made file goes into a fresh store. ok tells whether Read succeeds; the other fields
// are read values or untouched defaults.
TEST_F(ReceiverStores, ReadingHandFilesFollowsTheWrittenOrder) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    int powerMode, elevationMask, roverType, baseType, mode;
  };
  // Fields start at: PowerMode 0, ElevationMask 5, antenna types 0, mode 2.
  const Case cases[] = {
      {"only Ver", Doc(""), true, 0, 5, 0, 0, 2},
      {"HIGH inside", Doc("<DataLink><UHF><PowerMode>xxHIGHyy</PowerMode></UHF></DataLink>"), true, 1, 5, 0, 0, 2},
      {"LOW", Doc("<DataLink><UHF><PowerMode>LOW</PowerMode></UHF></DataLink>"), true, 0, 5, 0, 0, 2},
      {"lower-case high", Doc("<DataLink><UHF><PowerMode>high</PowerMode></UHF></DataLink>"), true, 0, 5, 0, 0, 2},
      {"empty power", Doc("<DataLink><UHF><PowerMode/></UHF></DataLink>"), true, 0, 5, 0, 0, 2},
      {"number then letters", Doc("<Option><ElevationMask>12deg</ElevationMask></Option>"), true, 0, 12, 0, 0, 2},
      {"letters only", Doc("<Option><ElevationMask>abc</ElevationMask></Option>"), true, 0, 0, 0, 0, 2},
      {"base before rover", Doc("<Antenna_Base><Type>7</Type></Antenna_Base><Antenna><Type>3</Type></Antenna>"),
       true, 0, 5, 3, 0, 2},
      {"mode as own text", Doc("<WorkingMode>0</WorkingMode>"), true, 0, 5, 0, 0, 0},
      {"mode before the antennas", Doc("<WorkingMode>1</WorkingMode><Antenna_Base/>"), true, 0, 5, 0, 0, 2},
      {"no HEAD", "<?xml version=\"1.0\"?><TOP><GPSConfig/></TOP>", false, 0, 5, 0, 0, 2},
      {"no GPSConfig", "<?xml version=\"1.0\"?><HEAD><Other/></HEAD>", false, 0, 5, 0, 0, 2},
      {"malformed", "<HEAD><GPSConfig><Option><ElevationMask>9</Option>", false, 0, 5, 0, 0, 2},
  };
  // What the cases show about reading. PowerMode becomes 1 when the text contains "HIGH" in upper
  // case. "12deg" gives 12, while "abc" gives 0, not the default 5. An element placed before one
  // that the writer puts earlier is not read, as with the base before the rover antenna, or
  // WorkingMode before Antenna_Base.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(Host("P/GPS.cfg"), c.text);
    CGPSConfig s;
    s.SetFolder(u"\\P");
    EXPECT_EQ(c.ok, s.Read(u"\\P\\GPS.cfg") != FALSE);
    const Config_WorkingMode m = s.GetWorkingMode();
    EXPECT_EQ(c.powerMode, m.DataLink.UHF.PowerMode);
    EXPECT_EQ(c.elevationMask, m.Option.ElevationMask);
    EXPECT_EQ(c.roverType, s.GetAntenna().Type);
    EXPECT_EQ(c.baseType, s.GetBaseAntenna().Type);
    EXPECT_EQ(c.mode, m.Mode);
    // Read never set DataLink.Type here; it stays 0.
    EXPECT_EQ(0, m.DataLink.Type);
    EXPECT_EQ(c.ok, s.Load() != FALSE);
    // Only a successful Load forces the link type to 4; a failed one leaves 0.
    EXPECT_EQ(c.ok ? 4 : 0, s.GetWorkingMode().DataLink.Type);
  }
  // A folder with no GPS.cfg makes Load fail.
  CGPSConfig missing;
  missing.SetFolder(u"\\nowhere");
  EXPECT_FALSE(missing.Load());
  // ExtendSource.Type still reads 1 after the failed Load.
  EXPECT_EQ(1, missing.GetWorkingMode().DataLink.ExtendSource.Type);
}

// SetAntenna writes both the project file and the device-wide file. It returns FALSE if either
// write fails.
TEST_F(ReceiverStores, SetterReportsEitherFailedWrite) {
  std::filesystem::create_directories(Host("Program"));
  std::filesystem::create_directories(Host("P"));
  // A regular file named "blocked" makes any folder path under it unwritable.
  Spit(Host("blocked"), "a file where a folder should be");
  CGPSConfig s;
  Config_Antenna a{1, 2.0, 1, 2.1};
  EXPECT_FALSE(s.SetAntenna(a)) << "no folders at all";
  // The record in memory is replaced even though the write failed.
  EXPECT_EQ(2.1, s.GetAntenna().AntennaHeight) << "the record stays replaced";

  s.SetDefaultFolder(u"\\Program");
  // GPSD.cfg gets written, but with no project folder the call still returns FALSE.
  EXPECT_FALSE(s.SetAntenna(a)) << "empty project folder";
  EXPECT_TRUE(std::filesystem::exists(Host("Program/GPSD.cfg")));

  s.SetFolder(u"\\P");
  EXPECT_TRUE(s.SetAntenna(a));
  EXPECT_TRUE(std::filesystem::exists(Host("P/GPS.cfg")));

  // A failed device-wide write alone is enough for FALSE.
  s.SetDefaultFolder(u"\\blocked");
  EXPECT_FALSE(s.SetAntenna(a)) << "the device-wide write fails, the project write succeeds";
  s.SetDefaultFolder(u"\\Program");
  s.SetFolder(u"\\blocked");
  EXPECT_FALSE(s.SetAntenna(a)) << "the project write fails";
  // With the project folder blocked, Save fails. A fresh store has no default folder, so
  // SaveDefault fails too.
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(CGPSConfig().SaveDefault());
}

// A fresh last-receiver store holds type 1 and select 0. Without a folder both Load and Set fail.
TEST_F(ReceiverStores, LastReceiverKeepsTheModelIndexInMemory) {
  CLastGPSConfig fresh;
  EXPECT_EQ(1, fresh.GetGPSParameter().InstrumentType);
  EXPECT_EQ(0, fresh.GetGPSParameter().InstrumentSelectType);
  EXPECT_FALSE(fresh.Load()) << "no folder";
  EXPECT_FALSE(fresh.SetGPSParameter(fresh.GetGPSParameter()));

  CLastGPSConfig a;
  a.SetFolder(u"\\Program");
  EXPECT_FALSE(a.Load()) << "no file yet";
  std::filesystem::create_directories(Host("Program"));
  Config_GPSParameter g;
  g.InstrumentType = 33;
  g.InstrumentSelectType = 3;
  g.CommunicatePar = {1, {12, 38400}, {u"蓝牙R4", 6}};
  g.DifferentialSerialPort = {2, 19200};
  ASSERT_TRUE(a.SetGPSParameter(g));
  ExpectXmlOk(Host("Program/LastGPS.cfg"));
  // The written file omits InstrumentSelectType, so a later Load always yields 0 for it.
  EXPECT_EQ(std::string::npos, Slurp(Host("Program/LastGPS.cfg")).find("InstrumentSelectType"));

  CLastGPSConfig b;
  b.SetFolder(u"\\Program");
  ASSERT_TRUE(b.Load());
  const Config_GPSParameter r = b.GetGPSParameter();
  EXPECT_EQ(0, r.InstrumentSelectType);
  EXPECT_EQ(33, r.InstrumentType);
  EXPECT_EQ(1, r.CommunicatePar.Type);
  EXPECT_EQ(12, r.CommunicatePar.SerialPort.Port);
  EXPECT_EQ(38400, r.CommunicatePar.SerialPort.Baud);
  EXPECT_EQ(CString(u"蓝牙R4"), r.CommunicatePar.Bluetooth.Address);
  EXPECT_EQ(6, r.CommunicatePar.Bluetooth.Port);
  EXPECT_EQ(2, r.DifferentialSerialPort.Port);
  EXPECT_EQ(19200, r.DifferentialSerialPort.Baud);

  // A file with no GPSParameter loads as success and keeps the values already in memory.
  Spit(Host("Program/LastGPS.cfg"), "<HEAD><LastGPSConfig><Ver>1</Ver></LastGPSConfig></HEAD>");
  EXPECT_TRUE(b.Load()) << "a file without GPSParameter still reads";
  EXPECT_EQ(33, b.GetGPSParameter().InstrumentType);
}

// LaserRanger defaults are IsUse 0 and serial 5/57600. Without a folder, Load and Save both fail.
TEST_F(ReceiverStores, LaserRangerFileRoundTripsAndRefusesOtherFiles) {
  CLaserRangerConfig none;
  EXPECT_FALSE(none.Load());
  EXPECT_FALSE(none.Save());
  const LaserRangerPar d = none.GetLaserRangerPar();
  EXPECT_EQ(0, d.IsUse);
  EXPECT_EQ(5, d.CommunicatePar.SerialPort.Port);
  EXPECT_EQ(57600, d.CommunicatePar.SerialPort.Baud);

  std::filesystem::create_directories(Host("P/Config"));
  CLaserRangerConfig a;
  a.SetFolder(u"\\P\\Config");
  LaserRangerPar p;
  p.IsUse = 1;
  p.InstrumentType = 1;
  p.CommunicatePar = {1, {3, 9600}, {u"激光", 4}};
  ASSERT_TRUE(a.SetLaserRangerPar(p));
  const auto file = Host("P/Config/LaserRanger.cfg");
  ExpectXmlOk(file);
  // The outer LaserRangerPar holds Ver and an inner LaserRangerPar with the fields.
  EXPECT_EQ(
      "HEAD LaserRangerPar Ver LaserRangerPar IsUse InstrumentType CommunicatePar_Type "
      "CommunicatePar_SerialPort_Port CommunicatePar_SerialPort_Baud CommunicatePar_Bluetooth_Name "
      "CommunicatePar_Bluetooth_Port",
      ElementOrder(file));
  CLaserRangerConfig b;
  b.SetFolder(u"\\P\\Config");
  ASSERT_TRUE(b.Load());
  const LaserRangerPar r = b.GetLaserRangerPar();
  EXPECT_EQ(1, r.IsUse);
  EXPECT_EQ(1, r.InstrumentType);
  EXPECT_EQ(1, r.CommunicatePar.Type);
  EXPECT_EQ(3, r.CommunicatePar.SerialPort.Port);
  EXPECT_EQ(9600, r.CommunicatePar.SerialPort.Baud);
  EXPECT_EQ(CString(u"激光"), r.CommunicatePar.Bluetooth.Address);
  EXPECT_EQ(4, r.CommunicatePar.Bluetooth.Port);

  // An outer record with no inner one still loads, and c keeps its defaults.
  Spit(file, "<HEAD><LaserRangerPar><Ver>1.0.1.1</Ver></LaserRangerPar></HEAD>");
  CLaserRangerConfig c;
  c.SetFolder(u"\\P\\Config");
  EXPECT_TRUE(c.Load()) << "no inner record: nothing changes";
  EXPECT_EQ(0, c.GetLaserRangerPar().IsUse);
  // A LaserRangerPar that is not directly under HEAD is refused, and the values stay unchanged.
  Spit(file, "<HEAD><Other><LaserRangerPar><IsUse>1</IsUse></LaserRangerPar></Other></HEAD>");
  EXPECT_FALSE(c.Load());
  EXPECT_EQ(0, c.GetLaserRangerPar().IsUse);
  // SetDefaults restores the default serial port 5.
  c.SetDefaults();
  EXPECT_EQ(5, c.GetLaserRangerPar().CommunicatePar.SerialPort.Port);
}

}  // namespace
