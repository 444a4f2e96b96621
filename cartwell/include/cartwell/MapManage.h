// The map manager: the map layer list (kept in "\MapLayer.cfg"), the overlay
// layers the program appends, the world/screen converter, the back buffer
// that a background pass draws every visible layer into, the view's marks
// (north arrow, scale bar, position marker), navigation, selection and
// snapping, and the pen listener registry.
//
// Threads: drawing passes run on the map engine's own thread under
// g_csMapDraw, one at a time for all managers. Whoever changes a layer list,
// an overlay's content, or reads a layer's data from another thread holds
// the lock (CMapManage::LockDrawing()). Painting takes only the manager's
// short buffer lock, so it never waits for a pass.
#pragma once

#include <memory>
#include <mutex>

#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConvert.h"
#include "cartwell/MapLayer.h"
#include "cartwell/SurveyCoord.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"
#include "platform/Thread.h"

class CWnd;
class CMouseListenerManage;

// Every on-screen size of the map marks and pen marks is a multiple of it.
extern const int g_nDisplayUnit;
// The one drawing lock of the map engine, shared by every manager.
extern CCriticalSection g_csMapDraw;

// Holds g_csMapDraw for its lifetime.
class CMapDrawGuard {
 public:
  CMapDrawGuard() { g_csMapDraw.Lock(); }
  ~CMapDrawGuard() { g_csMapDraw.Unlock(); }
  CMapDrawGuard(const CMapDrawGuard&) = delete;
  CMapDrawGuard& operator=(const CMapDrawGuard&) = delete;
};

struct MapDrawControl;

class CMapManage : public CObject {
 public:
  CMapManage();
  ~CMapManage() override;
  CMapManage(const CMapManage&) = delete;
  CMapManage& operator=(const CMapManage&) = delete;

  // auto guard = CMapManage::LockDrawing();
  [[nodiscard]] static CMapDrawGuard LockDrawing() { return {}; }

  // --- owner view, listeners
  void SetOwnerView(CWnd* view);
  CWnd* GetOwnerView() const { return m_pOwnerView; }
  CMouseListenerManage* GetMouseListenerManage() const { return m_pMouseListenerManage; }
  int IsLoad() const;

  // --- configuration and layer list
  void SetConfigPath(CString folder);
  int ConfigRead();
  int ConfigSave();
  int InsertMapLayer(int index, MapConfigItem item);
  void Clear();
  void Load(HWND progressWnd);
  void SetHWND(HWND wnd);
  int IsHavingValidLayer();
  void SetBackGroundColor(COLORREF color);
  int GetMapRect(double& minX, double& minY, double& maxX, double& maxY, int merge);
  void SetMapRect(double minX, double minY, double maxX, double maxY);

  // --- survey coordinate system, forwarded to the map layers
  void SetSurveyDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  void SetSurveyDestinationEllipsoid(double axis, double reciprocalFlattening);
  void SetSurveyProjection(CoordinateSystem_ProjectParameter projection);
  void SetSurveyProjection(int type, double tx, double ty, double centralMeridian, double tk, double parallel1,
                           double parallel2, double referenceLatitude, double projectionHeight);
  void SetFourParameter(CoordinateSystem_FourParameter par);
  void SetFourParameter(int use, double cx, double cy, double ca, double ck, double orgx, double orgy);
  void SetSevenParameter(CoordinateSystem_SevenParameter par);
  void SetSevenParameter(int use, double dx, double dy, double dz, double rx, double ry, double rz, double k);
  void SetCorrectPar(CoordinateSystem_CorrectParameter par);
  void SetCorrectPar(int use, double dx, double dy, double dh);

  // --- painting and marks
  void OnDraw(CDC* dc, int dx, int dy);
  void Draw_ToView(int dx, int dy);
  void DrawLayerToBitmap(int index);
  void DrawNorthPointer(CDC* dc);
  void DrawScale(CDC* dc);
  void DrawPointer(CDC* dc, xyhCoord position, int redraw);
  void DrawPointer_OnPaint(CDC* dc);
  void ClearPointer();
  void DrawCircle(CDC* dc, CPoint centre, int radius);
  int JudgeLineInRect(CPoint p1, CPoint p2, CPoint& out1, CPoint& out2);
  void EnCode(long x, long y, int* code, long left, long right, long top, long bottom);
  void DrawLine(CDC* dc, CPoint p1, CPoint p2);
  int GetDistance(CPoint p1, CPoint p2);

  // --- navigation, selection and snapping
  void SetClientRect(CRect rect);
  void SetStartCorAndScale(xyhCoord start, double scale, int redraw);
  void SetCenter(double x, double y, int redraw);
  int CalScale(double minX, double minY, double maxX, double maxY, xyhCoord& start, double& scale);
  void ComputeStartCor(xyhCoord position, int& moved);
  int ZoomIn(CPoint p1, CPoint p2);
  int ZoomOut(CPoint p1, CPoint p2);
  int Move(CPoint from, CPoint to);
  int SelectEntity(CPoint p1, CPoint p2);
  void DrawSelectEntity(CDC* dc);
  void ClearSelectEntity();
  int GetCatchCoordinate(CPoint point, SurveyCoord& result);

  // Blocks until every pass requested so far for this manager has ended
  // (drawn or skipped as outdated). For tests and for callers that must
  // show a finished picture; never call it while holding g_csMapDraw.
  void WaitForDrawing();
  // Number of passes that completed and updated the buffer.
  long GetDrawnPassCount() const;

  CMouseListenerManage* m_pMouseListenerManage = nullptr;
  CArray<xyhCoord, xyhCoord> m_PointerCoordArray;
  CArray<CPoint, CPoint> m_PointerShapeArray;
  CWnd* m_pOwnerView = nullptr;
  CRect m_DrawRect;
  CString m_strConfigPath;
  int m_bDrawn = 0;
  CMapLayer m_BufferLayer;
  CArray<CMapLayer*, CMapLayer*> m_MapLayerArray;
  CArray<CMapLayer*, CMapLayer*> m_OverlayLayerArray;
  CMapConvert m_MapConvert;
  HWND m_hProgressWnd = nullptr;
  CoordinateSystem_ProjectParameter m_SurveyProjection;
  CoordinateSystem_EllipsoidParameter m_SurveyEllipsoid;

  // Short lock of the back buffer: the pass takes it only to swap in the
  // finished image, painting and previews take it to read or transform it.
  std::mutex& BufferLock() { return m_BufferMutex; }

 private:
  friend struct MapDrawControl;
  // One drawing pass for the manager given; returns 0.
  static DWORD ThreadDrawToBitmap(LPVOID manager);
  // Starts a pass for the present state.
  void RequestDraw();
  // Tells a running pass that its state is about to change, so that it
  // stops at the next layer instead of finishing an outdated picture.
  void AnnounceChange();
  // The pass itself, called by the drawing thread with g_csMapDraw held;
  // false when it stopped because a newer request came.
  bool DrawPass(long generation);
  void DrawChange(CMapLayer* target, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc);
  void ComposeMarks(CDC* dc);

  std::mutex m_BufferMutex;
  std::shared_ptr<MapDrawControl> m_pControl;
};
