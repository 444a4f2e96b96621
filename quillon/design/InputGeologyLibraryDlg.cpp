/*
 * Manages the geophysical line list held in m_LineLibrary. OnInitDialog reads it from
 * m_strDataPath + m_strFileName, and each edit handler changes m_LineLibrary.m_LineArray, sets
 * m_bModified and rebuilds the rows with FillRows. Save writes the file back only after a change,
 * and both OnCancel and OnStakeout call it before the dialog ends. m_GeologyLibrary supplies the
 * option that decides whether new and imported lines are offered the last line's end mileage. The
 * "#" column shows Index + 1, and SelectedLine turns it back into an array index, so the code
 * relies on each Index equalling its array position.
 */
#include "design/InputGeologyLibraryDlg.h"

#include "common/AngleText.h"
#include "common/SelectFileDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputGeologyLibraryNewDlg.h"
#include "design/InputGeologyLibraryOptionDlg.h"
#include "design/InputLineLibraryImportDlg.h"
#include "design/LineImport.h"
#include "platform/Numbers.h"
#include "res/LineDialogs.h"
#include "res/TowerDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/WorkStakeoutGeologyLineSettingDlg.h"

BEGIN_MESSAGE_MAP(CInputGeologyLibraryDlg, CDialog)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1005, OnOption)
  ON_BN_CLICKED(1048, OnStakeout)
  ON_BN_CLICKED(1003, OnImport)
  ON_BN_CLICKED(1132, OnExport)
  ON_COMMAND(ID_GEOLOGY_ADD_LINE, OnAddLine)
  ON_COMMAND(ID_GEOLOGY_ADD_PARALLEL, OnAddParallel)
END_MESSAGE_MAP()

CInputGeologyLibraryDlg::CInputGeologyLibraryDlg(CWnd* parent) : CDialog(IDD_INPUT_GEOLOGY_LIBRARY, parent) {
  RegisterTowerDialogs();
  // The list stays empty until OnInitDialog reads the library file.
  m_LineLibrary.m_LineArray.RemoveAll();
}

// The folder is kept because OnOption hands it to m_GeologyLibrary again before reading the
// option.
void CInputGeologyLibraryDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  m_GeologyLibrary.SetConfigPath(folder);
}

void CInputGeologyLibraryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_List);
  DDX_Control(dx, 1062, m_btnAdd);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CInputGeologyLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Column widths are multiplied by this factor; with a factor of 2 the name column is 200 wide.
  const int s = g_ScreenMetrics[1];
  m_List.InsertColumn(0, u"#", LVCFMT_LEFT, 50 * s);
  m_List.InsertColumn(1, u"线名", LVCFMT_LEFT, 100 * s);
  m_List.InsertColumn(2, u"起点里程", LVCFMT_LEFT, 100 * s);
  m_List.InsertColumn(3, u"长度", LVCFMT_LEFT, 100 * s);
  m_List.InsertColumn(4, u"方位", LVCFMT_LEFT, 120 * s);
  m_ImageList.Create(IDB_LINE_LIST, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP);
  // The path comes from m_strDataPath, so SetDataPath has to be called before DoModal.
  m_LineLibrary.ReadFile(m_strDataPath + m_strFileName);
  FillRows();
  return TRUE;
}

// Rebuilds every row from the array in order, so row r shows line r. Redraw is off while rows are
// inserted so the list repaints once at the end.
void CInputGeologyLibraryDlg::FillRows() {
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  CString t;
  for (INT_PTR i = 0; i < m_LineLibrary.m_LineArray.GetSize(); ++i) {
    const LineLibraryItem& l = m_LineLibrary.m_LineArray[i];
    const int row = static_cast<int>(i);
    // The "#" text is the line's Index + 1, not the row number, and SelectedLine parses it back.
    t.Format(u"%d", l.Index + 1);
    m_List.InsertItem(row, t, 0);
    m_List.SetItemText(row, 1, l.Name);
    t.Format(u"%.4f", l.StartMileage);
    m_List.SetItemText(row, 2, t);
    t.Format(u"%.3fm", LineLength(l));
    m_List.SetItemText(row, 3, t);
    m_List.SetItemText(row, 4, AngleToString(LineAzimuth(l), 2, 6));
  }
  m_List.SetRedraw(TRUE);
}

// Maps the first selected row to an array index through its "#" text: "3" gives 2. Returns -1 when
// nothing is selected or the number falls outside the array.
int CInputGeologyLibraryDlg::SelectedLine() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  const int i = _ttoi(m_List.GetItemText(row, 0)) - 1;
  return (i >= 0 && i < m_LineLibrary.m_LineArray.GetSize()) ? i : -1;
}

// TPM_BOTTOMALIGN puts the menu's bottom edge at the Add button's top-left corner, so the menu
// opens above the button. Its commands come back as OnAddLine and OnAddParallel.
void CInputGeologyLibraryDlg::OnAdd() {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_GEOLOGY_ADD)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CRect r;
  m_btnAdd.GetWindowRect(&r);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left, r.top, this);
}

