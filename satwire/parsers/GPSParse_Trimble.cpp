/*
 * Parses NMEA-0183 text sentences plus a proprietary PTNL sentence. Process turns incoming bytes
 * into text, keeps any unfinished line for the next call, and hands each complete line to
 * ProcessSentence. That method checks the checksum and dispatches by header to one Get* handler,
 * which updates one stored record. GetGPSData and GetSatData later merge these records into the
 * output. Each GGA also ages the satellite-in-view lists so that stale ones are cleared.
 */
#include "satwire/GPSParse_Trimble.h"

#include <cmath>
#include <cstring>

#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

// Lines beyond this count stay in the carry-over text and are handled on a later call.
constexpr int kMaxLinesPerCall = 1000;
// If the unconsumed text grows past this length it is discarded, so a stream with no line ends
// cannot grow the buffer without bound.
constexpr size_t kMaxCarryOver = 5000;

// hhmmss.ss without a length test (GLL).
void ReadClock(const CString& f, TimeData& t) {
  // For example, "123519.50" gives hour 12, minute 35 and second 19.5.
  t.Hour = ReadInt(f.Left(2));
  t.Minute = ReadInt(f.Mid(2, 2));
  t.Second = ReadReal(f.Mid(4));
}

void ReadClockIfLong(const CString& f, TimeData& t) {
  // Fields of four characters or fewer leave the time unchanged.
  if (f.GetLength() > 4) ReadClock(f, t);
}

void ClearGsv(GSVData& b) {
  // Age is left alone; callers reset it when needed.
  b.Valid = 0;
  b.InView = 0;
  std::memset(b.Sat, 0, sizeof(b.Sat));
}

bool Listed(const GSAData& g, int prn) {
  if (!g.Valid) return false;
  // Only the first min(Count, 32) PRNs are searched, and an invalid record never lists a
  // satellite.
  const int n = g.Count < 32 ? g.Count : 32;
  for (int i = 0; i < n; ++i)
    if (g.Prn[i] == prn) return true;
  return false;
}

}  // namespace

// m_LastGpsGsvNumber starts at 0, so the first GLGSV numbered 1 always starts a fresh GLONASS
// list.
CGPSParse_Trimble::CGPSParse_Trimble() : m_LastGpsGsvNumber(0) {
  m_GGA.Valid = m_GGA.Age = 0;
  m_GGA.Time = TimeData{};
  m_GGA.Latitude = m_GGA.Longitude = m_GGA.Height = 0.0;
  m_GGA.LatHemisphere = m_GGA.LonHemisphere = 0;
  m_GGA.Quality = m_GGA.SatellitesUsed = m_GGA.DiffAge = 0;
  m_GGA.HDOP = m_GGA.Undulation = 0.0f;
  std::memset(&m_GPGSA, 0, sizeof(m_GPGSA));
  std::memset(&m_GLGSA, 0, sizeof(m_GLGSA));
  std::memset(&m_GPGSV, 0, sizeof(m_GPGSV));
  std::memset(&m_GLGSV, 0, sizeof(m_GLGSV));
  m_ZDA = ZDAData{};
  m_GPGST = GSTData{};
  m_GNGST = GSTData{};
  m_VTG = VTGData{};
  m_RMC = RMCData{};
  m_GLL = GLLData{};
  m_Ptnl = PtnlBaseBlock{0, 0, 0.0, 0.0, 0.0};
}

CGPSParse_Trimble::~CGPSParse_Trimble() = default;

int CGPSParse_Trimble::GetParseType() { return 7; }

int CGPSParse_Trimble::Process(const BYTE* data, int count) {
  m_ReceivedIds.RemoveAll();
  AppendBytesAsText(m_CarryOver, data, count);
  size_t consumed = 0;
  for (int n = 0; n < kMaxLinesPerCall; ++n) {
    // A '\r' is used as a line end only when no '\n' remains. So "A\r\nB" yields the line "A\r"
    // and keeps "B" for the next call.
    size_t end = m_CarryOver.find(u'\n', consumed);
    if (end == std::u16string::npos) end = m_CarryOver.find(u'\r', consumed);
    if (end == std::u16string::npos) break;
    CString line(std::u16string_view(m_CarryOver).substr(consumed, end - consumed));
    consumed = end + 1;
    int id = ProcessSentence(line);
    if (id != 0) m_ReceivedIds.Add(id);
  }
  // Consumed text is erased once, after the loop, rather than per line.
  m_CarryOver.erase(0, consumed);
  if (m_CarryOver.size() > kMaxCarryOver) m_CarryOver.clear();
  return m_ReceivedIds.GetSize() > 0 ? 1 : 0;
}

