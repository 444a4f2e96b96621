/*
 * Edits a copy of the point display settings. OnInitDialog loads m_par into the controls, and the
 * radio buttons toggle which edit is enabled. OnOK writes the values back to m_par only when they
 * pass validation.
 */
#include "common/ViewSettingDlg.h"

#include "res/HelpDialogs.h"
#include "shell/FrameServices.h"

// All five radio buttons share one handler, which rereads the choices and re-enables the edits.
BEGIN_MESSAGE_MAP(CViewSettingDlg, CDialog)
  ON_BN_CLICKED(1133, OnRadioClicked)
  ON_BN_CLICKED(1134, OnRadioClicked)
  ON_BN_CLICKED(1004, OnRadioClicked)
  ON_BN_CLICKED(1090, OnRadioClicked)
  ON_BN_CLICKED(1062, OnRadioClicked)
END_MESSAGE_MAP()

CViewSettingDlg::CViewSettingDlg(CWnd* parent) : CDialog(IDD_VIEW_SETTING, parent) { RegisterHelpDialogs(); }

void CViewSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1156, m_editCode);
  DDX_Control(dx, 1019, m_editCount);
  // DDX_Radio binds each group by its first button; the value is the index of the checked button
  // within that group.
  DDX_Radio(dx, 1133, m_nContent);
  DDX_Radio(dx, 1004, m_nType);
  DDX_Text(dx, 1156, m_strCode);
  DDX_Text(dx, 1019, m_nLastPtCount);
  // A count outside 0..100 makes UpdateData(TRUE) fail after showing its message, which OnOK
  // relies on.
  DDV_MinMaxInt(dx, m_nLastPtCount, 0, 100);
}

BOOL CViewSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The values are copied from m_par after the base class's first exchange and then written to the
  // controls.
  m_nContent = m_par.Content;
  m_nType = m_par.Type;
  m_strCode = m_par.Code;
  m_nLastPtCount = m_par.LastPtCount;
  ApplyEnabling();
  UpdateData(FALSE);
  return TRUE;
}

void CViewSettingDlg::ApplyEnabling() {
  if (CWnd* code = GetDlgItem(1156)) code->EnableWindow(m_nType == 1);
  if (CWnd* count = GetDlgItem(1019)) count->EnableWindow(m_nType == 2);
}

void CViewSettingDlg::OnRadioClicked() {
  UpdateData(TRUE);
  ApplyEnabling();
  UpdateData(FALSE);
}

void CViewSettingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;  // the count is out of range: the message was shown
  m_par.Content = m_nContent;
  m_par.Type = m_nType;
  m_par.Code = m_strCode;
  m_par.LastPtCount = m_nLastPtCount;
  EndDialog(IDOK);
}
