// Framing of the received bytes into lines, checksums, message ids, GSV and
// GSA runs and the dispatch to the sentence readers.
#include "satwire/GPSParse_NMEA.h"

#include <cstring>

#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

constexpr int kMaxLinesPerCall = 1000;
constexpr size_t kMaxCarryOver = 5000;

struct HeaderId {
  const char16_t* header;
  int id;
};

// Headers in the order they are tested; the two GLONASS texts without "$"
// stand for the GLONASS talker's lines.
const HeaderId kHeaders[] = {
    {u"$GPGGA", 1},     {u"$GNGGA", 11},       {u"$BDGGA", 31},       {u"$GPGSA", 3},   {u"$GNGSA", 13},
    {u"$GLGSA", 13},    {u"$BDGSA", 35},       {u"$GBDGSA", 35},      {u"$GPGSV", 5},   {u"$GLGSV", 12},
    {u"$GNGSV", 14},    {u"$GAGSV", 21},       {u"$BDGSV", 33},       {u"$GBGSV", 33},  {u"$GBDGSV", 34},
    {u"$GPZDA", 8},     {u"$GNZDA", 15},       {u"$BDZDA", 32},       {u"$GPGST", 4},   {u"$GNGST", 16},
    {u"$GLGST", 16},    {u"$BDGST", 36},       {u"$GBDGST", 36},      {u"$GPGLL", 2},   {u"$GPRMC", 6},
    {u"$GNRMC", 6},     {u"$BDRMC", 6},
    {u"$GPVTG", 7},     {u"$GNVTG", 7},        {u"$PTNL", 88},        {u"@QVDOP", 1001}, {u"@QVREF", 1002},
    {u"@QVSNR", 1003},  {u"#BESTPOSA", 42},    {u"$SENSOR", 400},     {u"@QVRTCM1021", 401},
    {u"@QVRTCM1023", 402}, {u"@QVVCV", 1004},
};

// The header is the line's first field: the id comes from the start of the
// line only, never from text further in.
int IdOfHeader(const CString& line) {
  const std::u16string& s = line.str();
  size_t end = s.find_first_of(u",*");
  std::u16string_view header = std::u16string_view(s).substr(0, end == std::u16string::npos ? s.size() : end);
  for (const HeaderId& h : kHeaders)
    if (header == h.header) return h.id;
  return 0;
}

// The sentences other than GGA whose first field is the time of day of
// their epoch: RMC, ZDA and GST.
bool CarriesTimeOfDay(int id) {
  return id == 6 || id == 8 || id == 15 || id == 32 || id == 4 || id == 16 || id == 36;
}

}  // namespace

CGPSParse_NMEA::CGPSParse_NMEA() {
  m_Sensor.Clear();
  std::memset(&m_Transform, 0, sizeof(m_Transform));
  m_Transform.Clear();
  CGPSParse_NMEA::InitData();
}

CGPSParse_NMEA::~CGPSParse_NMEA() = default;

int CGPSParse_NMEA::GetParseType() { return 5; }

void CGPSParse_NMEA::InitData() {
  m_GGA.Valid = 0;
  m_GGA.Age = 0;
  m_GGA.Time = TimeData{};
  m_GGA.Latitude = m_GGA.Longitude = m_GGA.Height = 0.0;
  m_GGA.LatHemisphere = m_GGA.LonHemisphere = 0;
  m_GGA.Quality = m_GGA.SatellitesUsed = m_GGA.DiffAge = 0;
  m_GGA.HDOP = m_GGA.Undulation = 0.0f;
  m_GGA.StationID.Empty();
  for (GSAData* g : {&m_GPGSA, &m_BDGSA, &m_GNGSA}) std::memset(g, 0, sizeof(GSAData));
  for (GSVData* g : {&m_GPGSV, &m_GLGSV, &m_BDGSV, &m_SBASGSV}) std::memset(g, 0, sizeof(GSVData));
  m_ZDA = ZDAData{};
  m_GPGST = GSTData{};
  m_GNGST = GSTData{};
  std::memset(&m_VTG, 0, sizeof(m_VTG));
  m_RMC = RMCData{};
  m_VtgEpoch = TimeData{};
  m_VtgPending = 0;
  m_LastTimed = TimeData{};
  m_LastTimedValid = 0;
  m_GgaTimeKnown = 0;
  m_QVDOP = QVDOPBlock{0, 0};
  m_RefStation.Valid = 0;
  m_RefStation.Age = 0;
  m_RefStation.StationID.Empty();
  m_RefStation.Latitude = m_RefStation.Longitude = m_RefStation.Height = 0.0;
  std::memset(&m_SnrTable, 0, sizeof(m_SnrTable));
  m_BestPos = BestPosBlock{};
  m_PtnlBase = PtnlBaseBlock{0, 0, 0.0, 0.0, 0.0};
  std::memset(&m_Covariance, 0, sizeof(m_Covariance));
  m_SeparateGsvGroups = 0;
  m_PrevSentenceId = 0;
  m_ReceivedIds.RemoveAll();
  m_CarryOver.clear();
  m_PendingGsv.RemoveAll();
  m_PendingGsa.RemoveAll();
}

