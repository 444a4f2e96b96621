// XML documents (UTF-8 or GB2312 text) walked the way the system's code walks them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Markup.h"

namespace {
void Walk(CMarkup& xml, int depth) {
  for (int i = 0; i < 64 && xml.FindElem(); ++i) {
    xml.GetData();
    xml.GetAttrib(u"name");
    if (depth < 16 && xml.IntoElem()) {
      Walk(xml, depth + 1);
      xml.OutOfElem();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMarkup xml;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (xml.SetDoc(CString::FromUtf8(bytes))) Walk(xml, 0);
  xml.GetDoc();
  return 0;
}
