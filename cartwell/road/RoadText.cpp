/*
 * Wraps the platform's whole-file and splitting helpers, and adds the checks that the road files
 * apply to names, field text and numeric bounds.
 */
#include "road/RoadText.h"

#include <cmath>
#include <cstdio>

#include "platform/CodePage.h"
#include "platform/TextFiles.h"

namespace cartwell::road {

bool FileExists(const CString& path) { return platform::TextFileExists(path); }

bool ReadFileBytes(const CString& path, std::string& bytes) { return platform::ReadWholeFile(path, bytes); }

bool ReplaceFile(const CString& path, const std::string& bytes) { return platform::ReplaceWholeFile(path, bytes); }

std::vector<CString> SplitLines(const CString& text) { return platform::SplitCompleteLines(text); }

std::vector<CString> SplitFields(const CString& line, size_t minCount) {
  return platform::SplitCommaFields(line, minCount);
}

// A comma or line break would split the record into extra fields or lines.
bool IsFieldText(const CString& text) { return text.FindOneOf(u",\r\n") < 0; }

bool IsNameText(const CString& text) {
  // Path separators and ".." are refused so that a name used in a file name stays inside its
  // folder.
  return IsFieldText(text) && text.FindOneOf(u"\\/") < 0 && text.Find(u"..") < 0;
}

// NaN and infinities fail. The bound is inclusive: with a limit of 1e6, 1e6 passes and 1000001
// fails.
bool WithinRoad(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

void AppendAnsi(std::string& out, const CString& line) { out += platform::ToMultiByte(line.str(), CP_ACP); }

}  // namespace cartwell::road
