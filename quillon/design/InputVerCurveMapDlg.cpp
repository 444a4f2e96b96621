/*
 * Previews a vertical profile file. The dialog owns a CVertricalCurveMap, created in the
 * constructor and deleted in the destructor. It passes the base dialog's window, fit, zoom and pan
 * requests to that map. SetFilePath loads the file into the map at once, so it works before
 * DoModal.
 */
#include "design/InputVerCurveMapDlg.h"

#include "design/VertricalCurveMap.h"
#include "res/VerCurveDialogs.h"

CInputVerCurveMapDlg::CInputVerCurveMapDlg(CWnd* parent) : CDesignMapDlg(IDD_INPUT_VERCURVE_MAP, parent, 60) {
  RegisterVerCurveDialogs();
  m_pMap = new CVertricalCurveMap;
}

CInputVerCurveMapDlg::~CInputVerCurveMapDlg() { delete m_pMap; }

void CInputVerCurveMapDlg::SetFilePath(CString path) { m_pMap->LoadFile(path); }

CWnd* CInputVerCurveMapDlg::MapWindow() { return m_pMap; }

void CInputVerCurveMapDlg::FitMap() { m_pMap->ZoomToProfile(); }

void CInputVerCurveMapDlg::ZoomInMap() { m_pMap->ZoomIn(); }

void CInputVerCurveMapDlg::ZoomOutMap() { m_pMap->ZoomOut(); }

void CInputVerCurveMapDlg::PanMap() { m_pMap->SetPanMode(); }
