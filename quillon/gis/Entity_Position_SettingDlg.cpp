/*
 * Opens each setting the feature collection uses from its own button. The GIS condition and the
 * collection mode both go to the shared condition editor, which gets the map's collecting
 * smoother. The antenna goes to the receiver antenna dialog. The dialog holds no state of its own;
 * each change goes straight to the main frame's objects.
 */
#include "gis/Entity_Position_SettingDlg.h"

#include "common/GeometryHelpers.h"
#include "gis/Entity_PositionReadout.h"
#include "receiver/GPSConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CEntity_Position_SettingDlg, CDialog)
ON_BN_CLICKED(1013, OnCondition)
ON_BN_CLICKED(1014, OnMode)
ON_BN_CLICKED(1035, OnAntenna)
END_MESSAGE_MAP()

CEntity_Position_SettingDlg::CEntity_Position_SettingDlg(CWnd* parent) : CDialog(IDD_ENTITY_POSITION_SETTING, parent) {
  RegisterEntityPositionDialogs();
}

void CEntity_Position_SettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
}

BOOL CEntity_Position_SettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

// A collection running on the map takes the new condition at once.
void CEntity_Position_SettingDlg::OnCondition() {
  entitypos::EditGisCondition(this, FALSE, g_pMainFrame->m_pCollectSmooth);
}

void CEntity_Position_SettingDlg::OnMode() { entitypos::EditGisCondition(this, TRUE, g_pMainFrame->m_pCollectSmooth); }

void CEntity_Position_SettingDlg::OnAntenna() {
  CGPSConfig& config = g_pMainFrame->m_GPSConfig;
  const AntennaData model = entitypos::ReceiverAntennaModel();
  Config_Antenna antenna = config.GetAntenna();
  // The height is recomputed from the stored measure mode and measure height before editing, so
  // the antenna dialog starts from a value that matches the current receiver model. A cancelled
  // edit saves nothing.
  antenna.AntennaHeight = CalcAntennaHeight(model, antenna.MeasureMode, antenna.MeasureHeight);
  if (RunGPSSettingAntennaDlg(antenna, model) == IDOK) config.SetAntenna(antenna);
}
