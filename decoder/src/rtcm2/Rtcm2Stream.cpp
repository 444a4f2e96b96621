// RTCM 2.x as a stream type of the decoding pass: recognition over the
// buffered bytes and the decoding run that consumes them.
#include <cstdio>
#include <cstring>

#include "core/GnssDecoder.h"

namespace {
constexpr std::uint32_t kMinRecognitionBytes = 50;
}

int CGnssDecoder::DetectRtcm2() {
  if (!m_binary || m_binary->GetSize() < kMinRecognitionBytes) return 0;
  // The framing state is deterministic: while no byte has left the queue,
  // the scan goes on from where the last pass stopped rather than feeding
  // every buffered byte again (bytes arriving a few at a time made that
  // quadratic). Whatever the bytes scanned before set of the status is set
  // again, as a scan from the first byte would.
  const std::uint32_t size = m_binary->GetSize();
  Rtcm2Scan& scan = m_rtcm2Scan;
  if (scan.removals != m_binary->GetRemovals() || scan.scanned > size) {
    scan = Rtcm2Scan{};
    scan.removals = m_binary->GetRemovals();
  }
  if (scan.statusSet) {
    m_status.StatusCode = 1;
    std::memcpy(m_status.StatusText, scan.statusText, sizeof m_status.StatusText);
    m_status.OffendingByteCount = scan.offendingByteCount;
  }
  m_rtcm2 = scan.framing;
  const unsigned char* bytes = m_binary->GetData(0);
  Rtcm2Result& result = m_correction.Rtcm2;
  for (std::uint32_t i = scan.scanned; i < size; ++i) {
    ++m_rtcm2BytesExamined;
    if (!decoder::FeedRtcm2Byte(m_rtcm2, bytes[i], false, m_status, result)) continue;
    m_status.DataType = kDataTypeRtcm2;
    std::memset(m_status.StatusText, 0, sizeof m_status.StatusText);
    std::snprintf(m_status.StatusText, sizeof m_status.StatusText, "RTCM2.X Type");
    std::memset(m_status.OffendingBytes, 0, sizeof m_status.OffendingBytes);
    std::snprintf(reinterpret_cast<char*>(m_status.OffendingBytes), sizeof m_status.OffendingBytes, "%s%d",
                  "03.03.20140313.", m_buildDate);
    m_status.SkipCount = 0;
    // Decoding starts again from the first buffered byte.
    m_rtcm2 = Rtcm2Framing{};
    scan = Rtcm2Scan{};
    return 1;
  }
  scan.framing = m_rtcm2;
  scan.scanned = size;
  // The pass cleared the status code before recognition: set now, it was
  // set by these bytes, and a later scan from the first byte would end
  // with the same text.
  if (m_status.StatusCode == 1) {
    scan.statusSet = true;
    std::memcpy(scan.statusText, m_status.StatusText, sizeof scan.statusText);
    scan.offendingByteCount = m_status.OffendingByteCount;
  }
  return 0;
}

int CGnssDecoder::DecodeRtcm2Run() {
  m_status.ResultKind = 14;
  m_correction.DataKind = 4;
  if (!m_binary) return 0;
  // Bytes are consumed in one erase at the end: removing them one at a time
  // would move the whole queue for every byte.
  const std::uint32_t size = m_binary->GetSize();
  const unsigned char* bytes = m_binary->GetData(0);
  const bool recognised = m_status.DataType == kDataTypeRtcm2;
  for (std::uint32_t i = 0; i < size; ++i) {
    if (decoder::FeedRtcm2Byte(m_rtcm2, bytes[i], recognised, m_status, m_correction.Rtcm2)) {
      m_status.SkipCount = 0;
      m_binary->Erase(i + 1, 0);
      return 1;
    }
    ++m_status.SkipCount;
  }
  m_binary->Erase(size, 0);
  return 0;
}
