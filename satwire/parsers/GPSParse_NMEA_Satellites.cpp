// Satellite side of the NMEA parser: GSV groups, GSA lists and the satellite
// record.
#include <cmath>
#include <cstring>

#include "parsers/ParseSupport.h"
#include "satwire/GPSParse_NMEA.h"

using namespace satwire;

namespace {

// SplitGsa cuts a GSA line to at most this many fields, however many it holds.
constexpr int kMaxGsaFields = 101;
// The fields are the id, the total number of sentences, the sentence number and the satellites in
// view, then four four-field slots (fields 4 to 19), then one field for an NMEA 4.10 signal id.
constexpr int kGsvFields = 21;
// Satellite numbers of NMEA sentences have at most three digits (GPS 1-32,
// SBAS 33-64, GLONASS 65-96, BeiDou and Galileo into the 400s). A number
// beyond that is no satellite: kept, it would overflow the offsets that the
// SBAS and BeiDou numbers are stored and matched with.
constexpr int kLastSatelliteNumber = 999;

std::vector<CString> SplitGsa(const CString& line) {
  // The checksum is removed first, so the last field reads as a plain VDOP number.
  CString body = BeforeStar(line);
  int n = CountFields(body);
  if (n > kMaxGsaFields) n = kMaxGsaFields;
  return CutFields(body, n);
}

// The satellite of a GSV slot; false when the slot holds none.
bool SatFromSlot(const std::vector<CString>& f, int slot, SatInfo& s) {
  // Slot s occupies fields 4+4s to 7+4s (number, elevation, azimuth, SNR); an empty number field
  // marks an unused slot.
  if (f[4 + 4 * slot].IsEmpty()) return false;
  // The output is cleared before it is filled, so fields this reader does not set, such as Used
  // and the second and third SNR, start at zero.
  s = SatInfo{};
  s.Prn = ReadInt(f[4 + 4 * slot]);
  if (s.Prn < 0 || s.Prn > kLastSatelliteNumber) return false;
  s.Elevation = ReadInt(f[5 + 4 * slot]);
  s.Azimuth = ReadInt(f[6 + 4 * slot]);
  s.SNR1 = static_cast<float>(ReadReal(f[7 + 4 * slot]));
  return true;
}

bool Listed(const GSAData& gsa, int prn) {
  if (!gsa.Valid) return false;
  // An invalid record lists nothing, and Count is capped at the 32 entries the array holds.
  int n = gsa.Count < 32 ? gsa.Count : 32;
  for (int i = 0; i < n; ++i)
    if (gsa.Prn[i] == prn) return true;
  return false;
}

void Append(SatelliteGroup& group, const SatInfo& sat) {
  // A group holds 32 satellites; any further one is dropped and does not add to UsedCount.
  if (group.Count >= 32) return;
  group.Sat[group.Count++] = sat;
  if (sat.Used > 0) ++group.UsedCount;
}

}  // namespace

// Takes each whole slot of each GSV line given and appends its satellite to sats, skipping lines
// of four characters or fewer. It returns 1 when sats holds any entry afterwards, including
// entries it held before the call.
int CGPSParse_NMEA::GetSatInfo(CStringArray* lines, CArray<SatInfo, const SatInfo&>* sats) {
  if (!lines || !sats) return 0;
  for (const CString& line : *lines) {
    if (line.GetLength() <= 4) continue;
    std::vector<CString> f = CutFields(line, kGsvFields);
    // An NMEA 4.10 line ends with a signal id after its satellites: read only
    // the whole four-field slots, so the id is never taken for a satellite.
    const int fields = CountFields(BeforeStar(line));
    // A 4.10 line with two satellites has 4 + 8 + 1 = 13 fields, which gives (13 - 4) / 4 = 2
    // slots.
    const int slots = fields > 4 ? (fields - 4) / 4 : 0;
    SatInfo sat;
    for (int s = 0; s < 4 && s < slots; ++s)
      if (SatFromSlot(f, s, sat)) sats->Add(sat);
  }
  return sats->GetSize() > 0 ? 1 : 0;
}

// This is the same reset as StartGroup: it clears the slots and the in-view count but keeps
// TotalSentences and LastSentence, which the sentence-order checks rely on.
void CGPSParse_NMEA::Initielize_GSV(GSVData& block) {
  block.Valid = 0;
  block.InView = 0;
  std::memset(block.Sat, 0, sizeof(block.Sat));
}

