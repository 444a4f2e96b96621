// Angle and number text: how every angle of the program is written and read.
#pragma once

#include "platform/afx.h"

// Angle format codes.
enum AngleFormatCode {
  ANGLE_FORMAT_PACKED_DMS = 0,  // 度.分秒
  ANGLE_FORMAT_COLON_DMS = 1,   // 度:分:秒
  ANGLE_FORMAT_SYMBOL_DMS = 2,  // 度°分′秒″
  ANGLE_FORMAT_DEGREES = 3,     // 度
  ANGLE_FORMAT_SECONDS = 4,     // 秒
  ANGLE_FORMAT_RADIANS = 5,
};

// The DMS formats round the angle once, to the last decimal of the seconds
// written (never finer than the double holds the angle: the digits beyond
// are zeros), carrying 60″ and 60′. An angle that is no number, or larger
// than any angle text holds, gives an empty text in every format.
CString AngleToString(double angle, int format, int decimals);
double StringToAngle(CString text, int format);
double ConvertAngleDMS(double value, BOOL toRadians);
// TRUE when the value is a number no larger in magnitude than the limit:
// the test of the readers for values that are to be angles.
BOOL IsAngleWithin(double degrees, double largest);
CString TrimTrailingZeros(CString text);
CString NextPointName(CString name, int step);