int CGPSParse_Trimble::CheckNMEASum(CString sentence) { return NmeaChecksumOk(sentence); }

// Returns the table id of the handled sentence, or 0 when there is no start marker, the checksum
// fails or the header is unknown. Any bytes before the marker are cut off first.
int CGPSParse_Trimble::ProcessSentence(CString line) {
  int marker = NmeaSentenceStart(line);
  if (marker < 0) return 0;
  if (marker > 0) line = line.Mid(marker);
  if (!CheckNMEASum(line)) return 0;

  // The kind is read from the header field only.
  const std::u16string& s = line.str();
  // The header runs up to the first ',' or '*', or to the end of the line if neither occurs.
  size_t end = s.find_first_of(u",*");
  std::u16string_view header = std::u16string_view(s).substr(0, end == std::u16string::npos ? s.size() : end);
  struct Entry {
    const char16_t* text;
    int id;
    void (CGPSParse_Trimble::*handler)(CString);
  };
  static const Entry kTable[] = {
      {u"GPGGA", 1, &CGPSParse_Trimble::GetGPGGA},  {u"GPGSA", 3, &CGPSParse_Trimble::GetGPGSA},
      {u"GNGSA", 13, &CGPSParse_Trimble::GetGNGSA}, {u"GLGSA", 13, &CGPSParse_Trimble::GetGNGSA},
      {u"GPGSV", 5, &CGPSParse_Trimble::GetGPGSV},  {u"GLGSV", 12, &CGPSParse_Trimble::GetGLGSV},
      {u"GPZDA", 8, &CGPSParse_Trimble::GetGPZDA},  {u"GPGST", 4, &CGPSParse_Trimble::GetGPGST},
      {u"GNGST", 16, &CGPSParse_Trimble::GetGNGST}, {u"GLGST", 16, &CGPSParse_Trimble::GetGNGST},
      {u"GPGLL", 2, &CGPSParse_Trimble::GetGPGLL},  {u"GPRMC", 6, &CGPSParse_Trimble::GetGPRMC},
      {u"GPVTG", 7, &CGPSParse_Trimble::GetGPVTG},  {u"PTNL", 88, &CGPSParse_Trimble::GetPTNL},
  };
  for (const Entry& e : kTable) {
    // This is a substring test, so the first row whose text appears anywhere in the header wins.
    // GNGSA and GLGSA share id 13 and one handler, as GNGST and GLGST share 16, while a header
    // such as GNGGA matches no row.
    if (header.find(e.text) == std::u16string_view::npos) continue;
    (this->*e.handler)(line);
    return e.id;
  }
  return 0;
}

