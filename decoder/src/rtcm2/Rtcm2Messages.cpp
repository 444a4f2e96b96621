// RTCM 2.x message contents into Rtcm2Result. Field layouts are those of
// RTCM 10402.3; two's-complement fields are read signed. Entries are taken
// only while they lie wholly inside the message's data words and stop at
// the room of their block.
#include <cmath>
#include <numbers>

#include "rtcm2/Rtcm2Framer.h"

namespace {

// The data bits (d1..d24 of each data word) of one message, read as a bit string.
class DataBits {
 public:
  DataBits(const std::uint32_t* words, int count) : words_(words), bits_(count * 24) {}
  int Size() const { return bits_; }
  std::uint32_t U(int pos, int len) const {
    std::uint32_t v = 0;
    for (int i = 0; i < len; ++i) {
      const int p = pos + i;
      v = (v << 1) | ((words_[p / 24] >> (29 - p % 24)) & 1u);
    }
    return v;
  }
  std::int32_t S(int pos, int len) const {
    const std::uint32_t v = U(pos, len);
    if (len < 32 && (v >> (len - 1)) & 1u) return static_cast<std::int32_t>(v | (~0u << len));
    return static_cast<std::int32_t>(v);
  }

 private:
  const std::uint32_t* words_;
  int bits_;
};

// Upper bounds of the quality classes, computed from their geometric series.
double PhaseQuality(int q) { return std::exp(q / std::numbers::sqrt3) / 256.0; }
double RangeQuality(int q, double unit) { return std::exp(0.4 * q) * unit; }
double MultipathBound(int m) { return std::exp(0.4 * m) * 0.1; }
int SatelliteId(std::uint32_t id) { return id == 0 ? 32 : static_cast<int>(id); }

// Fixed-size entries from bit start on, while whole ones fit and the block
// has room; fill reads one entry at its bit position.
template <typename Entry, typename Fill>
int DecodeEntries(const DataBits& d, int start, int bits, Entry* out, int room, Fill fill) {
  int count = 0;
  for (int p = start; p + bits <= d.Size() && count < room; p += bits, ++count) {
    out[count] = Entry{};
    fill(p, out[count]);
  }
  return count;
}

// Types 1, 9, 31 and 59 scale a 16-bit correction and an 8-bit rate by the
// entry's scale bit.
void ScaledCorrections(const DataBits& d, int p, bool large, double* correction, double* rate) {
  *correction = d.S(p, 16) * (large ? 0.32 : 0.02);
  *rate = d.S(p + 16, 8) * (large ? 0.032 : 0.002);
}

// Types 1, 9 and 31: 40-bit entries, scale bit, UDRE, id, corrections, then
// the IOD (GPS) or the change bit and time of day (GLONASS).
template <typename Entry>
int DecodeCorrections(const DataBits& d, Entry* out, int room) {
  return DecodeEntries(d, 0, 40, out, room, [&](int p, Entry& e) {
    e.ScaleFactor = static_cast<std::uint8_t>(d.U(p, 1));
    e.Udre = static_cast<std::uint8_t>(d.U(p + 1, 2));
    e.SatelliteId = static_cast<std::uint8_t>(d.U(p + 3, 5));
    ScaledCorrections(d, p + 8, e.ScaleFactor != 0, &e.Prc, &e.Rrc);
    if constexpr (requires { e.Iod; }) {
      e.Iod = static_cast<std::uint8_t>(d.U(p + 32, 8));
    } else {
      e.ChangeOfEphemeris = static_cast<std::uint8_t>(d.U(p + 32, 1));
      e.TimeOfDay = static_cast<std::uint8_t>(d.U(p + 33, 7));
    }
  });
}

int DecodeIonosphere(const DataBits& d, Rtcm2Ionosphere* out, int room) {
  return DecodeEntries(d, 0, 36, out, room, [&](int p, Rtcm2Ionosphere& e) {
    e.Glonass = static_cast<std::uint8_t>(d.U(p, 1));
    e.SatelliteId = static_cast<std::uint8_t>(d.U(p + 1, 5));
    e.Delay = d.U(p + 6, 14) * 0.01;
    e.Rate = d.S(p + 20, 14) * 0.0005;
  });
}

// Types 18 to 21 share the leading bits of their 48-bit entries.
template <typename Entry>
void EntryHead(const DataBits& d, int p, Entry& e) {
  e.MultipleMessage = static_cast<std::int32_t>(d.U(p, 1));
  e.PCode = static_cast<std::int32_t>(d.U(p + 1, 1));
  e.Glonass = static_cast<std::int32_t>(d.U(p + 2, 1));
  e.SatelliteId = SatelliteId(d.U(p + 3, 5));
}

// The first data word of types 18 to 21: frequency, two bits (smoothing
// interval in 19 and 21) and the time of measurement. False when absent.
bool MeasurementHead(const DataBits& d, std::int32_t* frequency, std::int32_t* twoBits, double* time) {
  if (d.Size() < 24) return false;
  *frequency = static_cast<std::int32_t>(d.U(0, 2));
  if (twoBits) *twoBits = static_cast<std::int32_t>(d.U(2, 2));
  *time = d.U(4, 20) * 0.000001;
  return true;
}

void DecodeType18(const DataBits& d, Rtcm2Result& r) {
  r.Type18Count = 0;
  if (!MeasurementHead(d, &r.Type18Frequency, nullptr, &r.Type18Time)) return;
  r.Type18Count = DecodeEntries(d, 24, 48, r.Type18, 24, [&](int p, Rtcm2Phase& e) {
    EntryHead(d, p, e);
    e.QualityBound = PhaseQuality(static_cast<int>(d.U(p + 8, 3)));
    e.LossOfContinuity = static_cast<std::int32_t>(d.U(p + 11, 5));
    e.Phase = d.S(p + 16, 32) / 256.0;
  });
}

void DecodeType19(const DataBits& d, Rtcm2Result& r) {
  r.Type19Count = 0;
  if (!MeasurementHead(d, &r.Type19Frequency, &r.Type19Smoothing, &r.Type19Time)) return;
  r.Type19Count = DecodeEntries(d, 24, 48, r.Type19, 24, [&](int p, Rtcm2Range& e) {
    EntryHead(d, p, e);
    e.QualityBound = RangeQuality(static_cast<int>(d.U(p + 8, 4)), 0.02);
    e.MultipathBound = MultipathBound(static_cast<int>(d.U(p + 12, 4)));
    e.Pseudorange = d.S(p + 16, 32) * 0.02;
  });
}

void DecodeType20(const DataBits& d, Rtcm2Result& r) {
  r.Type20Count = 0;
  if (!MeasurementHead(d, &r.Type20Frequency, nullptr, &r.Type20Time)) return;
  r.Type20Count = DecodeEntries(d, 24, 48, r.Type20, 24, [&](int p, Rtcm2PhaseCorrection& e) {
    EntryHead(d, p, e);
    e.QualityBound = PhaseQuality(static_cast<int>(d.U(p + 8, 3)));
    e.LossOfContinuity = static_cast<std::int32_t>(d.U(p + 11, 5));
    e.Iod = static_cast<std::int32_t>(d.U(p + 16, 8));
    e.Correction = d.S(p + 24, 24) / 256.0;
  });
}

void DecodeType21(const DataBits& d, Rtcm2Result& r) {
  r.Type21Count = 0;
  if (!MeasurementHead(d, &r.Type21Frequency, &r.Type21Smoothing, &r.Type21Time)) return;
  r.Type21Count = DecodeEntries(d, 24, 48, r.Type21, 24, [&](int p, Rtcm2RangeCorrection& e) {
    e.Bit29 = static_cast<std::int32_t>(d.U(p, 1));
    e.Bit28 = static_cast<std::int32_t>(d.U(p + 1, 1));
    e.Bit27 = static_cast<std::int32_t>(d.U(p + 2, 1));
    e.SatelliteId = SatelliteId(d.U(p + 3, 5));
    e.Bit21 = static_cast<std::int32_t>(d.U(p + 8, 1));
    const bool large = e.Bit21 != 0;
    e.QualityBound = RangeQuality(static_cast<int>(d.U(p + 9, 3)), large ? 0.4907 : 0.02);
    e.MultipathBound = MultipathBound(static_cast<int>(d.U(p + 12, 4)));
    e.Iod = static_cast<std::int32_t>(d.U(p + 16, 8));
    // Both corrections scale with the entry's scale bit.
    ScaledCorrections(d, p + 24, large, &e.Prc, &e.Rrc);
  });
}

void DecodeType59(const DataBits& d, Rtcm2Result& r) {
  r.Type59Count = 0;
  if (d.Size() < 24) return;
  r.Type59SubType = static_cast<std::int32_t>(d.U(0, 8));
  if (r.Type59SubType == 40) {
    r.Type59Field6 = static_cast<std::int32_t>(d.U(8, 6));
    r.Type59Field4 = static_cast<std::int32_t>(d.U(14, 4));
    r.Type59Field1 = static_cast<std::int32_t>(d.U(18, 1));
  }
  r.Type59Count = DecodeEntries(d, 24, 40, r.Type59, 16, [&](int p, Rtcm2Type59Entry& e) {
    e.ScaleFactor = static_cast<std::uint8_t>(d.U(p, 1));
    e.Field6 = static_cast<std::uint8_t>(d.U(p + 1, 6));
    e.Field2 = static_cast<std::uint8_t>(d.U(p + 7, 2));
    e.Field7 = static_cast<std::uint8_t>(d.U(p + 9, 7));
    ScaledCorrections(d, p + 16, e.ScaleFactor != 0, &e.Correction, &e.Rate);
  });
}

// Words a damaged message keeps: those in front of the first bad word, less
// the two header words, rounded down off the part-filled 5-word groups.
int UsableWords(int firstBad, int type) {
  int n = firstBad - 2;
  const int grouped = type == 59 ? n - 1 : n;
  if (grouped % 5 == 1 || grouped % 5 == 3) --n;
  return n < 2 ? 0 : n;
}

}  // namespace

