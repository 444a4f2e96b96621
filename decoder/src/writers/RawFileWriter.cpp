// The binary raw observation file: its header and framed records.
#include <cmath>
#include <cstring>
#include <map>

#include "epoch/EpochBuilder.h"
#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"
#include "writers/TextFormat.h"

using decoder::Checked;
using decoder::RecordBuffer;
using decoder::Rounded;

namespace decoder {

// Counts days from the GPS origin, then splits them into whole weeks and seconds into the week.
// For example, 15 days at 03:00:00 gives week 2 and (1 × 24 + 3) × 3600 = 97200 seconds. It
// returns 1, or 0 with both outputs zeroed for a bad month; day, hour and minute are not
// range-checked.
int CalendarToGpsWeek(int year, int month, int day, int hour, int minute, double seconds, int* week,
                      double* secondsOfWeek) {
  static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (month < 1 || month > 12) {
    *week = 0;
    *secondsOfWeek = 0.0;
    return 0;
  }
  // Adds the days before the month, the day itself, 365 per year and one day per four years since
  // 1980, then shifts the sum by a fixed offset onto the GPS day count.
  long days = kDaysBefore[month - 1] + day + 365L * year + (year - 1980) / 4 - 722705;
  // In a leap year the four-year term already counts this year's February 29, so January and
  // February dates take that day back off.
  if (year % 4 == 0 && month <= 2) --days;
  *week = static_cast<int>(days / 7);
  *secondsOfWeek = ((static_cast<double>(days % 7) * 24 + hour) * 60 + minute) * 60 + seconds;
  return 1;
}

// Writes the milliseconds to bytes 11-14 and the low 16 bits of the week to 15-16. BeginRecord
// must have made the head first. SealRecord must run afterwards, because the checksum covers these
// bytes.
void StampRecord(std::vector<std::uint8_t>* out, size_t start, std::uint32_t week, std::uint32_t milliseconds) {
  // A genuine week 0 at millisecond 0 also gets the current clock, since that pair cannot be told
  // apart from no time.
  if (week == 0 && milliseconds == 0) {
    UtcNow now = CurrentUtc();
    int w;
    double sow;
    CalendarToGpsWeek(now.year, now.month, now.day, now.hour, now.minute, now.second + now.millisecond * 0.001, &w,
                      &sow);
    week = static_cast<std::uint32_t>(w);
    // Whole milliseconds by construction: rounding keeps 0.001 steps from landing a millisecond short.
    milliseconds = Rounded<std::uint32_t>(sow * 1000);
  }
  RecordBuffer b(out);
  b.PutU32(start + 11, milliseconds);
  b.PutU16(start + 15, static_cast<std::uint16_t>(week & 0xFFFF));
}

void SealRecord(std::vector<std::uint8_t>* out, size_t start, bool alternative) {
  RecordBuffer b(out);
  size_t length = out->size() - start;
  // The length counts the whole record from `start`, head included, so a head-only record seals
  // with 20. It is written before the sum because the sum covers bytes 7 onward, which include the
  // length, type and stamp.
  b.PutU16(start + 7, static_cast<std::uint16_t>(length));
  unsigned sum = 0;
  for (size_t i = start + 7; i < out->size(); ++i) sum += (*out)[i];
  b.PutU16(start + 5, static_cast<std::uint16_t>(sum & 0xFFFF));
  // The sync text goes in last and lies outside the checksum; `alternative` picks which of the two
  // texts is used.
  std::memcpy(out->data() + start, alternative ? "@STNJ" : "@SBEF", 5);
}

}  // namespace decoder

