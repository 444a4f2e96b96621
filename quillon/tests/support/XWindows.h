// Waiting on a program's windows on the virtual X display, for the tests
// that drive Quillon's dialogs with xdotool.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/XSession.h"

namespace uitest {

// True once the program shows exactly these windows (a list that is still
// closing would take the next click).
bool ShowsOnly(platform::testing::XSession& x, std::vector<std::string> windows);
// True once the window is no longer shown.
bool Gone(platform::testing::XSession& x, const std::string& window);

// What a child program printed to its file, whole.
std::string ReadPrinted(const std::filesystem::path& p);
// Whether the output has a line that starts with the words; the numbers
// after the words of the first such line go to values.
bool PrintedLine(const std::string& out, const std::string& words, std::vector<long>* values = nullptr);

}  // namespace uitest