// Field 2 is the fix mode, fields 3 to n-4 are satellite numbers, and the last three are PDOP,
// HDOP and VDOP. For an 18-field sentence that means numbers in fields 3 to 14 and dilutions in
// fields 15 to 17. Both callers pass at least four fields.
void CGPSParse_NMEA::FillGsa(GSAData& record, const std::vector<CString>& f) {
  const int n = static_cast<int>(f.size());
  // Zeroing the whole record drops any earlier list. Numbers of zero or below are skipped, and at
  // most 32 are kept.
  std::memset(&record, 0, sizeof(record));
  record.Valid = 1;
  record.Age = 0;
  record.FixMode = ReadInt(f[2]);
  for (int k = 3; k <= n - 4; ++k) {
    if (f[k].IsEmpty()) continue;
    int prn = ReadInt(f[k]);
    if (prn > 0 && record.Count < 32) record.Prn[record.Count++] = prn;
  }
  record.PDOP = static_cast<float>(ReadReal(f[n - 3]));
  record.HDOP = static_cast<float>(ReadReal(f[n - 2]));
  record.VDOP = static_cast<float>(ReadReal(f[n - 1]));
}

// Several GSA sentences of one epoch (one per constellation, same dilutions)
// join into one used list; anything else starts a new list.
void CGPSParse_NMEA::MergeGsa(GSAData& stored, const std::vector<CString>& f) {
  // Example: the stored list is 3, 7 with PDOP 1.8. A GSA with the same three dilutions listing
  // 70, 71 makes it 3, 7, 70, 71. A GSA that repeats 3, or differs in any dilution, replaces the
  // list.
  if (f.size() < 4) return;
  GSAData fresh;
  FillGsa(fresh, f);
  bool continues = std::fabs(static_cast<double>(stored.PDOP - fresh.PDOP)) < 1e-6 &&
                   std::fabs(static_cast<double>(stored.HDOP - fresh.HDOP)) < 1e-6 &&
                   std::fabs(static_cast<double>(stored.VDOP - fresh.VDOP)) < 1e-6;
  // A stored Count outside 0 to 32 is clamped before it indexes the array.
  const int storedCount = stored.Count < 32 ? (stored.Count > 0 ? stored.Count : 0) : 32;
  for (int i = 0; continues && i < fresh.Count; ++i)
    for (int j = 0; j < storedCount; ++j)
      if (stored.Prn[j] == fresh.Prn[i]) continues = false;
  if (continues) {
    int count = storedCount;
    for (int i = 0; i < fresh.Count && count < 32; ++i) stored.Prn[count++] = fresh.Prn[i];
    stored.Count = count;
  } else {
    stored = fresh;
  }
  stored.Valid = 1;
  stored.Age = 0;
}

void CGPSParse_NMEA::GetGPGSA(CString line) { MergeGsa(m_GPGSA, SplitGsa(line)); }

void CGPSParse_NMEA::GetBDGSA(CString line) { MergeGsa(m_BDGSA, SplitGsa(line)); }

void CGPSParse_NMEA::GetGNGSA(CString line) {
  std::vector<CString> f = SplitGsa(line);
  if (f.size() < 4) return;
  // The first listed number picks the record: 1 to 32 joins the GPS list, and 101 and up joins the
  // BeiDou list. Any other value replaces the GNGSA record outright.
  int first = ReadInt(f[3]);
  if (first >= 1 && first <= 32) {
    MergeGsa(m_GPGSA, f);
  } else if (first >= 101) {
    MergeGsa(m_BDGSA, f);
  } else {
    FillGsa(m_GNGSA, f);  // GLONASS: always replaced, never joined
  }
}

// ---- per-sentence GSV readers (kept for the class's interface) --------------