namespace {

// A cleared 20-byte head with its type; returns where the record starts.
size_t BeginRecord(std::vector<std::uint8_t>* out, int type) {
  // `out` may already hold earlier records, so every head offset is taken relative to the returned
  // start.
  size_t start = out->size();
  out->resize(start + 20, 0);
  RecordBuffer(out).PutU16(start + 9, static_cast<std::uint16_t>(type));
  return start;
}

// Writes exactly `field` bytes: the text up to its terminator or the field width, whichever is
// shorter, then zero padding. A text that fills the field carries no terminator.
void CopyText(RecordBuffer* b, const char* text, size_t field) {
  size_t n = strnlen(text, field);
  b->Bytes(text, n);
  b->Zeros(field - n);
}

// Bytes 23..140 of a 1002 record (accuracy .. idot).
void EphemerisBody(RecordBuffer* b, const GnssEphemeris& e) {
  // Integer fields go through Checked, so out-of-range values clamp rather than wrap; an iode of
  // 300 becomes 255. Health keeps only its low byte instead.
  b->U8(Checked<std::uint8_t>(e.accuracy));
  b->U8(static_cast<std::uint8_t>(e.health & 0xFF));
  b->U16(Checked<std::uint16_t>(e.iodc));
  b->U8(Checked<std::uint8_t>(e.iode));
  b->U8(0);
  // Most terms are narrowed to float; m0, e, sqrtA, omega0, i0 and omega keep double precision.
  b->F32(static_cast<float>(e.tgd));
  b->F32(static_cast<float>(e.tgd2));
  b->U32(Checked<std::uint32_t>(e.toc));
  b->F32(static_cast<float>(e.af2));
  b->F32(static_cast<float>(e.af1));
  b->F32(static_cast<float>(e.af0));
  b->F32(static_cast<float>(e.crs));
  b->F32(static_cast<float>(e.deltaN));
  b->F64(e.m0);
  b->F32(static_cast<float>(e.cuc));
  b->F64(e.e);
  b->F32(static_cast<float>(e.cus));
  b->F64(e.sqrtA);
  b->U32(Checked<std::uint32_t>(e.toe));
  b->F32(static_cast<float>(e.cic));
  b->F64(e.omega0);
  b->F32(static_cast<float>(e.cis));
  b->F64(e.i0);
  b->F32(static_cast<float>(e.crc));
  b->F64(e.omega);
  b->F32(static_cast<float>(e.omegaDot));
  b->F32(static_cast<float>(e.idot));
}

void Ephemeris1002(std::vector<std::uint8_t>* out, const GnssEphemeris& e, bool alternative) {
  size_t start = BeginRecord(out, 1002);
  RecordBuffer b(out);
  // The first payload byte equals the number of bytes after the 20-byte head: 1 + 2 + 118 + 3 =
  // 124, for a 144-byte record.
  b.U8(124);
  b.U16(Checked<std::uint16_t>(e.satellite));
  EphemerisBody(&b, e);
  b.Zeros(3);
  // Stamps the record with the ephemeris week and toe in milliseconds, not with the clock.
  decoder::StampRecord(out, start, Checked<std::uint32_t>(e.week), Checked<std::uint32_t>(e.toe * 1000));
  decoder::SealRecord(out, start, alternative);
}

void Ephemeris1005(std::vector<std::uint8_t>* out, const GnssEphemeris& e) {
  size_t start = BeginRecord(out, 1005);
  RecordBuffer b(out);
  SatelliteId id;
  IdentifySatellite(e.satellite, &id);
  // Follows the same rule as 1002: 1 + 1 + 2 + 118 + 3 + 3 = 128 bytes after the head. The
  // satellite is written as the system and prn from IdentifySatellite.
  b.U8(128);
  b.U8(static_cast<std::uint8_t>(id.system));
  b.U16(static_cast<std::uint16_t>(id.prn));
  EphemerisBody(&b, e);
  b.U8(static_cast<std::uint8_t>(e.galileoSignal & 0xFF));
  b.U8(static_cast<std::uint8_t>(e.galileoClockFlag & 0xFF));
  b.U8(static_cast<std::uint8_t>(e.extraCode & 0xFF));
  b.Zeros(3);
  decoder::StampRecord(out, start, Checked<std::uint32_t>(e.week), Checked<std::uint32_t>(e.toe * 1000));
  decoder::SealRecord(out, start, false);
}

// Rounds the value to float precision, scales it by 0.001 in double, then rounds to float again,
// so the result carries both roundings.
float Twice(double v) { return static_cast<float>(static_cast<double>(static_cast<float>(v)) * 0.001); }

void Glonass1003(std::vector<std::uint8_t>* out, const GlonassEphemeris& g, bool alternative) {
  size_t start = BeginRecord(out, 1003);
  RecordBuffer b(out);
  // Follows the same rule as 1002: 1 + 2 + 1 + 24 + 24 + 8 + 4 + 1 + 3 = 68 bytes after the head.
  b.U8(68);
  b.U16(g.slot);
  // The frequency number is clamped into int8 and stored as its two's complement byte, so -7
  // becomes 0xF9.
  b.U8(static_cast<std::uint8_t>(Checked<std::int8_t>(g.frequencyNumber)));
  b.F64(g.x * 0.001);
  b.F64(g.y * 0.001);
  b.F64(g.z * 0.001);
  for (double v : {g.vx, g.vy, g.vz, g.ax, g.ay, g.az}) b.F32(Twice(v));
  b.F32(static_cast<float>(g.gammaN));
  b.F32(static_cast<float>(g.tauN));
  b.U32(Checked<std::uint32_t>(g.frameTime));
  b.U8(Checked<std::uint8_t>(g.age));
  b.Zeros(3);
  // Stamps the record with the epoch time rather than with frameTime.
  decoder::StampRecord(out, start, static_cast<std::uint32_t>(g.epochTime.week),
                       Checked<std::uint32_t>(g.epochTime.secondsOfWeek * 1000));
  decoder::SealRecord(out, start, alternative);
}

struct RawSignalValues {
  double code = 0, phase = 0, doppler = 0, cn0 = 0, lockTime = 0;
};

// Millimetres (or millicycles) as a whole number split into high and low words.
void Split(double value, std::int64_t min, std::int64_t max, std::int64_t* high, std::uint32_t* low) {
  // Rounds half up to thousandths. For example, -0.001 gives a total of -1, so high -1 and low
  // 0xFFFFFFFF, while 4294967.296 gives high 1 and low 0. NaN becomes 0.
  double scaled = std::floor(value * 1000.0 + 0.5);
  std::int64_t total = std::isnan(scaled) ? 0
                       : scaled <= static_cast<double>(min) ? min
                       : scaled >= static_cast<double>(max) ? max
                                                            : static_cast<std::int64_t>(scaled);
  *high = total >> 32;  // floor division
  *low = static_cast<std::uint32_t>(total & 0xFFFFFFFF);
}

}  // namespace

