/*
 * Hemisphere receiver parser on the $BIN base; it accepts ids 1 to 300. OnMessage copies each
 * known message into its own zero-padded store and sets its m_Has flag. Only message 39 is decoded
 * on arrival, into the m_Beidou table. GetGPSData and GetSatData decode the stores when asked, and
 * Process does not clear the flags, so a message keeps contributing until it is replaced. In
 * GetSatData, message 209 empties every satellite group built from 69, 89, 99, 76 and 39.
 */
#include "satwire/GPSParse_Hemisphere.h"

#include <cmath>
#include <cstring>

#include "parsers/BinFrame.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

constexpr int kData = 8;  // offset of the first data byte in a block

bool AcceptHemisphere(unsigned id) { return id >= 1 && id <= 300; }

// Copies a message into its store; the part a short block lacks is zero.
int Store(BYTE* dest, int size, const BYTE* block, int length, int shortest, int& flag) {
  if (!block || length < shortest) return 0;
  const int n = length < size ? length : size;
  std::memset(dest, 0, static_cast<size_t>(size));
  if (n > 0) std::memcpy(dest, block, static_cast<size_t>(n));
  flag = 1;
  return 1;
}

}  // namespace

CGPSParse_Hemisphere::CGPSParse_Hemisphere()
    : CGPSParse_BinBase(AcceptHemisphere),
      m_Has1(0),
      m_Has2(0),
      m_Has39(0),
      m_Has66(0),
      m_Has69(0),
      m_Has76(0),
      m_Has89(0),
      m_Has99(0),
      m_Has100(0),
      m_Has3(0),
      m_Has5(0),
      m_Has209(0),
      m_BeidouCount(0) {
  std::memset(m_Msg1, 0, sizeof(m_Msg1));
  std::memset(m_Msg2, 0, sizeof(m_Msg2));
  std::memset(m_Msg3, 0, sizeof(m_Msg3));
  std::memset(m_Msg5, 0, sizeof(m_Msg5));
  std::memset(m_Msg39, 0, sizeof(m_Msg39));
  std::memset(m_Msg66, 0, sizeof(m_Msg66));
  std::memset(m_Msg69, 0, sizeof(m_Msg69));
  std::memset(m_Msg76, 0, sizeof(m_Msg76));
  std::memset(m_Msg89, 0, sizeof(m_Msg89));
  std::memset(m_Msg99, 0, sizeof(m_Msg99));
  std::memset(m_Msg100, 0, sizeof(m_Msg100));
  std::memset(m_Msg209, 0, sizeof(m_Msg209));
  std::memset(m_Beidou, 0, sizeof(m_Beidou));
}

CGPSParse_Hemisphere::~CGPSParse_Hemisphere() = default;

void CGPSParse_Hemisphere::OnMessage(unsigned id, int length) {
  switch (id) {
    case 1:
      GetBinaryMsg1(m_Block, length);
      break;
    case 2:
      GetBinaryMsg2(m_Block, length);
      break;
    case 3:
      GetBinaryMsg3(m_Block, length);
      break;
    case 5:
      GetBinaryMsg5(m_Block, length);
      break;
    case 39:
      GetBinaryMsg39(m_Block, length);
      break;
    case 66:
      GetBinaryMsg66(m_Block, length);
      break;
    case 69:
      GetBinaryMsg69(m_Block, length);
      break;
    case 76:
      GetBinaryMsg76(m_Block, length);
      break;
    case 89:
      GetBinaryMsg89(m_Block, length);
      break;
    case 99:
      GetBinaryMsg99(m_Block, length);
      break;
    case 209:
      GetBinaryMsg209(m_Block, length);
      break;
    default:
      break;
  }
}

int CGPSParse_Hemisphere::IsHavingSatData() { return (IsHaving(99) || IsHaving(209)) ? 1 : 0; }

