/*
 * Full-screen list editor of the project's control-point pairs, backed by a CConvertControlLibrary
 * pointed at the project configuration folder. Each add, edit and delete updates m_ControlList,
 * the list view and ConvertPoint.CP together, so view row indexes match list indexes. Importing
 * appends to the list and redraws it whole. Each row shows both coordinates, the residuals marked
 * against the option limits and the use flags, with a background colour derived from them. Export
 * writes the list to a chosen .COT file or uploads ConvertPoint.CP through the file service.
 */
#include "coordsys/ConvertControlLibraryDlg.h"

#include <cmath>

#include "common/SelectFileDlg.h"
#include "coordsys/ConvertControlLibraryNewDlg.h"
#include "coordsys/ConvertControlLibraryOptionDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "datalink/ShareContext.h"
#include "design/DesignDialogHelpers.h"
#include "project/Project.h"
#include "res/LocalisationDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CConvertControlLibraryDlg, CDialog)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_NOTIFY(NM_DBLCLK, 1025, OnDblClkList)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1152, OnOption)
  ON_BN_CLICKED(1034, OnCalculate)
  ON_BN_CLICKED(1063, OnImport)
  ON_BN_CLICKED(1024, OnExport)
  ON_COMMAND(ID_CONVERT_IMPORT_LOCAL, OnImportLocal)
  ON_COMMAND(ID_CONVERT_IMPORT_SHARE, OnImportShare)
  ON_COMMAND(ID_CONVERT_EXPORT_LOCAL, OnExportLocal)
  ON_COMMAND(ID_CONVERT_EXPORT_SHARE, OnExportShare)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kExceededRow = RGB(255, 0, 0);
constexpr COLORREF kUsedRow = RGB(255, 255, 255);
constexpr COLORREF kUnusedRow = RGB(158, 158, 158);
// A residual counts as exceeded only beyond this margin over its limit.
constexpr double kLimitMargin = 0.0001;
// The file service's kinds: control-point files to download, to upload.
constexpr int kShareDownloadControl = 0;
constexpr int kShareUploadControl = 1;

const char16_t* Flag(int set) { return set ? u"Y" : u"N"; }

// The screen is shown full screen: the window takes the work area, the list
// what the window gained in width and height, and the two rows of buttons
// stay at its foot, spread over the new width in their order.
void ShowFullScreen(CDialog& dlg, int listId) {
  CRect before;
  dlg.GetClientRect(&before);
  SHINITDLGINFO full{SHIDIM_FLAGS, dlg.GetSafeHwnd(), SHIDIF_SIZEDLGFULLSCREEN};
  SHInitDialog(&full);
  CRect after;
  dlg.GetClientRect(&after);
  const int dy = after.Height() - before.Height();
  // The layout is skipped when the client area had no width, which keeps the scaling below from
  // dividing by zero. It is also skipped when the size did not change.
  if (before.Width() <= 0 || (after.Width() == before.Width() && dy == 0)) return;
  // Buttons scale horizontally by the width ratio: going from 240 to 320 pixels, a left edge at 60
  // moves to 80.
  auto x = [&](long v) { return static_cast<int>(v * after.Width() / before.Width()); };
  for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    CRect r;
    c->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    // The list keeps its left and top and its right margin, and grows by dy: a right edge at 230
    // of 240 becomes 310 of 320.
    if (c->GetDlgCtrlID() == listId)
      r = CRect(r.left, r.top, after.Width() - (before.Width() - r.right), r.bottom + dy);
    else
      r = CRect(x(r.left), r.top + dy, x(r.right), r.bottom + dy);
    // Controls move without repainting; the single Invalidate below redraws everything once.
    c->MoveWindow(&r, FALSE);
  }
  dlg.Invalidate();
}

CString ResidualText(double residual, double limit, bool& exceeded) {
  CString text;
  // A residual is marked only when its absolute value exceeds the limit by more than kLimitMargin.
  // With a limit of 0.0200, -0.0250 is marked because the sign is ignored, while 0.0200 is not.
  exceeded = std::fabs(residual) - limit > kLimitMargin;
  text.Format(exceeded ? u"%.4f<超限>" : u"%.4f", residual);
  return text;
}
}  // namespace

CConvertControlLibraryDlg::CConvertControlLibraryDlg(CWnd* parent) : CDialog(IDD_CONVERT_CONTROL_LIBRARY, parent) {
  RegisterLocalisationDialogs();
}

void CConvertControlLibraryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1025, m_List);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

CString CConvertControlLibraryDlg::ConfigFolder() {
  if (!g_pMainFrame) return CString();
  return FolderWithoutClosingSlash(g_pMainFrame->m_Project.GetConfigPath());
}

