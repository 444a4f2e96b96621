// Stations every interval along an alignment, as the curve export lists them
// and the road and geophysical stakeouts place their pegs: counted from the
// start, or at round stations (whole multiples of the interval).
#pragma once

#include <vector>

#include "platform/afx.h"

// The first station beyond `start`: start + interval, or the first round
// station past it. FALSE when the interval is not a positive number, or when
// it is lost in the rounding of mileages as far out as these (between start
// and end): no two stations of the list could be told apart, and stepping
// from one to the next would never get anywhere.
BOOL FirstStationBeyond(double start, double end, double interval, BOOL roundStations, double& first);

// The mileages of pegs from start to end: the start, every station between
// (a station within 1e-4 m of either end is left out), the end. `fromStart`
// counts the stations from the start, else they are round stations. FALSE
// for an interval FirstStationBeyond refuses or that gives more than a
// million pegs.
BOOL PegMileages(double start, double end, double interval, int fromStart, std::vector<double>& out);
