// The tilt library's sample made from a fix's tilt-sensor record.
#pragma once

#include "satwire/GPSPositionData.h"
#include "satwire/PoseSensorData.h"

// Time of the sample (the seconds rounded to the nearest whole one) and its
// fifteen sensor values in the record's order.
PoseSensorData BuildPoseSensorData(const SensorRecord& record);

// A sample rebuilt from a stored fix's sensor record, with the two
// magnetometer headings the frame computed for that fix. Only the frame's
// Position computes headings, from the calibration of the moment; a stored
// fix's pole tip is recomputed with the headings it was computed with.
PoseSensorData PoseSensorSampleFromFix(const SensorRecord& record);
