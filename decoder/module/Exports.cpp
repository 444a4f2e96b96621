// The 23 exports: argument handling, locking, and the hand-off to the worker.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/BuildDate.h"
#include "core/GnssDecoder.h"
#include "decoder/DecoderApi.h"
#include "epoch/GnssTimeConversion.h"
#include "transform/Geodetic.h"
#include "transform/TransformPoint.h"

#define DECODER_EXPORT __attribute__((visibility("default")))

extern "C" {

DECODER_EXPORT int GetGpsDataPointer(CGnssDecoder** decoder, int, DecodeStatus** status, EpochSummary** summary,
                                     char** outputArea, int** outputLength) {
  CGnssDecoder* d = new (std::nothrow) CGnssDecoder;
  // The handle is written before the allocation check, so on failure the caller's slot receives
  // null and the function returns 0 without touching the other output slots.
  if (decoder) *decoder = d;
  if (!d) return 0;
  // These out-pointers address members of the new decoder object, so they stay usable only until
  // FreeDataPointer deletes it. Each output slot is optional and filled only when non-null.
  if (status) *status = &d->m_status;
  if (summary) *summary = &d->m_summary;
  if (outputArea) *outputArea = d->m_writer.OutputArea();
  if (outputLength) *outputLength = d->m_writer.OutputLength();
  return 1;
}

// Deleting a null handle is a no-op in C++, so this returns 1 for any argument.
DECODER_EXPORT int FreeDataPointer(CGnssDecoder* decoder) {
  delete decoder;
  return 1;
}

DECODER_EXPORT int AppendData(CGnssDecoder* decoder, const unsigned char* bytes, int length) {
  if (!decoder) return 0;
  // Only the handle is checked here. The bytes and the length go to Append unchanged, and its
  // result is returned as is.
  return decoder->Append(bytes, length);
}

DECODER_EXPORT int DeGpsData(CGnssDecoder* decoder, std::intptr_t textBuffer, int* textLength,
                             DecodeResultPointers* results) {
  if (!decoder) return 0;
  // The text buffer arrives as an integer-sized address and is cast back to a char pointer before
  // decoding.
  return decoder->Decode(reinterpret_cast<char*>(textBuffer), textLength, results);
}

DECODER_EXPORT void SetDecoderNema0183(CGnssDecoder* decoder, int on) {
  if (!decoder) return;
  // The lock waits with a bound of 10, unlike the INFINITE wait in CopyTOGnssEpoch40. If it is not
  // obtained, the NMEA text buffer keeps its contents, but the on flag is still updated.
  DecoderLockGuard lock(decoder, 10);
  if (lock.Held() && decoder->m_nmeaText) decoder->m_nmeaText->Clear();
  decoder->m_nmeaOn = on;
}

DECODER_EXPORT void SetDecoderBin(CGnssDecoder* decoder, int on) {
  if (!decoder) return;
  // The same bounded lock as the NMEA switch. The binary buffer is cleared only when the lock is
  // held, while the flag is set either way.
  DecoderLockGuard lock(decoder, 10);
  if (lock.Held() && decoder->m_binary) decoder->m_binary->Clear();
  decoder->m_binaryOn = on;
}

DECODER_EXPORT void* SetDecoderSthMark(CGnssDecoder* decoder, int on) {
  if (!decoder) return nullptr;
  // The pass-through FIFO is created on the first call and then kept, so later calls only toggle
  // the flag and return the same pointer. If allocation fails, the function returns null and
  // leaves the flag unchanged.
  if (!decoder->m_passThrough) {
    decoder->m_passThrough.reset(new (std::nothrow) CByteFifo);
    if (!decoder->m_passThrough) return nullptr;
  }
  decoder->m_passThroughOn = on;
  return decoder->m_passThrough.get();
}

DECODER_EXPORT int CopyTOGnssEpoch40(CGnssDecoder* decoder, EpochStore* source, GnssEpoch** out) {
  if (!decoder) return 0;
  // This waits without limit. If source is null, nothing is copied, yet out still receives the
  // decoder's own epoch holding whatever was copied last.
  DecoderLockGuard lock(decoder, INFINITE);
  if (source) decoder->CopyEpoch(*source, decoder->m_summary);
  if (out) *out = &decoder->m_epoch;
  return 1;
}

DECODER_EXPORT int CopyRtcmv3TOGnssData(CGnssDecoder* decoder, int command, Rtcm3Message* message) {
  if (!decoder) return 0;
  return HandOverRtcm3(decoder, command, message);
}

DECODER_EXPORT int GetLeapSec(CGnssDecoder* decoder, const int* week, const double* secondsOfWeek, int timeSystem,
                              int* leapSeconds) {
  // Every path returns 1. Without an output slot nothing happens, and any other missing pointer
  // yields 0 leap seconds.
  if (!leapSeconds) return 1;
  if (!decoder || !week || !secondsOfWeek) {
    *leapSeconds = 0;
    return 1;
  }
  // For system 6 the week is shifted before the lookup. For example, week 100 is looked up as week
  // 1456, and 14 is subtracted from the result. Any system other than 1 or 6 gives 0.
  if (timeSystem == 1) *leapSeconds = decoder::LeapSecondsAt(decoder->m_leapTable, *week, *secondsOfWeek);
  else if (timeSystem == 6) *leapSeconds = decoder::LeapSecondsAt(decoder->m_leapTable, *week + 1356, *secondsOfWeek) - 14;
  else *leapSeconds = 0;
  return 1;
}

DECODER_EXPORT int GetDLLVer(CGnssDecoder*, int flag) {
  // A nonzero flag selects the fixed version constant, and zero selects the number built from the
  // build date.
  return flag != 0 ? decoder::kFixedVersion : decoder::BuildDateNumber();
}

DECODER_EXPORT int GetDLLVerS(CGnssDecoder*, char* buffer) {
  char text[64];
  // n counts the characters without the terminator, so memcpy copies n + 1 bytes to include it.
  // When buffer is null, the length is still returned.
  int n = std::snprintf(text, sizeof text, "%s%d", decoder::kVersionText, decoder::BuildDateNumber());
  if (buffer) std::memcpy(buffer, text, static_cast<size_t>(n) + 1);
  return n;
}

DECODER_EXPORT int GetDLLDescription(CGnssDecoder* decoder, char* buffer, int index) {
  if (!decoder) return -1;
  return decoder->DescriptionLine(buffer, index);
}

DECODER_EXPORT int BLHTOXYZ(CGnssDecoder*, const double* B, const double* L, const double* H, double* X, double* Y,
                            double* Z) {
  // All six pointers are required, and the function returns 0 before writing anything if one is
  // missing.
  if (!B || !L || !H || !X || !Y || !Z) return 0;
  decoder::WGS84GeodeticToCartesian(*B, *L, *H, X, Y, Z);
  return 1;
}

DECODER_EXPORT int XYZTOBLH(CGnssDecoder*, const double* X, const double* Y, const double* Z, double* B, double* L,
                            double* H) {
  if (!B || !L || !H || !X || !Y || !Z) return 0;
  decoder::WGS84CartesianToGeodetic(X, Y, Z, B, L, H);
  return 1;
}

DECODER_EXPORT int Transform(CGnssDecoder*, const TransformParameter* param, double d1, double d2, double d3,
                             double* out1, double* out2, double* out3, double* out4, double* out5) {
  // The parameter block and the five output pointers go unchecked to TransformOnePoint, and its
  // status is returned unchanged.
  return decoder::TransformOnePoint(param, d1, d2, d3, out1, out2, out3, out4, out5);
}

DECODER_EXPORT int GenEphHeader(CGnssDecoder* decoder, int kind, const double* ionAlpha, const double* ionBeta,
                                const char* const* comments, const char* runBy) {
  if (!decoder) return 0;
  // Every Gen export forwards to m_writer, the same object whose OutputArea and OutputLength
  // GetGpsDataPointer hands out. Here the decoder's own m_buildDate is appended to the caller's
  // arguments.
  return decoder->m_writer.NavigationHeader(kind, ionAlpha, ionBeta, comments, runBy, decoder->m_buildDate);
}

DECODER_EXPORT int GenEph(CGnssDecoder* decoder, int type, const GnssEphemeris* ephemeris,
                          const GlonassEphemeris* glonass) {
  if (!decoder) return 0;
  return decoder->m_writer.NavigationRecord(type, ephemeris, glonass);
}

DECODER_EXPORT int GenEphMark(CGnssDecoder* decoder, int kind, const EventMark* mark) {
  if (!decoder) return 0;
  return decoder->m_writer.EventMarkOutput(kind, mark);
}

DECODER_EXPORT int GenObsHeader(CGnssDecoder* decoder, int version, const ObservationTypeTable* observationTypes,
                                const char* markerName, const char* markerNumber, const char* runBy,
                                const char* receiverNumber, const char* receiverType, const char* receiverVersion,
                                const char* antennaNumber, const char* antennaType, double approxX, double approxY,
                                double approxZ, double antennaDeltaH, double antennaDeltaE, double antennaDeltaN,
                                double interval, GnssTime firstObs, GnssTime lastObs, const char* const* comments,
                                int timeSystem) {
  if (!decoder) return 0;
  // The caller supplies every header field except the build date, which comes from the decoder and
  // is passed last.
  return decoder->m_writer.ObservationHeader(version, observationTypes, markerName, markerNumber, runBy,
                                             receiverNumber, receiverType, receiverVersion, antennaNumber,
                                             antennaType, approxX, approxY, approxZ, antennaDeltaH, antennaDeltaE,
                                             antennaDeltaN, interval, firstObs, lastObs, comments, timeSystem,
                                             decoder->m_buildDate);
}

DECODER_EXPORT int GenObs(CGnssDecoder* decoder, int version, const ObservationTypeTable* observationTypes,
                          const GnssEpoch* epoch, int options) {
  if (!decoder) return 0;
  // The observation table and the epoch pass through unchecked. Only the handle is verified.
  return decoder->m_writer.ObservationOutput(version, observationTypes, epoch, options);
}

DECODER_EXPORT int GenSthHeader(CGnssDecoder* decoder, const RawHeaderInput* info) {
  if (!decoder) return 0;
  return decoder->m_writer.RawHeader(info);
}

DECODER_EXPORT int GenSthCmd(CGnssDecoder* decoder, int type, const void* data, const int* variant) {
  if (!decoder) return 0;
  // The record type selects how the untyped data pointer is interpreted inside RawRecord, and
  // variant is passed along as given.
  return decoder->m_writer.RawRecord(type, data, variant);
}

}  // extern "C"
