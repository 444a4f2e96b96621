/*
 * Keeps a list of pegs on a chosen curve. Stakeout_Curve_List.cfg stores the curve and the last
 * point file, which are loaded into m_PointList and shown row for row in the list control. Added
 * or deleted pegs set m_bDirty, and SaveIfDirty writes them to the curve's own .dat file before
 * the curve changes, on export and whenever the dialog closes. OK returns the selected row as
 * m_nSelectedIndex.
 */
#include "stakeout/Work_Stakeout_Curve_ListDlg.h"

#include "common/SelectFileDlg.h"
#include "design/InputCurveDlg.h"
#include "platform/Markup.h"
#include "platform/TextFiles.h"
#include "res/CoordinateLibraryDialogs.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/CurvePointFile.h"
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"

BEGIN_MESSAGE_MAP(CWork_Stakeout_Curve_ListDlg, CDialog)
  ON_BN_CLICKED(1063, OnChooseCurve)
  ON_BN_CLICKED(1062, OnAddStake)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1024, OnExport)
END_MESSAGE_MAP()

namespace {

// The point-type strip of the point library; curve points show image 5.
constexpr UINT kRowImages = IDB_COORDINATE_LIB_TYPES;
constexpr int kRowImage = 5;

CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

}  // namespace

CWork_Stakeout_Curve_ListDlg::CWork_Stakeout_Curve_ListDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_CURVE_LIST, parent) {
  RegisterStakeoutDialogs();
  m_Curve.Reset();
}

void CWork_Stakeout_Curve_ListDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1206, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

// The settings load as soon as the folder is set, so the curve and file name are known before
// OnInitDialog.
void CWork_Stakeout_Curve_ListDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  LoadSettings();
}

// Returns TRUE once HEAD and Stakeout_CurveData are found, even when their children are missing.
// ResetMainPos makes each search start again at the first child, so the order of the children in
// the file does not matter. The curve is kept only when the design accepts it; otherwise m_Curve
// stays as it was.
BOOL CWork_Stakeout_Curve_ListDlg::LoadSettings() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CString path;
  path.Format(u"%s\\Stakeout_Curve_List.cfg", m_strConfigPath);
  CMarkup xml;
  if (!xml.Load(path) || !xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(u"Stakeout_CurveData")) return FALSE;
  xml.IntoElem();
  // The version is read and not used.
  if (xml.FindElem(u"Ver")) xml.GetData();
  xml.ResetMainPos();
  if (xml.FindElem(u"CurveDataFileName")) m_strFileName = xml.GetData();
  xml.ResetMainPos();
  if (xml.FindElem(u"CurveParameter")) {
    const CurveData curve = ParseCurveParameter(xml.GetData());
    if (m_CurveDesign.SetCurveData(curve)) m_Curve = curve;
  }
  return TRUE;
}

// Rewrites the whole file each time. The curve text comes from FormatCurveParameter, which
// ParseCurveParameter reads back in LoadSettings.
BOOL CWork_Stakeout_Curve_ListDlg::SaveSettings() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(u"Stakeout_CurveData");
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  xml.AddChildElem(u"CurveDataFileName", m_strFileName);
  xml.AddChildElem(u"CurveParameter", FormatCurveParameter(m_Curve));
  CString path;
  path.Format(u"%s\\Stakeout_Curve_List.cfg", m_strConfigPath);
  return xml.Save(path) ? TRUE : FALSE;
}

// The dirty flag is cleared whether or not the read succeeds, so pegs not yet saved from the
// previous list are dropped. The file name and the settings file change only after a successful
// read.
BOOL CWork_Stakeout_Curve_ListDlg::LoadPointFile(CString path) {
  path.Trim();
  const BOOL read = ReadCurvePointFile(path, m_PointList);
  // The rows follow the list whatever the file held, so that no row stands
  // for a point that is gone; what is shown is what the file holds.
  FillList();
  m_bDirty = 0;
  if (!read) return FALSE;
  m_strFileName = path;
  SaveSettings();
  return TRUE;
}

BOOL CWork_Stakeout_Curve_ListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The column widths are doubled when this screen metric is at least 2.
  const int f = g_ScreenMetrics[2] >= 2 ? 2 : 1;
  m_List.InsertColumn(0, u"点名", LVCFMT_CENTER, 100 * f);
  m_List.InsertColumn(1, u"北坐标", LVCFMT_CENTER, 100 * f);
  m_List.InsertColumn(2, u"东坐标", LVCFMT_CENTER, 100 * f);
  m_List.InsertColumn(3, u"高程", LVCFMT_CENTER, 80 * f);
  m_List.InsertColumn(4, u"里程", LVCFMT_CENTER, 100 * f);
  m_ImageList.Create(kRowImages, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  // The settings were read once in SetConfigPath already. The point file is loaded only when they
  // read again, and the FillList after it shows m_PointList even when no file was loaded.
  if (LoadSettings()) LoadPointFile(m_strFileName);
  FillList();
  return TRUE;
}

// The mileage column shows Code, which OnAddStake sets to the mileage text.
void CWork_Stakeout_Curve_ListDlg::AddRow(const SurveyCoord& p) {
  const int row = m_List.InsertItem(m_List.GetItemCount(), p.Name, kRowImage);
  m_List.SetItemText(row, 1, Fmt4(p.Coord.x));
  m_List.SetItemText(row, 2, Fmt4(p.Coord.y));
  m_List.SetItemText(row, 3, Fmt4(p.Coord.h));
  m_List.SetItemText(row, 4, p.Code);
}

