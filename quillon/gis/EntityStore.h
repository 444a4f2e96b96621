// What storing a collected feature needs besides the data file itself: a
// feature number no stored feature has, and the data line that reports a
// stored feature on the GGA call-back link.
#pragma once

#include <string>

#include "platform/afx.h"
#include "project/PointData.h"

class CPointManage;

// The local time's month, day, hour, minute and second written as
// "%02d%02d%02d%02d%02d" and read as a number, then counted up until no
// EntityIndex row of the open file has it: two features stored within one
// second, or at the same moment a year apart, never share a number.
long NewEntityID(CPointManage& manage, const SYSTEMTIME& now);
// The same at the controller's local time now.
long NewEntityID(CPointManage& manage);

// "###,name,code,B,L,H,N,E,h,solution,satellites,PDOP,HRMS,VRMS,local
// date and time,\r\n" of a vertex and its fix, as wide text.
CString DataCallbackLine(const PointGPSData& vertex, const GPSCoordinateData& record);
// The line narrowed to the controller's code page (GBK), as sent.
std::string DataCallbackBytes(const PointGPSData& vertex, const GPSCoordinateData& record);
