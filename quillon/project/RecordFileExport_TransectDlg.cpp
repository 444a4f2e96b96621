/*
 * Lets the user pick a data file and the cross-section export choices, then writes a ".hdm" file
 * through a separate CPointManage opened on that data file. OnInitDialog fills the file list and
 * the combos from the frame manager's stored transect parameters. ReadControls copies the controls
 * back into m_Par, and both OnFileTypeChanged and OnOK call it before using m_Par. OnOK checks the
 * input, stores m_Par back in the frame's manager, asks for a target path and runs the export with
 * the frame's point-type filter.
 */
#include "project/RecordFileExport_TransectDlg.h"

#include "common/SelectFileDlg.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/RecordFileExportDlg.h"
#include "project/RecordFileOpenDlg.h"
#include "res/DataFileDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CRecordFileExport_TransectDlg, CDialog)
  ON_CBN_SELCHANGE(1215, OnFileTypeChanged)
END_MESSAGE_MAP()

namespace {
void Warn(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }
}  // namespace

CRecordFileExport_TransectDlg::CRecordFileExport_TransectDlg(CWnd* parent)
    : CDialog(IDD_RECORD_FILE_EXPORT_TRANSECT, parent) {
  RegisterDataFileDialogs();
}

void CRecordFileExport_TransectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1093, m_comboDataFile);
  DDX_Control(dx, 1215, m_comboFileType);
  DDX_Control(dx, 1073, m_comboSort);
  DDX_Control(dx, 1075, m_comboHeight);
  DDX_Control(dx, 1074, m_editMidOff);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CRecordFileExport_TransectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The centre-point limit is kept but not offered.
  for (int id : {1074, 1076, 1078}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  CMainFrame* frame = g_pMainFrame;
  // Without a frame or an open project this is false; only a project data mode of 2 lists ".GD"
  // files, and every other mode lists ".PD".
  const bool features = frame && frame->m_Project.IsOpen() && frame->m_Project.GetDataOption().Mode == 2;
  CStringArray names;
  CRecordFileOpenDlg::ListDataFiles(m_strDataFolder, features ? u".GD" : u".PD", names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_comboDataFile.AddString(names[i]);
  if (m_comboDataFile.GetCount() > 0) m_comboDataFile.SetCurSel(0);
  // Without a frame, m_Par keeps whatever the caller set before DoModal.
  if (frame) m_Par = frame->m_PointManage.GetTransectPar();
  m_comboFileType.SetCurSel(m_Par.FileType);
  m_comboSort.SetCurSel(m_Par.SortMode);
  m_comboHeight.SetCurSel(m_Par.DHMode);
  CString text;
  text.Format(u"%.3f", m_Par.MaxMidOff);
  m_editMidOff.SetWindowText(text);
  // Runs once here so the height and sort combos start enabled to match the loaded file type; it
  // also reads the controls back into m_Par.
  OnFileTypeChanged();
  return TRUE;
}

void CRecordFileExport_TransectDlg::ReadControls() {
  const int sel = m_comboDataFile.GetCurSel();
  m_strDataFile.Empty();
  if (sel >= 0) m_comboDataFile.GetLBText(sel, m_strDataFile);
  // std::max turns a combo with no selection (GetCurSel gives -1) into 0, so m_Par never holds a
  // negative index.
  m_Par.FileType = std::max(0, m_comboFileType.GetCurSel());
  m_Par.SortMode = std::max(0, m_comboSort.GetCurSel());
  m_Par.DHMode = std::max(0, m_comboHeight.GetCurSel());
  CString text;
  m_editMidOff.GetWindowText(text);
  // _tstof gives 0 for text that is not a number, which OnOK then refuses.
  m_Par.MaxMidOff = _tstof(text);
}

void CRecordFileExport_TransectDlg::OnFileTypeChanged() {
  ReadControls();
  // Only type 0 uses the height choice and type 2 ignores the sort; type 1, for example, enables
  // sort and disables height.
  m_comboHeight.EnableWindow(m_Par.FileType == 0);
  m_comboSort.EnableWindow(m_Par.FileType != 2);
}

void CRecordFileExport_TransectDlg::OnOK() {
  ReadControls();
  if (m_strDataFile.IsEmpty()) {
    Warn(this, u"数据文件为空，请先选择数据文件！");
    return;
  }
  // Catches zero, negative and unparsable limits alike.
  if (m_Par.MaxMidOff < 0.0001) {
    Warn(this, u"中桩范围错误，请重新输入！");
    return;
  }
  CMainFrame* frame = g_pMainFrame;
  // The parameters are stored before the file checks, so they are kept even when the data file is
  // missing or the save is cancelled.
  if (frame) frame->m_PointManage.SetTransectPar(m_Par);
  // With an open project the file is looked for in the project's data path, not in
  // m_strDataFolder, which the list was filled from.
  CString folder = frame && frame->m_Project.IsOpen() ? frame->m_Project.GetDataPath() : m_strDataFolder;
  // Trimming keeps exactly one separator: "D:\Data\" and "D:\Data" both give "D:\Data\" + the file
  // name.
  folder.TrimRight(u"\\");
  const CString dataPath = folder + u"\\" + m_strDataFile;
  if (GetFileAttributes(dataPath) == INVALID_FILE_ATTRIBUTES) {
    Warn(this, u"该数据文件不存在，请检查！");
    return;
  }
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(TRUE);
  chooser.AddFilter(u"*.hdm");
  chooser.SetDefaultExt(u".hdm");
  if (chooser.DoModal() != IDOK) return;
  const CString target = chooser.GetFilePath();
  if (!AskBeforeOverwriting(this, target)) return;
  CWaitCursor wait;
  CPointManage manager;
  if (!manager.Open(dataPath)) {
    MessageBox(u"输出文件错误——打开数据文件失败!", u"Prompt", MB_OK | MB_ICONSTOP);
    return;
  }
  // Without a frame the local manager keeps the filter it was opened with.
  manager.m_PointTypeFilter = frame ? frame->m_PointManage.GetPointTypeFilter() : manager.m_PointTypeFilter;
  manager.m_TransectPar = m_Par;
  if (manager.ExportTransect(target))
    MessageBox(u"输出断面文件完成!", u"Prompt", MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(u"输出断面文件失败，请检查!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
}