// Returns before the control exists, so a call made before OnInitDialog changes only m_PointList.
// The last row is selected and scrolled into view, so OK picks the newest point by default.
void CWork_Stakeout_Curve_ListDlg::FillList() {
  if (m_List.GetSafeHwnd() == nullptr) return;
  m_List.SetRedraw(FALSE);
  m_List.DeleteAllItems();
  for (const SurveyCoord& p : m_PointList) AddRow(p);
  m_List.SetRedraw(TRUE);
  const int last = m_List.GetItemCount() - 1;
  if (last >= 0) {
    m_List.SetItemState(last, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_List.EnsureVisible(last, FALSE);
  }
}

// Returns an empty path when the data folder or the name is empty, or when the name holds a path
// separator, a reserved character or "..". For example, name K1 in folder D gives "D\K1.dat".
CString CWork_Stakeout_Curve_ListDlg::CurveFilePath() const {
  const CString& name = m_Curve.Name;
  if (m_strDataPath.IsEmpty() || name.IsEmpty() || name.FindOneOf(u"\\/:*?\"<>|") >= 0 || name.Find(u"..") >= 0)
    return CString();
  CString path;
  path.Format(u"%s\\%s.dat", m_strDataPath, name);
  return path;
}

void CWork_Stakeout_Curve_ListDlg::SaveIfDirty() {
  if (!m_bDirty) return;
  // The flag is cleared whatever WriteCurvePointFile returns.
  WriteCurvePointFile(CurveFilePath(), m_PointList);
  m_bDirty = 0;
}

// Gives -1 when no row is selected.
int CWork_Stakeout_Curve_ListDlg::FirstSelectedRow() const { return m_List.GetNextItem(-1, LVNI_SELECTED); }

void CWork_Stakeout_Curve_ListDlg::OnChooseCurve() {
  CInputCurveDlg dlg(this);
  dlg.m_bSelectMode = TRUE;
  dlg.SetDataPath(m_strDataPath);
  dlg.SetConfigPath(m_strConfigPath);
  if (dlg.DoModal() != IDOK) return;
  // The pegs added to the old curve go to its own file before the list
  // changes to the new one.
  SaveIfDirty();
  // If the design refuses the new curve, the old curve stays, and its point file is loaded again.
  if (m_CurveDesign.SetCurveData(dlg.m_Curve)) m_Curve = dlg.m_Curve;
  LoadPointFile(CurveFilePath());
}

// The valid range runs from the curve's start mileage to the start plus its length.
void CWork_Stakeout_Curve_ListDlg::OnAddStake() {
  CWork_Stakeout_Curve_AddStakeDlg dlg(this);
  dlg.m_dMinMileage = m_Curve.StartMileage;
  dlg.m_dMaxMileage = m_Curve.StartMileage + m_Curve.Length;
  if (dlg.DoModal() != IDOK) return;
  xyhCoord at{};
  if (!m_CurveDesign.GetCoordinate(dlg.m_dMileage, at)) {
    MessageBox(u"加桩计算失败，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The name and the code are both the mileage to four decimals, so 123.45 becomes "123.4500".
  const CString name = Fmt4(dlg.m_dMileage);
  const SurveyCoord peg{name, at, name};
  m_bDirty = 1;
  m_PointList.push_back(peg);
  // The row is appended without FillList, so the current selection is kept.
  AddRow(peg);
}

// Rows match m_PointList index for index. A selected row is removed from both, and with no row
// selected the user is asked before everything is cleared.
void CWork_Stakeout_Curve_ListDlg::OnDelete() {
  if (m_List.GetItemCount() == 0) return;
  const int row = FirstSelectedRow();
  if (row >= 0) {
    if (row < static_cast<int>(m_PointList.size())) m_PointList.erase(m_PointList.begin() + row);
    m_List.DeleteItem(row);
    m_bDirty = 1;
    return;
  }
  if (MessageBox(u"确定删除所有坐标点?", u"Warning", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_List.DeleteAllItems();
  m_PointList.clear();
  m_bDirty = 1;
}

void CWork_Stakeout_Curve_ListDlg::OnExport() {
  // Pending pegs go to the curve's own file first, then the same list is written to the chosen
  // path.
  SaveIfDirty();
  CSelectFileDlg dlg(this);
  dlg.SetSaveMode(TRUE);
  dlg.AddFilter(u"*.dat");
  dlg.SetDefaultExt(u".dat");
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetFilePath();
  if (platform::TextFileExists(path) &&
      MessageBox(u"文件已存在，是否覆盖?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (WriteCurvePointFile(path, m_PointList))
    MessageBox(u"导出数据完成！", u"Note", MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(u"导出数据失败！", u"Warning", MB_OK | MB_ICONERROR);
}

void CWork_Stakeout_Curve_ListDlg::OnOK() {
  // The pegs are saved before the selection check, so they are kept even when OK is rejected. The
  // index returned refers to m_PointList.
  SaveIfDirty();
  const int row = FirstSelectedRow();
  if (row < 0 || row >= static_cast<int>(m_PointList.size())) {
    MessageBox(u"没有选择坐标点，请重新选择！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_nSelectedIndex = row;
  EndDialog(IDOK);
}

void CWork_Stakeout_Curve_ListDlg::OnCancel() {
  // Cancel also saves any added or deleted pegs.
  SaveIfDirty();
  EndDialog(IDCANCEL);
}
