// Plain records that the main frame keeps and that bars, the view and
// dialogs read through g_pMainFrame.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/SurveyCoord.h"
#include "platform/afx.h"

// The display texts of the current fix, numbered 0 to 26; readers copy them
// by number instead of formatting the fix themselves.
struct PositionStatusText {
  enum Index {
    Latitude = 0,
    Longitude = 1,
    EllipsoidHeight = 2,
    GridNorth = 3,
    GridEast = 4,
    GridHeight = 5,
    Solution = 6,
    CorrectionFormat = 7,
    SatellitesInView = 8,
    SatellitesUsed = 9,
    PDOP = 10,
    HDOP = 11,
    VDOP = 12,
    LocalDate = 13,
    LocalTime = 14,
    UtcDate = 15,
    UtcTime = 16,
    HorizontalAccuracy = 17,
    VerticalAccuracy = 18,
    CorrectionAge = 19,
    StoredHeightDifference = 20,
    StoredHorizontalDistance = 21,
    StoredSlopeDistance = 22,
    RunningDistance = 23,
    Course = 24,
    Speed = 25,
    BaseDistance = 26,
    Count = 27
  };
  CString Text[Count];

  CString& operator[](int n) { return Text[n]; }
  const CString& operator[](int n) const { return Text[n]; }
};

// The base station last seen in the fixes (degrees and metres).
struct BaseStationInfo {
  int Valid = 0;
  CString StationID;
  double Latitude = 0.0;
  double Longitude = 0.0;
  double Height = 0.0;
};

// A point picked on the map view: where it was caught (a layer name or the
// text of a free screen point) and the point itself.
struct CatchPointData {
  CString Source;
  SurveyCoord Point;
};

// A multi-point power-line side feature under way (point types 5 and 6).
struct ElectricPendingFeature {
  int bPending = 0;
  int nType = 0;
  int nIndex = 0;
  CString strSecondName;
  CString strFirstName;

  void Clear() { *this = ElectricPendingFeature(); }
};

// The last power-line point names of each kind, the start of the next name.
struct ElectricLastPointName {
  CString szJname = u"J0";
  CString szZname = u"Z0";
  CString szFname = u"0";
  CString szSWName = u"sw0";

  void SetDefaults() { *this = ElectricLastPointName(); }
};

// The design tower stake that the tower base point is measured against.
struct TowerPegReference {
  SurveyCoord Peg;
  int SubIndex = 0;
  xyhCoord PegPosition{};
};
