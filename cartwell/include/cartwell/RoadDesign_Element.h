// A road designed by elements: start point, straight lines, circular curves
// and transition spirals in order, the ".RE" road file, the calculation
// options in "RoadDesign_Element.cfg", and the computed ".TDFE" file.
#pragma once

#include "cartwell/RoadDesign_CrossPoint.h"
#include "cartwell/SurveyCoord.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/Types.h"

struct Road_Element {
  int Type = 0;  // 1 start point, 2 straight line, 3 circular curve, 4 transition spiral
  SurveyCoord Point;
  double Azimuth = 0.0;  // decimal degrees, clockwise from north
  double Length = 0.0;
  double Radius = 0.0;  // signed: negative turns left
  double Mileage = 0.0;
};

class CRoadDesign_Element : public CRoadDesignFile {
 public:
  CRoadDesign_Element();
  ~CRoadDesign_Element() override;

  void Initialize();
  int LibraryFile_Read(CString path);
  int LibraryFile_Save(CString path);
  void InitializeRoadElement(Road_Element& element);
  int REToTDFE(CString path);

  CArray<Road_Element> Elements;
};
