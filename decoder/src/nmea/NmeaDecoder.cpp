// NMEA 0183 framing, checksum, dispatch and the sentence decoders.
//
// Field maps (field 0 is the address field):
//   GGA 1 time, 2/3 latitude N/S, 4/5 longitude E/W, 6 quality, 7 satellites, 8 HDOP, 9 altitude,
//       11 geoid separation, 13 differential age, 14 station id            (15 fields at least)
//   GSA 1 mode, 2 fix type, 3..14 used satellites, 15 PDOP, 16 HDOP, 17 VDOP (18)
//   GSV 1 total, 2 number, 3 in view, then PRN, elevation, azimuth, SNR per satellite
//   ZDA 1 time, 2 day, 3 month, 4 year (5)          GST 1 time, 2..8 statistics (9)
//   VTG 1 true track, 3 magnetic track, 5 knots, 7 km/h (8)
//   RMC 1 time, 2 status, 3/4 latitude, 5/6 longitude, 7 knots, 8 course, 9 date (10)
//   GLL 1/2 latitude, 3/4 longitude, 5 time (6)
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/GnssDecoder.h"
#include "platform/Numbers.h"

namespace {

// The length is measured up to and including the line feed. Lines shorter than 7 or longer than
// 250 bytes are not taken as sentences.
constexpr int kMinSentence = 7;
constexpr int kMaxSentence = 250;
// Converts minutes of arc to degrees.
constexpr double kSixtieth = 0.016666666666666666;

// Text is zeroed, then copied with at most size - 1 characters, so it stays terminated. At most 40
// offending bytes are kept.
void SetStatus(DecodeStatus* s, int code, const char* text, const unsigned char* bytes, int count) {
  s->StatusCode = code;
  std::memset(s->StatusText, 0, sizeof s->StatusText);
  std::strncpy(s->StatusText, text, sizeof s->StatusText - 1);
  count = std::min(count, 40);
  if (count > 0) std::memcpy(s->OffendingBytes, bytes, count);
  s->OffendingByteCount = count;
}

}  // namespace

namespace decoder {

// A missing field is empty.
const std::string& FieldAt(const std::vector<std::string>& fields, size_t i) {
  // A static empty string, so the returned reference outlives the call, as it does for real
  // fields.
  static const std::string kEmpty;
  return i < fields.size() ? fields[i] : kEmpty;
}

namespace {

// Plain decimal text ("-12.5", "0123"): what the leading-number reads take
// whole, converted without the general scan. Anything else goes the long way.
bool PlainDecimal(const std::string& f, bool allowPoint) {
  // A single leading '-' is allowed. At least one digit is needed, so "-" and "." fall to the
  // general scan.
  size_t i = !f.empty() && f[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && allowPoint && !point) point = true;
    else return false;
  }
  return digit;
}

}  // namespace

// Fields over 100 characters and empty fields give 0. When from_chars fails, for instance on
// overflow of long long, or does not consume the whole text, AtoI64 decides. Example: "0123" gives
// 123.
int FieldToInt(const std::string& f) {
  if (f.size() > 100) return 0;
  if (f.empty()) return 0;
  long long v = 0;
  if (PlainDecimal(f, false)) {
    const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    if (r.ec == std::errc() && r.ptr == f.data() + f.size()) return static_cast<int>(v);
  }
  return static_cast<int>(platform::AtoI64(f.c_str()));
}

// Same gate as FieldToInt, but one decimal point is allowed, so "12.5", ".5" and "12." take the
// fast path.
double FieldToDouble(const std::string& f) {
  if (f.size() > 100) return 0.0;
  if (f.empty()) return 0.0;
  double v = 0.0;
  if (PlainDecimal(f, true)) {
    // Correctly rounded, as the general scan's conversion is.
    const auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    if (r.ec == std::errc() && r.ptr == f.data() + f.size()) return v;
  }
  return platform::AtoF(f.c_str());
}