// Writes a 1999 record: the flag, the mark number, four doubles and the marker name in a
// zero-padded 60-byte field.
void CGnssOutputWriter::AppendEventRecord(const EventMark& m, std::vector<std::uint8_t>* out) {
  size_t start = BeginRecord(out, 1999);
  RecordBuffer b(out);
  b.U32(static_cast<std::uint32_t>(m.eventFlag));
  b.U32(static_cast<std::uint32_t>(m.markNumber));
  b.F64(m.antennaHeight);
  b.F64(m.approxX);
  b.F64(m.approxY);
  b.F64(m.approxZ);
  CopyText(&b, m.markerName, 60);
  decoder::StampRecord(out, start, static_cast<std::uint32_t>(m.time.week) & 0xFFFF,
                       Checked<std::uint32_t>(m.time.secondsOfWeek * 1000.0));
  decoder::SealRecord(out, start, false);
}

// Builds the file header as one unframed block. A null input writes nothing and returns 0;
// otherwise it returns what Commit returns.
int CGnssOutputWriter::RawHeader(const RawHeaderInput* in) {
  if (!in) return 0;
  std::vector<std::uint8_t> out;
  RecordBuffer b(&out);
  // The 32-character banner is copied without its terminator, so the zero byte lands at offset 32
  // and the checksum at 33-34.
  b.Bytes("VEZ-GNSS COLLECTED DATA Ver 97.0", 32);
  b.U8(0);
  b.U16(0);  // checksum, below
  b.U16(639);
  // 78 is also the offset where the checksum sum starts; the 21-byte field that follows ident and
  // value16 ends there.
  b.U16(78);
  b.Bytes(in->ident, 8);
  // Scales by 100000 into an unsigned field through Checked, so 1.5 becomes 150000 and any
  // negative value becomes 0.
  auto scaled = [&](double v) { b.U32(Checked<std::uint32_t>(v * 100000)); };
  scaled(in->value16);
  b.Bytes(in->bytes24, 2);
  b.Bytes(in->bytes32, 4);
  b.Bytes(in->text36, 21);
  CopyText(&b, in->text57, 20);
  CopyText(&b, in->text78, 20);
  CopyText(&b, in->text99, 20);
  CopyText(&b, in->text120, 60);
  CopyText(&b, in->text181, 20);
  CopyText(&b, in->text202, 20);
  const double* v = in->values248;  // v[k] is the double at 248 + 8k
  scaled(in->value232);
  scaled(in->value224);
  scaled(v[4]);   // 280
  scaled(v[7]);   // 304
  scaled(v[0]);   // 248
  scaled(v[1]);   // 256
  b.U8(in->byte240);
  b.U8(255);
  scaled(v[2]);   // 264
  scaled(v[5]);   // 288
  scaled(v[3]);   // 272
  scaled(v[6]);   // 296
  // Scales these three by 1000 into 16-bit fields, clamped to 0..65535.
  b.U16(Checked<std::uint16_t>(v[8] * 1000));   // 312
  b.U16(Checked<std::uint16_t>(v[9] * 1000));   // 320
  b.U16(Checked<std::uint16_t>(v[10] * 1000));  // 328
  b.Bytes(in->items336, sizeof in->items336);
  b.Bytes(in->items504, sizeof in->items504);
  b.Bytes(in->tail672, sizeof in->tail672);
  b.U8(0);
  unsigned sum = 0;
  // Sums every byte from 78 to the end, trailing zero included, and patches the low 16 bits in
  // only after all bytes are written.
  for (size_t i = 78; i < out.size(); ++i) sum += out[i];
  b.PutU16(33, static_cast<std::uint16_t>(sum & 0xFFFF));
  return Commit(out);
}

