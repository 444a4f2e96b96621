/*
 * Builds Road_LineElement records for a road from the dialog fields, in the entry mode the caller
 * sets in m_nEntryMode. The line/arc/spiral radios switch which boxes are enabled and clear the
 * radius fields. The infinite checkboxes stand for a radius of -1. OnOK fills m_arrElements with
 * one element, or in modes 0 and 4 with a type 1 start element first. In modes 2 and 4 it also
 * writes the result back to m_Element.
 */
#include "design/InputCurveNewElementDlg.h"

#include <cmath>

#include "design/DesignDialogHelpers.h"
#include "res/RoadDialogs.h"

BEGIN_MESSAGE_MAP(CInputCurveNewElementDlg, CDialog)
  ON_BN_CLICKED(1133, OnLine)
  ON_BN_CLICKED(1134, OnArc)
  ON_BN_CLICKED(1053, OnSpiral)
  ON_BN_CLICKED(1042, OnStartInfinite)
  ON_BN_CLICKED(1065, OnEndInfinite)
END_MESSAGE_MAP()

CInputCurveNewElementDlg::CInputCurveNewElementDlg(CWnd* parent) : CDialog(IDD_INPUT_CURVE_NEW_ELEMENT, parent) {
  RegisterRoadDialogs();
}

void CInputCurveNewElementDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1143, m_editX);
  DDX_Control(dx, 1144, m_editY);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1126, m_editAzimuth);
  DDX_Control(dx, 1180, m_editStartRadius);
  DDX_Control(dx, 1181, m_editEndRadius);
  DDX_Control(dx, 1125, m_editLength);
  DDX_Radio(dx, 1133, m_nLineType);
  DDX_Text(dx, 1143, m_dX);
  DDX_Text(dx, 1144, m_dY);
  DDX_Text(dx, 1136, m_dMileage);
  DDX_Text(dx, 1126, m_dAzimuth);
  DDX_Text(dx, 1180, m_dStartRadius);
  DDX_Check(dx, 1042, m_bStartInfinite);
  DDX_Text(dx, 1181, m_dEndRadius);
  DDX_Check(dx, 1065, m_bEndInfinite);
  DDX_Text(dx, 1125, m_dLength);
  DDX_CBIndex(dx, 1183, m_nDirection);
}