// A shortest of 0 takes a block of any length. The others require the full size, so a short 3, 5,
// 39, 66, 76, 100 or 209 is ignored and the previous contents and flag remain.
int CGPSParse_Hemisphere::GetBinaryMsg1(const BYTE* b, int l) { return Store(m_Msg1, 64, b, l, 0, m_Has1); }
int CGPSParse_Hemisphere::GetBinaryMsg2(const BYTE* b, int l) { return Store(m_Msg2, 28, b, l, 0, m_Has2); }
int CGPSParse_Hemisphere::GetBinaryMsg3(const BYTE* b, int l) { return Store(m_Msg3, 128, b, l, 128, m_Has3); }
int CGPSParse_Hemisphere::GetBinaryMsg5(const BYTE* b, int l) { return Store(m_Msg5, 84, b, l, 84, m_Has5); }
int CGPSParse_Hemisphere::GetBinaryMsg66(const BYTE* b, int l) { return Store(m_Msg66, 364, b, l, 364, m_Has66); }
int CGPSParse_Hemisphere::GetBinaryMsg69(const BYTE* b, int l) { return Store(m_Msg69, 312, b, l, 0, m_Has69); }
int CGPSParse_Hemisphere::GetBinaryMsg76(const BYTE* b, int l) { return Store(m_Msg76, 460, b, l, 460, m_Has76); }
int CGPSParse_Hemisphere::GetBinaryMsg89(const BYTE* b, int l) { return Store(m_Msg89, 92, b, l, 0, m_Has89); }
int CGPSParse_Hemisphere::GetBinaryMsg99(const BYTE* b, int l) { return Store(m_Msg99, 316, b, l, 0, m_Has99); }
int CGPSParse_Hemisphere::GetBinaryMsg100(const BYTE* b, int l) {
  return Store(m_Msg100, 272, b, l, 272, m_Has100);
}
int CGPSParse_Hemisphere::GetBinaryMsg209(const BYTE* b, int l) {
  return Store(m_Msg209, 344, b, l, 344, m_Has209);
}

int CGPSParse_Hemisphere::GetBinaryMsg39(const BYTE* b, int l) {
  if (!Store(m_Msg39, 424, b, l, 424, m_Has39)) return 0;
  const BYTE* d = m_Msg39 + kData;
  // The low four bits of data byte 7 give the page. Page 0 lists the satellites with their first
  // level, and pages 1 and 2 add the second and third levels. Higher pages are stored but not
  // decoded.
  const int page = d[7] & 0x0F;
  if (page > 2) return 1;
  if (page == 0) {
    // Page 0 starts the table afresh, so satellites from an earlier page 0 do not linger.
    m_BeidouCount = 0;
    std::memset(m_Beidou, 0, sizeof(m_Beidou));
  }
  for (int c = 0; c < 20; ++c) {
    // There are twenty 20-byte channel records starting at data byte 8; channel 3, for example,
    // starts at byte 68.
    const BYTE* r = d + 8 + 20 * c;
    const int prn = r[0];
    const float level = BinLevelA(ReadLE<std::uint16_t>(r, 8));
    if (page == 0) {
      // Only PRNs 1..32 enter the table, and never more than 32 of them.
      if (prn < 1 || prn > 32 || m_BeidouCount >= 32) continue;
      SatInfo& s = m_Beidou[m_BeidouCount++];
      s.Prn = prn;
      s.Used = (r[2] & 3) ? 1 : 0;
      // Elevation is a signed byte: 0xFB reads as -5.
      s.Elevation = static_cast<signed char>(r[3]);
      s.Azimuth = r[4] * 2;
      s.SNR1 = level;
      s.SNR2 = s.SNR3 = 0.0f;
    } else {
      // A page 1 or page 2 level lands only on a satellite already in the table; PRNs that page 0
      // did not list are skipped.
      for (int i = 0; i < m_BeidouCount; ++i)
        if (m_Beidou[i].Prn == prn) (page == 1 ? m_Beidou[i].SNR2 : m_Beidou[i].SNR3) = level;
    }
  }
  return 1;
}

