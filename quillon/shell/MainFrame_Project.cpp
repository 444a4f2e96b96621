// Creating and opening a project: every project-bound object of the frame is
// pointed at the new project's folders and reloaded, in a fixed order, and the
// project's data file is created or opened. Also the title, "\Data.cfg" and
// the data file's version row.
#include <cstdlib>

#include "cartwell/MapManage.h"
#include "common/SettingsFile.h"
#include "common/TextHelpers.h"
#include "coordsys/BaseChangeCorrect.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "receiver/GPSConfig.h"
#include "receiver/ProjectReceiver.h"
#include "record/RecordConfig.h"
#include "satwire/EEPROMControl.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

// A folder and a name inside it with one backslash between them, whether
// the folder ends in one or not.
CString InFolder(CString folder, const CString& name) {
  while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == _T('\\')) folder = folder.Left(folder.GetLength() - 1);
  // The folder loses every trailing backslash before exactly one is put back, so "D:\Proj\\" with
  // "Data.cfg" gives "D:\Proj\Data.cfg". An empty folder gives "\Data.cfg".
  CString path;
  path.Format(_T("%s\\%s"), folder, name);
  return path;
}

// Strips every trailing backslash, so "D:\" becomes "D:". An empty string stays empty.
CString WithoutTrailingSlash(CString folder) {
  while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == _T('\\')) folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

// The built-in key tables of the controller models.
constexpr int kModelJ4 = 1;
constexpr int kModelW3 = 2;
constexpr int kModelHandHeld = 3;
// Returned only when building a default table, and only when no machine ID was read and the vendor
// library is absent.
constexpr int kModelOther = 4;

}  // namespace

// ---------------------------------------------------------------- helpers

CString CMainFrame::DataFilePath(const CString& fileName) const {
  // An empty name yields an empty path rather than the data folder, so Open or Create are handed
  // an empty path.
  return fileName.IsEmpty() ? CString() : InFolder(m_Project.GetDataPath(), fileName);
}

// The text is logged first, then the modal box blocks until dismissed.
void CMainFrame::LogAndShow(const CString& text, LPCTSTR caption, UINT icon) {
  m_LogFile.WriteString(text);
  ::MessageBox(GetSafeHwnd(), text, caption, MB_OK | icon);
}

// A previous log is closed, so each created or opened project starts its own log file. The file
// name comes from the current fix's validity and local date and time. The stamp written inside it
// uses the fix's UTC date and time.
void CMainFrame::StartProjectLog(const CString& firstEntry) {
  const CGPSPositionData& fix = m_CurrentPosition;
  if (m_LogFile.IsOpen()) m_LogFile.Close();
  m_LogFile.Open(CLogFile::BuildFileName(m_Project.GetLogPath(), fix.Valid, fix.LocalDate.Year, fix.LocalDate.Month,
                                         fix.LocalDate.Day, fix.LocalTime.Hour, fix.LocalTime.Minute,
                                         fix.LocalTime.Second));
  m_LogFile.WriteTimeStamp(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour, fix.UTCTime.Minute,
                           fix.UTCTime.Second);
  m_LogFile.WriteString(firstEntry);
}

void CMainFrame::WriteLogTimeStamp() {
  const CGPSPositionData& fix = m_CurrentPosition;
  m_LogFile.WriteTimeStamp(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour, fix.UTCTime.Minute,
                           fix.UTCTime.Second);
}

// The list is emptied before the path changes, so nothing of the previous project's range
// survives. NewProject passes FALSE and starts with an empty range. OpenProject passes TRUE and
// reads the project's "SurveyRange.dat".
void CMainFrame::ResetWorkRange(BOOL load) {
  m_WorkRange.RemoveAll();
  m_WorkRange.SetFilePath(InFolder(m_Project.GetConfigPath(), _T("SurveyRange.dat")));
  if (load) m_WorkRange.Load();
}

// The flag comes from the project's work option. The computed-line task is included only when
// thirdLine is TRUE, which is the new-project path.
void CMainFrame::CopyStakeoutPlaySound(BOOL thirdLine) {
  const int on = m_Project.GetWorkOption().StakeoutPlaySound;
  CStakeoutTask* const tasks[] = {&m_PointStakeout, &m_ScreenPointStakeout, &m_LineStakeout, &m_ElectricLine,
                                  &m_CurveStakeout};
  for (CStakeoutTask* task : tasks) task->m_bPlaySound = on;
  if (thirdLine) m_ComputedLineStakeout.m_bPlaySound = on;
  // The composites hand the switch on to the parts they embed.
  m_RoadwayStakeout.SetPlaySound(on);
  m_MapFeatureStakeout.SetPlaySound(on);
  m_GeologyStakeout.SetPlaySound(on);
}