int CGPSParse_NMEA::Process(const BYTE* data, int count) {
  m_ReceivedIds.RemoveAll();
  AppendBytesAsText(m_CarryOver, data, count);

  size_t consumed = 0;
  for (int n = 0; n < kMaxLinesPerCall; ++n) {
    size_t end = m_CarryOver.find(u'\n', consumed);
    if (end == std::u16string::npos) end = m_CarryOver.find(u'\r', consumed);
    if (end == std::u16string::npos) break;
    CString line(std::u16string_view(m_CarryOver).substr(consumed, end - consumed));
    consumed = end + 1;
    int id = ProcessSentence(line);
    if (id != 0) m_ReceivedIds.Add(id);
    NoteSentenceTime(id, line);
    // One GGA position per call, whatever the talker: the rest waits in the
    // carry-over, so a 5 or 10 Hz receiver's fixes are handed over one by one
    // instead of overwriting each other within one block. A receiver that
    // sends RMC or VTG after GGA has its date, speed and course there
    // already when the fix is taken.
    if (id == 1 || id == 11 || id == 31) {
      ReadRmcOfFix(consumed);
      break;
    }
  }
  m_CarryOver.erase(0, consumed);
  if (m_CarryOver.size() > kMaxCarryOver) m_CarryOver.clear();
  return m_ReceivedIds.GetSize() > 0 ? 1 : 0;
}

int CGPSParse_NMEA::HasCompleteLine() const {
  return m_CarryOver.find_first_of(u"\r\n") != std::u16string::npos ? 1 : 0;
}

int CGPSParse_NMEA::AcceptLine(CString& line) {
  int marker = NmeaSentenceStart(line);
  if (marker < 0) marker = line.Find(u'@');
  if (marker < 0) marker = line.Find(u'#');
  if (marker < 0) return -1;
  if (marker > 0) line = line.Mid(marker);

  int ok = line[0] == u'#' ? CheckOEMVSum(line) : CheckNMEASum(line);
  if (!ok) return -1;
  return IdOfHeader(line);
}

// Only the RMC of the GGA's own second is read ahead, and a VTG only
// before any sentence of another second: one of the next second (a
// receiver that sends RMC or VTG first) must not replace this fix's. The
// lines are read again in their turn.
void CGPSParse_NMEA::ReadRmcOfFix(size_t from) {
  bool rmcRead = false, vtgRead = false;
  for (int n = 0; n < kMaxLinesPerCall && !(rmcRead && vtgRead); ++n) {
    size_t end = m_CarryOver.find(u'\n', from);
    if (end == std::u16string::npos) end = m_CarryOver.find(u'\r', from);
    if (end == std::u16string::npos) return;
    CString line(std::u16string_view(m_CarryOver).substr(from, end - from));
    from = end + 1;
    const int id = AcceptLine(line);
    if (id == 1 || id == 11 || id == 31) return;
    if (id == 7 && !vtgRead) {
      GetGPVTG(line);
      vtgRead = true;
      continue;
    }
    if (!CarriesTimeOfDay(id)) continue;
    TimeData time;
    if (!ReadTimeOfDay(CutFields(line, 2)[1], time)) continue;
    if (!SameTimeOfDay(time, m_GGA.Time)) return;
    if (id == 6 && !rmcRead) {
      GetGPRMC(line);
      rmcRead = true;
    }
  }
}

