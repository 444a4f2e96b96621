/*
 * Frames and decodes the little-endian OEM binary log format. OemNextFrame takes at most one frame
 * per call from the byte queue into a caller-supplied buffer. It resynchronises on a three-byte
 * sync pattern, waits for a complete frame, applies the id filter and buffer size limit, and
 * checks the CRC. Each decoder reads fixed offsets from the body after headerLength bytes and
 * rejects bodies shorter than its fixed part. Repeated entries are bounded by the announced count,
 * a cap and what fits in the body, and OemFillPosition maps the decoded records into the position
 * output.
 */
#include "parsers/OemDecode.h"

#include <cmath>
#include <cstring>

#include "parsers/ParseSupport.h"

namespace satwire {

// Returns NeedMore when too few bytes are queued and Dropped when bytes were removed without
// yielding a frame. Frame means frameBuffer holds h.total bytes and h is filled; frameBuffer must
// hold kOemFrameBufferSize bytes.
OemStep OemNextFrame(CBufferData& queue, bool (*known)(unsigned id), BYTE* frameBuffer, OemHeader& h) {
  const UINT len = queue.GetBufferLen();
  if (len < 3) return OemStep::NeedMore;
  if (queue.GetAt(0) != 0xAA || queue.GetAt(1) != 0x44 || queue.GetAt(2) != 0x12) {
    // Resynchronise in one step: the bytes before the next 0xAA (down to the
    // last two) would be dropped one at a time, each delete moving the queue.
    const BYTE* p = queue.GetBuffer(0);
    const void* next = std::memchr(p + 1, 0xAA, len - 1);
    // For example, with 10 queued bytes and the next 0xAA at offset 4, 4 bytes are dropped. With
    // no 0xAA, the skip is capped at 8, so the last two bytes stay as a possible sync start.
    UINT skip = next ? static_cast<UINT>(static_cast<const BYTE*>(next) - p) : len;
    if (skip > len - 2) skip = len - 2;
    queue.Delete(skip);
    return OemStep::Dropped;
  }
  // Twenty bytes cover every header field read below, up to offset 19.
  if (len < 20) return OemStep::NeedMore;
  const BYTE* p = queue.GetBuffer(0);
  h.headerLength = p[3];
  h.messageId = ReadLE<std::uint16_t>(p, 4);
  h.messageLength = ReadLE<std::uint16_t>(p, 8);
  h.week = ReadLE<std::uint16_t>(p, 14);
  // The header time is in milliseconds and is stored as seconds in a float.
  h.seconds = static_cast<float>(ReadLE<std::int32_t>(p, 16) / 1000.0);
  // The frame total is header plus body plus a 4-byte CRC; for example, a 28-byte header and
  // 72-byte body give 104.
  h.total = h.headerLength + h.messageLength + 4;
  if (len < h.total) return OemStep::NeedMore;
  // An unknown id is dropped only once its whole frame has arrived, so its bytes are removed in
  // one step.
  if (!known(h.messageId)) {
    queue.Delete(h.total);
    return OemStep::Dropped;
  }
  if (h.total > kOemFrameBufferSize) {
    queue.Delete(kOemFrameBufferSize);  // the rest is skipped by the sync search
    return OemStep::Dropped;
  }
  queue.Read(frameBuffer, h.total);
  const unsigned covered = h.headerLength + h.messageLength;
  const unsigned long crc = NovatelBlockCrc32(covered, frameBuffer);
  // The CRC covers header and body and is compared with the little-endian value right after them.
  if (crc != ReadLE<std::uint32_t>(frameBuffer, covered)) return OemStep::Dropped;
  return OemStep::Frame;
}

namespace {

const BYTE* Body(const BYTE* frame, const OemHeader& h) { return frame + h.headerLength; }

// Returns the least of announced, cap and fitting, with negatives giving 0. For example, announced
// 200, cap 96 and fitting 50 give 50.
int Bounded(long long announced, long long cap, long long fitting) {
  long long n = announced < cap ? announced : cap;
  if (n > fitting) n = fitting;
  return n < 0 ? 0 : static_cast<int>(n);
}

void GpsTimeToRecord(unsigned week, float seconds, DateData& date, TimeData& time) {
  GpsToUtcDateTime(static_cast<unsigned short>(week), static_cast<double>(seconds), date, time);
}

CString BytesAsText(const BYTE* p, int count) {
  CString s;
  for (int i = 0; i < count; ++i) s += static_cast<char16_t>(p[i]);
  return s;
}

}  // namespace

bool OemDecodePosition(const BYTE* frame, const OemHeader& h, OemPositionLog& log) {
  // Sixty-six bytes cover the last field read, at offset 65.
  if (h.messageLength < 66) return false;
  const BYTE* b = Body(frame, h);
  // The log carries GPS time; the record's date and time are UTC.
  GpsTimeToRecord(h.week, h.seconds, log.Date, log.Time);
  log.GPSWeek = static_cast<int>(h.week);
  log.GPSSecond = h.seconds;
  log.SolutionStatus = static_cast<int>(ReadLE<std::uint32_t>(b, 0));
  log.PositionType = static_cast<int>(ReadLE<std::uint32_t>(b, 4));
  log.Latitude = ReadLE<double>(b, 8);
  log.Longitude = ReadLE<double>(b, 16);
  log.Undulation = ReadLE<float>(b, 32);
  // Height is the value at offset 24 plus the undulation.
  log.Height = ReadLE<double>(b, 24) + log.Undulation;
  log.DatumId = static_cast<int>(ReadLE<std::uint32_t>(b, 36));
  log.LatitudeSigma = ReadLE<float>(b, 40);
  log.LongitudeSigma = ReadLE<float>(b, 44);
  log.HeightSigma = ReadLE<float>(b, 48);
  // Four bytes are widened to characters one by one.
  log.StationId = BytesAsText(b + 52, 4);
  log.DifferentialAge = ReadLE<float>(b, 56);
  log.SolutionAge = ReadLE<float>(b, 60);
  log.SatellitesTracked = b[64];
  log.SatellitesInSolution = b[65];
  log.Valid = 1;
  return true;
}

bool OemDecodeRange(const BYTE* frame, const OemHeader& h, OemRangeLog& log) {
  if (h.messageLength < 4) return false;
  const BYTE* b = Body(frame, h);
  log.Week = static_cast<int>(h.week);
  log.Seconds = h.seconds;
  const std::uint32_t announced = ReadLE<std::uint32_t>(b, 0);
  log.ObservationCount = static_cast<int>(announced > 96 ? 96 : announced);
  // Each observation is 44 bytes after a 4-byte count; for example, messageLength 136 fits
  // (136-4)/44 = 3.
  const int n = Bounded(announced, 96, (h.messageLength - 4) / 44);
  log.ObservationCount = n;  // only observations that stand in the body count
  for (int i = 0; i < n; ++i) {
    const BYTE* o = b + 4 + 44 * i;
    OemRangeObservation& obs = log.Observations[i];
    const std::uint32_t status = ReadLE<std::uint32_t>(o, 40);
    obs.Prn = ReadLE<std::uint16_t>(o, 0);
    // Status word bits 0–4 give the tracking state, bits 16–18 the system and bits 21–25 the
    // signal type.
    obs.TrackingState = static_cast<int>(status & 0x1F);
    obs.System = static_cast<int>((status >> 16) & 0x7);
    obs.SignalType = static_cast<int>((status >> 21) & 0x1F);
    obs.LockTime = std::trunc(static_cast<double>(ReadLE<float>(o, 36)));
    const double cno = ReadLE<float>(o, 32);
    // Values of magnitude over 100, or NaN, are stored as 0.
    obs.CNo = std::fabs(cno) > 100.0 || std::isnan(cno) ? 0.0 : cno;
  }
  log.Valid = 1;
  return true;
}

bool OemDecodeRangeCmp(const BYTE* frame, const OemHeader& h, OemRangeLog& log) {
  if (h.messageLength < 4) return false;
  const BYTE* b = Body(frame, h);
  log.Week = static_cast<int>(h.week);
  log.Seconds = h.seconds;
  // Compressed records are 24 bytes each.
  const int n = Bounded(ReadLE<std::uint32_t>(b, 0), 96, (h.messageLength - 4) / 24);
  log.ObservationCount = n;
  for (int i = 0; i < n; ++i) {
    const BYTE* r = b + 4 + 24 * i;
    OemRangeObservation& obs = log.Observations[i];
    const std::uint32_t status = ReadLE<std::uint32_t>(r, 0);
    obs.TrackingState = static_cast<int>(status & 0x1F);
    obs.System = static_cast<int>((status >> 16) & 0x7);
    obs.SignalType = static_cast<int>((status >> 21) & 0x1F);
    const std::uint64_t high = ReadLE<std::uint64_t>(r, 16);  // bits 128-191
    obs.Prn = static_cast<int>((high >> 8) & 0xFF);
    // The 21-bit field is divided by 32 in integer arithmetic before the cast. C/No is 20 plus a
    // 5-bit field, so it ranges from 20 to 51.
    obs.LockTime = static_cast<double>(((high >> 16) & 0x1FFFFF) / 32);
    obs.CNo = 20.0 + static_cast<double>((high >> 37) & 0x1F);
  }
  log.Valid = 1;
  return true;
}

bool OemDecodeSatVis(const BYTE* frame, const OemHeader& h, OemSatVisLog& log) {
  if (h.messageLength < 12) return false;
  const BYTE* b = Body(frame, h);
  std::memset(log.Entries, 0, sizeof(log.Entries));
  log.VisibilityFlag = static_cast<int>(ReadLE<std::uint32_t>(b, 0));
  log.SatelliteCount = static_cast<int>(ReadLE<std::uint32_t>(b, 8));
  // Entries are bounded by what fits after the 12-byte head, at most 96; the announced count is
  // only clamped to that afterwards.
  const int n = Bounded(h.messageLength / 40, 96, (h.messageLength - 12) / 40);
  for (int i = 0; i < n; ++i) {
    const BYTE* e = b + 12 + 40 * i;
    log.Entries[i].Prn = ReadLE<std::uint16_t>(e, 0);
    log.Entries[i].Elevation = WholeDegreesOrInvalid(ReadLE<double>(e, 8), -90.0, 90.0);
    log.Entries[i].Azimuth = WholeDegreesOrInvalid(ReadLE<double>(e, 16), 0.0, 360.0);
    // If either angle is invalid both become -1, so an entry is either fully usable or fully
    // marked.
    if (log.Entries[i].Elevation == -1 || log.Entries[i].Azimuth == -1) log.Entries[i].Elevation = log.Entries[i].Azimuth = -1;
  }
  if (log.SatelliteCount > n) log.SatelliteCount = n;
  if (log.SatelliteCount < 0) log.SatelliteCount = 0;
  log.Valid = 1;
  return true;
}

// System codes 0, 1, 2, 5 and 6 map to blocks 0 to 4; any other code gives -1.
int OemSatVis2Index(int system) {
  switch (system) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 2;
    case 5:
      return 3;
    case 6:
      return 4;
    default:
      return -1;
  }
}

