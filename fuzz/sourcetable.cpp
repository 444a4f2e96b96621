// A caster's source table as received text, in pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "satwire/SourceTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSourceTable table;
  size_t off = 0;
  while (off < size) {
    // Each piece's length comes from its own first byte as 1 + byte % 200, cut short at the end; a
    // byte of 250 gives a 51-byte piece.
    const size_t n = std::min<size_t>(size - off, 1 + data[off] % 200);
    table.ProcessString(CString::FromAnsi(std::string(reinterpret_cast<const char*>(data + off), n)));
    off += n;
  }
  // The timeout comes after the last piece, and then the caster list is walked.
  table.ProcessTimeout();
  for (const auto& c : table.GetCasters()) (void)c;
  return 0;
}
