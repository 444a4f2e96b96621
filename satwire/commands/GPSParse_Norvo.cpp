/*
 * Turns text replies from a receiver into settings and device details. Process collects incoming
 * bytes in lineBuffer, cuts out complete lines and hands each one to ProcessSentence.
 * ProcessSentence needs a non-empty key in field 2 and OK in field 3; it then looks the key up in
 * kKeys and calls that row's reader on field 4. Readers write into the shared workingMode and
 * deviceInfo. The row's id is collected in replyIds, which IsHaving searches until the next
 * Process call clears it. Initialize resets both structures, and GetStatus maps numeric codes to
 * text.
 */
#include "satwire/GPSParse_Norvo.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

const char16_t* const CGPSParse_Norvo::kDefaultCasterAddress = u"127.0.0.1";

namespace {

// Field n of a comma-separated line; missing (no such field) is not empty.
std::optional<CString> Field(const CString& line, int n) {
  // Skips n commas from the start of the line. Fewer than n commas give nullopt, while a field
  // that exists but is blank gives an empty string: Field("a,b", 2) is nullopt, but Field("a,b,",
  // 2) is "". The last field runs to the end of the line.
  int start = 0;
  for (int k = 0; k < n; ++k) {
    int comma = line.Find(u',', start);
    if (comma < 0) return std::nullopt;
    start = comma + 1;
  }
  int end = line.Find(u',', start);
  return end < 0 ? line.Mid(start) : line.Mid(start, end - start);
}

// Part n of a "|"-joined value; missing parts are absent.
std::optional<CString> Part(const CString& value, int n) {
  // Works like Field, with '|' as the separator: Part("1|2", 1) is "2" and Part("1", 1) is
  // nullopt.
  int start = 0;
  for (int k = 0; k < n; ++k) {
    int bar = value.Find(u'|', start);
    if (bar < 0) return std::nullopt;
    start = bar + 1;
  }
  int end = value.Find(u'|', start);
  return end < 0 ? value.Mid(start) : value.Mid(start, end - start);
}

// _ttoi and _tstof read a leading number and give 0 when there is none, so a non-numeric value is
// stored as 0.
int Int(const CString& v) { return _ttoi(v); }
double Dec(const CString& v) { return _tstof(v); }
// Matches anywhere in the value and is case-sensitive.
bool Has(const CString& v, const char16_t* word) { return v.Find(word) >= 0; }

using Mode = Config_WorkingMode;
using Dev = Device_Info;

// What a reader does with the value of field 4 (and, for the base position,
// the whole line). Returns 1 when it stored something.
using Reader = int (*)(const CString& value, const CString& line, Mode& m, Dev& d);

// One recognised key, with the id that ProcessSentence reports and the reader that stores its
// value.
struct KeyRow {
  const char16_t* key;
  int id;
  Reader read;
  bool needsValue;  // false: the reader looks at nothing and always succeeds
};

// Each macro makes a capture-free lambda, which converts to the Reader pointer. The (void) casts
// silence unused-parameter warnings.
#define TEXT_INTO(expr) [](const CString& v, const CString&, Mode& m, Dev& d) -> int { (void)m; (void)d; expr = v; return 1; }
#define INT_INTO(expr) [](const CString& v, const CString&, Mode& m, Dev& d) -> int { (void)m; (void)d; expr = Int(v); return 1; }
#define DEC_INTO(expr) [](const CString& v, const CString&, Mode& m, Dev& d) -> int { (void)m; (void)d; expr = Dec(v); return 1; }
// YES_INTO stores 1 when the value contains YES anywhere. ENABLED_INTO stores 0 only when the
// value contains DISABLE, so an empty or unknown value counts as enabled.
#define YES_INTO(expr) [](const CString& v, const CString&, Mode& m, Dev&) -> int { expr = Has(v, u"YES") ? 1 : 0; return 1; }
#define ENABLED_INTO(expr) [](const CString& v, const CString&, Mode& m, Dev&) -> int { expr = Has(v, u"DISABLE") ? 0 : 1; return 1; }
// The value is scaled by 0.0001, so "15000" gives 1.5.
#define TENTH_MM_INTO(expr) [](const CString& v, const CString&, Mode&, Dev& d) -> int { expr = Dec(v) * 0.0001; return 1; }

int ReadSysMode(const CString& v, const CString&, Mode& m, Dev& d) {
  d.sysMode = v;
  // Only exact matches count: ROVER gives 2, BASE gives 1, and anything else gives 0. The text
  // itself is kept in sysMode.
  m.Mode = v == u"ROVER" ? 2 : (v == u"BASE" ? 1 : 0);
  return 1;
}

int ReadCurDataLink(const CString& v, const CString&, Mode& m, Dev& d) {
  d.curDataLink = v;
  static const struct {
    const char16_t* word;
    int code;
  } words[] = {{u"NO_DATALINK", 0}, {u"UHF", 2}, {u"NETWORK", 1}, {u"EXT", 3}, {u"BLUE", 4}, {u"DUAL", 5}};
  // Type 2 is the fallback when the value matches no word exactly, while NO_DATALINK gives 0.
  m.DataLink.Type = 2;
  for (const auto& w : words)
    if (v == w.word) m.DataLink.Type = w.code;
  return 1;
}

int ReadAntMeasure(const CString& v, const CString&, Mode& m, Dev&) {
  // The value is "mode|height": "1|1500" gives mode 1 and height 1.5. Without a second part the
  // height keeps its value. A missing mode part gives 0.
  m.Static.Antenna.MeasureMode = Int(Part(v, 0).value_or(CString()));
  if (auto h = Part(v, 1)) m.Static.Antenna.MeasureHeight = Int(*h) / 1000.0;
  return 1;
}

// Seconds (or a rate in Hz) to milliseconds, computed wide: an interval whose
// milliseconds do not fit the field is refused and the field keeps its value.
int ReadRecordInterval(const CString& v, const CString&, Mode& m, Dev&) {
  // _ttoi64 reads only the leading digits, so "10HZ" gives 10 and then 100 ms, and "5" gives 5000
  // ms. A value of 0, a negative number or a non-numeric value gives 1000 ms. The upper-cased copy
  // lets "10hz" count as a rate as well.
  const long long n = _ttoi64(v);
  CString upper = v;
  upper.MakeUpper();
  if (n > std::numeric_limits<int>::max()) return 0;
  long long ms;
  if (n < 1)
    ms = 1000;
  else if (Has(upper, u"HZ"))
    ms = 1000 / n;
  else
    ms = n * 1000;
  if (ms > std::numeric_limits<int>::max()) return 0;
  m.Static.SampleRate = static_cast<int>(ms);
  return 1;
}

int ReadBasePosition(const CString& v, const CString& line, Mode& m, Dev&) {
  // SINGLE anywhere in the value sets startup type 0 and leaves the stored coordinates alone. Any
  // other value sets type 1 and reads field 5 of the whole line as "L|B|H". Without field 5 the
  // old coordinates stay, and a missing part gives 0.
  if (Has(v, u"SINGLE")) {
    m.Base.StartupType = 0;
    return 1;
  }
  m.Base.StartupType = 1;
  if (auto pos = Field(line, 5)) {
    m.Base.BLHCor.L = Dec(Part(*pos, 0).value_or(CString()));
    m.Base.BLHCor.B = Dec(Part(*pos, 1).value_or(CString()));
    m.Base.BLHCor.H = Dec(Part(*pos, 2).value_or(CString()));
  }
  return 1;
}

int ReadDiffType(const CString& v, const CString&, Mode& m, Dev&) {
  static const struct {
    const char16_t* word;
    int code;
  } words[] = {{u"RTCM32", 6}, {u"RTCM3", 0}, {u"RTCM", 2},     {u"RTCA", 4},
               {u"sCMRx", 9},  {u"CMR", 1},   {u"DGPS", 3}, {u"NOVATELX", 5}};
  for (const auto& w : words)
    if (Has(v, w.word)) {
      m.Option.DifferentialType = w.code;
      break;
    }
  return 1;
}

int ReadFrequency(const CString& v, const CString&, Mode& m, Dev&) {
  // Reads up to eight '|'-separated frequencies. Channels beyond the parts given keep their
  // values.
  for (int i = 0; i < 8; ++i)
    if (auto p = Part(v, i)) m.DataLink.UHF.FrequencyofChannel[i] = Dec(*p);
  return 1;
}

int ReadNetworkMode(const CString& v, const CString&, Mode& m, Dev&) {
  static const struct {
    const char16_t* word;
    int code;
  } words[] = {{u"NTRIP", 3}, {u"PPP", 2}, {u"CSD", 1}, {u"CUSTOM3", 6}, {u"CUSTOM2", 5}, {u"CUSTOM", 4}};
  m.DataLink.Network.ConnectionMode = 3;
  for (const auto& w : words)
    if (Has(v, w.word)) {
      m.DataLink.Network.ConnectionMode = w.code;
      break;
    }
  return 1;
}

int ReadUserPass(const CString& v, const CString&, Mode& m, Dev&) {
  // The value is "user|password". A missing password part keeps the stored one.
  if (auto u = Part(v, 0)) m.DataLink.Network.Ntrip.AccountPar.User = *u;
  if (auto p = Part(v, 1)) m.DataLink.Network.Ntrip.AccountPar.Password = *p;
  return 1;
}

int ReadLogList(const CString& v, const CString&, Mode& m, Dev&) {
  static const struct {
    const char16_t* prefix;
    int Config_LogList::*field;
  } items[] = {{u"GGA:", &Config_LogList::GGA}, {u"ZDA:", &Config_LogList::ZDA}, {u"GSA:", &Config_LogList::GSA},
               {u"GSV:", &Config_LogList::GSV}, {u"GST:", &Config_LogList::GST}, {u"VTG:", &Config_LogList::VTG},
               {u"RMC:", &Config_LogList::RMC}, {u"GLL:", &Config_LogList::GLL}};
  // Each of up to eight parts looks like "GGA:5", which sets NMEA.GGA to 5. Parts of four
  // characters or fewer, or with an unknown prefix, are skipped. Messages that are not named keep
  // their values.
  for (int i = 0; i < 8; ++i) {
    auto part = Part(v, i);
    if (!part || part->GetLength() <= 4) continue;
    CString head = part->Left(4);
    for (const auto& it : items)
      if (head == it.prefix) m.NMEA.*(it.field) = Int(part->Mid(4));
  }
  return 1;
}

int ReadRefLocation(const CString& v, const CString&, Mode&, Dev& d) {
  d.refStation.longitude = Dec(Part(v, 0).value_or(CString()));
  d.refStation.latitude = Dec(Part(v, 1).value_or(CString()));
  d.refStation.height = Dec(Part(v, 2).value_or(CString()));
  // The position is stored first. When all three values are within 1e-6 of zero, the reader
  // returns 0, so ProcessSentence reports no id for the line.
  bool allZero = std::fabs(d.refStation.longitude) < 1e-6 && std::fabs(d.refStation.latitude) < 1e-6 &&
                 std::fabs(d.refStation.height) < 1e-6;
  return allZero ? 0 : 1;
}

int ReadNetworkStatus(const CString& v, const CString&, Mode& m, Dev&) {
  // The numeric code is stored as its GetStatus text, which is empty for an unlisted code.
  m.DataLink.Network.Status = CGPSParse_Norvo::GetStatus(Int(v));
  return 1;
}

int ReadNetworkError(const CString& v, const CString&, Mode& m, Dev&) {
  m.DataLink.Network.ErrorCode = CGPSParse_Norvo::GetStatus(Int(v));
  return 1;
}

// Reader for the rows that need no value: it stores nothing but still lets the row's id be
// reported.
int Always(const CString&, const CString&, Mode&, Dev&) { return 1; }

const KeyRow kKeys[] = {
    {u"DEVICE.INFO.SERIAL", 10, TEXT_INTO(d.serial), true},
    {u"DEVICE.INFO.MODEL", 11, TEXT_INTO(d.model), true},
    {u"DEVICE.INFO.HARDWARE_VER", 12, TEXT_INTO(d.hardwareVersion), true},
    {u"DEVICE.INFO.BIOS_VER", 13, TEXT_INTO(d.biosVersion), true},
    {u"DEVICE.INFO.FIRMWARE_VER", 14, TEXT_INTO(d.firmwareVersion), true},
    {u"DEVICE.INFO.MANUFACTURE_DATE", 15, TEXT_INTO(d.manufactureDate), true},
    {u"DEVICE.INFO.GPSBOARD", 16, TEXT_INTO(d.gnssBoard), true},
    {u"DEVICE.STATUS", 18, TEXT_INTO(d.status), true},
    {u"DEVICE.SYS_MODE", 19, ReadSysMode, true},
    {u"DEVICE.CUR_DATALINK", 20, ReadCurDataLink, true},
    {u"DEVICE.CUR_LANGUAGE", 21, TEXT_INTO(d.curLanguage), true},
    {u"DEVICE.AVAILABLE_DATALINK", 22, Always, false},
    {u"DEVICE.AVAILABLE_LANGUAGE", 23, Always, false},
    {u"DEVICE.AVAILABLE_SYSMODE", 24, Always, false},
    {u"DEVICE.POWER_SOURCE", 25, TEXT_INTO(d.powerSource), true},
    {u"DEVICE.POWER_LEVEL", 26, TEXT_INTO(d.powerLevel), true},
    {u"DEVICE.ANT_HEIGHT", 27,
     [](const CString& v, const CString&, Mode& m, Dev&) -> int {
       // The integer value is divided by 1000: "1850" gives 1.85.
       m.Static.Antenna.AntennaHeight = Int(v) / 1000.0;
       return 1;
     },
     true},
    {u"DEVICE.RECORD.STATUS", 28, TEXT_INTO(m.Static.Status), true},
    {u"DEVICE.RECORD.MODEL", 29,
     [](const CString& v, const CString&, Mode& m, Dev&) -> int {
       // Any value containing AUTO gives 1.
       m.Static.AutoRecord = Has(v, u"AUTO") ? 1 : 0;
       return 1;
     },
     true},
    {u"DEVICE.RECORD.CUTANGLE", 30, INT_INTO(m.Static.CutAngle), true},
    {u"DEVICE.RECORD.INTERVAL", 31, ReadRecordInterval, true},
    {u"DEVICE.RECORD.POINTNAME", 32, TEXT_INTO(m.Static.PointName), true},
    {u"DEVICE.RECORD.PDOP_THRESHOLD", 33, DEC_INTO(m.Static.PDOPThreshold), true},
    {u"DEVICE.RECORD.AUTO_REC", 34, YES_INTO(m.Static.AutoRecord), true},
    {u"DEVICE.RTK.RECORD_RAW", 35, YES_INTO(m.Option.RecordRaw), true},
    {u"ANTENNA.TYPE", 36, TEXT_INTO(d.antenna.type), true},
    {u"ANTENNA.R", 37, TENTH_MM_INTO(d.antenna.r), true},
    {u"ANTENNA.H", 38, TENTH_MM_INTO(d.antenna.h), true},
    {u"ANTENNA.HL1", 39, TENTH_MM_INTO(d.antenna.hl1), true},
    {u"ANTENNA.HL2", 40, TENTH_MM_INTO(d.antenna.hl2), true},
    {u"GPS.INFO.SERIAL", 41, TEXT_INTO(d.gps.serial), true},
    {u"GPS.INFO.MODEL", 42, TEXT_INTO(d.gps.model), true},
    {u"GPS.INFO.HARDWARE_VER", 43, TEXT_INTO(d.gps.hardwareVersion), true},
    {u"GPS.INFO.BIOS_VER", 44, TEXT_INTO(d.gps.biosVersion), true},
    {u"GPS.INFO.FIRMWARE_VER", 45, TEXT_INTO(d.gps.firmwareVersion), true},
    {u"GPS.INFO.MANUFACTURE_DATE", 46, TEXT_INTO(d.gps.manufactureDate), true},
    {u"GPS.INFO.FUNCTIONALITY", 47, TEXT_INTO(d.gps.functionality), true},
    {u"GPS.BASE.POSITION", 48, ReadBasePosition, true},
    {u"GPS.BASE.DIFF_TYPE", 49, ReadDiffType, true},
    {u"GPS.BASE.SITE_ID", 50, TEXT_INTO(m.Base.BaseSiteID), true},
    {u"GPS.BASE.PDOP_THRESHOLD", 51, DEC_INTO(m.Base.PDOPThreshold), true},
    {u"GPS.BASE.DELAY_START", 52, INT_INTO(m.Base.DelayStartup), true},
    {u"GPS.BASE.AUTO_BASE", 104, YES_INTO(m.Base.AutoStartup), true},
    {u"GPS.ELE_MASK", 53, INT_INTO(m.Option.ElevationMask), true},
    {u"GPS.STATUS", 54, TEXT_INTO(m.Option.Status), true},
    {u"GPS.GPS", 107, ENABLED_INTO(m.SatelliteSystem.UseGPS), true},
    {u"GPS.GLONASS", 55, ENABLED_INTO(m.SatelliteSystem.UseGlonass), true},
    {u"GPS.SBAS", 108, ENABLED_INTO(m.SatelliteSystem.UseSBAS), true},
    {u"GPS.BEIDOU", 109, ENABLED_INTO(m.SatelliteSystem.UseBeiDou), true},
    {u"RADIO.INFO.SERIAL", 56, TEXT_INTO(d.radio.serial), true},
    {u"RADIO.INFO.MODEL", 57, TEXT_INTO(d.radio.model), true},
    {u"RADIO.INFO.HARDWARE_VER", 58, TEXT_INTO(d.radio.hardwareVersion), true},
    {u"RADIO.INFO.BIOS_VER", 59, TEXT_INTO(d.radio.biosVersion), true},
    {u"RADIO.INFO.FIRMWARE_VER", 60, TEXT_INTO(d.radio.firmwareVersion), true},
    {u"RADIO.INFO.MANUFACTURE_DATE", 61, TEXT_INTO(d.radio.manufactureDate), true},
    {u"RADIO.BAUD", 62, INT_INTO(m.DataLink.UHF.Baud), true},
    {u"RADIO.MODE", 63, INT_INTO(m.DataLink.UHF.Protocol), true},
    {u"RADIO.STATUS", 64, TEXT_INTO(m.DataLink.UHF.Status), true},
    {u"RADIO.FREQUENCY", 65, ReadFrequency, true},
    {u"RADIO.CHANNEL_SPACING", 66, DEC_INTO(m.DataLink.UHF.Spacing), true},
    {u"RADIO.FREQ_UPPER_LIMIT", 67, DEC_INTO(m.DataLink.UHF.UpperLimit), true},
    {u"RADIO.FREQ_LOWER_LIMIT", 68, DEC_INTO(m.DataLink.UHF.LowerLimit), true},
    {u"RADIO.CHANNEL", 69, INT_INTO(m.DataLink.UHF.ChannelNumber), true},
    {u"RADIO.POWER", 70,
     [](const CString& v, const CString&, Mode& m, Dev&) -> int {
       // Only the exact value HIGH gives 1.
       m.DataLink.UHF.PowerMode = v == u"HIGH" ? 1 : 0;
       return 1;
     },
     true},
    {u"NETWORK.INFO.SERIAL", 80, TEXT_INTO(d.network.serial), true},
    {u"NETWORK.INFO.MODEL", 81, TEXT_INTO(d.network.model), true},
    {u"NETWORK.INFO.HARDWARE_VER", 82, TEXT_INTO(d.network.hardwareVersion), true},
    {u"NETWORK.INFO.BIOS_VER", 83, TEXT_INTO(d.network.biosVersion), true},
    {u"NETWORK.INFO.FIRMWARE_VER", 84, TEXT_INTO(d.network.firmwareVersion), true},
    {u"NETWORK.INFO.MANUFACTURE_DATE", 85, TEXT_INTO(d.network.manufactureDate), true},
    {u"NETWORK.INFO.IMEI", 86, TEXT_INTO(d.network.imei), true},
    {u"NETWORK.STATUS", 87, ReadNetworkStatus, true},
    {u"NETWORK.BAUD", 88, INT_INTO(m.DataLink.Network.Baud), true},
    {u"NETWORK.SIGNAL_LEVEL", 89, INT_INTO(m.DataLink.Network.SignalLevel), true},
    {u"NETWORK.MODE", 90, ReadNetworkMode, true},
    {u"NETWORK.ADDR", 91, TEXT_INTO(m.DataLink.Network.Ntrip.TCPPar.Address), true},
    {u"NETWORK.PORT", 92, INT_INTO(m.DataLink.Network.Ntrip.TCPPar.Port), true},
    {u"NETWORK.BASE_NUMBER", 93, TEXT_INTO(m.DataLink.Network.GSM_BaseNumber), true},
    {u"NETWORK.APN", 94, TEXT_INTO(m.DataLink.Network.APN.Name), true},
    {u"NETWORK.APNUSER", 95, TEXT_INTO(m.DataLink.Network.APN.User), true},
    {u"NETWORK.APNPASS", 96, TEXT_INTO(m.DataLink.Network.APN.Password), true},
    {u"NETWORK.MOUNTPOINT", 97, TEXT_INTO(m.DataLink.Network.Ntrip.MountPoint), true},
    {u"NETWORK.MOUNTPOINTUSERPASS", 98, ReadUserPass, true},
    {u"NETWORK.UPLOADGGA", 99, INT_INTO(m.DataLink.Network.UploadGGAInterval), true},
    {u"NETWORK.AUTO_CONNECT", 100,
     [](const CString& v, const CString&, Mode& m, Dev&) -> int {
       // Any value containing NO gives 0; every other value gives 1.
       m.DataLink.Network.AutoConnect = Has(v, u"NO") ? 0 : 1;
       return 1;
     },
     true},
    {u"NETWORK.ERRORCODE", 101, ReadNetworkError, true},
    {u"EXTERNAL.BAUD", 102, INT_INTO(m.DataLink.External.Baud), true},
    {u"BLUETOOTH.MODEL", 103, TEXT_INTO(d.bluetoothModel), true},
    {u"DEVICE.RTK.STATUS", 105, INT_INTO(d.rtkStatus), true},
    {u"DEVICE.ANT_MEASURE", 106, ReadAntMeasure, true},
    {u"DEVICE.LOGLIST", 113, ReadLogList, true},
    {u"GPS.REFSTATION.LOCATION", 114, ReadRefLocation, true},
    {u"GPS.REFSTATION.ID", 115, TEXT_INTO(d.refStation.id), true},
    {u"SENSOR.INFO.HARDWARE_VER", 117, TEXT_INTO(d.sensorHardwareVersion), true},
    {u"SENSOR.INFO.FIRMWARE_VER", 118, TEXT_INTO(d.sensorFirmwareVersion), true},
    {u"SENSOR.PARAMETER", 119, TEXT_INTO(d.sensorParameter), true},
    {u"DEVICE.BATTERY_ID", 120, TEXT_INTO(d.batteryId), true},
};

#undef TEXT_INTO
#undef INT_INTO
#undef DEC_INTO
#undef YES_INTO
#undef ENABLED_INTO
#undef TENTH_MM_INTO

// A reply without a checksum keeps the CR of a CR LF line end in its last
// value; one such CR is not part of the value.
CString CutLine(CString line) {
  // Everything from the first '*' onward is dropped, so a checksum never reaches the last value. A
  // trailing CR is removed only when there is no '*'.
  int star = line.Find(u'*');
  if (star >= 0) return line.Left(star);
  if (line.Right(1) == u"\r") line = line.Left(line.GetLength() - 1);
  return line;
}

}  // namespace

