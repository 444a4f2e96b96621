// RINEX 2.10 and 3.02 observation headers, epochs and event blocks.
#include <cmath>
#include <cstring>

#include "epoch/EpochBuilder.h"
#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"
#include "writers/TextFormat.h"

using decoder::AppendFormat;

namespace {

// Multiplying clockOffset by this constant gives the clock term printed in seconds.
constexpr double kInverseLightSpeed = 3.3356409519815204e-09;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by timeSystem 0..4; the header falls back to GPS for any other value.
const char* const kTimeSystems[5] = {"GPS", "GLO", "GAL", "QZS", "BDT"};
// Lists the nine 2.10 types in m_typeCounts order: code, phase and Doppler for each of the groups
// counted at bases 0, 3 and 6.
const char* const kTypes210[9] = {"C1", "L1", "D1", "P2", "L2", "D2", "C5", "L5", "D5"};

// Option flag indexes of the writer's eight ints.
enum { kApplyCorrections, kIncludeGlonass, kOptionBit2, kIncludeGalileo, kIncludeSbas, kIncludeBds, kIncludeGps,
       kIncludeQzss };

// Describes one system: its letter, the key range, and the offset subtracted from a key to get the
// signal code. It also holds the satellite number range used to match epoch satellites, and the
// m_options index that includes the system.
struct SystemRange {
  char letter;
  int keyLow, keyHigh, offset;
  int numberLow, numberHigh;
  int includeFlag;
};
// In the order of the 3.02 type lines.
const SystemRange kSystems[6] = {
    {'G', 0, 39, 0, 1, 32, kIncludeGps},          {'R', 100, 129, 100, 38, 61, kIncludeGlonass},
    {'E', 400, 449, 400, 1025, 1075, kIncludeGalileo}, {'S', 200, 229, 200, 120, 146, kIncludeSbas},
    {'C', 300, 329, 300, 161, 197, kIncludeBds},   {'J', 500, 539, 500, 1281, 1285, kIncludeQzss},
};

// Searches linearly; keys outside every range, e.g. 50 or 350, give null.
const SystemRange* RangeOfKey(int key) {
  for (const SystemRange& s : kSystems)
    if (key >= s.keyLow && key <= s.keyHigh) return &s;
  return nullptr;
}

// Two-character attribute of a signal code; null when the code has none.
const char* SignalAttribute(int offset, int code) {
  struct Row {
    int code;
    const char *gps, *glo, *gal, *bds;
  };
  // Codes absent from this table, e.g. 9 or 23, have no attribute in any system, and a null entry
  // means the code has no name in that column's system.
  static const Row kRows[] = {
      {0, "1C", "1C", "1C", "1I"},    {1, "1P", "1P", "1A", "1Q"},    {2, "1W", nullptr, "1B", "1X"},
      {3, "1Y", nullptr, "1X", nullptr}, {4, "1M", nullptr, "1Z", nullptr}, {5, "1S", nullptr, nullptr, nullptr},
      {6, "1L", nullptr, nullptr, nullptr}, {7, "1X", nullptr, nullptr, nullptr}, {8, "1Z", nullptr, nullptr, nullptr},
      {10, "2C", "2C", "7I", "7I"},   {11, "2P", "2P", "7Q", "7Q"},   {12, "2W", nullptr, "7X", "7X"},
      {13, "2Y", nullptr, nullptr, nullptr}, {14, "2M", nullptr, nullptr, nullptr}, {15, "2Z", nullptr, nullptr, nullptr},
      {16, "2D", nullptr, nullptr, nullptr}, {17, "2S", nullptr, nullptr, nullptr}, {18, "2L", nullptr, nullptr, nullptr},
      {19, "2X", nullptr, nullptr, nullptr}, {20, "5I", "3I", "5I", "6I"}, {21, "5Q", "3Q", "5Q", "6Q"},
      {22, "5X", "3X", "5X", "6X"},   {30, "6S", nullptr, "6C", nullptr}, {31, "6L", nullptr, "6A", nullptr},
      {32, "6X", nullptr, "6X", nullptr}, {33, nullptr, nullptr, "6B", nullptr}, {34, nullptr, nullptr, "6Z", nullptr},
      {40, nullptr, nullptr, "8I", nullptr}, {41, nullptr, nullptr, "8Q", nullptr}, {42, nullptr, nullptr, "8X", nullptr},
  };
  for (const Row& r : kRows) {
    if (r.code != code) continue;
    // The offset picks the column: 100 GLONASS, 400 Galileo, 300 BDS, and every other offset (GPS,
    // SBAS, QZSS) the gps column. For example, key 411 gives offset 400 and code 11, hence 7Q.
    switch (offset) {
      case 100: return r.glo;
      case 400: return r.gal;
      case 300: return r.bds;
      default: return r.gps;
    }
  }
  return nullptr;
}

bool Has(const std::set<int>& s, int kind) { return s.count(kind) != 0; }

// Kinds 0, 1, 2, 3, 6, 50 .. 55 of one signal code; the later entry wins.
struct Collected {
  double code = 0, phase = 0, doppler = 0, strength = 0, lossOfLock = 0;
  double corr[6] = {0, 0, 0, 0, 0, 0};  // kinds 50 .. 55
};

// Reads only values of the given signal code and ignores kinds not listed. A kind that never
// appears stays 0, which the writers treat as absent.
Collected CollectSignalValues(const std::vector<ObservationValue>& values, int code) {
  Collected c;
  for (const ObservationValue& v : values) {
    if (v.signalCode != code) continue;
    switch (v.kind) {
      case 0: c.code = v.value; break;
      case 1: c.phase = v.value; break;
      case 2: c.doppler = v.value; break;
      case 3: c.strength = v.value; break;
      case 6: c.lossOfLock = v.value; break;
      default:
        if (v.kind >= 50 && v.kind <= 55) c.corr[v.kind - 50] = v.value;
        break;
    }
  }
  return c;
}

// The 2.10 strength digit is the strength divided by 6 in integer arithmetic, clamped to 1..9, and
// blank for 0. For example, 45 gives 7 and 3 gives 1.
std::string Ssi210(double s) {
  if (s == 0.0) return " ";
  int v = decoder::Checked<int>(s) / 6;
  v = std::max(1, std::min(9, v));
  return std::string(1, static_cast<char>('0' + v));
}

// Rounds instead of truncating, so 45 gives 7.5 and then 8 here, where the 2.10 digit gives 7.
std::string Ssi302(double s) {
  if (s == 0.0) return " ";
  double v = std::max(1.0, std::min(9.0, s * 0.16666666666666666));
  // "%.0f" of a value in 1..9: the nearest digit, halves to even as printf rounds them.
  return std::string(1, static_cast<char>('0' + static_cast<int>(std::nearbyint(v))));
}

// Keeps the last decimal digit of the flag, e.g. 12 gives 2; 0 is blank.
std::string Lli210(double v) {
  if (v == 0.0) return " ";
  return decoder::Format("%d", decoder::Checked<int>(v) % 10);
}

// Values above 0 and below 9.5 round to one digit, e.g. 3.4 gives 3. Any other value that prints
// wider than one column, such as 12, becomes 1.
std::string Lli302(double v) {
  if (v == 0.0) return " ";
  if (v > 0.0 && v < 9.5) return std::string(1, static_cast<char>('0' + static_cast<int>(std::nearbyint(v))));
  std::string s = decoder::Format("%.0f", v);
  return s.size() == 1 ? s : std::string("1");  // one column wide
}

}  // namespace

