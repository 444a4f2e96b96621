/*
 * Edits a copy of the static record. OnInitDialog turns m_Static into display strings and combo
 * indices. The two handlers recompute the antenna height from the model, the measure mode and the
 * measured height as the user edits. SaveToConfig turns the fields back into m_Static after a PDOP
 * check. The displayed antenna height is never read back; it is recomputed on save.
 */
#include "receiver/DeviceModeStaticParDlg.h"

#include "receiver/AntennaHeights.h"
#include "res/WorkingModeDialogs.h"

// Logging intervals in milliseconds, in combo order, so an index from DDX_CBIndex maps straight
// into this table.
const int CDeviceModeStaticParDlg::kIntervals[9] = {60000, 30000, 15000, 10000, 5000, 2000, 1000, 500, 200};

BEGIN_MESSAGE_MAP(CDeviceModeStaticParDlg, CDialog)
ON_CBN_SELCHANGE(1037, OnModeChanged)
ON_EN_CHANGE(1049, OnMeasuredHeightChanged)
END_MESSAGE_MAP()

CDeviceModeStaticParDlg::CDeviceModeStaticParDlg(CWnd* parent) : CDialog(IDD_DEVICE_MODE_STATIC_PAR, parent) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeStaticParDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1011, m_comboInterval);
  DDX_Control(dx, 1019, m_editPointName);
  DDX_Control(dx, 1039, m_editPDOP);
  DDX_Control(dx, 1071, m_editCutoff);
  DDX_Control(dx, 1049, m_editMeasureHeight);
  DDX_Text(dx, 1019, m_strPointName);
  DDX_Text(dx, 1039, m_strPDOP);
  DDX_Text(dx, 1071, m_strCutoff);
  DDX_CBIndex(dx, 1011, m_nInterval);
  DDX_Check(dx, 1010, m_nAutoRecord);
  DDX_CBIndex(dx, 1037, m_nMeasureMode);
  // Set while filling, so that the EN_CHANGE sent when the measured height is written into its box
  // is ignored by OnMeasuredHeightChanged. It is cleared right afterwards.
  m_bFilling = !dx->m_bSaveAndValidate;
  DDX_Text(dx, 1049, m_strMeasureHeight);
  if (!dx->m_bSaveAndValidate) {
    m_bFilling = false;
    CString shown;
    shown.Format(_T("%g"), m_dAntennaHeight);
    SetDlgItemText(1038, shown);
  }
}

CString CDeviceModeStaticParDlg::IntervalText(int ms) {
  CString text;
  // 60000 gives "60s" and 2000 gives "2s"; 1000 gives "1Hz" and 200 gives "5Hz". Values from 1 to
  // 49 ms, and negative values, give an empty string.
  if (ms > 1000)
    text.Format(_T("%ds"), ms / 1000);
  else if (ms >= 50)
    text.Format(_T("%dHz"), 1000 / ms);
  else if (ms == 0)
    text = _T("NO");
  return text;
}

CString CDeviceModeStaticParDlg::FourCharacterName(const CString& name) {
  // "AAAA01" becomes "AAAA", "P1" becomes "__P1", and an empty name becomes "____".
  if (name.GetLength() >= 4) return name.Left(4);
  CString padded = name;
  while (padded.GetLength() < 4) padded = _T("_") + padded;
  return padded;
}

BOOL CDeviceModeStaticParDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboInterval.ResetContent();
  // The combo is filled before UpdateData(FALSE) so that DDX_CBIndex has strings to select.
  for (int ms : kIntervals) m_comboInterval.AddString(IntervalText(ms));
  m_strPointName = m_Static.PointName;
  m_strPDOP.Format(_T("%.1f"), m_Static.PDOPThreshold);
  m_strCutoff.Format(_T("%d"), m_Static.CutAngle);
  m_nAutoRecord = m_Static.AutoRecord;
  m_nInterval = -1;
  // A rate that is not in the table leaves -1, meaning no selection. The default rate of 1 is such
  // a case, and SaveToConfig then keeps the stored rate.
  for (int i = 0; i < 9; ++i)
    if (kIntervals[i] == m_Static.SampleRate) m_nInterval = i;
  m_nMeasureMode = m_Static.Antenna.MeasureMode;
  m_strMeasureHeight.Format(_T("%g"), m_Static.Antenna.MeasureHeight);
  m_dAntennaHeight = m_Static.Antenna.AntennaHeight;
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceModeStaticParDlg::OnModeChanged() {
  UpdateData(TRUE);
  // Reads every control first so the new mode and height are used, then writes them all back to
  // show the new antenna height.
  m_dAntennaHeight = CalcStaticAntennaHeight(m_AntennaModel, m_nMeasureMode, _tstof(m_strMeasureHeight));
  UpdateData(FALSE);
}

void CDeviceModeStaticParDlg::OnMeasuredHeightChanged() {
  // Only the user's typing: the page's own writes into the box change nothing.
  if (!m_editMeasureHeight.GetSafeHwnd() || m_bFilling) return;
  m_editMeasureHeight.GetWindowText(m_strMeasureHeight);
  m_dAntennaHeight = CalcStaticAntennaHeight(m_AntennaModel, m_nMeasureMode, _tstof(m_strMeasureHeight));
  CString text;
  text.Format(_T("%.6f"), m_dAntennaHeight);
  SetDlgItemText(1038, text);
}

BOOL CDeviceModeStaticParDlg::SaveToConfig() {
  UpdateData(TRUE);
  m_Static.PointName = FourCharacterName(m_strPointName);
  m_Static.PDOPThreshold = _tstof(m_strPDOP);
  m_Static.CutAngle = _ttoi(m_strCutoff);
  if (m_nInterval >= 0 && m_nInterval < 9) m_Static.SampleRate = kIntervals[m_nInterval];
  m_Static.AutoRecord = m_nAutoRecord;
  // Allows a 0.0001 tolerance at both ends: 1.0 and 99.9 pass, while 0.5 and 99.95 fail. Fields
  // assigned above stay changed in m_Static even on failure, but the antenna fields do not. The
  // owner copies m_Static only when TRUE is returned.
  if (1.0 - m_Static.PDOPThreshold > 0.0001 || m_Static.PDOPThreshold - 99.9 > 0.0001) {
    MessageBox(u"PDOP的值应该在1.0－99.9之间，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editPDOP.SetFocus();
    return FALSE;
  }
  m_Static.Antenna.MeasureMode = m_nMeasureMode;
  m_Static.Antenna.MeasureHeight = _tstof(m_strMeasureHeight);
  // The stored height is recomputed from the typed values rather than taken from the display.
  m_Static.Antenna.AntennaHeight = CalcStaticAntennaHeight(m_AntennaModel, m_nMeasureMode, m_Static.Antenna.MeasureHeight);
  return TRUE;
}