void CGPSParse_Norvo::Initialize() {
  Initialize_Instrument(workingMode);
  Initialize_Device(deviceInfo);
}

void CGPSParse_Norvo::Initialize_Device(Device_Info& info) { info = Device_Info(); }

// Fixed defaults, applied before any reply arrives. Fields not set here, such as Network.Status or
// the UHF limits, keep whatever they held.
void CGPSParse_Norvo::Initialize_Instrument(Config_WorkingMode& m) {
  m.Mode = 2;
  m.Static.Antenna.AntennaHeight = 0.0;
  m.Static.Antenna.MeasureHeight = 0.0;
  m.Static.Antenna.MeasureMode = 0;
  m.Static.Antenna.Type = 0;
  m.Static.Model = 0;
  m.Static.CutAngle = 5;
  m.Static.PDOPThreshold = 3.5;
  m.Static.PointName = _T("AAAA01");
  m.Static.SampleRate = 1;
  m.Static.AutoRecord = 0;
  m.Static.Status.Empty();
  m.Option.ElevationMask = 5;
  m.Option.DifferentialType = 0;
  m.Option.RecordRaw = 0;
  m.Option.Status.Empty();
  m.Base.StartupType = 0;
  m.Base.AutoStartup = 0;
  m.Base.BLHCor = BLHCoord();
  m.Base.PDOPThreshold = 3.5;
  m.Base.DelayStartup = 180;
  m.Base.BaseSiteID.Empty();
  m.DataLink.Type = 0;
  m.DataLink.External.Port = 0;
  m.DataLink.External.Baud = 38400;
  Config_DataLink_Network& n = m.DataLink.Network;
  n.ConnectionMode = 3;
  n.APN.Name = _T("cment");
  n.APN.User.Empty();
  n.APN.Password.Empty();
  n.Ntrip.TCPPar.Address = kDefaultCasterAddress;
  n.Ntrip.TCPPar.Port = 6060;
  n.Ntrip.AccountPar.User.Empty();
  n.Ntrip.AccountPar.Password.Empty();
  n.Ntrip.MountPoint.Empty();
  n.GSM_BaseNumber.Empty();
  n.UploadGGAInterval = 30;
  Config_DataLink_UHF& u = m.DataLink.UHF;
  u.ChannelNumber = 1;
  u.Name.Empty();
  u.Protocol = 0;
  u.Spacing = 25.0;
  // Channels 0 to 7 get 410.05, 411.05 and so on up to 417.05.
  for (int i = 0; i < 8; ++i) u.FrequencyofChannel[i] = 410.05 + i;
  u.PowerMode = 0;
  m.NMEA = Config_LogList();
  m.SatelliteSystem.UseGPS = 1;
  m.SatelliteSystem.UseGlonass = 1;
  m.SatelliteSystem.UseSBAS = 0;
  m.SatelliteSystem.UseBeiDou = 0;
}

