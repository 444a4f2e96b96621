/*
 * Manages a line library list. OnInitDialog reads m_LineLibrary from the data folder; the handlers
 * change m_LineArray, set m_bModified and rebuild the rows with FillRows; and Save writes the file
 * back only after a change. The filter hides lines whose names lack its text, so row numbers and
 * array positions can differ, and the "#" column (Index + 1) is what ties a row back to its line.
 * OK and Cancel both save, and OK also requires a selected line, whose index it leaves in
 * m_nSelectedLine. Importing a library file also merges that library's tower file into this
 * library's tower file.
 */
#include "design/InputLineLibraryDlg.h"

#include "common/AngleText.h"
#include "common/SelectFileDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/DesignFrameLink.h"
#include "design/InputLineLibraryImportDlg.h"
#include "design/InputLineLibraryNewDlg.h"
#include "design/InputLineLibraryOptionDlg.h"
#include "design/LineImport.h"
#include "design/TowerLibrary.h"
#include "platform/Numbers.h"
#include "res/LineDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputLineLibraryDlg, CDialog)
  ON_EN_CHANGE(1208, OnFilterChange)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1005, OnOption)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1024, OnExport)
  ON_NOTIFY(NM_DBLCLK, 1233, OnDblClkList)
END_MESSAGE_MAP()

CInputLineLibraryDlg::CInputLineLibraryDlg(CWnd* parent) : CDialog(IDD_INPUT_LINE_LIBRARY, parent) {
  RegisterLineDialogs();
  const int work = design::FrameWorkType();
  // Work types 16 and 17 use a separate library file; every other work type uses the general one.
  m_strFileName = (work == 16 || work == 17) ? u"\\ElectricLineLibrary.SL" : u"\\LineLibrary.SL";
  m_LineLibrary.m_LineArray.RemoveAll();
}

void CInputLineLibraryDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  m_LineLibrary.SetConfigPath(folder);
}

void CInputLineLibraryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1208, m_editFilter);
  DDX_Control(dx, 1233, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CInputLineLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  const int scale = g_ScreenMetrics[1];
  m_List.InsertColumn(0, u"#", LVCFMT_LEFT, 50 * scale);
  m_List.InsertColumn(1, u"线名", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(2, u"起点里程", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(3, u"长度", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(4, u"方位", LVCFMT_LEFT, 120 * scale);
  m_ImageList.Create(IDB_LINE_LIST, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP);
  m_LineLibrary.ReadFile(m_strDataPath + m_strFileName);
  FillRows();
  return TRUE;
}

// Fills columns 1 to 4. Column 0, the "#" number, is set by the caller's InsertItem.
void CInputLineLibraryDlg::ShowRow(int row, const LineLibraryItem& line) {
  CString text;
  m_List.SetItemText(row, 1, line.Name);
  text.Format(u"%.4f", line.StartMileage);
  m_List.SetItemText(row, 2, text);
  text.Format(u"%.3fm", LineLength(line));
  m_List.SetItemText(row, 3, text);
  m_List.SetItemText(row, 4, AngleToString(LineAzimuth(line), 2, 6));
}

void CInputLineLibraryDlg::FillRows() {
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  CString number;
  for (INT_PTR i = 0; i < m_LineLibrary.m_LineArray.GetSize(); ++i) {
    const LineLibraryItem& line = m_LineLibrary.m_LineArray[i];
    // An empty filter shows every line. Otherwise a line is shown only when its name contains the
    // filter text (CString::Find is case-sensitive): filter "A" keeps "A1" and drops "B2".
    if (!m_strFilter.IsEmpty() && line.Name.Find(m_strFilter) < 0) continue;
    // The row comes from the count of rows so far, not from i, so filtered-out lines leave no gaps
    // in the list.
    const int row = m_List.GetItemCount();
    number.Format(u"%d", line.Index + 1);
    m_List.InsertItem(row, number, 0);
    ShowRow(row, line);
  }
  m_List.SetRedraw(TRUE);
}

// Resets each Index to its array position after a deletion, so "#" keeps mapping rows to lines.
void CInputLineLibraryDlg::Renumber() {
  for (INT_PTR i = 0; i < m_LineLibrary.m_LineArray.GetSize(); ++i)
    m_LineLibrary.m_LineArray[i].Index = static_cast<int>(i);
}

// Uses "#" rather than the row because the filter shifts rows. If the filter shows only the fifth
// line, row 0 reads "5" and gives index 4.
int CInputLineLibraryDlg::SelectedLine() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  const int i = _ttoi(m_List.GetItemText(row, 0)) - 1;
  return (i >= 0 && i < m_LineLibrary.m_LineArray.GetSize()) ? i : -1;
}

// Runs on every change to the filter text. Rebuilding the rows drops any selection.
void CInputLineLibraryDlg::OnFilterChange() {
  GetDlgItemText(1208, m_strFilter);
  FillRows();
}

// For work types 16 and 17, when lines already exist, the new line starts at the last line's end
// point and point name. m_bStartSet is raised so the entry dialog shows that point and doesn't ask
// for a start.
void CInputLineLibraryDlg::OnAdd() {
  CInputLineLibraryNewDlg dlg(this);
  dlg.m_nMode = 0;
  const int work = design::FrameWorkType();
  CArray<LineLibraryItem, LineLibraryItem>& lines = m_LineLibrary.m_LineArray;
  if ((work == 16 || work == 17) && lines.GetSize() > 0) {
    // A power line continues from the last span's end.
    dlg.m_Line.Start = lines[lines.GetSize() - 1].End;
    dlg.m_Line.StartPointName = lines[lines.GetSize() - 1].EndPointName;
    dlg.m_bStartSet = TRUE;
  }
  // Pre-fills the start mileage with the last line's end mileage to four decimals, but only when
  // the option is 1.
  if (m_LineLibrary.GetUseLastLineEndMileage() == 1)
    dlg.m_strStartMileage.Format(u"%.4f", m_LineLibrary.GetLastLineEndMileage());
  if (dlg.DoModal() != IDOK) return;
  LineLibraryItem line = dlg.m_Line;
  // The new line's Index is its coming array position, which keeps "#" and the array in step.
  line.Index = static_cast<int>(lines.GetSize());
  lines.Add(line);
  m_bModified = TRUE;
  FillRows();
}

void CInputLineLibraryDlg::OnEdit() {
  const int i = SelectedLine();
  if (i < 0) return;
  CInputLineLibraryNewDlg dlg(this);
  dlg.m_nMode = 1;
  dlg.m_Line = m_LineLibrary.m_LineArray[i];
  if (dlg.DoModal() != IDOK) return;
  m_LineLibrary.m_LineArray[i] = dlg.m_Line;
  m_bModified = TRUE;
  FillRows();
}

// A double-click edits the selected line, as the Edit button does.
void CInputLineLibraryDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

// A -1 from SelectedLine means either no selection or a selected row whose number is out of range.
// Only the first case offers to delete every line.
void CInputLineLibraryDlg::OnDelete() {
  const int i = SelectedLine();
  if (i >= 0) {
    m_LineLibrary.m_LineArray.RemoveAt(i);
    m_bModified = TRUE;
    Renumber();
    FillRows();
    return;
  }
  if (m_List.GetFirstSelectedItemPosition()) return;  // a row without a line
  if (MessageBox(u"确定删除所有直线?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_LineLibrary.m_LineArray.RemoveAll();
  m_bModified = TRUE;
  FillRows();
}

// The option dialog starts from the library's current flag, and the flag is written back only on
// OK.
void CInputLineLibraryDlg::OnOption() {
  CInputLineLibraryOptionDlg dlg(this);
  dlg.m_nUseLastLineEndMileage = m_LineLibrary.GetUseLastLineEndMileage();
  if (dlg.DoModal() == IDOK) m_LineLibrary.SetUseLastLineEndMileage(dlg.m_nUseLastLineEndMileage);
}

void CInputLineLibraryDlg::OnExport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(1);
  files.AddFilter(u"*.SL");
  files.SetDefaultExt(u".SL");
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  if (m_LineLibrary.SaveFile(files.GetFilePath()))
    MessageBox(u"线段文件导出完成！", u"Prompt", MB_OK | MB_ICONINFORMATION);
}

// The import dialog is pre-filled with the last end mileage when the option is on. File type 1
// appends lines built from a point file; any other type reads a .SL library.
void CInputLineLibraryDlg::OnImport() {
  CInputLineLibraryImportDlg dlg(this);
  if (m_LineLibrary.GetUseLastLineEndMileage() == 1)
    dlg.m_strStartMileage.Format(u"%.4f", m_LineLibrary.GetLastLineEndMileage());
  if (dlg.DoModal() != IDOK) return;
  CSelectFileDlg files(this);
  files.SetSaveMode(0);
  if (dlg.m_nFileType == 1) {
    files.AddFilter(u"*.dat");
    files.SetAllFilesFilter(1);
    files.SetDefaultExt(u".dat");
    if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
    // The rows are refreshed and the change marked only when at least one line was appended.
    if (AppendPointFileLines(files.GetFilePath(), _tstof(dlg.m_strStartMileage), m_LineLibrary.m_LineArray) > 0) {
      m_bModified = TRUE;
      FillRows();
    }
    return;
  }
  files.AddFilter(u"*.SL");
  files.SetDefaultExt(u".SL");
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  const CString path = files.GetFilePath();
  CLineLibrary other;
  // The imported library gets this dialog's config path before it is read.
  other.SetConfigPath(m_strConfigPath);
  if (!other.ReadFile(path)) return;
  for (INT_PTR i = 0; i < other.m_LineArray.GetSize(); ++i) {
    LineLibraryItem line = other.m_LineArray[i];
    // Imported lines follow on from the existing ones: two lines imported into three get Indexes 3
    // and 4.
    line.Index = static_cast<int>(m_LineLibrary.m_LineArray.GetSize());
    m_LineLibrary.m_LineArray.Add(line);
  }
  m_bModified = TRUE;
  FillRows();
  // The imported towers join ours: computed footings already here stay.
  CTowerLibrary imported;
  // The tower file is the imported path with ".TWD" added. Without it the import ends after the
  // lines.
  if (!imported.ReadFile(path + u".TWD")) return;
  CString ownPath;
  // This library's own tower file is named after m_strFileName with ".TWD" added, under the data
  // folder.
  ownPath.Format(u"%s\\%s.TWD", m_strDataPath, m_strFileName);
  CTowerLibrary own;
  own.ReadFile(ownPath);
  // Imported towers are only appended, never matched against existing ones. The result is written
  // at once, apart from the line library's Save.
  for (INT_PTR i = 0; i < imported.m_TowerArray.GetSize(); ++i) own.m_TowerArray.Add(imported.m_TowerArray[i]);
  own.SaveFile(ownPath);
}

// Writes only after a change, then clears the flag, so calling it from both OK and Cancel paths
// writes at most once.
void CInputLineLibraryDlg::Save() {
  if (!m_bModified) return;
  m_LineLibrary.SaveFile(m_strDataPath + m_strFileName);
  m_bModified = FALSE;
}

// Saves before the selection check, so changes are written even when the warning keeps the dialog
// open.
void CInputLineLibraryDlg::OnOK() {
  UpdateData(TRUE);
  Save();
  m_nSelectedLine = SelectedLine();
  if (m_nSelectedLine < 0) {
    MessageBox(u"没有选中直线，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  EndDialog(IDOK);
}

// Cancel also saves, so edits are kept however the dialog closes.
void CInputLineLibraryDlg::OnCancel() {
  Save();
  EndDialog(IDCANCEL);
}
