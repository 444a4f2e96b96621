/*
 * Edits how a road's stakes are exported. OnInitDialog copies the caller's mode and interval into
 * the radio and edit members, and OnOK copies them back only after the interval passes its check,
 * so a cancelled dialog leaves m_CalculateMode and m_Interval unchanged.
 */
#include "design/InputRoadLibraryNewExportDlg.h"

#include <cmath>

#include "design/DesignDialogHelpers.h"
#include "res/RoadDialogs.h"

CInputRoadLibraryNewExportDlg::CInputRoadLibraryNewExportDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_EXPORT, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1135, m_editInterval);
  DDX_Control(dx, 1045, m_editSideOffset);
  // m_RadioMode is the zero-based index within the radio group that starts at control 1133.
  DDX_Radio(dx, 1133, m_RadioMode);
  DDX_Text(dx, 1135, m_EditInterval);
  DDX_Text(dx, 1045, m_SideOffset);
}

BOOL CInputRoadLibraryNewExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  m_RadioMode = m_CalculateMode;
  m_EditInterval = m_Interval;
  UpdateData(FALSE);
  return TRUE;
}

void CInputRoadLibraryNewExportDlg::OnOK() {
  // A text that is not a number stops the exchange at its member; the
  // check then looks at what the members hold.
  UpdateData(TRUE);
  // Any interval below 1e-6 is refused, zero and negatives included: 0.5 passes, -2 fails.
  if (m_EditInterval < 1e-6 || std::fabs(m_EditInterval) < 1e-6) {
    design::Warn(this, u"间隔输入错误，请重新输入！");
    GetDlgItem(1135)->SetFocus();
    return;
  }
  m_CalculateMode = m_RadioMode;
  m_Interval = m_EditInterval;
  EndDialog(IDOK);
}
