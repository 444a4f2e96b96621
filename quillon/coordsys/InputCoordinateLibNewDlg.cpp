/*
 * Edits m_Point in three text fields whose meaning depends on the coordinate type: north, east and
 * height for type 0, and latitude, longitude and altitude for type 1. OnInitDialog formats the
 * point into the fields and fills the two type lists together with m_CoordinateTypeValues and
 * m_PointTypeValues, which map a list index to a type value. SelectedValue does that mapping, and
 * OnOK stores the parsed fields back into m_Point before IDOK.
 */
#include "coordsys/InputCoordinateLibNewDlg.h"

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/InputAngleDlg.h"
#include "res/CoordinateLibraryDialogs.h"

BEGIN_MESSAGE_MAP(CInputCoordinateLibNewDlg, CDialog)
  ON_CBN_SELCHANGE(1057, OnCoordinateTypeChanged)
  ON_BN_CLICKED(1013, OnAngleX)
  ON_BN_CLICKED(1014, OnAngleY)
END_MESSAGE_MAP()

namespace {
// Indexed by point type value 0-6.
const char16_t* const kPointTypeNames[7] = {u"辅助点", u"测量点", u"控制点", u"输入点",
                                            u"计算点", u"放样点", u"屏幕点"};
// What the template's point type list holds.
constexpr int kNewPointTypes[4] = {POINTTYPE_ASSISTANT, POINTTYPE_CONTROL, POINTTYPE_INPUT, POINTTYPE_STAKEOUT};
}  // namespace

CInputCoordinateLibNewDlg::CInputCoordinateLibNewDlg(CWnd* parent) : CDialog(IDD_INPUT_COORDINATE_LIB_NEW, parent) {
  RegisterCoordinateLibraryDialogs();
}

void CInputCoordinateLibNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1156, m_editCode);
  DDX_Control(dx, 1117, m_editX);
  DDX_Control(dx, 1210, m_editY);
  DDX_Control(dx, 1036, m_editH);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1117, m_strX);
  DDX_Text(dx, 1210, m_strY);
  DDX_Text(dx, 1036, m_strH);
  DDX_Text(dx, 1156, m_strCode);
  DDX_CBIndex(dx, 1057, m_nCoordinateType);
  DDX_CBIndex(dx, 1058, m_nPointType);
}

// Type 1 is geodetic: the labels switch, and the angle buttons are enabled only then.
void CInputCoordinateLibNewDlg::ShowLabels(int coordinateType) {
  const BOOL geodetic = coordinateType == 1;
  SetDlgItemText(1059, geodetic ? u"纬度:" : u"坐标x:");
  SetDlgItemText(1060, geodetic ? u"经度:" : u"坐标y:");
  SetDlgItemText(1061, geodetic ? u"高程:" : u"坐标h:");
  GetDlgItem(1013)->EnableWindow(geodetic);
  GetDlgItem(1014)->EnableWindow(geodetic);
}

// An index outside the list, such as -1 with nothing selected, gives the fallback.
int CInputCoordinateLibNewDlg::SelectedValue(const CArray<int, int>& values, int index, int fallback) const {
  return index >= 0 && index < values.GetSize() ? values[index] : fallback;
}

