// The tilt sensor's calibration, once the frame's positioning object holds
// new values: kept in the project's "Incline.cfg" and sent to the receiver.
#pragma once

#include "platform/afx.h"

class CInclineSensor_Position;

// The 21 values as the receiver takes them, each followed by "@": set A
// (a, b, c, d, e, x0, y0, z0), set B, the A-to-B translation and the two
// heading bias angles. a-e carry 12 decimals, everything else 6.
CString SensorParameterText(const CInclineSensor_Position& incline);

// Saves the calibration and uploads it with the command progress dialog;
// the values stay applied whatever the receiver answers.
void SendSensorCalibration();
