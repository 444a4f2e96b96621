// The localisation report ("Report.html"): the calculated system's
// parameters and every control pair's WGS 84 point, its point computed with
// the calculated system, and the known point, with summary statistics.
#pragma once

#include <vector>

#include "cartwell/CoordinateCalculate.h"
#include "platform/afx.h"

struct LocalisationReportInput {
  CoordinateSystem_Parameter System;
  CString ProjectName;
  CString WorkFileName;
  SYSTEMTIME Time{};
  std::vector<ControlCoordinateLibraryData> Pairs;
};

// One pair's point as the calculated system computes it, and its errors
// against the known point.
struct LocalisationReportPoint {
  double x = 0.0, y = 0.0, h = 0.0;
  double ErrorH = 0.0;   // plane distance
  double ErrorV = 0.0;   // known h minus computed h
  double Error3D = 0.0;
};

// The largest value, the root mean square and the pair that has the largest.
struct LocalisationReportStatistic {
  double Largest = 0.0;
  double Rms = 0.0;
  CString Name;
};

// Every pair through the whole calculated system (shift correction and geoid
// included, as the frame converts).
std::vector<LocalisationReportPoint> ComputeReportPoints(const LocalisationReportInput& input);

// Horizontal, vertical (largest by magnitude, signed) and 3D statistics over
// all pairs, whatever their use flags.
void ComputeReportStatistics(const LocalisationReportInput& input, const std::vector<LocalisationReportPoint>& points,
                             LocalisationReportStatistic& horizontal, LocalisationReportStatistic& vertical,
                             LocalisationReportStatistic& spatial);

// The page in pieces, each to be written whole in the ANSI code page.
std::vector<CString> LocalisationReportPieces(const LocalisationReportInput& input);
