/*
 * Runs the base station's start page and its hand-base variant. OnInitDialog copies m_Base into
 * the controls, and the coordinate and antenna buttons are enabled only while the second
 * start-type radio is chosen. The coordinate and antenna dialogs convert between the ground mark's
 * height and the stored phase-centre height. SaveToConfig writes the controls back into m_Base and
 * then checks PDOP. The hand-base variant writes only the start type and the base ID.
 */
#include "receiver/DeviceModeBaseParDlg.h"

#include "common/GeometryHelpers.h"
#include "coordsys/InputCoordinateDlg.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "res/WorkingModeDialogs.h"

// Both start-type radios share one handler, and the buttons for 1028 and 1000 open the coordinate
// and antenna dialogs.
BEGIN_MESSAGE_MAP(CDeviceModeBaseParDlg, CDialog)
ON_BN_CLICKED(1076, OnStartType)
ON_BN_CLICKED(1077, OnStartType)
ON_BN_CLICKED(1028, OnBaseCoordinate)
ON_BN_CLICKED(1000, OnBaseAntenna)
END_MESSAGE_MAP()

CDeviceModeBaseParDlg::CDeviceModeBaseParDlg(CWnd* parent, UINT templateId)
    : CDialog(templateId ? templateId : IDD_DEVICE_MODE_BASE_PAR, parent) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeBaseParDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1043, m_editBaseId);
  DDX_Radio(dx, 1076, m_nStartType);
  DDX_Text(dx, 1043, m_strBaseId);
  // Only templates that have control 1039 exchange PDOP, delay and automatic start; the hand-base
  // template stops after the ID.
  if (!HasStartOptions()) return;
  DDX_Control(dx, 1039, m_editPDOP);
  DDX_Control(dx, 1042, m_editDelay);
  DDX_Text(dx, 1039, m_strPDOP);
  DDX_Text(dx, 1042, m_strDelay);
  DDX_Check(dx, 1033, m_nAutoStart);
}

BOOL CDeviceModeBaseParDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nStartType = m_Base.StartupType;
  m_strBaseId = m_Base.BaseSiteID;
  m_strPDOP.Format(_T("%.1f"), m_Base.PDOPThreshold);
  m_strDelay.Format(_T("%d"), m_Base.DelayStartup);
  m_nAutoStart = m_Base.AutoStartup;
  EnableCoordinateButtons();
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceModeBaseParDlg::EnableCoordinateButtons() {
  // Radio index 1 enables both buttons; index 0 disables them.
  GetDlgItem(1028)->EnableWindow(m_nStartType == 1);
  GetDlgItem(1000)->EnableWindow(m_nStartType == 1);
}

void CDeviceModeBaseParDlg::OnStartType() {
  // The radio is read first so that the buttons follow the new choice.
  UpdateData(TRUE);
  EnableCoordinateButtons();
}

// The coordinates are entered for the ground mark; the stored height is the
// antenna's phase centre above it.
void CDeviceModeBaseParDlg::OnBaseCoordinate() {
  // Reading the controls before the modal dialog and writing them back after it keeps any edits
  // the user has typed.
  UpdateData(TRUE);
  CInputCoordinateDlg dlg(this);
  dlg.SetCoordinateType(1);
  // The dialog shows the mark: with 105.2 stored and a 1.8 antenna it shows 103.4, and OK adds the
  // 1.8 back.
  dlg.SetCoordinate(CString(), m_Base.BLHCor.B, m_Base.BLHCor.L, m_Base.BLHCor.H - m_BaseAntenna.AntennaHeight);
  dlg.ShowBaseButton = 0;
  if (dlg.DoModal() == IDOK) {
    const InputCoordinate c = dlg.GetCoordinate();
    m_Base.BLHCor.B = c.x;
    m_Base.BLHCor.L = c.y;
    m_Base.BLHCor.H = c.h + m_BaseAntenna.AntennaHeight;
  }
  UpdateData(FALSE);
}

// A new antenna keeps the ground mark's height.
void CDeviceModeBaseParDlg::OnBaseAntenna() {
  CGPSSetting_AntennaDlg dlg(this);
  dlg.m_Antenna = m_BaseAntenna;
  dlg.m_AntennaModel = m_AntennaModel;
  // The antenna dialog opens with the height recomputed from the model, the measure mode and the
  // measured height.
  dlg.m_Antenna.AntennaHeight =
      CalcAntennaHeight(m_AntennaModel, m_BaseAntenna.MeasureMode, m_BaseAntenna.MeasureHeight);
  if (dlg.DoModal() != IDOK) return;
  // Keeps the mark fixed: 105.2 stored, old antenna 1.8, new 2.0 gives 105.4, so the mark stays
  // 103.4.
  m_Base.BLHCor.H = m_Base.BLHCor.H - m_BaseAntenna.AntennaHeight + dlg.m_Antenna.AntennaHeight;
  m_BaseAntenna = dlg.m_Antenna;
}

// Type 1 allows 0–31, types 2 and 3 allow 0–1023, and types 0 and 6 allow 0–4095; any other type
// has no range.
BOOL CDeviceModeBaseParDlg::BaseIdRange(int differentialType, int& low, int& high) {
  low = 0;
  switch (differentialType) {
    case 1:
      high = 31;
      return TRUE;
    case 2:
    case 3:
      high = 1023;
      return TRUE;
    case 0:
    case 6:
      high = 4095;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CDeviceModeBaseParDlg::SaveToConfig() {
  UpdateData(TRUE);
  m_Base.StartupType = m_nStartType;
  m_Base.BaseSiteID = m_strBaseId;
  m_Base.PDOPThreshold = _tstof(m_strPDOP);
  m_Base.DelayStartup = _ttoi(m_strDelay);
  m_Base.AutoStartup = m_nAutoStart;
  // The check has a 0.0001 tolerance, so 0.99995 passes and 0.9 is refused. The values are already
  // written to m_Base when it refuses.
  if (1.0 - m_Base.PDOPThreshold > 0.0001 || m_Base.PDOPThreshold - 99.9 > 0.0001) {
    MessageBox(u"PDOP的值应该在1.0－99.9之间，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editPDOP.SetFocus();
    return FALSE;
  }
  int low = 0, high = 0;
  const int id = _ttoi(m_strBaseId);
  // An out-of-range ID only warns and is kept. A non-numeric ID converts to 0, which lies inside
  // every range.
  if (BaseIdRange(m_Option.DifferentialType, low, high) && (id < low || id > high))
    MessageBox(u"基站ID超出范围！\r\n\r\n基站ID范围：\r\n        RTCM23: 0-1023\r\n        RTCM3: 0-4095\r\n       "
               u"RTCM3.2: 0-4095\r\n        CMR:0-31",
               u"Warning", MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}

CDeviceModeHandBaseParDlg::CDeviceModeHandBaseParDlg(CWnd* parent)
    : CDeviceModeBaseParDlg(parent, IDD_DEVICE_MODE_HANDBASE_PAR) {}

BOOL CDeviceModeHandBaseParDlg::SaveToConfig() {
  UpdateData(TRUE);
  m_Base.StartupType = m_nStartType;
  // An empty ID is stored as "0", and PDOP, delay and automatic start are left as they were.
  m_Base.BaseSiteID = m_strBaseId.IsEmpty() ? CString(_T("0")) : m_strBaseId;
  return TRUE;
}
