/*
 * Edits a CWorkRange in place: each button handler changes the range and then calls FillList to
 * rebuild the list from it. OnInitDialog copies the range into m_Original before any edit. OnOK
 * saves the range to its own file path, and OnCancel copies m_Original back over it. The message
 * map sends double-clicks on the list to the same edit path as the edit button.
 */
#include "project/WorkRangeDlg.h"

#include "common/SelectFileDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CWorkRangeDlg, CDialog)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_NOTIFY(NM_DBLCLK, 1059, OnDblClkList)
END_MESSAGE_MAP()

CWorkRangeDlg::CWorkRangeDlg(CWorkRange* range, CWnd* parent)
    : CDialog(IDD_WORK_RANGE, parent), m_pRange(range ? range : &g_pMainFrame->m_WorkRange) {
  RegisterProjectDialogs();
}

void CWorkRangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1059, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CWorkRangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Taken before the list is filled or any edit runs, so Cancel restores the state the dialog was
  // opened with.
  m_Original = *m_pRange;
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  // Column widths scale with the screen factor.
  const int w = g_ScreenMetrics[1];
  m_List.InsertColumn(0, _T("序号"), LVCFMT_CENTER, 50 * w);
  m_List.InsertColumn(1, _T("点名"), LVCFMT_RIGHT, 100 * w);
  m_List.InsertColumn(2, _T("坐标x"), LVCFMT_RIGHT, 100 * w);
  m_List.InsertColumn(3, _T("坐标y"), LVCFMT_RIGHT, 100 * w);
  m_List.InsertColumn(4, _T("坐标h"), LVCFMT_RIGHT, 100 * w);
  m_List.InsertColumn(5, _T("编码"), LVCFMT_RIGHT, 100 * w);
  FillList();
  return TRUE;
}

// The list always shows the range as it is.
void CWorkRangeDlg::FillList() {
  m_List.DeleteAllItems();
  CString text;
  for (int i = 0; i < m_pRange->GetCount(); ++i) {
    const SurveyCoord p = m_pRange->GetPoint(i);
    // The first column numbers rows from 1, while range indexes start at 0.
    text.Format(_T("%d"), i + 1);
    m_List.InsertItem(i, text);
    m_List.SetItemText(i, 1, p.Name);
    text.Format(_T("%.4f"), p.Coord.x);
    m_List.SetItemText(i, 2, text);
    text.Format(_T("%.4f"), p.Coord.y);
    m_List.SetItemText(i, 3, text);
    text.Format(_T("%.4f"), p.Coord.h);
    m_List.SetItemText(i, 4, text);
    m_List.SetItemText(i, 5, p.Code);
  }
}

int CWorkRangeDlg::SelectedRow() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  // -1 when no row is selected; OnAdd relies on this to append.
  return pos ? m_List.GetNextSelectedItem(pos) : -1;
}

void CWorkRangeDlg::OnImport() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(FALSE);
  chooser.AddFilter(_T("*.dat"));
  chooser.SetDefaultExt(_T(".dat"));
  if (chooser.DoModal() != IDOK) return;
  // A failed load leaves both the range and the list unchanged.
  if (m_pRange->LoadFromFile(chooser.GetFilePath())) FillList();
}

void CWorkRangeDlg::OnAdd() {
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(0);
  if (dlg.DoModal() != IDOK) return;
  const InputCoordinate c = dlg.GetCoordinate();
  SurveyCoord p;
  p.Name = c.Name;
  p.Coord.x = c.x;
  p.Coord.y = c.y;
  p.Coord.h = c.h;
  // Inserts before the selected row; with none selected, the -1 makes InsertPoint append.
  m_pRange->InsertPoint(SelectedRow(), p);
  FillList();
}

void CWorkRangeDlg::OnEdit() {
  const int row = SelectedRow();
  // Without a selection, or with a stale row, nothing happens.
  if (row < 0 || row >= m_pRange->GetCount()) return;
  SurveyCoord p = m_pRange->GetPoint(row);
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(0);
  // Only name and coordinates go through the input dialog, so the point keeps its code.
  dlg.SetCoordinate(p.Name, p.Coord.x, p.Coord.y, p.Coord.h);
  if (dlg.DoModal() != IDOK) return;
  const InputCoordinate c = dlg.GetCoordinate();
  p.Name = c.Name;
  p.Coord.x = c.x;
  p.Coord.y = c.y;
  p.Coord.h = c.h;
  m_pRange->SetPoint(row, p);
  FillList();
}

void CWorkRangeDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  if (result) *result = 0;
}

void CWorkRangeDlg::OnDelete() {
  const int row = SelectedRow();
  // A selected row deletes only that point; with no selection, the user is asked before the whole
  // range is cleared.
  if (row >= 0) {
    m_pRange->RemovePoint(row);
  } else {
    if (MessageBox(_T("是否删除所有测区范围点？"), _T("Warning"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    m_pRange->RemoveAll();
  }
  FillList();
}

void CWorkRangeDlg::OnOK() {
  // Writes to the range's own file path; the dialog closes whatever Save returns.
  m_pRange->Save();
  CDialog::OnOK();
}

// Copies the whole saved range back, path and map converter included, so Import and edits are
// undone together.
void CWorkRangeDlg::OnCancel() {
  *m_pRange = m_Original;
  CDialog::OnCancel();
}
