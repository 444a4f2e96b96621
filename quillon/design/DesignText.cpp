/*
 * Routes the design libraries' text file work to the platform layer, with reads decoded from and
 * appends encoded to the ANSI code page (CP_ACP).
 */
#include "design/DesignText.h"

#include "platform/CodePage.h"
#include "platform/TextFiles.h"

namespace design {

bool FileExists(const CString& path) { return platform::TextFileExists(path); }

bool ReadAnsiText(const CString& path, CString& text) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  // Assigned only after the whole file was read, so a failed read leaves text unchanged.
  text = CString(platform::FromMultiByte(bytes, CP_ACP));
  return true;
}

bool ReplaceFile(const CString& path, const std::string& bytes) { return platform::ReplaceWholeFile(path, bytes); }

std::vector<CString> SplitLines(const CString& text, CString* rest) {
  return platform::SplitCompleteLines(text, rest);
}

std::vector<CString> SplitFields(const CString& line, size_t minCount) {
  return platform::SplitCommaFields(line, minCount);
}

void AppendAnsi(std::string& out, const CString& line) { out += platform::ToMultiByte(line.str(), CP_ACP); }

}  // namespace design
