// The computed horizontal alignment of one road: loaded from its ".TDFE"
// file (or an element-method design), chained into one line with its key
// points, and asked for the point at a station and offset, the station and
// offset of a point, a coordinate list, a drawing and a hit test.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/RoadElement.h"
#include "cartwell/SurveyCoord.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Types.h"

class CDC;
class CMapConvert;
class CPoint;
class CRoadDesign_Element;

struct RoadData {
  int Reserved = 0;
  int Type = 0;
  double Reserved1 = 0.0;
  double Reserved2 = 0.0;
  SurveyCoord Point;
  double Azimuth = 0.0;
};

struct RoadCoordinate {
  int Type = 0;  // 0 key point, 2 point at an interval
  CString Name;
  CString Code;
  double Mileage = 0.0;
  xyhCoord Coord;
  double Azimuth = 0.0;  // radians
};

class CRoadDesign : public CObject {
 public:
  CRoadDesign();
  ~CRoadDesign() override;

  int LoadTDFEFile(CString path);
  int LoadRoadData(CRoadDesign_Element* design);
  void UnLoad();
  int IsLoad();
  CArray<SurveyCoord, SurveyCoord>* GetSignPointArray();
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int recompute);
  int GetAngleAndXY(double mileage, double& x, double& y, double& azimuth, double offset);
  int GetPegAndOffset(double x, double y, double& mileage, double& offset, int nearSearch, double nearMileage);
  void SetPegLimitPar(int use, double start, double end);
  int CheckPegLimit(double mileage, double a, double b);
  int CheckCenterPeg(double start, double end, double low, double high);
  RoadCoordinate DoGetRoadCoordinate(RoadData data);

  int Export(CString path, double interval, double offset, int mode);
  void Draw(CDC* dc, CMapConvert* convert, int labelMode);
  void SetRoadColor(COLORREF color);
  int Select(CMapConvert* convert, CPoint a, CPoint b);
  int ValidateCalculate(CString path);

  CArray<SurveyCoord, SurveyCoord> SignPoints;
  double MinX = 0.0;
  double MaxX = 0.0;
  double MinY = 0.0;
  double MaxY = 0.0;
  int Loaded = 0;
  COLORREF RoadColor = 0;
  CArray<CRoadElement, CRoadElement> Elements;
  int PegLimitUse = 0;
  double PegLimitStart = 0.0;
  double PegLimitEnd = 0.0;
  CString RoadName;
  double StartMileage = 0.0;

 protected:
  int Calculate();
  int GetPegOff_ByOrder(double x, double y, double& mileage, double& offset, int nearSearch, double nearMileage);
  int GetPegOff_ByElement(double x, double y, double& mileage, double& offset, int nearSearch, double nearMileage);

 private:
  friend struct CRoadDesignTestAccess;  // the angle conversion's digits are checked directly
  int FinishLoad();
  bool PassesPegLimit(const CRoadElement& e);
  double RAD(double value, int toRadians);
};
