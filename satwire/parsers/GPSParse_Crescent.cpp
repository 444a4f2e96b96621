/*
 * Crescent receiver parser on the $BIN base; it accepts ids 1, 2, 80 and 93 to 99. OnMessage
 * decodes message 1 into a position, message 2 into DOP and message 99 into satellites, and copies
 * messages 93 to 96 raw. Messages 2 and 99 are decoded only on every fourth and every sixth
 * arrival, so their values can lag the latest block. GetGPSData and GetSatData read only the
 * stored members and return m_Has1 and m_Has99.
 */
#include "satwire/GPSParse_Crescent.h"

#include <cmath>
#include <cstring>

#include "parsers/BinFrame.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

constexpr int kData = 8;

bool AcceptCrescent(unsigned id) {
  return id == 1 || id == 2 || id == 80 || (id >= 93 && id <= 99);
}

// A block is copied only if it fits whole. A longer block leaves the store and the length
// untouched and returns 0, which clears the caller's m_Has flag.
int CopyBlock(BYTE* dest, int capacity, int& length, const BYTE* block, int blockLength) {
  if (!block || blockLength <= 0 || blockLength > capacity) return 0;
  std::memcpy(dest, block, static_cast<size_t>(blockLength));
  length = blockLength;
  return 1;
}

}  // namespace

CGPSParse_Crescent::CGPSParse_Crescent() : CGPSParse_BinBase(AcceptCrescent) {}

CGPSParse_Crescent::~CGPSParse_Crescent() = default;

int CGPSParse_Crescent::GetParseType() { return 1; }

void CGPSParse_Crescent::OnMessage(unsigned id, int length) {
  switch (id) {
    case 1:
      GetPosition(m_Block, length);
      m_Has1 = 1;
      break;
    case 2:
      m_Has2 = 1;
      // The counter decodes when it reaches 4 and then restarts at 0, so after a reset only one
      // message 2 in four updates the DOP. The others only set the flag.
      if (++m_DopCounter >= 4) {
        m_DopCounter = 0;
        GetDOP(m_Block, length);
      }
      break;
    case 80:
      m_Has80 = 1;
      break;
    case 93:
      m_Has93 = GetWAASEphemeris(m_Block, length);
      break;
    case 94:
      m_Has94 = GetIonospheric(m_Block, length);
      break;
    case 95:
      m_Has95 = GetEphemeris(m_Block, length);
      break;
    case 96:
      m_Has96 = GetCarrierPhase(m_Block, length);
      break;
    case 97:
      m_Has97 = 1;
      break;
    case 98:
      m_Has98 = 1;
      break;
    case 99:
      m_Has99 = 1;
      // The same throttling as for message 2, decoding once every sixth message 99.
      if (++m_SatCounter >= 6) {
        m_SatCounter = 0;
        GetSatInfo(m_Block, length);
      }
      break;
    default:
      break;
  }
}

int CGPSParse_Crescent::IsHavingSatData() { return IsHaving(99); }

int CGPSParse_Crescent::GetPosition(const BYTE* block, int /*length*/) {
  // The data fields start kData bytes into the block, after "$BIN", the 2-byte id and the 2-byte
  // length.
  const BYTE* d = block + kData;
  m_DiffAge = d[0];
  m_SatCount = d[1];
  m_Week = ReadLE<std::uint16_t>(d, 2);
  m_Seconds = ReadLE<double>(d, 4);
  // GPS time in the message; the record's date and time are UTC.
  GpsToUtcDateTime(static_cast<unsigned short>(m_Week), m_Seconds, m_UTCDate, m_UTCTime);
  m_Latitude = ReadLE<double>(d, 12);
  m_Longitude = ReadLE<double>(d, 20);
  m_Height = ReadLE<float>(d, 28);
  m_Accuracy = ReadLE<float>(d, 44);
  m_NavMode = ReadLE<std::uint16_t>(d, 48);
  return 1;
}

int CGPSParse_Crescent::GetDOP(const BYTE* block, int /*length*/) {
  const BYTE* d = block + kData;
  // Data bytes 0..3 and 4..7 are bit masks, and the count of their set bits gives the tracked and
  // used satellite counts.
  m_Tracked = Get1Num(d[0]) + Get1Num(d[1]) + Get1Num(d[2]) + Get1Num(d[3]);
  m_Used = Get1Num(d[4]) + Get1Num(d[5]) + Get1Num(d[6]) + Get1Num(d[7]);
  m_HDOP = ReadLE<std::uint16_t>(d, 10) * 0.1;
  // When block bytes 24 and 25 are CR LF, so that the block ends there, VDOP is set to 88.0
  // instead of being read.
  m_VDOP = (block[24] == '\r' && block[25] == '\n') ? 88.0 : ReadLE<std::uint16_t>(d, 12) * 0.1;
  return 1;
}

