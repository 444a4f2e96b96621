/*
 * Shows m_arrPointData as a checkbox list, one row per point in array order, where a tick stands
 * for DeleteSign == 0. Rows filled by the program set m_bFilling, so their change notifications do
 * not mark the list as changed. Changes the user makes to a row set m_bChanged, and OnOK then
 * copies each row's tick back into DeleteSign. Points come from the caller, from .DAT or .PD files
 * appended through ImportPointFile, or from coordinate entry.
 */
#include "stakeout/tools/ToolCalculateAreaListDlg.h"

#include "common/SelectFileDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolPointImport.h"

BEGIN_MESSAGE_MAP(CToolCalculateAreaListDlg, CDialog)
ON_BN_CLICKED(1003, OnImport)
ON_BN_CLICKED(1014, OnSelectAll)
ON_BN_CLICKED(1035, OnSelectNone)
ON_BN_CLICKED(1062, OnAdd)
ON_NOTIFY(LVN_ITEMCHANGED, 1031, OnItemChanged)
END_MESSAGE_MAP()

CToolCalculateAreaListDlg::CToolCalculateAreaListDlg(CWnd* parent) : CDialog(IDD_TOOL_AREA_LIST, parent) {
  RegisterToolDialogs();
}

void CToolCalculateAreaListDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1031, m_ListCtrl);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CToolCalculateAreaListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The name column scales with g_ScreenMetrics[1]; the other four columns stay at 100 pixels.
  const int scale = g_ScreenMetrics[1];
  m_ListCtrl.InsertColumn(0, u"点名", LVCFMT_CENTER, 80 * scale);
  const char16_t* titles[] = {u"北坐标", u"东坐标", u"高程", u"编码"};
  for (int i = 0; i < 4; ++i) m_ListCtrl.InsertColumn(i + 1, titles[i], LVCFMT_CENTER, 100);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_ListCtrl.SetExtendedStyle(37);
  FillList();
  return TRUE;
}

void CToolCalculateAreaListDlg::AddRow(int i) {
  const PointData& p = m_arrPointData[i];
  // Appends at the end, so row i matches array index i only while rows are added in array order.
  const int row = m_ListCtrl.InsertItem(m_ListCtrl.GetItemCount(), p.NAME);
  CString text;
  const double values[] = {p.North, p.East, p.Height};
  for (int k = 0; k < 3; ++k) {
    text.Format(u"%.3f", values[k]);
    m_ListCtrl.SetItemText(row, k + 1, text);
  }
  m_ListCtrl.SetItemText(row, 4, p.CODE);
  // A point is ticked exactly when its DeleteSign is 0.
  m_ListCtrl.SetCheck(row, p.DeleteSign == 0);
}

void CToolCalculateAreaListDlg::FillList() {
  m_bFilling = TRUE;
  m_ListCtrl.DeleteAllItems();
  for (INT_PTR i = 0; i < m_arrPointData.GetSize(); ++i) AddRow(static_cast<int>(i));
  m_bFilling = FALSE;
}

void CToolCalculateAreaListDlg::OnItemChanged(NMHDR*, LRESULT* result) {
  // Any change the user makes to an item sets the flag, whether it is a selection or a tick.
  if (!m_bFilling) m_bChanged = 1;
  *result = 0;
}

void CToolCalculateAreaListDlg::OnSelectAll() {
  m_bFilling = TRUE;
  for (INT_PTR i = 0; i < m_arrPointData.GetSize(); ++i) {
    // DeleteSign is written directly too, so the array is already correct before OnOK's copy.
    m_arrPointData[i].DeleteSign = 0;
    m_ListCtrl.SetCheck(static_cast<int>(i), TRUE);
  }
  m_bFilling = FALSE;
  m_bChanged = 1;
}

void CToolCalculateAreaListDlg::OnSelectNone() {
  m_bFilling = TRUE;
  for (INT_PTR i = 0; i < m_arrPointData.GetSize(); ++i) {
    m_arrPointData[i].DeleteSign = 1;
    m_ListCtrl.SetCheck(static_cast<int>(i), FALSE);
  }
  m_bFilling = FALSE;
  m_bChanged = 1;
}

void CToolCalculateAreaListDlg::OnAdd() {
  CInputCoordinateDlg entry;
  entry.SetCoordinateType(0);
  if (entry.DoModal() != IDOK) return;
  // Only the name and x, y, h are taken from the entry; the code is not set here.
  const InputCoordinate c = entry.GetCoordinate();
  PointData p;
  p.NAME = c.Name;
  p.North = c.x;
  p.East = c.y;
  p.Height = c.h;
  p.DeleteSign = 0;
  // Add returns the new index, which is also the new row, because rows follow the array.
  const INT_PTR i = m_arrPointData.Add(p);
  m_bChanged = 1;
  m_bFilling = TRUE;
  AddRow(static_cast<int>(i));
  m_bFilling = FALSE;
}

BOOL CToolCalculateAreaListDlg::ImportFile(const CString& path) {
  // Without a main frame, the import gets a null converter.
  return tools::ImportPointFile(path, g_pMainFrame ? &g_pMainFrame->m_CoordinateConvert : nullptr, m_arrPointData);
}

void CToolCalculateAreaListDlg::OnImport() {
  CSelectFileDlg files;
  files.AddFilter(u"*.DAT");
  files.AddFilter(u"*.PD");
  files.SetDefaultExt(u".DAT");
  // Cancelling or an empty path imports nothing.
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  // A failed read is not reported, and the list is refilled either way.
  ImportFile(files.GetFilePath());
  FillList();
  m_bChanged = 1;
}

void CToolCalculateAreaListDlg::OnOK() {
  UpdateData(TRUE);
  if (m_bChanged) {
    // The copy stops at the shorter of the list and the array; without m_bChanged, DeleteSign
    // keeps its earlier values.
    for (int i = 0; i < m_ListCtrl.GetItemCount() && i < m_arrPointData.GetSize(); ++i)
      m_arrPointData[i].DeleteSign = m_ListCtrl.GetCheck(i) ? 0 : 1;
  }
  EndDialog(IDOK);
}