// Every task gets the project's config folder as returned, trailing backslash included. Unlike the
// map, it is not stripped.
void CMainFrame::SetStakeoutConfigPath(BOOL thirdLine) {
  const CString folder = m_Project.GetConfigPath();
  CStakeoutTask* const tasks[] = {&m_PointStakeout,   &m_ScreenPointStakeout, &m_LineStakeout,       &m_ElectricLine,
                                  &m_RoadwayStakeout, &m_CurveStakeout,       &m_MapFeatureStakeout, &m_GeologyStakeout};
  for (CStakeoutTask* task : tasks) task->SetConfigPath(folder);
  if (thirdLine) m_ComputedLineStakeout.SetConfigPath(folder);
}

void CMainFrame::ClearStakeoutTargets(BOOL thirdLine) {
  {
    // All target lists are emptied while the drawing lock is held. The guard's scope ends before
    // the ResetTarget calls below, so those run without the lock.
    auto guard = CMapManage::LockDrawing();
    for (CStakeoutTask_Point* task :
         {&m_PointStakeout, &m_ScreenPointStakeout, &m_RoadwayStakeout.GetPointTask(),
          &m_MapFeatureStakeout.GetPointTask(), &m_GeologyStakeout.GetPointTask()})
      task->m_PointList.clear();
    for (CStakeoutTask_Line* task : {&m_LineStakeout, &m_ElectricLine, &m_RoadwayStakeout.GetLineTask(),
                                     &m_MapFeatureStakeout.GetLineTask(), &m_GeologyStakeout.GetLineTask()})
      task->m_LineList.m_LineArray.RemoveAll();
    if (thirdLine) m_ComputedLineStakeout.m_LineList.m_LineArray.RemoveAll();
    m_CurveStakeout.m_PointList.clear();
  }
  CStakeoutTask* const tasks[] = {&m_PointStakeout,   &m_ScreenPointStakeout, &m_LineStakeout,       &m_ElectricLine,
                                  &m_RoadwayStakeout, &m_CurveStakeout,       &m_MapFeatureStakeout, &m_GeologyStakeout};
  for (CStakeoutTask* task : tasks) task->ResetTarget();
  if (thirdLine) m_ComputedLineStakeout.ResetTarget();
}

// The map is cleared before its new parameters are set. resetScale is TRUE only for a new project;
// an opened project keeps the map's current scale.
void CMainFrame::ApplyCoordinateSystemToMap(BOOL resetScale) {
  const CoordinateSystem_Parameter par = m_CoordinateSystem.GetCoordinateSystemPar();
  m_MapManage.Clear();
  m_MapManage.SetConfigPath(WithoutTrailingSlash(m_Project.GetConfigPath()));
  m_MapManage.SetSurveyDestinationEllipsoid(par.EllipsoidPar);
  m_MapManage.SetSurveyProjection(par.ProjectPar);
  m_MapManage.SetFourParameter(par.FourPar);
  m_MapManage.SetSevenParameter(par.SevenPar);
  m_MapManage.SetCorrectPar(par.CorrectPar);
  // One metre to the pixel.
  if (resetScale) m_MapManage.m_MapConvert.SetScale(1.0);
}

// Examples: ID "J4xxx" gives 1, "W3xxx" gives 2, and an ID read as "X9" gives 0. With no ID, a
// vendor library gives 3. With neither, the result is 4 when building a default table, else 0. A
// result of 0 means the table's model is left alone.
int CMainFrame::HotkeyModelOf(const CString& machineId, BOOL idRead, BOOL vendorLibrary, BOOL forDefault) {
  if (!idRead || machineId.IsEmpty()) {
    if (vendorLibrary) return kModelHandHeld;
    return forDefault ? kModelOther : 0;
  }
  if (machineId.Left(2) == _T("J4")) return kModelJ4;
  if (machineId.Left(2) == _T("W3")) return kModelW3;
  return 0;
}

