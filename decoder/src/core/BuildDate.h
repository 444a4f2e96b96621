#pragma once

namespace decoder {

inline constexpr const char* kVersionText = "03.03.20140313.";
inline constexpr int kFixedVersion = 20140318;

// yyyymmdd from a date text "Mmm dd yyyy"; the month is 0 when its name is
// not one of "Jan" .. "Dec".
int DateNumberFromText(const char* text);
// The number of this build's own date.
int BuildDateNumber();

}  // namespace decoder
