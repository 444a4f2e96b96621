/*
 * Tests CGPSParse_Norvo, which takes raw bytes through Process and splits them into
 * "@GNSS,GET,<key>,OK,<value>" lines. It checks an optional trailing checksum and stores values
 * into workingMode and deviceInfo, recording a numeric id for each recognised reply. Reply builds
 * correctly checksummed lines, and Feed passes bytes to Process, which returns 1 when that call
 * recognised a reply and 0 otherwise. The ids seen through GetReplyIds and IsHaving cover only the
 * latest Process call, so every check follows the feed that produced it. The cases cover partial
 * chunks, odd line ends, interleaved sentences, value conversions, hostile numbers, a full
 * read-back and defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "satwire/GPSParse_Norvo.h"

namespace {

// A reply line with its checksum (xor of everything after '@' up to '*').
std::string Reply(const std::string& body, const char* end = "\r\n") {
  // XOR over every byte after the leading '@', printed as two upper-case hex digits. For "@AB"
  // that is 0x41 ^ 0x42 = 0x03, giving "@AB*03\r\n".
  unsigned x = 0;
  for (char c : body.substr(1)) x ^= static_cast<unsigned char>(c);
  char cs[4];
  std::snprintf(cs, sizeof cs, "%02X", x);
  return body + "*" + cs + end;
}

// The length comes from size(), not a terminator, so embedded zero bytes reach Process too.
int Feed(CGPSParse_Norvo& p, const std::string& bytes) {
  return p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Re-exports CheckSum as public so it can be called on single lines.
class Probe : public CGPSParse_Norvo {
 public:
  using CGPSParse_Norvo::CheckSum;
};

TEST(NorvoReplies, FramingAndReplyIds) {
  CGPSParse_Norvo p;
  // A device-info reply must leave workingMode.Mode as it was.
  Config_WorkingMode before = p.workingMode;
  EXPECT_EQ(Feed(p, Reply("@GNSS,GET,DEVICE.INFO.MODEL,OK,N72")), 1);
  EXPECT_TRUE(p.IsHaving(11));
  EXPECT_EQ(p.deviceInfo.model, CString(u"N72"));
  EXPECT_EQ(p.workingMode.Mode, before.Mode);

  std::string line = Reply("@GNSS,GET,DEVICE.INFO.SERIAL,OK,SN123");
  // The first 18 bytes hold no line end, so nothing is recognised and the ids of the previous call
  // are gone. The rest completes the buffered line and yields id 10.
  EXPECT_EQ(Feed(p, line.substr(0, 18)), 0);
  EXPECT_FALSE(p.IsHaving(11));
  EXPECT_EQ(Feed(p, line.substr(18)), 1);
  EXPECT_TRUE(p.IsHaving(10));

  // A SET acknowledgement alone: nothing recognised, earlier ids forgotten.
  EXPECT_EQ(Feed(p, "@GNSS,SET,DEVICE.SYS_MODE,STATIC,OK\r\n"), 0);
  EXPECT_FALSE(p.IsHaving(10));

  // Two replies of one key in one block; CR-only line ends; a NUL byte inside.
  std::string two = Reply("@GNSS,GET,DEVICE.STATUS,OK,A", "\r") + Reply("@GNSS,GET,DEVICE.STATUS,OK,B", "\r");
  // Index 5 is just after "@GNSS". A zero byte does not change an XOR, so both checksums still
  // match. Both lines count: the duplicate id is kept twice and the later value B wins.
  two.insert(5, 1, '\0');
  EXPECT_EQ(Feed(p, two), 1);
  EXPECT_EQ(p.GetReplyIds().GetSize(), 2);
  EXPECT_EQ(p.deviceInfo.status, CString(u"B"));

  // Position sentences between replies are ignored, not glued to them.
  EXPECT_EQ(Feed(p, "$GPGGA,1,2,3*00\r\n" + Reply("@GNSS,GET,BLUETOOTH.MODEL,OK,BT4")), 1);
  EXPECT_TRUE(p.IsHaving(103));

  // Field 3 must be exactly "OK".
  EXPECT_EQ(Feed(p, "@GNSS,GET,DEVICE.STATUS,ok,X\r\n"), 0);
  // 5001 characters without a line end are dropped.
  EXPECT_EQ(Feed(p, std::string(5001, 'x')), 0);
  // A valid reply right after the oversize run still parses, so the dropped bytes were not kept in
  // front of it.
  EXPECT_EQ(Feed(p, Reply("@GNSS,GET,DEVICE.STATUS,OK,C")), 1);
  EXPECT_EQ(p.deviceInfo.status, CString(u"C"));
}

TEST(NorvoReplies, ChecksumAndTrailingCarriageReturn) {
  // CheckSum takes a whole line without its end and accepts lower-case hex. A one-digit checksum,
  // or no '*' at all, gives 0.
  EXPECT_EQ(Probe::CheckSum(CString::FromUtf8(Reply("@GNSS,GET,DEVICE.STATUS,OK,A", ""))), 1);
  std::string lower = Reply("@GNSS,GET,ANTENNA.TYPE,OK,XYZ", "");
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string mixed = "@GNSS,GET,ANTENNA.TYPE,OK,XYZ*" + lower.substr(lower.size() - 2);
  EXPECT_EQ(Probe::CheckSum(CString::FromUtf8(mixed)), 1);
  EXPECT_EQ(Probe::CheckSum(u"@GNSS,GET,X,OK,1*4"), 0);
  EXPECT_EQ(Probe::CheckSum(u"@GNSS,GET,X,OK,1"), 0);

  // Without a checksum the CR of a CR LF end is not part of the value.
  CGPSParse_Norvo p;
  // A line without a checksum records id -1 and stores no error text. The checksummed 0421 and the
  // three-digit 400 both map to texts under id 101.
  Feed(p, "@GNSS,GET,NETWORK.ERRORCODE,OK,0400\r\n");
  EXPECT_TRUE(p.IsHaving(-1));
  EXPECT_TRUE(p.workingMode.DataLink.Network.ErrorCode.IsEmpty());
  Feed(p, Reply("@GNSS,GET,NETWORK.ERRORCODE,OK,0421"));
  EXPECT_TRUE(p.IsHaving(101));
  EXPECT_EQ(p.workingMode.DataLink.Network.ErrorCode, CString(u"接入点错误"));
  Feed(p, Reply("@GNSS,GET,NETWORK.ERRORCODE,OK,400"));
  EXPECT_TRUE(p.IsHaving(101));
  EXPECT_EQ(p.workingMode.DataLink.Network.ErrorCode, CString(u"网络正常"));
}

struct ReplyCase {
  const char* line;
  int id;  // 0: nothing recorded
};

TEST(NorvoReplies, ReadersAndCodes) {
  CGPSParse_Norvo p;
  // Each case is fed with a valid checksum. An id of 0 means the call must record no id at all.
  auto feed = [&](const ReplyCase& c) {
    Feed(p, Reply(c.line));
    if (c.id)
      EXPECT_TRUE(p.IsHaving(c.id)) << c.line;
    else
      EXPECT_EQ(p.GetReplyIds().GetSize(), 0) << c.line;
  };
  // STATIC and lower-case rover both land on 0, and BASE lands on 1.
  feed({"@GNSS,GET,DEVICE.SYS_MODE,OK,STATIC", 19});
  EXPECT_EQ(p.workingMode.Mode, 0);
  feed({"@GNSS,GET,DEVICE.SYS_MODE,OK,BASE", 19});
  EXPECT_EQ(p.workingMode.Mode, 1);
  feed({"@GNSS,GET,DEVICE.SYS_MODE,OK,rover", 19});
  EXPECT_EQ(p.workingMode.Mode, 0);
  feed({"@GNSS,GET,DEVICE.CUR_DATALINK,OK,LORA", 20});
  EXPECT_EQ(p.workingMode.DataLink.Type, 2);
  EXPECT_EQ(p.deviceInfo.curDataLink, CString(u"LORA"));
  // An empty value is stored as empty, and a value containing a comma keeps only the part before
  // it.
  feed({"@GNSS,GET,DEVICE.STATUS,OK,", 18});
  EXPECT_TRUE(p.deviceInfo.status.IsEmpty());
  feed({"@GNSS,GET,DEVICE.STATUS,OK,a,b", 18});
  EXPECT_EQ(p.deviceInfo.status, CString(u"a"));
  feed({"@GNSS,SET,DEVICE.STATUS,OK", 0});
  // Lines without a value field come without a checksum (field 3 must read "OK").
  Feed(p, "@GNSS,GET,DEVICE.AVAILABLE_SYSMODE,OK\r\n");
  EXPECT_TRUE(p.IsHaving(24));
  // ANTENNA.R is scaled by 1/10000, so 1234 becomes 0.1234; non-numeric text reads as 0.0.
  feed({"@GNSS,GET,ANTENNA.R,OK,1234", 37});
  EXPECT_NEAR(p.deviceInfo.antenna.r, 0.1234, 1e-15);
  feed({"@GNSS,GET,ANTENNA.H,OK,abc", 38});
  EXPECT_EQ(p.deviceInfo.antenna.h, 0.0);
  // The location lists longitude before latitude. An all-zero location is refused, while a lone
  // longitude is accepted with height 0.0.
  feed({"@GNSS,GET,GPS.REFSTATION.LOCATION,OK,113.5|22.25|10.5", 114});
  EXPECT_EQ(p.deviceInfo.refStation.latitude, 22.25);
  EXPECT_EQ(p.deviceInfo.refStation.longitude, 113.5);
  feed({"@GNSS,GET,GPS.REFSTATION.LOCATION,OK,0|0|0", 0});
  feed({"@GNSS,GET,GPS.REFSTATION.LOCATION,OK,113.5", 114});
  EXPECT_EQ(p.deviceInfo.refStation.height, 0.0);
  p.deviceInfo.sensorPresent = 1;
  // A model reply without a value is not recognised, yet it still clears sensorPresent; a named
  // model sets it again.
  EXPECT_EQ(Feed(p, "@GNSS,GET,SENSOR.INFO.MODEL,OK\r\n"), 0);
  EXPECT_EQ(p.deviceInfo.sensorPresent, 0);
  feed({"@GNSS,GET,SENSOR.INFO.MODEL,OK,TILT-SENSOR-2", 116});
  EXPECT_EQ(p.deviceInfo.sensorPresent, 1);

  struct {
    const char* value;
    int ms;
  } intervals[] = {{"1Hz", 1000}, {"5HZ", 200}, {"20Hz", 50}, {"2000Hz", 0},
                   {"15S", 15000}, {"5", 5000},  {"0.5Hz", 1000}, {"x", 1000}};
  // The results match integer division of 1000 ms by the rate, whatever the case of the unit: 20Hz
  // gives 50 and 2000Hz gives 0. S and bare numbers are seconds, so 15S gives 15000 and 5 gives
  // 5000. 0.5Hz and unparseable text both give 1000.
  for (auto iv : intervals) {
    feed({(std::string("@GNSS,GET,DEVICE.RECORD.INTERVAL,OK,") + iv.value).c_str(), 31});
    EXPECT_EQ(p.workingMode.Static.SampleRate, iv.ms) << iv.value;
  }
  // Intervals whose milliseconds do not fit are refused; the field keeps its value.
  feed({"@GNSS,GET,DEVICE.RECORD.INTERVAL,OK,2", 31});
  // Seconds times 1000 must fit in an int. 2147484 s would be 2,147,484,000 ms, above
  // 2,147,483,647, so it is refused with id 0, while 2147483 s gives 2,147,483,000 and is stored.
  for (const char* hostile : {"3000000", "2147484", "2147483648", "99999999999999999999"}) {
    feed({(std::string("@GNSS,GET,DEVICE.RECORD.INTERVAL,OK,") + hostile).c_str(), 0});
    EXPECT_EQ(p.workingMode.Static.SampleRate, 2000) << hostile;
  }
  feed({"@GNSS,GET,DEVICE.RECORD.INTERVAL,OK,2147483", 31});
  EXPECT_EQ(p.workingMode.Static.SampleRate, 2147483000);
  // Antenna heights arrive in millimetres. A measure reply carrying only the mode changes the mode
  // and keeps the earlier height.
  feed({"@GNSS,GET,DEVICE.ANT_HEIGHT,OK,1500", 27});
  EXPECT_EQ(p.workingMode.Static.Antenna.AntennaHeight, 1.5);
  feed({"@GNSS,GET,DEVICE.ANT_MEASURE,OK,1|1480", 106});
  EXPECT_EQ(p.workingMode.Static.Antenna.MeasureMode, 1);
  EXPECT_EQ(p.workingMode.Static.Antenna.MeasureHeight, 1.48);
  feed({"@GNSS,GET,DEVICE.ANT_MEASURE,OK,2", 106});
  EXPECT_EQ(p.workingMode.Static.Antenna.MeasureMode, 2);
  EXPECT_EQ(p.workingMode.Static.Antenna.MeasureHeight, 1.48);

  // REPEAT sets StartupType 1 and reads L|B|H. SINGLE sets 0 and leaves the coordinates untouched.
  feed({"@GNSS,GET,GPS.BASE.POSITION,OK,REPEAT,113.25|22.5|30.1", 48});
  EXPECT_EQ(p.workingMode.Base.StartupType, 1);
  EXPECT_EQ(p.workingMode.Base.BLHCor.L, 113.25);
  EXPECT_EQ(p.workingMode.Base.BLHCor.B, 22.5);
  feed({"@GNSS,GET,GPS.BASE.POSITION,OK,SINGLE,1|2|3", 48});
  EXPECT_EQ(p.workingMode.Base.StartupType, 0);
  EXPECT_EQ(p.workingMode.Base.BLHCor.L, 113.25);

  struct {
    const char* value;
    int code;
  } diffs[] = {{"RTCM32", 6}, {"RTCM2", 2}, {"RTCM3", 0}, {"SBAS", 0}, {"sCMRx", 9}, {"CMR", 1}, {"NOVATELX", 5}};
  // Each name maps to a difference type code; RTCM3 and SBAS both give 0.
  for (auto d : diffs) {
    feed({(std::string("@GNSS,GET,GPS.BASE.DIFF_TYPE,OK,") + d.value).c_str(), 49});
    EXPECT_EQ(p.workingMode.Option.DifferentialType, d.code) << d.value;
  }
  feed({"@GNSS,GET,GPS.GLONASS,OK,DISABLE", 55});
  EXPECT_EQ(p.workingMode.SatelliteSystem.UseGlonass, 0);
  feed({"@GNSS,GET,GPS.GLONASS,OK,ENABLE", 55});
  EXPECT_EQ(p.workingMode.SatelliteSystem.UseGlonass, 1);
  feed({"@GNSS,GET,NETWORK.AUTO_CONNECT,OK,NONE", 100});
  EXPECT_EQ(p.workingMode.DataLink.Network.AutoConnect, 0);
  feed({"@GNSS,GET,NETWORK.MODE,OK,CUSTOM2", 90});
  EXPECT_EQ(p.workingMode.DataLink.Network.ConnectionMode, 5);
  // An unrecognised network mode falls back to 3.
  feed({"@GNSS,GET,NETWORK.MODE,OK,???", 90});
  EXPECT_EQ(p.workingMode.DataLink.Network.ConnectionMode, 3);
  // Only the three listed channels change, and index 3 keeps its earlier value.
  feed({"@GNSS,GET,RADIO.FREQUENCY,OK,450.1|451.2|452.3", 65});
  EXPECT_EQ(p.workingMode.DataLink.UHF.FrequencyofChannel[2], 452.3);
  EXPECT_NEAR(p.workingMode.DataLink.UHF.FrequencyofChannel[3], 413.05, 1e-12);
  // Lower-case high gives 0 here, while upper-case HIGH in the full read-back gives 1.
  feed({"@GNSS,GET,RADIO.POWER,OK,high", 70});
  EXPECT_EQ(p.workingMode.DataLink.UHF.PowerMode, 0);
  feed({"@GNSS,GET,NETWORK.STATUS,OK,0431", 87});
  EXPECT_EQ(p.workingMode.DataLink.Network.Status, CString(u"网络已准备好"));
  // Log-list entries are NAME:milliseconds joined by |. An entry with an empty number does not
  // stop later entries from being read.
  feed({"@GNSS,GET,DEVICE.LOGLIST,OK,GGA:1000|ZDA:1000|GSA:1000|GSV:5000|GST:1000|GLL:0|RMC:0|VTG:1000", 113});
  const Config_LogList& l = p.workingMode.NMEA;
  EXPECT_EQ(l.GGA, 1000);
  EXPECT_EQ(l.GSV, 5000);
  EXPECT_EQ(l.VTG, 1000);
  EXPECT_EQ(l.GLL, 0);
  feed({"@GNSS,GET,DEVICE.LOGLIST,OK,GLL:|GGA:5", 113});
  EXPECT_EQ(l.GGA, 5);
  feed({"@GNSS,GET,NO.SUCH.KEY,OK,1", 0});
}

// A whole GETALL answer fills both records, every key once.
TEST(NorvoReplies, FullReadBack) {
  // Each key and value is paired with the id expected for it, and the ids must come back in this
  // order.
  const std::pair<const char*, int> answer[] = {
      {"DEVICE.INFO.SERIAL,OK,S1", 10},        {"DEVICE.INFO.MODEL,OK,M1", 11},
      {"DEVICE.INFO.HARDWARE_VER,OK,H1", 12},  {"DEVICE.INFO.BIOS_VER,OK,B1", 13},
      {"DEVICE.INFO.FIRMWARE_VER,OK,F1", 14},  {"DEVICE.INFO.MANUFACTURE_DATE,OK,2020-01-01", 15},
      {"DEVICE.INFO.GPSBOARD,OK,G1", 16},      {"DEVICE.STATUS,OK,OK", 18},
      {"DEVICE.SYS_MODE,OK,BASE", 19},         {"DEVICE.CUR_DATALINK,OK,NETWORK", 20},
      {"DEVICE.CUR_LANGUAGE,OK,CHINESE", 21},  {"DEVICE.POWER_SOURCE,OK,BATTERY", 25},
      {"DEVICE.POWER_LEVEL,OK,80", 26},        {"DEVICE.ANT_HEIGHT,OK,1800", 27},
      {"DEVICE.RECORD.STATUS,OK,IDLE", 28},    {"DEVICE.RECORD.CUTANGLE,OK,12", 30},
      {"DEVICE.RECORD.POINTNAME,OK,P9", 32},   {"DEVICE.RECORD.PDOP_THRESHOLD,OK,4.5", 33},
      {"DEVICE.RECORD.AUTO_REC,OK,YES", 34},   {"DEVICE.RTK.RECORD_RAW,OK,YES", 35},
      {"ANTENNA.TYPE,OK,A1", 36},              {"GPS.INFO.SERIAL,OK,GS", 41},
      {"GPS.INFO.FUNCTIONALITY,OK,L1L2", 47},  {"GPS.BASE.SITE_ID,OK,0007", 50},
      {"GPS.BASE.PDOP_THRESHOLD,OK,2.5", 51},  {"GPS.BASE.DELAY_START,OK,60", 52},
      {"GPS.BASE.AUTO_BASE,OK,YES", 104},      {"GPS.ELE_MASK,OK,15", 53},
      {"GPS.STATUS,OK,FIX", 54},               {"GPS.SBAS,OK,ENABLE", 108},
      {"GPS.BEIDOU,OK,ENABLE", 109},           {"RADIO.INFO.MODEL,OK,R1", 57},
      {"RADIO.BAUD,OK,9600", 62},              {"RADIO.MODE,OK,3", 63},
      {"RADIO.STATUS,OK,0300", 64},            {"RADIO.CHANNEL_SPACING,OK,12.5", 66},
      {"RADIO.FREQ_UPPER_LIMIT,OK,470", 67},   {"RADIO.FREQ_LOWER_LIMIT,OK,410", 68},
      {"RADIO.CHANNEL,OK,4", 69},              {"RADIO.POWER,OK,HIGH", 70},
      {"NETWORK.INFO.IMEI,OK,35", 86},         {"NETWORK.BAUD,OK,115200", 88},
      {"NETWORK.SIGNAL_LEVEL,OK,22", 89},      {"NETWORK.ADDR,OK,10.0.0.1", 91},
      {"NETWORK.PORT,OK,2101", 92},            {"NETWORK.BASE_NUMBER,OK,13800", 93},
      {"NETWORK.APN,OK,cmnet", 94},            {"NETWORK.APNUSER,OK,u", 95},
      {"NETWORK.APNPASS,OK,p", 96},            {"NETWORK.MOUNTPOINT,OK,RTCM32", 97},
      {"NETWORK.MOUNTPOINTUSERPASS,OK,user|pass", 98},
      {"NETWORK.UPLOADGGA,OK,10", 99},         {"EXTERNAL.BAUD,OK,19200", 102},
      {"DEVICE.RTK.STATUS,OK,605", 105},       {"GPS.REFSTATION.ID,OK,12", 115},
      {"SENSOR.PARAMETER,OK,1|2|3", 119},      {"DEVICE.BATTERY_ID,OK,BAT", 120},
      {"BLUETOOTH.MODEL,OK,BT", 103},
  };
  std::string block;
  for (const auto& a : answer) block += Reply(std::string("@GNSS,GET,") + a.first);
  CGPSParse_Norvo p;
  // All the lines go through a single Process call, and the id list holds one id per line, in
  // input order.
  ASSERT_EQ(Feed(p, block), 1);
  ASSERT_EQ(p.GetReplyIds().GetSize(), static_cast<INT_PTR>(std::size(answer)));
  for (size_t i = 0; i < std::size(answer); ++i) EXPECT_EQ(p.GetReplyIds()[static_cast<INT_PTR>(i)], answer[i].second);
  const Config_WorkingMode& m = p.workingMode;
  EXPECT_EQ(m.Mode, 1);
  EXPECT_EQ(m.DataLink.Type, 1);
  EXPECT_EQ(m.Static.Antenna.AntennaHeight, 1.8);
  EXPECT_EQ(m.Static.CutAngle, 12);
  EXPECT_EQ(m.Static.AutoRecord, 1);
  EXPECT_EQ(m.Option.RecordRaw, 1);
  EXPECT_EQ(m.Option.ElevationMask, 15);
  EXPECT_EQ(m.Base.DelayStartup, 60);
  EXPECT_EQ(m.Base.AutoStartup, 1);
  EXPECT_EQ(m.SatelliteSystem.UseSBAS, 1);
  EXPECT_EQ(m.DataLink.UHF.Baud, 9600);
  EXPECT_EQ(m.DataLink.UHF.PowerMode, 1);
  EXPECT_EQ(m.DataLink.Network.Ntrip.TCPPar.Port, 2101);
  // The user|pass value is split, and its second half is stored as the password.
  EXPECT_EQ(m.DataLink.Network.Ntrip.AccountPar.Password, CString(u"pass"));
  EXPECT_EQ(m.DataLink.Network.Ntrip.MountPoint, CString(u"RTCM32"));
  EXPECT_EQ(m.DataLink.External.Baud, 19200);
  EXPECT_EQ(p.deviceInfo.rtkStatus, 605);
  EXPECT_EQ(p.deviceInfo.sensorParameter, CString(u"1|2|3"));
  EXPECT_EQ(p.deviceInfo.powerLevel, CString(u"80"));
  EXPECT_EQ(p.deviceInfo.bluetoothModel, CString(u"BT"));
}

TEST(NorvoReplies, DefaultsAndStatusTexts) {
  CGPSParse_Norvo p;
  // A fresh parser starts with Mode 2 and these fixed defaults before any reply arrives.
  EXPECT_EQ(p.workingMode.Mode, 2);
  EXPECT_EQ(p.workingMode.Static.PointName, CString(u"AAAA01"));
  EXPECT_EQ(p.workingMode.Base.DelayStartup, 180);
  EXPECT_EQ(p.workingMode.DataLink.Network.APN.Name, CString(u"cment"));
  EXPECT_EQ(p.workingMode.DataLink.Network.Ntrip.TCPPar.Port, 6060);
  EXPECT_NEAR(p.workingMode.DataLink.UHF.FrequencyofChannel[7], 417.05, 1e-12);
  EXPECT_EQ(p.workingMode.DataLink.External.Baud, 38400);
  // GetStatus is static and returns empty text for a code it does not know, such as 9999.
  EXPECT_EQ(CGPSParse_Norvo::GetStatus(431), CString(u"网络已准备好"));
  EXPECT_EQ(CGPSParse_Norvo::GetStatus(10010), CString(u"操作超时"));
  EXPECT_TRUE(CGPSParse_Norvo::GetStatus(9999).IsEmpty());
}

}  // namespace