int CGPSParse_Norvo::Process(const BYTE* data, int length) {
  // replyIds holds only the ids from this call's lines. It is cleared even when the call brings no
  // data.
  replyIds.RemoveAll();
  if (!data || length <= 0) return 0;
  // Zero bytes are dropped; the rest of the block is still text.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i)
    if (data[i] != 0) bytes.push_back(static_cast<char>(data[i]));
  // Converted bytes are appended to what remained from earlier calls, so a line split across two
  // calls is rejoined here.
  lineBuffer += CString::FromAnsi(bytes);
  // At most 1000 lines are handled per call, and the rest stay buffered.
  for (int n = 0; n < 1000; ++n) {
    // LF is looked for first, so a CR LF pair ends one line, not two. A CR ends a line only when
    // no LF is buffered at all.
    int end = lineBuffer.Find(u'\n');
    if (end < 0) end = lineBuffer.Find(u'\r');
    if (end < 0) break;
    CString line = lineBuffer.Left(end);
    lineBuffer = lineBuffer.Mid(end + 1);
    int id = ProcessSentence(line);
    // Lines that are not recognised replies give id 0 and are not recorded; id -1 is recorded.
    if (id != 0) replyIds.Add(id);
  }
  // A remainder longer than 5000 characters is discarded, including any partial line.
  if (lineBuffer.GetLength() > 5000) lineBuffer.Empty();
  return replyIds.GetSize() > 0 ? 1 : 0;
}