void CMainFrame::ApplyHotkeyModel() {
  CEEPROMControl eeprom;
  CString id;
  const BOOL idRead = eeprom.MachineID_Read(id) ? TRUE : FALSE;
  const BOOL vendor = m_DeviceInfo.IsOK() ? TRUE : FALSE;
  // When a saved table loads, only its PDAType is replaced, and only for a recognised model.
  if (m_HotkeyConfig.Load()) {
    // The user's table stays; only the model it belongs to follows the device.
    const int model = HotkeyModelOf(id, idRead, vendor, FALSE);
    if (model != 0) {
      HotkeyConfigData data = m_HotkeyConfig.GetData();
      data.PDAType = model;
      m_HotkeyConfig.SetData(data);
    }
    return;
  }
  // No saved table: a default one is built for the model. A result of 0 builds nothing.
  const int model = HotkeyModelOf(id, idRead, vendor, TRUE);
  if (model != 0) m_HotkeyConfig.SetDefault(model);
}

// ---------------------------------------------------------------- title, data configuration, version

void CMainFrame::UpdateTitle() {
  // The title reads "work name - data file name". The window text is set only once the frame
  // window exists.
  m_strTitle.Format(_T("%s - %s"), m_Project.GetWorkInfo().Name, m_Project.GetDataOption().DataFileName);
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
}

BOOL CMainFrame::LoadDataConfig() {
  CSettingsReader reader;
  if (!reader.Open(InFolder(m_Project.GetConfigPath(), _T("Data.cfg")), _T("DataConfig"))) return FALSE;
  CString name;
  // A missing "DataFile" entry still returns TRUE and leaves m_strDataConfigFile as it was.
  if (reader.ReadString(_T("DataFile"), name)) m_strDataConfigFile = name;
  return TRUE;
}

BOOL CMainFrame::InitDataFileVersion() {
  if (!m_PointManage.IsOpen()) return FALSE;
  // Fails without touching anything when no data file is open.
  return m_PointManage.AddVersion(m_SoftVersion);
}

