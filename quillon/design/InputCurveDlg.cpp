/*
 * Manages the curve library. Its list shows one row per curve in library order, and add, edit,
 * delete and import change both together and mark the library modified; OK and Cancel both save
 * it. Add opens a menu of entry dialogs, and edit reopens the dialog matching the stored type (1,
 * 2 or 3) and, for type 2, the input mode. In select mode, OK also exports the selected curve's
 * points with the chosen interval options before closing.
 */
#include "design/InputCurveDlg.h"

#include <cmath>

#include "common/SelectFileDlg.h"
#include "design/CurveDesign.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputCircleMode1Dlg.h"
#include "design/InputCurveExportDlg.h"
#include "design/InputCurveMapDlg.h"
#include "design/InputCurveNewCircleDlg.h"
#include "design/InputCurveNewCircleModeDlg.h"
#include "design/InputCurveNewCurveDlg.h"
#include "design/InputCurveNewLineDlg.h"
#include "platform/Numbers.h"
#include "res/CurveDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputCurveDlg, CDialog)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1118, OnMap)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1024, OnExport)
  ON_COMMAND(ID_CURVE_ADD_LINE, OnAddLine)
  ON_COMMAND(ID_CURVE_ADD_CIRCLE, OnAddCircle)
  ON_COMMAND(ID_CURVE_ADD_SPIRAL, OnAddSpiral)
  ON_NOTIFY(NM_DBLCLK, 1008, OnDblClkList)
END_MESSAGE_MAP()

CInputCurveDlg::CInputCurveDlg(CWnd* parent) : CDialog(IDD_INPUT_CURVE, parent) {
  RegisterCurveDialogs();
  m_Curve.Reset();
}

void CInputCurveDlg::SetDataPath(CString folder) {
  m_strDataPath = folder;
  // Loads the library at once, so the path must be set before the dialog opens if the list is to
  // show it.
  m_CurveLibrary.ReadFile(folder + m_strFileName);
}

void CInputCurveDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  m_CurveLibrary.SetConfigPath(folder);
}

void CInputCurveDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1008, m_List);
  DDX_Control(dx, 1062, m_btnAdd);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CInputCurveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0);
  design::SetIcons(m_btnOK, m_btnCancel);
  const int scale = g_ScreenMetrics[1];
  // Column widths scale with a screen metric; column 0 holds the 1-based row number that OnDelete
  // reads back.
  m_List.InsertColumn(0, u"#", LVCFMT_LEFT, 50 * scale);
  m_List.InsertColumn(1, u"线名", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(2, u"起点里程", LVCFMT_LEFT, 100 * scale);
  m_List.InsertColumn(3, u"长度", LVCFMT_LEFT, 100 * scale);
  m_ImageList.Create(IDB_CURVE_TYPES, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(0x39);
  m_List.DeleteAllItems();
  m_List.SetRedraw(FALSE);
  for (INT_PTR i = 0; i < m_CurveLibrary.Curves.GetSize(); ++i) AddRow(m_CurveLibrary.Curves[i]);
  m_List.SetRedraw(TRUE);
  UpdateData(FALSE);
  return TRUE;
}

void CInputCurveDlg::ShowRow(int row, const CurveData& curve) {
  CString text;
  m_List.SetItemText(row, 1, curve.Name);
  text.Format(u"%.4f", curve.StartMileage);
  m_List.SetItemText(row, 2, text);
  text.Format(u"%.3fm", curve.Length);
  m_List.SetItemText(row, 3, text);
}

void CInputCurveDlg::AddRow(const CurveData& curve) {
  CString number;
  const int row = m_List.GetItemCount();
  number.Format(u"%d", row + 1);
  // The image index is Type - 1, so type 1 shows the first icon of the strip.
  m_List.InsertItem(row, number, curve.Type - 1);
  ShowRow(row, curve);
}

int CInputCurveDlg::SelectedCurve() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  // A selected row with no curve behind it counts as no selection.
  return row < m_CurveLibrary.Curves.GetSize() ? row : -1;
}

void CInputCurveDlg::Append(const CurveData& curve) {
  // Row and array are appended together, so row i shows curve i.
  AddRow(curve);
  m_CurveLibrary.Curves.Add(curve);
  m_bModified = TRUE;
}

