/*
 * Road preview that sends zoom requests to its map and repaints the map after each one.
 */
#include "design/InputRoadMapDlg.h"

#include "res/RoadDialogs.h"

CInputRoadMapDlg::CInputRoadMapDlg(CWnd* parent) : CDesignMapDlg(IDD_INPUT_ROAD_MAP, parent, 65) {
  RegisterRoadDialogs();
}

void CInputRoadMapDlg::ZoomInMap() {
  m_RoadMap.ZoomIn();
  m_RoadMap.Invalidate();
}

void CInputRoadMapDlg::ZoomOutMap() {
  m_RoadMap.ZoomOut();
  m_RoadMap.Invalidate();
}
