// RINEX 2.10 (one system per file) and 3.02 (mixed) navigation text.
#include <cstring>

#include "writers/OutputWriter.h"
#include "writers/TextFormat.h"

using decoder::AppendFormat;

namespace {

// Indexed with month minus one, so the clock's month must be 1..12.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* const kVersionLines[5] = {
    "     2.10           NAVIGATION DATA     G: GPS              RINEX VERSION / TYPE\n",
    "     2.10           GLONASS NAVMESS DATAR: GLONASS          RINEX VERSION / TYPE\n",
    "     2.10           NAVIGATION DATA     C: BDS              RINEX VERSION / TYPE\n",
    "     2.10           NAVIGATION DATA     E: Galileo          RINEX VERSION / TYPE\n",
    "     3.02           NAVIGATION DATA     M: Mixed            RINEX VERSION / TYPE\n",
};

// Formats four values into the writer's number slots, left to right; false
// when one cannot be written.
bool FillSlots(CGnssOutputWriter* w, const double (&v)[4], int width, int digits) {
  // Stops at the first field that fails, so the slots after it keep what an earlier call left
  // there.
  for (int i = 0; i < 4; ++i)
    if (!decoder::FormatDField(v[i], width, digits, w->m_numbers[i], sizeof w->m_numbers[i])) return false;
  return true;
}

// Writes one continuation line: the indent, four 19-column fields with 11 digits each, and a
// trailing space. If any field fails, nothing is appended, but the lines already in out stay.
bool AppendLine4(CGnssOutputWriter* w, std::string* out, const char* indent, double a, double b, double c, double d) {
  double v[4] = {a, b, c, d};
  if (!FillSlots(w, v, 19, 11)) return false;
  AppendFormat(out, "%s%s%s%s%s \n", indent, w->m_numbers[0], w->m_numbers[1], w->m_numbers[2], w->m_numbers[3]);
  return true;
}

// Fills slots 0..2 with the three clock terms for the epoch line. The zero placed in slot 3 is
// never printed.
bool ClockFields(CGnssOutputWriter* w, double a, double b, double c) {
  double v[4] = {a, b, c, 0.0};
  return FillSlots(w, v, 19, 11);
}

enum class NavSystem { None, Gps, Bds, Galileo, Qzss };

// Picks the system from the satellite number range, e.g. 170 is BDS and 1030 is Galileo. Numbers
// 1281..1285 count as QZSS only when withQzss is set, so 2.10 records reject them.
NavSystem SystemOf(int n, bool withQzss) {
  if (n >= 1 && n <= 32) return NavSystem::Gps;
  if (n >= 161 && n <= 197) return NavSystem::Bds;
  if (n >= 1025 && n <= 1075) return NavSystem::Galileo;
  if (withQzss && n >= 1281 && n <= 1285) return NavSystem::Qzss;
  return NavSystem::None;
}

// Subtracts the range base to get the number within the system: 170 gives 10, 1030 gives 6 and
// 1283 gives 3. GPS numbers pass through unchanged.
int RinexNumber(int n) {
  if (n >= 161 && n <= 197) return n - 160;
  if (n >= 1025 && n <= 1075) return n - 1024;
  if (n >= 1281 && n <= 1285) return n - 1280;
  return n;
}

// Seven continuation lines of a GPS/BDS/Galileo/QZSS record.
bool Continuation(CGnssOutputWriter* w, std::string* out, const char* indent, const GnssEphemeris& e, NavSystem sys,
                  bool v302) {
  // For Galileo, the data-sources field packs the clock flag into bits 8 and 9 and adds the bit of
  // the signal index. For example, flag 1 and signal 0 give (1|2)<<8 | 1 = 769. Other systems
  // write 0.
  double sources = 0.0;
  if (sys == NavSystem::Galileo) {
    int g = e.galileoClockFlag;
    // A signal index outside 0..30 adds no bit, which keeps the shift within an unsigned int.
    unsigned signalBit = e.galileoSignal >= 0 && e.galileoSignal < 31 ? 1u << e.galileoSignal : 0u;
    sources = static_cast<double>(((static_cast<unsigned>(g) | (static_cast<unsigned>(g) << 1)) << 8) | signalBit);
  }
  // Only 3.02 BDS records shift the week, e.g. 2200 becomes 844. 2.10 records and the other
  // systems write e.week as it is.
  double week = (v302 && sys == NavSystem::Bds) ? e.week - 1356 : e.week;
  double health = static_cast<double>(e.health);
  // These five lines are shared by every system. && stops at the first line that fails, and the
  // caller then discards out.
  bool ok = AppendLine4(w, out, indent, e.iode, e.crs, e.deltaN, e.m0) &&
            AppendLine4(w, out, indent, e.cuc, e.e, e.cus, e.sqrtA) &&
            AppendLine4(w, out, indent, e.toe, e.cic, e.omega0, e.cis) &&
            AppendLine4(w, out, indent, e.i0, e.crc, e.omega, e.omegaDot) &&
            AppendLine4(w, out, indent, e.idot, sources, week, 0.0);
  if (!ok) return false;
  // The last two lines differ by system. GPS and QZSS put IODC in the fourth field. BDS puts tgd2
  // there and moves iodc next to the transmission time. Galileo, the remaining case, writes tgd2
  // and nothing after the transmission time.
  if (sys == NavSystem::Gps || sys == NavSystem::Qzss) {
    return AppendLine4(w, out, indent, e.accuracy, health, e.tgd, e.iodc) &&
           AppendLine4(w, out, indent, e.transmissionTime, 0.0, 0.0, 0.0);
  }
  if (sys == NavSystem::Bds) {
    return AppendLine4(w, out, indent, e.accuracy, health, e.tgd, e.tgd2) &&
           AppendLine4(w, out, indent, e.transmissionTime, e.iodc, 0.0, 0.0);
  }
  return AppendLine4(w, out, indent, e.accuracy, health, e.tgd, e.tgd2) &&
         AppendLine4(w, out, indent, e.transmissionTime, 0.0, 0.0, 0.0);
}

