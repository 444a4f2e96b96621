/*
 * Polls the X session's window list, with a 30 s limit on each wait. It also reads and parses what
 * a child program printed to a file.
 */
#include "support/XWindows.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace uitest {

namespace pt = platform::testing;

bool ShowsOnly(pt::XSession& x, std::vector<std::string> windows) {
  return x.WaitOnlyWindows(std::move(windows), 30000);
}

bool Gone(pt::XSession& x, const std::string& window) {
  return pt::PollUntil(
      [&] {
        const std::vector<std::string> shown = x.Windows();
        // Compares whole window names, so a window whose name only contains the text does not
        // count as shown.
        return std::find(shown.begin(), shown.end(), window) == shown.end();
      },
      30000);
}

std::string ReadPrinted(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool PrintedLine(const std::string& out, const std::string& words, std::vector<long>* values) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // rfind from position 0 matches only at the start of the line.
    if (line.rfind(words, 0) != 0) continue;
    if (values) {
      // Cleared first, so only this line's numbers remain in values.
      values->clear();
      std::istringstream l(line.substr(words.size()));
      // Reads whitespace-separated integers after the words and stops at the first token that is
      // not one.
      for (long v; l >> v;) values->push_back(v);
    }
    return true;
  }
  return false;
}

}  // namespace uitest
