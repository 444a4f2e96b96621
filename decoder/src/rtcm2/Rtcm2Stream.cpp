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
  // Every scan starts from a clean framing state: the bytes stay buffered and
  // are fed again, so the state of an earlier scan would misframe them.
  m_rtcm2 = Rtcm2Framing{};
  const std::uint32_t size = m_binary->GetSize();
  const unsigned char* bytes = m_binary->GetData(0);
  Rtcm2Result& result = m_correction.Rtcm2;
  for (std::uint32_t i = 0; i < size; ++i) {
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
    return 1;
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