// Mode 0 opens the entry dialog for a new line. When the option is 1, the start mileage is
// pre-filled with the last line's end mileage to four decimals, for example "125.5000".
void CInputGeologyLibraryDlg::OnAddLine() {
  CInputGeologyLibraryNewDlg dlg(this);
  dlg.m_nMode = 0;
  if (m_GeologyLibrary.GetOption().UseLastLineEndMileage == 1)
    dlg.m_strStartMileage.Format(u"%.4f", m_LineLibrary.GetLastLineEndMileage());
  if (dlg.DoModal() != IDOK) return;
  LineLibraryItem line = dlg.m_Line;
  // Index is set to the position the line is about to take, which keeps Index equal to its array
  // position.
  line.Index = static_cast<int>(m_LineLibrary.m_LineArray.GetSize());
  m_LineLibrary.m_LineArray.Add(line);
  m_bModified = TRUE;
  FillRows();
}

// Needs a selected base line. The setting dialog supplies the interval and the left and right
// counts that AppendParallelLines uses when it adds lines to the same array.
void CInputGeologyLibraryDlg::OnAddParallel() {
  const int i = SelectedLine();
  if (i < 0) {
    MessageBox(u"没有选中线，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CWorkStakeoutGeologyLineSettingDlg setting(this);
  if (setting.DoModal() != IDOK) return;
  // The base line is taken by value because appending may grow CArray's storage and move it, which
  // would leave a reference into the array dangling.
  const LineLibraryItem base = m_LineLibrary.m_LineArray[i];
  AppendParallelLines(m_LineLibrary.m_LineArray, base, setting.m_dInterval, setting.m_nLeft, setting.m_nRight);
  m_bModified = TRUE;
  FillRows();
}

// Edits the line in place. The copy handed to the entry dialog carries the line's Index, so the
// line's position and "#" stay the same.
void CInputGeologyLibraryDlg::OnEdit() {
  const int i = SelectedLine();
  if (i < 0) return;
  CInputGeologyLibraryNewDlg dlg(this);
  dlg.m_nMode = 1;
  dlg.m_Line = m_LineLibrary.m_LineArray[i];
  if (dlg.DoModal() != IDOK) return;
  m_LineLibrary.m_LineArray[i] = dlg.m_Line;
  m_bModified = TRUE;
  FillRows();
}

// With a selected line, removes it and renumbers the rest so each Index matches its position
// again; deleting index 1 of three lines leaves Indexes 0 and 1. In every case where SelectedLine
// gives -1, it asks before removing all lines.
void CInputGeologyLibraryDlg::OnDelete() {
  const int i = SelectedLine();
  if (i >= 0) {
    m_LineLibrary.m_LineArray.RemoveAt(i);
    for (INT_PTR k = 0; k < m_LineLibrary.m_LineArray.GetSize(); ++k)
      m_LineLibrary.m_LineArray[k].Index = static_cast<int>(k);
    m_bModified = TRUE;
    FillRows();
    return;
  }
  if (MessageBox(u"确定删除所有直线?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_LineLibrary.m_LineArray.RemoveAll();
  m_bModified = TRUE;
  FillRows();
}

// The option is read after the config path is set again, and it is stored only when the option
// dialog ends with OK.
void CInputGeologyLibraryDlg::OnOption() {
  m_GeologyLibrary.SetConfigPath(m_strConfigPath);
  CInputGeologyLibraryOptionDlg dlg(this);
  dlg.m_Option = m_GeologyLibrary.GetOption();
  if (dlg.DoModal() == IDOK) m_GeologyLibrary.SetOption(dlg.m_Option);
}

// File type 1 appends lines built from a point file, starting at the mileage typed in the import
// dialog. Any other type reads a .SL library and appends its lines after the existing ones.
void CInputGeologyLibraryDlg::OnImport() {
  CInputLineLibraryImportDlg dlg(this);
  if (m_GeologyLibrary.GetOption().UseLastLineEndMileage == 1)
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
  CLineLibrary other;
  if (!other.ReadFile(files.GetFilePath())) return;
  for (INT_PTR i = 0; i < other.m_LineArray.GetSize(); ++i) {
    LineLibraryItem l = other.m_LineArray[i];
    // Imported lines are renumbered to follow on: importing two lines into a library of three
    // gives them Indexes 3 and 4.
    l.Index = static_cast<int>(m_LineLibrary.m_LineArray.GetSize());
    m_LineLibrary.m_LineArray.Add(l);
  }
  m_bModified = TRUE;
  FillRows();
}

// Exports the whole array regardless of the selection; the completion message appears only when
// SaveFile succeeds.
void CInputGeologyLibraryDlg::OnExport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(1);
  files.AddFilter(u"*.SL");
  files.SetDefaultExt(u".SL");
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  if (m_LineLibrary.SaveFile(files.GetFilePath()))
    MessageBox(u"线段文件导出完成！", u"Prompt", MB_OK | MB_ICONINFORMATION);
}

// Writes only after a change, then clears the flag, so a second call does nothing.
void CInputGeologyLibraryDlg::Save() {
  if (!m_bModified) return;
  m_LineLibrary.SaveFile(m_strDataPath + m_strFileName);
  m_bModified = FALSE;
}

// Saves before the selection check, so the file is written even when the warning keeps the dialog
// open. m_bStakeout stays TRUE in that case too.
void CInputGeologyLibraryDlg::OnStakeout() {
  UpdateData(TRUE);
  m_bStakeout = TRUE;
  Save();
  m_nSelectedLine = SelectedLine();
  if (m_nSelectedLine < 0) {
    MessageBox(u"没有选中直线，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // When the dialog ends with IDOK, m_nSelectedLine holds the array index of the chosen line.
  EndDialog(IDOK);
}

// Cancel also saves, so changes made in the dialog are kept however it closes.
void CInputGeologyLibraryDlg::OnCancel() {
  Save();
  EndDialog(IDCANCEL);
}
