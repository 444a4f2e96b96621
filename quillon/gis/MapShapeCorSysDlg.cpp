/*
 * Implements the two coordinate system dialogs. Each works on copies that the caller sets with
 * Set* before DoModal and reads with Get* after IDOK. The ellipsoid dialog lists the shared
 * ellipsoid table. Its last row stands for a typed-in ellipsoid, with the axis and flattening
 * boxes enabled. The projection button opens the second dialog on m_Projection and takes its
 * result only on IDOK. Numbers are read from text with MapLenientNumber, so bad input becomes 0
 * rather than an error.
 */
#include "gis/MapShapeCorSysDlg.h"

#include <cstdlib>

#include "common/AngleText.h"
#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

// strtod reads the longest leading number and ignores the rest. For example, "12.5m" gives 12.5,
// while "abc" and an empty box give 0.
double MapLenientNumber(const CString& text) {
  const std::string s = text.ToUtf8();
  return std::strtod(s.c_str(), nullptr);
}

// ---------------------------------------------------------------- ellipsoid

IMPLEMENT_DYNAMIC(CMapShapeCorSysDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapShapeCorSysDlg, CDialog)
ON_CBN_SELCHANGE(1107, OnEllipsoidChange)
ON_BN_CLICKED(1020, OnProjection)
END_MESSAGE_MAP()

CMapShapeCorSysDlg::CMapShapeCorSysDlg(CWnd* parent) : CDialog(IDD_MAP_SHAPE_CORSYS, parent) {
  RegisterMapLayerDialogs();
}

void CMapShapeCorSysDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1107, m_comboEllipsoid);
  DDX_Control(dx, 1108, m_editAxis);
  DDX_Control(dx, 1109, m_editFlattening);
  DDX_Control(dx, 1020, m_btnProjection);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1108, m_strAxis);
  DDX_Text(dx, 1109, m_strFlattening);
  DDX_Text(dx, 1003, m_strCoordinateSystemName);
}

void CMapShapeCorSysDlg::EnableValues(BOOL enable) {
  m_editAxis.EnableWindow(enable);
  m_editFlattening.EnableWindow(enable);
}

BOOL CMapShapeCorSysDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  BuildEllipsoidTable(m_EllipsoidArray);
  for (INT_PTR i = 0; i < m_EllipsoidArray.GetSize(); ++i) m_comboEllipsoid.AddString(m_EllipsoidArray[i].Name);
  // The name has to be the row's own: a stored alias is another name here.
  const int row =
      ShownEllipsoidName(m_Ellipsoid.Name) == m_Ellipsoid.Name ? FindEllipsoid(m_EllipsoidArray, m_Ellipsoid) : -1;
  m_comboEllipsoid.SetCurSel(row >= 0 ? row : kEllipsoidCount - 1);
  EnableValues(row < 0);
  // At opening, the axis is shown with four decimals. Choosing a table row below formats it with
  // three.
  m_strAxis.Format(u"%.4f", m_Ellipsoid.Axis);
  m_strFlattening.Format(u"%.10f", m_Ellipsoid.ReciprocalofFlatRate);
  UpdateData(FALSE);
  return TRUE;
}

void CMapShapeCorSysDlg::OnEllipsoidChange() {
  UpdateData(TRUE);
  const int sel = m_comboEllipsoid.GetCurSel();
  if (sel < 0 || sel >= m_EllipsoidArray.GetSize()) return;
  // m_Ellipsoid takes the table row even for the typed-in entry. OnOK then overwrites its name and
  // values from the combo and the boxes.
  m_Ellipsoid = m_EllipsoidArray[sel];
  if (sel == kEllipsoidCount - 1) {
    // For the typed-in row, UpdateData(FALSE) is skipped so the user's texts are not replaced.
    EnableValues(TRUE);  // typed in: the boxes keep their texts
    return;
  }
  EnableValues(FALSE);
  m_strAxis.Format(u"%.3f", m_Ellipsoid.Axis);
  m_strFlattening.Format(u"%.10f", m_Ellipsoid.ReciprocalofFlatRate);
  UpdateData(FALSE);
}

void CMapShapeCorSysDlg::OnProjection() {
  CMapShapeCorSysProjectionDlg dlg(this);
  dlg.SetProjection(m_Projection);
  if (dlg.DoModal() == IDOK) m_Projection = dlg.GetProjection();
}

