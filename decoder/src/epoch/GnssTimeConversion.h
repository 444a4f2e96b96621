// GPS time to calendar and the leap-second table.
#pragma once

#include <cstdio>
#include <filesystem>

#include "decoder/DecoderApi.h"

namespace decoder {

// Fills the calendar fields of t from its week and secondsOfWeek (same time
// scale, no leap seconds). Seconds of week are rounded once to 1e-7 s and
// carried, so a value a hair below a full minute never gives hour 24 or a
// negative second. Always 1.
int GpsTimeToCalendar(GnssTime* t);

// Julian date of a GPS week and second.
double GpsJulianDate(int week, double secondsOfWeek);

// GPS - UTC in seconds from a table of Julian dates (noon of the last day
// before each leap second). Entry i opens the interval of i + 2 seconds; the
// first 0.0 ends the table and a date past the last interval gives the
// number of entries.
int LeapSecondsAt(const double* table, int week, double secondsOfWeek);

// Clears the 100 entries and writes the built-in dates; returns their count.
int FillBuiltInLeapTable(double* table);

// Reads "leap.sec": two header lines, then one Julian date per line into
// entries 0, 1, ... (at most 99); a line that is not a number gives 0.0 and
// so ends the table. Lines are read 253 characters at a time. Opened
// read-only. Returns the number of values read, -1 when it did not open.
int LoadLeapSecondFile(const std::filesystem::path& path, double* table);

}  // namespace decoder
