// World/screen conversion of a map view: which world point lies at the
// bottom-left corner of the client rectangle and how many metres one pixel
// covers. World x is north (up on the screen), y east (to the right). The
// view state is kept between sessions in "\MapConvert.cfg".
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

struct GraphParameter {
  xyhCoord StartCor;
  double Scale = 1.0;
  CRect ClientRect;
  COLORREF BackGroundColor = 0xFFFFFF;
};

class CMapConvert {
 public:
  CMapConvert();
  CMapConvert(const CMapConvert&) = default;
  CMapConvert& operator=(const CMapConvert&) = default;

  // Settings file: the folder, then the literal "\MapConvert.cfg".
  void SetConfigPath(CString folder);
  int ConfigSave();
  int ConfigRead();
  // On a difference from the state last compared: remembers it, saves the
  // file and returns 1.
  int IsGraphParChanged();

  void SetStartCor(xyhCoord start);
  xyhCoord GetStartCor() const { return m_GraphPar.StartCor; }
  void SetScale(double scale);
  double GetScale() const { return m_GraphPar.Scale; }
  void SetClientRect(CRect rect) { m_GraphPar.ClientRect = rect; }
  CRect GetClientRect() const { return m_GraphPar.ClientRect; }
  void SetBackGroundColor(COLORREF color);
  COLORREF GetBackGroundColor() const { return m_GraphPar.BackGroundColor; }
  void SetGraphPar(GraphParameter par);
  GraphParameter GetGraphPar() const { return m_GraphPar; }

  int PtInClientRect(CPoint point) const;
  long GetScreenLength(double metres) const;
  double GetSurveyLength(int pixels) const;

  void WorldToClient(double x, double y, long& px, long& py) const;
  void WorldToClient(xyhCoord coord, CPoint& point) const;
  void WorldToClient(double& a, double& b) const;
  void ClientToWorld(long px, long py, double& x, double& y) const;
  void ClientToWorld(CPoint point, xyhCoord& coord) const;
  void ClientToWorld(double& a, double& b) const;

  CString m_strConfigPath;
  GraphParameter m_GraphPar;
  GraphParameter m_SavedGraphPar;
};
