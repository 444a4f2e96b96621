// Whole-file text helpers shared by the libraries and the program: reads by
// device path, writes that replace a file only once the new one is complete,
// and the line and comma-field splitting of the suite's text files.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

namespace platform {

// True when the device path names an existing regular file.
bool TextFileExists(const CString& path);

// The whole file as bytes; false when it does not exist or cannot be read.
bool ReadWholeFile(const CString& path, std::string& bytes);

// Writes the bytes to a temporary file beside the target and renames it over
// the target; false (and the target untouched) on any failure.
bool ReplaceWholeFile(const CString& path, const std::string& bytes);

// Lines of a text: a line ends at LF, or at CR where no LF is left; each line
// is cut at its first CR; the text after the last line break is a line too.
std::vector<CString> SplitTextLines(const CString& text);

// The same lines, but only those a line break ends: the text after the last
// break (a record cut off in the middle of its writing) is not a line. It is
// handed to `rest` when asked for, empty when the text ends with a break.
std::vector<CString> SplitCompleteLines(const CString& text, CString* rest = nullptr);

// Fields of a line split at commas, at least `minCount` of them (missing ones
// empty).
std::vector<CString> SplitCommaFields(const CString& line, size_t minCount);

}  // namespace platform
