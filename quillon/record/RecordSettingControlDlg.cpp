/*
 * Adds the plane and height limits to the shared condition fields through the base class hooks. It
 * also opens the recording-options dialog on a copy of the working condition.
 */
#include "record/RecordSettingControlDlg.h"

#include "record/RecordSettingControlRecordDlg.h"
#include "res/RecordDialogs.h"

BEGIN_MESSAGE_MAP(CRecordSettingControlDlg, CRecordSettingConditionDlg)
  ON_BN_CLICKED(1013, OnRecordOptions)
END_MESSAGE_MAP()

CRecordSettingControlDlg::CRecordSettingControlDlg(CWnd* parent)
    : CRecordSettingConditionDlg(IDD_RECORD_CONTROL_SETTING, parent) {}

void CRecordSettingControlDlg::DoDataExchange(CDataExchange* dx) {
  CRecordSettingConditionDlg::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_editLimitPlane);
  DDX_Control(dx, 1215, m_editLimitHight);
  DDX_Text(dx, 1019, m_dLimitPlane);
  DDX_Text(dx, 1215, m_dLimitHight);
}

void CRecordSettingControlDlg::ConditionToMembers() {
  m_dLimitPlane = m_StoreCondition.LimitPlane;
  m_dLimitHight = m_StoreCondition.LimitHight;
}

void CRecordSettingControlDlg::MembersToCondition() {
  m_StoreCondition.LimitPlane = m_dLimitPlane;
  m_StoreCondition.LimitHight = m_dLimitHight;
}

// The options reach the file only when this dialog is confirmed too.
void CRecordSettingControlDlg::OnRecordOptions() {
  CRecordSettingControlRecordDlg dlg(this);
  dlg.m_StoreCondition = m_StoreCondition;
  if (dlg.DoModal() != IDOK) return;
  const StoreCondition& s = dlg.m_StoreCondition;
  // Only the seven fields below come back. The nested dialog changes four of them, so
  // SmoothNumber, AutoMode and StepLength return as they went in, and limits typed here are not
  // touched.
  m_StoreCondition.SmoothNumber = s.SmoothNumber;
  m_StoreCondition.AutoMode = s.AutoMode;
  m_StoreCondition.StepLength = s.StepLength;
  m_StoreCondition.SmoothCount = s.SmoothCount;
  m_StoreCondition.SmoothInterval = s.SmoothInterval;
  m_StoreCondition.RepeatCount = s.RepeatCount;
  m_StoreCondition.FixedDeleay = s.FixedDeleay;
}