BOOL CGPSParse_Norvo::IsHaving(int replyId) const {
  for (int id : replyIds)
    if (id == replyId) return TRUE;
  return FALSE;
}

int CGPSParse_Norvo::ProcessSentence(CString line) {
  // Anything before the first '@' is dropped, so fields are counted from the '@'. A line without
  // '@' gives 0.
  int at = line.Find(u'@');
  if (at < 0) return 0;
  line = line.Mid(at);
  // CR LF ends a line: the CR left by the LF split belongs to no field.
  if (line.Right(1) == u"\r") line = line.Left(line.GetLength() - 1);
  // Key and OK are read from the uncut line, and CutLine is applied only afterwards, for the
  // value.
  auto key = Field(line, 2);
  if (!key || key->IsEmpty()) return 0;
  auto ok = Field(line, 3);
  if (!ok || *ok != u"OK") return 0;
  CString cut = CutLine(line);
  // The sensor model is handled outside the table and is reported as 116.
  if (*key == u"SENSOR.INFO.MODEL") return Get_Device_Sensor_Model(cut) ? 116 : 0;
  for (const KeyRow& row : kKeys) {
    if (*key != row.key) continue;
    // The value is field 4 of the cut line: for "@a,b,RADIO.CHANNEL,OK,3*5C" it is "3".
    auto value = Field(cut, 4);
    // An empty field 4 still counts as present. Rows that do not need a value get an empty string
    // when field 4 is missing.
    if (row.needsValue && !value) return 0;
    // A reader returning 0 makes the whole line give 0, even if the reader already stored
    // something.
    if (!row.read(value.value_or(CString()), cut, workingMode, deviceInfo)) return 0;
    // The error-code row needs a value, so value is set here. For "0400" the stored error text is
    // cleared and -1 is returned instead of 101.
    if (row.id == 101) {
      if (*value == u"0400") {
        workingMode.DataLink.Network.ErrorCode.Empty();
        return -1;
      }
      return 101;
    }
    return row.id;
  }
  return 0;
}

