// Creating and opening a project: the project object, its log, the last
// project in the system configuration, the survey-area range and the data
// file. The coordinate system, settings stores and receiver follow with the
// frame's later work.
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "receiver/ProjectReceiver.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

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

void CMainFrame::ResetWorkRange(BOOL load) {
  m_WorkRange.RemoveAll();
  m_WorkRange.SetFilePath(m_Project.GetConfigPath() + _T("SurveyRange.dat"));
  if (load) m_WorkRange.Load();
}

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

void CMainFrame::SetStakeoutConfigPath(BOOL thirdLine) {
  const CString folder = m_Project.GetConfigPath();
  CStakeoutTask* const tasks[] = {&m_PointStakeout,   &m_ScreenPointStakeout, &m_LineStakeout,       &m_ElectricLine,
                                  &m_RoadwayStakeout, &m_CurveStakeout,       &m_MapFeatureStakeout, &m_GeologyStakeout};
  for (CStakeoutTask* task : tasks) task->SetConfigPath(folder);
  if (thirdLine) m_ComputedLineStakeout.SetConfigPath(folder);
}

BOOL CMainFrame::NewProject(CString rootFolder, ProjectInfo info) {
  if (!m_Project.Create(rootFolder, info)) return FALSE;
  CopyStakeoutPlaySound(TRUE);
  const ProjectInfo made = m_Project.GetWorkInfo();
  CString text;
  text.Format(_T("新建工程%s\\%s\\%s.GSW成功！\r\n软件版本:%s\r\n"), rootFolder, made.Name, made.Name,
              m_SoftVersion.Soft_Date);
  StartProjectLog(text);
  m_strLastWorkFileName = m_Project.GetFilePath();
  SaveSystemConfig();
  ResetWorkRange(FALSE);
  m_bMeridianChecked = FALSE;
  // The point-type filter and cross-section options of this project.
  m_PointManage.SetConfigPath(m_Project.GetConfigPath());
  SetStakeoutConfigPath(TRUE);

  // A project always gets its data file: the dialog's creation form has no
  // way out.
  DataOption data = m_Project.GetDataOption();
  data.DataFileName = made.Name;
  CEntityDictionary* dictionary = nullptr;
  RunRecordFileNewDlg(data, TRUE, m_strProgramFolder, dictionary);
  data.DataFileName += data.Mode == 2 ? _T(".GD") : _T(".PD");
  CString path;
  path.Format(_T("%s\\%s"), m_Project.GetDataPath(), data.DataFileName);
  const BOOL created = m_PointManage.Create(path, dictionary);
  text.Format(created ? _T("创建数据文件%s成功！\r\n") : _T("创建数据文件%s失败！\r\n"), path);
  m_LogFile.WriteString(text);
  if (!created) ::MessageBox(GetSafeHwnd(), text, _T("Error"), MB_OK | MB_ICONERROR);
  m_Project.SetDataOption(data);
  UpdateTitle();
  ReceiverOnProjectCreated(*this);
  return TRUE;
}

BOOL CMainFrame::OpenProject(CString path) {
  if (!m_Project.Open(path)) return FALSE;
  // The third line task keeps its switch and settings until a project is created.
  CopyStakeoutPlaySound(FALSE);
  CString text;
  text.Format(_T("打开工程%s成功！\r\n软件版本:%s\r\n"), path, m_SoftVersion.Soft_Date);
  StartProjectLog(text);
  m_strLastWorkFileName = path;
  SaveSystemConfig();
  m_bMeridianChecked = FALSE;
  m_PointManage.SetConfigPath(m_Project.GetConfigPath());
  SetStakeoutConfigPath(FALSE);

  const DataOption data = m_Project.GetDataOption();
  m_PointManage.Close();
  if (!data.DataFileName.IsEmpty()) {
    CString file;
    file.Format(_T("%s\\%s"), m_Project.GetDataPath(), data.DataFileName);
    const BOOL opened = m_PointManage.Open(file);
    text.Format(opened ? _T("打开数据文件%s成功！\r\n") : _T("打开数据文件%s失败！\r\n"), file);
    m_LogFile.WriteString(text);
    if (!opened) ::MessageBox(GetSafeHwnd(), text, _T("Error"), MB_OK | MB_ICONERROR);
  }
  ResetWorkRange(TRUE);
  UpdateTitle();
  ReceiverOnProjectOpened(*this);
  return TRUE;
}
