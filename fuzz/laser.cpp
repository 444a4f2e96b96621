// The laser range finder's replies. The first byte picks the instrument
// (bit 0: "$PLTIT" or "$LA1KA") and the size of the blocks the port hands
// over (the other bits; 0 for the whole input in one block); the rest is the
// byte stream. Every reading is used as the screens that take readings use
// it: the port test dialog's parsed line, the offset tool's angle text read
// back into a point, and the multi-zenith list's shot and its texts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "common/AngleText.h"
#include "record/LaserRangerParser.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;

void UseVector(const LaserRangerData& d) {
  CString text;
  text.Format(u"HV-:HD:%.2fm,AZ:%.2fd,INC:%.2fd,SD:%.2fm", d.HorizontalDistance, d.Azimuth, d.Inclination,
              d.SlopeDistance);
  for (int format = ANGLE_FORMAT_PACKED_DMS; format <= ANGLE_FORMAT_RADIANS; ++format) {
    (void)AngleToString(d.Azimuth, format, 6);
    (void)AngleToString(d.Inclination, format, 6);
  }
  // The offset tool: the azimuth as text, read back, and the point it gives.
  const double a = StringToAngle(AngleToString(d.Azimuth, ANGLE_FORMAT_PACKED_DMS, 6), 0) * kDegToRad;
  text.Format(u"%.3fm,%.4f,%.4f", d.HorizontalDistance, d.HorizontalDistance * std::cos(a),
              d.HorizontalDistance * std::sin(a));
  // The multi-zenith shot from a station at the origin.
  const double sd = d.SlopeDistance, hd = d.HorizontalDistance;
  double height = std::sqrt(std::max(0.0, sd * sd - hd * hd));
  if (d.Inclination < 0.0001) height = -height;
  const double az = d.Azimuth * kDegToRad;
  text.Format(u"%.3f,%s,%.3f,%.3f,%.3f", hd, AngleToString(d.Azimuth, ANGLE_FORMAT_PACKED_DMS, 6).GetString(), height,
              std::cos(az) * hd, std::sin(az) * hd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::unique_ptr<CLaserRangerParser> parser = CLaserRangerParser::Create(data[0] & 1);
  const size_t block = (data[0] >> 1) ? static_cast<size_t>(data[0] >> 1) : size;
  for (size_t at = 1; at < size; at += block) {
    const size_t n = std::min(block, size - at);
    if (!parser->ParseData(data + at, static_cast<int>(n))) continue;
    const LaserRangerData& d = parser->GetData();
    CString text;
    if (parser->HasSentence(LASER_SENTENCE_ID))
      text.Format(u"ID-Type:%s,Ver:%s", d.IdType.GetString(), d.IdVersion.GetString());
    if (parser->HasSentence(LASER_SENTENCE_HV)) UseVector(d);
    if (parser->HasSentence(LASER_SENTENCE_HT)) text.Format(u"HT-:HT:%.2fm", d.Height);
  }
  return 0;
}