bool OemDecodeSatVis2(const BYTE* frame, const OemHeader& h, OemSatVis2Block (&blocks)[5]) {
  if (h.messageLength < 16) return false;
  const BYTE* b = Body(frame, h);
  const int system = static_cast<int>(ReadLE<std::uint32_t>(b, 0));
  const int index = OemSatVis2Index(system);
  if (index < 0) return true;  // a system without a block changes nothing
  OemSatVis2Block& blk = blocks[index];
  blk.Valid = 1;
  blk.System = system;
  blk.VisibilityFlag = static_cast<int>(ReadLE<std::uint32_t>(b, 4));
  // Only the block for this system is rewritten; the other blocks keep whatever earlier logs set.
  std::memset(blk.Entries, 0, sizeof(blk.Entries));
  const int n = Bounded(ReadLE<std::uint32_t>(b, 12), 32, (h.messageLength - 16) / 40);
  blk.SatelliteCount = n;
  for (int i = 0; i < n; ++i) {
    const BYTE* e = b + 16 + 40 * i;
    blk.Entries[i].Prn = ReadLE<std::uint16_t>(e, 0);
    blk.Entries[i].Elevation = WholeDegreesOrInvalid(ReadLE<double>(e, 8), -90.0, 90.0);
    blk.Entries[i].Azimuth = WholeDegreesOrInvalid(ReadLE<double>(e, 16), 0.0, 360.0);
    if (blk.Entries[i].Elevation == -1 || blk.Entries[i].Azimuth == -1) blk.Entries[i].Elevation = blk.Entries[i].Azimuth = -1;
  }
  return true;
}

