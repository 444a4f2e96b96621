// The towers of a power line (".TWD", one per centre stake, with the four
// footing corners) and the default footing size in "\TowerLibrary.cfg".
#pragma once

#include "cartwell/SurveyCoord.h"
#include "platform/afx.h"

struct TowerLibraryItem {
  SurveyCoord Centre;
  double Mileage = 0.0;
  double Azimuth = 0.0;  // radians, clockwise from north
  double Length = 50.0;
  double Width = 0.0;    // below 1e-6: a square footing
  int Computed = 0;
  SurveyCoord Corner[4];
};

struct TowerSize {
  double Length = 50.0;
  double Width = 0.0;
};

class CTowerLibrary : public CObject {
 public:
  CTowerLibrary();
  ~CTowerLibrary() override;

  BOOL SetConfigPath(CString folder);
  BOOL LoadConfig();
  BOOL SaveConfig();
  TowerSize GetDefaultSize();
  BOOL SetDefaultSize(double length, double width);
  BOOL ReadFile(CString path);
  BOOL SaveFile(CString path);

  CArray<TowerLibraryItem, TowerLibraryItem> m_TowerArray;
  double Length = 50.0;
  double Width = 0.0;
  CString ConfigPath;
};
