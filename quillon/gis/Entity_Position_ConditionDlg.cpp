/*
 * Extends the record-setting condition dialog with the number of averaged epochs. The base class
 * handles the other condition fields, and the three overridden hooks move SmoothNumber between the
 * stored condition and the combo text and check it.
 */
#include "gis/Entity_Position_ConditionDlg.h"

#include "res/EntityPositionDialogs.h"

CEntity_Position_ConditionDlg::CEntity_Position_ConditionDlg(CWnd* parent)
    : CRecordSettingConditionDlg(IDD_ENTITY_POSITION_CONDITION, parent) {
  RegisterEntityPositionDialogs();
  // Every caller overwrites these with the stored condition.
  m_StoreCondition.PosState = 2;
  m_StoreCondition.HRMS = 0.3;
  m_StoreCondition.VRMS = 0.5;
  m_StoreCondition.AgeOfDiff = 5;
  m_StoreCondition.SmoothNumber = 1;
  m_StoreCondition.AutoMode = 0;
  m_StoreCondition.StepLength = 5.0;
}

void CEntity_Position_ConditionDlg::DoDataExchange(CDataExchange* dx) {
  CRecordSettingConditionDlg::DoDataExchange(dx);
  DDX_Control(dx, 1097, m_cbSmoothNumber);
  DDX_CBString(dx, 1097, m_strSmoothNumber);
}

void CEntity_Position_ConditionDlg::ConditionToMembers() {
  m_strSmoothNumber.Format(u"%d", m_StoreCondition.SmoothNumber);
}

BOOL CEntity_Position_ConditionDlg::CheckMembers() {
  // _ttoi reads empty or non-numeric text as 0 and "3.7" as 3, so only text that parses to at
  // least 1 passes; the same parse fills SmoothNumber below.
  if (_ttoi(m_strSmoothNumber) >= 1) return TRUE;
  RefuseSmoothing(1097);
  return FALSE;
}

void CEntity_Position_ConditionDlg::MembersToCondition() { m_StoreCondition.SmoothNumber = _ttoi(m_strSmoothNumber); }