// Either pointer may be null. The records present share one buffer and one Commit, and both use
// the alternative sync text. The method returns 1 whatever Commit returns.
int CGnssOutputWriter::RawEphemerides(const GnssEphemeris* eph, const GlonassEphemeris* glo) {
  std::vector<std::uint8_t> out;
  if (eph) Ephemeris1002(&out, *eph, true);
  if (glo) Glonass1003(&out, *glo, true);
  Commit(out);
  return 1;
}

int CGnssOutputWriter::RawObservation(const GnssEpoch* epoch, int variant) {
  if (!epoch) return 0;
  // Variants 2 and 4 pick one block layout and the first sync text; every other variant uses the
  // other layout and the alternative text.
  const bool sbef = variant == 2 || variant == 4;
  std::vector<std::uint8_t> out;
  size_t start = BeginRecord(&out, 1001);
  RecordBuffer b(&out);
  int satellites = 0;
  for (const auto& [number, sat] : epoch->satellites) {
    SatelliteId id;
    IdentifySatellite(sat.satelliteNumber, &id);
    std::uint8_t elevation = 255, azimuth = 255;
    // Satellites without angle info keep 255 for elevation and azimuth; otherwise each angle is
    // scaled, truncated and cut to its low byte.
    auto info = epoch->satelliteInfo.find(sat.satelliteNumber);
    if (info != epoch->satelliteInfo.end()) {
      elevation = static_cast<std::uint8_t>(Checked<std::int64_t>(info->second.elevation * 114.59155902616465) & 0xFF);
      azimuth = static_cast<std::uint8_t>(Checked<std::int64_t>(info->second.azimuth * 28.64788975654116) & 0xFF);
    }
    // The map is keyed by signal code, so blocks come out in ascending code order. Several kinds
    // add into one code or phase total, while doppler, cn0 and lock time keep the last value seen.
    std::map<int, RawSignalValues> signals;
    for (const ObservationValue& v : sat.values) {
      RawSignalValues& s = signals[v.signalCode];
      switch (v.kind) {
        case 0: case 50: case 52: case 54: s.code += v.value; break;
        case 1: case 51: case 53: case 55: s.phase += v.value; break;
        case 2: s.doppler = v.value; break;
        case 3: s.cn0 = v.value; break;
        case 4: s.lockTime = v.value; break;
        default: break;
      }
    }
    size_t first = 0;
    bool haveReference = false;
    double referenceCode = 0.0;
    int further = 0;
    for (const auto& [code, s] : signals) {
      std::int64_t phaseHigh;
      std::uint32_t phaseLow;
      Split(s.phase, INT64_MIN / 2, INT64_MAX / 2, &phaseHigh, &phaseLow);
      // Doppler is scaled by 10000 and cn0 by 4, and lock time is only truncated; each is clamped
      // into its field.
      std::int32_t doppler = Checked<std::int32_t>(s.doppler * 10000);
      std::uint8_t cn0 = Checked<std::uint8_t>(s.cn0 * 4);
      std::uint16_t lock = Checked<std::uint16_t>(s.lockTime);
      std::uint32_t high32 = static_cast<std::uint32_t>(Checked<std::int32_t>(static_cast<double>(phaseHigh)));
      if (!haveReference) {
        // The first signal with both a nonzero code and a nonzero phase becomes the reference.
        // Signals ahead of it that lack either are dropped.
        if (s.code == 0.0 || s.phase == 0.0) continue;
        haveReference = true;
        referenceCode = s.code;
        first = out.size();
        std::int64_t codeHigh;
        std::uint32_t codeLow;
        // Clamping the code to 40 bits lets its high word fit one byte. For example, 21000000.123
        // gives 21000000123, which is high 4 and low 3820130939.
        Split(s.code, 0, (std::int64_t{1} << 40) - 1, &codeHigh, &codeLow);
        if (sbef) {
          // The leading byte is the block's size: 28 bytes here, and 32 in the other layout with
          // its four trailing zeros.
          b.U8(28);
          b.U8(static_cast<std::uint8_t>(code));
          b.U8(static_cast<std::uint8_t>(id.system));
          b.U8(static_cast<std::uint8_t>(id.prn));
          b.U8(static_cast<std::uint8_t>(codeHigh));
          b.U32(codeLow);
          b.U32(static_cast<std::uint32_t>(doppler));
          b.U32(phaseLow);
          b.U32(high32);
        } else {
          b.U8(32);
          b.U8(static_cast<std::uint8_t>(id.system));
          b.U8(static_cast<std::uint8_t>(id.prn));
          b.U8(static_cast<std::uint8_t>(code));
          b.U32(codeLow);
          b.U8(static_cast<std::uint8_t>(codeHigh));
          b.U32(static_cast<std::uint32_t>(doppler));
          b.U32(high32);
          b.U32(phaseLow);
        }
        b.U8(cn0);
        b.U16(lock);
        b.U8(static_cast<std::uint8_t>(sat.glonassChannel));
        b.U8(elevation);
        b.U8(azimuth);
        // This byte is patched at first + 27 once the further blocks are counted; both layouts
        // place it at offset 27.
        b.U8(0);  // further blocks, below
        if (!sbef) b.Zeros(4);
        continue;
      }
      ++further;
      // Each later signal stores its code as a difference from the reference in millimetres,
      // clamped to 24 signed bits. 0.5 m above gives 500, 1 mm below gives 0xFFFFFF, and a zero
      // code writes 0.
      std::int32_t diff = s.code == 0.0 ? 0 : Rounded<std::int32_t>((s.code - referenceCode) * 1000);
      diff = std::max(-8388608, std::min(8388607, diff));
      std::uint32_t bits = static_cast<std::uint32_t>(diff) & 0xFFFFFF;
      // Further blocks are 20 bytes in both layouts; only the byte order of the difference and the
      // order of the two phase words differ.
      b.U8(20);
      b.U8(static_cast<std::uint8_t>(code));
      if (sbef) {
        b.U8(static_cast<std::uint8_t>(bits >> 16));
        b.U16(static_cast<std::uint16_t>(bits & 0xFFFF));
      } else {
        b.U8(bits & 0xFF);
        b.U8((bits >> 8) & 0xFF);
        b.U8((bits >> 16) & 0xFF);
      }
      b.U32(static_cast<std::uint32_t>(doppler));
      if (sbef) {
        b.U32(phaseLow);
        b.U32(high32);
      } else {
        b.U32(high32);
        b.U32(phaseLow);
      }
      b.U8(cn0);
      b.U16(lock);
    }
    // A satellite with no reference signal writes no bytes and is not counted.
    if (haveReference) {
      out[first + 27] = static_cast<std::uint8_t>(further & 0xFF);
      ++satellites;
    }
  }
  // Byte 18 is 1 for variant 2 and 2 otherwise; byte 19 holds the low byte of the satellite count.
  out[start + 18] = variant == 2 ? 1 : 2;
  out[start + 19] = static_cast<std::uint8_t>(satellites & 0xFF);
  decoder::StampRecord(&out, start, static_cast<std::uint32_t>(epoch->time.week) & 0xFFFF,
                       Checked<std::uint32_t>(epoch->time.secondsOfWeek * 1000));
  decoder::SealRecord(&out, start, !sbef);
  return Commit(out);
}