// Builds the whole observation header as one product and returns 1 in every case. Version 1
// selects 3.02 and any other value 2.10. The 2.10 path also fills m_typeCounts, which
// ObservationOutput version 0 reads, so a 2.10 header must come before its epochs.
int CGnssOutputWriter::ObservationHeader(int version, const ObservationTypeTable* types, const char* markerName,
                                         const char* markerNumber, const char* runBy, const char* receiverNumber,
                                         const char* receiverType, const char* receiverVersion,
                                         const char* antennaNumber, const char* antennaType, double approxX,
                                         double approxY, double approxZ, double deltaH, double deltaE, double deltaN,
                                         double interval, const GnssTime& firstObs, const GnssTime& lastObs,
                                         const char* const* comments, int timeSystem, int buildDate) {
  using decoder::Cut;
  std::string out = version == 1 ? "     3.02           OBSERVATION DATA    Mixed(MIXED)        RINEX VERSION / TYPE\n"
                                 : "     2.10           OBSERVATION DATA    M (MIXED)           RINEX VERSION / TYPE\n";
  decoder::UtcNow now = decoder::CurrentUtc();
  std::string date = version == 1 ? decoder::Format("%04d%02d%02d %02d%02d%02d UTC", now.year, now.month, now.day,
                                                    now.hour, now.minute, now.second)
                                  : decoder::Format("%02d-%s-%02d %02d:%02d", now.day, kMonthNames[now.month - 1],
                                                    now.year % 100, now.hour, now.minute);
  // Text fields are cut to their column widths so each label stays at column 61.
  AppendFormat(&out, "%-s%-9d%-20s%-20sPGM / RUN BY / DATE\n", "VidUzoVavuv", buildDate, Cut(runBy, 20).c_str(),
               date.c_str());
  AppendFormat(&out, "%-60sMARKER NAME\n", Cut(markerName, 60).c_str());
  AppendFormat(&out, "%-60sMARKER NUMBER\n", Cut(markerNumber, 60).c_str());
  out += "                                                            OBSERVER / AGENCY  \n";
  AppendFormat(&out, "%-20s%-20s%-20sREC # / TYPE / VERS\n", Cut(receiverNumber, 20).c_str(),
               Cut(receiverType, 20).c_str(), Cut(receiverVersion, 20).c_str());
  AppendFormat(&out, "%-20s%-20s%-20sANT # / TYPE\n", Cut(antennaNumber, 20).c_str(), Cut(antennaType, 20).c_str(), "");
  AppendFormat(&out, "%14.4lf%14.4lf%14.4lf                  APPROX POSITION XYZ \n", approxX, approxY, approxZ);
  AppendFormat(&out, "%14.4lf%14.4lf%14.4lf                  ANTENNA: DELTA H/E/N\n", deltaH, deltaE, deltaN);
  // The INTERVAL line is left out when interval is 0.
  if (interval != 0.0) AppendFormat(&out, "%10.3f%50c%-20s\n", interval, ' ', "INTERVAL");
  const char* system = timeSystem >= 0 && timeSystem <= 4 ? kTimeSystems[timeSystem] : "GPS";
  const GnssTime* times[2] = {&firstObs, &lastObs};
  const char* labels[2] = {"TIME OF FIRST OBS", "TIME OF LAST OBS"};
  for (int i = 0; i < 2; ++i) {
    const GnssTime& t = *times[i];
    // A year of 0 marks the time as unknown, and its line is left out.
    if (t.year == 0) continue;
    AppendFormat(&out, "%6d    %02d    %02d    %02d    %02d%13.7f%5c%3s%9c%-20s\n", t.year, t.month, t.day, t.hour,
                 t.minute, t.second, ' ', system, ' ', labels[i]);
  }
  // A null list writes a default antenna-height comment; a non-null but empty list writes none.
  if (!comments) {
    out += "*** Above antenna height is from mark to PHASE CENTER.      COMMENT\n";
  } else {
    for (int i = 0; comments[i]; ++i) decoder::AppendCommentLines(&out, comments[i], "COMMENT");
  }
  static const ObservationTypeTable kEmpty;
  // A null table yields headers that list no types.
  const ObservationTypeTable& table = types ? *types : kEmpty;
  if (version != 1) {
    out += "     1     1     0                                          WAVELENGTH FACT L1/2\n";
    // 2.10 groups: the counters the epochs of this file write.
    std::memset(m_typeCounts, 0, sizeof m_typeCounts);
    for (const auto& [key, kinds] : table) {
      int group = 0;
      // Maps each key to a group. Group 1 covers GPS key 0, GLONASS 100, any SBAS key and BDS
      // 300..309. Group 2 covers GPS 11, GLONASS 111 and BDS 310..319. Group 5 covers GPS 20..39
      // and BDS 320..329. Every other key is skipped.
      if (key >= 0 && key <= 39) group = key == 0 ? 1 : key == 11 ? 2 : key >= 20 ? 5 : 0;
      else if (key >= 100 && key <= 129) group = key == 100 ? 1 : key == 111 ? 2 : 0;
      else if (key >= 200 && key <= 229) group = 1;
      else if (key >= 300 && key <= 309) group = 1;
      else if (key >= 310 && key <= 319) group = 2;
      else if (key >= 320 && key <= 329) group = 5;
      if (group == 0) continue;
      // Groups 1, 2 and 5 count at bases 0, 3 and 6, and kinds 0..2 raise the code, phase and
      // Doppler counters. For example, GPS key 11 with kinds {0, 1} raises P2 and L2.
      int base = group == 1 ? 0 : group == 2 ? 3 : 6;
      for (int k = 0; k < 3; ++k) m_typeCounts[base + k] += Has(kinds, k) ? 1 : 0;
    }
    int n = 0;
    // Only nonzero counters become types, so several keys in one group still yield one type.
    for (int c : m_typeCounts) n += c != 0;
    AppendFormat(&out, "%6d", n);
    for (int i = 0; i < 9; ++i)
      if (m_typeCounts[i]) AppendFormat(&out, "%6s", kTypes210[i]);
    // Pads the line to 60 columns: with 3 types, 6 + 18 columns are used and 36 spaces follow.
    // Nine types fill the line exactly.
    out.append(60 - 6 * (n + 1), ' ');
    out += "# / TYPES OF OBSERV \n";
  } else {
    // For each system, the first pass counts the types so the count can lead the line, and the
    // second pass writes them. Both passes skip keys without an attribute, so the count matches
    // the types listed.
    for (const SystemRange& s : kSystems) {
      int total = 0;
      for (const auto& [key, kinds] : table) {
        if (key < s.keyLow || key > s.keyHigh || !SignalAttribute(s.offset, key - s.offset)) continue;
        for (int k = 0; k < 3; ++k) total += Has(kinds, k) ? 1 : 0;
      }
      if (total == 0) continue;
      AppendFormat(&out, "%c   %2d", s.letter, total);
      int count = 0, written = 0;
      for (const auto& [key, kinds] : table) {
        if (key < s.keyLow || key > s.keyHigh) continue;
        const char* attribute = SignalAttribute(s.offset, key - s.offset);
        if (!attribute) continue;  // no RINEX name: left out of headers and epochs alike
        // Copies the two characters and the terminator into m_text.
        std::memcpy(m_text, attribute, 3);
        for (int k = 0; k < 3; ++k) {
          if (!Has(kinds, k)) continue;
          // Each type takes four columns: a space, the kind letter and the attribute, e.g. kind 1
          // of 1C gives L1C.
          AppendFormat(&out, " %c%2s", "CLD"[k], m_text);
          ++count;
          ++written;
          // A line holds 13 types (6 + 52 columns), and two spaces bring the label to column 61. A
          // continuation line opens with 6 spaces only when more types follow.
          if (count == 13) {
            out += "  SYS / # / OBS TYPES \n";
            if (written < total) out += "      ";
            count = 0;
          }
        }
      }
      if (count > 0) {
        // Pads a partial line so that 6 + 4 x count + (54 - 4 x count) columns precede the label.
        out.append(54 - 4 * count, ' ');
        out += "SYS / # / OBS TYPES \n";
      }
    }
  }
  out += "                                                            END OF HEADER       \n";
  Commit(out);
  return 1;
}

