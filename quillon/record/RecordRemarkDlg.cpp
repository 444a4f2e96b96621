/*
 * Shows the frame's remark presets in a list control whose rows stay in the same order as the
 * presets, and changes both together. Adding and importing append a row numbered by the preset
 * count. Editing and deleting use the selected row's index as the preset index. Edit, delete and
 * import save the frame's list every time they run; add saves only when the preset is accepted.
 */
#include "record/RecordRemarkDlg.h"

#include "common/ExtendRemarkList.h"
#include "common/SelectFileDlg.h"
#include "record/RecordRemark_NewDlg.h"
#include "res/RecordDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CRecordRemarkDlg, CDialog)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_NOTIFY(NM_DBLCLK, 1076, OnListDoubleClick)
END_MESSAGE_MAP()

CRecordRemarkDlg::CRecordRemarkDlg(CWnd* parent) : CDialog(IDD_RECORD_REMARK, parent) { RegisterRecordDialogs(); }

CExtendRemarkList& CRecordRemarkDlg::Remarks() { return g_pMainFrame->m_ExtendRemarkList; }

void CRecordRemarkDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1076, m_List);
}

BOOL CRecordRemarkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int scale = g_ScreenMetrics[1];
  m_List.InsertColumn(0, u"#", LVCFMT_LEFT, 25 * scale);
  m_List.InsertColumn(1, u"代号", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(2, u"编码", LVCFMT_LEFT, 100 * scale);
  m_ImageList.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(0x39);
  // Rows are numbered from 1 in preset order.
  for (int i = 0; i < Remarks().GetCount(); ++i) AddRow(i + 1, Remarks().GetRemark(i));
  return TRUE;
}

void CRecordRemarkDlg::AddRow(int number, const ExtendRemarkItem& item) {
  CString text;
  text.Format(u"%d", number);
  const int row = m_List.InsertItem(m_List.GetItemCount(), text);
  m_List.SetItemText(row, 1, item.key);
  m_List.SetItemText(row, 2, item.remark);
}

void CRecordRemarkDlg::OnAdd() {
  CRecordRemark_NewDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // A preset that the list refuses adds no row and saves nothing.
  if (!Remarks().AddRemark(dlg.m_Item)) return;
  // After the add, the count equals the new preset's 1-based position, so it numbers the new row.
  AddRow(Remarks().GetCount(), dlg.m_Item);
  Remarks().Save();
}

void CRecordRemarkDlg::OnEdit() {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  const int row = pos ? m_List.GetNextSelectedItem(pos) : -1;
  // The row index works as the preset index because rows are added and removed at the same
  // positions as presets.
  if (row >= 0 && row < Remarks().GetCount()) {
    CRecordRemark_NewDlg dlg(this);
    dlg.m_Item = Remarks().GetRemark(row);
    if (dlg.DoModal() == IDOK && Remarks().ModifyRemark(row, dlg.m_Item)) {
      m_List.SetItemText(row, 1, dlg.m_Item.key);
      m_List.SetItemText(row, 2, dlg.m_Item.remark);
    }
  }
  // Saves even when nothing was selected or the edit was cancelled.
  Remarks().Save();
}

void CRecordRemarkDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  if (result) *result = 0;
}

// The numbers of the rows below a deleted one stay as they were.
void CRecordRemarkDlg::OnDelete() {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  const int row = pos ? m_List.GetNextSelectedItem(pos) : -1;
  // With no row selected, the button offers to delete every preset instead.
  if (row >= 0) {
    Remarks().RemoveRemark(row);
    m_List.DeleteItem(row);
  } else if (MessageBox(u"确定删除所有编码?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
    m_List.DeleteAllItems();
    Remarks().RemoveAll();
  }
  Remarks().Save();
}

// The file's presets are appended; those already there stay.
void CRecordRemarkDlg::OnImport() {
  CSelectFileDlg chooser(this);
  chooser.AddFilter(u"*.txt");
  chooser.SetAllFilesFilter(TRUE);
  chooser.SetDefaultExt(u".txt");
  if (chooser.DoModal() != IDOK) return;
  CExtendRemarkList imported;
  // A file that fails to load leaves the list untouched and unsaved.
  if (!imported.Load(chooser.GetFilePath())) return;
  for (int i = 0; i < imported.GetCount(); ++i) {
    const ExtendRemarkItem item = imported.GetRemark(i);
    // Presets that the frame's list refuses are skipped and get no row.
    if (!Remarks().AddRemark(item)) continue;
    AddRow(Remarks().GetCount(), item);
  }
  Remarks().Save();
}
