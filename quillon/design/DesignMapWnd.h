// What the design previews share: a window over its own map manager that
// paints the manager's drawing with the design on top, passes pen input to
// the manager's current tool, and fits or zooms the view.
#pragma once

#include "platform/ui.h"

class CMapManage;
class CPointMapLayer;

class CDesignMapWnd : public CWnd {
 public:
  // With `pointLayer`, an empty survey-point overlay of its own.
  explicit CDesignMapWnd(BOOL pointLayer);
  ~CDesignMapWnd() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context) override;
  void SetZoomInTool();
  void SetZoomOutTool();
  void SetPanTool();
  // The zoom buttons: the tool, then one step about the client centre.
  void ZoomInAtCentre();
  void ZoomOutAtCentre();

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CMapManage* m_pMapManage = nullptr;
  CPointMapLayer* m_pPointLayer = nullptr;  // owned: appended to the manager's overlays

 protected:
  // Fits the view to the design's range widened by the layers' (or to the
  // layers' alone without a design range); a range without extent in
  // either direction (or, with `centreFlat`, without height) is centred.
  void FitView(BOOL hasRange, double minX, double maxX, double minY, double maxY, BOOL centreFlatX = FALSE);
  virtual void DrawDesign(CDC* dc) = 0;
  // The profile preview passes every button-up; the plan previews only
  // finished taps.
  BOOL m_bPassHeldButtonUp = FALSE;
  DECLARE_MESSAGE_MAP()
};
