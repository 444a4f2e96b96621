#include "gis/Entity_Position_ModeDlg.h"

#include "res/EntityPositionDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

namespace {
constexpr int kManual = 2;
}

BEGIN_MESSAGE_MAP(CEntity_Position_ModeDlg, CDialog)
ON_CBN_SELCHANGE(1011, OnModeChange)
END_MESSAGE_MAP()

CEntity_Position_ModeDlg::CEntity_Position_ModeDlg(CWnd* parent) : CDialog(IDD_ENTITY_POSITION_MODE, parent) {
  RegisterEntityPositionDialogs();
}

void CEntity_Position_ModeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1007, m_editStepLength);
  DDX_CBIndex(dx, 1011, m_nAutoMode);
  DDX_Text(dx, 1007, m_dStepLength);
  // Checked in manual mode too: a bad stored step has to be corrected.
  DDV_MinMaxDouble(dx, m_dStepLength, 0.5, 10000.0);
}

BOOL CEntity_Position_ModeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  m_nAutoMode = m_StoreCondition.AutoMode;
  m_dStepLength = m_StoreCondition.StepLength;
  m_editStepLength.EnableWindow(m_nAutoMode != kManual);
  UpdateData(FALSE);
  return TRUE;
}

// Only the mode is read: a step still out of range is checked on OK.
void CEntity_Position_ModeDlg::OnModeChange() {
  m_nAutoMode = static_cast<CComboBox*>(GetDlgItem(1011))->GetCurSel();
  m_editStepLength.EnableWindow(m_nAutoMode != kManual);
}

void CEntity_Position_ModeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;  // the framework has shown its message
  m_StoreCondition.AutoMode = m_nAutoMode;
  m_StoreCondition.StepLength = m_dStepLength;
  CDialog::OnOK();
}
