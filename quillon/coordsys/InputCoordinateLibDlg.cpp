/*
 * Shows the coordinate point library m_Library in a nine-column list and lets the user filter it
 * by name, add, edit, delete, view, import and share points, and finally pick one into m_Result.
 * Each row's first column holds the point's ID as text. Every action maps the selected row back to
 * a library point by looking up that ID with FindPoint, so row order need not match
 * m_Library.Points. Rows are coloured by coordinate type through the list's m_rowColors map, which
 * is keyed by row index. m_bChanged records that survey points were removed, and OnCancel then
 * asks the main view to reload.
 */
#include "coordsys/InputCoordinateLibDlg.h"

#include <map>
#include <memory>

#include "common/AngleText.h"
#include "common/SelectFileDlg.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/InputCoordinateLibImportDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinateLibOptionDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "datalink/ShareContext.h"
#include "design/DesignDialogHelpers.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "res/CoordinateLibraryDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CInputCoordinateLibDlg, CDialog)
  ON_EN_CHANGE(1208, OnNameFilterChanged)
  ON_BN_CLICKED(1062, OnNew)
  ON_BN_CLICKED(1031, OnEdit)
  ON_NOTIFY(NM_DBLCLK, 1206, OnDblClkList)
  ON_BN_CLICKED(1002, OnDetail)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1063, OnData)
  ON_BN_CLICKED(1005, OnOption)
  ON_COMMAND(ID_COORDINATE_LIB_IMPORT_LOCAL, OnImportLocal)
  ON_COMMAND(ID_COORDINATE_LIB_DOWNLOAD_SHARE, OnDownloadShare)
  ON_COMMAND(ID_COORDINATE_LIB_SHARE_POINTS, OnSharePoints)
END_MESSAGE_MAP()

namespace {
// Row backgrounds by coordinate type: plane, geodetic.
constexpr COLORREF kPlaneRow = RGB(5, 215, 251);
constexpr COLORREF kGeodeticRow = RGB(255, 200, 0);
// Kinds of the file service's shared files.
constexpr int kShareKindPoints = 4;
constexpr int kShareKindPointUpload = 5;
// Shared point files: every field, "," between them, decimal degrees.
constexpr int kShareAngleFormat = 3;
}  // namespace

CInputCoordinateLibDlg::CInputCoordinateLibDlg(CWnd* parent) : CDialog(IDD_INPUT_COORDINATE_LIB, parent) {
  RegisterCoordinateLibraryDialogs();
}

void CInputCoordinateLibDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1208, m_editFilter);
  DDX_Control(dx, 1206, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CInputCoordinateLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Column widths are multiplied by a screen-metric factor, so the same layout scales with the
  // display.
  const int scale = g_ScreenMetrics[1];
  struct {
    const char16_t* heading;
    int width;
  } columns[9] = {{u"ID", 50},   {u"点名", 120}, {u"北坐标", 120}, {u"东坐标", 120}, {u"高程", 80},
                  {u"纬度", 120}, {u"经度", 120}, {u"椭球高", 80},  {u"编码", 120}};
  for (int i = 0; i < 9; ++i) m_List.InsertColumn(i, columns[i].heading, LVCFMT_CENTER, columns[i].width * scale);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
  // One picture per point type, in point-type order.
  m_ImageList.Create(IDB_COORDINATE_LIB_TYPES, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  // The base filter applies only when BaseFilterMode is nonzero and is keyed to the frame's last
  // base station.
  if (BaseFilterMode != 0 && g_pMainFrame) m_Library.SetBaseFilter(BaseFilterMode, g_pMainFrame->m_LastBaseStation);
  FillTable();
  return TRUE;
}

// Clears columns 1 to 8 first, so a re-shown row loses values left from its previous type; column
// 0, the ID, is left untouched.
void CInputCoordinateLibDlg::ShowRow(int row, const PointData& p) {
  CString text;
  for (int column = 1; column <= 8; ++column) m_List.SetItemText(row, column, u"");
  m_List.SetItemText(row, 1, p.NAME);
  // A survey point has both sides; others show the side they were given.
  const bool plane = p.PointType == POINTTYPE_SURVEY || p.CoordinateType == 0;
  const bool geodetic = p.PointType == POINTTYPE_SURVEY || p.CoordinateType != 0;
  if (plane) {
    const double values[3] = {p.North, p.East, p.Height};
    for (int i = 0; i < 3; ++i) {
      text.Format(u"%.4f", values[i]);
      m_List.SetItemText(row, 2 + i, text);
    }
  }
  if (geodetic) {
    m_List.SetItemText(row, 5, AngleToString(p.Latitude, ANGLE_FORMAT_PACKED_DMS, 6));
    m_List.SetItemText(row, 6, AngleToString(p.Longitude, ANGLE_FORMAT_PACKED_DMS, 6));
    text.Format(u"%.4f", p.Altitude);
    m_List.SetItemText(row, 7, text);
  }
  m_List.SetItemText(row, 8, p.CODE);
}

// Points marked deleted get no row and return -1, so callers must check the row before using it.
int CInputCoordinateLibDlg::InsertRow(const PointData& point) {
  if (point.DeleteSign != 0) return -1;
  CString id;
  id.Format(u"%d", point.ID);
  const int row = m_List.InsertItem(m_List.GetItemCount(), id, point.PointType);
  ShowRow(row, point);
  return row;
}

// Coordinate types other than 0 and 1 return CLR_NONE and keep the list's default background.
COLORREF CInputCoordinateLibDlg::RowColour(const PointData& point) {
  if (point.CoordinateType == 0) return kPlaneRow;
  if (point.CoordinateType == 1) return kGeodeticRow;
  return CLR_NONE;
}

// For a single append; the colour goes through the list's own setter, unlike the batch path in
// AddRows.
void CInputCoordinateLibDlg::AddRow(const PointData& point) {
  const int row = InsertRow(point);
  if (row >= 0 && RowColour(point) != CLR_NONE) m_List.SetItemBkColor(row, RowColour(point));
}

void CInputCoordinateLibDlg::AddRows(const CArray<PointData, const PointData&>& points, const CString& upperFilter) {
  m_List.SetRedraw(FALSE);
  // The list moves its colour table on every insert; rows added at the end
  // move no colour, so the table is set aside while they are added (else a
  // refill of n rows costs n * n).
  std::map<DWORD, COLORREF> colours;
  // The existing entries move into the local map and come back with the new ones added. This keeps
  // their row keys valid because every insert is at the end.
  colours.swap(m_List.m_rowColors);
  for (INT_PTR i = 0; i < points.GetSize(); ++i) {
    const PointData& point = points[i];
    // The match is case-insensitive because the caller upper-cases the filter and the name is
    // upper-cased here; it matches anywhere in the name, and an empty filter admits every point.
    if (!upperFilter.IsEmpty()) {
      CString name = point.NAME;
      name.MakeUpper();
      if (name.Find(upperFilter) < 0) continue;
    }
    const int row = InsertRow(point);
    if (row >= 0 && RowColour(point) != CLR_NONE) colours[static_cast<DWORD>(row)] = RowColour(point);
  }
  m_List.m_rowColors.swap(colours);
  // This also ends the SetRedraw(FALSE) that OnNameFilterChanged turns on before clearing the
  // list.
  m_List.SetRedraw(TRUE);
}

void CInputCoordinateLibDlg::SelectLastRow() {
  // On an empty list nothing is selected.
  const int last = m_List.GetItemCount() - 1;
  if (last < 0) return;
  m_List.SetItemState(last, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  m_List.EnsureVisible(last, FALSE);
}

void CInputCoordinateLibDlg::FillTable() {
  m_List.DeleteAllItems();
  // If loading fails, the list stays empty and no row is selected.
  if (!m_Library.LoadPoints()) return;
  AddRows(m_Library.Points);
  SelectLastRow();
}

// Each keystroke rebuilds the list from the points already loaded, without reloading the library,
// and leaves no row selected.
void CInputCoordinateLibDlg::OnNameFilterChanged() {
  CString filter;
  GetDlgItemText(1208, filter);
  filter.MakeUpper();
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  AddRows(m_Library.Points, filter);
}

// Looks only at the first selected row. It returns -1 when nothing is selected or when the row's
// ID text is not found by FindPoint.
int CInputCoordinateLibDlg::SelectedPoint(PointData& point) const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  return m_Library.FindPoint(_ttoi(m_List.GetItemText(row, 0)), point) ? row : -1;
}

void CInputCoordinateLibDlg::OnNew() {
  CInputCoordinateLibNewDlg dlg(this);
  dlg.m_bAllowPlane = TRUE;
  dlg.m_bAllowGeodetic = TRUE;
  if (dlg.DoModal() != IDOK) return;
  PointData point = dlg.m_Point;
  // A row is added only when the library's point list grew, so a point the library accepts without
  // listing it gets no row.
  const INT_PTR listed = m_Library.Points.GetSize();
  if (!m_Library.AddPoint(point)) return;
  if (m_Library.Points.GetSize() > listed) {
    AddRow(point);
    SelectLastRow();
  }
}

void CInputCoordinateLibDlg::OnEdit() {
  PointData point;
  const int row = SelectedPoint(point);
  if (row < 0) return;
  CInputCoordinateLibNewDlg dlg(this);
  dlg.m_Point = point;
  dlg.m_bFixedType = TRUE;
  if (dlg.DoModal() != IDOK) return;
  point = dlg.m_Point;
  // A survey point keeps both sides as measured.
  if (point.PointType != POINTTYPE_SURVEY) CCoordinateLibrary::CompleteOtherSide(point);
  // The row's texts are refreshed only when the update succeeds; either way the row is selected
  // again.
  if (m_Library.UpdatePoint(point)) ShowRow(row, point);
  m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CInputCoordinateLibDlg::OnDblClkList(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CInputCoordinateLibDlg::OnDetail() {
  PointData point;
  if (SelectedPoint(point) < 0) return;
  CRecordShowDetailDlg dlg(this);
  // Fills the PointData part of the detail dialog's point.
  static_cast<PointData&>(dlg.m_Point) = point;
  // A measured point shows its fix too; the view only reads it.
  std::unique_ptr<GPSCoordinateData> fix;
  // The fix is owned by the unique_ptr and lives until OnDetail returns, after DoModal, so the
  // dialog's pointer stays valid while it is shown.
  if (!point.GPSID.IsEmpty() && g_pMainFrame) fix.reset(g_pMainFrame->m_PointManage.LoadGPSCoordinate(point.GPSID));
  dlg.m_Point.pGPSCoordinate = fix.get();
  dlg.DoModal();
}

void CInputCoordinateLibDlg::OnDelete() {
  // With a selection, only that point is deleted; with none, the user is asked whether to delete
  // all points.
  if (m_List.GetItemCount() == 0) return;
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (pos) {
    PointData point;
    const int row = SelectedPoint(point);
    if (row < 0 || !m_Library.DeletePoint(point)) return;
    m_List.DeleteItem(row);
    // Only deleting a survey point sets m_bChanged, which makes OnCancel ask the view to reload.
    if (point.PointType == POINTTYPE_SURVEY) m_bChanged = TRUE;
    return;
  }
  if (MessageBox(u"确定删除所有坐标点?", u"Warning", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // If deleting all fails partway, the list is rebuilt from the points the library still holds.
  if (m_Library.DeleteAllPoints()) {
    m_List.DeleteAllItems();
    m_bChanged = TRUE;
  } else {
    // The points whose mark failed stay listed.
    m_List.DeleteAllItems();
    AddRows(m_Library.Points);
    m_bChanged = TRUE;
  }
}

void CInputCoordinateLibDlg::OnData() {
  // Opens the data menu at the data button; its commands arrive through the ON_COMMAND entries
  // above.
  design::PopupAtButton(this, IDR_MENU_COORDINATE_LIB_DATA, 0, *GetDlgItem(1063));
}

// Only the newly imported points are appended; the rows already listed stay as they are.
void CInputCoordinateLibDlg::AddImportedRows() {
  AddRows(m_Library.ImportedPoints);
  SelectLastRow();
}

void CInputCoordinateLibDlg::OnImportLocal() {
  // The chosen import options are saved before the file is chosen, so they persist even if the
  // file choice is cancelled.
  CInputCoordinateLibImportDlg kind(this);
  kind.m_Parameter = m_Library.ImportParameter;
  kind.m_ImportTypes = m_Library.ImportTypes;
  if (kind.DoModal() != IDOK) return;
  m_Library.ImportParameter = kind.m_Parameter;
  m_Library.ImportTypes = kind.m_ImportTypes;
  m_Library.SaveConfig();
  CSelectFileDlg files(this);
  files.SetSaveMode(FALSE);
  // The import format picks the file filters; the default case covers text formats and also allows
  // all files.
  switch (m_Library.ImportParameter.FileFormat) {
    case COORDINATELIBRARY_FORMAT_DATAFILE:
      files.AddFilter(u"*.PD");
      files.AddFilter(u"*.GD");
      files.SetDefaultExt(u".PD");
      break;
    case COORDINATELIBRARY_FORMAT_CONTROLFILE:
      files.AddFilter(u"*.CP");
      files.AddFilter(u"*.COT");
      files.SetDefaultExt(u".CP");
      break;
    default:
      files.AddFilter(u"*.dat");
      files.AddFilter(u"*.txt");
      files.SetDefaultExt(u".dat");
      files.SetAllFilesFilter(TRUE);
      break;
  }
  if (files.DoModal() != IDOK || files.GetFilePath().IsEmpty()) return;
  if (m_Library.ImportFile(files.GetFilePath(), m_Library.ImportTypes, m_Library.ImportParameter.PropertyType))
    AddImportedRows();
}

void CInputCoordinateLibDlg::OnDownloadShare() {
  CDeviceNetFileDownloadDlg dlg(FrameShareContext(), this);
  dlg.m_nFileType = kShareKindPoints;
  dlg.DoModal();
  // An empty local path means the download produced no file. FileFormat and PropertyType are then
  // set and left changed; only the separator and the angle format are restored afterwards.
  if (dlg.m_strLocalFile.IsEmpty()) return;
  m_Library.ImportParameter.FileFormat = COORDINATELIBRARY_FORMAT_SHARE;
  m_Library.ImportParameter.PropertyType = POINTTYPE_INPUT;
  // The share layout, whatever the library's own separator and notation.
  const CString separator = m_Library.ImportParameter.ListSeparator;
  const int angleFormat = m_Library.ImportParameter.AngleFormat;
  m_Library.ImportParameter.ListSeparator = u",";
  m_Library.ImportParameter.AngleFormat = kShareAngleFormat;
  const BOOL imported = m_Library.ImportFile(dlg.m_strLocalFile, m_Library.ImportTypes, POINTTYPE_INPUT);
  m_Library.ImportParameter.ListSeparator = separator;
  m_Library.ImportParameter.AngleFormat = angleFormat;
  if (imported) AddImportedRows();
}

void CInputCoordinateLibDlg::OnSharePoints() {
  CDeviceNetFileUploadDlg dlg(FrameShareContext(), this);
  dlg.m_nFileType = kShareKindPointUpload;
  dlg.DoModal();
}

void CInputCoordinateLibDlg::OnOption() {
  // A reference to whichever filter is active, so assigning to it writes into the library.
  CoordinateLibrary_TypeFilter& active =
      m_Library.UseStakeoutFilter != 0 ? m_Library.Filter_Stakeout : m_Library.Filter_General;
  CInputCoordinateLibOptionDlg dlg(this);
  dlg.m_Filter = active;
  // An unchanged filter leads to no save and no refill.
  if (dlg.DoModal() != IDOK || dlg.m_Filter == active) return;
  active = dlg.m_Filter;
  m_Library.SaveConfig();
  FillTable();
}

// Loops over every selected row, so with several selected the last one found is returned. Index is
// the point's position in m_Library.Points, or -1 when it is not there.
void CInputCoordinateLibDlg::OnOK() {
  m_Result.Picked = FALSE;
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  while (pos) {
    const int row = m_List.GetNextSelectedItem(pos);
    PointData point;
    if (!m_Library.FindPoint(_ttoi(m_List.GetItemText(row, 0)), point)) continue;
    m_Result.Point = point;
    m_Result.Picked = TRUE;
    m_Result.Index = -1;
    for (INT_PTR i = 0; i < m_Library.Points.GetSize(); ++i)
      if (m_Library.Points[i].ID == point.ID) {
        m_Result.Index = static_cast<int>(i);
        break;
      }
  }
  // Without MustPick, OK with no selection closes with Picked FALSE.
  if (MustPick && !m_Result.Picked) {
    MessageBox(u"没有选择坐标点，请重新选择！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

void CInputCoordinateLibDlg::OnCancel() {
  // Asks the main view to reload survey points after a survey point was deleted; SendMessage
  // returns only after the view has handled the request, before the dialog ends.
  if (m_bChanged && g_pMainFrame && g_pMainFrame->m_hWndView)
    ::SendMessage(g_pMainFrame->m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  EndDialog(IDCANCEL);
}