void CMapShapeCorSysDlg::OnOK() {
  UpdateData(TRUE);
  const int sel = m_comboEllipsoid.GetCurSel();
  if (sel >= 0 && sel < m_comboEllipsoid.GetCount()) {
    // The name is taken from the combo text, and axis and flattening always from the boxes. For a
    // table row the boxes hold that row's formatted values.
    m_comboEllipsoid.GetLBText(sel, m_Ellipsoid.Name);
    m_Ellipsoid.Axis = MapLenientNumber(m_strAxis);
    m_Ellipsoid.ReciprocalofFlatRate = MapLenientNumber(m_strFlattening);
  }
  CDialog::OnOK();
}

// ---------------------------------------------------------------- projection

IMPLEMENT_DYNAMIC(CMapShapeCorSysProjectionDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapShapeCorSysProjectionDlg, CDialog)
ON_CBN_SELCHANGE(1110, OnKindChange)
END_MESSAGE_MAP()

namespace {
// Combo index = Type + 1, so Type -1 is index 0 and Type 1 is kUtm.
constexpr int kNoProjection = 0;  // kind index of "无投影"
constexpr int kUtm = 2;           // kind index of "UTM投影"
// Degrees per radian, 180/π.
constexpr double kRadToDeg = 57.29577951308232;
// Edit i (0..7 for 1111..1118) holds an angle.
bool IsAngle(int i) { return i == 0 || i >= 5; }
}  // namespace

CMapShapeCorSysProjectionDlg::CMapShapeCorSysProjectionDlg(CWnd* parent)
    : CDialog(IDD_MAP_SHAPE_CORSYS_PROJECTION, parent) {
  RegisterMapLayerDialogs();
}

void CMapShapeCorSysProjectionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, 1110, m_nKind);
  for (int i = 0; i < 8; ++i) {
    DDX_Control(dx, 1111 + i, m_edit[i]);
    DDX_Text(dx, 1111 + i, m_strText[i]);
  }
}

void CMapShapeCorSysProjectionDlg::EnableEdits() {
  const BOOL any = m_nKind != kNoProjection;
  // No projection disables every box.
  for (int i = 0; i < 8; ++i) m_edit[i].EnableWindow(any);
  // The reference latitude belongs to the kinds from transverse Mercator on.
  m_edit[5].EnableWindow(m_nKind - 1 >= 2);
}

BOOL CMapShapeCorSysProjectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_ProjectParameter& p = m_Projection;
  m_nKind = p.Type + 1;
  const double values[8] = {p.CentralMeridian,   p.Tx,        p.Ty,       p.TK, p.ProjectionHeight,
                            p.ReferenceLatitude, p.Parallel1, p.Parallel2};
  // Angle slots have no format because they take the AngleToString branch.
  const char16_t* formats[8] = {nullptr, u"%.6f", u"%.6f", u"%.10f", u"%.6f", nullptr, nullptr, nullptr};
  for (int i = 0; i < 8; ++i) {
    // Angles as packed degrees with six decimals of seconds, rounded to them.
    if (IsAngle(i))
      m_strText[i] = AngleToString(values[i] * kRadToDeg, ANGLE_FORMAT_PACKED_DMS, 6);
    else
      m_strText[i].Format(formats[i], values[i]);
  }
  EnableEdits();
  UpdateData(FALSE);
  return TRUE;
}

void CMapShapeCorSysProjectionDlg::OnKindChange() {
  UpdateData(TRUE);
  EnableEdits();
  // Changing the kind resets the scale box: 0.9996 for UTM, 1 for any other kind. A typed scale is
  // lost.
  m_strText[3] = m_nKind == kUtm ? u"0.9996" : u"1";
  UpdateData(FALSE);
}

void CMapShapeCorSysProjectionDlg::OnOK() {
  UpdateData(TRUE);
  CoordinateSystem_ProjectParameter& p = m_Projection;
  p.Type = m_nKind - 1;
  double v[8];
  for (int i = 0; i < 8; ++i) {
    v[i] = MapLenientNumber(m_strText[i]);
    // Angle boxes hold packed degree text, which is parsed as a plain number first and then handed
    // to ConvertAngleDMS.
    if (IsAngle(i)) v[i] = ConvertAngleDMS(v[i], TRUE);
  }
  p.CentralMeridian = v[0];
  p.Tx = v[1];
  p.Ty = v[2];
  p.TK = v[3];
  p.ProjectionHeight = v[4];
  p.ReferenceLatitude = v[5];
  p.Parallel1 = v[6];
  p.Parallel2 = v[7];
  CDialog::OnOK();  // ReferenceLongitude has no box and keeps its value
}