// Skips ids with no control in the template instead of failing.
void CInputCurveNewElementDlg::Enable(int id, BOOL on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

// The radius boxes of an arc or spiral: "∞" for -1, else the size.
void CInputCurveNewElementDlg::ShowRadii(const Road_LineElement& e) {
  m_bStartInfinite = e.StartRadius == -1.0;
  // Only the magnitude is shown because the side is kept in Direction: -250 shows as 250.
  m_dStartRadius = m_bStartInfinite ? 0.0 : std::fabs(e.StartRadius);
  m_bEndInfinite = e.EndRadius == -1.0;
  m_dEndRadius = m_bEndInfinite ? 0.0 : std::fabs(e.EndRadius);
}

namespace {
// Element type 3 maps to radio 1 (arc) and 4 to radio 2 (spiral); every other type, line type 2
// included, maps to radio 0.
int LineTypeOf(int type) { return type == 3 ? 1 : type == 4 ? 2 : 0; }
}  // namespace

BOOL CInputCurveNewElementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  // Start point, mileage and azimuth are editable only when the start point is entered (mode 0).
  // Radius, infinite and direction controls start disabled to match the line radio.
  if (m_nEntryMode == 0 || m_nEntryMode == 1) {
    const BOOL start = m_nEntryMode == 0;
    for (int id : {1143, 1144, 1136, 1126}) Enable(id, start);
    for (int id : {1180, 1181, 1042, 1065, 1183}) Enable(id, FALSE);
  } else if (m_nEntryMode == 4) {
    // Mode 4 fills every box from m_Element and leaves all controls enabled.
    m_nLineType = LineTypeOf(m_Element.Type);
    m_dX = m_Element.Point.Coord.x;
    m_dY = m_Element.Point.Coord.y;
    m_dMileage = m_Element.Mileage;
    m_dAzimuth = m_Element.Azimuth;
    m_dLength = m_Element.Length;
    if (m_nLineType != 0) {
      ShowRadii(m_Element);
      // A stored direction of -1 is shown as 0 (left) so the combo box gets a valid index.
      m_nDirection = m_Element.Direction < 0 ? 0 : m_Element.Direction;
    }
  } else if (m_nEntryMode == 2) {
    for (int id : {1143, 1144, 1136, 1126}) Enable(id, FALSE);
    m_nLineType = LineTypeOf(m_Element.Type);
    // The radio value must reach the control first. OnLine/OnArc/OnSpiral read it back and return
    // unless it matches their type. They also clear the radius fields, which is why the element's
    // values are loaded after the call.
    UpdateData(FALSE);
    if (m_nLineType == 0) OnLine();
    else if (m_nLineType == 1) OnArc();
    else OnSpiral();
    if (m_nLineType == 0) m_dAzimuth = m_Element.Azimuth;
    if (m_nLineType == 1) {
      // Arc radii are shown as bare magnitudes; OnArc has just left the start-infinite box
      // unchecked.
      m_dStartRadius = std::fabs(m_Element.StartRadius);
      m_dEndRadius = std::fabs(m_Element.EndRadius);
    } else if (m_nLineType == 2) {
      ShowRadii(m_Element);
    }
    if (m_nLineType != 0) m_nDirection = m_Element.Direction < 0 ? 0 : m_Element.Direction;
    m_dLength = m_Element.Length;
  }
  // A checked infinite box keeps its radius box off; after OnArc the end box stays disabled
  // because m_bEndInfinite is 1.
  if (m_bStartInfinite) Enable(1180, FALSE);
  if (m_bEndInfinite) Enable(1181, FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CInputCurveNewElementDlg::OnLine() {
  // Ignore the click if validation fails or the line radio is not selected.
  if (!UpdateData(TRUE) || m_nLineType != 0) return;
  m_dStartRadius = m_dEndRadius = 0.0;
  for (int id : {1180, 1181, 1042, 1065, 1183}) Enable(id, FALSE);
  Enable(1125, TRUE);
  UpdateData(FALSE);
}

void CInputCurveNewElementDlg::OnArc() {
  if (!UpdateData(TRUE) || m_nLineType != 1) return;
  // An arc has a single radius: only the start radius is editable, and the end is forced infinite
  // and locked, because OnOK reads only m_dStartRadius for arcs.
  m_bStartInfinite = 0;
  m_dStartRadius = m_dEndRadius = 0.0;
  m_bEndInfinite = 1;
  for (int id : {1180, 1125, 1183}) Enable(id, TRUE);
  for (int id : {1181, 1042, 1065}) Enable(id, FALSE);
  UpdateData(FALSE);
}

void CInputCurveNewElementDlg::OnSpiral() {
  if (!UpdateData(TRUE) || m_nLineType != 2) return;
  // A spiral's two ends each take their own radius or the infinite flag.
  m_bStartInfinite = m_bEndInfinite = 0;
  m_dStartRadius = m_dEndRadius = 0.0;
  for (int id : {1180, 1181, 1042, 1065, 1125, 1183}) Enable(id, TRUE);
  UpdateData(FALSE);
}

void CInputCurveNewElementDlg::OnStartInfinite() {
  if (!UpdateData(TRUE)) return;
  // Checking the box clears the radius and disables it; unchecking re-enables it and keeps the
  // value 0.
  if (m_bStartInfinite) m_dStartRadius = 0.0;
  Enable(1180, !m_bStartInfinite);
  UpdateData(FALSE);
}

void CInputCurveNewElementDlg::OnEndInfinite() {
  if (!UpdateData(TRUE)) return;
  if (m_bEndInfinite) m_dEndRadius = 0.0;
  Enable(1181, !m_bEndInfinite);
  UpdateData(FALSE);
}

void CInputCurveNewElementDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Cleared on each OK so the array holds only this dialog's result.
  m_arrElements.RemoveAll();
  Road_LineElement element;
  const bool withStart = m_nEntryMode == 0 || m_nEntryMode == 4;
  if (withStart) {
    // The azimuth must lie in (0, 360]: due north is entered as 360, and 0 is rejected.
    if (m_dAzimuth <= 0.0 || m_dAzimuth > 360.0) {
      design::Warn(this, u"方位角输入有错！");
      return;
    }
    Road_LineElement start;
    start.Type = 1;
    start.Point.Coord.x = m_dX;
    start.Point.Coord.y = m_dY;
    start.Mileage = m_dMileage;
    start.Azimuth = m_dAzimuth;
    start.Length = std::fabs(m_dLength);
    start.StartRadius = start.EndRadius = -1.0;
    start.Direction = -1;
    m_arrElements.Add(start);
    // The entered element starts as a copy of the start element, keeping its point, mileage and
    // azimuth; the fields set below then overwrite it.
    element = start;
  }
  // Left (0) gives a negative radius and right a positive one: 300 to the left becomes -300.
  auto signedRadius = [this](double r) { return m_nDirection == 0 ? -std::fabs(r) : std::fabs(r); };
  element.Length = std::fabs(m_dLength);
  if (m_nLineType == 0) {
    element.Type = 2;
    element.Radius = 0.0;
    element.StartRadius = element.EndRadius = -1.0;
    element.Direction = -1;
  } else if (m_nLineType == 1) {
    // An infinite start gives -1 for all three radii.
    const double r = m_bStartInfinite ? -1.0 : signedRadius(m_dStartRadius);
    element.Type = 3;
    element.Radius = element.StartRadius = element.EndRadius = r;
    element.Direction = m_nDirection;
  } else {
    // At least one end of a spiral must be finite.
    if (m_bStartInfinite && m_bEndInfinite) {
      design::Warn(this, u"缓曲半径不能同时为无穷大！");
      return;
    }
    element.Type = 4;
    element.StartRadius = m_bStartInfinite ? -1.0 : signedRadius(m_dStartRadius);
    element.EndRadius = m_bEndInfinite ? -1.0 : signedRadius(m_dEndRadius);
    // The element's radius is the finite end. For example, start infinite and end 500 right gives
    // StartRadius -1, EndRadius 500, Radius 500. Start 400 left and end infinite gives -400, -1,
    // -400.
    element.Radius = m_bEndInfinite ? element.StartRadius : element.EndRadius;
    element.Direction = m_nDirection;
  }
  m_arrElements.Add(element);
  if (m_nEntryMode == 2 || m_nEntryMode == 4) m_Element = element;
  EndDialog(IDOK);
}