namespace {

// A group is complete when its last accepted sentence number equals the total it announced.
bool Complete(const GSVData& b) { return b.LastSentence == b.TotalSentences; }

void StoreSlots(GSVData& block, const std::vector<CString>& f, int k, int prnShift) {
  for (int s = 0; s < 4; ++s) {
    SatInfo sat;
    if (!SatFromSlot(f, s, sat)) continue;
    // prnShift is added to the number read; GetBDGSV_Trimble passes -100, so 105 is stored as 5.
    sat.Prn += prnShift;
    // Sentence k's four slots go to indices 4(k-1) to 4(k-1)+3, so k=2, s=1 gives index 5. Indices
    // outside 0 to 31 are dropped, so a ninth sentence stores nothing.
    int index = k * 4 + s - 4;
    if (index >= 0 && index < 32) block.Sat[index] = sat;
  }
  block.Valid = 1;
  block.Age = 0;
}

void StartGroup(GSVData& block) {
  block.Valid = 0;
  block.InView = 0;
  std::memset(block.Sat, 0, sizeof(block.Sat));
}

}  // namespace

void CGPSParse_NMEA::GetGPGSV(CString line) {
  std::vector<CString> f = CutFields(line, kGsvFields);
  GSVData& b = m_GPGSV;
  b.TotalSentences = ReadInt(f[1]);
  // Sentence 1 restarts the group, and any other number must follow the last accepted one or the
  // line is ignored. TotalSentences has already been overwritten by then.
  int n = ReadInt(f[2]);
  if (n == 1)
    StartGroup(b);
  else if (n != b.LastSentence + 1)
    return;
  b.InView = ReadInt(f[3]);
  b.LastSentence = n;
  StoreSlots(b, f, n, 0);
}

void CGPSParse_NMEA::GetGLGSV(CString line) {
  std::vector<CString> f = CutFields(line, kGsvFields);
  GSVData& b = m_GLGSV;
  b.TotalSentences = ReadInt(f[1]);
  int n = ReadInt(f[2]);
  // GLONASS sentences that continue the GPS numbering with the same total mean one shared group;
  // when both groups are complete instead, they are counted separately.
  if (n == m_GPGSV.LastSentence + 1 && b.TotalSentences == m_GPGSV.TotalSentences)
    m_SeparateGsvGroups = 0;
  else if (Complete(m_GPGSV) && Complete(b))
    m_SeparateGsvGroups = 1;
  if (n == m_GPGSV.LastSentence + 1 || n == 1)
    StartGroup(b);
  else if (n != b.LastSentence + 1)
    return;
  b.InView = ReadInt(f[3]);
  int gpsLast = m_GPGSV.LastSentence;
  b.LastSentence = n;
  // In a shared group, the slot position is counted from the end of the GPS sentences: GPS
  // sentences 1 to 3 followed by GLONASS sentence 4 give k = 1, which is slots 0 to 3.
  int k = m_SeparateGsvGroups == 1 ? n : n - gpsLast;
  StoreSlots(b, f, k, 0);
}

void CGPSParse_NMEA::GetBDGSV(CString line) {
  std::vector<CString> f = CutFields(line, kGsvFields);
  GSVData& b = m_BDGSV;
  b.TotalSentences = ReadInt(f[1]);
  int n = ReadInt(f[2]);
  // BeiDou follows GLONASS once a GLONASS total has been seen, and GPS otherwise. The numbering is
  // treated as shared when BeiDou continues it with the same total, and as separate when all three
  // groups are complete.
  const GSVData& before = m_GLGSV.TotalSentences != 0 ? m_GLGSV : m_GPGSV;
  if (n == before.LastSentence + 1 && b.TotalSentences == before.TotalSentences) m_SeparateGsvGroups = 0;
  if (Complete(m_GPGSV) && Complete(m_GLGSV) && Complete(b)) m_SeparateGsvGroups = 1;
  if (n == 1)
    StartGroup(b);
  else if (n != b.LastSentence + 1)
    return;
  b.InView = ReadInt(f[3]);
  int beforeLast = before.LastSentence;
  b.LastSentence = n;
  int k = m_SeparateGsvGroups == 1 ? n : n - beforeLast;
  StoreSlots(b, f, k, 0);
}

