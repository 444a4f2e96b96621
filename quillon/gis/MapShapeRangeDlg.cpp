/*
 * Shows a shapefile's extent as eight strings that the caller fills before DoModal, in edits 1049
 * to 1056. OnInitDialog pushes them into the boxes, and nothing is read back.
 */
#include "gis/MapShapeRangeDlg.h"

#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CMapShapeRangeDlg::CMapShapeRangeDlg(CWnd* parent) : CDialog(IDD_MAP_SHAPE_RANGE, parent) { RegisterMapLayerDialogs(); }

void CMapShapeRangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  for (int i = 0; i < 8; ++i) DDX_Text(dx, 1049 + i, m_strRange[i]);
}

BOOL CMapShapeRangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  UpdateData(FALSE);
  return TRUE;
}