// Writes one epoch: version 0 as 2.10 text, 1 as 3.02 text, and 2..5 as a raw record. Versions
// outside 0..5 write nothing, and the result is 1 in every case.
int CGnssOutputWriter::ObservationOutput(int version, const ObservationTypeTable* types, const GnssEpoch* epoch,
                                         int options) {
  if (version < 0 || version > 5) return 1;
  // The option bits are stored before the epoch check, so they change even when epoch is null.
  for (int i = 0; i < 8; ++i) m_options[i] = (options >> i) & 1;
  if (!epoch) return 1;
  if (version >= 2) {
    RawObservation(epoch, version);
    return 1;
  }
  static const ObservationTypeTable kEmpty;
  const ObservationTypeTable& table = types ? *types : kEmpty;
  // For 3.02, the table decides the include flags instead of options: a system is included when
  // any key falls in its range. For 2.10, the option bits stand as given.
  if (version == 1) {
    for (const SystemRange& s : kSystems) {
      m_options[s.includeFlag] = 0;
      auto it = table.lower_bound(s.keyLow);
      if (it != table.end() && it->first <= s.keyHigh) m_options[s.includeFlag] = 1;
    }
  }
  const bool correct = m_options[kApplyCorrections] != 0;
  // Satellites of a listed system; numbers of no system are left out.
  std::vector<const SatelliteEpochData*> passing;
  std::vector<std::string> ids;
  for (const auto& [number, sat] : epoch->satellites) {
    SatelliteId id;
    IdentifySatellite(sat.satelliteNumber, &id);
    if (id.system == 0) continue;
    // System 1 maps to GPS, 2 to GLONASS, 3 to Galileo, 4 to SBAS and 5 to QZSS; any other nonzero
    // system is taken as BDS.
    int flag = id.system == 1 ? kIncludeGps : id.system == 2 ? kIncludeGlonass : id.system == 3 ? kIncludeGalileo
               : id.system == 4 ? kIncludeSbas : id.system == 5 ? kIncludeQzss : kIncludeBds;
    if (!m_options[flag]) continue;
    passing.push_back(&sat);
    ids.push_back(id.code);
  }
  const GnssTime& t = epoch->time;
  const int n = static_cast<int>(passing.size());
  // The clock term is written only when there is an offset and corrections are off.
  const bool showClock = epoch->clockOffset != 0.0 && !correct;
  const double clockSeconds = epoch->clockOffset * kInverseLightSpeed;
  std::string out;
  if (version == 0) {
    AppendFormat(&out, "%3d%3d%3d%3d%3d%11.7lf%3d%3d", t.year % 100, t.month, t.day, t.hour, t.minute, t.second, 0, n);
    int onLine = 0;
    bool firstLine = true;
    for (int i = 0; i < n; ++i) {
      // A line holds twelve identifiers, the clock appears only at the end of the first line, and
      // later lines open with 32 spaces. For example, 15 satellites give 12 identifiers and the
      // clock, then a line with 3.
      if (onLine == 12) {
        if (firstLine && showClock) AppendFormat(&out, "%12.9f", clockSeconds);
        out += "\n                                ";
        firstLine = false;
        onLine = 0;
      }
      out += ids[i];
      ++onLine;
    }
    // Pads the last line to 12 identifiers so that a clock written here lands in the same column.
    for (; onLine < 12; ++onLine) out += "   ";
    if (firstLine && showClock) AppendFormat(&out, "%12.9f", clockSeconds);
    out += "\n";
    for (const SatelliteEpochData* sat : passing) {
      // The group-5 code is the first from 20 to 29 in the list.
      int code5 = -1;
      for (const ObservationValue& v : sat->values)
        if (v.signalCode >= 20 && v.signalCode <= 29) {
          code5 = v.signalCode;
          break;
        }
      std::string line;
      int fields = 0;
      for (int i = 0; i < 9; ++i) {
        if (!m_typeCounts[i]) continue;
        // Counters 0..2 read signal 0, 3..5 read signal 11, and 6..8 read the group-5 code. A
        // satellite with no code from 20 to 29 gets blank fields there.
        int code = i < 3 ? 0 : i < 6 ? 11 : code5;
        Collected c = code < 0 ? Collected{} : CollectSignalValues(sat->values, code);
        double doppler = 0.0;
        // Takes the first matching Doppler entry, whereas Collected keeps the last one.
        for (const ObservationValue& v : sat->values)
          if (v.signalCode == code && v.kind == 2) {
            doppler = v.value;
            break;
          }
        switch (i % 3) {
          case 0: {
            // With corrections on, code adds kinds 50, 52 and 54, and phase adds 51, 53 and 55.
            double value = c.code + (correct ? c.corr[0] + c.corr[2] + c.corr[4] : 0.0);
            if (value != 0.0) {
              decoder::AppendFixed(&line, value, 14, 3);
              line += "  ";
            } else {
              line.append(16, ' ');
            }
            break;
          }
          case 1: {
            double value = c.phase + (correct ? c.corr[1] + c.corr[3] + c.corr[5] : 0.0);
            // Phase is followed by two flag columns: loss of lock, then strength.
            std::string flags = Lli210(c.lossOfLock) + Ssi210(c.strength);
            if (value != 0.0) {
              decoder::AppendFixed(&line, value, 14, 3);
              AppendFormat(&line, "%2s", flags.c_str());
            } else {
              line.append(16, ' ');
            }
            break;
          }
          default:
            if (doppler != 0.0) {
              decoder::AppendFixed(&line, doppler, 14, 3);
              line += "  ";
            } else {
              line.append(16, ' ');
            }
            break;
        }
        // Five 16-column fields fit a line, so the nine 2.10 types take two lines.
        if (++fields == 5) {
          line += "\n";
          fields = 0;
        }
      }
      if (fields > 0) line += "\n";
      out += line;
    }
  } else {
    AppendFormat(&out, "> %4d%3d%3d%3d%3d%11.7lf%3d%3d%6s", t.year, t.month, t.day, t.hour, t.minute, t.second, 0, n,
                 "");
    if (showClock) AppendFormat(&out, "%15.12f", clockSeconds);
    out += "\n";
    for (int i = 0; i < n; ++i) {
      const SatelliteEpochData* sat = passing[i];
      out += ids[i];
      // Walks the table in key order, the same order the 3.02 header lists types, so each
      // satellite's fields line up with its system's types. Only keys in the satellite's own
      // system that have an attribute produce fields.
      for (const auto& [key, kinds] : table) {
        const SystemRange* s = RangeOfKey(key);
        if (!s || sat->satelliteNumber < s->numberLow || sat->satelliteNumber > s->numberHigh) continue;
        if (!SignalAttribute(s->offset, key - s->offset)) continue;
        Collected c = CollectSignalValues(sat->values, key - s->offset);
        std::string flags = Lli302(c.lossOfLock) + Ssi302(c.strength);
        if (Has(kinds, 0)) {
          double value = c.code + (correct ? c.corr[0] + c.corr[2] + c.corr[4] : 0.0);
          // The blank test uses the raw code, so a zero code stays blank even when corrections are
          // nonzero.
          if (c.code != 0.0) {
            decoder::AppendFixed(&out, value, 14, 3);
            out += "  ";
          } else {
            out.append(16, ' ');
          }
        }
        if (Has(kinds, 1)) {
          double value = c.phase + (correct ? c.corr[1] + c.corr[3] + c.corr[5] : 0.0);
          if (c.phase != 0.0) {
            decoder::AppendFixed(&out, value, 14, 3);
            out += flags;  // two one-column flags
          } else {
            out.append(16, ' ');
          }
        }
        if (Has(kinds, 2)) {
          if (c.doppler != 0.0) {
            decoder::AppendFixed(&out, c.doppler, 14, 3);
            out += "  ";
          } else {
            out.append(16, ' ');
          }
        }
      }
      out += "\n";
    }
  }
  Commit(out);
  return 1;
}

