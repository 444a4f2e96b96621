// Roads entered by line elements: a start point, then straight lines, arcs and
// transition spirals, each given by its length, its signed radii and its turn.
// They are kept in a ".LE" file and computed through the element road file
// ".RE" written beside it.
#pragma once

#include "cartwell/RoadDesign_Element.h"
#include "platform/afx.h"

struct Road_LineElement {
  int Type = 0;  // 1 start record, 2 straight line, 3 circular curve, 4 transition spiral
  SurveyCoord Point;
  double Azimuth = 0.0;  // start record: d.mmss as typed
  double Length = 0.0;
  double Radius = 0.0;
  double Mileage = 0.0;
  double StartRadius = 0.0;  // negative turns left; -1 stands for infinite
  double EndRadius = 0.0;
  int Direction = 0;  // 0 left, 1 right, -1 start record and lines
};

class CLineElementFile : public CObject {
 public:
  CLineElementFile() = default;
  ~CLineElementFile() override {}

  // Writes the ".LE" file; FALSE when the path is empty, the road name cannot
  // stand in a file or the file cannot be written.
  BOOL Write(CString path);
  // Reads the ".LE" file (replacing the elements, the name and the station)
  // and writes the element road file beside it; FALSE when the file cannot be
  // read or the ".RE" file cannot be written.
  BOOL Read(CString path);

  // The ".RE" file beside a ".LE" file.
  static CString ElementPath(const CString& lePath);
  // The element road the line elements describe: zero-length lines stand for
  // infinite radii, 0.00001 m arcs for finite ones around each spiral.
  void ToElementDesign(CRoadDesign_Element& design) const;

  CString RoadName;
  double StartMileage = 0.0;
  CArray<Road_LineElement, Road_LineElement> Elements;
};

class CRoadDesign;
struct RoadLibraryItem;

// Files the line elements as "<dataFolder>\<name>.LE", converts them into
// "<name>.RE", reads that into `design`, checks its sequence, builds the
// alignment and writes "<FilePath>.TDFE"; on success the entry takes the
// name, station, ".LE" path and length. Returns the text to show, empty on
// success; a failed write or a failed build is a failure, never a success.
CString ComputeLineElementRoad(CLineElementFile& road, const CString& dataFolder, RoadLibraryItem& item,
                               CRoadDesign_Element& design, CRoadDesign& alignment);