bool OemDecodePsrDop(const BYTE* frame, const OemHeader& h, OemDopLog& log) {
  // The field at offset 12 is not read; TDOP comes from offset 16.
  if (h.messageLength < 28) return false;
  const BYTE* b = Body(frame, h);
  log.GDOP = ReadLE<float>(b, 0);
  log.PDOP = ReadLE<float>(b, 4);
  log.HDOP = ReadLE<float>(b, 8);
  log.TDOP = ReadLE<float>(b, 16);
  log.PrnCount = static_cast<int>(ReadLE<std::uint32_t>(b, 24));
  log.Valid = 1;
  return true;
}

bool OemDecodeTime(const BYTE* frame, const OemHeader& h, OemTimeLog& log) {
  if (h.messageLength < 40) return false;
  const BYTE* b = Body(frame, h);
  log.Year = static_cast<int>(ReadLE<std::uint32_t>(b, 28));
  log.Month = b[32];
  log.Day = b[33];
  log.Hour = b[34];
  log.Minute = b[35];
  // The milliseconds are divided by 1000 as an integer before the cast, so 12345 gives 12.0.
  log.Second = static_cast<double>(ReadLE<std::uint32_t>(b, 36) / 1000);
  log.Valid = 1;
  return true;
}

// Status keeps only bit 0. With idAt36 the station id is read at offset 36 when the body is at
// least 41 bytes; otherwise it is read at offset 39, and only when the body is exactly 48 bytes.
bool OemDecodeRefStation(const BYTE* frame, const OemHeader& h, OemRefStationLog& log, bool idAt36) {
  if (h.messageLength < 36) return false;
  const BYTE* b = Body(frame, h);
  log.Status = static_cast<int>(ReadLE<std::uint32_t>(b, 0) & 1);
  log.X = ReadLE<double>(b, 4);
  log.Y = ReadLE<double>(b, 12);
  log.Z = ReadLE<double>(b, 20);
  log.Health = static_cast<int>(ReadLE<std::uint32_t>(b, 28));
  log.StationType = static_cast<int>(ReadLE<std::uint32_t>(b, 32));
  log.StationId.Empty();
  if (idAt36) {
    if (h.messageLength >= 41) log.StationId = BytesAsText(b + 36, 5);
  } else if (h.messageLength == 48) {
    log.StationId = BytesAsText(b + 39, 5);
  }
  log.Valid = 1;
  return true;
}

