/*
 * Turns a measured base antenna height into the antenna height of m_Antenna. The measure mode list
 * 1037, the model list 1039 and the measured height 1049 feed CalcAntennaHeight with the chosen
 * entry of m_AntennaList, and the result shows in 1038. m_Antenna is read once in OnInitDialog and
 * written in OnOK.
 */
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"

#include "common/GeometryHelpers.h"
#include "res/InputCoordinateDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputCoordinate_BaseAntennaDlg, CDialog)
  ON_EN_CHANGE(1049, OnMeasureHeightChanged)
  ON_CBN_SELCHANGE(1037, OnListChanged)
  ON_CBN_SELCHANGE(1039, OnListChanged)
END_MESSAGE_MAP()

CInputCoordinate_BaseAntennaDlg::CInputCoordinate_BaseAntennaDlg(CWnd* parent)
    : CDialog(IDD_INPUT_COORDINATE_BASE_ANTENNA, parent) {
  RegisterInputCoordinateDialogs();
  // Type, R, H, HL1, HL2 in metres.
  m_AntennaList.Add(AntennaData{u"R41", 0.093, 0.0, 0.0911, 0.0951});
  m_AntennaList.Add(AntennaData{u"R43", 0.0, 0.0, 0.0865, 0.0855});
}

void CInputCoordinate_BaseAntennaDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1049, m_editMeasureHeight);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1049, m_dMeasureHeight);
  DDX_Text(dx, 1038, m_dAntennaHeight);
  DDX_CBIndex(dx, 1037, m_nMeasureMode);
  DDX_CBIndex(dx, 1039, m_nAntennaType);
}

BOOL CInputCoordinate_BaseAntennaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  CComboBox* types = static_cast<CComboBox*>(GetDlgItem(1039));
  for (INT_PTR i = 0; i < m_AntennaList.GetSize(); ++i) types->AddString(m_AntennaList[i].Type);
  m_dMeasureHeight = m_Antenna.MeasureHeight;
  m_dAntennaHeight = m_Antenna.AntennaHeight;
  m_nMeasureMode = m_Antenna.MeasureMode;
  m_nAntennaType = m_Antenna.Type;
  // The lists first: showing the height tells the edit's change handler,
  // which reads the type from its list.
  static_cast<CComboBox*>(GetDlgItem(1037))->SetCurSel(m_nMeasureMode);
  types->SetCurSel(m_nAntennaType);
  UpdateData(FALSE);
  return TRUE;
}

// Reads only the edit and the model list; the measure mode is the one last exchanged by
// UpdateData.
void CInputCoordinate_BaseAntennaDlg::OnMeasureHeightChanged() {
  CString text;
  GetDlgItemText(1049, text);
  m_dMeasureHeight = _tstof(text);
  m_nAntennaType = static_cast<CComboBox*>(GetDlgItem(1039))->GetCurSel();
  // With no model selected (GetCurSel gives -1), the height shown stays the last one computed.
  if (IsValidType())
    m_dAntennaHeight = CalcAntennaHeight(m_AntennaList[m_nAntennaType], m_nMeasureMode, m_dMeasureHeight);
  CString height;
  // Shown with six decimals, for example 1.5 as 1.500000.
  height.Format(u"%.6f", m_dAntennaHeight);
  SetDlgItemText(1038, height);
}

void CInputCoordinate_BaseAntennaDlg::OnListChanged() {
  // Reads every field, recomputes, and writes all of them back, which redraws 1038.
  UpdateData(TRUE);
  if (IsValidType())
    m_dAntennaHeight = CalcAntennaHeight(m_AntennaList[m_nAntennaType], m_nMeasureMode, m_dMeasureHeight);
  UpdateData(FALSE);
}

void CInputCoordinate_BaseAntennaDlg::OnOK() {
  UpdateData(TRUE);
  // Height and mode are stored before the model check, so they stay in m_Antenna even when OK is
  // refused and the dialog stays open.
  m_Antenna.MeasureHeight = m_dMeasureHeight;
  m_Antenna.MeasureMode = m_nMeasureMode;
  if (!IsValidType()) {
    MessageBox(u"请选择适当的天线类型！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_Antenna.Type = m_nAntennaType;
  // Recomputed here rather than taken from the shown text.
  m_Antenna.AntennaHeight = CalcAntennaHeight(m_AntennaList[m_nAntennaType], m_nMeasureMode, m_dMeasureHeight);
  EndDialog(IDOK);
}
