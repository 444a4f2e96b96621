// The HTML report of a control-point measurement: its lines (written in the
// ANSI code page, declared gb2312) and its file name.
#pragma once

#include <vector>

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"

struct ControlReportData {
  CString Name;
  double AntennaHeight = 0.0;  // m
  int Seconds = 0;             // observation time
  CGPSPositionData Average;
  // Every sample in the order the rounds closed them, with its label.
  std::vector<CGPSPositionData> Samples;
  std::vector<CString> Labels;
  double LimitPlane = 0.0;
  double LimitHight = 0.0;
  // Epochs the averager holds: the opening fix and the samples kept.
  int AveragedEpochs = 0;
};

// The report's lines, without line ends. With no sample the tables have no
// rows, the statistics are 0 and the point is not usable.
std::vector<CString> ControlReportLines(const ControlReportData& data);

// "<name>_hhmmss.html" of the UTC time (seconds cut). Characters that would
// leave the folder or are not allowed in a file name become "_".
CString ControlReportFileName(const CString& name, const TimeData& utc);
