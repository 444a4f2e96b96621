/*
 * Parses RINEX observation text into a map from (epoch, satellite) to observations by type.
 * ReadRinexAsWritten first collects the header's type lists. It then walks the epochs in either
 * the 3.02 layout (a '>' line, then one line per satellite) or the 2.1x layout (satellites listed
 * on the epoch line and its continuations, then fixed 80-column value lines). ReadRinex rewrites
 * each epoch key through NormalTime, so both versions give the same time text for the same
 * instant.
 */
#include "support/RinexReader.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace decodertest {

namespace {

// Reads a RINEX 2.1x or 3.02 observation file; types are keyed by their
// first two characters ("C1", "L1", "D1", "S1").
Observations ReadRinexAsWritten(const std::string& text, size_t typeChars) {
  Observations out;
  std::istringstream in(text);
  std::string line;
  bool three = false;
  std::vector<std::string> types2;
  std::map<char, std::vector<std::string>> types3;
  char system = 0;
  while (std::getline(in, line)) {
    // Header labels start at column 60; shorter lines have no label.
    const std::string label = line.size() > 60 ? line.substr(60) : "";
    // The version digit at column 5 chooses the 3.x parsing; any other digit falls through to the
    // 2.x layout.
    if (label.rfind("RINEX VERSION", 0) == 0) three = line[5] == '3';
    if (label.rfind("# / TYPES OF OBSERV", 0) == 0) {
      std::istringstream s(line.substr(6, 54));
      for (std::string t; s >> t;) types2.push_back(t.substr(0, 2));
    }
    if (label.rfind("SYS / # / OBS TYPES", 0) == 0) {
      // A continuation line starts with a blank and keeps the system letter of the line before it.
      if (line[0] != ' ') system = line[0];
      std::istringstream s(line.substr(7, 53));
      // Type names are cut to typeChars characters. With 2, the types C1C and C1W both key as C1,
      // so the later one overwrites the earlier for the same satellite.
      for (std::string t; s >> t;) types3[system].push_back(t.substr(0, typeChars));
    }
    if (label.rfind("END OF HEADER", 0) == 0) break;
  }
  auto field = [](const std::string& l, size_t i, Observation* o) {
    // Field i spans 16 columns: 14 for the value, then the loss-of-lock and signal-strength flags.
    // A line too short for the value, or a blank value, gives no observation.
    if (l.size() < i * 16 + 14) return false;
    const std::string f = l.substr(i * 16, 14);
    if (f.find_first_not_of(' ') == std::string::npos) return false;
    o->value = std::stod(f);
    o->lli = l.size() > i * 16 + 14 ? l[i * 16 + 14] : ' ';
    o->ssi = l.size() > i * 16 + 15 ? l[i * 16 + 15] : ' ';
    return true;
  };
  while (std::getline(in, line)) {
    if (three) {
      if (line.empty() || line[0] != '>') continue;
      const std::string time = line.substr(2, 27);
      // The satellite count sits at columns 32-34 of the epoch line.
      const int count = std::stoi(line.substr(32, 3));
      for (int s = 0; s < count && std::getline(in, line); ++s) {
        const std::string sat = line.substr(0, 3);
        const std::string rest = line.substr(3);
        // A satellite whose system had no type list gets an empty list here, and so yields no
        // observations.
        const auto& types = types3[sat[0]];
        for (size_t t = 0; t < types.size(); ++t) {
          Observation o;
          if (field(rest, t, &o)) out[{time, sat}][types[t]] = o;
        }
      }
    } else {
      if (line.size() < 32) continue;
      // Any epoch flag other than 0 or 1 marks an event. The count field then gives the number of
      // lines to skip.
      if (line[28] != '0' && line[28] != '1') {  // an event: its lines follow
        for (int i = std::stoi(line.substr(29, 3)); i > 0 && std::getline(in, line); --i) {
        }
        continue;
      }
      // Two-digit year as four digits, like the 3.02 epoch line.
      std::ostringstream time;
      // For example, the year 08 becomes 2008; the rest of the epoch fields follow unchanged.
      time << 2000 + std::stoi(line.substr(1, 2)) << line.substr(3, 24);
      const int count = std::stoi(line.substr(29, 3));
      // A line holds up to 12 satellites in 36 columns; more continue at column 32 of the
      // following lines.
      std::string sats = line.substr(32, 36);
      while (static_cast<int>(sats.size()) < count * 3 && std::getline(in, line)) sats += line.substr(32, 36);
      for (int s = 0; s < count; ++s) {
        std::string sat = sats.substr(s * 3, 3);
        // A blank system letter means GPS and a blank tens digit becomes 0, so "  5" becomes
        // "G05".
        if (sat[0] == ' ') sat[0] = 'G';
        if (sat[1] == ' ') sat[1] = '0';
        std::string values;
        // Each line holds five values, so 7 types take (7+4)/5 = 2 lines. Lines are padded to 80
        // columns so that field offsets run straight across line breaks.
        for (size_t k = 0; k < (types2.size() + 4) / 5 && std::getline(in, line); ++k) {
          line.resize(80, ' ');
          values += line;
        }
        for (size_t t = 0; t < types2.size(); ++t) {
          Observation o;
          if (field(values, t, &o)) out[{time.str(), sat}][types2[t]] = o;
        }
      }
    }
  }
  return out;
}

// "2008 05 26 05 59 29.9990000" and "2008  5 26  5 59 29.9990000" alike.
std::string NormalTime(const std::string& t) {
  std::istringstream s(t);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  s >> y >> mo >> d >> h >> mi >> sec;
  char buf[40];
  // Seconds are kept to milliseconds, so "2008  5 26  5 59 29.9990000" gives "2008-05-26
  // 05:59:29.999".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%06.3f", y, mo, d, h, mi, sec);
  return buf;
}

}  // namespace

Observations ReadRinex(const std::string& text, size_t typeChars) {
  Observations out;
  // Epochs that normalize to the same text merge here, and the later one overwrites the earlier.
  for (const auto& [key, v] : ReadRinexAsWritten(text, typeChars)) out[{NormalTime(key.first), key.second}] = v;
  return out;
}

}  // namespace decodertest