int CGnssOutputWriter::RawRecord(int type, const void* data, const int* variantPointer) {
  // A null variant pointer means variant 4.
  int variant = variantPointer ? *variantPointer : 4;
  std::vector<std::uint8_t> out;
  switch (type) {
    case 1001:
      if (!data) return 0;
      // Observation records bypass the local buffer and return RawObservation's result; every
      // other type returns 1 after Commit.
      return RawObservation(static_cast<const GnssEpoch*>(data), variant == 2 || variant == 4 ? variant : variant);
    case 1002:
      if (!data) return 0;
      Ephemeris1002(&out, *static_cast<const GnssEphemeris*>(data), false);
      break;
    case 1003:
      if (!data) return 0;
      Glonass1003(&out, *static_cast<const GlonassEphemeris*>(data), false);
      break;
    case 1004: {
      if (!data) return 0;
      const GnssEpoch& epoch = *static_cast<const GnssEpoch*>(data);
      size_t start = BeginRecord(&out, 1004);
      WriteObservationPayload(epoch, &out);
      // For this type, byte 18 is 1 for variants 2 and 3, and byte 19 is fixed at 1.
      out[start + 18] = (variant == 2 || variant == 3) ? 1 : 2;
      out[start + 19] = 1;
      decoder::StampRecord(&out, start, static_cast<std::uint32_t>(epoch.time.week) & 0xFFFF,
                           Checked<std::uint32_t>(epoch.time.secondsOfWeek * 1000));
      decoder::SealRecord(&out, start, false);
      break;
    }
    case 1005:
      if (!data) return 0;
      Ephemeris1005(&out, *static_cast<const GnssEphemeris*>(data));
      break;
    case 1990: {
      if (!data) return 0;
      size_t start = BeginRecord(&out, 1990);
      RecordBuffer b(&out);
      // Reads five doubles at 0..39, an int32 at 40..43 and one byte at 44, so the caller must
      // supply at least 45 bytes.
      const auto* bytes = static_cast<const unsigned char*>(data);
      double values[5];
      std::memcpy(values, bytes, sizeof values);
      std::int32_t word;
      std::memcpy(&word, bytes + 40, 4);
      // Each double is scaled by 100, clamped into int16 and stored as its two's complement 16
      // bits.
      for (double v : values) b.U16(static_cast<std::uint16_t>(Checked<std::int16_t>(v * 100)));
      b.U32(static_cast<std::uint32_t>(word));
      b.U8(bytes[44]);
      // Passing zero week and milliseconds makes StampRecord use the current clock.
      decoder::StampRecord(&out, start, 0, 0);
      decoder::SealRecord(&out, start, false);
      break;
    }
    case 1991: {
      if (!data) return 0;
      size_t start = BeginRecord(&out, 1991);
      RecordBuffer b(&out);
      const char* texts = static_cast<const char*>(data);
      // Reads five 32-byte slots, each written as a length byte followed by at most 31 characters
      // with no terminator.
      for (int i = 0; i < 5; ++i) {
        size_t n = strnlen(texts + 32 * i, 31);  // a text never runs past its slot
        b.U8(static_cast<std::uint8_t>(n));
        b.Bytes(texts + 32 * i, n);
      }
      decoder::StampRecord(&out, start, 0, 0);
      decoder::SealRecord(&out, start, false);
      break;
    }
    case 1998: {
      if (!data) return 0;
      size_t start = BeginRecord(&out, 1998);
      RecordBuffer b(&out);
      const char* text = static_cast<const char*>(data);
      size_t n = strnlen(text, 255);  // the length byte holds up to 255
      b.U8(static_cast<std::uint8_t>(n));
      b.Bytes(text, n);
      decoder::StampRecord(&out, start, 0, 0);
      decoder::SealRecord(&out, start, false);
      break;
    }
    case 1999:
      if (!data) return 0;
      AppendEventRecord(*static_cast<const EventMark*>(data), &out);
      break;
    default: {
      // Any other type yields a head-only record of 20 bytes, stamped with the current clock.
      size_t start = BeginRecord(&out, type);
      decoder::StampRecord(&out, start, 0, 0);
      decoder::SealRecord(&out, start, false);
      break;
    }
  }
  Commit(out);
  return 1;
}
