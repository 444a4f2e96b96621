// Text files of the road designs: whole-file reads in the ANSI code page,
// line and field splitting, and writes that replace a file only once the new
// one is complete. Internal to the road geometry.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

namespace cartwell::road {

bool FileExists(const CString& path);

// The whole file as bytes; false when it does not exist or cannot be read.
bool ReadFileBytes(const CString& path, std::string& bytes);

// Writes the bytes to a temporary file beside the target and renames it over
// the target; false (and the target untouched) on any failure.
bool ReplaceFile(const CString& path, const std::string& bytes);

// Lines of a text: a line ends at LF, or at CR where no LF follows; a CR
// before the LF is cut. The text after the last line break is a record cut
// off before its end and is not read.
std::vector<CString> SplitLines(const CString& text);

// Fields of a line split at commas; at least `minCount` fields (missing ones
// empty).
std::vector<CString> SplitFields(const CString& line, size_t minCount);

// Text that may stand in a comma-separated field of one line.
bool IsFieldText(const CString& text);
// A name that may also become part of a file name.
bool IsNameText(const CString& text);

// What a road can be: values outside these bounds (and values that are not
// finite) are refused by the readers and writers, so that no computation or
// number format ever sees them. Coordinates, heights and stations: |v| <= 1e8 m;
// lengths of elements and spirals: |v| <= 1e6 m; radii: |v| <= 1e8 m;
// azimuths: |v| <= 1e4 degrees.
constexpr double kRoadMaxCoordinate = 1e8;
constexpr double kRoadMaxLength = 1e6;
constexpr double kRoadMaxRadius = 1e8;
constexpr double kRoadMaxDegrees = 1e4;
bool WithinRoad(double v, double limit);

// One line of text appended in the ANSI code page.
void AppendAnsi(std::string& out, const CString& line);

}  // namespace cartwell::road
