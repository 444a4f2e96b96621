// Computation of one horizontal curve: completes the record (start station,
// length, derived start point), keeps the main points with their stations
// and gives the plane point of any station. Arcs are exact circles and the
// transition spirals exact clothoids, in one code path for the main points,
// single stations, the export and the drawing.
#pragma once

#include "cartwell/RoadConvert.h"
#include "design/CurveData.h"
#include "platform/afx.h"

class CDC;
class CMapConvert;

class CCurveDesign : public CObject {
 public:
  CCurveDesign();
  ~CCurveDesign() override;

  int SetCurveData(CurveData curve);
  CurveData GetCurveData();
  int GetCoordinate(double station, xyhCoord& point);
  // Note the order: x range, then y range.
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int recompute);
  int CalculateMainPoints();

  // The coordinate list of the main points and of stations every `interval`
  // (type 0 from the start, 1 at round stations); 0 when the interval is
  // refused or the file cannot be written.
  int Export(CString path, double interval, int mileageType);
  // Draws only through the DC and converter it is given: the map's drawing
  // thread calls it too.
  void Draw(CDC* dc, CMapConvert* convert, int labels);

  // Mirror image of a point (b across, a along) in the curve's axis of
  // symmetry through its mid point (Xq across, Yq along), for a turn of
  // alpha degrees; 0 when the turn gives no axis.
  static int MirrorPoint(double alpha, double Xq, double Yq, double b, double a, double& u, double& v);
  // Exact clothoid from its origin: the point at distance l (along the
  // origin tangent, across towards the turn) for A^2 = R * Ls.
  static void ClothoidPoint(double l, double aSquare, double& along, double& across);

  CurveData Curve;
  int Computed = 0;
  CRoadConvert Convert;
  double MinX = 0.0, MaxX = 0.0, MinY = 0.0, MaxY = 0.0;
  CArray<SurveyCoord, SurveyCoord> KeyPoints;

  double CircleTangent = 0.0;
  double CircleLength = 0.0;
  double CircleExternal = 0.0;
  double CircleExcess = 0.0;
  double MileageZY = 0.0, CircleMileageQZ = 0.0, MileageYZ = 0.0, CircleMileageJD = 0.0;

  double SpiralAngle = 0.0;
  double Shift = 0.0;
  double TangentOffset = 0.0;
  double TangentLength = 0.0;
  double CurveLength = 0.0;
  double ExternalDistance = 0.0;
  double TangentExcess = 0.0;
  double MileageZH = 0.0, MileageHY = 0.0, MileageQZ = 0.0, MileageYH = 0.0, MileageHZ = 0.0, MileageJD = 0.0;

 private:
  int ComputeLine();
  int ComputeCircle();
  int ComputeTransition();
  void AddKeyPoint(const CString& name, double station);
  // Local frame of a transition curve: X across (positive to the left), Y
  // along the back tangent from ZH.
  void TransitionLocal(double station, double& X, double& Y) const;
  int SetUpArc(class CCurveArc& arc) const;
  // JD of the curve as drawn and exported.
  void JDPoint(double& x, double& y);
};