// The XOR covers every byte between '$' and '*', both excluded. A '*' fewer than 10 characters in,
// or followed by under two characters, fails. Up to two hex digits in either case are read;
// parsing stops at a non-hex one. The sentence is cut at '*' whether or not the check passes.
bool VerifyNmeaChecksum(char* sentence) {
  char* star = std::strchr(sentence, '*');
  if (!star) return false;
  bool ok = star - sentence >= 10;
  unsigned x = 0;
  for (char* p = sentence + 1; p < star; ++p) x ^= static_cast<unsigned char>(*p);
  if (ok && std::strlen(star + 1) < 2) ok = false;
  if (ok) {
    unsigned v = 0;
    for (int i = 1; i <= 2; ++i) {
      char c = star[i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) break;
      v = v * 16 + static_cast<unsigned>(d);
    }
    ok = (v & 0xFF) == (x & 0xFF);
  }
  *star = 0;
  return ok;
}

// Reuses the strings of the previous split. An empty separator yields the whole text as one field.
// "a,,b," gives "a", "", "b", "". There is always at least one field, so element 0 exists.
void SplitNmeaFields(std::string_view text, std::string_view separator, std::vector<std::string>* out) {
  // The field strings are reused from the last sentence: no allocation per field.
  size_t n = 0;
  auto put = [&](std::string_view field) {
    if (n < out->size()) (*out)[n].assign(field.data(), field.size());
    else out->emplace_back(field);
    ++n;
  };
  size_t pos = 0;
  for (;;) {
    const size_t next = separator.empty()       ? std::string_view::npos
                        : separator.size() == 1 ? text.find(separator[0], pos)
                                                : text.find(separator, pos);
    if (next == std::string_view::npos) {
      put(text.substr(pos));
      break;
    }
    put(text.substr(pos, next - pos));
    pos = next + separator.size();
  }
  // Drops leftover fields from a longer earlier sentence.
  out->resize(n);
}

}  // namespace decoder

using decoder::FieldAt;
using decoder::FieldToDouble;
using decoder::FieldToInt;

namespace {

// Text "123519.00" gives hour 12, minute 35 and second 19.0. Text shorter than minimum, or than 4
// characters, gives the zero time.
NmeaTime TimeField(const std::string& f, size_t minimum) {
  NmeaTime t{0, 0, 0.0};
  if (f.size() < minimum || f.size() < 4) return t;
  t.Hour = FieldToInt(f.substr(0, 2));
  t.Minute = FieldToInt(f.substr(2, 2));
  t.Second = FieldToDouble(f.substr(4));
  return t;
}

// ddmm.mmm to degrees: "4807.038" gives floor(48.07038) = 48, plus 7.038 / 60, about 48.1173. The
// N/S or E/W letter is stored apart and not applied to the sign.
double GgaCoordinate(const std::string& f) {
  double v = FieldToDouble(f);
  double d = std::floor(v * 0.01);
  return d + (v - d * 100) * kSixtieth;
}

// RMC/GLL: degrees of 2 (latitude) or 3 (longitude) characters, then minutes.
void DegreesMinutes(const std::string& f, size_t degreeDigits, double* value) {
  // A field no longer than the degree digits leaves *value unchanged. Example: "01131.000" with 3
  // digits gives 11 + 31 / 60.
  if (f.size() <= degreeDigits) return;
  *value = FieldToDouble(f.substr(0, degreeDigits)) + FieldToDouble(f.substr(degreeDigits)) * kSixtieth;
}

char CharField(const std::string& f) { return f.empty() ? '\0' : f[0]; }

}  // namespace

int CGnssDecoder::DecodeGga() {
  const auto& f = m_nmeaFields;
  // Returns 0 even on success; DispatchNmeaSentence reports GGA as 1 regardless.
  if (f.size() < 15) return 0;
  NmeaGga& g = m_nmea.Gga;
  g.Time = TimeField(f[1], 6);
  g.Latitude = GgaCoordinate(f[2]);
  g.NorthSouth = CharField(f[3]);
  g.Longitude = GgaCoordinate(f[4]);
  g.EastWest = CharField(f[5]);
  g.Quality = FieldToInt(f[6]);
  g.SatelliteCount = FieldToInt(f[7]);
  g.Hdop = FieldToDouble(f[8]);
  g.Altitude = FieldToDouble(f[9]);
  g.GeoidSeparation = FieldToDouble(FieldAt(f, 11));
  g.DifferentialAge = FieldToDouble(FieldAt(f, 13));
  std::memset(g.StationId, 0, sizeof g.StationId);
  const std::string& id = FieldAt(f, 14);
  // Only an id of 1 to 19 bytes is copied into the zeroed array; a longer one leaves it empty.
  if (!id.empty() && id.size() <= 19) std::memcpy(g.StationId, id.data(), id.size());
  return 0;
}