BOOL CInputCoordinateLibNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  m_strName = m_Point.NAME;
  m_strCode = m_Point.CODE;
  if (m_Point.CoordinateType == 1) {
    // Geodetic angles are shown in packed DMS with six decimals, lengths with four.
    m_strX = AngleToString(m_Point.Latitude, ANGLE_FORMAT_PACKED_DMS, 6);
    m_strY = AngleToString(m_Point.Longitude, ANGLE_FORMAT_PACKED_DMS, 6);
    m_strH.Format(u"%.4f", m_Point.Altitude);
  } else {
    m_strX.Format(u"%.4f", m_Point.North);
    m_strY.Format(u"%.4f", m_Point.East);
    m_strH.Format(u"%.4f", m_Point.Height);
  }
  m_nCoordinateType = m_Point.CoordinateType;
  m_nPointType = m_Point.PointType;
  CComboBox* coordinateTypes = static_cast<CComboBox*>(GetDlgItem(1057));
  CComboBox* pointTypes = static_cast<CComboBox*>(GetDlgItem(1058));
  m_CoordinateTypeValues.RemoveAll();
  m_PointTypeValues.RemoveAll();
  coordinateTypes->ResetContent();
  // With fixed types, both lists hold every type so that each index equals its value, and both
  // lists stay disabled.
  if (m_bFixedType) {
    coordinateTypes->AddString(u"地方坐标");
    coordinateTypes->AddString(u"大地坐标");
    m_CoordinateTypeValues.Add(0);
    m_CoordinateTypeValues.Add(1);
    pointTypes->ResetContent();
    for (int type = 0; type < 7; ++type) {
      pointTypes->AddString(kPointTypeNames[type]);
      m_PointTypeValues.Add(type);
    }
    coordinateTypes->EnableWindow(FALSE);
    pointTypes->EnableWindow(FALSE);
    ShowLabels(m_Point.CoordinateType);
    const int type = m_Point.PointType;
    // Survey and control points cannot be edited at all; a calculated point keeps its coordinates
    // but may be renamed and recoded.
    if (type == POINTTYPE_SURVEY || type == POINTTYPE_CONTROL) {
      for (int id : {1006, 1117, 1210, 1036, 1156}) GetDlgItem(id)->EnableWindow(FALSE);
    } else if (type == POINTTYPE_CALCULATE) {
      for (int id : {1117, 1210, 1036}) GetDlgItem(id)->EnableWindow(FALSE);
    }
  } else {
    if (m_bAllowPlane) {
      coordinateTypes->AddString(u"地方坐标");
      m_CoordinateTypeValues.Add(0);
    }
    if (m_bAllowGeodetic) {
      coordinateTypes->AddString(u"大地坐标");
      m_CoordinateTypeValues.Add(1);
    }
    // With no coordinate type allowed, the dialog returns before UpdateData(FALSE), so the fields
    // stay unfilled.
    if (m_CoordinateTypeValues.IsEmpty()) {
      MessageBox(u"坐标类型为空，请重新设置！", u"Error", MB_OK | MB_ICONSTOP);
      return TRUE;
    }
    // A new point starts with the first allowed type, so type 1 when only geodetic is offered.
    m_nCoordinateType = 0;
    ShowLabels(m_CoordinateTypeValues[0]);
    // The point type list is not refilled here; the index maps through kNewPointTypes, so index 3
    // gives POINTTYPE_STAKEOUT and index 4 or above gives POINTTYPE_INPUT.
    for (int type : kNewPointTypes) m_PointTypeValues.Add(type);
    // The list keeps the position equal to the point's type, whatever entry
    // stands there.
  }
  UpdateData(FALSE);
  return TRUE;
}

void CInputCoordinateLibNewDlg::OnCoordinateTypeChanged() {
  // Reads the new list index; the mapped type, not the index, picks the labels.
  UpdateData(TRUE);
  ShowLabels(SelectedValue(m_CoordinateTypeValues, m_nCoordinateType, 0));
}

// Enabled only for a geodetic point, by ShowLabels.
void CInputCoordinateLibNewDlg::OnAngleX() { CInputAngleDlg::EditOwnerText(*this, m_strX); }
void CInputCoordinateLibNewDlg::OnAngleY() { CInputAngleDlg::EditOwnerText(*this, m_strY); }

void CInputCoordinateLibNewDlg::OnOK() {
  UpdateData(TRUE);
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    MessageBox(u"点名不能为空，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItem(1006)->SetFocus();
    return;
  }
  // X and Y must be filled; an empty H reads as 0, and the code is stored untrimmed.
  m_strX.Trim();
  m_strY.Trim();
  if (m_strX.IsEmpty() || m_strY.IsEmpty()) {
    MessageBox(u"坐标不完整，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    GetDlgItem(m_strX.IsEmpty() ? 1117 : 1210)->SetFocus();
    return;
  }
  m_Point.NAME = m_strName;
  m_Point.CODE = m_strCode;
  // A fixed-type point keeps its types from m_Point.
  if (!m_bFixedType) {
    m_Point.CoordinateType = SelectedValue(m_CoordinateTypeValues, m_nCoordinateType, 0);
    m_Point.PointType = SelectedValue(m_PointTypeValues, m_nPointType, POINTTYPE_INPUT);
  }
  // Latitude and longitude are parsed as packed DMS, as OnInitDialog wrote them; the height is
  // always a decimal.
  if (m_Point.CoordinateType == 1) {
    m_Point.Latitude = StringToAngle(m_strX, ANGLE_FORMAT_PACKED_DMS);
    m_Point.Longitude = StringToAngle(m_strY, ANGLE_FORMAT_PACKED_DMS);
    m_Point.Altitude = _tstof(m_strH);
  } else {
    m_Point.North = _tstof(m_strX);
    m_Point.East = _tstof(m_strY);
    m_Point.Height = _tstof(m_strH);
  }
  EndDialog(IDOK);
}
