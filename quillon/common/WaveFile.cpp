/*
 * Turns RIFF/WAVE bytes into PCM format fields plus a sample buffer, builds a sine cue of its own,
 * and writes the samples back out as a wave file. Load maps the device path, caps the size and
 * reads the whole file, then hands the bytes to LoadBytes. LoadBytes walks the chunks from offset
 * 12 and needs "fmt " before "data"; it stops at the first data chunk. Each entry point first
 * resets the object, so nothing from an earlier load survives a later call. ToBytes always writes
 * the canonical 44-byte header.
 */
#include "common/WaveFile.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/DevicePath.h"

namespace {

// Little-endian read; the caller must make sure four bytes exist at p.
DWORD Get32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
WORD Get16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// Least significant byte first, as RIFF stores it: 16 becomes 10 00 00 00.
void Put32(std::vector<BYTE>& b, DWORD v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
}
void Put16(std::vector<BYTE>& b, WORD v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}
// Copies exactly four characters and writes no terminator.
void PutTag(std::vector<BYTE>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(tag[i]));
}

// Sound files are short prompts: anything bigger is not one of ours.
constexpr size_t kMaxFileBytes = 64u << 20;

}  // namespace

BOOL CWaveFile::Load(LPCTSTR path) {
  *this = CWaveFile();
  if (!path) return FALSE;
  std::error_code ec;
  const std::filesystem::path host = platform::MapDevicePath(path);
  // The error_code overloads keep filesystem errors from throwing, so a missing path is just
  // FALSE.
  if (!std::filesystem::is_regular_file(host, ec)) return FALSE;
  const auto size = std::filesystem::file_size(host, ec);
  // The size is checked before reading, so an oversized file is never pulled into memory.
  if (ec || size > kMaxFileBytes) return FALSE;
  std::ifstream in(host, std::ios::binary);
  if (!in) return FALSE;
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadBytes(bytes);
}

BOOL CWaveFile::LoadBytes(const std::vector<BYTE>& file) {
  *this = CWaveFile();
  const size_t size = file.size();
  // The 12-byte header is "RIFF", a size field that is not read here, then "WAVE".
  if (size < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
      std::string(file.begin() + 8, file.begin() + 12) != "WAVE")
    return FALSE;
  bool haveFormat = false;
  size_t at = 12;
  // Each chunk header is a 4-byte tag and a 4-byte length, so a full header must fit before the
  // loop reads one.
  while (at + 8 <= size) {
    const std::string tag(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
    const size_t chunk = Get32(&file[at + 4]);
    const size_t body = at + 8;
    const size_t present = size - body;
    if (tag == "fmt ") {
      // 16 bytes is the smallest PCM fmt body. Longer bodies are accepted and their extra bytes
      // ignored.
      if (chunk < 16 || chunk > present) return FALSE;
      const WORD format = Get16(&file[body]);
      const int channels = Get16(&file[body + 2]);
      const DWORD rate = Get32(&file[body + 4]);
      // Byte rate and block align are not read; the frame size is always recomputed from channels
      // and bits.
      const int bits = Get16(&file[body + 14]);
      if (format != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
        return FALSE;
      m_nChannels = channels;
      m_nSampleRate = static_cast<int>(rate);
      m_nBits = bits;
      haveFormat = true;
    } else if (tag == "data") {
      if (!haveFormat) return FALSE;
      // Streamed files leave the size open: take what is there, in whole frames.
      size_t take = chunk < present ? chunk : present;
      // For 16-bit stereo a frame is 4 bytes, so 1003 bytes present gives take 1000.
      take -= take % static_cast<size_t>(FrameBytes());
      m_Data.assign(file.begin() + static_cast<long>(body), file.begin() + static_cast<long>(body + take));
      // A data chunk shorter than one frame ends up empty and is refused.
      return m_Data.empty() ? FALSE : TRUE;
    }
    // A chunk claiming more bytes than remain ends the walk without data.
    if (chunk > present) break;
    // A 5-byte chunk at offset 12 moves the walk to 12+8+5+1 = 26.
    at = body + chunk + (chunk & 1);  // chunks are padded to even sizes
  }
  *this = CWaveFile();
  return FALSE;
}

void CWaveFile::MakeTone(int frequencyHz, int durationMs, int sampleRate) {
  *this = CWaveFile();
  if (frequencyHz <= 0 || durationMs <= 0 || sampleRate < 1000) return;
  m_nChannels = 1;
  m_nBits = 16;
  m_nSampleRate = sampleRate;
  // For example, 22050 Hz and 200 ms give 22050*200/1000 = 4410 frames.
  const size_t frames = static_cast<size_t>(sampleRate) * static_cast<size_t>(durationMs) / 1000;
  // At 22050 Hz this is 110 frames. In a tone shorter than two ramps, both ramps scale the same
  // frames.
  const size_t fade = static_cast<size_t>(sampleRate) / 200;  // 5 ms ramps: no clicks
  for (size_t i = 0; i < frames; ++i) {
    double gain = 0.5;
    if (i < fade) gain *= static_cast<double>(i) / static_cast<double>(fade);
    if (frames - i < fade) gain *= static_cast<double>(frames - i) / static_cast<double>(fade);
    const double v = gain * std::sin(2.0 * M_PI * frequencyHz * static_cast<double>(i) / sampleRate);
    // With a peak gain of 0.5 the value stays near ±16384, well inside int16.
    const auto s = static_cast<int16_t>(std::lround(v * 32767.0));
    m_Data.push_back(static_cast<BYTE>(s & 0xff));
    m_Data.push_back(static_cast<BYTE>((s >> 8) & 0xff));
  }
}

std::vector<BYTE> CWaveFile::ToBytes() const {
  std::vector<BYTE> b;
  b.reserve(44 + m_Data.size() + 1);
  PutTag(b, "RIFF");
  // 36 is 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the data chunk header; the pad byte
  // is counted here.
  Put32(b, static_cast<DWORD>(36 + m_Data.size() + (m_Data.size() & 1)));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<WORD>(m_nChannels));
  Put32(b, static_cast<DWORD>(m_nSampleRate));
  // The byte rate is rate times frame bytes, e.g. 22050*2 = 44100 for 16-bit mono.
  Put32(b, static_cast<DWORD>(m_nSampleRate * FrameBytes()));
  Put16(b, static_cast<WORD>(FrameBytes()));
  Put16(b, static_cast<WORD>(m_nBits));
  PutTag(b, "data");
  Put32(b, static_cast<DWORD>(m_Data.size()));
  b.insert(b.end(), m_Data.begin(), m_Data.end());
  // The pad byte keeps the chunk even but is left out of the data size field.
  if (m_Data.size() & 1) b.push_back(0);
  return b;
}

// Integer division truncates, so 4410 frames at 22050 Hz give 200 ms. An empty object gives 0.
int CWaveFile::DurationMs() const {
  if (!m_nSampleRate) return 0;
  return static_cast<int>(FrameCount() * 1000 / static_cast<size_t>(m_nSampleRate));
}
