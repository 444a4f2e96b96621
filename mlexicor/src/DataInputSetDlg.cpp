/*
 * Shows the two entry modes as two radio groups. The caller sets m_nEnterCreate and m_nEnterUpdate
 * before DoModal and reads them after OK, and OnInitDialog sets up the icon buttons.
 */
#include "DataInputSetDlg.h"

#include "MainFrame.h"
#include "res/LexicorResource.h"

CDataInputSetDlg::CDataInputSetDlg(CWnd* parent) : CDialog(IDD_DATA_INPUT_SET, parent) {}

void CDataInputSetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, IDC_CREATE_NORMAL, m_nEnterCreate);
  DDX_Radio(dx, IDC_UPDATE_NORMAL, m_nEnterUpdate);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDataInputSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  return TRUE;
}
