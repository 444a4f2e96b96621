/*
 * Edits the four control-point recording options on a StoreCondition copy. OnInitDialog loads them
 * into integer fields. OnOK first needs the data exchange's range checks to pass and a smoothing
 * count of at least 1, then writes only those four back; every other field of m_StoreCondition
 * passes through unchanged.
 */
#include "record/RecordSettingControlRecordDlg.h"

#include "res/RecordDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CRecordSettingControlRecordDlg::CRecordSettingControlRecordDlg(CWnd* parent)
    : CDialog(IDD_RECORD_CONTROL_RECORD_SETTING, parent) {
  RegisterRecordDialogs();
}

void CRecordSettingControlRecordDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // Same order as the DDX_Text lines below: smoothing count, interval, repeat count, wait.
  const int ids[4] = {1195, 1196, 1198, 1197};
  for (int i = 0; i < 4; ++i) DDX_Control(dx, ids[i], m_edit[i]);
  DDX_Text(dx, 1195, m_nSmoothCount);
  DDX_Text(dx, 1196, m_nSmoothInterval);
  // The interval must be 0 to 60, the repeats 1 to 100 and the wait 0 to 120; the smoothing count
  // has no range here and is checked in OnOK instead.
  DDV_MinMaxInt(dx, m_nSmoothInterval, 0, 60);
  DDX_Text(dx, 1198, m_nRepeatCount);
  DDV_MinMaxInt(dx, m_nRepeatCount, 1, 100);
  DDX_Text(dx, 1197, m_nFixedDeleay);
  DDV_MinMaxInt(dx, m_nFixedDeleay, 0, 120);
}

BOOL CRecordSettingControlRecordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  m_nSmoothCount = m_StoreCondition.SmoothCount;
  m_nSmoothInterval = m_StoreCondition.SmoothInterval;
  m_nRepeatCount = m_StoreCondition.RepeatCount;
  m_nFixedDeleay = m_StoreCondition.FixedDeleay;
  UpdateData(FALSE);
  return TRUE;
}

void CRecordSettingControlRecordDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Zero and negative counts are refused; there is no upper bound.
  if (m_nSmoothCount < 1) {
    MessageBox(u"平滑点数设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItem(1195)->SetFocus();
    return;
  }
  m_StoreCondition.SmoothCount = m_nSmoothCount;
  m_StoreCondition.SmoothInterval = m_nSmoothInterval;
  m_StoreCondition.RepeatCount = m_nRepeatCount;
  m_StoreCondition.FixedDeleay = m_nFixedDeleay;
  EndDialog(IDOK);
}
