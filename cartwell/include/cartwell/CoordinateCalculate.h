// Localisation: the parameters of a local coordinate system computed from
// control points known both as WGS 84 positions and as local grid
// coordinates (seven parameters, four parameters, height fitting, shift
// corrections) with the residuals of every control point.
#pragma once

#include "cartwell/CoordinateCalculate_SevenParameter.h"
#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/Collections.h"

struct ControlCoordinateLibraryData {
  CString Name;
  CString North;      // local x, metres
  CString East;       // local y, metres
  CString Height;     // local height, metres
  CString Spare;
  CString Latitude;   // WGS 84, packed d.mmss
  CString Longitude;  // WGS 84, packed d.mmss
  CString Altitude;   // WGS 84 ellipsoidal height, metres
  double ResidualH = 0.0;
  double ResidualV = 0.0;
  int UseH = 0;
  int UseV = 0;
  double SpareValue = 0.0;
};

struct CoordinateSystem_ConvertCalculateParameter {
  int ConvertMode = 0;
  int HeightFittingMode = 3;
  int Mode_SevenPar = 0;  // 1: rigorous iterative solution; otherwise linear
  double LimitH = 0.1;
  double LimitV = 0.1;
  int Mode_FourPar = 0;   // 1: without origin; otherwise about an origin
};

struct PlanePointPair {
  xyhCoord Source;  // computed x, y
  xyhCoord Target;  // known North, East
  xyhCoord SourceCentred;
  xyhCoord TargetCentred;
};

struct HeightPoint {
  double Spare1 = 0.0;
  double Spare2 = 0.0;
  double ComputedHeight = 0.0;
  double KnownHeight = 0.0;
  double North = 0.0;  // replaced by the offset from x0 by the fits
  double East = 0.0;   // replaced by the offset from y0 by the fits
};

struct PlaneResult {
  int Use = 0;
  double Ck = 1.0, Ca = 0.0, Cx = 0.0, Cy = 0.0, Orgx = 0.0, Orgy = 0.0;
};

struct HeightFittingResult {
  int Use = 0;
  double a[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  double x0 = 0.0, y0 = 0.0;
};

class CCoordinateCalculate {
 public:
  CCoordinateCalculate();
  ~CCoordinateCalculate();

  void SetCoordinateSystem(CoordinateSystem_Parameter par);
  CoordinateSystem_Parameter GetCalculateCoordinateSystem() const { return m_CalculateCoordinateSystem; }
  void SetConvertCalculatePar(CoordinateSystem_ConvertCalculateParameter par) { m_Option = par; }
  void HeightFittingParameter_SetMode(int mode) { m_Option.HeightFittingMode = mode; }

  void ControlCoordinateLibrary_RemoveAll() { m_Library.RemoveAll(); }
  int ControlCoordinateLibrary_GetSize() const { return static_cast<int>(m_Library.GetSize()); }
  int ControlCoordinateLibrary_GetAt(int index, ControlCoordinateLibraryData& out) const;
  int ControlCoordinateLibrary_SetAt(int index, ControlCoordinateLibraryData data);
  int ControlCoordinateLibrary_Add(ControlCoordinateLibraryData data);

  int Calculate_SevernPar();
  int Calculate_HAndVPar(int keepSevenParameter);
  int Calculate_CorrectPar();
  int Calculate_AnotherCorrectPar(ControlCoordinateLibraryData data);
  int Calculate_Precision();
  int FourParameter_Calculate_DefaultMode();
  int FourParameter_Calculate_OriginMode();

 protected:
  void InitializeCoordinateSystem(CoordinateSystem_Parameter& par);
  void SetConvertParameter(CoordinateSystem_Parameter par, int flag);
  int SevenParameter_Calculate();
  int FourParameter_Calculate();
  int HeightFittingParameter_CalculateAverage();
  int HeightFittingParameter_Calculate();

 private:
  // WGS 84 latitude, longitude (radians) and height of a control record.
  static void ControlBLH(const ControlCoordinateLibraryData& d, double& B, double& L, double& H);
  // The centroids and sums shared by both four-parameter solutions.
  bool FourParameterSums(double& msx, double& msy, double& mtx, double& mty, double& ca,
                         double& ck);

  CCoordinateConvert m_Convert;
  CArray<PlanePointPair, const PlanePointPair&> m_PlanePairs;
  CArray<Calculate_SevenParameter, const Calculate_SevenParameter&> m_SevenPairs;
  CArray<HeightPoint, const HeightPoint&> m_HeightPoints;
  PlaneResult m_PlaneResult;
  CoordinateSystem_SevenParameter m_SevenResult;
  HeightFittingResult m_HeightResult;
  CoordinateSystem_EllipsoidParameter m_WGS84{u"WGS84", 6378137.0, 298.257223563};
  CoordinateSystem_ConvertCalculateParameter m_Option;
  CoordinateSystem_Parameter m_CoordinateSystem;
  CoordinateSystem_Parameter m_CalculateCoordinateSystem;
  CArray<ControlCoordinateLibraryData, const ControlCoordinateLibraryData&> m_Library;
};