int CGPSParse_Norvo::Get_Device_Sensor_Model(CString line) {
  // sensorPresent is cleared first, so a reply without field 4 leaves it at 0.
  deviceInfo.sensorPresent = 0;
  auto v = Field(CutLine(line), 4);
  if (!v) return 0;
  deviceInfo.sensorPresent = Has(*v, u"SENSOR") ? 1 : 0;
  return 1;
}

// This method and the three below store field 4 of the cut line and return 1, or return 0 when the
// field is missing. The table rows with ids 117 to 120 fill the same fields.
int CGPSParse_Norvo::Get_Device_Sensor_Info_Hardware(CString line) {
  auto v = Field(CutLine(line), 4);
  if (!v) return 0;
  deviceInfo.sensorHardwareVersion = *v;
  return 1;
}

int CGPSParse_Norvo::Get_Device_Sensor_Info_FirmwareVer(CString line) {
  auto v = Field(CutLine(line), 4);
  if (!v) return 0;
  deviceInfo.sensorFirmwareVersion = *v;
  return 1;
}

int CGPSParse_Norvo::Get_Device_Sensor_Parameter(CString line) {
  auto v = Field(CutLine(line), 4);
  if (!v) return 0;
  deviceInfo.sensorParameter = *v;
  return 1;
}

