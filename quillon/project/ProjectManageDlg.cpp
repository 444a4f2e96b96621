/*
 * Runs the project manager dialog. It scans a root folder for subfolders that hold a project file
 * of the same name, shows them in a three-column list, and opens, creates or deletes the chosen
 * one through the main frame. ListProjects builds the rows, and FillList stores them in m_Rows and
 * puts them in the list control at the same indices. Each button handler maps the selection back
 * to m_Rows through SelectedRow. After a successful open or create, Accepted saves the root folder
 * in the frame's system config and closes the dialog with IDOK.
 */
#include "project/ProjectManageDlg.h"

#include <system_error>

#include "common/SelectFolderDlg.h"
#include "common/TextHelpers.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "project/ProjectNewDlg.h"
#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CProjectManageDlg, CDialog)
  ON_BN_CLICKED(1000, OnPath)
  ON_BN_CLICKED(1003, OnOpen)
  ON_BN_CLICKED(1044, OnNew)
  ON_BN_CLICKED(1045, OnDelete)
END_MESSAGE_MAP()

namespace {

// Adds a backslash only when one is missing, so "\SD\Jobs" and "\SD\Jobs\" both become "\SD\Jobs\"
// and names can be appended directly; an empty string becomes "\".
CString WithBackslash(CString folder) {
  if (folder.Right(1) != _T("\\")) folder += _T("\\");
  return folder;
}

// Oldest first by creation time, as an exchange sort: equal times end up in
// the reverse of the order they came in.
void SortByCreation(std::vector<CProjectManageDlg::ListedProject>& projects) {
  // Returns true when i is later than j or about as late. The year-to-minute fields are compared
  // from the largest down, and only when all five match do the seconds decide, where seconds
  // within 0.0001 of each other also count as later.
  auto later = [](const ProjectInfo& i, const ProjectInfo& j) {
    const int a[] = {i.Year, i.Month, i.Day, i.Hour, i.Minute};
    const int b[] = {j.Year, j.Month, j.Day, j.Hour, j.Minute};
    for (int k = 0; k < 5; ++k) {
      if (b[k] < a[k]) return true;
      if (b[k] > a[k]) return false;
    }
    return j.Second - i.Second < 0.0001;
  };
  // Each pair i<j is swapped when the first is not earlier, so after the inner loop position i
  // holds the earliest of the rest; ten projects take 45 comparisons.
  for (size_t i = 0; i < projects.size(); ++i)
    for (size_t j = i + 1; j < projects.size(); ++j)
      if (later(projects[i].Info, projects[j].Info)) std::swap(projects[i], projects[j]);
}

}  // namespace

CProjectManageDlg::CProjectManageDlg(CWnd* parent) : CDialog(IDD_PROJECT_MANAGE, parent) { RegisterProjectDialogs(); }

void CProjectManageDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1002, m_List);
  DDX_Control(dx, 1000, m_btnPath);
  DDX_Control(dx, 1003, m_btnOpen);
  DDX_Control(dx, 1044, m_btnNew);
  DDX_Control(dx, 1045, m_btnDelete);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

CString CProjectManageDlg::ModeText(int mode) {
  if (mode == 1) return _T("电力勘测");
  if (mode == 2) return _T("属性采集");
  return _T("工程测量");
}

std::vector<CProjectManageDlg::ListedProject> CProjectManageDlg::ListProjects(CString rootFolder) {
  std::vector<ListedProject> projects;
  // Without this check, WithBackslash would turn an empty root into "\" and the device root would
  // be scanned for projects.
  if (rootFolder.IsEmpty()) return projects;
  const CString root = WithBackslash(rootFolder);
  CStringArray folders;
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile(root + _T("*.*"), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const CString name = data.cFileName;
      // Only subfolders count, because each project lives in a folder of its own; the "." and ".."
      // entries are not projects.
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == _T(".") || name == _T("..")) continue;
      folders.Add(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  // The host lists folders in no fixed order; by name they come out alike
  // everywhere.
  SortStringArray(folders);
  for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
    // A folder name equal to the one before it, ignoring case, is skipped, so a name reported
    // twice gives one row.
    if (i > 0 && folders[i].CompareNoCase(folders[i - 1]) == 0) continue;
    ListedProject p;
    p.Folder = root + folders[i] + _T("\\");
    // The file name comes from the folder, not from the name stored inside the file: root
    // "\SD\Jobs\" and folder "A" give "\SD\Jobs\A\A.GSW".
    p.File = p.Folder + folders[i] + _T(".GSW");
    CProject project;
    // A folder whose file CProject::Open rejects is dropped without a message, so stray folders
    // under the root do not show up.
    if (!project.Open(p.File)) continue;
    p.Info = project.GetWorkInfo();
    p.Data = project.GetDataOption();
    projects.push_back(p);
  }
  SortByCreation(projects);
  // Newest at the top: the list gets each one at row 0.
  return std::vector<ListedProject>(projects.rbegin(), projects.rend());
}

BOOL CProjectManageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnPath.SetIcon(213, cx, cy);
  m_btnOpen.SetIcon(211, cx, cy);
  m_btnNew.SetIcon(210, cx, cy);
  m_btnDelete.SetIcon(212, cx, cy);
  m_btnClose.SetIcon(209, cx, cy);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  // One pixel wide: the image list only sets the row height.
  m_RowHeight.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_RowHeight, LVSIL_SMALL);
  const int w = g_ScreenMetrics[1];
  m_List.InsertColumn(0, _T("工程"), LVCFMT_LEFT, 135 * w);
  m_List.InsertColumn(1, _T("类型"), LVCFMT_LEFT, 90 * w);
  m_List.InsertColumn(2, _T("创建日期"), LVCFMT_LEFT, 80 * w);
  // With no root chosen yet, the list stays empty and the path button keeps its resource text
  // until OnPath sets a root.
  if (!m_strRootFolder.IsEmpty()) {
    FillList();
    m_btnPath.SetWindowText(m_strRootFolder);
  }
  if (m_bStartup) m_btnClose.SetWindowText(_T("退出"));
  return TRUE;
}

