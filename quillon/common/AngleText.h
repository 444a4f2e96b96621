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

CString AngleToString(double angle, int format, int decimals);
double StringToAngle(CString text, int format);
double ConvertAngleDMS(double value, BOOL toRadians);
CString TrimTrailingZeros(CString text);
CString NextPointName(CString name, int step);