int CGPSParse_Norvo::Get_Device_Battery_ID(CString line) {
  auto v = Field(CutLine(line), 4);
  if (!v) return 0;
  deviceInfo.batteryId = *v;
  return 1;
}

// Needs a '*' followed by at least two characters. It XORs the low byte of each character from
// just after the '@' up to the '*', or from the start when the '@' is missing or comes after the
// '*'. The result is compared as two uppercase hex digits with the next two characters, ignoring
// case: "@AB*03" passes, since 0x41 XOR 0x42 is 0x03.
int CGPSParse_Norvo::CheckSum(CString line) {
  int star = line.Find(u'*');
  if (star < 0 || line.GetLength() - star - 1 < 2) return 0;
  int at = line.Find(u'@');
  int from = (at >= 0 && at < star) ? at + 1 : 0;
  unsigned x = 0;
  for (int i = from; i < star; ++i) x ^= static_cast<unsigned>(line.GetAt(i)) & 0xFF;
  CString mine, theirs = line.Mid(star + 1, 2);
  mine.Format(_T("%02X"), x);
  theirs.MakeUpper();
  return mine == theirs ? 1 : 0;
}

// Linear search of a fixed table; codes not listed give an empty string.
CString CGPSParse_Norvo::GetStatus(int code) {
  static const struct {
    int code;
    const char16_t* text;
  } table[] = {
      {1, u"错误命令"},
      {2, u"路径节点不存在"},
      {3, u"路径节点不支持该命令"},
      {4, u"当前模式不支持该命令"},
      {5, u"参数错误"},
      {6, u"命令执行失败"},
      {7, u"上一条命令正在处理"},
      {8, u"当前模式不支持的命令"},
      {101, u"磁盘无法初始化"},
      {102, u"主板无法初始化"},
      {103, u"电台无法初始化"},
      {104, u"网络模块无法初始化"},
      {120, u"无法启动记录"},
      {121, u"卫星状态未达到数据记录要求"},
      {122, u"当前无记录数据，无法停止"},
      {123, u"待处理命令太多"},
      {201, u"磁盘错误"},
      {202, u"初始化失败"},
      {203, u"未准备好"},
      {204, u"文件不存在"},
      {205, u"路径不存在"},
      {206, u"无效的名称"},
      {207, u"操作被拒绝"},
      {208, u"文件已经存在"},
      {209, u"无效的文件"},
      {210, u"写保护"},
      {211, u"无效设备"},
      {212, u"未激活"},
      {213, u"没有文件系统"},
      {214, u"格式化被中断"},
      {215, u"超时"},
      {216, u"已锁定"},
      {217, u"空间不够"},
      {218, u"打开文件太多"},
      {300, u"电台正常"},
      {301, u"不支持的电台型号"},
      {302, u"电台初始化失败"},
      {303, u"电台未准备好"},
      {304, u"命令正在处理"},
      {305, u"命令超时"},
      {306, u"命令操作错误"},
      {307, u"未知命令"},
      {308, u"缓冲已满"},
      {309, u"发送错误"},
      {310, u"任务错误"},
      {400, u"网络正常"},
      {401, u"模块初始化失败"},
      {402, u"GPRS未准备好"},
      {403, u"无SIM卡或SIM错误"},
      {404, u"GPRS网络错误"},
      {405, u"GPRS注册失败"},
      {406, u"命令正在处理"},
      {407, u"命令操作错误"},
      {408, u"未知命令"},
      {409, u"正在连接服务器"},
      {410, u"连接服务器错误"},
      {411, u"连接服务器超时"},
      {412, u"发送数据失败"},
      {413, u"GPRS网络未准备好"},
      {414, u"SMS错误"},
      {415, u"设置模式失败"},
      {416, u"设置模式错误"},
      {417, u"无接入点列表"},
      {418, u"连接上服务器"},
      {419, u"重连服务器"},
      {420, u"Ntrip用户名或密码错误"},
      {421, u"接入点错误"},
      {422, u"网络不允许漫游"},
      {423, u"模块忙"},
      {430, u"模块在初始化"},
      {431, u"网络已准备好"},
      {432, u"模块初始化失败"},
      {433, u"正在连接服务器"},
      {434, u"连接服务器失败"},
      {435, u"连上服务器"},
      {436, u"设置（Ntrip）协议失败"},
      {437, u"正在传输数据"},
      {438, u"已断开连接"},
      {440, u"模块关闭"},
      {501, u"静态未记录"},
      {502, u"记录中"},
      {503, u"等待启动记录"},
      {504, u"动态未记录"},
      {505, u"动态记录中"},
      {506, u"等待启动动态记录"},
      {507, u"静态记录错误"},
      {508, u"主板需要升级到10Hz/20Hz"},
      {509, u"PDOP未达到设置条件"},
      {510, u"静态文件名错误"},
      {601, u"等待启动基站"},
      {602, u"基站已启动"},
      {603, u"基站已停止"},
      {604, u"移动站单点"},
      {605, u"移动站已固定"},
      {610, u"等待启动PDOP未达到设定值"},
      {10001, u"OS超时"},
      {10002, u"邮箱已满"},
      {10003, u"队列已满"},
      {10004, u"队列为空"},
      {10005, u"OS内存已满"},
      {10010, u"操作超时"},
  };
  for (const auto& row : table)
    if (row.code == code) return row.text;
  return CString();
}
