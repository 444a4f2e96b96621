// Stream recognition over the registered plug-ins and the frame engine that
// cuts, verifies and hands their frames on.
#include <cstring>

#include "core/GnssDecoder.h"

namespace {

// Frame buffers hold the largest length a plug-in may report, 4096, plus 127 bytes.
constexpr int kMaxFrame = 4096 + 127;

void Report(DecodeStatus* s, int code, const char* text, const unsigned char* bytes, int count) {
  s->StatusCode = code;
  std::memset(s->StatusText, 0, sizeof s->StatusText);
  std::strncpy(s->StatusText, text, sizeof s->StatusText - 1);
  // Unlike SetStatus, a negative count is clamped to 0.
  count = std::max(0, std::min(count, 40));
  if (count) std::memcpy(s->OffendingBytes, bytes, count);
  s->OffendingByteCount = count;
}

int PatternCount(const DecoderPluginDesc& d) {
  int n = 0;
  while (n < 49 && d.SyncLength[n] != 0) ++n;
  return n;
}

}  // namespace

// Each pattern is searched at every occurrence. Too little data, or a bad length, abandons that
// pattern; a failed verify moves the search past the match. On success the frame is decoded once
// but left in the queue.
int CGnssDecoder::ProbePlugin(DecoderPluginDesc& desc, DecodeResultPointers* results) {
  if (!m_binary) return 0;
  unsigned char frame[kMaxFrame];
  for (int i = 0; i < PatternCount(desc); ++i) {
    const int sync = std::min<int>(desc.SyncLength[i], 10);
    std::uint32_t s = 0;
    for (;;) {
      std::uint32_t e = m_binary->Find(desc.SyncPatterns[i], sync, s);
      if (e == 0) break;
      std::uint32_t b = e - sync;
      std::uint32_t size = m_binary->GetSize();
      int header = desc.HeaderLength[i];
      if (size < b + header || header > kMaxFrame) break;
      m_binary->Read(frame, header, b, 1);
      int n = desc.GetFrameLength ? desc.GetFrameLength(desc.UserData, i, frame) : 0;
      long total = static_cast<long>(n) + desc.LengthAdjust[i];
      if (n > 4096 || n < 0 || total < header || static_cast<long>(size) < static_cast<long>(b) + total) break;
      m_binary->Read(frame, static_cast<std::uint32_t>(total), b, 1);
      // VerifyFrame may write up to 20 characters here; the format prints at most 20.
      char text[21] = {};
      if (!desc.VerifyFrame || desc.VerifyFrame(desc.UserData, i, frame, static_cast<int>(total), text) != 1) {
        s = e;
        continue;
      }
      std::memset(m_status.StatusText, 0, sizeof m_status.StatusText);
      std::snprintf(m_status.StatusText, sizeof m_status.StatusText, "%.*s %.20s",
                    static_cast<int>(strnlen(desc.Name, sizeof desc.Name)), desc.Name, text);
      std::memset(m_status.OffendingBytes, 0, sizeof m_status.OffendingBytes);
      std::snprintf(reinterpret_cast<char*>(m_status.OffendingBytes), sizeof m_status.OffendingBytes, "%.*s",
                    static_cast<int>(strnlen(desc.Version, sizeof desc.Version)), desc.Version);
      m_status.SkipCount = 0;
      m_status.PatternIndex = i;
      m_status.DataType = desc.TypeId;
      // Raw-file records embedded in another stream are not a stream type of
      // their own: they go to the pass-through queue.
      if (desc.TypeId == kDataTypeRawRecords && total >= 11) {
        // Record number, little-endian, from bytes 9 and 10. Numbers 1990 to 1999 are moved to the
        // pass-through queue when it is on, and detection goes on with the next plug-in.
        const int record = frame[9] | (frame[10] << 8);
        if (record >= 1990 && record <= 1999) {
          m_status.DataType = 0;
          if (m_passThroughOn == 1 && m_passThrough) {
            m_passThrough->Append(frame, static_cast<std::uint32_t>(total));
            m_binary->Erase(static_cast<std::uint32_t>(total), b);
          }
          return 0;
        }
      }
      if (desc.DecodeFrame)
        desc.DecodeFrame(frame, 0, 0, nullptr, nullptr, nullptr, results, m_leapTable, desc.UserData);
      return 1;
    }
  }
  return 0;
}