// A file whose version row cannot be read, or that a newer program wrote, is
// not worked in: the program would write rows that program cannot read back.
// The program's own files always carry a row (creation, new file, import).
BOOL CMainFrame::CheckDataFileVersion(const CString& path) {
  VersionData version;
  CString text;
  if (!m_PointManage.GetVersion(version) || version.Database_Ver.IsEmpty()) {
    text.Format(_T("读取数据文件%s版本信息失败！\r\n"), path);
    // The data file is closed before the message, so the frame is left without an open data file.
    m_PointManage.Close();
    LogAndShow(text, _T("Error"), MB_ICONERROR);
    return FALSE;
  }
  // Both versions are parsed as numbers and truncated to whole values, so only the integer part is
  // compared. A file "2.9" against a program "2.1" passes, since both read 2. A file "3.0" against
  // a program "2.9" is refused.
  const long file = static_cast<long>(std::strtod(version.Database_Ver.ToUtf8().c_str(), nullptr));
  const long program = static_cast<long>(std::strtod(m_SoftVersion.Database_Ver.ToUtf8().c_str(), nullptr));
  if (program < file) {
    m_PointManage.Close();
    LogAndShow(_T("数据与软件版本不匹配，请升级软件。"), _T("Error"), MB_ICONERROR);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------- projects

BOOL CMainFrame::NewProject(CString rootFolder, ProjectInfo info) {
  // The steps run in order: log, receiver, config paths, coordinate system, map, hot keys, data
  // file, then stakeout reset. Later steps read what earlier ones set.
  if (!m_Project.Create(rootFolder, info)) return FALSE;
  // TRUE also sets the computed-line task from the new project's option.
  CopyStakeoutPlaySound(TRUE);
  const ProjectInfo made = m_Project.GetWorkInfo();
  CString text;
  text.Format(_T("新建工程%s\\%s\\%s.GSW成功！\r\n软件版本:%s\r\n"), WithoutTrailingSlash(rootFolder), made.Name,
              made.Name, m_SoftVersion.Soft_Date);
  StartProjectLog(text);
  m_strLastWorkFileName = m_Project.GetFilePath();

  // Receiver settings and the range finder.
  ReceiverOnProjectCreated(*this);
  const CString config = WithoutTrailingSlash(m_Project.GetConfigPath());
  m_PointManage.SetConfigPath(m_Project.GetConfigPath());
  m_RecordConfig.Load(m_strProgramFolder);
  SetStakeoutConfigPath(TRUE);
  m_InclineSensor.ConfigSave(config + _T("\\Incline.cfg"));
  // The previous project's data file is closed before any project state is reset. The new file is
  // created only further down.
  m_PointManage.Close();
  ResetWorkRange(FALSE);
  SaveSystemConfig();

  // The coordinate system: the current one kept on request, else defaults
  // that the user edits below.
  const CString previousFile = m_CoordinateSystem.GetFileName();
  BOOL keepSystem = FALSE;
  // With no previous coordinate-system file, nothing is asked and nothing is reinitialised. The
  // system in memory goes straight into the dialog below.
  if (!previousFile.IsEmpty()) {
    if (RunProjectQuestionDlg(_T("是否应用当前坐标系统转换参数？")) == IDOK) {
      keepSystem = TRUE;
    } else {
      m_CoordinateSystem.Initialize();
      m_BaseChangeCorrect.Reset();
    }
  }
  // The correction is pointed at the new config folder and saved there, either as reset above or
  // as kept.
  m_BaseChangeCorrect.SetPath(config, FALSE);
  m_BaseChangeCorrect.Save();
  m_nContinuousState = 0;
  ReceiverLinkOnProjectCreated(*this);
  if (!keepSystem) {
    CString sourceFile;
    RunCoordinateSystemDlg(m_CoordinateSystem, sourceFile);
  }
  // A kept protected system keeps its file as it is (the password that opens
  // it included); a new one is written.
  if (m_CoordinateSystem.IsEncrypt()) {
    CString file;
    file.Format(_T("%s\\%s.EP"), WithoutTrailingSlash(m_Project.GetProjectPath()), made.Name);
    // The encrypted file is copied only when the system was kept and a previous file exists. If
    // the copy fails, or the system came from the dialog, Save writes the .EP from memory.
    const BOOL copied = keepSystem && !previousFile.IsEmpty() && CopyFileData(previousFile, file);
    m_CoordinateSystem.SetFileName(file);
    if (!copied) m_CoordinateSystem.Save();
  } else {
    CString file;
    file.Format(_T("%s\\%s.SP"), WithoutTrailingSlash(m_Project.GetProjectPath()), made.Name);
    m_CoordinateSystem.SetFileName(file);
    m_CoordinateSystem.Save();
  }
  WorkOption option = m_Project.GetWorkOption();
  // ReadProjectCoordinateSystem uses this flag to choose between the .EP and the .SP file when the
  // project is opened again.
  option.CoordinateSystemParEncrypt = m_CoordinateSystem.IsEncrypt() ? 1 : 0;
  m_Project.SetWorkOption(option);
  // The conversion is set first because it re-grids the current fix. The map then takes the same
  // parameters and resets its scale.
  ApplyCoordinateSystemParameter(m_CoordinateSystem.GetCoordinateSystemPar());
  ApplyCoordinateSystemToMap(TRUE);
  m_GPSManage.SetWorkingMode(m_GPSConfig.GetWorkingMode());
  ApplyHotkeyModel();

  // A project always gets its data file: the dialog's creation form has no
  // way out.
  DataOption data = m_Project.GetDataOption();
  // The data file defaults to the project's name. The dialog may change the name and the mode.
  data.DataFileName = made.Name;
  CEntityDictionary* dictionary = nullptr;
  RunRecordFileNewDlg(data, TRUE, m_strProgramFolder, dictionary);
  // The extension follows the chosen mode: project "Road1" in mode 2 gives "Road1.GD" in the data
  // folder, and any other mode gives "Road1.PD".
  data.DataFileName += data.Mode == 2 ? _T(".GD") : _T(".PD");
  const CString path = DataFilePath(data.DataFileName);
  // A failed create only logs and shows the error. The version step below then fails too, because
  // no file is open, and the project still returns TRUE.
  if (m_PointManage.Create(path, dictionary)) {
    m_bAntennaSaved = FALSE;
    text.Format(_T("创建数据文件%s成功！\r\n"), path);
    m_LogFile.WriteString(text);
  } else {
    text.Format(_T("创建数据文件%s失败！\r\n"), path);
    LogAndShow(text, _T("Error"), MB_ICONERROR);
  }
  if (!InitDataFileVersion()) {
    text.Format(_T("数据文件%s初始化版本信息失败！\r\n"), path);
    LogAndShow(text, _T("Error"), MB_ICONERROR);
  }
  // The option is stored whether or not the file was created.
  m_Project.SetDataOption(data);

  // TRUE also empties the computed-line task.
  ClearStakeoutTargets(TRUE);
  m_bMeridianChecked = FALSE;
  m_bViewFirstLayout = TRUE;
  UpdateTitle();
  return TRUE;
}

void CMainFrame::ReadProjectCoordinateSystem() {
  const CString project = WithoutTrailingSlash(m_Project.GetProjectPath());
  const CString name = m_Project.GetWorkInfo().Name;
  // An encrypted system tries its .EP file with the entered password. A cancelled password, or one
  // that fails to decrypt, falls through to the .SP file.
  if (m_Project.GetWorkOption().CoordinateSystemParEncrypt) {
    CString file;
    file.Format(_T("%s\\%s.EP"), project, name);
    m_CoordinateSystem.SetFileName(file);
    CString password;
    if (RunCoordinateSystemSetPasswordDlg(password) == IDOK) {
      m_CoordinateSystem.SetPassword(password);
      m_CoordinateSystem.SetPassword_Advance(password);
      if (m_CoordinateSystem.Read()) return;
      ::MessageBox(GetSafeHwnd(), _T("参数文件解密错误，将使用普通转换参数！"), _T("Warning"),
                   MB_OK | MB_ICONEXCLAMATION);
    }
  }
  CString file;
  file.Format(_T("%s\\%s.SP"), project, name);
  m_CoordinateSystem.SetFileName(file);
  if (m_CoordinateSystem.Read()) return;
  // Without its file the project works on defaults, never on the system the
  // previous project left in memory.
  m_CoordinateSystem.Initialize();
  // The name is set again after Initialize, so the in-memory system names the project's .SP file,
  // whatever Initialize leaves behind.
  m_CoordinateSystem.SetFileName(file);
  const CString warning = _T("读取坐标系统参数文件失败，将使用默认参数！");
  m_LogFile.WriteString(warning + _T("\r\n"));
  ::MessageBox(GetSafeHwnd(), warning, _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CMainFrame::OpenProject(CString path) {
  if (!m_Project.Open(path)) return FALSE;
  // The third line task keeps its switch and settings until a project is created.
  CopyStakeoutPlaySound(FALSE);
  CString text;
  text.Format(_T("打开工程%s成功！\r\n软件版本:%s\r\n"), path, m_SoftVersion.Soft_Date);
  StartProjectLog(text);
  // Unlike NewProject, opening closes any open receiver connection before the receiver settings
  // are reloaded.
  if (m_GPSManage.IsOpen()) m_GPSManage.Close(0, 0);
  m_strLastWorkFileName = path;
  SaveSystemConfig();
  ReceiverOnProjectOpened(*this);

  ReadProjectCoordinateSystem();
  // The conversion is applied right after reading, before the config paths change, so the current
  // fix is re-gridded in the project's system.
  ApplyCoordinateSystemParameter(m_CoordinateSystem.GetCoordinateSystemPar());
  const CString config = WithoutTrailingSlash(m_Project.GetConfigPath());
  m_PointManage.SetConfigPath(m_Project.GetConfigPath());
  m_RecordConfig.Load(m_strProgramFolder);
  m_BaseChangeCorrect.Reset();
  m_BaseChangeCorrect.SetPath(config, TRUE);
  SetStakeoutConfigPath(FALSE);
  m_InclineSensor.ConfigRead(config + _T("\\Incline.cfg"));
  // The power-line names go on from where this project left them.
  LoadElectricLastPointName();

  // The data file: the project's own, or the name "\Data.cfg" gives.
  const DataOption data = m_Project.GetDataOption();
  CString file;
  // An empty name in the project falls back to "\Data.cfg". If that cannot be read, the path stays
  // empty, Open fails, and an error is shown.
  if (data.DataFileName.IsEmpty()) {
    if (LoadDataConfig()) file = DataFilePath(m_strDataConfigFile);
  } else {
    file = DataFilePath(data.DataFileName);
  }
  m_PointManage.Close();
  if (m_PointManage.Open(file)) {
    m_bAntennaSaved = FALSE;
    text.Format(_T("打开数据文件%s成功！\r\n"), file);
    m_LogFile.WriteString(text);
    // A refused version returns FALSE with the project already open and logged, and with the
    // receiver already reloaded. The work range, map, hot-key and stakeout steps below are
    // skipped.
    if (!CheckDataFileVersion(file)) return FALSE;
  } else {
    text.Format(_T("打开数据文件%s失败！\r\n"), file);
    // A data file that fails to open is only reported, and the project goes on opening without
    // one.
    LogAndShow(text, _T("Error"), MB_ICONERROR);
  }

  // TRUE reads the project's saved survey range.
  ResetWorkRange(TRUE);
  // FALSE keeps the map's current scale, unlike a new project.
  ApplyCoordinateSystemToMap(FALSE);
  ApplyHotkeyModel();
  ReceiverLinkOnProjectOpened(*this);
  ClearStakeoutTargets(FALSE);
  m_bMeridianChecked = FALSE;
  m_bViewFirstLayout = TRUE;
  UpdateTitle();
  return TRUE;
}
