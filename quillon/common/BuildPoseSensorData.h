// The tilt library's sample made from a fix's tilt-sensor record.
#pragma once

#include "satwire/GPSPositionData.h"
#include "satwire/PoseSensorData.h"

// Time of the sample (the seconds rounded to the nearest whole one) and its
// fifteen sensor values in the record's order.
PoseSensorData BuildPoseSensorData(const SensorRecord& record);