void CInputCurveDlg::OnAdd() {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_CURVE_ADD)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CRect r;
  m_btnAdd.GetWindowRect(&r);
  // The menu opens 6 pixels left of the button and 10 below its bottom edge, bottom-aligned, and
  // the chosen command comes back to this dialog.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left - 6, r.bottom + 10, this);
}

void CInputCurveDlg::OnAddLine() {
  CInputCurveNewLineDlg dlg(this);
  if (dlg.DoModal() == IDOK) Append(dlg.GetCurve());
}

void CInputCurveDlg::OnAddCircle() {
  CInputCurveNewCircleModeDlg mode(this);
  if (mode.DoModal() != IDOK) return;
  // Mode 1 opens CInputCircleMode1Dlg; any other mode opens CInputCurveNewCircleDlg.
  if (mode.m_nInputMode == 1) {
    CInputCircleMode1Dlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    CurveData c = dlg.GetCurve();
    // InputMode records which dialog made the circle, so OnEdit reopens the same one.
    c.InputMode = 1;
    Append(c);
  } else {
    CInputCurveNewCircleDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    CurveData c = dlg.GetCurve();
    c.InputMode = 0;
    Append(c);
  }
}

void CInputCurveDlg::OnAddSpiral() {
  CInputCurveNewCurveDlg dlg(this);
  if (dlg.DoModal() == IDOK) Append(dlg.GetCurve());
}

void CInputCurveDlg::OnEdit() {
  const int i = SelectedCurve();
  if (i < 0) return;
  // Each branch copies the result into edited and sets ok only on IDOK; a type other than 1, 2 or
  // 3 opens nothing.
  const CurveData& stored = m_CurveLibrary.Curves[i];
  CurveData edited;
  bool ok = false;
  if (stored.Type == 1) {
    CInputCurveNewLineDlg dlg(this);
    dlg.SetCurve(stored);
    if ((ok = dlg.DoModal() == IDOK)) edited = dlg.GetCurve();
  } else if (stored.Type == 2 && stored.InputMode == 0) {
    CInputCurveNewCircleDlg dlg(this);
    dlg.SetCurve(stored);
    if ((ok = dlg.DoModal() == IDOK)) edited = dlg.GetCurve();
  } else if (stored.Type == 2) {
    CInputCircleMode1Dlg dlg(this);
    dlg.SetCurve(stored);
    if ((ok = dlg.DoModal() == IDOK)) edited = dlg.GetCurve();
  } else if (stored.Type == 3) {
    CInputCurveNewCurveDlg dlg(this);
    dlg.SetCurve(stored);
    if ((ok = dlg.DoModal() == IDOK)) edited = dlg.GetCurve();
  }
  if (!ok) return;
  m_CurveLibrary.Curves[i] = edited;
  ShowRow(i, edited);
  m_bModified = TRUE;
}

void CInputCurveDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CInputCurveDlg::OnDelete() {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (pos) {
    const int row = m_List.GetNextSelectedItem(pos);
    const int n = _ttoi(m_List.GetItemText(row, 0));
    // The number in column 0 locates the curve: deleting row "2" of four removes curve index 1,
    // and the loop renumbers the rest 1 to 3.
    if (n - 1 < 0 || n - 1 >= m_CurveLibrary.Curves.GetSize()) return;
    m_CurveLibrary.Curves.RemoveAt(n - 1);
    m_List.DeleteItem(n - 1);
    m_bModified = TRUE;
    CString text;
    for (int j = 0; j < m_List.GetItemCount(); ++j) {
      text.Format(u"%d", j + 1);
      m_List.SetItemText(j, 0, text);
    }
    return;
  }
  // With no row selected, Delete offers to clear the whole library.
  if (MessageBox(u"确定删除所有曲线?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_List.DeleteAllItems();
  m_CurveLibrary.Curves.RemoveAll();
  m_bModified = TRUE;
}

void CInputCurveDlg::OnMap() {
  const int i = SelectedCurve();
  if (i < 0) return;
  CInputCurveMapDlg dlg(this);
  dlg.SetCurve(m_CurveLibrary.Curves[i]);
  dlg.DoModal();
}

void CInputCurveDlg::OnImport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(0);
  files.AddFilter(u"*.SC");
  files.SetDefaultExt(u".SC");
  if (files.DoModal() != IDOK) return;
  const CString path = files.GetFilePath();
  if (path.IsEmpty()) return;
  CCurveLibrary other;
  // An unreadable file changes nothing and shows no message.
  if (!other.ReadFile(path)) return;
  for (INT_PTR i = 0; i < other.Curves.GetSize(); ++i) Append(other.Curves[i]);
  m_bModified = TRUE;
  if (m_List.GetItemCount() > 0) m_List.EnsureVisible(m_List.GetItemCount() - 1, FALSE);
}

void CInputCurveDlg::OnExport() {
  const int i = SelectedCurve();
  if (i < 0) {
    design::Warn(this, u"没有选中曲线，不能导出！");
    return;
  }
  CCurveDesign design;
  // Computed before any dialog opens, so a curve that fails is refused at once.
  if (!design.SetCurveData(m_CurveLibrary.Curves[i])) {
    design::Warn(this, u"曲线计算错误，导出失败！");
    return;
  }
  CInputCurveExportDlg interval(this);
  const CurveExportOption option = m_CurveLibrary.GetExportOption();
  interval.m_ExportMileageInterval = option.ExportMileageInterval;
  interval.m_ExportMileageType = option.ExportMileageType;
  if (interval.DoModal() != IDOK) return;
  // Stored before the file dialog, so the options are kept even if that dialog is cancelled.
  m_CurveLibrary.SetExportOption({interval.m_ExportMileageInterval, interval.m_ExportMileageType});
  CSelectFileDlg files(this);
  files.SetSaveMode(1);
  files.AddFilter(u"*.dat");
  files.SetDefaultExt(u".dat");
  if (files.DoModal() != IDOK) return;
  if (design.Export(files.GetFilePath(), interval.m_ExportMileageInterval, interval.m_ExportMileageType))
    MessageBox(u"曲线坐标数据导出完毕！", u"Information", MB_OK | MB_ICONINFORMATION);
  else
    design::Warn(this, u"曲线计算错误，导出文件失败！");
}

// Writes only when something changed, to the same path the library was loaded from.
void CInputCurveDlg::SaveIfModified() {
  if (!m_bModified) return;
  m_CurveLibrary.SaveFile(m_strDataPath + m_strFileName);
  m_bModified = FALSE;
}

void CInputCurveDlg::OnOK() {
  UpdateData(TRUE);
  // Saved first, so edits are kept even when no curve is then selected or the export fails.
  SaveIfModified();
  if (!m_bSelectMode) {
    EndDialog(IDOK);
    return;
  }
  const int i = SelectedCurve();
  if (i < 0) {
    MessageBox(u"没有选中，请重新选择！", u"Warning", MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_Curve = m_CurveLibrary.Curves[i];
  CCurveDesign design;
  if (!design.SetCurveData(m_Curve)) {
    design::Warn(this, u"曲线计算错误！");
    return;
  }
  CInputCurveExportDlg interval(this);
  const CurveExportOption option = m_CurveLibrary.GetExportOption();
  interval.m_ExportMileageInterval = option.ExportMileageInterval;
  interval.m_ExportMileageType = option.ExportMileageType;
  // The stakeout reads the point file after IDOK: without it the list stays.
  if (interval.DoModal() != IDOK) return;
  m_CurveLibrary.SetExportOption({interval.m_ExportMileageInterval, interval.m_ExportMileageType});
  CString path;
  // The point file goes into the data folder and is named after the curve: "<folder>\<name>.dat".
  path.Format(u"%s\\%s.dat", m_strDataPath, m_Curve.Name);
  if (!design.Export(path, interval.m_ExportMileageInterval, interval.m_ExportMileageType)) {
    design::Warn(this, u"曲线计算错误，输出坐标文件失败！");
    return;
  }
  EndDialog(IDOK);
}

void CInputCurveDlg::OnCancel() {
  UpdateData(TRUE);
  // Cancel saves the library as well; only OK in select mode exports.
  SaveIfModified();
  EndDialog(IDCANCEL);
}
