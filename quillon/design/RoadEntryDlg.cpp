/*
 * Gives the road entry dialogs a common name check, filing of the design under the data folder,
 * and the actions that need a computed road. It relies on DesignFile, DesignExtension, SaveDesign
 * and SaveAndCompute for the design itself. OK, preview, point listing and stake adding each call
 * SaveAndCompute first and stop when it fails; both exports stop as well, after a warning.
 * ExchangeElementControls belongs in data exchange and StartElementDialog in initialisation.
 */
#include "design/RoadEntryDlg.h"

#include "common/NameCheck.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadMapDlg.h"
#include "res/CurveDialogs.h"
#include "shell/FrameServices.h"

CRoadEntryDlg::CRoadEntryDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CRoadEntryDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  DesignFile().SetConfigPath(folder);
}

void CRoadEntryDlg::SetColumns(std::initializer_list<Column> columns) {
  m_List.DeleteAllItems();
  // DeleteColumn(0) returns FALSE once no column is left, which ends the loop.
  while (m_List.DeleteColumn(0)) {
  }
  const int scale = g_ScreenMetrics[1];
  int c = 0;
  for (const Column& column : columns) m_List.InsertColumn(c++, column.title, LVCFMT_LEFT, column.width * scale);
}

int CRoadEntryDlg::SelectedRow() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  return pos ? m_List.GetNextSelectedItem(pos) : -1;
}

BOOL CRoadEntryDlg::RefuseInPointModes(const char16_t* text) {
  // Returns TRUE after the warning only when the list mode is 1 or 2; any other mode passes.
  if (m_nListMode != 1 && m_nListMode != 2) return FALSE;
  design::Warn(this, text);
  return TRUE;
}

BOOL CRoadEntryDlg::TakeName() {
  // Works on m_strName as it stands, so the caller must have read the controls first.
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    design::Warn(this, u"线名不能为空，请重新输入！");
    GetDlgItem(1006)->SetFocus();
    return FALSE;
  }
  if (!IsValidName(m_strName)) {
    design::Warn(this, kInvalidNameText);
    GetDlgItem(1006)->SetFocus();
    return FALSE;
  }
  m_RoadItem.Name = m_strName;
  return TRUE;
}

BOOL CRoadEntryDlg::FileDesign() {
  // A road that already has a file keeps its path; only a new one gets a path built from the
  // folder and the name.
  CString path = m_RoadItem.FilePath;
  if (path.IsEmpty()) {
    // The project gives its data folder with the backslash at its end: the
    // folder and the name are joined by one, stored and shown as one path.
    CString folder = m_strDataPath;
    // Folder "Data" becomes "Data\", and name "R1" then gives "Data\R1" plus the extension. An
    // empty folder gives just "\".
    if (folder.IsEmpty() || folder.Right(1) != u"\\") folder += u"\\";
    path.Format(u"%s%s%s", folder.GetString(), m_strName.GetString(), DesignExtension());
  }
  DesignFile().RoadName = m_strName;
  // A road file that was not written must not pass for saved.
  if (SaveDesign(path) != 1) {
    design::Warn(this, u"线路文件保存失败！");
    return FALSE;
  }
  // The path is stored only after a successful save, so a failed first save leaves the item
  // without one.
  m_RoadItem.FilePath = path;
  return TRUE;
}

BOOL CRoadEntryDlg::ComputedOr(const char16_t* refusal) {
  if (SaveAndCompute()) return TRUE;
  design::Warn(this, refusal);
  return FALSE;
}

void CRoadEntryDlg::OnOK() {
  if (SaveAndCompute()) EndDialog(IDOK);
}

void CRoadEntryDlg::ShowPoints(BOOL computed) {
  // The points come from the computed road file, so the road is saved and computed first.
  if (!SaveAndCompute()) return;
  design::ShowRoadPoints(this, m_List, m_RoadItem.FilePath, computed);
  UpdateData(FALSE);
}

void CRoadEntryDlg::OnListKeyPoints() { ShowPoints(FALSE); }

void CRoadEntryDlg::OnListComputedPoints() { ShowPoints(TRUE); }

void CRoadEntryDlg::OnMap() {
  if (!SaveAndCompute()) return;
  CInputRoadMapDlg map(this);
  // The preview reads the ".TDFE" file named after the road file.
  map.LoadRoad(m_RoadItem.FilePath + u".TDFE");
  map.DoModal();
}

void CRoadEntryDlg::OnExportRoadFile() {
  if (!ComputedOr(u"线路计算错误，不能导出！")) return;
  // Saves again through SaveDesign, this time into the path the user picks.
  design::ExportRoadFile(this, DesignExtension(), [this](CString path) { return SaveDesign(path); });
}

void CRoadEntryDlg::OnExportCoordinates() {
  if (!ComputedOr(u"线路计算错误，不能导出坐标数据！")) return;
  design::ExportRoadCoordinates(this, DesignFile(), m_Road, FALSE);
}

void CRoadEntryDlg::OnAddStake() {
  if (!ComputedOr(u"线路计算错误，不能加桩！")) return;
  design::AddRoadStake(this, m_Road, m_strName);
}

void CRoadEntryDlg::ExchangeElementControls(CDataExchange* dx, CWnd& add, CWnd& exportButton, CWnd& startMileageEdit,
                                            double& startMileage) {
  DDX_Control(dx, 1128, m_List);
  DDX_Control(dx, 1062, add);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1024, exportButton);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1007, startMileageEdit);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1007, startMileage);
  // The radio group starting at 1211 sets m_nListMode to the index of the checked button.
  DDX_Radio(dx, 1211, m_nListMode);
}

void CRoadEntryDlg::StartElementDialog(const CRoadDesignFile& design, double& startMileage) {
  design::SetIcons(m_btnOK, m_btnCancel);
  m_ImageList.Create(IDB_CURVE_TYPES, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  m_List.SetExtendedStyle(0x39);
  m_strName = design.RoadName;
  // The name and start station come from the design; they reach the controls with the next
  // UpdateData(FALSE).
  startMileage = design.StartMileage;
}
