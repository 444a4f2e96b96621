// Framing and log decoders of the NovAtel OEM binary format, shared by the
// NovAtel and Compass parsers.
#pragma once

#include "platform/afx.h"
#include "satwire/BufferData.h"
#include "satwire/OemRecords.h"

namespace satwire {

constexpr unsigned kOemFrameBufferSize = 10240;

struct OemHeader {
  unsigned headerLength;   // H: the body starts here
  unsigned messageId;
  unsigned messageLength;  // L: length of the body
  unsigned week;
  float seconds;           // milliseconds of the week / 1000, as float
  unsigned total;          // H + L + 4
};

enum class OemStep {
  NeedMore,  // wait for more bytes
  Dropped,   // bytes were dropped (sync search, unknown id, bad CRC, oversize)
  Frame,     // a checked frame stands in the frame buffer
};

// One step of the frame search on the byte queue. A frame is taken off the
// queue only when it has arrived whole; `known` decides which ids are checked
// at all (others are deleted unchecked).
OemStep OemNextFrame(CBufferData& queue, bool (*known)(unsigned id), BYTE* frameBuffer, OemHeader& header);

// Decoders: each returns false (and changes nothing) when the body is too
// short for the log's fixed part; entry counts are bounded by the body.
bool OemDecodePosition(const BYTE* frame, const OemHeader& h, OemPositionLog& log);
bool OemDecodeRange(const BYTE* frame, const OemHeader& h, OemRangeLog& log);
bool OemDecodeRangeCmp(const BYTE* frame, const OemHeader& h, OemRangeLog& log);
bool OemDecodeSatVis(const BYTE* frame, const OemHeader& h, OemSatVisLog& log);
bool OemDecodeSatVis2(const BYTE* frame, const OemHeader& h, OemSatVis2Block (&blocks)[5]);
bool OemDecodePsrDop(const BYTE* frame, const OemHeader& h, OemDopLog& log);
bool OemDecodeTime(const BYTE* frame, const OemHeader& h, OemTimeLog& log);
bool OemDecodeRefStation(const BYTE* frame, const OemHeader& h, OemRefStationLog& log, bool idAt36);
bool OemDecodeVelocity(const BYTE* frame, const OemHeader& h, OemVelocityLog& log);
bool OemDecodeSatMsg(const BYTE* frame, const OemHeader& h, OemSatMsgLog& log);

// Position log, DOP log and reference station into the position record
// (the steps the NovAtel and Compass parsers share).
void OemFillPosition(const OemPositionLog& pos, const OemDopLog& dop, const OemRefStationLog& ref,
                     CGPSPositionData& data, CString (*solnStatus)(int));

// Index of a SATVIS2 system code among the five blocks, -1 when none.
int OemSatVis2Index(int system);

}  // namespace satwire
