/*
 * Runs the add-stake dialog in two modes chosen by the radio group starting at 1027: mode 0 takes
 * mileage, offset and deflection from the edits, and mode 1 takes a point from the
 * coordinate-entry dialog. EnableForMode keeps the edits, the point button and OK in line with
 * Values.Mode and Values.PointSet after each switch or entry. OnOK rejects a negative offset in
 * mode 0 only. The protected constructor lets the road variant run the same code on its own
 * template.
 */
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"

#include "coordsys/InputCoordinateDlg.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CWork_Stakeout_Line_AddStakeDlg, CDialog)
  ON_BN_CLICKED(1027, OnModeMileage)
  ON_BN_CLICKED(1134, OnModePoint)
  ON_BN_CLICKED(1063, OnPoint)
END_MESSAGE_MAP()

CWork_Stakeout_Line_AddStakeDlg::CWork_Stakeout_Line_AddStakeDlg(CWnd* parent)
    : CWork_Stakeout_Line_AddStakeDlg(IDD_WORK_STAKEOUT_LINE_ADDSTAKE, parent) {}

// Both constructors end here, so either template registers the stakeout dialogs before it is
// created.
CWork_Stakeout_Line_AddStakeDlg::CWork_Stakeout_Line_AddStakeDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Line_AddStakeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1063, m_btnPoint);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1418, m_editOffset);
  DDX_Control(dx, 1422, m_editDeflection);
  // DDX_Radio counts from the group's first button, so 1027 gives mode 0 and 1134 mode 1, matching
  // OnModeMileage and OnModePoint.
  DDX_Radio(dx, 1027, Values.Mode);
  // A mileage or offset that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1136, Values.Mileage);
  DDX_Text(dx, 1418, Values.Offset);
  DDX_Text(dx, 1422, Values.Deflection);
}

BOOL CWork_Stakeout_Line_AddStakeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnPoint.SetIcon(185, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnPoint.EnableWindow(FALSE);
  UpdateData(FALSE);
  // This sets the final enabled state from Values.Mode, so a caller that presets mode 1 with a
  // point gets the point button and OK enabled.
  EnableForMode();
  return TRUE;
}

void CWork_Stakeout_Line_AddStakeDlg::EnableForMode() {
  const BOOL byMileage = Values.Mode == 0;
  m_editMileage.EnableWindow(byMileage);
  m_editOffset.EnableWindow(byMileage);
  m_editDeflection.EnableWindow(byMileage);
  m_btnPoint.EnableWindow(!byMileage);
  // In point mode OK stays disabled until a point has been entered.
  m_btnOK.EnableWindow(byMileage || Values.PointSet);
}

void CWork_Stakeout_Line_AddStakeDlg::OnModeMileage() {
  // Reading the controls first keeps what was typed; if a number fails to parse, the mode is left
  // as it was.
  if (!UpdateData(TRUE)) return;
  Values.Mode = 0;
  EnableForMode();
  UpdateData(FALSE);
}

void CWork_Stakeout_Line_AddStakeDlg::OnModePoint() {
  if (!UpdateData(TRUE)) return;
  Values.Mode = 1;
  EnableForMode();
  UpdateData(FALSE);
}

void CWork_Stakeout_Line_AddStakeDlg::OnPoint() {
  if (!UpdateData(TRUE)) return;
  CInputCoordinateDlg entry(this);
  entry.SetCoordinateType(0);
  // Reopening the entry shows the previous point so it can be edited rather than retyped.
  if (Values.PointSet)
    entry.SetCoordinate(Values.Point.Name, Values.Point.Coord.x, Values.Point.Coord.y, Values.Point.Coord.h);
  if (entry.DoModal() == IDOK) {
    const InputCoordinate c = entry.GetCoordinate();
    Values.Point.Name = c.Name;
    Values.Point.Coord = xyhCoord{c.x, c.y, c.h};
    Values.PointSet = 1;
    CString text;
    text.Format(u"(%.4f, %.4f)", c.x, c.y);
    m_btnPoint.SetWindowText(text);
    m_btnPoint.SetIcon(184, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  }
  // On cancel nothing changes, so OK stays enabled only if a point was already set.
  m_btnOK.EnableWindow(Values.PointSet ? TRUE : FALSE);
  UpdateData(FALSE);
}

void CWork_Stakeout_Line_AddStakeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The offset is checked only in mode 0: an offset of -2.5 there warns and returns focus to the
  // edit, while in mode 1 the offset is not checked.
  if (Values.Mode == 0 && Values.Offset < 0) {
    MessageBox(u"偏距不能为负，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editOffset.SetFocus();
    return;
  }
  EndDialog(IDOK);
}
