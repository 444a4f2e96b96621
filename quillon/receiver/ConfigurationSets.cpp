/*
 * Builds and moves configuration sets, which are CGPSConfig files named
 * "<project>_<kind>_YYYYMMDD.set". Saving copies the stored configuration into a fresh CGPSConfig
 * and overlays the dialog's working mode and antenna before writing. Applying merges a set's mode
 * parts into the stored working mode and sends them through SendWorkingMode. Sharing writes a set
 * into the Share folder before opening the upload dialog. Fetching downloads a set, reads it and
 * then applies it.
 */
#include "receiver/ConfigurationSets.h"

#include <memory>

#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "project/Project.h"
#include "receiver/DeviceModeSetNameDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/WorkingModeSend.h"
#include "satwire/GPSPositionData.h"

namespace {

// File-type values for the network file dialogs; sharing uploads one type and fetching downloads
// another.
constexpr int kShareFileType = 7;
constexpr int kDownloadSetType = 6;
// A fix dated before this year has no real date yet.
constexpr int kFirstFixYear = 2013;

CString WithoutClosingSlash(CString folder) {
  // Removes every trailing slash of either kind: "C:\Prog\\" becomes "C:\Prog".
  while (!folder.IsEmpty() && (folder.Right(1) == _T("\\") || folder.Right(1) == _T("/")))
    folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

LPCTSTR KindName(ConfigSetKind kind) {
  switch (kind) {
    case ConfigSetKind::Base: return _T("Base");
    case ConfigSetKind::Rover: return _T("Rover");
    case ConfigSetKind::Static: return _T("Static");
    case ConfigSetKind::Share: return _T("Share");
  }
  return _T("");
}

void Warn(CWnd* parent, const char16_t* text) {
  MessageBox(parent ? parent->GetSafeHwnd() : nullptr, text, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// A program folder of "C:\Prog\" gives "C:\Prog\InsConfig\".
CString ConfigSetFolder(const CString& programFolder) { return WithoutClosingSlash(programFolder) + _T("\\InsConfig\\"); }

CString ConfigSetPath(const CString& folder, const CString& name) {
  return WithoutClosingSlash(folder) + _T("\\") + name + _T(".set");
}

CString ProposedSetName(const CString& projectName, ConfigSetKind kind, const CGPSPositionData* fix) {
  int year = 0, month = 0, day = 0;
  // No fix, or a fix dated before kFirstFixYear, falls back to the controller's clock.
  if (fix && fix->LocalDate.Year >= kFirstFixYear) {
    year = fix->LocalDate.Year;
    month = fix->LocalDate.Month;
    day = fix->LocalDate.Day;
  } else {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
  }
  CString name;
  // The date is zero-padded: month 3 and day 7 give "0307" after the four-digit year.
  name.Format(_T("%s_%s_%04d%02d%02d"), projectName.GetString(), KindName(kind), year, month, day);
  return name;
}

BOOL SaveConfigurationSet(const ShareContext& context, const Config_WorkingMode& mode, ConfigSetKind kind,
                          const Config_Antenna* antenna, CWnd* parent) {
  if (!context.config) return FALSE;
  const CString folder = ConfigSetFolder(context.programFolder);
  // The folder is created only when missing; an existing one is used as is.
  if (GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES && !CreateDirectory(folder, nullptr)) {
    Warn(parent, u"创建配置文件夹失败，不能保存配置集！");
    return FALSE;
  }
  CDeviceModeSetNameDlg name(parent);
  name.m_strFolder = folder;
  const CString project = context.project ? context.project->GetWorkInfo().Name : CString();
  name.m_strName = ProposedSetName(project, kind, context.currentPosition);
  // Cancelling the name dialog returns FALSE without writing anything.
  if (name.DoModal() != IDOK) return FALSE;

  // A store without folders: its setters write no file.
  CGPSConfig set;
  const CGPSConfig& stored = *context.config;
  set.SetAntenna(stored.GetAntenna());
  set.SetBaseAntenna(stored.GetBaseAntenna());
  set.SetGPSParameter(stored.GetGPSParameter());
  set.SetWorkingMode(stored.GetWorkingMode());
  // Replaces the stored working mode copied just above with the dialog's.
  set.SetWorkingMode(mode);
  // A passed antenna is used only for Base and Rover; Static and Share sets keep the stored
  // antennas.
  if (antenna && kind == ConfigSetKind::Base) set.SetBaseAntenna(*antenna);
  if (antenna && kind == ConfigSetKind::Rover) set.SetAntenna(*antenna);
  const BOOL written = set.Write(ConfigSetPath(folder, name.m_strName));
  // The same box reports success as well as failure.
  Warn(parent, written ? u"配置集保存成功！" : u"配置集保存失败！");
  return written;
}

BOOL ApplyConfigurationSet(CGPSManage& manage, CGPSConfig& stored, const CGPSConfig& set, CWnd* parent) {
  // Starts from the stored mode, so the parts a set's mode does not carry keep their stored
  // values.
  Config_WorkingMode w = stored.GetWorkingMode();
  const Config_WorkingMode s = set.GetWorkingMode();
  WorkingModeKind kind;
  // Mode 1 is base and 0 is static; any other value is applied as rover with Mode forced to 2.
  if (s.Mode == 1) {
    w.Mode = 1;
    w.Base = s.Base;
    w.Option = s.Option;
    w.SBAS = s.SBAS;
    w.DataLink = s.DataLink;
    kind = WorkingModeKind::Base;
  } else if (s.Mode == 0) {
    w.Mode = 0;
    w.Static = s.Static;
    kind = WorkingModeKind::Static;
  } else {
    w.Mode = 2;
    w.Option = s.Option;
    w.SBAS = s.SBAS;
    w.DataLink = s.DataLink;
    kind = WorkingModeKind::Rover;
  }
  // Satellite-system settings are taken from the set whatever its mode.
  w.SatelliteSystem = s.SatelliteSystem;
  // The satellite commands always go; the manager never takes the mode.
  WorkingModeSendRules rules;
  rules.previous = nullptr;
  rules.handOver = FALSE;
  return SendWorkingMode(manage, stored, w, kind, rules, parent);
}

BOOL ShareConfigurationSet(const ShareContext& context, CWnd* parent) {
  if (!context.config || !context.project) return FALSE;
  const CString name =
      ProposedSetName(context.project->GetWorkInfo().Name, ConfigSetKind::Share, context.currentPosition);
  CGPSConfig set;
  const CGPSConfig& stored = *context.config;
  const int mode = stored.GetWorkingMode().Mode;
  // For any other mode, the set is written with CGPSConfig's defaults.
  if (mode == 0 || mode == 1 || mode == 2) {
    set.SetAntenna(stored.GetAntenna());
    set.SetBaseAntenna(stored.GetBaseAntenna());
    set.SetGPSParameter(stored.GetGPSParameter());
    set.SetWorkingMode(stored.GetWorkingMode());
  }
  // Uploading a set that was not written would send an old file or none.
  if (!set.Write(ConfigSetPath(ShareFolder(context), name))) {
    Warn(parent, u"配置集保存失败！");
    return FALSE;
  }
  CDeviceNetFileUploadDlg upload(context, parent);
  upload.m_nFileType = kShareFileType;
  // The upload's outcome is not checked; TRUE means only that the set was written.
  upload.DoModal();
  return TRUE;
}

BOOL ApplySharedConfigurationSet(const ShareContext& context, CWnd* parent) {
  if (!context.config || !context.manage) return FALSE;
  CDeviceNetFileDownloadDlg download(context, parent);
  download.m_nFileType = kDownloadSetType;
  download.DoModal();
  // An empty local path means no file was downloaded.
  if (download.m_strLocalFile.IsEmpty()) return FALSE;
  CGPSConfig set;
  // An unreadable set is not applied, and the stored configuration stays as it was.
  if (!set.Read(download.m_strLocalFile)) return FALSE;
  return ApplyConfigurationSet(*context.manage, *context.config, set, parent);
}
