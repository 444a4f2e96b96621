// The leap-second file "leap.sec" beside the decoder: read over the built-in
// table as the decoder does when it starts, then asked for GPS - UTC and
// BDS - UTC across the weeks a receiver reports, and for calendar dates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/GnssDecoder.h"
#include "epoch/GnssTimeConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("leap.sec", data, size);
  static CGnssDecoder* decoder = new CGnssDecoder;
  decoder::FillBuiltInLeapTable(decoder->m_leapTable);
  if (decoder::LoadLeapSecondFile(path, decoder->m_leapTable) < 0) return 0;
  const int weeks[] = {-5000, 0, 1, 400, 1356, 1930, 2238, 2400, 5000, 1 << 20};
  const double seconds[] = {-1.0, 0.0, 86399.5, 302400.0, 604799.9999999, 1e12};
  for (int week : weeks) {
    for (double sow : seconds) {
      int leap = 0;
      GetLeapSec(decoder, &week, &sow, 1, &leap);
      GetLeapSec(decoder, &week, &sow, 6, &leap);
      GnssTime t{};
      t.week = week;
      t.secondsOfWeek = sow - leap;
      decoder::GpsTimeToCalendar(&t);
    }
  }
  return 0;
}