// Writes three lines of position, velocity and acceleration, each scaled by 0.001 (12345678
// becomes 12345.678). The fourth column carries health, then frequency number, then age.
bool GlonassLines(CGnssOutputWriter* w, std::string* out, const char* indent, const GlonassEphemeris& g) {
  return AppendLine4(w, out, indent, g.x * 0.001, g.vx * 0.001, g.ax * 0.001, g.health) &&
         AppendLine4(w, out, indent, g.y * 0.001, g.vy * 0.001, g.ay * 0.001, g.frequencyNumber) &&
         AppendLine4(w, out, indent, g.z * 0.001, g.vz * 0.001, g.az * 0.001, g.age);
}

// Casts values for the %u conversions; a negative value becomes a large unsigned number.
unsigned U(int v) { return static_cast<unsigned>(v); }

}  // namespace

// Builds the whole header as one product: version line, program line, optional ionosphere lines,
// comments and END OF HEADER. Returns Commit's result, or 0 for an unknown kind or an ionosphere
// value that cannot be formatted.
int CGnssOutputWriter::NavigationHeader(int kind, const double* ionAlpha, const double* ionBeta,
                                        const char* const* comments, const char* runBy, int buildDate) {
  if (kind < 0 || kind > 4) return 0;
  std::string out = kVersionLines[kind];
  decoder::UtcNow now = decoder::CurrentUtc();
  // Kind 4 gets year-month-day, the time with seconds, and UTC. The 2.10 kinds get day, month name
  // and two-digit year, with the time to the minute.
  std::string date = kind == 4 ? decoder::Format("%04d%02d%02d %02d%02d%02d UTC", now.year, now.month, now.day,
                                                 now.hour, now.minute, now.second)
                               : decoder::Format("%02d-%s-%02d %02d:%02d", now.day, kMonthNames[now.month - 1],
                                                 now.year % 100, now.hour, now.minute);
  AppendFormat(&out, "%-s%-9d%-20s%-20sPGM / RUN BY / DATE\n", "VidUzoVavuv", buildDate,
               decoder::Cut(runBy, 20).c_str(), date.c_str());
  const double* ion[2] = {ionAlpha, ionBeta};
  for (int i = 0; i < 2; ++i) {
    // A null array leaves its line out; a non-null array must hold at least four values.
    if (!ion[i]) continue;
    double v[4] = {ion[i][0], ion[i][1], ion[i][2], ion[i][3]};
    // Ionosphere values use 12-column fields with 3 digits, narrower than the 19-column record
    // fields.
    if (!FillSlots(this, v, 12, 3)) return 0;
    if (kind == 4)
      AppendFormat(&out, "%s%s%s%s%s       IONOSPHERIC CORR \n", i == 0 ? "GPSA " : "GPSB ", m_numbers[0],
                   m_numbers[1], m_numbers[2], m_numbers[3]);
    else
      AppendFormat(&out, "  %s%s%s%s          %s\n", m_numbers[0], m_numbers[1], m_numbers[2], m_numbers[3],
                   i == 0 ? "ION ALPHA " : "ION BETA ");
  }
  // comments is a null-terminated list; a null list writes no comment lines.
  for (int i = 0; comments && comments[i]; ++i) decoder::AppendCommentLines(&out, comments[i], "COMMENT");
  out += "                                                            END OF HEADER       \n";
  return Commit(out);
}

