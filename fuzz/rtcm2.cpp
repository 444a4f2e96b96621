// RTCM 2.3 bytes through the frame decoder.
#include <cstddef>
#include <cstdint>

#include "satwire/RTCM23Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CRTCM23Decoder decoder;
  for (size_t i = 0; i < size; ++i) decoder.New_Byte(data[i]);
  return 0;
}