bool OemDecodeVelocity(const BYTE* frame, const OemHeader& h, OemVelocityLog& log) {
  if (h.messageLength < 40) return false;
  const BYTE* b = Body(frame, h);
  GpsTimeToRecord(h.week, h.seconds, log.Date, log.Time);
  log.SolutionStatus = static_cast<int>(ReadLE<std::uint32_t>(b, 0));
  log.VelocityType = static_cast<int>(ReadLE<std::uint32_t>(b, 4));
  log.Latency = ReadLE<float>(b, 8);
  log.Age = ReadLE<float>(b, 12);
  log.HorizontalSpeed = ReadLE<double>(b, 16);
  log.TrackOverGround = ReadLE<double>(b, 24);
  log.VerticalSpeed = ReadLE<double>(b, 32);
  log.Valid = 1;
  return true;
}

bool OemDecodeSatMsg(const BYTE* frame, const OemHeader& h, OemSatMsgLog& log) {
  if (h.messageLength < 6) return false;
  const BYTE* b = Body(frame, h);
  const int flags = b[5];
  // Flag bits 0–2 each add an optional 4-byte field, so an entry is 4 to 16 bytes; flags 5 (A and
  // C) give 12.
  const bool hasA = flags & 1, hasB = flags & 2, hasC = flags & 4;
  const unsigned size = 4 + 4 * ((hasA ? 1 : 0) + (hasB ? 1 : 0) + (hasC ? 1 : 0));
  const int n = Bounded(b[0], 96, (h.messageLength - 6) / size);
  log.SatelliteCount = n;
  for (int i = 0; i < n; ++i) {
    const BYTE* e = b + 6 + size * i;
    OemSatMsgEntry& s = log.Entries[i];
    s.Prn = e[0];
    s.Azimuth = ReadLE<std::int16_t>(e, 1);
    s.Elevation = e[3];
    unsigned off = 4;
    if (hasA) {
      std::memcpy(s.FieldA, e + off, 4);
      off += 4;
    }
    if (hasB) {
      std::memcpy(s.FieldB, e + off, 4);
      off += 4;
    }
    if (hasC) std::memcpy(s.FieldC, e + off, 4);
  }
  return true;
}

