// Helpers of the RTCM 2.x tests: an encoder of messages into the 6-of-8 byte
// stream, and a feeder that collects every dispatched message of a decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"

namespace rtcm2test {

// Words of one message: the two header words, then the 24-bit data words.
std::vector<std::uint32_t> Message(int type, int station, int zcount, int sequence, int health,
                                   const std::vector<std::uint32_t>& data);
// Bit string of data fields packed into 24-bit data words (zero padded).
class Packer {
 public:
  void Put(std::int64_t value, int bits);
  std::vector<std::uint32_t> Words() const;

 private:
  std::vector<bool> bits_;
};
// The byte stream of the messages; words listed in corrupt get a flipped bit.
std::string Encode(const std::vector<std::vector<std::uint32_t>>& messages,
                   const std::vector<std::pair<int, int>>& corrupt = {});

// Everything one decoder dispatched while the bytes were appended in chunks.
std::vector<Rtcm2Result> DecodeAll(CGnssDecoder& d, const std::string& bytes, size_t chunk);

// A log file without its leading "#" comment lines.
std::string ReadLog(const std::string& path);

}  // namespace rtcm2test
