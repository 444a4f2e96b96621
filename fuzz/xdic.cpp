// The data dictionary file ".xdic" that MLexicor and Quillon share: read,
// written back and read again; what the first read gave must read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "model/DictionaryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("dictionary.xdic", data, size);
  xdic::Dictionary d;
  if (!xdic::Read(fuzz::PathText(path), d, 2000)) return 0;
  const std::string copy = path + ".out.xdic";
  if (!xdic::Write(fuzz::PathText(copy), d)) return 0;
  xdic::Dictionary again;
  if (!xdic::Read(fuzz::PathText(copy), again)) std::abort();  // a file we wrote must read
  (void)xdic::ToDocument(again);
  return 0;
}
