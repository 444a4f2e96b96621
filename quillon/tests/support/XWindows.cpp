#include "support/XWindows.h"

#include <algorithm>

namespace uitest {

namespace pt = platform::testing;

bool ShowsOnly(pt::XSession& x, std::vector<std::string> windows) {
  std::sort(windows.begin(), windows.end());
  return pt::PollUntil(
      [&] {
        std::vector<std::string> shown = x.Windows();
        std::sort(shown.begin(), shown.end());
        return shown == windows;
      },
      30000);
}

bool Gone(pt::XSession& x, const std::string& window) {
  return pt::PollUntil(
      [&] {
        const std::vector<std::string> shown = x.Windows();
        return std::find(shown.begin(), shown.end(), window) == shown.end();
      },
      30000);
}

}  // namespace uitest