void CGPSParse_NMEA::NoteSentenceTime(int id, const CString& line) {
  if (id == 1 || id == 11 || id == 31) {
    m_LastTimed = m_GGA.Time;
    m_LastTimedValid = 1;
    return;
  }
  if (!CarriesTimeOfDay(id)) return;
  CString accepted = line;
  if (AcceptLine(accepted) != id) return;
  TimeData time;
  if (!ReadTimeOfDay(CutFields(accepted, 2)[1], time)) return;
  m_LastTimed = time;
  m_LastTimedValid = 1;
}

int CGPSParse_NMEA::ProcessSentence(CString line) {
  const int id = AcceptLine(line);
  if (id < 0) return 0;

  if (IsGSV(id)) {
    if (!IsGSV(m_PrevSentenceId)) m_PendingGsv.RemoveAll();
    m_PendingGsv.Add(line);
  } else if (IsGSV(m_PrevSentenceId)) {
    FlushGsv();
  }
  if (IsGSA(id)) {
    if (!IsGSA(m_PrevSentenceId)) m_PendingGsa.RemoveAll();
    m_PendingGsa.Add(line);
  } else if (IsGSA(m_PrevSentenceId)) {
    FlushGsa();
  }
  m_PrevSentenceId = id;

  switch (id) {
    case 1:
    case 11:
    case 31:
      GetGPGGA(line);
      break;
    case 8:
    case 15:
    case 32:
      GetGPZDA(line);
      break;
    case 4:
      GetGPGST(line);
      break;
    case 16:
    case 36:
      GetGNGST(line);
      break;
    case 7:
      GetGPVTG(line);
      break;
    case 6:
      GetGPRMC(line);
      break;
    case 88:
      GetTrimble_PTNL(line);
      break;
    case 1001:
      GetQVDOP(line);
      break;
    case 1002:
      GetQVRefStation(line);
      break;
    case 1003:
      GetQVSNR(line);
      break;
    case 42:
      GetBestposa(line);
      break;
    case 400:
      GetPoseSensor(line);
      break;
    case 401:
      GetQVRTCM1021(line);
      break;
    case 402:
      GetQVRTCM1023(line);
      break;
    case 1004:
      GetQvvcv(line);
      break;
    default:
      break;  // GSV and GSA lines wait in their runs; GLL is an id only
  }
  return id;
}

int CGPSParse_NMEA::CheckNMEASum(CString sentence) { return NmeaChecksumOk(sentence); }

int CGPSParse_NMEA::CheckOEMVSum(CString line) { return NovatelAsciiCrcOk(line); }

unsigned long CGPSParse_NMEA::CalculateBlockCRC32(unsigned long count, unsigned char* buffer) {
  return NovatelBlockCrc32(count, buffer);
}

unsigned long CGPSParse_NMEA::CRC32Value(int index) { return NovatelCrc32Value(index); }

int CGPSParse_NMEA::GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  return GpsDateTime(week, seconds, date, time);
}

