#include "MapText.h"

#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "platform/File.h"

namespace cartwell {

int WideToMultiByte(const char16_t* text, char* buffer, int size) {
  if (!text || !buffer || size <= 0) return -1;
  const std::string bytes = platform::ToMultiByte(std::u16string_view(text), CP_ACP);
  if (static_cast<int>(bytes.size()) + 1 > size) return -1;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

char* ToMultiByte(CString text, UINT codePage) {
  const std::string bytes = platform::ToMultiByte(std::u16string_view(text.GetString(), text.GetLength()), codePage);
  char* out = new (std::nothrow) char[bytes.size() + 1];
  if (!out) return nullptr;
  std::memcpy(out, bytes.data(), bytes.size());
  out[bytes.size()] = '\0';
  return out;
}

void AppendTextFile(CString name, CString text, BOOL bNew) {
  const CString path = CString(u"\\Application Data\\") + name;
  const bool exists = GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
  CFile file;
  UINT flags = CFile::modeWrite | CFile::typeBinary;
  if (!exists || bNew) flags |= CFile::modeCreate;
  try {
    if (!file.Open(path, flags)) return;
    if (exists && !bNew) file.SeekToEnd();
    // Sized from the converted text: Chinese characters take two bytes.
    const std::string bytes = platform::ToMultiByte(std::u16string_view(text.GetString(), text.GetLength()), CP_ACP);
    const size_t end = bytes.find('\0');
    file.Write(bytes.data(), static_cast<UINT>(end == std::string::npos ? bytes.size() : end));
    file.Close();
  } catch (...) {
    file.Abort();
  }
}

}  // namespace cartwell