int CGnssDecoder::DecodeGsa() {
  const auto& f = m_nmeaFields;
  if (f.size() < 18) return 0;
  NmeaGsa& g = m_nmea.Gsa;
  g.Mode = CharField(f[1]);
  g.FixType = FieldToInt(f[2]);
  g.UsedSatellites.clear();
  for (int i = 3; i <= 14; ++i) {
    int v = FieldToInt(f[i]);
    // The list ends at the first empty or zero field.
    if (v == 0) break;
    g.UsedSatellites.push_back(v);
  }
  g.UsedCount = static_cast<int>(g.UsedSatellites.size());
  g.Pdop = FieldToDouble(f[15]);
  g.Hdop = FieldToDouble(f[16]);
  g.Vdop = FieldToDouble(f[17]);
  return 0;
}

// Sentences of one sequence must arrive numbered 1, 2, ... m_gsvTaken counts the satellites
// already stored. Example: 10 in view: sentence 1 stores 0 to 3, sentence 2 stores 4 to 7,
// sentence 3 stores 8 and 9 and, as the last one, returns 1.
int CGnssDecoder::DecodeGsv() {
  const auto& f = m_nmeaFields;
  if (f.size() < 4) return 0;  // too short to say anything about the sequence
  m_gsvTotal = FieldToInt(f[1]);
  m_gsvNumber = FieldToInt(f[2]);
  if (m_gsvNumber == 1) m_nmea.Gsv.Satellites.clear();
  m_nmea.Gsv.InView = FieldToInt(f[3]);
  if (m_nmea.Gsv.InView >= 256) return 0;
  // A gap or repeat in the numbering restarts the sequence. Satellites stored so far stay until a
  // sentence numbered 1 clears them.
  if (m_gsvNumber != m_gsvLastNumber + 1) {
    m_gsvLastNumber = 0;
    m_gsvTaken = 0;
    return 0;
  }
  int start = m_gsvTaken;
  for (int i = start; i < m_nmea.Gsv.InView; ++i) {
    size_t k = static_cast<size_t>(i - start);
    // Fields missing behind the PRN read as empty. A sentence carries at most
    // four satellites: the signal identifier that newer receivers append after
    // them is not a fifth.
    if (k >= 4 || 4 * k + 4 >= f.size()) {
      m_gsvTaken = i;
      break;
    }
    NmeaSatellite s;
    s.Prn = FieldToInt(FieldAt(f, 4 * k + 4));
    s.Elevation = FieldToInt(FieldAt(f, 4 * k + 5));
    s.Azimuth = FieldToInt(FieldAt(f, 4 * k + 6));
    s.Snr = FieldToInt(FieldAt(f, 4 * k + 7));
    m_nmea.Gsv.Satellites.push_back(s);
  }
  if (m_gsvNumber == m_gsvTotal) {
    m_gsvLastNumber = 0;
    m_gsvTaken = 0;
    return 1;
  }
  m_gsvLastNumber = m_gsvNumber;
  return 0;
}

int CGnssDecoder::DecodeZda() {
  const auto& f = m_nmeaFields;
  if (f.size() < 5) return 0;
  m_nmea.Zda.Time = TimeField(f[1], 6);
  m_nmea.Zda.Day = FieldToInt(f[2]);
  m_nmea.Zda.Month = FieldToInt(f[3]);
  m_nmea.Zda.Year = FieldToInt(f[4]);
  return 1;
}