// Plug-ins are tried in map key order, and the first that recognises its frame wins. RTCM 2 is
// only checked when none does.
int CGnssDecoder::DetectStream(DecodeResultPointers* results) {
  m_status.DataType = 0;
  m_frameCounter = 0;
  m_status.StatusCode = 0;
  for (auto& [id, desc] : m_plugins)
    if (ProbePlugin(desc, results) == 1) return 1;
  return DetectRtcm2();
}

namespace {

// The pattern a frame engine takes: one at the very start of the queue at
// once, else the one whose match ends earliest (a later pattern wins a tie).
// False when none is found.
bool FindSync(const DecoderPluginDesc& desc, const CByteFifo& fifo, int* index, std::uint32_t* start) {
  int best = -1;
  std::uint32_t bestEnd = 0;
  for (int i = 0; i < PatternCount(desc); ++i) {
    const int sync = std::min<int>(desc.SyncLength[i], 10);
    const std::uint32_t e = fifo.Find(desc.SyncPatterns[i], sync, 0);
    if (e == 0) continue;
    // A match ending exactly at its length starts at index 0.
    if (e == static_cast<std::uint32_t>(sync)) {
      best = i;
      bestEnd = e;
      break;
    }
    if (best < 0 || e <= bestEnd) {
      best = i;
      bestEnd = e;
    }
  }
  if (best < 0) return false;
  *index = best;
  *start = bestEnd - std::min<int>(desc.SyncLength[best], 10);
  return true;
}

// Wait asks for more bytes, Bad drops the match, Good hands the frame on.
enum class Cut { Wait, Bad, Good };

// Copies the frame starting at b into frame and verifies it.
Cut CutFrame(const DecoderPluginDesc& desc, CByteFifo& fifo, int i, std::uint32_t b, unsigned char* frame, int* n,
             long* total) {
  const std::uint32_t size = fifo.GetSize();
  const int header = desc.HeaderLength[i];
  // Example: header 6, reported length 100 and adjust 8 give total 108, so 108 bytes from b must
  // be queued before the frame is verified.
  if (size < b + header) return Cut::Wait;
  fifo.Read(frame, header, b, 1);
  *n = desc.GetFrameLength ? desc.GetFrameLength(desc.UserData, i, frame) : 0;
  *total = static_cast<long>(*n) + desc.LengthAdjust[i];
  if (*n > 4096 || *n < 0 || *total < header) return Cut::Bad;
  if (static_cast<long>(size) < static_cast<long>(b) + *total) return Cut::Wait;
  fifo.Read(frame, static_cast<std::uint32_t>(*total), b, 1);
  if (!desc.VerifyFrame || desc.VerifyFrame(desc.UserData, i, frame, static_cast<int>(*total), nullptr) != 1)
    return Cut::Bad;
  return Cut::Good;
}

}  // namespace

// Only the frame's bytes at b are erased; bytes in front of it are left to RunFrameEngine. True
// ends the caller's loop: a frame of length 0, a plug-in without a decoder, or a decoder returning
// non-zero. A 0 result keeps searching.
bool CGnssDecoder::TakeFrame(DecoderPluginDesc& desc, CByteFifo& fifo, const unsigned char* frame, int n, long total,
                             int i, std::uint32_t b, char* text, int* textLength, DecodeResultPointers* results) {
  m_status.SkipCount = 0;
  fifo.Erase(static_cast<std::uint32_t>(total), b);
  if (n == 0 || !desc.DecodeFrame) return true;
  return desc.DecodeFrame(frame, static_cast<int>(total), i, text, textLength, &m_frameCounter, results, m_leapTable,
                          desc.UserData) != 0;
}

