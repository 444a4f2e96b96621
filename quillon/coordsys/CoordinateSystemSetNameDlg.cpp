/*
 * Collects the name, folder and protection choices for saving a coordinate system; the caller
 * reads the members and FilePath after IDOK. OnInitDialog proposes a name from the current project
 * and a date, and takes the folder from the main frame. The encrypt check box toggles the date and
 * password controls through EnableProtection. OnOK validates the name, asks before overwriting,
 * reads the limit date and, for an encrypted file, requires both passwords.
 */
#include "coordsys/CoordinateSystemSetNameDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "platform/File.h"
#include "project/Project.h"
#include "res/CoordinateSystemDialogs.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemSetNameDlg, CDialog)
  ON_BN_CLICKED(1084, OnEncryptClicked)
END_MESSAGE_MAP()

CCoordinateSystemSetNameDlg::CCoordinateSystemSetNameDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_SET_NAME, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemSetNameDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1086, m_editPassword);
  DDX_Control(dx, 1088, m_editPasswordAdvance);
  DDX_Control(dx, 1085, m_LimitDateCtrl);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1087, m_strFolder);
  DDX_Check(dx, 1084, m_bEncrypt);
  DDX_Text(dx, 1086, m_strPassword);
  DDX_Text(dx, 1088, m_strPasswordAdvance);
}

BOOL CCoordinateSystemSetNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // m_bEncrypt starts at 0, so the date and password controls open disabled.
  EnableProtection();
  // The fix's date once the receiver has given a plausible one, else the
  // controller's clock.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  int year = now.wYear, month = now.wMonth, day = now.wDay;
  CString project;
  if (CMainFrame* frame = g_pMainFrame) {
    project = frame->m_Project.GetWorkInfo().Name;
    const DateData& fixDate = frame->m_CurrentPosition.LocalDate;
    if (fixDate.Year >= 2013) {
      year = fixDate.Year;
      month = fixDate.Month;
      day = fixDate.Day;
    }
    m_strFolder = frame->m_strWorkTotalPath;
  }
  // Project "Road" gives "Road_CorSys_" followed by the eight-digit date; without a main frame the
  // name starts with "_CorSys_".
  m_strName.Format(_T("%s_CorSys_%04d%02d%02d"), project.GetString(), year, month, day);
  UpdateData(FALSE);
  return TRUE;
}

void CCoordinateSystemSetNameDlg::EnableProtection() {
  const BOOL on = m_bEncrypt ? TRUE : FALSE;
  m_LimitDateCtrl.EnableWindow(on);
  m_editPassword.EnableWindow(on);
  m_editPasswordAdvance.EnableWindow(on);
}

void CCoordinateSystemSetNameDlg::OnEncryptClicked() {
  // EnableProtection reads m_bEncrypt, which only the exchange refreshes from the check box.
  UpdateData(TRUE);
  EnableProtection();
}

CString CCoordinateSystemSetNameDlg::FilePath() const {
  CString path;
  // Folder "D:\Jobs", name "Road" and encryption on give "D:\Jobs\Road.EP".
  path.Format(m_bEncrypt ? _T("%s\\%s.EP") : _T("%s\\%s.SP"), m_strFolder.GetString(), m_strName.GetString());
  return path;
}

void CCoordinateSystemSetNameDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Trimmed before the checks and before FilePath, so the saved name has no surrounding spaces.
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    MessageBox(_T("名称不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONWARNING);
    m_editName.SetFocus();
    return;
  }
  // The name becomes a file name in the projects root.
  if (!CProject::IsValidName(m_strName)) {
    MessageBox(_T("文件名无效!"), _T("Warning"), MB_OK | MB_ICONWARNING);
    m_editName.SetFocus();
    return;
  }
  // The overwrite check uses the extension of the current choice, so an existing "Road.SP" does
  // not count when saving "Road.EP".
  if (GetFileAttributes(FilePath()) != INVALID_FILE_ATTRIBUTES &&
      MessageBox(_T("已有相同名称的参数文件存在，是否覆盖？"), _T("Warning"), MB_YESNO | MB_ICONQUESTION) == IDNO)
    return;
  // The date is read even when the file is not encrypted.
  m_LimitDateCtrl.GetTime(&m_LimitDate);
  if (m_bEncrypt) {
    // Trim works in place, so the passwords kept are trimmed too.
    if (m_strPassword.Trim().IsEmpty()) {
      MessageBox(_T("普通密码不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONWARNING);
      m_editPassword.SetFocus();
      return;
    }
    if (m_strPasswordAdvance.Trim().IsEmpty()) {
      MessageBox(_T("高级密码不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONWARNING);
      m_editPasswordAdvance.SetFocus();
      return;
    }
  }
  EndDialog(IDOK);
}
