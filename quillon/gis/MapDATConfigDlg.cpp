/*
 * Edits a copy of a point layer's MapConfigItem: OnInitDialog copies its fields into the controls,
 * and OnOK copies them back before closing with IDOK. The two colour swatches are picked and
 * painted straight from m_MapItem, so colour changes bypass the copy-in and copy-out steps.
 */
#include "gis/MapDATConfigDlg.h"

#include "gis/MapSwatch.h"
#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

IMPLEMENT_DYNAMIC(CMapDATConfigDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapDATConfigDlg, CDialog)
ON_STN_CLICKED(1015, OnTextColour)
ON_STN_CLICKED(1016, OnPointColour)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CMapDATConfigDlg::CMapDATConfigDlg(CWnd* parent) : CDialog(IDD_MAP_DAT_CONFIG, parent) { RegisterMapLayerDialogs(); }

void CMapDATConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1038, m_editName);
  DDX_CBIndex(dx, 1039, m_nSize);
  DDX_Text(dx, 1038, m_strName);
  DDX_Text(dx, 1035, m_strPath);
  DDX_Check(dx, 1023, m_bVisible);
  DDX_Check(dx, 1037, m_bSelect);
  DDX_Check(dx, 1034, m_bSearch);
  DDX_CBIndex(dx, 1002, m_nLabel);
}

BOOL CMapDATConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  // The search switch is hidden, yet m_bSearch still goes through DDX and OnOK, so the layer's
  // Search value is kept as it came in.
  GetDlgItem(1034)->ShowWindow(SW_HIDE);
  m_bVisible = m_MapItem.Visible;
  m_bSelect = m_MapItem.Select;
  m_bSearch = m_MapItem.Search;
  m_strName = m_MapItem.LayerName;
  m_strPath = m_MapItem.FullPathName;
  m_nSize = m_MapItem.Size;
  // The label box puts the DisplayField value -1 at index 0, so DisplayField 1 shows as index 2;
  // OnOK subtracts the 1 again.
  m_nLabel = m_MapItem.DisplayField + 1;
  UpdateData(FALSE);
  return TRUE;
}

// Each colour pick is written straight into m_MapItem.
void CMapDATConfigDlg::OnTextColour() { mapswatch::Pick(*this, 1015, m_MapItem.clrText); }
void CMapDATConfigDlg::OnPointColour() { mapswatch::Pick(*this, 1016, m_MapItem.clrOutLine); }

HBRUSH CMapDATConfigDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // Only the two swatch controls get a custom brush; every other control gets the dialog's default
  // colouring.
  if (HBRUSH b = mapswatch::CtlColor(dc, wnd, {{1015, m_MapItem.clrText}, {1016, m_MapItem.clrOutLine}})) return b;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// The path is shown only and never written back.
void CMapDATConfigDlg::OnOK() {
  UpdateData(TRUE);
  m_MapItem.LayerName = m_strName;
  m_MapItem.Size = m_nSize;
  m_MapItem.Visible = m_bVisible;
  m_MapItem.Select = m_bSelect;
  m_MapItem.Search = m_bSearch;
  m_MapItem.DisplayField = m_nLabel - 1;
  CDialog::OnOK();
}
