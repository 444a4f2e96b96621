/*
 * Reads test inputs from disk and turns them into values: a shared receiver log with its comment
 * lines removed, the fixes an NMEA parser produces, the numbers in free text, and the raw bytes of
 * a host file. DecodeFixes passes the parser one line at a time and checks for a position after
 * each line.
 */
#include "RecordTestSupport.h"

#include <fstream>
#include <sstream>

#include "satwire/GPSParse_NMEA.h"

namespace recordtest {


std::string SharedLog(const char* name) {
  // If the file cannot be opened, the first getline fails and the function returns an empty
  // string.
  std::ifstream in(std::filesystem::path(SUITE_SHARED_DATA) / "gpsd" / name, std::ios::binary);
  std::string line, out;
  // Blank lines and lines starting with '#' are dropped, and each kept line gets its "\n" back.
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

std::vector<CGPSPositionData> DecodeFixes(const std::string& bytes) {
  CGPSParse_NMEA parser;
  std::vector<CGPSPositionData> fixes;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    // Each slice keeps its newline; a last line with no newline runs to the end of the bytes.
    end = end == std::string::npos ? bytes.size() : end + 1;
    parser.Process(reinterpret_cast<const BYTE*>(bytes.data() + pos), static_cast<int>(end - pos));
    pos = end;
    if (!parser.IsHavingPosData()) continue;
    CGPSPositionData d;
    if (parser.GetGPSData(d, 0)) fixes.push_back(d);
  }
  return fixes;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    try {
      size_t used = 0;
      const double v = std::stod(word, &used);
      // Only words that parse in full are counted: "12.5" gives 12.5, but "12m" is skipped because
      // stod stops after two characters; words stod rejects throw and are caught.
      if (used == word.size()) out.push_back(v);
    } catch (...) {
    }
  }
  return out;
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace recordtest
