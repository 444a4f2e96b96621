/*
 * Asks for a configuration set's name: the name is shown from m_strName on open and read back into
 * it on OK. OK accepts only after CheckTypedFileName passes. If a set file of that name already
 * exists in m_strFolder, the user must also agree to overwrite it. Any refusal leaves the dialog
 * open.
 */
#include "receiver/DeviceModeSetNameDlg.h"

#include "datalink/ShareContext.h"
#include "receiver/ConfigurationSets.h"
#include "res/ShareDialogs.h"
#include "shell/FrameServices.h"

CDeviceModeSetNameDlg::CDeviceModeSetNameDlg(CWnd* parent) : CDialog(IDD_DEVICE_MODESET_NAME, parent) {
  RegisterShareDialogs();
}

void CDeviceModeSetNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
}

BOOL CDeviceModeSetNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceModeSetNameDlg::OnOK() {
  UpdateData(TRUE);
  // The name becomes the set's file name in its folder.
  if (!CheckTypedFileName(*this, m_strName, m_editName)) return;
  // m_strFolder must be set before OK, because the existence check builds the set's path from it
  // and from the typed name.
  if (GetFileAttributes(ConfigSetPath(m_strFolder, m_strName)) != INVALID_FILE_ATTRIBUTES &&
      MessageBox(u"已有相同名称的配置集存在，是否覆盖？", u"Warning", MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  EndDialog(IDOK);
}
