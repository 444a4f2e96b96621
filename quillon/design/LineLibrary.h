// A library of straight lines (".SL": plain lines, power-line spans,
// geophysical lines) and its one setting in "\LineLibrary.cfg".
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/afx.h"

struct LineLibraryItem {
  CString Name;
  double StartMileage = 0.0;
  xyhCoord Start;
  xyhCoord End;
  int Index = 0;  // position in its library, not filed
  CString StartPointName;
  CString EndPointName;
};

// Plane length, end mileage and azimuth (degrees in [0, 360)) of a line.
double LineLength(const LineLibraryItem& line);
double LineEndMileage(const LineLibraryItem& line);
double LineAzimuth(const LineLibraryItem& line);

class CLineLibrary : public CObject {
 public:
  CLineLibrary();
  ~CLineLibrary() override;

  BOOL SetConfigPath(CString folder);
  BOOL LoadConfig();
  BOOL SaveConfig();
  int GetUseLastLineEndMileage();
  BOOL SetUseLastLineEndMileage(int value);
  double GetLastLineEndMileage();
  // Appends the file's lines.
  BOOL ReadFile(CString path);
  BOOL SaveFile(CString path);

  CArray<LineLibraryItem, LineLibraryItem> m_LineArray;
  int UseLastLineEndMileage = 1;
  CString ConfigPath;
};
