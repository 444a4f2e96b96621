// The project's roads: one entry per design file ("\RoadLibrary.SR"), and the
// conversion of plain intersection-point lists (".IP", ".XY") into ".RP"
// design files.
#pragma once

#include "platform/afx.h"

struct RoadLibraryItem {
  CString FilePath;  // the design file, extension included; "<FilePath>.TDFE" is its alignment
  CString Name;
  double StartMileage = 0.0;
  double Length = 0.0;
};

class CRoadLibrary : public CObject {
 public:
  CRoadLibrary() = default;
  ~CRoadLibrary() override {}

  // Appends the file's roads.
  BOOL ReadFile(CString path);
  BOOL SaveFile(CString path);

  CArray<RoadLibraryItem, RoadLibraryItem> Items;
};

// The ".RP" file a point list converts into: the source path with "RP" in
// place of its last two characters.
CString PointListTargetPath(const CString& source);
// Converts an ".IP" (three header lines, then name, north, east, left spiral,
// radius, right spiral, mileage) or ".XY" (single spaces: a start line, then
// name, north, east, radius, left spiral, right spiral) list into an ".RP"
// file; FALSE (and no file) when the source cannot be read, holds fewer than
// three points or the target cannot be written.
BOOL ConvertPointListToRP(const CString& source, BOOL xyFormat, CString& target);