int CGnssDecoder::RunFrameEngine(DecoderPluginDesc& desc, char* text, int* textLength,
                                 DecodeResultPointers* results) {
  if (!m_binary) return 0;
  std::memset(m_status.StatusText, 0, sizeof m_status.StatusText);
  m_status.OffendingByteCount = 0;
  m_status.StatusCode = 0;
  unsigned char frame[kMaxFrame];
  std::uint32_t b = 0;
  for (;;) {
    int i = 0;
    if (!FindSync(desc, *m_binary, &i, &b)) {
      const std::uint32_t size = m_binary->GetSize();
      // The last KeepTail bytes may hold the start of a pattern and are kept. Example: 100 queued
      // with KeepTail 9 moves out 91 bytes.
      if (size <= desc.KeepTail) return 0;
      std::uint32_t d = size - desc.KeepTail;
      const unsigned char* bytes = m_binary->GetData(0);
      if (m_passThroughOn == 1 && m_passThrough) m_passThrough->Append(bytes, d);
      if (m_nmeaOn == 1 && m_nmeaText) m_nmeaText->Append(bytes, d);
      else Report(&m_status, 3, "Parity error", bytes, static_cast<int>(d));
      m_status.SkipCount += static_cast<int>(d);
      m_binary->Erase(d, 0);
      return 0;
    }
    int n = 0;
    long total = 0;
    const Cut cut = CutFrame(desc, *m_binary, i, b, frame, &n, &total);
    if (cut == Cut::Wait) return 0;
    if (cut == Cut::Bad) {
      const std::uint32_t size = m_binary->GetSize();
      // Dropping through the first sync byte moves the next search past this match.
      std::uint32_t drop = b + 1;
      const unsigned char* bytes = m_binary->GetData(0);
      if (m_passThroughOn == 1 && m_passThrough) m_passThrough->Append(bytes, drop);
      if (m_nmeaOn == 1 && m_nmeaText) m_nmeaText->Append(bytes, drop);
      // Only the frame's valid bytes are shown.
      const long header = desc.HeaderLength[i];
      // At least the header is shown, at most 40 bytes, and never past the end of the queue.
      int shown = static_cast<int>(std::min<long>(40, std::min<long>(std::max<long>(total, header), size - b)));
      Report(&m_status, 1, "Verify error ", bytes + b, shown);
      m_binary->Erase(drop, 0);
      m_status.SkipCount += static_cast<int>(drop);
      continue;
    }
    if (TakeFrame(desc, *m_binary, frame, n, total, i, b, text, textLength, results)) break;
  }
  // Bytes in front of the frame that ended the loop are treated as skipped data.
  if (b > 0) {
    const unsigned char* bytes = m_binary->GetData(0);
    if (m_passThroughOn == 1 && m_passThrough) m_passThrough->Append(bytes, b);
    if (m_nmeaOn == 1 && m_nmeaText) m_nmeaText->Append(bytes, b);
    else Report(&m_status, 4, "InValid character in front ", bytes, static_cast<int>(b));
    m_binary->Erase(b, 0);
  }
  m_status.SkipCount = 0;
  // m_frameCounter is advanced by DecodeFrame through its pointer and is handed back in
  // *textLength.
  if (textLength) *textLength = m_frameCounter;
  m_frameCounter = 0;
  return 1;
}

int CGnssDecoder::RunPassThrough(DecoderPluginDesc& desc, char* text, int* textLength,
                                 DecodeResultPointers* results) {
  if (!m_passThrough) return 0;
  unsigned char frame[kMaxFrame];
  std::uint32_t b = 0;
  for (;;) {
    int i = 0;
    if (!FindSync(desc, *m_passThrough, &i, &b)) {
      // Keep only what could still be the start of the last pattern.
      const int patterns = PatternCount(desc);
      // keep is the last pattern's sync length, capped at 10. Example: length 4 with 50 bytes
      // queued erases 47 and keeps 3. With no patterns nothing is erased.
      const std::uint32_t keep = patterns > 0 ? std::min<int>(desc.SyncLength[patterns - 1], 10) : 1;
      const std::uint32_t size = m_passThrough->GetSize();
      if (patterns > 0 && size >= keep) m_passThrough->Erase(size - (keep - 1), 0);
      return 0;
    }
    int n = 0;
    long total = 0;
    const Cut cut = CutFrame(desc, *m_passThrough, i, b, frame, &n, &total);
    if (cut == Cut::Wait) return 0;
    if (cut == Cut::Bad) {
      // Bad frames are dropped silently here, with no status or skip count.
      m_passThrough->Erase(b + 1, 0);
      continue;
    }
    if (TakeFrame(desc, *m_passThrough, frame, n, total, i, b, text, textLength, results)) break;
  }
  // Bytes in front of the decoded frame are discarded.
  if (b > 0) m_passThrough->Erase(b, 0);
  return 1;
}
