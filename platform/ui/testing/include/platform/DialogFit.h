// Walks every registered dialog template at the configured screen and
// checks that each window, and each control a user has to reach, lies
// within the screen's work area.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

namespace platform::testing {

struct DialogFit {
  UINT id = 0;
  RECT window{};                     // screen pixels
  std::vector<std::string> faults;  // empty when the dialog fits
};

// Builds each registered template once (a top-level one as a modal dialog,
// a child one inside a host window the size of the work area). When
// screenshotFolder is not empty each dialog's picture goes there as
// dialog_<id>_<w>x<h>.png.
std::vector<DialogFit> WalkDialogTemplates(const std::string& screenshotFolder = std::string());

}  // namespace platform::testing
