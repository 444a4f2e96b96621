// Text files of the design libraries: whole-file reads in the ANSI code page,
// line and field splitting, and writes that replace a file only once the new
// one is complete.
#pragma once

#include <string>
#include <vector>

#include "platform/afx.h"

namespace design {

// The whole file as text converted from the ANSI code page; false when it
// does not exist or cannot be read.
bool ReadAnsiText(const CString& path, CString& text);

// Writes the bytes to a temporary file beside the target and renames it over
// the target; false (and the target untouched) on any failure.
bool ReplaceFile(const CString& path, const std::string& bytes);

// Lines of a text: a line ends at LF, or at CR where no LF is left; each line
// is cut at its first CR. The text after the last line break is a record cut
// off before its end and is not a line; it is handed to `rest` when asked for.
std::vector<CString> SplitLines(const CString& text, CString* rest = nullptr);

// Fields of a line split at commas, at least `minCount` of them (missing
// ones empty).
std::vector<CString> SplitFields(const CString& line, size_t minCount);

// One line of text appended in the ANSI code page.
void AppendAnsi(std::string& out, const CString& line);

bool FileExists(const CString& path);

}  // namespace design
