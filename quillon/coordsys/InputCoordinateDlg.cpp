#include "coordsys/InputCoordinateDlg.h"

#include "res/InputCoordinateDialogs.h"
#include "shell/FrameServices.h"

CInputCoordinateDlg::CInputCoordinateDlg(CWnd* parent) : CDialog(IDD_INPUT_COORDINATE, parent) {
  RegisterInputCoordinateDialogs();
}

void CInputCoordinateDlg::SetCoordinate(CString name, double x, double y, double h) {
  m_Coordinate.Name = name;
  m_Coordinate.x = x;
  m_Coordinate.y = y;
  m_Coordinate.h = h;
  m_bPreset = TRUE;
}

void CInputCoordinateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_Coordinate.Name);
  DDX_Text(dx, 1118, m_Coordinate.x);
  DDX_Text(dx, 1119, m_Coordinate.y);
  DDX_Text(dx, 1120, m_Coordinate.h);
}

BOOL CInputCoordinateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (m_Coordinate.CoordinateType == 1) {
    SetDlgItemText(1101, u"B:");
    SetDlgItemText(1102, u"L:");
    SetDlgItemText(1103, u"H:");
  }
  return TRUE;
}

void CInputCoordinateDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