int CGPSParse_Trimble::IsHaving(int id) {
  for (int v : m_ReceivedIds)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_Trimble::IsHavingPosData() { return IsHaving(1); }

int CGPSParse_Trimble::IsHavingSatData() { return IsHaving(5); }

void CGPSParse_Trimble::GetGPGGA(CString line) {
  std::vector<CString> f = CutFields(line, 18);
  // Without time, latitude and longitude the sentence changes nothing.
  if (f[1].IsEmpty() || f[2].IsEmpty() || f[4].IsEmpty()) return;
  ReadClockIfLong(f[1], m_GGA.Time);
  if (f[2].GetLength() > 2) m_GGA.Latitude = ReadDegreesMinutes(f[2], 2);
  m_GGA.LatHemisphere = static_cast<char>(f[3].IsEmpty() ? 0 : f[3][0]);
  // The hemisphere letter alone decides the sign; fabs discards any sign already in the field.
  if (m_GGA.LatHemisphere == 'S') m_GGA.Latitude = -std::fabs(m_GGA.Latitude);
  if (f[4].GetLength() > 3) m_GGA.Longitude = ReadDegreesMinutes(f[4], 3);
  m_GGA.LonHemisphere = static_cast<char>(f[5].IsEmpty() ? 0 : f[5][0]);
  if (m_GGA.LonHemisphere == 'W') m_GGA.Longitude = -std::fabs(m_GGA.Longitude);
  m_GGA.Quality = ReadInt(f[6]);
  m_GGA.SatellitesUsed = ReadInt(f[7]);
  m_GGA.HDOP = static_cast<float>(ReadReal(f[8]));
  m_GGA.Undulation = static_cast<float>(ReadReal(f[11]));
  // Height is field 9 plus the undulation from field 11.
  m_GGA.Height = ReadReal(f[9]) + static_cast<double>(m_GGA.Undulation);
  m_GGA.DiffAge = ReadInt(f[13]);
  m_GGA.StationID = BeforeStar(f[14]);
  m_GGA.Valid = 1;
  m_GGA.Age = 0;
  // Satellites that are no longer reported must not stay in view for ever.
  for (GSVData* b : {&m_GPGSV, &m_GLGSV}) {
    // Each GGA ages both lists, and each GSV resets a list's age. On the tenth GGA without a fresh
    // GSV, that list is cleared.
    if (++b->Age > 9) {
      ClearGsv(*b);
      b->Age = 0;
    }
  }
}

void CGPSParse_Trimble::GetGPZDA(CString line) {
  std::vector<CString> f = CutFields(line, 9);
  // Without a time field the stored ZDA is left as it was.
  if (f[1].IsEmpty()) return;
  ReadClockIfLong(f[1], m_ZDA.Time);
  m_ZDA.Date.Day = ReadInt(f[2]);
  m_ZDA.Date.Month = ReadInt(f[3]);
  m_ZDA.Date.Year = ReadInt(f[4]);
  m_ZDA.Valid = 1;
  m_ZDA.Age = 0;
}

static void TrimbleGst(const CString& line, GSTData& g) {
  // The seven error values come from fields 2 to 8, in the order of the pointer array.
  std::vector<CString> f = CutFields(line, 9);
  if (f[1].IsEmpty()) return;
  ReadClockIfLong(f[1], g.Time);
  float* v[7] = {&g.RMS, &g.SemiMajor, &g.SemiMinor, &g.Orientation, &g.LatError, &g.LonError, &g.AltError};
  for (int i = 0; i < 7; ++i) *v[i] = static_cast<float>(ReadReal(f[2 + i]));
  g.Valid = 1;
  g.Age = 0;
}

void CGPSParse_Trimble::GetGPGST(CString line) { TrimbleGst(line, m_GPGST); }

void CGPSParse_Trimble::GetGNGST(CString line) { TrimbleGst(line, m_GNGST); }

void CGPSParse_Trimble::GetGPVTG(CString line) {
  // No field is checked, so VTG is marked valid even with empty fields.
  std::vector<CString> f = CutFields(line, 10);
  m_VTG.TrueCourse = static_cast<float>(ReadReal(f[1]));
  m_VTG.MagneticCourse = static_cast<float>(ReadReal(f[3]));
  m_VTG.SpeedKnots = static_cast<float>(ReadReal(f[5]));
  m_VTG.SpeedKmh = static_cast<float>(ReadReal(f[7]));
  m_VTG.Valid = 1;
  m_VTG.Age = 0;
}

void CGPSParse_Trimble::GetGPRMC(CString line) {
  std::vector<CString> f = CutFields(line, 10);
  // Requires the status field (2) and the latitude hemisphere (4). Hemisphere letters are stored
  // apart and no sign is applied to the coordinates.
  if (f[2].IsEmpty() || f[4].IsEmpty()) return;
  ReadClockIfLong(f[1], m_RMC.Time);
  if (f[3].GetLength() > 2) m_RMC.Latitude = ReadDegreesMinutes(f[3], 2);
  m_RMC.LatHemisphere = static_cast<char>(f[4][0]);
  if (f[5].GetLength() > 3) m_RMC.Longitude = ReadDegreesMinutes(f[5], 3);
  m_RMC.LonHemisphere = static_cast<char>(f[6].IsEmpty() ? 0 : f[6][0]);
  m_RMC.Status = static_cast<char>(f[2][0]);
  m_RMC.Speed = static_cast<float>(ReadReal(f[7]));
  m_RMC.Course = static_cast<float>(ReadReal(f[8]));
  // Date is ddmmyy, and the two-digit year is read as 2000 plus yy.
  if (f[9].GetLength() > 4) {
    m_RMC.Date.Day = ReadInt(f[9].Left(2));
    m_RMC.Date.Month = ReadInt(f[9].Mid(2, 2));
    m_RMC.Date.Year = ReadInt(f[9].Mid(4)) + 2000;
  }
  m_RMC.Valid = 1;
  m_RMC.Age = 0;
}

void CGPSParse_Trimble::GetGPGLL(CString line) {
  std::vector<CString> f = CutFields(line, 7);
  // Requires latitude, longitude and time; time is read without a length test.
  if (f[1].IsEmpty() || f[3].IsEmpty() || f[5].IsEmpty()) return;
  if (f[1].GetLength() > 2) m_GLL.Latitude = ReadDegreesMinutes(f[1], 2);
  m_GLL.LatHemisphere = static_cast<char>(f[2].IsEmpty() ? 0 : f[2][0]);
  if (f[3].GetLength() > 3) m_GLL.Longitude = ReadDegreesMinutes(f[3], 3);
  m_GLL.LonHemisphere = static_cast<char>(f[4].IsEmpty() ? 0 : f[4][0]);
  ReadClock(f[5], m_GLL.Time);
  m_GLL.Valid = 1;
  m_GLL.Age = 0;
}

static void TrimbleGsa(const std::vector<CString>& f, GSAData& g) {
  // Each GSA sentence replaces the PRN list and fix mode and marks the record fresh.
  for (int i = 0; i < 12; ++i) g.Prn[i] = 0;
  g.Count = 0;
  g.FixMode = 0;
  g.Valid = 1;
  g.Age = 0;
  g.FixMode = ReadInt(f[2]);
  if (g.FixMode < 2) return;  // no fix: no satellites, earlier dilutions kept
  // Fields 3 to 14 hold the PRNs; empty fields and PRNs of 0 or less are skipped.
  for (int k = 3; k <= 14; ++k) {
    if (f[k].IsEmpty()) continue;
    int prn = ReadInt(f[k]);
    if (prn > 0 && g.Count < 32) g.Prn[g.Count++] = prn;
  }
  g.PDOP = static_cast<float>(ReadReal(f[15]));
  g.HDOP = static_cast<float>(ReadReal(f[16]));
  g.VDOP = static_cast<float>(ReadReal(f[17]));
}

void CGPSParse_Trimble::GetGPGSA(CString line) { TrimbleGsa(CutFields(line, 18), m_GPGSA); }

void CGPSParse_Trimble::GetGNGSA(CString line) {
  std::vector<CString> f = CutFields(line, 18);
  // The first PRN decides the record: 1–32 goes to GPS and any other value to GLONASS.
  int first = ReadInt(f[3]);
  if (first >= 1 && first <= 32)
    TrimbleGsa(f, m_GPGSA);
  else
    TrimbleGsa(f, m_GLGSA);
}

static void TrimbleGsvSlots(const std::vector<CString>& f, GSVData& b) {
  // Each sentence carries up to four satellites, at fields 4+4s to 7+4s. A slot with an empty PRN
  // field is skipped, and the list stops growing at 32.
  for (int s = 0; s < 4; ++s) {
    if (f[4 + 4 * s].IsEmpty()) continue;
    SatInfo sat{};
    sat.Prn = ReadInt(f[4 + 4 * s]);
    sat.Elevation = ReadInt(f[5 + 4 * s]);
    sat.Azimuth = ReadInt(f[6 + 4 * s]);
    sat.SNR1 = static_cast<float>(ReadInt(f[7 + 4 * s]));
    if (sat.Prn > 0 && b.InView < 32) b.Sat[b.InView++] = sat;
  }
  b.Valid = 1;
  b.Age = 0;
}

void CGPSParse_Trimble::GetGPGSV(CString line) {
  std::vector<CString> f = CutFields(line, 21);
  // Field 2 is the sentence number within the group. Number 1 starts a new list, so later
  // sentences of the group add to it.
  m_LastGpsGsvNumber = ReadInt(f[2]);
  if (m_LastGpsGsvNumber == 1) ClearGsv(m_GPGSV);
  TrimbleGsvSlots(f, m_GPGSV);
}

void CGPSParse_Trimble::GetGLGSV(CString line) {
  std::vector<CString> f = CutFields(line, 21);
  const int n = ReadInt(f[2]);
  // A GLONASS group starts either after the GPS numbering or on its own.
  if (n == m_LastGpsGsvNumber + 1 || n == 1) ClearGsv(m_GLGSV);
  TrimbleGsvSlots(f, m_GLGSV);
}

void CGPSParse_Trimble::GetPTNL(CString line) {
  std::vector<CString> f = CutFields(line, 11);
  // Only the BPQ subtype is read. For example, latitude "4807.5000" gives 48 + 7.5/60 = 48.125.
  if (f[1] != u"BPQ") return;
  double lat = ReadInt(f[4].Left(2)) + ReadReal(f[4].Mid(2)) / 60.0;
  if (f[5] == u"S") lat = -lat;
  double lon = ReadInt(f[6].Left(3)) + ReadReal(f[6].Mid(3)) / 60.0;
  if (f[7] == u"W") lon = -lon;
  m_Ptnl.Latitude = lat;
  m_Ptnl.Longitude = lon;
  // The first three characters of field 8 are skipped before the height is read, and field 10
  // being non-zero sets validity.
  m_Ptnl.Height = ReadReal(f[8].Mid(3));
  m_Ptnl.Valid = ReadInt(f[10]) != 0 ? 1 : 0;
  m_Ptnl.Age = 0;
}

int CGPSParse_Trimble::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  // Always marked valid; the return value, not this flag, reports whether GGA has given a fix.
  data.Valid = 1;
  // When both GSA records are valid, the GLONASS one is read last and its DOPs win. A valid GGA
  // then overrides HDOP.
  for (const GSAData* g : {&m_GPGSA, &m_GLGSA}) {
    if (!g->Valid) continue;
    data.PDOP = g->PDOP;
    data.HDOP = g->HDOP;
    data.VDOP = g->VDOP;
  }
  if (m_GGA.Valid) {
    data.SatellitesLocked = m_GGA.SatellitesUsed;
    data.UTCTime = m_GGA.Time;
    data.Position.B = m_GGA.Latitude;
    data.Position.L = m_GGA.Longitude;
    data.Position.H = m_GGA.Height;
    data.HDOP = m_GGA.HDOP;
    data.PosDelay = m_GGA.DiffAge;
    ApplyGgaQuality(m_GGA.Quality, data, false);
  }
  // A fix keeps its own time: ZDA and GST may come after GGA in the
  // receiver's cycle and then hold the previous second. ZDA gives the date.
  if (m_ZDA.Valid) {
    if (m_GGA.Valid) {
      data.UTCDate = FixDateFromZda(m_ZDA.Date, m_ZDA.Time, m_GGA.Time);
    } else {
      data.UTCDate = m_ZDA.Date;
      data.UTCTime = m_ZDA.Time;
    }
  }
  for (const GSTData* g : {&m_GPGST, &m_GNGST}) {
    if (!g->Valid) continue;
    if (!m_GGA.Valid) data.UTCTime = g->Time;
    // For example, latitude error 0.3 and longitude error 0.4 give an HRMS of 0.5. When both GST
    // records are valid, GNGST is read last and wins.
    data.HRMS = std::sqrt(static_cast<double>(g->LatError) * g->LatError +
                          static_cast<double>(g->LonError) * g->LonError);
    data.VRMS = g->AltError;
  }
  if (m_Ptnl.Valid) {
    data.Base.Valid = 1;
    data.Base.BLH.B = m_Ptnl.Latitude;
    data.Base.BLH.L = m_Ptnl.Longitude;
    data.Base.BLH.H = m_Ptnl.Height;
  }
  return m_GGA.Valid ? 1 : 0;
}

int CGPSParse_Trimble::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  // Nothing is reported without the GPS satellite-in-view list; the GLONASS list is added only if
  // it is also valid.
  if (!m_GPGSV.Valid) return 0;
  data.Valid = 1;
  // used is a PRN predicate; slots with PRN 0 or less, or a full group of 32, are skipped.
  auto fill = [](const GSVData& b, SatelliteGroup& g, auto used) {
    const int n = b.InView < 32 ? b.InView : 32;
    for (int i = 0; i < n; ++i) {
      SatInfo s = b.Sat[i];
      if (s.Prn <= 0 || g.Count >= 32) continue;
      s.Used = used(s.Prn) ? 1 : 0;
      g.Sat[g.Count++] = s;
      if (s.Used > 0) ++g.UsedCount;
    }
  };
  fill(m_GPGSV, data.Systems[CGPSSatelliteData::GPS],
       [&](int prn) { return Listed(m_GPGSA, prn) || Listed(m_GLGSA, prn); });
  if (m_GLGSV.Valid)
    fill(m_GLGSV, data.Systems[CGPSSatelliteData::GLONASS], [&](int prn) { return Listed(m_GLGSA, prn); });
  return 1;
}