BOOL CConvertControlLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  ShowFullScreen(*this, 1025);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_ImageList.Create(IDB_CONVERT_CONTROL_ROW, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP);
  // Column widths are given in units and multiplied by the screen unit from g_ScreenMetrics[1].
  const int unit = g_ScreenMetrics[1];
  const struct {
    const char16_t* heading;
    int width;
  } columns[12] = {{u"#", 50},     {u"点名", 75},  {u"北坐标", 100},  {u"东坐标", 100},   {u"高程", 75},      {u"纬度", 150},
                   {u"经度", 150}, {u"大地高", 75}, {u"水平精度", 100}, {u"高程精度", 100}, {u"使用水平", 75}, {u"使用高程", 75}};
  for (int i = 0; i < 12; ++i) m_List.InsertColumn(i, columns[i].heading, LVCFMT_CENTER, columns[i].width * unit);
  // SetPath also reads Convert.cfg, so the residual limits used by ShowRow are loaded before any
  // row is drawn.
  m_ConvertControlLibrary.SetPath(ConfigFolder());
  if (m_ConvertControlLibrary.ControlPointRead()) RefreshList();
  return TRUE;
}

void CConvertControlLibraryDlg::ShowRow(int row, const ControlCoordinateLibraryData& d) {
  const CString texts[7] = {d.Name, d.North, d.East, d.Height, d.Latitude, d.Longitude, d.Altitude};
  // Columns 1 to 7 hold the pair's texts as stored; column 0 holds the row number.
  for (int i = 0; i < 7; ++i) m_List.SetItemText(row, 1 + i, texts[i]);
  const CoordinateSystem_ConvertCalculateParameter par = m_ConvertControlLibrary.GetConvertCalculatePar();
  bool exceededH = false, exceededV = false;
  m_List.SetItemText(row, 8, ResidualText(d.ResidualH, par.LimitH, exceededH));
  m_List.SetItemText(row, 9, ResidualText(d.ResidualV, par.LimitV, exceededV));
  m_List.SetItemText(row, 10, Flag(d.UseH));
  m_List.SetItemText(row, 11, Flag(d.UseV));
  COLORREF colour = kUnusedRow;
  // A row is gray unless both use flags are set. A fully used pair is red when either residual is
  // marked and white otherwise, so a pair used only horizontally stays gray.
  if (d.UseH && d.UseV) colour = exceededH || exceededV ? kExceededRow : kUsedRow;
  m_List.SetItemBkColor(row, colour);
}

void CConvertControlLibraryDlg::AddListRow(const ControlCoordinateLibraryData& data) {
  CString number;
  // Rows are numbered from 1 in insertion order. Deleting a row does not renumber the rows that
  // remain.
  number.Format(u"%d", m_List.GetItemCount() + 1);
  const int row = m_List.InsertItem(m_List.GetItemCount(), number, 0);
  ShowRow(row, data);
}

void CConvertControlLibraryDlg::RefreshList() {
  // Redraw is off while the view is rebuilt, so the rows appear at once.
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  for (INT_PTR i = 0; i < m_ConvertControlLibrary.m_ControlList.GetSize(); ++i)
    AddListRow(m_ConvertControlLibrary.m_ControlList[i]);
  m_List.SetRedraw(TRUE);
  // The last row, the one most recently added or imported, is selected and scrolled into view. An
  // empty list skips this.
  const int last = m_List.GetItemCount() - 1;
  if (last < 0) return;
  m_List.SetItemState(last, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  m_List.RedrawItems(last, last);
  m_List.EnsureVisible(last, FALSE);
}

int CConvertControlLibraryDlg::SelectedRow() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  // Returns -1 when nothing is selected; otherwise the first selected row is used.
  return pos ? m_List.GetNextSelectedItem(pos) : -1;
}

void CConvertControlLibraryDlg::OnAdd() {
  CConvertControlLibraryNewDlg dlg(this);
  dlg.m_nEditMode = 0;
  if (dlg.DoModal() != IDOK) return;
  // The list entry is appended before the view row, so the new row's index matches its entry. The
  // file is then saved at once.
  m_ConvertControlLibrary.m_ControlList.Add(dlg.m_Data);
  AddListRow(dlg.m_Data);
  m_ConvertControlLibrary.ControlPointSave();
}

void CConvertControlLibraryDlg::OnEdit() {
  const int row = SelectedRow();
  // An edit stops when no row is selected or the row has no list entry.
  if (row < 0 || row >= m_ConvertControlLibrary.m_ControlList.GetSize()) return;
  CConvertControlLibraryNewDlg dlg(this);
  dlg.m_nEditMode = 1;
  dlg.m_Data = m_ConvertControlLibrary.m_ControlList[row];
  if (dlg.DoModal() != IDOK) return;
  m_ConvertControlLibrary.m_ControlList[row] = dlg.m_Data;
  ShowRow(row, dlg.m_Data);
  m_ConvertControlLibrary.ControlPointSave();
}

void CConvertControlLibraryDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CConvertControlLibraryDlg::OnDelete() {
  const int row = SelectedRow();
  // With a row selected, only that pair is removed, without asking.
  if (row >= 0 && row < m_ConvertControlLibrary.m_ControlList.GetSize()) {
    m_ConvertControlLibrary.m_ControlList.RemoveAt(row);
    m_ConvertControlLibrary.ControlPointSave();
    m_List.DeleteItem(row);
    return;
  }
  // With nothing selected, every pair is removed after confirmation.
  if (MessageBox(u"确认删除所有控制点？", u"Warning", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_List.DeleteAllItems();
  m_ConvertControlLibrary.m_ControlList.RemoveAll();
  m_ConvertControlLibrary.ControlPointSave();
}

void CConvertControlLibraryDlg::OnOption() {
  CConvertControlLibraryOptionDlg dlg(this);
  dlg.m_Parameter = m_ConvertControlLibrary.GetConvertCalculatePar();
  if (dlg.DoModal() != IDOK) return;
  // Stores the options and rewrites Convert.cfg. Rows already shown keep their colours until they
  // are redrawn.
  m_ConvertControlLibrary.SetConvertCalculatePar(dlg.m_Parameter);
}

void CConvertControlLibraryDlg::ShowButtonMenu(UINT menuId, int buttonId) {
  design::PopupAtButton(this, menuId, 0, *GetDlgItem(buttonId));
}

void CConvertControlLibraryDlg::OnImport() { ShowButtonMenu(IDR_MENU_CONVERT_IMPORT, 1063); }

void CConvertControlLibraryDlg::OnExport() { ShowButtonMenu(IDR_MENU_CONVERT_EXPORT, 1024); }

void CConvertControlLibraryDlg::ImportFile(const CString& path) {
  // ReadControlFile appends, so importing adds to the pairs already held. An empty path or an
  // unreadable file leaves everything unchanged.
  if (path.IsEmpty() || !m_ConvertControlLibrary.ReadControlFile(path)) return;
  m_ConvertControlLibrary.ControlPointSave();
  RefreshList();
  m_ConvertControlLibrary.ControlPointSave();
}

void CConvertControlLibraryDlg::OnImportLocal() {
  CSelectFileDlg chooser(this);
  chooser.AddFilter(u"*.CP");
  chooser.AddFilter(u"*.COT");
  chooser.SetAllFilesFilter(TRUE);
  chooser.SetDefaultExt(u".COT");
  if (chooser.DoModal() != IDOK) return;
  ImportFile(chooser.GetFilePath());
}

void CConvertControlLibraryDlg::OnImportShare() {
  CDeviceNetFileDownloadDlg dlg(FrameShareContext(), this);
  dlg.m_nFileType = kShareDownloadControl;
  dlg.DoModal();
  // The import runs after the download dialog closes, whatever its result. An empty m_strLocalFile
  // stops it inside ImportFile.
  ImportFile(dlg.m_strLocalFile);
}

void CConvertControlLibraryDlg::OnExportLocal() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(TRUE);
  chooser.AddFilter(u"*.COT");
  chooser.SetDefaultExt(u".COT");
  if (chooser.DoModal() != IDOK) return;
  const CString path = chooser.GetFilePath();
  if (path.IsEmpty()) return;
  // Writes the list held in memory to the chosen file; ConvertPoint.CP is not touched.
  if (m_ConvertControlLibrary.WriteControlFile(path))
    MessageBox(u"COT文件保存完毕！", u"Info", MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(u"COT文件保存错误，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

void CConvertControlLibraryDlg::OnExportShare() {
  // Saved first, so the uploaded ConvertPoint.CP holds the pairs shown now.
  m_ConvertControlLibrary.ControlPointSave();
  CDeviceNetFileUploadDlg dlg(FrameShareContext(), this);
  dlg.m_nFileType = kShareUploadControl;
  dlg.m_strSourceFile.Format(u"%s\\ConvertPoint.CP", ConfigFolder().GetString());
  dlg.DoModal();
}

void CConvertControlLibraryDlg::OnCancel() {
  m_ConvertControlLibrary.ControlPointSave();
  // The pairs are saved on every close. After a calculation, the dialog closes only when
  // ApplyResult succeeds.
  if (m_bCalculated && !ApplyResult()) return;
  EndDialog(IDCANCEL);
}
