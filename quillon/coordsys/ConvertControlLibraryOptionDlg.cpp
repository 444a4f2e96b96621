/*
 * Edits a copy of the calculation options: OnInitDialog spreads m_Parameter into the dialog's
 * members before the base class pushes them into the controls, changing the conversion method
 * re-reads the controls and re-enables the combos, and OK validates and writes the members back
 * into m_Parameter. Cancel leaves m_Parameter as it was given.
 */
#include "coordsys/ConvertControlLibraryOptionDlg.h"

#include "res/LocalisationDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CConvertControlLibraryOptionDlg, CDialog)
  ON_CBN_SELCHANGE(1217, OnConvertModeChanged)
END_MESSAGE_MAP()

namespace {
// ConvertMode values.
constexpr int kPlaneAndHeight = 0;
constexpr int kSevenOnly = 2;
}  // namespace

CConvertControlLibraryOptionDlg::CConvertControlLibraryOptionDlg(CWnd* parent)
    : CDialog(IDD_CONVERT_CONTROL_LIBRARY_OPTION, parent) {
  RegisterLocalisationDialogs();
}

void CConvertControlLibraryOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1215, m_editLimitH);
  DDX_Control(dx, 1216, m_editLimitV);
  DDX_CBIndex(dx, 1217, m_nConvertMode);
  DDX_CBIndex(dx, 1219, m_nSevenMode);
  DDX_CBIndex(dx, 1188, m_nFourMode);
  DDX_CBIndex(dx, 1218, m_nHeightFittingMode);
  DDX_Text(dx, 1215, m_dLimitH);
  DDX_Text(dx, 1216, m_dLimitV);
}

BOOL CConvertControlLibraryOptionDlg::OnInitDialog() {
  m_nConvertMode = m_Parameter.ConvertMode;
  m_nSevenMode = m_Parameter.Mode_SevenPar;
  m_nFourMode = m_Parameter.Mode_FourPar;
  m_nHeightFittingMode = m_Parameter.HeightFittingMode;
  m_dLimitH = m_Parameter.LimitH;
  m_dLimitV = m_Parameter.LimitV;
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  ApplyEnabling();
  return TRUE;
}

void CConvertControlLibraryOptionDlg::ApplyEnabling() {
  // Mode 2 disables the height fitting combo, mode 0 disables the seven-parameter combo, and mode
  // 1 leaves both enabled.
  GetDlgItem(1218)->EnableWindow(m_nConvertMode != kSevenOnly);
  GetDlgItem(1219)->EnableWindow(m_nConvertMode != kPlaneAndHeight);
}

void CConvertControlLibraryOptionDlg::OnConvertModeChanged() {
  // Reads the whole dialog so m_nConvertMode holds the new selection before the enabling is
  // applied.
  UpdateData(TRUE);
  ApplyEnabling();
}

void CConvertControlLibraryOptionDlg::OnOK() {
  // When a limit field fails validation the dialog stays open and m_Parameter keeps its old
  // values.
  if (!UpdateData(TRUE)) return;
  m_Parameter.ConvertMode = m_nConvertMode;
  m_Parameter.HeightFittingMode = m_nHeightFittingMode;
  m_Parameter.Mode_SevenPar = m_nSevenMode;
  m_Parameter.LimitH = m_dLimitH;
  m_Parameter.LimitV = m_dLimitV;
  m_Parameter.Mode_FourPar = m_nFourMode;
  EndDialog(IDOK);
}