void CGPSParse_NMEA::GetBDGSV_Trimble(CString line) {
  std::vector<CString> f = CutFields(line, kGsvFields);
  GSVData& b = m_BDGSV;
  b.TotalSentences = ReadInt(f[1]);
  int n = ReadInt(f[2]);
  // This variant always treats the numbering as shared. It starts a group when its number follows
  // the last GPS or GLONASS sentence, or is 1.
  m_SeparateGsvGroups = 0;
  const GSVData& before = m_GLGSV.TotalSentences != 0 ? m_GLGSV : m_GPGSV;
  if (n == m_GPGSV.LastSentence + 1 || n == m_GLGSV.LastSentence + 1 || n == 1)
    StartGroup(b);
  else if (n != b.LastSentence + 1)
    return;
  b.InView = ReadInt(f[3]);
  int beforeLast = before.LastSentence;
  b.LastSentence = n;
  StoreSlots(b, f, n - beforeLast, -100);
}

// ---- satellite record ------------------------------------------------------------

int CGPSParse_NMEA::GetSatData(CGPSSatelliteData& data) {
  // The record is cleared first, so a return of 0 leaves it empty and invalid.
  data.Initialize();
  if (!m_GPGSV.Valid && !m_GLGSV.Valid && !m_BDGSV.Valid && !m_SBASGSV.Valid) return 0;
  data.Valid = 1;

  struct Source {
    const GSVData* block;
    int group;
  };
  const Source sources[] = {{&m_GPGSV, CGPSSatelliteData::GPS},
                            {&m_GLGSV, CGPSSatelliteData::GLONASS},
                            {&m_BDGSV, CGPSSatelliteData::BEIDOU},
                            {&m_SBASGSV, CGPSSatelliteData::SBAS}};
  for (const Source& src : sources) {
    const GSVData& b = *src.block;
    if (!b.Valid) continue;
    // Only as many slots as the in-view count (at most 32) are read, and empty slots are skipped.
    int n = b.InView < 32 ? b.InView : 32;
    for (int i = 0; i < n; ++i) {
      SatInfo sat = b.Sat[i];
      if (sat.Prn <= 0) continue;
      bool used = false;
      switch (src.group) {
        case CGPSSatelliteData::GPS:
        case CGPSSatelliteData::SBAS:
          // SBAS satellites are looked up in the GPS lists; GLONASS satellites only in the GNGSA
          // record.
          used = Listed(m_GPGSA, sat.Prn) || Listed(m_GNGSA, sat.Prn);
          break;
        case CGPSSatelliteData::GLONASS:
          used = Listed(m_GNGSA, sat.Prn);
          break;
        case CGPSSatelliteData::BEIDOU:
          // A BeiDou number is matched as stored, and also with 100 and with 200 added.
          used = Listed(m_BDGSA, sat.Prn) || Listed(m_BDGSA, sat.Prn + 100) || Listed(m_BDGSA, sat.Prn + 200);
          break;
      }
      sat.Used = used ? 1 : 0;
      Append(data.Systems[src.group], sat);
    }
  }

  // GPS, GLONASS and BeiDou satellites take all three SNR values from the first matching row. SBAS
  // satellites and satellites with no matching row keep the SNR from GSV.
  if (m_SnrTable.Valid) {
    const int rows = m_SnrTable.Count < 64 ? m_SnrTable.Count : 64;
    for (int g : {static_cast<int>(CGPSSatelliteData::GPS), static_cast<int>(CGPSSatelliteData::GLONASS),
                  static_cast<int>(CGPSSatelliteData::BEIDOU)}) {
      SatelliteGroup& group = data.Systems[g];
      const int count = group.Count < 32 ? group.Count : 32;
      for (int i = 0; i < count; ++i) {
        SatInfo& sat = group.Sat[i];
        for (int r = 0; r < rows; ++r) {
          const SnrEntry& row = m_SnrTable.Rows[r];
          bool match;
          // A BeiDou satellite matches only rows numbered above 199 that equal its number, or its
          // number plus 200, 100 or 40: satellite 5 matches row 205, and satellite 160 matches row
          // 200.
          if (g == CGPSSatelliteData::BEIDOU)
            match = row.Number > 199 && (row.Number == sat.Prn + 200 || row.Number == sat.Prn + 100 ||
                                         row.Number == sat.Prn + 40 || row.Number == sat.Prn);
          else
            match = row.Number == sat.Prn;
          if (match) {
            sat.SNR1 = row.Snr1;
            sat.SNR2 = row.Snr2;
            sat.SNR3 = row.Snr3;
            break;
          }
        }
      }
    }
  }
  return 1;
}