int CGPSParse_NMEA::IsHaving(int id) {
  for (int v : m_ReceivedIds)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_NMEA::IsHavingPosData() {
  return (IsHaving(1) || IsHaving(11) || IsHaving(31) || IsHaving(42)) ? 1 : 0;
}

int CGPSParse_NMEA::IsHavingSatData() {
  return (IsHaving(5) || IsHaving(14) || IsHaving(12) || IsHaving(33) || IsHaving(34)) ? 1 : 0;
}

int CGPSParse_NMEA::IsGSV(int id) {
  return (id == 5 || id == 12 || id == 14 || id == 21 || id == 33 || id == 34) ? 1 : 0;
}

int CGPSParse_NMEA::IsGSA(int id) { return (id == 3 || id == 13 || id == 35) ? 1 : 0; }

// ---- GSV and GSA runs ----------------------------------------------------------

void CGPSParse_NMEA::FlushGsv() {
  CString groupHeader;
  CStringArray group;
  for (const CString& line : m_PendingGsv) {
    if (CountFields(line) < 4) continue;
    std::vector<CString> f = CutFields(line, 4);
    // A line of another constellation ends an unfinished group: each group is
    // filed under the header of its own lines.
    if (group.GetSize() > 0 && f[0] != groupHeader) {
      StoreGsvGroup(groupHeader, group);
      group.RemoveAll();
    }
    group.Add(line);
    groupHeader = f[0];
    if (f[2] == f[1]) {
      StoreGsvGroup(groupHeader, group);
      group.RemoveAll();
    }
  }
  if (group.GetSize() > 0) StoreGsvGroup(groupHeader, group);
  m_PendingGsv.RemoveAll();
}

namespace {

// Which signal level a GSV group fills: 1 for the first signal (L1, G1, B1I;
// also lines without a signal id), 2 or 3 for the second and third bands,
// 0 for a signal the record has no place for (or an empty id).
int GsvSignalLevel(const CString& header, const CString& line) {
  CString body = BeforeStar(line);
  const int fields = CountFields(body);
  if (fields <= 4 || (fields - 4) % 4 != 1) return 1;
  const CString id = CutFields(body, fields)[fields - 1];
  if (id == u"1") return 1;
  if (header == u"$GPGSV") {
    if (id == u"4" || id == u"5" || id == u"6") return 2;
    if (id == u"7" || id == u"8") return 3;
  } else if (header == u"$GLGSV") {
    if (id == u"3" || id == u"4") return 2;
  } else if (header == u"$BDGSV" || header == u"$GBDGSV" || header == u"$GBGSV") {
    if (id == u"B" || id == u"C" || id == u"5" || id == u"6" || id == u"7") return 2;
    if (id == u"8" || id == u"9" || id == u"A") return 3;
  }
  return 0;
}

}  // namespace

void CGPSParse_NMEA::StoreGsvGroup(const CString& header, CStringArray& group) {
  CArray<SatInfo, const SatInfo&> sats;
  if (!GetSatInfo(&group, &sats)) return;
  // A receiver that reports each signal in its own group sends the first
  // signal's group before the others: those only add their levels to the
  // satellites already stored, never replace the first signal's.
  const int level = GsvSignalLevel(header, group[0]);
  if (level == 0) return;
  GSVData* block = nullptr;
  int prnOffset = 0;
  if (header == u"$GPGSV") {
    if (sats[0].Prn > 32) {
      block = &m_SBASGSV;
      prnOffset = 87;
    } else {
      block = &m_GPGSV;
    }
  } else if (header == u"$GLGSV") {
    block = &m_GLGSV;
  } else if (header == u"$BDGSV" || header == u"$GBDGSV" || header == u"$GBGSV") {
    block = &m_BDGSV;
  }
  if (!block) return;
  if (level > 1) {
    if (!block->Valid) return;
    const int stored = block->InView < 32 ? block->InView : 32;
    for (const SatInfo& sat : sats)
      for (int i = 0; i < stored; ++i)
        if (block->Sat[i].Prn == sat.Prn + prnOffset) (level == 2 ? block->Sat[i].SNR2 : block->Sat[i].SNR3) = sat.SNR1;
    return;
  }
  Initielize_GSV(*block);
  block->Valid = 1;
  block->Age = 0;
  block->InView = static_cast<int>(sats.GetSize());
  for (int i = 0; i < sats.GetSize() && i < 32; ++i) {
    block->Sat[i] = sats[i];
    block->Sat[i].Prn += prnOffset;
  }
}

void CGPSParse_NMEA::FlushGsa() {
  int gnCount = 0;
  for (const CString& line : m_PendingGsa) {
    if (CountFields(line) < 4) continue;
    std::vector<CString> f = CutFields(line, 4);
    int first = ReadInt(f[3]);
    const CString& header = f[0];
    if (header == u"$GNGSA") ++gnCount;
    if (gnCount == 1 && first < 33) {
      GetGPGSA(line);
    } else if ((header == u"$GNGSA" || header == u"$GLGSA") && first >= 65) {
      gnCount = 2;
      GetGNGSA(line);
    } else if (gnCount == 3 || (header == u"$GNGSA" && first > 100) || header == u"$GBDGSA" ||
               header == u"$BDGSA") {
      GetBDGSA(line);
    } else {
      GetGPGSA(line);
    }
  }
  m_PendingGsa.RemoveAll();
}
