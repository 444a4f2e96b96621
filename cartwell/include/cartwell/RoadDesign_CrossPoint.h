// A road designed by intersection points: the points with their curve
// radius and spiral lengths, the ".RP" road file, the calculation options in
// "RoadDesign_CrossPoint.cfg", and the computation into the ".TDFE" file.
#pragma once

#include "cartwell/RoadConvert.h"
#include "cartwell/RoadDesignFile.h"
#include "cartwell/SurveyCoord.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Types.h"

struct Road_CrossPoint {
  SurveyCoord Point;
  double LeftSpiralLength = 0.0;
  double RightSpiralLength = 0.0;
  double Radius = 0.0;
  double Mileage = 0.0;
};

class CRoadDesign_CrossPoint : public CRoadDesignFile {
 public:
  CRoadDesign_CrossPoint();
  ~CRoadDesign_CrossPoint() override;

  void Initialize();
  int LibraryFile_Read(CString path);
  int LibraryFile_Save(CString path);
  void InitializeRoadCrossPoint(Road_CrossPoint& point);
  int RPtoTDFE(CString path);

  CArray<Road_CrossPoint> CrossPoints;
  CRoadConvert Convert;

 protected:
  double ComputeAngle(double x1, double y1, double x2, double y2);
  double ComputeDistance(double x1, double y1, double x2, double y2);
  double ComputeT(double radius, double arcAngle, double spiralLength);
  int ComputeJD(double& x, double& y, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void ComputermathCurve(double radius, double arcAngle, double spiralLength, double& hyX, double& hyY, double& yhX,
                         double& yhY, int turnRight);
};