int CGPSParse_Hemisphere::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  if (m_Has1) {
    const BYTE* d = m_Msg1 + kData;
    data.Valid = 1;
    const int mode = ReadLE<std::uint16_t>(d, 48);
    static const struct {
      const char16_t* text;
      int type;
    } kModes[] = {{u"NONE", 0}, {u"2D", 0}, {u"3D", 1}, {u"Diff 2D", 2}, {u"Diff 3D", 2}, {u"Float", 5}, {u"Fixed", 4}};
    if (mode >= 0 && mode <= 6) {
      data.PosState = kModes[mode].text;
      data.PosType = kModes[mode].type;
    } else {
      data.PosState.Format(u"%d", mode);
    }
    const unsigned short week = ReadLE<std::uint16_t>(d, 2);
    const double seconds = ReadLE<double>(d, 4);
    // The message carries GPS time; the record's date and time are UTC.
    GpsToUtcDateTime(week, seconds, data.UTCDate, data.UTCTime);
    data.GPSWeek = week;
    data.GPSSecond = seconds;
    data.Position.B = ReadLE<double>(d, 12);
    data.Position.L = ReadLE<double>(d, 20);
    data.Position.H = ReadLE<float>(d, 28);
    data.PosDelay = d[0];
    data.HRMS = data.VRMS = ReadLE<float>(d, 44);
  }
  if (m_Has2) {
    const BYTE* d = m_Msg2 + kData;
    // Message 2 sends DOPs in tenths: a raw 12 gives 1.2.
    data.HDOP = ReadLE<std::uint16_t>(d, 10) * 0.1;
    data.VDOP = ReadLE<std::uint16_t>(d, 12) * 0.1;
    data.PDOP = std::sqrt(data.HDOP * data.HDOP + data.VDOP * data.VDOP);
  }
  // Message 3 is applied after messages 1 and 2, so when present its float DOPs, RMS values and
  // satellite counts replace theirs.
  if (m_Has3) {
    const BYTE* d = m_Msg3 + kData;
    data.HDOP = ReadLE<float>(d, 80);
    data.VDOP = ReadLE<float>(d, 84);
    data.PDOP = std::sqrt(data.HDOP * data.HDOP + data.VDOP * data.VDOP);
    data.HRMS = ReadLE<float>(d, 72);
    data.VRMS = ReadLE<float>(d, 76);
    data.SatellitesTracked = ReadLE<std::uint16_t>(d, 10);
    data.SatellitesLocked = ReadLE<std::uint16_t>(d, 12);
  }
  if (m_Has5) {
    const BYTE* d = m_Msg5 + kData;
    data.Base.Valid = 1;
    data.Base.BLH.B = ReadLE<double>(d, 0);
    data.Base.BLH.L = ReadLE<double>(d, 8);
    data.Base.BLH.H = ReadLE<float>(d, 16);
    data.Base.StationID.Format(u"%d", static_cast<int>(ReadLE<std::uint16_t>(d, 20)));
  }
  // Only message 1 sets data.Valid here, so without it the result follows whatever Valid the
  // caller passed in.
  return data.Valid ? 1 : 0;
}

