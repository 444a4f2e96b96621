/*
 * Shows the power-line records of one record form in a numbered list and opens the detail view of
 * a row's stored point. The base builds the list and calls the form's AddColumns and LoadRows. It
 * then posts itself a message to scroll to the last row once the list is shown. GPSIDOfRow maps a
 * list row to the record's point key.
 */
#include "record/RecordShowElectricDlg.h"

#include "platform/Menu.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "record/RecordShowDlg.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {

// Posted to the view by itself as it opens.
constexpr UINT WM_SHOW_LAST_ROW = WM_APP + 1;

// The point manager of the main frame, which owns the loaded record lists.
CPointManage& File() { return g_pMainFrame->m_PointManage; }

// Column 0 is centred and 50 units wide; each further title gets a right-aligned column 100 units
// wide.
void AddHeadings(CListCtrl& list, int scale, std::initializer_list<const char16_t*> titles) {
  int column = 0;
  for (const char16_t* title : titles) {
    if (column == 0)
      list.InsertColumn(column, title, LVCFMT_CENTER, 50 * scale);
    else
      list.InsertColumn(column, title, LVCFMT_RIGHT, 100 * scale);
    ++column;
  }
}

// Column 0 numbers rows from 1, so the third row added shows "3". The cells fill columns 1, 2 and
// onward in order.
void AddRow(CListCtrl& list, std::initializer_list<CString> cells) {
  CString number;
  number.Format(u"%d", list.GetItemCount() + 1);
  const int row = list.InsertItem(list.GetItemCount(), number);
  int column = 1;
  for (const CString& cell : cells) list.SetItemText(row, column++, cell);
}

CString Number(const char16_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRecordShowElectricDlg, CDialog)
  ON_BN_CLICKED(1002, OnDetail)
  ON_MESSAGE(WM_SHOW_LAST_ROW, OnShowLastRow)
END_MESSAGE_MAP()

CRecordShowElectricDlg::CRecordShowElectricDlg(UINT id, CWnd* parent) : CDialog(id, parent) {
  RegisterRecordShowDialogs();
}

void CRecordShowElectricDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1089, m_List);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CRecordShowElectricDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  m_ImageList.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  AddColumns(g_ScreenMetrics[1]);
  m_List.SetRedraw(FALSE);
  // A failed load clears any rows that were already added.
  if (!LoadRows()) m_List.DeleteAllItems();
  m_List.SetRedraw(TRUE);
  // The list lays its rows out and learns its size as the view is shown: a
  // row scrolled to before that is not scrolled to at all.
  PostMessage(WM_SHOW_LAST_ROW);
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CRecordShowElectricDlg::OnShowLastRow(WPARAM, LPARAM) {
  // Runs from the posted message, after the list has laid out its rows.
  if (m_List.GetItemCount() > 0) m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
  return 0;
}

void CRecordShowElectricDlg::OnDetail() {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return;
  const int row = m_List.GetNextSelectedItem(pos);
  // The point returned here is deleted by this handler once it has been copied.
  PointData* point = File().FindPointByGPSID(GPSIDOfRow(row));
  if (!point) return;
  CRecordShowDetailDlg dlg(this);
  static_cast<PointData&>(dlg.m_Point) = *point;
  delete point;
  GPSCoordinateData* fix = File().LoadGPSCoordinate(dlg.m_Point.GPSID);
  // The code is shown as its preset key only when a GPSCoordinate row exists, as in the point
  // list.
  if (fix) dlg.m_Point.CODE = CRecordShowDlg::CodeToKey(dlg.m_Point.CODE);
  dlg.m_Point.pGPSCoordinate = fix;
  dlg.DoModal();
  // The loaded row is owned here and freed after the detail view closes.
  delete fix;
}

// ---- DH

CRecordShowDHDlg::CRecordShowDHDlg(CWnd* parent) : CRecordShowElectricDlg(IDD_RECORD_SHOW_DH, parent) {}

// The fourth and tenth columns both show the crossing type, as the form's
// users know the view.
void CRecordShowDHDlg::AddColumns(int scale) {
  AddHeadings(m_List, scale,
              {u"序号", u"点名", u"点类型", u"顺序", u"沟路", u"杆型", u"量高", u"角度/长度", u"宽度", u"沟路",
               u"起点J桩", u"终点J桩"});
}

// Rows are appended in list order and never removed, so row i is record i, which GPSIDOfRow relies
// on.
BOOL CRecordShowDHDlg::LoadRows() {
  if (!File().LoadElectricDataDH()) return FALSE;
  CString index;
  for (int i = 0; i < File().m_ElectricDHList.GetSize(); ++i) {
    const ElectricDataDH& d = File().m_ElectricDHList[i];
    index.Format(u"%d", d.Index);
    AddRow(m_List, {d.Name, d.Type_Note, index, d.GouType_Note, d.PoleType_Note, Number(u"%.3f", d.AddHeight),
                    d.GLAngleOrLength, d.GLWidth, d.GouType_Note, d.StartJ, d.EndJ});
  }
  return TRUE;
}

CString CRecordShowDHDlg::GPSIDOfRow(int row) {
  // A row beyond the loaded records gives an empty key.
  return row < File().m_ElectricDHList.GetSize() ? File().m_ElectricDHList[row].GPS_ID : CString();
}

// ---- SW

CRecordShowSWDlg::CRecordShowSWDlg(CWnd* parent) : CRecordShowElectricDlg(IDD_RECORD_SHOW_SW, parent) {}

void CRecordShowSWDlg::AddColumns(int scale) {
  AddHeadings(m_List, scale, {u"序号", u"点名", u"地物", u"土质", u"里程", u"编码", u"备注"});
}

// Each row comes from one SW record in list order, so GPSIDOfRow indexes the records directly.
BOOL CRecordShowSWDlg::LoadRows() {
  if (!File().LoadElectricDataSW()) return FALSE;
  for (int i = 0; i < File().m_ElectricSWList.GetSize(); ++i) {
    const ElectricDataSW& d = File().m_ElectricSWList[i];
    AddRow(m_List, {d.Name, d.Object_Note, d.Form, Number(u"%.3f", d.Mileage), d.Code, d.Note});
  }
  return TRUE;
}

CString CRecordShowSWDlg::GPSIDOfRow(int row) {
  // A row beyond the loaded records gives an empty key.
  return row < File().m_ElectricSWList.GetSize() ? File().m_ElectricSWList[row].GPS_ID : CString();
}
