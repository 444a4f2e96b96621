/*
 * Holds the record-form choice and the line stakeout options for the opener to read after IDOK.
 * The options button edits a copy and keeps it only when the options dialog returns IDOK.
 */
#include "record/WorkElectricSurveySetDlg.h"

#include "res/RecordShowDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CWorkElectricSurveySetDlg, CDialog)
  ON_BN_CLICKED(1002, OnStakeoutOption)
END_MESSAGE_MAP()

CWorkElectricSurveySetDlg::CWorkElectricSurveySetDlg(CWnd* parent) : CDialog(IDD_WORK_ELECTRIC_SURVEY_SET, parent) {
  RegisterRecordShowDialogs();
}

void CWorkElectricSurveySetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // The radio group starting at 1032 maps the checked button to a zero-based index.
  DDX_Radio(dx, 1032, m_nRecordForm);
}

BOOL CWorkElectricSurveySetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  UpdateData(FALSE);
  return TRUE;
}

void CWorkElectricSurveySetDlg::OnStakeoutOption() {
  Stakeout_Option option = m_Option;
  if (RunStakeoutLineOptionDlg(option) == IDOK) m_Option = option;
}