// Writes an event: kind 0 as 2.10 text, 1 as 3.02 text, and 2..5 as a raw event record. Other
// kinds or a null mark write nothing, and the result is 1 in every case.
int CGnssOutputWriter::EventMarkOutput(int kind, const EventMark* mark) {
  if (kind < 0 || kind > 5 || !mark) return 1;
  std::string text;
  if (kind >= 2) {
    std::vector<std::uint8_t> record;
    AppendEventRecord(*mark, &record);
    Commit(record);
    return 1;
  }
  const GnssTime& t = mark->time;
  std::string time;
  // When week and seconds of week are both zero, the time is written as blanks of the same width.
  if (t.week != 0 || t.secondsOfWeek != 0.0) {
    time = kind == 0 ? decoder::Format("%3d%3d%3d%3d%3d%11.7lf", t.year % 100, t.month, t.day, t.hour, t.minute, t.second)
                     : decoder::Format("> %4d%3d%3d%3d%3d%11.7lf", t.year, t.month, t.day, t.hour, t.minute, t.second);
  } else {
    // A 3.02 event line always starts with ">", time or not.
    time = kind == 0 ? std::string(26, ' ') : ">" + std::string(28, ' ');
  }
  // Flag 2 writes the event line announcing one following record, the kinematic-start comment.
  if (mark->eventFlag == 2) {
    text = time + "  2  1                                 \n";
    text += "               *** Start of Kinematic Data ***              COMMENT \n";
  } else if (mark->eventFlag == 3) {
    // Flag 3 announces 3 following records, or 4 when a position is written; an all-zero position
    // is left out.
    bool noPosition = mark->approxX == 0.0 && mark->approxY == 0.0 && mark->approxZ == 0.0;
    text = time + decoder::Format("  3  %d                                 \n", noPosition ? 3 : 4);
    AppendFormat(&text, "%-60sMARKER NAME         \n", decoder::Cut(mark->markerName, 60).c_str());
    AppendFormat(&text, "%14.4f        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n",
                 mark->antennaHeight);
    if (!noPosition)
      AppendFormat(&text, "%14.4lf%14.4lf%14.4lf                  APPROX POSITION XYZ \n", mark->approxX,
                   mark->approxY, mark->approxZ);
    AppendFormat(&text, "%-3d Number                                                  COMMENT\n", mark->markNumber);
  }
  // Any other flag commits an empty product, which leaves length 0.
  Commit(text);
  return 1;
}
