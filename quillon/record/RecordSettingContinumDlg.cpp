/*
 * Adds the recording mode and the step length to the shared condition fields, loading and storing
 * them through the base class hooks. A step outside 0.5 to 10000 stops the base OnOK at the data
 * exchange, before anything is written.
 */
#include "record/RecordSettingContinumDlg.h"

#include "res/RecordDialogs.h"

CRecordSettingContinumDlg::CRecordSettingContinumDlg(CWnd* parent)
    : CRecordSettingConditionDlg(IDD_RECORD_CONTINUM_SETTING, parent) {}

void CRecordSettingContinumDlg::DoDataExchange(CDataExchange* dx) {
  CRecordSettingConditionDlg::DoDataExchange(dx);
  DDX_Control(dx, 1007, m_editStepLength);
  DDX_CBIndex(dx, 1011, m_nAutoMode);
  DDX_Text(dx, 1007, m_dStepLength);
  DDV_MinMaxDouble(dx, m_dStepLength, 0.5, 10000.0);
}

void CRecordSettingContinumDlg::ConditionToMembers() {
  m_nAutoMode = m_StoreCondition.AutoMode;
  m_dStepLength = m_StoreCondition.StepLength;
}

void CRecordSettingContinumDlg::MembersToCondition() {
  m_StoreCondition.AutoMode = m_nAutoMode;
  m_StoreCondition.StepLength = m_dStepLength;
}
