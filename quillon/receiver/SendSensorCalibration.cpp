/*
 * Builds the receiver's text of the tilt calibration from the frame's positioning object and
 * uploads it. The calibration is first written to the project's Incline.cfg. The Norvo command
 * object then queues the parameter text, and the manager runs it under a modal progress dialog.
 */
#include "receiver/SendSensorCalibration.h"

#include "common/ProgressDlg.h"
#include "project/Project.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"
#include "shell/MainFrame.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

// One correction set becomes eight '@'-terminated fields: a through e with 12 decimals, then x0,
// y0 and z0 with 6.
CString CorrectionText(const Incline_MagneticCorrectParameter& p) {
  CString s;
  // The receiver's order, not the record's.
  s.Format(_T("%.12f@%.12f@%.12f@%.12f@%.12f@%.6f@%.6f@%.6f@"), p.a, p.b, p.c, p.d, p.e, p.x0, p.y0, p.z0);
  return s;
}

}  // namespace

// The order of concatenation fixes the layout: set A's eight fields, then set B's eight, then the
// three translation fields and the two bias angles, 21 in all.
CString SensorParameterText(const CInclineSensor_Position& incline) {
  const Incline_MagneticTranslationParameter t = incline.GetMagneticTranslationPar();
  CString translation, bias;
  translation.Format(_T("%.6f@%.6f@%.6f@"), t.dX, t.dY, t.dZ);
  bias.Format(_T("%.6f@%.6f@"), incline.GetMagneticBiasAngle_A(), incline.GetMagneticBiasAngle_B());
  return CorrectionText(incline.GetMagneticCorrectPar_A()) + CorrectionText(incline.GetMagneticCorrectPar_B()) +
         translation + bias;
}

void SendSensorCalibration() {
  if (!g_pMainFrame) return;
  CMainFrame& frame = *g_pMainFrame;
  const CString path = frame.m_Project.GetConfigPath() + _T("\\Incline.cfg");
  // Unsaved, the calibration would be gone when the project opens again;
  // the receiver still gets it.
  if (!frame.m_InclineSensor.ConfigSave(path))
    ::MessageBox(nullptr, u"传感器参数文件Incline.cfg保存失败！", u"Warning", MB_OK | MB_ICONWARNING);

  CProgressDlg progress;
  frame.m_GPSManage.Cmd_SetMessagepar(nullptr, WM_COMMAND_PROGRESS);
  auto* command = dynamic_cast<CGPSCommand_Norvo*>(frame.m_GPSManage.GetGPSCommand());
  // A receiver whose command object is not the Norvo kind gets nothing; the file saved above
  // stands, and no dialog opens.
  if (!command) return;
  command->Cmd_Set_SensorParameter(SensorParameterText(frame.m_InclineSensor), 1);
  frame.m_GPSManage.Cmd_Start(_T("设置传感器参数"));
  progress.m_bCloseWhenDone = FALSE;
  // Any close other than IDOK, cancel included, stops the running command sequence in the manager.
  if (progress.DoModal() != IDOK) frame.m_GPSManage.Cmd_Stop();
}
