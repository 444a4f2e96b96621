/*
 * Enters or edits one line. The start and end come from the coordinate dialog, and once both are
 * set ShowEnds derives the length and azimuth from them. Without an end point, OK builds the end
 * from the start, the typed azimuth in degrees and the length. m_nMode 1 fills the name and
 * mileage from m_Line and treats both ends as set, and only new entries are checked for ends and
 * length. After OK, m_Line carries the name, mileage and ends back to the caller.
 */
#include "design/InputLineLibraryNewDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/NameCheck.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/DesignDialogHelpers.h"
#include "platform/Numbers.h"
#include "res/LineDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputLineLibraryNewDlg, CDialog)
  ON_BN_CLICKED(1000, OnSetStart)
  ON_BN_CLICKED(1001, OnSetEnd)
END_MESSAGE_MAP()

CInputLineLibraryNewDlg::CInputLineLibraryNewDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {
  RegisterLineDialogs();
}

void CInputLineLibraryNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1219, m_editName);
  DDX_Control(dx, 1048, m_editMileage);
  DDX_Control(dx, 1230, m_editAzimuth);
  DDX_Control(dx, 1320, m_editLength);
  DDX_Control(dx, 1000, m_btnStart);
  DDX_Control(dx, 1001, m_btnEnd);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1219, m_strName);
  DDX_Text(dx, 1048, m_strStartMileage);
  DDX_Text(dx, 1230, m_strAzimuth);
  DDX_Text(dx, 1320, m_strLength);
}

// Writes only the member strings and the two buttons. Callers follow with UpdateData(FALSE) so the
// edit controls show the strings.
void CInputLineLibraryNewDlg::ShowEnds() {
  CString text;
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  if (m_bStartSet) {
    text.Format(u"%s(%.4f, %.4f)", m_Line.StartPointName, m_Line.Start.x, m_Line.Start.y);
    m_btnStart.SetWindowText(text);
    m_btnStart.SetIcon(184, cx, cy);
  }
  if (m_bEndSet) {
    text.Format(u"%s(%.4f, %.4f)", m_Line.EndPointName, m_Line.End.x, m_Line.End.y);
    m_btnEnd.SetWindowText(text);
    m_btnEnd.SetIcon(184, cx, cy);
  }
  // Only with both ends set are length and azimuth recomputed, and they overwrite whatever was
  // typed.
  if (m_bStartSet && m_bEndSet) {
    m_strLength.Format(u"%.3fm", LineLength(m_Line));
    m_strAzimuth = AngleToString(LineAzimuth(m_Line), m_nAzimuthFormat, 6);
  }
}

BOOL CInputLineLibraryNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnStart.SetIcon(185, cx, cy);
  m_btnEnd.SetIcon(185, cx, cy);
  if (m_nMode == 1) {
    SetWindowText(m_strEditCaption);
    m_strName = m_Line.Name;
    m_strStartMileage.Format(u"%.4f", m_Line.StartMileage);
    // An edited line is taken to have both ends, so its length and azimuth are shown from them.
    m_bStartSet = m_bEndSet = TRUE;
  }
  ShowEnds();
  UpdateData(FALSE);
  return TRUE;
}

// UpdateData(TRUE) comes first so typed text survives the UpdateData(FALSE) at the end, which
// rewrites every control from the members.
void CInputLineLibraryNewDlg::OnSetStart() {
  UpdateData(TRUE);
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(0);
  // The coordinate dialog is pre-filled only when a start already exists.
  if (m_bStartSet) dlg.SetCoordinate(m_Line.Name, m_Line.Start.x, m_Line.Start.y, m_Line.Start.h);
  if (dlg.DoModal() != IDOK) return;
  const InputCoordinate c = dlg.GetCoordinate();
  // The height is copied too, and a computed end takes it over.
  m_Line.Start = {c.x, c.y, c.h};
  m_Line.StartPointName = c.Name;
  m_bStartSet = TRUE;
  ShowEnds();
  UpdateData(FALSE);
}

void CInputLineLibraryNewDlg::OnSetEnd() {
  UpdateData(TRUE);
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(0);
  if (m_bEndSet) dlg.SetCoordinate(m_Line.Name, m_Line.End.x, m_Line.End.y, m_Line.End.h);
  if (dlg.DoModal() != IDOK) return;
  const InputCoordinate c = dlg.GetCoordinate();
  m_Line.End = {c.x, c.y, c.h};
  m_Line.EndPointName = c.Name;
  m_bEndSet = TRUE;
  ShowEnds();
  UpdateData(FALSE);
}

void CInputLineLibraryNewDlg::OnOK() {
  UpdateData(TRUE);
  // The trimmed name is what gets stored, so " A1 " is saved as "A1".
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    design::Warn(this, m_strEmptyNameText);
    GetDlgItem(1219)->SetFocus();
    return;
  }
  if (!CheckNameOrWarn(this, m_strName)) {
    GetDlgItem(1219)->SetFocus();
    return;
  }
  if (m_nMode == 0) {
    if (!m_bStartSet) {
      design::Warn(this, u"没有设置起点坐标，请设置！");
      return;
    }
    // Without an end point, an azimuth text that reads as a number above zero is accepted in its
    // place; a blank text or 0 is refused.
    if (!m_bEndSet && _tstof(m_strAzimuth) <= 0.0) {
      design::Warn(this, u"没有设置终点坐标，请设置！");
      return;
    }
    // _tstof reads the leading number, so "12.500m" written by ShowEnds counts as 12.5.
    if (_tstof(m_strLength) <= 0.0) {
      design::Warn(this, u"直线长度不能为零。");
      return;
    }
  }
  m_Line.Name = m_strName;
  m_Line.StartMileage = _tstof(m_strStartMileage);
  // Only for a line without an end point: a is the azimuth in radians, and the end is start +
  // L·(cos a, sin a). Azimuth 0 and length 10 from (100, 200) gives (110, 200), keeping the start
  // height.
  if (!m_bEndSet) {
    const double a = StringToAngle(m_strAzimuth, 0) * 3.14159265358979323846 / 180.0;
    const double L = _tstof(m_strLength);
    m_Line.End = {m_Line.Start.x + L * std::cos(a), m_Line.Start.y + L * std::sin(a), m_Line.Start.h};
  }
  EndDialog(IDOK);
}
