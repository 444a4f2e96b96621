// Frames of the recorded receiver formats, found by a checksum-checking
// scan from each sync pattern: the reference the frame engines are held to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace streamtest {

// Frames of a format, found by a checksum-checking scan from each sync.
struct Format {
  std::string sync;
  // Frame size from the bytes at a sync (0 when the header is incomplete or
  // the size is out of range) and whether the frame is valid.
  std::function<size_t(const unsigned char*, size_t)> size;
  std::function<bool(const unsigned char*, size_t)> valid;
};
std::vector<std::string> ScanFrames(const std::string& bytes, const Format& format);
Format Rtcm3Format();
Format UbxFormat();
Format Oem4Format();
Format BinFormat();

}  // namespace streamtest
