/*
 * Shows the plane shifts Dx, Dy and Dh of the stored base-change correction in three number edits,
 * at four decimals. On OK it writes the edited values back through SetCorrectPar, then asks the
 * frame to recompute the data file for the new calibration. Without a frame the edits open empty
 * and OK only closes the dialog.
 */
#include "coordsys/ConvertBaseChange_ParameterDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/BaseChangeCorrect.h"
#include "res/StationCalibrationDialogs.h"
#include "shell/MainFrame.h"

CConvertBaseChange_ParameterDlg::CConvertBaseChange_ParameterDlg(CWnd* parent)
    : CDialog(IDD_CONVERT_BASE_CHANGE_PARAMETER, parent) {
  RegisterStationCalibrationDialogs();
}

void CConvertBaseChange_ParameterDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Edit i binds to both its control and its text, so index 0, 1 and 2 mean Dx, Dy and Dh
  // throughout.
  for (int i = 0; i < 3; ++i) {
    DDX_Control(dx, kEditIds[i], m_edit[i]);
    DDX_Text(dx, kEditIds[i], m_strEdit[i]);
  }
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CConvertBaseChange_ParameterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  if (g_pMainFrame) {
    const BaseChangeCorrectParameter par = g_pMainFrame->m_BaseChangeCorrect.GetCorrectPar();
    const double values[3] = {par.Dx, par.Dy, par.Dh};
    for (int i = 0; i < 3; ++i) m_strEdit[i].Format(_T("%.4f"), values[i]);
  }
  // Pushes the formatted texts into the edits. This must run after the texts are filled.
  UpdateData(FALSE);
  return TRUE;
}

void CConvertBaseChange_ParameterDlg::OnOK() {
  // Pulls the edited texts first. A text that holds no number becomes 0 through _tstof.
  UpdateData(TRUE);
  CMainFrame* frame = g_pMainFrame;
  if (frame) {
    // The geodetic differences stay; only the plane shifts are edited here.
    const BaseChangeCorrectParameter par = frame->m_BaseChangeCorrect.GetCorrectPar();
    frame->m_BaseChangeCorrect.SetCorrectPar(par.DLatitude, par.DLongitude, par.DAltitude, _tstof(m_strEdit[0]),
                                             _tstof(m_strEdit[1]), _tstof(m_strEdit[2]));
    // Stored points depend on the correction, so they are recomputed after every change made here.
    frame->RefreshDataFileForStationCalibration();
  }
  EndDialog(IDOK);
}
