// AppendData and the decoding pass behind DeGpsData. Binary streams are
// recognised by plug-ins or as RTCM 2.x (an unrecognised stream is dropped
// after 4096 bytes); raw-file records embedded in them pass through the
// type-8 plug-in; NMEA text is decoded in the last stage.
#include <cstring>

#include "core/GnssDecoder.h"

int CGnssDecoder::Append(const unsigned char* bytes, int length) {
  // -1 is the reset request; any other negative length is refused.
  if (length < -1) return 0;
  DecoderLockGuard lock(this, INFINITE);
  // A reset drops the bytes in both queues and forgets the recognised stream type, so the next
  // pass detects the stream afresh.
  if (length == -1) {
    if (m_binary) m_binary->Clear();
    if (m_nmeaText) m_nmeaText->Clear();
    m_status.DataType = 0;
    return 0;
  }
  if (length > 0 && bytes) {
    const bool toBinary = m_binaryOn == 1 && m_binary;
    // Bytes go to the NMEA queue only while no binary stream type has been recognised.
    const bool toNmea = m_nmeaOn == 1 && m_status.DataType == 0 && m_nmeaText;
    // All or nothing: when a queue cannot grow, neither takes the bytes and
    // the caller keeps them.
    if (toBinary && static_cast<std::uint64_t>(m_binary->GetSize()) + length > m_binary->GetCapacity() &&
        m_binary->Grow(static_cast<std::uint64_t>(m_binary->GetSize()) + length) == 0)
      return 0;
    if (toNmea && static_cast<std::uint64_t>(m_nmeaText->GetSize()) + length > m_nmeaText->GetCapacity() &&
        m_nmeaText->Grow(static_cast<std::uint64_t>(m_nmeaText->GetSize()) + length) == 0)
      return 0;
    // Both Grow checks passed, so neither append can fail for lack of room.
    if (toBinary) m_binary->Append(bytes, static_cast<std::uint32_t>(length));
    if (toNmea) m_nmeaText->Append(bytes, static_cast<std::uint32_t>(length));
  }
  // Returns the binary queue's fill level, not the number of bytes appended.
  return m_binary ? static_cast<int>(m_binary->GetSize()) : 0;
}

int CGnssDecoder::Decode(char* text, int* textLength, DecodeResultPointers* results) {
  // Waits at most 10 ms; a pass that cannot get the lock returns 0, and the caller may try again.
  DecoderLockGuard lock(this, 10);
  if (!lock.Held()) return 0;
  if (results) {
    results->Store = &m_store;
    results->ResultCount = &m_epoch.resultCount;
    results->Nav = &m_nav;
    results->DataKind = &m_correction.DataKind;
    results->Status = &m_status;
    results->Summary = &m_summary;
    results->Nmea = &m_nmea;
    results->Epoch = &m_epoch;
  }
  // The per-pass outputs are cleared first so the caller never reads the previous pass's result.
  m_status.ResultKind = 0;
  m_status.StatusCode = 0;
  m_epoch.resultCount = 0;
  m_correction.DataKind = 0;
  for (int w : {0, 11, 12, 13}) m_nav.words[w] = 0;
  DecodeResultPointers own{&m_store, &m_epoch.resultCount, &m_nav, &m_correction.DataKind,
                           &m_status,  &m_summary,          &m_nmea, &m_epoch};
  int r = 0;
  if (m_binaryOn != 0) {
    if (m_status.DataType != 0) {
      auto plugin = m_plugins.find(m_status.DataType);
      if (plugin != m_plugins.end()) {
        r = RunFrameEngine(plugin->second, text, textLength, &own);
        // Only a completed epoch (ResultKind 1) is post-processed: its observation types are
        // registered, the epoch options are applied, and then it is copied into the store.
        if (r == 1 && m_status.ResultKind == 1) {
          RegisterObservationTypes();
          if (m_summary.EpochOptions & kOptionLossOfLock) TrackLossOfLock();
          if (m_summary.EpochOptions & kOptionClockCorrection) CorrectClockOffset(&m_summary);
          CopyEpoch(m_store, m_summary);
        }
      } else if (m_status.DataType == kDataTypeRtcm2) {
        r = DecodeRtcm2Run();
      } else {
        // A data type with neither a plug-in nor RTCM 2.x handling is forgotten, so detection runs
        // on the next pass.
        m_status.DataType = 0;
      }
      // 2048 skipped bytes count as a lost stream: recognition restarts and the signal history is
      // dropped.
      if (m_status.SkipCount >= 2048) {
        m_status.DataType = 0;
        ResetSignalHistory();
      }
    } else {
      r = DetectStream(&own);
      if (r == 0 || m_status.DataType == 0) {
        // Unrecognised data is held until it reaches 4096 bytes, then discarded, with ResultKind
        // -1 reported to the caller.
        if (m_binary && m_binary->GetSize() >= 4096) {
          m_binary->Clear();
          m_status.ResultKind = -1;
        }
        r = 0;
      }
      ResetSignalHistory();
      if (r == 1) {
        // A newly recognised stream starts with an empty epoch and discards any NMEA text queued
        // before it.
        ResetEpochStore();
        m_store.epochMarker = 0;
        if (m_nmeaText) m_nmeaText->Clear();
      }
    }
  }
  if (m_status.DataType != kDataTypeRawRecords && m_passThroughOn == 1) {
    // Any result from the binary stage is returned at once, which skips pass-through and NMEA for
    // this pass.
    if (r != 0) return r;
    auto passThrough = m_plugins.find(kDataTypeRawRecords);
    if (passThrough != m_plugins.end()) r = RunPassThrough(passThrough->second, text, textLength, &own);
  }
  // NMEA is decoded only when the earlier stages produced nothing; a decoded sentence reports
  // ResultKind 4.
  if (r == 0 && m_nmeaOn == 1) {
    r = DecodeNmeaQueue(m_nmeaText.get(), text, textLength);
    if (r == 1) m_status.ResultKind = 4;
  }
  return r;
}
