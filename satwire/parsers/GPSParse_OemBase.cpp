/*
 * Holds the state shared by OEM binary parsers: a byte queue, one frame buffer, decoded log
 * records and the ids received in the latest Process call. Process appends bytes and pulls frames
 * through OemNextFrame until more bytes are needed. Each good frame goes to the virtual DecodeLog,
 * which a subclass can override while falling back to this one. Decoded records persist across
 * calls, but the id list is reset on every call.
 */
#include "satwire/GPSParse_OemBase.h"

#include <cstring>

#include "parsers/OemDecode.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

// The known-id filter is called for each complete frame, so it must not be null; the plain records
// start zeroed and the position date starts at 1980-01-01.
CGPSParse_OemBase::CGPSParse_OemBase(bool (*known)(unsigned id)) : m_Known(known) {
  std::memset(m_Frame, 0, sizeof(m_Frame));
  std::memset(&m_Range, 0, sizeof(m_Range));
  std::memset(&m_SatVis, 0, sizeof(m_SatVis));
  std::memset(&m_Dop, 0, sizeof(m_Dop));
  std::memset(&m_Time, 0, sizeof(m_Time));
  std::memset(m_SatVis2, 0, sizeof(m_SatVis2));
  m_Position.Date = DateData{1980, 1, 1};
}

CGPSParse_OemBase::~CGPSParse_OemBase() = default;

int CGPSParse_OemBase::GetParseType() { return 2; }

// A null or non-positive count still drains frames already queued; the result is 1 when at least
// one log decoded in this call.
int CGPSParse_OemBase::Process(const BYTE* data, int count) {
  m_ReceivedLogs.RemoveAll();
  if (data && count > 0) m_Queue.Append(data, static_cast<UINT>(count));
  OemHeader h{};
  for (;;) {
    OemStep step = OemNextFrame(m_Queue, m_Known, m_Frame, h);
    if (step == OemStep::NeedMore) break;
    // Dropped means bytes left the queue, or a frame failed its CRC, so looping again makes
    // progress.
    if (step == OemStep::Dropped) continue;
    // Records change only after the frame passed its CRC and decoded.
    if (DecodeLog(h)) m_ReceivedLogs.Add(static_cast<int>(h.messageId));
  }
  return m_ReceivedLogs.GetSize() > 0 ? 1 : 0;
}

// Returns false only when a decoder rejects a short body; ids without a decoder return true so
// they still count as received.
bool CGPSParse_OemBase::DecodeLog(const OemHeader& h) {
  switch (h.messageId) {
    case 42:
    case 47:
      return OemDecodePosition(m_Frame, h, m_Position);
    case 43:
      return OemDecodeRange(m_Frame, h, m_Range);
    case 48:
      return OemDecodeSatVis(m_Frame, h, m_SatVis);
    case 1043:
      // A SATVIS2 log also marks the single visibility record valid.
      if (!OemDecodeSatVis2(m_Frame, h, m_SatVis2)) return false;
      m_SatVis.Valid = 1;
      return true;
    case 101:
      return OemDecodeTime(m_Frame, h, m_Time);
    case 174:
      return OemDecodePsrDop(m_Frame, h, m_Dop);
    default:
      return true;  // 41 (RAWEPHEM) has no decoder
  }
}

int CGPSParse_OemBase::IsHaving(int id) {
  for (int v : m_ReceivedLogs)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_OemBase::IsHavingPosData() { return IsHaving(42); }

unsigned long CGPSParse_OemBase::CalculateBlockCRC32(unsigned long count, unsigned char* buffer) {
  return NovatelBlockCrc32(count, buffer);
}

unsigned long CGPSParse_OemBase::CRC32Value(int index) { return NovatelCrc32Value(index); }

// The last four bytes are the little-endian CRC of everything before them; fewer than four bytes
// fails.
BOOL CGPSParse_OemBase::CheckCRCSum(const BYTE* frame, int length) {
  if (!frame || length < 4) return FALSE;
  return NovatelBlockCrc32(static_cast<unsigned long>(length - 4), frame) ==
                 ReadLE<std::uint32_t>(frame, static_cast<size_t>(length - 4))
             ? TRUE
             : FALSE;
}

// Reads exactly two bytes. For example, bytes 0x34, 0x12 give 0x1234 little-endian and 0x3412
// big-endian.
int CGPSParse_OemBase::GetTrueInt(const BYTE* bytes, int littleEndian) {
  if (!bytes) return 0;
  return littleEndian ? (bytes[0] | (bytes[1] << 8)) : ((bytes[0] << 8) | bytes[1]);
}

// Counts how many id-43 frames decoded in the latest Process call.
int CGPSParse_OemBase::GetEpochCount() {
  int n = 0;
  for (int v : m_ReceivedLogs)
    if (v == 43) ++n;
  return n;
}

int CGPSParse_OemBase::GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  return GpsDateTime(week, seconds, date, time);
}
