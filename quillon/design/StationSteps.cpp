#include "design/StationSteps.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMileageTolerance = 1e-4;
// More pegs than this are a mistyped interval, not a survey.
constexpr double kMaxPegs = 1e6;
}  // namespace

BOOL FirstStationBeyond(double start, double end, double interval, BOOL roundStations, double& first) {
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(interval) || !(interval > 0.0)) return FALSE;
  first = start + interval;
  if (roundStations) {
    // The smallest multiple of the interval beyond the start.
    first = (std::floor(start / interval) + 1.0) * interval;
    for (int i = 0; i < 4 && first <= start; ++i) first += interval;
  }
  // Doubles are this far apart at the farthest mileage; a smaller interval
  // would round onto the station before.
  const double farthest = std::max({std::fabs(start), std::fabs(end), std::fabs(first)});
  const double spacing = std::nextafter(farthest, HUGE_VAL) - farthest;
  return first > start && interval >= spacing ? TRUE : FALSE;
}

BOOL PegMileages(double start, double end, double interval, int fromStart, std::vector<double>& out) {
  out.clear();
  double first = 0.0;
  if (!FirstStationBeyond(start, end, interval, !fromStart, first) || !((end - start) / interval < kMaxPegs))
    return FALSE;
  out.push_back(start);
  // Round stations from the one at or just past the start; a station as
  // close to it as the tolerance is the start's peg.
  const double whole = std::floor(start / interval + 1e-9);
  for (long k = 1;; ++k) {
    const double m =
        fromStart ? start + static_cast<double>(k) * interval : interval * (whole + static_cast<double>(k));
    if (!(m < end - kMileageTolerance)) break;
    if (m > start + kMileageTolerance) out.push_back(m);
  }
  if (end > start + kMileageTolerance) out.push_back(end);
  return TRUE;
}