int CGPSParse_Hemisphere::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  // Valid is set even when nothing has arrived, so an empty report still returns 1.
  data.Valid = 1;
  SatelliteGroup* g = data.Systems;

  if (m_Has69) {
    const BYTE* d = m_Msg69 + kData;
    for (int i = 0; i < 12; ++i) {
      const BYTE* r = d + 8 + 24 * i;
      SatInfo s{};
      // GLONASS slots are numbered from 64, so a slot byte of 5 gives PRN 69. Only PRNs 65..96 are
      // kept.
      s.Prn = (r[0] & 0x7F) + 64;
      // A low bit set in either status byte marks the satellite as used.
      s.Used = ((r[2] | r[3]) & 3) ? 1 : 0;
      s.Elevation = static_cast<signed char>(r[4]);
      s.Azimuth = r[5] * 2;
      s.SNR1 = BinLevelA(ReadLE<std::uint16_t>(r, 8));
      s.SNR2 = BinLevelA(ReadLE<std::uint16_t>(r, 10));
      if (s.Prn >= 65 && s.Prn <= 96) AppendSat(g[CGPSSatelliteData::GLONASS], s);
    }
  }
  // Reads `records` 24-byte channel records starting `first` bytes into the data and keeps PRNs
  // 1..maxPrn. Message 89 gives 3 SBAS records from byte 8, and message 99 gives 12 GPS records
  // from byte 12.
  auto channels = [&](const BYTE* d, int first, int records, int group, int maxPrn) {
    for (int i = 0; i < records; ++i) {
      const BYTE* r = d + first + 24 * i;
      SatInfo s{};
      s.Prn = r[1];
      s.Used = (r[2] & 3) ? 1 : 0;
      s.Elevation = static_cast<signed char>(r[8]);
      s.Azimuth = r[9] * 2;
      s.SNR1 = BinLevelA(ReadLE<std::uint16_t>(r, 12));
      if (s.Prn >= 1 && s.Prn <= maxPrn) AppendSat(g[group], s);
    }
  };
  if (m_Has89) channels(m_Msg89 + kData, 8, 3, CGPSSatelliteData::SBAS, 138);
  if (m_Has99) channels(m_Msg99 + kData, 12, 12, CGPSSatelliteData::GPS, 32);
  // Message 76 only adds second-band levels to GPS satellites already appended from message 99 in
  // this call; without 99 the GPS group is empty and nothing changes.
  if (m_Has76) {
    const BYTE* d = m_Msg76 + kData;
    SatelliteGroup& gps = g[CGPSSatelliteData::GPS];
    for (int k = 0; k < gps.Count; ++k) {
      gps.Sat[k].SNR2 = 0.0f;
      for (int i = 0; i < 15; ++i) {
        // PRNs sit at data byte 340 + 4*i, and only the first 12 slots have a level word, at 16 +
        // 12*i, whose low 12 bits are the raw value. Slot 2, for example, has its PRN at 348 and
        // its word at 40.
        if (d[340 + 4 * i] != gps.Sat[k].Prn || i >= 12) continue;
        const unsigned v = ReadLE<std::uint32_t>(d, 16 + 12 * static_cast<size_t>(i)) & 0xFFF;
        // A zero raw value leaves SNR2 at 0 instead of taking a log.
        if (v != 0) gps.Sat[k].SNR2 = BinLevelB(v);
        break;
      }
    }
  }
  if (m_Has39) {
    for (int i = 0; i < 32; ++i) {
      if (m_Beidou[i].Prn < 1 || m_Beidou[i].Prn > 32) continue;
      // BeiDou PRNs are shifted by 200 in the report: table PRN 7 becomes 207.
      SatInfo s = m_Beidou[i];
      s.Prn += 200;
      AppendSat(g[CGPSSatelliteData::BEIDOU], s);
    }
  }
  if (m_Has209) {
    // Message 209 replaces everything above: every group is emptied before its 40 records are
    // read.
    for (auto& grp : data.Systems) grp.Count = grp.UsedCount = 0;
    const BYTE* d = m_Msg209 + kData;
    // The layout of the three levels depends on field 7 of the receiver reply kept by GetInfo.
    // This text selects an 11/12/8-bit layout, and any other value selects 11/11/10 bits.
    const bool firstPacking = m_Info[6] == u"1.2Qg1x1b";
    for (int i = 0; i < 40; ++i) {
      const BYTE* r = d + 12 + 8 * i;
      const unsigned word = ReadLE<std::uint16_t>(r, 0);
      // Records with bits 9..11 of the first word at zero are skipped.
      if (((word >> 9) & 7) == 0) continue;
      // Bits 6..8 give the system: 0 GPS, 1 GLONASS, 2 Galileo, 3 BeiDou and 7 SBAS. Any other
      // value drops the record.
      const int system = static_cast<int>((word >> 6) & 7);
      int group;
      switch (system) {
        case 0:
          group = CGPSSatelliteData::GPS;
          break;
        case 1:
          group = CGPSSatelliteData::GLONASS;
          break;
        case 2:
          group = CGPSSatelliteData::GALILEO;
          break;
        case 3:
          group = CGPSSatelliteData::BEIDOU;
          break;
        case 7:
          group = CGPSSatelliteData::SBAS;
          break;
        default:
          continue;
      }
      const std::uint32_t packed = ReadLE<std::uint32_t>(r, 4);
      SatInfo s{};
      // The PRN is the low six bits (0..63), taken with no offset.
      s.Prn = static_cast<int>(word & 0x3F);
      s.Used = (word & 0x8000) ? 1 : 0;  // the record's contract: 1 for a satellite in use
      s.Elevation = static_cast<signed char>(r[2]);
      s.Azimuth = r[3] * 2;
      if (firstPacking) {
        // With BinLevelA a raw 1000 gives 10*log10(51200), about 47.1.
        s.SNR1 = BinLevelA(packed & 0x7FF);
        s.SNR2 = BinLevelA((packed >> 12) & 0xFFF);
        s.SNR3 = BinLevelA((packed >> 24) & 0xFF);
      } else {
        s.SNR1 = BinLevelC(packed & 0x7FF);
        // The GPS second level uses a scale of 62.5 instead of 1000: a raw 100 gives about 37.1
        // rather than 49.1.
        s.SNR2 = BinLevelC((packed >> 11) & 0x7FF, system == 0 ? 62.5 : 1000.0);
        s.SNR3 = BinLevelC((packed >> 22) & 0x3FF);
      }
      AppendSat(g[group], s);
    }
  }
  return 1;
}
