/*
 * Binds the averaged-epoch count to combo 1097 as text and copies it between the stored condition
 * and that text. Only a positive count is accepted; otherwise RefuseSmoothing is called on the
 * combo.
 */
#include "record/RecordSettingLandFormDlg.h"

#include "res/RecordDialogs.h"

CRecordSettingLandFormDlg::CRecordSettingLandFormDlg(CWnd* parent)
    : CRecordSettingConditionDlg(IDD_RECORD_LANDFORM_SETTING, parent) {}

void CRecordSettingLandFormDlg::DoDataExchange(CDataExchange* dx) {
  CRecordSettingConditionDlg::DoDataExchange(dx);
  DDX_Control(dx, 1097, m_comboSmoothNumber);
  DDX_CBString(dx, 1097, m_strSmoothNumber);
}

void CRecordSettingLandFormDlg::ConditionToMembers() {
  m_strSmoothNumber.Format(u"%d", m_StoreCondition.SmoothNumber);
}

BOOL CRecordSettingLandFormDlg::CheckMembers() {
  // _ttoi gives 0 for empty or non-numeric text, so such text is refused the same way as zero.
  if (_ttoi(m_strSmoothNumber) > 0) return TRUE;
  RefuseSmoothing(1097);
  return FALSE;
}

void CRecordSettingLandFormDlg::MembersToCondition() { m_StoreCondition.SmoothNumber = _ttoi(m_strSmoothNumber); }
