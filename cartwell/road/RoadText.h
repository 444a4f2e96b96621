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
// before the LF is cut; the text after the last line break is a line too.
std::vector<CString> SplitLines(const CString& text);

// Fields of a line split at commas; at least `minCount` fields (missing ones
// empty).
std::vector<CString> SplitFields(const CString& line, size_t minCount);

// Text that may stand in a comma-separated field of one line.
bool IsFieldText(const CString& text);
// A name that may also become part of a file name.
bool IsNameText(const CString& text);

// One line of text appended in the ANSI code page.
void AppendAnsi(std::string& out, const CString& line);

}  // namespace cartwell::road
