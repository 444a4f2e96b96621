// The base of every layer the map engine draws: the background map layers it
// creates from a MapConfigItem and the overlay layers the program derives
// itself. The map manager knows layers only through these virtuals.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConfigItem.h"
#include "cartwell/MapConvert.h"
#include "cartwell/SurveyCoord.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

// Loading progress, sent synchronously to the layer's progress window:
// wParam a NUL-terminated UTF-16 text (the layer's path), lParam 1, when a
// file starts; then wParam the percentage 0..100, lParam 0.
#define WM_MAP_PROGRESS (WM_USER + 809)

class CMapLayer : public CObject {
 public:
  CMapLayer();
  ~CMapLayer() override;
  CMapLayer(const CMapLayer&) = delete;
  CMapLayer& operator=(const CMapLayer&) = delete;

  virtual void SetConvert(CMapConvert* convert);
  virtual void SetHWND(HWND wnd);
  virtual int SetMapItem(MapConfigItem item);
  virtual MapConfigItem GetMapItem();
  virtual void Clear();
  virtual int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge);
  virtual void DrawAll(CDC* dc, int overlay);
  virtual int GetType();
  virtual int Open();
  // Whether the opened file gave the layer anything to draw; a file that
  // opens but holds nothing readable gives 0.
  virtual int HasData();
  virtual void Close();
  virtual void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  virtual void SetProjection(CoordinateSystem_ProjectParameter projection);
  virtual void SetFourParameter(CoordinateSystem_FourParameter par);
  virtual void SetSevenParameter(CoordinateSystem_SevenParameter par);
  virtual void SetCorrectPar(CoordinateSystem_CorrectParameter par);
  virtual int SelectEntity(CPoint first, CPoint second);
  virtual void DrawSelectEntity(CDC* dc);
  virtual int IsSelected();
  virtual CArray<long, long>* GetSelectFIDArray();
  virtual int GetCatchCoordinate(CPoint point, SurveyCoord& result);
  virtual void ClearSelectEntity();

  int IsLoad() const { return m_bLoad; }
  void SetBackGroundColor(COLORREF color) { m_BackGroundColor = color; }

  CDC m_MemDC;
  CBitmap m_Bitmap;
  MapConfigItem m_MapItem;
  int m_bLoad = 0;
  double m_MinX = 0.0, m_MaxX = 0.0, m_MinY = 0.0, m_MaxY = 0.0;
  CMapConvert* m_pMapConvert = nullptr;
  HWND m_hProgressWnd = nullptr;
  CoordinateSystem_EllipsoidParameter m_Ellipsoid;
  CoordinateSystem_ProjectParameter m_Projection;
  CoordinateSystem_FourParameter m_FourParameter;
  CoordinateSystem_SevenParameter m_SevenParameter;
  CoordinateSystem_CorrectParameter m_CorrectPar;
  COLORREF m_BackGroundColor = 0xFFFFFF;
  CArray<long, long> m_arSelectFID;

 protected:
  // The item reset Clear performs, with the layer's own format code and the
  // Select value its class starts with.
  void ResetItem(int format, int select);
  // The back buffer surface, when one was made.
  void DeleteSurface();
};

// Sends one file's loading progress to a window: the path first, then 0,
// then each new whole percentage. Nothing is sent without a window.
class CMapProgress {
 public:
  CMapProgress(HWND wnd, const CString& path);
  void Report(int percent);
  void Finish(int percent = 100) { Report(percent); }
  int Last() const { return m_nLast; }

 private:
  HWND m_hWnd;
  int m_nLast = 0;
};