namespace decoder {

void DispatchRtcm2(const std::uint32_t* words, int n, int firstBad, int sequence, Rtcm2Result& r) {
  if (firstBad == 0) return;
  const std::uint32_t w1 = words[0];
  const std::uint32_t w2 = words[1];
  const int type = static_cast<int>((w1 >> 16) & 0x3F);
  r.MessageType = type;
  r.StationId = static_cast<std::int32_t>((w1 >> 6) & 0x3FF);
  r.ZCount = static_cast<std::int32_t>((w2 >> 17) & 0x1FFF);
  r.Sequence = sequence;
  r.Health = static_cast<std::int32_t>((w2 >> 6) & 7);
  const bool damaged = firstBad > 0;
  int usable = n;
  if (damaged && type != 22 && type != 3 && type != 32) usable = std::min(n, UsableWords(firstBad, type));
  r.WordCount = usable;
  const DataBits d(words + 2, usable);
  switch (type) {
    case 1:
    case 9:
      r.Type1Count = DecodeCorrections(d, r.Type1, 16);
      break;
    case 3:
    case 32:
      if (damaged || d.Size() < 96) {
        r.X = r.Y = r.Z = 0;
      } else {
        r.X = d.S(0, 32) * 0.01;
        r.Y = d.S(32, 32) * 0.01;
        r.Z = d.S(64, 32) * 0.01;
      }
      break;
    case 15:
      r.Type15Count = DecodeIonosphere(d, r.Type15, 12);
      break;
    case 18:
      DecodeType18(d, r);
      break;
    case 19:
      DecodeType19(d, r);
      break;
    case 20:
      DecodeType20(d, r);
      break;
    case 21:
      DecodeType21(d, r);
      break;
    case 22:
      if (d.Size() >= 24) {
        r.Type22[0] = d.S(0, 8) / 256.0;
        r.Type22[1] = d.S(8, 8) / 256.0;
        r.Type22[2] = d.S(16, 8) / 256.0;
      }
      if (d.Size() >= 48) r.Type22[3] = d.U(24 + 8, 16) / 256.0;
      break;
    case 31:
      r.Type31Count = DecodeCorrections(d, r.Type31, 16);
      break;
    case 59:
      DecodeType59(d, r);
      break;
    default:
      break;
  }
}

}  // namespace decoder
