/*
 * Shows one curve in a map window owned by this dialog, and maps the base map dialog's fit, zoom
 * and pan hooks onto that map. The constructor creates the map and the destructor deletes it.
 * SetCurve keeps a copy in m_Curve and passes the curve to the map.
 */
#include "design/InputCurveMapDlg.h"

#include "design/CurveMap.h"
#include "res/CurveDialogs.h"

CInputCurveMapDlg::CInputCurveMapDlg(CWnd* parent) : CDesignMapDlg(IDD_INPUT_CURVE_MAP, parent, 60) {
  RegisterCurveDialogs();
  m_pCurveMap = new CCurveMap;
}

CInputCurveMapDlg::~CInputCurveMapDlg() { delete m_pCurveMap; }

void CInputCurveMapDlg::SetCurve(CurveData curve) {
  m_Curve = curve;
  m_pCurveMap->SetCurve(curve);
}

// Base-class hook that supplies the window the base dialog lays out and drives.
CWnd* CInputCurveMapDlg::MapWindow() { return m_pCurveMap; }

void CInputCurveMapDlg::FitMap() { m_pCurveMap->ZoomToCurve(); }

// The curve preview's zoom buttons choose a tool; the view changes on a tap.
void CInputCurveMapDlg::ZoomInMap() { m_pCurveMap->SetZoomInTool(); }

void CInputCurveMapDlg::ZoomOutMap() { m_pCurveMap->SetZoomOutTool(); }

void CInputCurveMapDlg::PanMap() { m_pCurveMap->SetPanTool(); }