int CGPSParse_Crescent::GetSatInfo(const BYTE* block, int /*length*/) {
  for (SatInfo& s : m_Sats) s.Prn = 0;
  const BYTE* d = block + kData;
  for (int i = 0; i < 12; ++i) {
    // Channel records are 24 bytes each, starting 12 bytes into the data. Channel 2, for example,
    // starts at data byte 60.
    const BYTE* r = d + 12 + 24 * i;
    SatInfo& s = m_Sats[i];
    s.Prn = r[1];
    s.Used = r[2];
    s.Elevation = r[8];
    // Azimuth arrives in 2-degree steps: a byte of 45 gives 90.
    s.Azimuth = r[9] * 2;
    s.SNR1 = BinLevelA(ReadLE<std::uint16_t>(r, 12));
  }
  return 1;
}

int CGPSParse_Crescent::GetWAASEphemeris(const BYTE* b, int l) { return CopyBlock(m_Msg93, 99, m_Len93, b, l); }
int CGPSParse_Crescent::GetIonospheric(const BYTE* b, int l) { return CopyBlock(m_Msg94, 199, m_Len94, b, l); }
int CGPSParse_Crescent::GetEphemeris(const BYTE* b, int l) { return CopyBlock(m_Msg95, 299, m_Len95, b, l); }

int CGPSParse_Crescent::GetCarrierPhase(const BYTE* b, int l) {
  // Week and seconds are read only from a block that holds them: the double ends at byte kData +
  // 12 = 20.
  if (b && l >= kData + 12) {
    m_Has96 = 1;
    m_Week96 = ReadLE<std::uint16_t>(b, kData + 2);
    m_Seconds96 = ReadLE<double>(b, kData + 4);
  }
  return CopyBlock(m_Msg96, 499, m_Len96, b, l);
}

int CGPSParse_Crescent::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  data.Valid = 1;
  data.HDOP = m_HDOP;
  data.VDOP = m_VDOP;
  // PDOP is derived rather than read: HDOP 0.9 and VDOP 1.2 give 1.5.
  data.PDOP = std::sqrt(m_HDOP * m_HDOP + m_VDOP * m_VDOP);
  data.SatellitesTracked = m_Tracked;
  data.SatellitesLocked = m_Used;
  static const struct {
    const char16_t* text;
    int type;
  } kModes[] = {{u"NONE", 0}, {u"2D", 0}, {u"3D", 1}, {u"差分2D", 2}, {u"差分3D", 2}, {u"浮点解", 5}, {u"固定解", 4}};
  // Modes 0..6 set both the text and PosType from kModes. Any other mode is shown as its number
  // and leaves PosType as the caller had it.
  if (m_NavMode >= 0 && m_NavMode <= 6) {
    data.PosState = kModes[m_NavMode].text;
    data.PosType = kModes[m_NavMode].type;
  } else {
    data.PosState.Format(u"%d", m_NavMode);
  }
  data.UTCDate = m_UTCDate;
  data.UTCTime = m_UTCTime;
  data.Position.B = m_Latitude;
  data.Position.L = m_Longitude;
  data.Position.H = m_Height;
  data.PosDelay = m_DiffAge;
  // The one accuracy value fills both HRMS and VRMS.
  data.HRMS = data.VRMS = m_Accuracy;
  return m_Has1;
}

int CGPSParse_Crescent::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  if (!m_Has99) return 0;
  data.Valid = 1;
  for (int i = 0; i < 12; ++i) {
    const SatInfo& s = m_Sats[i];
    SatelliteGroup* g = nullptr;
    // Only PRNs 1..32 (GPS) and 120..138 (SBAS) are reported; all other channels are left out.
    if (s.Prn >= 1 && s.Prn <= 32)
      g = &data.Systems[CGPSSatelliteData::GPS];
    else if (s.Prn >= 120 && s.Prn <= 138)
      g = &data.Systems[CGPSSatelliteData::SBAS];
    if (g) AppendSat(*g, s);
  }
  return 1;
}
