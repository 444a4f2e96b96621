// Small hand-written DXF drawings for the import tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/CodePage.h"

namespace dxftest {

// Groups as "code\nvalue\n" lines.
inline std::string Groups(const std::vector<std::pair<std::string, std::string>>& groups) {
  // Each group is two lines, code then value, each ended by "\n" alone. The pairs stay in the
  // order given.
  std::string out;
  for (const auto& g : groups) out += g.first + "\n" + g.second + "\n";
  return out;
}

// X and Y are the drawing's axes. std::to_string writes six decimals, so 1.5 becomes "1.500000".
// extra lands after $EXTMAX, and $LIMMIN follows, so the extents are never the header's last
// variable.
inline std::string Header(double minX = 0, double minY = 0, double maxX = 100, double maxY = 100,
                          const std::string& extra = "") {
  return Groups({{"0", "SECTION"},
                 {"2", "HEADER"},
                 {"9", "$EXTMIN"},
                 {"10", std::to_string(minX)},
                 {"20", std::to_string(minY)},
                 {"9", "$EXTMAX"},
                 {"10", std::to_string(maxX)},
                 {"20", std::to_string(maxY)}}) +
         extra + Groups({{"9", "$LIMMIN"}, {"10", "0"}, {"20", "0"}, {"0", "ENDSEC"}});
}

// A complete ENTITIES section followed by EOF; body may be empty.
inline std::string Entities(const std::string& body) {
  return Groups({{"0", "SECTION"}, {"2", "ENTITIES"}}) + body + Groups({{"0", "ENDSEC"}, {"0", "EOF"}});
}

// One LAYER entry per pair, with flags 0 and the given colour in group 62, inside a TABLES section
// meant to go before the entities.
inline std::string Layers(const std::vector<std::pair<std::string, int>>& layers) {
  std::string out = Groups({{"0", "SECTION"}, {"2", "TABLES"}, {"0", "TABLE"}, {"2", "LAYER"}});
  for (const auto& l : layers) out += Groups({{"0", "LAYER"}, {"2", l.first}, {"70", "0"}, {"62", std::to_string(l.second)}});
  return out + Groups({{"0", "ENDTAB"}, {"0", "ENDSEC"}});
}

inline std::filesystem::path Write(const std::filesystem::path& p, const std::string& text) {
  // Binary mode keeps "\n" as written on every platform. The path is returned so a call can feed
  // PathText directly.
  std::ofstream out(p, std::ios::binary);
  out << text;
  return p;
}

// The path is converted from UTF-8 so that non-ASCII names reach CString.
inline CString PathText(const std::filesystem::path& p) { return CString(platform::FromUtf8(p.string()).c_str()); }

}  // namespace dxftest