// Only parts whose source record is valid are written; everything else in data is left untouched.
void OemFillPosition(const OemPositionLog& pos, const OemDopLog& dop, const OemRefStationLog& ref,
                     CGPSPositionData& data, CString (*solnStatus)(int)) {
  if (pos.Valid) {
    data.Valid = 1;
    data.Position.B = pos.Latitude;
    data.Position.L = pos.Longitude;
    data.Position.H = pos.Height;
    data.UTCDate = pos.Date;
    data.UTCTime = pos.Time;
    // For example, sigmas of 0.3 and 0.4 give an HRMS of 0.5.
    data.HRMS = std::sqrt(pos.LatitudeSigma * pos.LatitudeSigma + pos.LongitudeSigma * pos.LongitudeSigma);
    data.VRMS = pos.HeightSigma;
    data.PosState = solnStatus(pos.PositionType);
    data.PosType = NovatelPosType(pos.PositionType);
    WholeSeconds(pos.DifferentialAge, data.PosDelay);
    data.SatellitesTracked = pos.SatellitesTracked;
    data.SatellitesLocked = pos.SatellitesInSolution;
  }
  if (dop.Valid) {
    data.PDOP = dop.PDOP;
    data.HDOP = dop.HDOP;
    // VDOP is derived as sqrt(PDOP² − HDOP²); for example, PDOP 2.5 and HDOP 1.5 give 2.0, and a
    // non-positive difference gives 0.
    const double v = static_cast<double>(dop.PDOP) * dop.PDOP - static_cast<double>(dop.HDOP) * dop.HDOP;
    data.VDOP = v > 0.0 ? std::sqrt(v) : 0.0;
  }
  if (ref.Valid) {
    // The base is reported only for status 0 and health below 6. Coordinates all within 1e-6 of
    // zero mark it invalid; otherwise they are converted from WGS84 XYZ to BLH.
    if (ref.Status == 0 && ref.Health < 6) {
      data.Base.Valid = 1;
      data.Base.StationID = ref.StationId;
      data.Base.StationType = ref.StationType;
      data.Base.XYZ.X = ref.X;
      data.Base.XYZ.Y = ref.Y;
      data.Base.XYZ.Z = ref.Z;
      if (std::fabs(ref.X) < 1e-6 && std::fabs(ref.Y) < 1e-6 && std::fabs(ref.Z) < 1e-6)
        data.Base.Valid = 0;
      else
        data.Base.BLH = WGS84_XYZToBLH(ref.X, ref.Y, ref.Z);
    } else {
      data.Base.Valid = 0;
    }
  }
}

}  // namespace satwire