// Dispatches on type. Types 0, 2 and 3 write a 2.10 GPS, BDS or Galileo record, 1 a 2.10 GLONASS
// record, 4 a 3.02 mixed record and 6 the raw ephemeris records. Other types, missing input or an
// unknown satellite return 0 and leave the area untouched.
int CGnssOutputWriter::NavigationRecord(int type, const GnssEphemeris* eph, const GlonassEphemeris* glo) {
  std::string out;
  switch (type) {
    case 0:
    case 2:
    case 3: {
      if (!eph) return 0;
      // The satellite number picks the system, not the type. So any GPS, BDS or Galileo ephemeris
      // is accepted under types 0, 2 and 3, but QZSS is not.
      NavSystem sys = SystemOf(eph->satellite, false);
      if (sys == NavSystem::None) return 0;
      const GnssTime& t = eph->clockTime;
      if (!ClockFields(this, eph->af0, eph->af1, eph->af2)) return 0;
      // Galileo epoch lines use a four-digit year and whole seconds; the others use a two-digit
      // year and seconds with one decimal.
      if (sys == NavSystem::Galileo)
        AppendFormat(&out, "%02u %04u %2u %2u %2u %2u %02.0f%s%s%s \n", U(RinexNumber(eph->satellite)), U(t.year),
                     U(t.month), U(t.day), U(t.hour), U(t.minute), t.second, m_numbers[0], m_numbers[1], m_numbers[2]);
      else
        AppendFormat(&out, "%2u %02u%3u%3u%3u%3u%5.1lf%s%s%s \n", U(RinexNumber(eph->satellite)), U(t.year % 100),
                     U(t.month), U(t.day), U(t.hour), U(t.minute), t.second, m_numbers[0], m_numbers[1], m_numbers[2]);
      if (!Continuation(this, &out, "   ", *eph, sys, false)) return 0;
      return Commit(out);
    }
    case 1: {
      if (!glo) return 0;
      const GnssTime& t = glo->epochTime;
      // Slots above 37 are reduced by 37, e.g. 40 becomes 3; smaller slots are written as they
      // are.
      int slot = glo->slot > 37 ? glo->slot - 37 : glo->slot;
      if (!ClockFields(this, -glo->tauN, glo->gammaN, glo->frameTime)) return 0;
      AppendFormat(&out, "%2u %02u%3u%3u%3u%3u%5.1lf%s%s%s \n", U(slot), U(t.year % 100), U(t.month), U(t.day),
                   U(t.hour), U(t.minute), t.second, m_numbers[0], m_numbers[1], m_numbers[2]);
      if (!GlonassLines(this, &out, "   ", *glo)) return 0;
      return Commit(out);
    }
    case 4: {
      // Either input or both may go into one product, the ephemeris record first. A missing
      // ephemeris, or one with an unknown satellite, is skipped rather than rejected.
      if (eph) {
        NavSystem sys = SystemOf(eph->satellite, true);
        if (sys != NavSystem::None) {
          const char letter = sys == NavSystem::Gps ? 'G' : sys == NavSystem::Qzss ? 'J' : sys == NavSystem::Galileo ? 'E' : 'C';
          const GnssTime& t = eph->clockTime;
          if (!ClockFields(this, eph->af0, eph->af1, eph->af2)) return 0;
          AppendFormat(&out, "%c%02u %04u %2u %2u %2u %2u %02.0f%s%s%s \n", letter, U(RinexNumber(eph->satellite)),
                       U(t.year), U(t.month), U(t.day), U(t.hour), U(t.minute), t.second, m_numbers[0], m_numbers[1],
                       m_numbers[2]);
          if (!Continuation(this, &out, "    ", *eph, sys, true)) return 0;
        }
      }
      // GLONASS is written only for slots of 37 and up, numbered slot minus 37.
      if (glo && glo->slot >= 37) {
        const GnssTime& t = glo->epochTime;
        if (!ClockFields(this, -glo->tauN, glo->gammaN, glo->frameTime)) return 0;
        AppendFormat(&out, "R%02u %04u %2u %2u %2u %2u %02.0f%s%s%s \n", U(glo->slot - 37), U(t.year), U(t.month),
                     U(t.day), U(t.hour), U(t.minute), t.second, m_numbers[0], m_numbers[1], m_numbers[2]);
        if (!GlonassLines(this, &out, "    ", *glo)) return 0;
      }
      // Commits even an empty product, which leaves length 0, and returns 1 whatever Commit
      // returns.
      Commit(out);
      return 1;
    }
    case 6:
      return RawEphemerides(eph, glo);
    default:
      return 0;
  }
}
