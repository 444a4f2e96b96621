/*
 * Base for the store-condition dialogs. OnInitDialog loads the solution state and the three limits
 * from m_StoreCondition, then calls ConditionToMembers so a subclass can load its own fields
 * before a single UpdateData(FALSE) shows them all. OnOK runs the data exchange with its range
 * checks, then CheckMembers, then writes the shared fields and calls MembersToCondition. If either
 * check fails, m_StoreCondition is left unchanged.
 */
#include "record/RecordSettingConditionDlg.h"

#include "res/RecordDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

namespace {
// Combo items in order: single, differential, float, fixed.
constexpr int kPosStates[4] = {1, 2, 5, 4};
}  // namespace

CRecordSettingConditionDlg::CRecordSettingConditionDlg(UINT idd, CWnd* parent) : CDialog(idd, parent) {
  RegisterRecordDialogs();
}

// Linear search of the four states: state 5 gives item 2.
int CRecordSettingConditionDlg::PosStateToIndex(int posState) {
  for (int i = 0; i < 4; ++i)
    if (kPosStates[i] == posState) return i;
  return 0;
}

int CRecordSettingConditionDlg::IndexToPosState(int index) {
  // Item 3 gives state 4; an index outside 0 to 3, such as the -1 of a combo with nothing
  // selected, falls back to the first state.
  return index >= 0 && index < 4 ? kPosStates[index] : kPosStates[0];
}

void CRecordSettingConditionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1043, m_editHRMS);
  DDX_Control(dx, 1016, m_editVRMS);
  DDX_Control(dx, 1017, m_editAgeOfDiff);
  DDX_CBIndex(dx, 1040, m_nPosState);
  DDX_Text(dx, 1043, m_dHRMS);
  // HRMS or VRMS outside 0 to 100 makes UpdateData(TRUE) fail, so OnOK stops before writing
  // anything.
  DDV_MinMaxDouble(dx, m_dHRMS, 0.0, 100.0);
  DDX_Text(dx, 1016, m_dVRMS);
  DDV_MinMaxDouble(dx, m_dVRMS, 0.0, 100.0);
  DDX_Text(dx, 1017, m_nAgeOfDiff);
}

BOOL CRecordSettingConditionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  m_nPosState = PosStateToIndex(m_StoreCondition.PosState);
  m_dHRMS = m_StoreCondition.HRMS;
  m_dVRMS = m_StoreCondition.VRMS;
  m_nAgeOfDiff = m_StoreCondition.AgeOfDiff;
  ConditionToMembers();
  UpdateData(FALSE);
  return TRUE;
}

void CRecordSettingConditionDlg::RefuseSmoothing(int id) {
  MessageBox(u"平滑点数设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
  // The focus moves only if the dialog has a field with that id.
  if (CWnd* field = GetDlgItem(id)) field->SetFocus();
}

void CRecordSettingConditionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;  // the framework has shown its message
  if (!CheckMembers()) return;
  m_StoreCondition.PosState = IndexToPosState(m_nPosState);
  m_StoreCondition.HRMS = m_dHRMS;
  m_StoreCondition.VRMS = m_dVRMS;
  m_StoreCondition.AgeOfDiff = m_nAgeOfDiff;
  MembersToCondition();
  EndDialog(IDOK);
}
