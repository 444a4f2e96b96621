/*
 * Collects the path of an ".RTK" file and the name of a new data file, checks both in OnOK and
 * closes with IDOK; it reads and writes no data itself. The path comes from a file chooser and the
 * name from the edit box, both through DDX, and the caller reads m_strRTKFile and
 * m_strDataFileName afterwards.
 */
#include "project/RecordFileImportDlg.h"

#include "common/SelectFileDlg.h"
#include "project/Project.h"
#include "res/RtkFileDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CRecordFileImportDlg, CDialog)
ON_BN_CLICKED(1019, OnOpenRTKFile)
END_MESSAGE_MAP()

namespace {
void Warn(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }
}  // namespace

CRecordFileImportDlg::CRecordFileImportDlg(CWnd* parent) : CDialog(IDD_RECORD_FILE_IMPORT, parent) {
  RegisterRtkFileDialogs();
}

void CRecordFileImportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1082, m_editName);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1034, m_strRTKFile);
  DDX_Text(dx, 1082, m_strDataFileName);
}

BOOL CRecordFileImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CRecordFileImportDlg::OnOpenRTKFile() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(FALSE);
  chooser.AddFilter(u"*.RTK");
  if (chooser.DoModal() != IDOK) return;
  // Reading the controls first keeps a name already typed, which UpdateData(FALSE) would otherwise
  // overwrite when it shows the chosen path.
  UpdateData(TRUE);
  m_strRTKFile = chooser.GetFilePath();
  UpdateData(FALSE);
}

void CRecordFileImportDlg::OnOK() {
  UpdateData(TRUE);
  m_strRTKFile.Trim();
  if (m_strRTKFile.IsEmpty()) {
    Warn(this, u"没有选择RTK文件，请先选择！");
    return;
  }
  m_strDataFileName.Trim();
  if (m_strDataFileName.IsEmpty()) {
    Warn(this, u"数据文件名不能为空，请重新输入！");
    return;
  }
  // The name becomes a file in the Data folder: no path, and never the
  // name of a file already there, whose rows the import would mix with its own.
  if (!CProject::IsValidName(m_strDataFileName)) {
    Warn(this, u"文件名无效!");
    return;
  }
  CString folder = m_strDataFolder;
  folder.TrimRight(u"\\");
  // With no folder set the existence check is skipped; only a ".PD" file of that name counts as
  // existing.
  if (!folder.IsEmpty() && GetFileAttributes(folder + u"\\" + m_strDataFileName + u".PD") != INVALID_FILE_ATTRIBUTES) {
    Warn(this, u"该数据文件已经存在，创建失败！");
    return;
  }
  EndDialog(IDOK);
}
