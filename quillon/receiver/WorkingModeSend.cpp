/*
 * Queues the Norvo commands for a static, base or rover mode, adds the satellite-system command
 * when needed and starts the sequence under a modal progress dialog. On IDOK it stores the mode in
 * the configuration. The manager's copy of the mode is set before or after the dialog, depending
 * on the kind of mode.
 */
#include "receiver/WorkingModeSend.h"

#include "common/ProgressDlg.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"

namespace {
// Only the four system switches are compared.
bool SameSystems(const Config_SatelliteSystem& a, const Config_SatelliteSystem& b) {
  return a.UseGPS == b.UseGPS && a.UseGlonass == b.UseGlonass && a.UseSBAS == b.UseSBAS && a.UseBeiDou == b.UseBeiDou;
}
}  // namespace

BOOL SendWorkingMode(CGPSManage& manage, CGPSConfig& config, const Config_WorkingMode& mode, WorkingModeKind kind,
                     const WorkingModeSendRules& rules, CWnd* parent) {
  CProgressDlg progress(parent);
  // The dialog has no window yet; it registers itself for the reports when it opens.
  manage.Cmd_SetMessagepar(progress.GetSafeHwnd(), WM_COMMAND_PROGRESS);
  // Only instrument type 0 is handled; any other type returns FALSE before any command is queued.
  if (config.GetGPSParameter().InstrumentType != 0) return FALSE;
  auto* command = dynamic_cast<CGPSCommand_Norvo*>(manage.GetGPSCommand());
  if (!command) return FALSE;

  CString title;
  switch (kind) {
    case WorkingModeKind::Static:
      command->Cmd_Set_Static(mode.Static);
      title = _T("设置静态模式");
      break;
    case WorkingModeKind::Base:
      command->Cmd_Set_Base(mode.Base, mode.Option, mode.DataLink);
      title = _T("设置基站模式");
      break;
    case WorkingModeKind::Rover:
      command->Cmd_Set_Rover(mode.Option, mode.DataLink);
      title = _T("设置移动模式");
      break;
  }
  // With no previous mode, or with a switch that differs, the system command follows the mode
  // command in the same sequence.
  if (!rules.previous || !SameSystems(mode.SatelliteSystem, rules.previous->SatelliteSystem))
    command->Cmd_Set_SatelliteSystem(mode.SatelliteSystem, 0);
  manage.Cmd_Start(title);
  // A base goes to the manager as soon as the sequence starts, before the dialog's outcome is
  // known.
  if (rules.handOver && kind == WorkingModeKind::Base) manage.SetWorkingMode(mode);

  // Any result but IDOK stops the sequence and leaves the configuration as it was.
  if (progress.DoModal() != IDOK) {
    manage.Cmd_Stop();
    return FALSE;
  }
  config.SetWorkingMode(mode);
  if (rules.handOver && kind == WorkingModeKind::Rover) manage.SetWorkingMode(mode);
  return TRUE;
}
