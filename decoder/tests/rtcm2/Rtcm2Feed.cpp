/*
 * Builds and reads RTCM 2 test streams. Packer collects bit fields into 24-bit data words, and
 * Message puts the two header words in front of them. Encode adds parity and packs the words six
 * bits per byte. DecodeAll feeds bytes to a decoder in chunks and keeps the RTCM 2 results, and
 * ReadLog strips leading comment lines from a recorded log.
 */
#include "rtcm2/Rtcm2Feed.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "rtcm2/Rtcm2Framer.h"

namespace rtcm2test {

void Packer::Put(std::int64_t value, int bits) {
  // Writes the low `bits` bits of value, most significant first; a negative value goes out in
  // two's complement, e.g. Put(-1, 3) writes 111.
  for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
}

std::vector<std::uint32_t> Packer::Words() const {
  // Rounds up to whole words, e.g. 25 bits give 2 words, the second zero-padded; bit i lands at 23
  // - i % 24, so the first bit is the word's top bit.
  std::vector<std::uint32_t> words((bits_.size() + 23) / 24, 0);
  for (size_t i = 0; i < bits_.size(); ++i)
    if (bits_[i]) words[i / 24] |= 1u << (23 - i % 24);
  return words;
}

std::vector<std::uint32_t> Message(int type, int station, int zcount, int sequence, int health,
                                   const std::vector<std::uint32_t>& data) {
  std::vector<std::uint32_t> words;
  // The fixed byte 0x66 fills the top 8 bits, the type sits from bit 10 and the station in the low
  // 10 bits; none of the values is masked, so one too wide overlaps its neighbour.
  words.push_back((0x66u << 16) | (static_cast<std::uint32_t>(type) << 10) | static_cast<std::uint32_t>(station));
  // Z-count from bit 11, sequence from bit 8, the number of data words from bit 3 and health in
  // the low 3 bits.
  words.push_back((static_cast<std::uint32_t>(zcount) << 11) | (static_cast<std::uint32_t>(sequence) << 8) |
                  (static_cast<std::uint32_t>(data.size()) << 3) | static_cast<std::uint32_t>(health));
  words.insert(words.end(), data.begin(), data.end());
  return words;
}

std::string Encode(const std::vector<std::vector<std::uint32_t>>& messages,
                   const std::vector<std::pair<int, int>>& corrupt) {
  std::vector<bool> bits;
  std::uint32_t previous = 0;
  for (size_t m = 0; m < messages.size(); ++m) {
    for (size_t w = 0; w < messages[m].size(); ++w) {
      const std::uint32_t data = messages[m][w] & 0xFFFFFF;
      // When the last bit of the previous 30-bit word is set, the data bits go out complemented.
      const std::uint32_t sent = (previous & 1) ? data ^ 0xFFFFFF : data;
      // The parity bits that the decoder's check accepts.
      std::uint32_t word = 0;
      // Tries all 64 parity values with the previous word's last two bits above the 30-bit word,
      // and keeps the first that Rtcm2Parity accepts.
      for (std::uint32_t p = 0; p < 64; ++p) {
        word = (previous << 30) | (sent << 6) | p;
        if (decoder::Rtcm2Parity(word, nullptr)) break;
      }
      for (auto [cm, cw] : corrupt)
        if (cm == static_cast<int>(m) && cw == static_cast<int>(w)) word ^= 1u << 12;
      for (int i = 29; i >= 0; --i) bits.push_back((word >> i) & 1);
      // These two bits decide the next word's complement and its parity search.
      previous = word & 3;
    }
  }
  std::string out;
  // Each byte carries six bits, the first in bit 0, with 0x40 always set; a trailing group shorter
  // than six bits is dropped.
  for (size_t i = 0; i + 6 <= bits.size(); i += 6) {
    unsigned char byte = 0x40;
    for (int k = 0; k < 6; ++k)
      if (bits[i + k]) byte |= 1 << k;
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::vector<Rtcm2Result> DecodeAll(CGnssDecoder& d, const std::string& bytes, size_t chunk) {
  std::vector<Rtcm2Result> out;
  DecodeResultPointers p{};
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const size_t n = std::min(chunk, bytes.size() - at);
    d.Append(reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n));
    // Only results of kind 14 are kept, read from DataKind as a CorrectionArea.
    while (d.Decode(nullptr, nullptr, &p) == 1)
      if (p.Status->ResultKind == 14) out.push_back(reinterpret_cast<CorrectionArea*>(p.DataKind)->Rtcm2);
  }
  return out;
}

std::string ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  // Skips '#' lines only at the start of the file; a header line with no newline yields an empty
  // string.
  while (at < all.size() && all[at] == '#') {
    size_t eol = all.find('\n', at);
    if (eol == std::string::npos) return {};
    at = eol + 1;
  }
  return all.substr(at);
}

}  // namespace rtcm2test
