/*
 * Edits a map layer's name and visibility in a dialog. OnInitDialog copies m_MapItem's name, path
 * and visibility into the controls, and OnOK copies the edited name and visibility back into
 * m_MapItem. The path is shown but is never written back.
 */
#include "gis/MapDXFConfigDlg.h"

#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

IMPLEMENT_DYNAMIC(CMapDXFConfigDlg, CDialog)

CMapDXFConfigDlg::CMapDXFConfigDlg(CWnd* parent) : CDialog(IDD_MAP_DXF_CONFIG, parent) { RegisterMapLayerDialogs(); }

void CMapDXFConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1038, m_editName);
  DDX_Text(dx, 1038, m_strName);
  DDX_Text(dx, 1035, m_strPath);
  DDX_Check(dx, 1023, m_bVisible);
}

BOOL CMapDXFConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  GetDlgItem(1037)->ShowWindow(SW_HIDE);
  GetDlgItem(1034)->ShowWindow(SW_HIDE);
  m_strName = m_MapItem.LayerName;
  m_strPath = m_MapItem.FullPathName;
  m_bVisible = m_MapItem.Visible;
  // Pushes the copied values into the controls. It must come after the copies, or the controls
  // show the members' defaults.
  UpdateData(FALSE);
  return TRUE;
}

void CMapDXFConfigDlg::OnOK() {
  UpdateData(TRUE);
  m_MapItem.LayerName = m_strName;
  m_MapItem.Visible = m_bVisible;
  CDialog::OnOK();
}
