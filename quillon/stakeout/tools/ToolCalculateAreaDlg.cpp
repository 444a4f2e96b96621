/*
 * Hosts a CAreaMap across the dialog above a strip of buttons, and feeds it from the point list
 * dialog. OnImport replaces m_arrPointData with the list's result and adds only the ticked points
 * to the map. It then fits the view and selects all of them as the polygon. The other handlers set
 * the map's select mode and tool, toggle all or none, zoom and pan, or compute the area and
 * perimeter from the current vertices.
 */
#include "stakeout/tools/ToolCalculateAreaDlg.h"

#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolCalculateAreaListDlg.h"
#include "stakeout/tools/ToolGeometry.h"

BEGIN_MESSAGE_MAP(CToolCalculateAreaDlg, CDialog)
ON_BN_CLICKED(1063, OnImport)
ON_BN_CLICKED(1095, OnSelectAllToggle)
ON_BN_CLICKED(1096, OnSelect)
ON_BN_CLICKED(1045, OnDeselect)
ON_BN_CLICKED(1062, OnCalculate)
ON_BN_CLICKED(1010, OnZoomIn)
ON_BN_CLICKED(1011, OnZoomOut)
ON_BN_CLICKED(1009, OnZoomExtent)
ON_BN_CLICKED(1012, OnPan)
END_MESSAGE_MAP()

CToolCalculateAreaDlg::CToolCalculateAreaDlg(CWnd* parent) : CDialog(IDD_TOOL_AREA, parent) { RegisterToolDialogs(); }

void CToolCalculateAreaDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, m_btnZoomIn);
  DDX_Control(dx, 1011, m_btnZoomOut);
  DDX_Control(dx, 1009, m_btnZoomExtent);
  DDX_Control(dx, 1012, m_btnPan);
}

BOOL CToolCalculateAreaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const struct {
    CIconButton* button;
    UINT icon;
  } icons[] = {{&m_btnZoomIn, 224}, {&m_btnZoomOut, 223}, {&m_btnZoomExtent, 225}, {&m_btnPan, 228}};
  for (const auto& i : icons) i.button->SetIcon(i.icon, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  CRect r;
  GetClientRect(&r);
  // Leaves 65 x g_ScreenMetrics[2] pixels at the bottom for the buttons.
  r.bottom -= 65 * g_ScreenMetrics[2];
  m_AreaMap.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, 0, nullptr);
  return TRUE;
}

void CToolCalculateAreaDlg::OnImport() {
  CToolCalculateAreaListDlg list;
  // The list starts from the current set, ticks included, so a second import edits the earlier
  // one.
  list.m_arrPointData.Copy(m_arrPointData);
  if (list.DoModal() != IDOK) return;
  m_arrPointData.RemoveAll();
  m_AreaMap.ClearAll();
  for (INT_PTR i = 0; i < list.m_arrPointData.GetSize(); ++i) {
    PointData& p = list.m_arrPointData[i];
    m_arrPointData.Add(p);
    // Unticked points stay in m_arrPointData for the next list, but they are neither drawn nor
    // selectable.
    if (p.DeleteSign != 0) continue;
    MapPointItem item;
    // ID is the index in the list's array, not among the drawn points; DeselectAt matches vertices
    // on it.
    item.ID = static_cast<int>(i);
    item.Name = p.NAME;
    item.Code = p.CODE;
    item.x = p.North;
    item.y = p.East;
    item.h = p.Height;
    m_AreaMap.AddPoint(item);
  }
  m_AreaMap.ZoomToExtent();
  m_AreaMap.SelectAll();
  // Keeps the toggle in step with the map, so the next press clears the polygon.
  m_bAllSelected = 1;
}

void CToolCalculateAreaDlg::OnSelectAllToggle() {
  if (m_bAllSelected == 1) {
    m_AreaMap.SelectNone();
    m_bAllSelected = 0;
  } else {
    m_AreaMap.SelectAll();
    m_bAllSelected = 1;
  }
}

void CToolCalculateAreaDlg::OnSelect() {
  // Mode 1 adds vertices and 0 removes them; both need the select tool, so that taps reach
  // SelectAt or DeselectAt.
  m_AreaMap.SetSelectMode(1);
  m_AreaMap.SetSelectTool();
}

void CToolCalculateAreaDlg::OnDeselect() {
  m_AreaMap.SetSelectMode(0);
  m_AreaMap.SetSelectTool();
}

void CToolCalculateAreaDlg::OnCalculate() {
  double area = 0.0, perimeter = 0.0;
  // Nothing is shown when the polygon has too few vertices.
  if (!m_AreaMap.CalcAreaPerimeter(area, perimeter)) return;
  AfxMessageBox(tools::AreaResultText(area, perimeter), MB_OK);
}

void CToolCalculateAreaDlg::OnZoomIn() { m_AreaMap.ZoomIn(); }
void CToolCalculateAreaDlg::OnZoomOut() { m_AreaMap.ZoomOut(); }
void CToolCalculateAreaDlg::OnZoomExtent() { m_AreaMap.ZoomToExtent(); }
void CToolCalculateAreaDlg::OnPan() { m_AreaMap.SetDefaultMouseListener(); }