void CProjectManageDlg::FillList() {
  // m_Rows is replaced before the control is cleared and refilled, and item i is inserted at index
  // i, so list row i names m_Rows[i]; SelectedRow and every handler depend on that match.
  m_Rows = ListProjects(m_strRootFolder);
  m_List.DeleteAllItems();
  CString date;
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const ListedProject& p = m_Rows[i];
    const int row = m_List.InsertItem(static_cast<int>(i), p.Info.Name);
    m_List.SetItemText(row, 1, ModeText(p.Data.Mode));
    date.Format(_T("%d-%d-%d"), p.Info.Year, p.Info.Month, p.Info.Day);
    m_List.SetItemText(row, 2, date);
  }
  // An empty list is neither scrolled nor focused.
  if (!m_Rows.empty()) {
    m_List.EnsureVisible(0, FALSE);
    m_List.SetFocus();
  }
}

int CProjectManageDlg::SelectedRow() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  // A selected row outside m_Rows counts as no selection, so a caller can index m_Rows whenever
  // the result is not negative.
  return row >= 0 && row < static_cast<int>(m_Rows.size()) ? row : -1;
}

BOOL CProjectManageDlg::IsOpenProjectFolder(const CString& folder) const {
  CMainFrame* frame = g_pMainFrame;
  // With no frame or no open project, no folder counts as the open one.
  if (!frame || !frame->m_Project.IsOpen()) return FALSE;
  std::error_code e1, e2;
  // Both paths go through the device mapping and weakly_canonical before they are compared, so two
  // spellings of the same folder, such as one with ".." parts, compare equal; if either conversion
  // reports an error, the folder is reported as not open.
  const auto a = std::filesystem::weakly_canonical(platform::MapDevicePath(folder.GetString()), e1);
  const auto b =
      std::filesystem::weakly_canonical(platform::MapDevicePath(frame->m_Project.GetProjectPath().GetString()), e2);
  return !e1 && !e2 && a == b;
}

void CProjectManageDlg::Accepted() {
  if (CMainFrame* frame = g_pMainFrame) {
    // The chosen root is stored in the frame and written out with its system config before the
    // dialog closes.
    frame->m_strWorkTotalPath = m_strRootFolder;
    frame->SaveSystemConfig();
  }
  EndDialog(IDOK);
}

void CProjectManageDlg::OnPath() {
  CSelectFolderDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // A new root replaces the old one and the list is rebuilt from it at once; cancelling the
  // chooser changes nothing.
  m_strRootFolder = dlg.m_strPath;
  m_btnPath.SetWindowText(m_strRootFolder);
  FillList();
}

void CProjectManageDlg::OnOpen() {
  const int row = SelectedRow();
  if (row < 0) {
    MessageBox(_T("没有选中工程，请先选中工程！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CMainFrame* frame = g_pMainFrame;
  // The frame opens the file the row was listed from. If that fails, the dialog stays open and the
  // message names the project from the row's stored info.
  if (frame && frame->OpenProject(m_Rows[row].File)) {
    Accepted();
    return;
  }
  CString text;
  text.Format(_T("打开工程%s失败，请检查！"), m_Rows[row].Info.Name);
  MessageBox(text, _T("Warning"), MB_OK | MB_ICONERROR);
}

void CProjectManageDlg::OnNew() {
  CProjectNewDlg dlg(this);
  // The new-project dialog looks for an existing root\name\name.GSW under the same root this
  // dialog lists, and the frame then creates the project there from the entered info.
  dlg.m_strRootFolder = m_strRootFolder;
  dlg.m_bCheckExisting = 1;
  if (dlg.DoModal() != IDOK) return;
  CMainFrame* frame = g_pMainFrame;
  if (frame && frame->NewProject(m_strRootFolder, dlg.m_Info)) {
    Accepted();
    return;
  }
  MessageBox(_T("创建工程失败，请检查！"), _T("Warning"), MB_OK | MB_ICONERROR);
}

void CProjectManageDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  CString name = m_Rows[row].Info.Name;
  name.Trim();
  // The name is only checked for the message; a name that is blank after trimming is still refused
  // before any question is asked.
  if (name.IsEmpty()) {
    MessageBox(_T("工程名为空，不能删除该工程！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CString question;
  question.Format(_T("确认删除工程%s？\r\n（该操作将不可恢复）"), name);
  if (MessageBox(question, _T("Warning"), MB_OKCANCEL | MB_ICONERROR) != IDOK) return;
  // Only the folder the row was listed from, never one built from the name.
  const CString folder = m_Rows[row].Folder;
  // This check comes after the user confirms. It refuses the folder of the project the frame has
  // open.
  if (IsOpenProjectFolder(folder)) {
    MessageBox(_T("不能删除当前工程！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  DeleteFolderTree(folder.GetString());
  // If the folder still exists after the delete, the row stays, so the list keeps matching what is
  // on disk. Only a folder that is gone removes the row, from the control and from m_Rows at the
  // same index.
  if (GetFileAttributes(folder) != INVALID_FILE_ATTRIBUTES) return;
  m_List.DeleteItem(row);
  m_Rows.erase(m_Rows.begin() + row);
}