int CGnssDecoder::DecodeGst() {
  const auto& f = m_nmeaFields;
  if (f.size() < 9) return 0;
  NmeaGst& g = m_nmea.Gst;
  g.Time = TimeField(f[1], 6);
  g.RmsRange = FieldToDouble(f[2]);
  g.SigmaMajor = FieldToDouble(f[3]);
  g.SigmaMinor = FieldToDouble(f[4]);
  g.Orientation = FieldToDouble(f[5]);
  g.SigmaLatitude = FieldToDouble(f[6]);
  g.SigmaLongitude = FieldToDouble(f[7]);
  g.SigmaAltitude = FieldToDouble(f[8]);
  return 1;
}

int CGnssDecoder::DecodeVtg() {
  const auto& f = m_nmeaFields;
  if (f.size() < 8) return 0;
  m_nmea.Vtg.TrackTrue = FieldToDouble(f[1]);
  m_nmea.Vtg.TrackMagnetic = FieldToDouble(f[3]);
  m_nmea.Vtg.SpeedKnots = FieldToDouble(f[5]);
  m_nmea.Vtg.SpeedKmh = FieldToDouble(f[7]);
  return 1;
}

int CGnssDecoder::DecodeRmc() {
  const auto& f = m_nmeaFields;
  // Empty status or N/S fields reject the sentence. Time needs only 5 characters here, against 6
  // elsewhere.
  if (f.size() < 10 || f[2].empty() || f[4].empty()) return 0;
  NmeaRmc& r = m_nmea.Rmc;
  r.Time = TimeField(f[1], 5);
  r.DataStatus = CharField(f[2]);
  DegreesMinutes(f[3], 2, &r.Latitude);
  r.NorthSouth = CharField(f[4]);
  DegreesMinutes(f[5], 3, &r.Longitude);
  r.EastWest = CharField(f[6]);
  r.SpeedKnots = FieldToDouble(f[7]);
  r.Course = FieldToDouble(f[8]);
  // A damaged date whose year does not fit once 2000 is added reads as no
  // date, like one too short.
  const int year = f[9].size() >= 5 ? FieldToInt(f[9].substr(4)) : 0;
  if (f[9].size() >= 5 && year <= std::numeric_limits<int>::max() - 2000) {
    r.Day = FieldToInt(f[9].substr(0, 2));
    r.Month = FieldToInt(f[9].substr(2, 2));
    r.Year = year + 2000;
  } else {
    r.Day = r.Month = r.Year = 0;
  }
  return 1;
}

int CGnssDecoder::DecodeGll() {
  const auto& f = m_nmeaFields;
  if (f.size() < 6 || f[1].empty() || f[3].empty() || f[5].empty()) return 0;
  NmeaGll& g = m_nmea.Gll;
  DegreesMinutes(f[1], 2, &g.Latitude);
  g.NorthSouth = CharField(f[2]);
  DegreesMinutes(f[3], 3, &g.Longitude);
  g.EastWest = CharField(f[4]);
  g.Time = TimeField(f[5], 6);  // a short time reads 0, as in GGA
  return 1;
}

// Field 0 keeps the '$', so for "$GPGGA" the code "GGA" is found at index 3. GSV is also accepted
// at index 4. Only the first occurrence is checked, and the first row that matches wins.
int CGnssDecoder::DispatchNmeaSentence(const char* sentence) {
  decoder::SplitNmeaFields(sentence, ",", &m_nmeaFields);
  const std::string& address = m_nmeaFields[0];
  struct Row {
    const char* code;
    size_t position, altPosition;
    unsigned bit;
    int (CGnssDecoder::*decode)();
  };
  static const Row kTable[] = {
      {"GGA", 3, 3, 0x001, &CGnssDecoder::DecodeGga}, {"GSA", 3, 3, 0x002, &CGnssDecoder::DecodeGsa},
      {"GSV", 3, 4, 0x004, &CGnssDecoder::DecodeGsv}, {"ZDA", 3, 3, 0x008, &CGnssDecoder::DecodeZda},
      {"GST", 3, 3, 0x010, &CGnssDecoder::DecodeGst}, {"VTG", 3, 3, 0x020, &CGnssDecoder::DecodeVtg},
      {"RMC", 3, 3, 0x040, &CGnssDecoder::DecodeRmc}, {"GLL", 3, 3, 0x080, &CGnssDecoder::DecodeGll},
      {"XXX", 3, 3, 0x100, nullptr},                  {"PTNL", 1, 1, 0x200, nullptr},
      {"SIC", 3, 3, 0x400, nullptr},
  };
  for (const Row& r : kTable) {
    size_t at = address.find(r.code);
    if (at == std::string::npos || (at != r.position && at != r.altPosition)) continue;
    m_nmea.SentenceFlags |= r.bit;
    // Rows without a decoder just keep all fields for later reading and count as a complete
    // sentence.
    if (!r.decode) {
      m_nmea.ProprietaryFields = m_nmeaFields;
      return 1;
    }
    int result = (this->*r.decode)();
    return r.bit <= 0x002 ? 1 : result;
  }
  return 0;
}

