/*
 * Edits the rover antenna height. CalcAntennaHeight turns the measure mode and measured height
 * into the phase-centre height using the owner's antenna model, and the result is shown in box
 * 1038. For receiver types other than 0 an external-antenna combo is offered, and its entry is
 * applied to the model before each computation. The mode, external and measured-height handlers
 * all recompute the shown height. SaveToConfig writes the mode, the measured height and the
 * computed height into m_Antenna. m_bFilling marks the page's own writes to the edit box so that
 * its change handler ignores them.
 */
#include "receiver/DeviceModeRoverAntennaDlg.h"

#include "common/GeometryHelpers.h"
#include "receiver/AntennaHeights.h"
#include "receiver/GPSConfig.h"
#include "receiver/ReceiverContext.h"
#include "res/WorkingModeDialogs.h"

BEGIN_MESSAGE_MAP(CDeviceModeRoverAntennaDlg, CDialog)
ON_CBN_SELCHANGE(1037, OnModeChanged)
ON_CBN_SELCHANGE(1201, OnExternalChanged)
ON_EN_CHANGE(1049, OnMeasuredHeightChanged)
END_MESSAGE_MAP()

CDeviceModeRoverAntennaDlg::CDeviceModeRoverAntennaDlg(CWnd* parent, UINT templateId)
    : CDialog(templateId ? templateId : IDD_DEVICE_MODE_ROVER_ANTENNA, parent) {
  RegisterWorkingModeDialogs();
  const ReceiverContext context = FrameReceiverContext();
  if (context.config) m_nInstrumentType = context.config->GetGPSParameter().InstrumentType;
}

void CDeviceModeRoverAntennaDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1201, m_comboExternal);
  DDX_Control(dx, 1049, m_editMeasureHeight);
  DDX_CBIndex(dx, 1037, m_nMeasureMode);
  // Set only while writing to the controls, because DDX_Text's write of the measured height raises
  // the edit box's change notification.
  m_bFilling = !dx->m_bSaveAndValidate;
  DDX_Text(dx, 1049, m_strMeasureHeight);
  if (!dx->m_bSaveAndValidate) {
    m_bFilling = false;
    CString shown;
    // %g drops trailing zeros, unlike the six decimals the typing handler shows.
    shown.Format(_T("%g"), m_dAntennaHeight);
    SetDlgItemText(1038, shown);
  }
}

BOOL CDeviceModeRoverAntennaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HasExternalAntenna()) {
    m_comboExternal.ResetContent();
    // A fresh page starts on the no-external entry.
    m_comboExternal.AddString(kNoExternalAntenna);
    m_comboExternal.AddString(kExternalAntennaModel);
    m_comboExternal.SetCurSel(0);
  } else {
    m_comboExternal.ShowWindow(SW_HIDE);
    GetDlgItem(1200)->ShowWindow(SW_HIDE);
  }
  m_nMeasureMode = m_Antenna.MeasureMode;
  m_strMeasureHeight.Format(_T("%g"), m_Antenna.MeasureHeight);
  // Starts from the owner's stored height rather than a recomputation; FillAntennaPage sets that
  // height beforehand.
  m_dAntennaHeight = ShownAntennaHeight(m_Antenna.AntennaHeight, false);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceModeRoverAntennaDlg::ApplyExternal() {
  CString entry;
  const int sel = m_comboExternal.GetCurSel();
  // With no selection an empty entry is passed.
  if (sel >= 0) m_comboExternal.GetLBText(sel, entry);
  ApplyExternalAntenna(m_AntennaModel, entry);
}

double CDeviceModeRoverAntennaDlg::Computed() const {
  // Non-numeric measured-height text reads as 0.
  return CalcAntennaHeight(m_AntennaModel, m_nMeasureMode, _tstof(m_strMeasureHeight));
}

void CDeviceModeRoverAntennaDlg::ReadControls() { UpdateData(TRUE); }

void CDeviceModeRoverAntennaDlg::ShowAntennaHeight(double height) {
  m_dAntennaHeight = height;
  // Rewrites every bound control, the measured height included, under m_bFilling.
  UpdateData(FALSE);
}

void CDeviceModeRoverAntennaDlg::OnModeChanged() {
  // The controls are read first so that Computed sees the new mode.
  ReadControls();
  if (HasExternalAntenna()) ApplyExternal();
  ShowAntennaHeight(ShownAntennaHeight(Computed(), true));
}

void CDeviceModeRoverAntennaDlg::OnExternalChanged() {
  ReadControls();
  ApplyExternal();
  ShowAntennaHeight(ShownAntennaHeight(Computed(), true));
}

// Typing shows the new height at once, with six decimals.
void CDeviceModeRoverAntennaDlg::OnMeasuredHeightChanged() {
  // Only the user's typing: the page's own writes into the box change nothing.
  if (!m_editMeasureHeight.GetSafeHwnd() || m_bFilling) return;
  if (HasExternalAntenna()) ApplyExternal();
  // Reads only this box; Computed uses m_nMeasureMode as last read by the other handlers or at
  // creation.
  m_editMeasureHeight.GetWindowText(m_strMeasureHeight);
  m_dAntennaHeight = ShownAntennaHeight(Computed(), false);
  CString text;
  text.Format(_T("%.6f"), m_dAntennaHeight);
  SetDlgItemText(1038, text);
}

BOOL CDeviceModeRoverAntennaDlg::SaveToConfig() {
  ReadControls();
  if (HasExternalAntenna()) ApplyExternal();
  m_Antenna.MeasureMode = m_nMeasureMode;
  m_Antenna.MeasureHeight = _tstof(m_strMeasureHeight);
  // Computed from the controls just read, with no range check.
  m_Antenna.AntennaHeight = Computed();
  return TRUE;
}