// Find returns the index just past the match, with 0 for none, so dollar == 1 means '$' is first.
// Text from sentences that do not complete a result accumulates across calls in m_nmeaTextLength.
int CGnssDecoder::DecodeNmeaQueue(CByteFifo* queue, char* text, int* textLength) {
  m_nmea.SentenceFlags = 0;
  if (!queue) return 0;
  for (;;) {
    std::uint32_t size = queue->GetSize();
    if (size == 0) return 0;
    std::uint32_t dollar = queue->Find("$", 1, 0);
    if (dollar == 0) {
      SetStatus(&m_status, 3, "InValid character in front", queue->GetData(0), static_cast<int>(size));
      queue->Clear();
      return 0;
    }
    if (dollar > 1) {
      int k = static_cast<int>(dollar - 1);
      SetStatus(&m_status, 4, "InValid character in front", queue->GetData(0), k);
      queue->Erase(static_cast<std::uint32_t>(k), 0);
      size = queue->GetSize();
    }
    std::uint32_t lf = queue->Find("\n", 1, 0);
    std::uint32_t length = lf;  // index of the line feed + 1
    // A line that cannot be a sentence drops its leading '$' and rescans, but only once 250 or
    // more bytes are queued; otherwise more data is awaited.
    if (lf == 0 || length < kMinSentence || length > kMaxSentence) {
      if (size >= kMaxSentence) {
        queue->Erase(1, 0);
        continue;
      }
      return 0;
    }
    char work[256];
    queue->Read(work, length, 0, 1);
    if (textLength) {
      // If the next sentence would overflow the caller's capacity, the accumulated text is
      // discarded and this sentence is not copied.
      if (m_nmeaTextLength + static_cast<int>(length) > *textLength) {
        m_nmeaTextLength = 0;
      } else if (text) {
        std::memcpy(text + m_nmeaTextLength, work, length);
        m_nmeaTextLength += static_cast<int>(length);
      }
    }
    // A "$GPXXX," sentence ending "*\r\n", with no checksum digits, is accepted without
    // verification.
    bool emptyChecksum = length >= 10 && std::strncmp(work, "$GPXXX,", 7) == 0 && work[length - 3] == '*' &&
                         work[length - 2] == '\r';
    work[length - 1] = 0;
    if (length >= 2 && work[length - 2] == '\r') work[length - 2] = 0;
    if (!emptyChecksum && !decoder::VerifyNmeaChecksum(work)) {
      SetStatus(&m_status, 4, "Name0183 checksum fail  ", reinterpret_cast<const unsigned char*>("$"), 1);
      // Erasing only the '$' makes the next pass resync on the following '$'.
      queue->Erase(1, 0);
      continue;
    }
    m_status.SkipCount = std::max(0, m_status.SkipCount - static_cast<int>(length));
    queue->Erase(length, 0);
    // Sentences whose dispatch gives 0, such as an unfinished GSV sequence, are consumed and the
    // loop reads on.
    if (DispatchNmeaSentence(work) == 1) {
      if (textLength) *textLength = m_nmeaTextLength;
      m_nmeaTextLength = 0;
      return 1;
    }
  }
}
