// The frame's command table: which handler each menu command runs. The
// handlers that open another subsystem's dialog go through its port.
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "cartwell/MapManage.h"
#include "common/TextHelpers.h"
#include "common/WorkHotkeyOptionDlg.h"
#include "gis/EntityDictionary.h"
#include "platform/DevicePath.h"
#include "platform/Process.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "receiver/GPSConfig.h"
#include "receiver/LastGPSConfig.h"
#include "record/LaserRanger.h"
#include "shell/CommandRules.h"
#include "shell/DialogPorts.h"
#include "shell/ExitDlg.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

namespace {

using Handler = void (CMainFrame::*)();
using RangeHandler = void (CMainFrame::*)(UINT);

// One row of the command table. The two macros below fill exactly one of the two handler slots, so
// OnFrameCommand can tell from a null handler that the command id has to be passed on.
struct CommandEntry {
  UINT id;
  Handler handler;        // or
  RangeHandler withId;    // the handler that takes the command id
};

}  // namespace

// FRAME_CMD makes a row for a handler without arguments and FRAME_CMD_ID one for a handler that
// takes the id. The names are taken through CMainFrameCommands, which is what lets this table name
// the frame's protected handlers.
#define FRAME_CMD(id, fn) {id, &CMainFrameCommands::fn, nullptr}
#define FRAME_CMD_ID(id, fn) {id, nullptr, &CMainFrameCommands::fn}

// Reaches the protected handlers for the table; never made.
class CMainFrameCommands : public CMainFrame {
 public:
  // The table is built on the first call and searched from the top, so an id listed twice would
  // always reach its first row. Each pointer has CMainFrame's member type because every handler is
  // declared there, and that is what lets it fill CommandEntry.
  static const CommandEntry* Find(UINT id) {
    static const CommandEntry kTable[] = {
        FRAME_CMD(ID_BATTERY_LEVEL, OnBatteryLevel),
        FRAME_CMD(ID_ABOUT_INSTRUMENT, OnAboutInstrument),
        FRAME_CMD(ID_PROJECT_MANAGE, OnProjectManage),
        FRAME_CMD(ID_PROJECT_PROPERTY, OnProjectProperty),
        FRAME_CMD(ID_VIEW_DATA, OnViewData),
        FRAME_CMD(ID_NEW_DATA_FILE, OnNewDataFile),
        FRAME_CMD(ID_OPEN_DATA_FILE, OnOpenDataFile),
        FRAME_CMD(ID_EXPORT_DATA_FILE, OnExportDataFile),
        FRAME_CMD(ID_EXPORT_TRANSECT, OnExportTransect),
        FRAME_CMD(ID_IMPORT_FILE, OnImportRTKFile),
        FRAME_CMD(ID_REFRESH_DATA, OnRefreshData),
        FRAME_CMD(ID_GPS_STATE, OnGPSState),
        FRAME_CMD(ID_DATALINK_STATE, OnDataLinkState),
        FRAME_CMD(ID_CONNECT_LAST, OnConnectLast),
        FRAME_CMD(ID_COMMUNICATION_SETTING, OnCommunicationSetting),
        FRAME_CMD(ID_WORK_MODE, OnWorkMode),
        FRAME_CMD(ID_DATALINK_SETTING, OnDataLinkSetting),
        FRAME_CMD(ID_RANGEFINDER_SETTING, OnRangefinderSetting),
        FRAME_CMD(ID_REPOSITION, OnReposition),
        FRAME_CMD(ID_CALCULATE_PARAMETER, OnCalculateParameter),
        FRAME_CMD(ID_CORRECT_PARAMETER, OnCorrectParameter),
        FRAME_CMD(ID_STATION_ADJUST, OnStationAdjust),
        FRAME_CMD(ID_NETWORK_CONVERT, OnNetworkConvert),
        FRAME_CMD(ID_SENSOR_HORIZONTAL, OnSensorHorizontal),
        FRAME_CMD(ID_SENSOR_AZIMUTH, OnSensorAzimuth),
        FRAME_CMD(ID_SENSOR_DECLINATION, OnSensorDeclination),
        FRAME_CMD_ID(ID_SURVEY, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_POINT, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_LINE, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_GEOLOGY, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_CURVE, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_ROAD, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_STAKEOUT_EXISTING_LINE, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_ELECTRIC_SURVEY, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_TOWER_STAKEOUT, OnWorkTypeCommand),
        FRAME_CMD_ID(ID_PROPERTY_COLLECT, OnWorkTypeCommand),
        FRAME_CMD(ID_WORK_RETURN, OnWorkReturn),
        FRAME_CMD_ID(ID_RECORD_LANDFORM_POINT, OnRecordCommand),
        FRAME_CMD_ID(ID_RECORD_CONTROL_POINT, OnRecordCommand),
        FRAME_CMD_ID(ID_RECORD_QUICK_POINT, OnRecordCommand),
        FRAME_CMD_ID(ID_RECORD_CONTINUE_POINT, OnRecordCommand),
        FRAME_CMD(ID_OFFSET_POINT, OnOffsetPoint),
        FRAME_CMD(ID_TOWER_BASE_POINT, OnTowerBasePoint),
        FRAME_CMD(ID_COORDINATE_SYSTEM, OnCoordinateSystem),
        FRAME_CMD(ID_MAP_CONFIGURE, OnMapConfigure),
        FRAME_CMD(ID_RECORD_SETTING, OnRecordSetting),
        FRAME_CMD(ID_SURVEY_RANGE_SETTING, OnSurveyRangeSetting),
        FRAME_CMD(ID_SYSTEM_SETTING, OnSystemSetting),
        FRAME_CMD(ID_HOTKEY_SETTING, OnHotkeySetting),
        FRAME_CMD(ID_GGA_CALLBACK_SETTING, OnGGACallbackSetting),
        FRAME_CMD_ID(ID_POINT_LIBRARY, OnLibraryCommand),
        FRAME_CMD_ID(ID_LINE_LIBRARY, OnLibraryCommand),
        FRAME_CMD_ID(ID_CURVE_LIBRARY, OnLibraryCommand),
        FRAME_CMD_ID(ID_ROAD_LIBRARY, OnLibraryCommand),
        FRAME_CMD(ID_VERTICAL_CURVE_LIBRARY, OnVerCurveLibrary),
        FRAME_CMD_ID(ID_COORDINATE_CONVERT, OnToolCommand),
        FRAME_CMD_ID(ID_ANGLE_TRANSFORM, OnToolCommand),
        FRAME_CMD_ID(ID_CALCULATE_COORDINATE, OnToolCommand),
        FRAME_CMD_ID(ID_DIRECTION_DISTANCE, OnToolCommand),
        FRAME_CMD_ID(ID_OFFSET_ANGLE_DISTANCE, OnToolCommand),
        FRAME_CMD_ID(ID_SPACING_DISTANCE, OnToolCommand),
        FRAME_CMD_ID(ID_SLOPE, OnToolCommand),
        FRAME_CMD_ID(ID_CROSS_ANGLE, OnToolCommand),
        FRAME_CMD_ID(ID_PERIMETER_AREA, OnToolCommand),
        FRAME_CMD_ID(ID_CALCULATE_DIRECTION_POINT, OnToolCommand),
        FRAME_CMD_ID(ID_CALCULATE_OFFSET_POINT, OnToolCommand),
        FRAME_CMD_ID(ID_CALCULATE_INTERSECT_POINT, OnToolCommand),
        FRAME_CMD(ID_RADIO_DEFAULTS, OnRadioDefaults),
        FRAME_CMD_ID(ID_EDIT_DATA_DICTIONARY, OnCompanionProgram),
        FRAME_CMD_ID(ID_LINKDIAL, OnCompanionProgram),
        FRAME_CMD_ID(ID_PORTSCRUB, OnCompanionProgram),
        FRAME_CMD_ID(ID_JOLTER, OnCompanionProgram),
        FRAME_CMD_ID(ID_NET_DOWNLOAD, OnNetFileCommand),
        FRAME_CMD_ID(ID_NET_UPLOAD, OnNetFileCommand),
        FRAME_CMD_ID(ID_NET_UPLOAD_HIDDEN, OnNetFileCommand),
        FRAME_CMD_ID(ID_FEATURE_NEW, OnFeatureCommand),
        FRAME_CMD_ID(ID_FEATURE_LOOK_OVER, OnFeatureCommand),
        FRAME_CMD_ID(ID_COLLECT_POINT_FEATURE, OnFeatureCommand),
        FRAME_CMD_ID(ID_COLLECT_LINE_FEATURE, OnFeatureCommand),
        FRAME_CMD_ID(ID_COLLECT_PLANE_FEATURE, OnFeatureCommand),
        FRAME_CMD_ID(ID_FEATURE_SETTING, OnFeatureCommand),
        FRAME_CMD_ID(ID_FEATURE_POSITION, OnFeatureCommand),
        FRAME_CMD_ID(ID_FEATURE_RETURN, OnFeatureCommand),
        FRAME_CMD_ID(ID_FEATURE_FINISH, OnFeatureCommand),
        FRAME_CMD(ID_APP_EXIT_PROMPT, OnExitPrompt),
    };
    auto it = std::find_if(std::begin(kTable), std::end(kTable), [id](const CommandEntry& e) { return e.id == id; });
    // nullptr for an id without a row; HasCommandHandler and OnFrameCommand both take that to mean
    // the command is not the frame's.
    return it == std::end(kTable) ? nullptr : it;
  }
};

// OnUpdateFrameCommand uses this to grey every id that neither the frame nor the view handles.
BOOL CMainFrame::HasCommandHandler(UINT id) { return CMainFrameCommands::Find(id) != nullptr; }

// OnUpdateFrameCommand returns before touching these ids, so neither the frame's rules nor the
// greying of unknown ids applies to them; their state is the view's.
BOOL CMainFrame::IsViewCommand(UINT id) {
  // Zoom in, zoom out, whole map, pan, jump to the position, perimeter and
  // area, feature query, select-point stakeout, display setting, options.
  static const UINT kViewCommands[] = {32883, 32884, 32885, 32886, 32888, 32790, 32910, 32921, 32912, 32896};
  return std::find(std::begin(kViewCommands), std::end(kViewCommands), id) != std::end(kViewCommands);
}

// Calls the handler in the row's filled slot, and passes the id to the shared handlers such as
// OnWorkTypeCommand. TRUE only says the command was the frame's, whatever the handler then did.
BOOL CMainFrame::OnFrameCommand(UINT id) {
  const CommandEntry* e = CMainFrameCommands::Find(id);
  if (!e) return FALSE;
  if (e->handler)
    (this->*(e->handler))();
  else
    (this->*(e->withId))(id);
  return TRUE;
}

// Maps a command id and a snapshot of the frame's state to an enabled flag and a check value. It
// reads nothing else, so it can be driven with any set of conditions. Ids that the switch does not
// list return the CommandState as it was made, and only the work-type entries set a check.
CommandState CommandRule(UINT id, const CommandConditions& c) {
  CommandState s;
  // Most receiver commands need both an open project and an open receiver.
  const bool pr = c.project && c.receiver;
  // The work types: offered with a project and a receiver, checked while on.
  auto workType = [&](int type) {
    s.enabled = pr;
    s.check = c.workType == type ? 1 : 0;
  };
  switch (id) {
    case ID_BATTERY_LEVEL:
    case ID_WORK_MODE:
      s.enabled = pr;
      break;
    case ID_ABOUT_INSTRUMENT:
      s.enabled = pr && c.receiverType == 0;
      break;
    case ID_VIEW_DATA:
    case ID_REFRESH_DATA:
      s.enabled = c.project && c.dataFile;
      break;
    case ID_NEW_DATA_FILE:
    case ID_OPEN_DATA_FILE:
    case ID_EXPORT_DATA_FILE:
    case ID_RANGEFINDER_SETTING:
    case ID_MAP_CONFIGURE:
    case ID_RECORD_SETTING:
    case ID_SURVEY_RANGE_SETTING:
    case ID_SYSTEM_SETTING:
    case ID_POINT_LIBRARY:
    case ID_LINE_LIBRARY:
    case ID_CURVE_LIBRARY:
    case ID_ROAD_LIBRARY:
    case ID_FEATURE_NEW:
    case ID_FEATURE_LOOK_OVER:
    case ID_COLLECT_POINT_FEATURE:
    case ID_COLLECT_LINE_FEATURE:
    case ID_COLLECT_PLANE_FEATURE:
    case ID_FEATURE_SETTING:
      s.enabled = c.project;
      break;
    case ID_EXPORT_TRANSECT:
      s.enabled = c.project && c.dataMode != 2;
      break;
    case ID_IMPORT_FILE:
      s.enabled = c.project && c.dataMode == 0;
      break;
    case ID_GPS_STATE:
      s.enabled = c.receiver;
      break;
    case ID_DATALINK_STATE: {
      const int t = c.dataLinkType;
      // For example, a receiver on link type 3 is greyed. On type 2 the item is enabled unless the
      // differential type is 7.
      s.enabled = c.receiver && (t == 1 || t == 2 || t == 4 || t == 5) && c.differentialType != 7;
      break;
    }
    case ID_CONNECT_LAST:
      s.enabled = c.lastReceiver;
      break;
    case ID_DATALINK_SETTING:
      s.enabled = pr && c.differentialType != 7;
      break;
    case ID_REPOSITION:
      // Receiver types 0, 2 and 3 can be repositioned; any other type greys the item even with a
      // receiver open.
      s.enabled = c.receiver && (c.receiverType == 0 || c.receiverType == 2 || c.receiverType == 3);
      break;
    case ID_STATION_ADJUST:
      // Needs working mode 2 and is refused while the UDP coordinate service is on.
      s.enabled = c.project && c.workingMode == 2 && !c.networkConversion;
      break;
    case ID_SENSOR_HORIZONTAL:
      // Horizontal levelling needs compensation type 1 or 2, while azimuth and declination below
      // need type 2.
      s.enabled = c.tiltSensor && (c.compensation == 1 || c.compensation == 2);
      break;
    case ID_SENSOR_AZIMUTH:
    case ID_SENSOR_DECLINATION:
      s.enabled = c.tiltSensor && c.compensation == 2;
      break;
    case ID_SURVEY:
      workType(WORK_POINT_SURVEY);
      break;
    case ID_STAKEOUT_POINT:
      workType(WORK_POINT_STAKEOUT);
      break;
    case ID_STAKEOUT_LINE:
      workType(WORK_LINE_STAKEOUT);
      break;
    case ID_STAKEOUT_GEOLOGY:
      workType(WORK_GEOLOGY_STAKEOUT);
      break;
    case ID_STAKEOUT_CURVE:
      workType(WORK_CURVE_STAKEOUT);
      break;
    case ID_STAKEOUT_ROAD:
      workType(WORK_ROAD_STAKEOUT);
      break;
    case ID_STAKEOUT_EXISTING_LINE:
      // No check here. OnWorkTypeCommand runs this item as WORK_LINE_STAKEOUT kind 1, so a check
      // taken from the work type alone would show it and ID_STAKEOUT_LINE as on together.
      s.enabled = pr;
      break;
    case ID_ELECTRIC_SURVEY:
      workType(WORK_ELECTRIC_SURVEY);
      break;
    case ID_TOWER_STAKEOUT:
      workType(WORK_TOWER_STAKEOUT);
      break;
    case ID_PROPERTY_COLLECT:
      workType(WORK_ATTRIBUTE_COLLECT);
      // Set after the lambda, so the data-mode test replaces the lambda's enabled value; the check
      // still follows the work type.
      s.enabled = pr && c.dataMode == 2;
      break;
    case ID_RECORD_LANDFORM_POINT:
    case ID_RECORD_CONTROL_POINT:
    case ID_RECORD_QUICK_POINT:
    case ID_RECORD_CONTINUE_POINT:
      s.enabled = c.project && c.dataFile && c.receiver;
      break;
    case ID_OFFSET_POINT:
      // Depends only on the work type, not on a project, data file or receiver.
      s.enabled = c.workType == WORK_ELECTRIC_SURVEY;
      break;
    case ID_TOWER_BASE_POINT:
      // Enabled only while a tower base point is waiting to be stored.
      s.enabled = c.project && c.dataFile && c.towerPointPending;
      break;
    case ID_COORDINATE_SYSTEM:
      s.enabled = !c.networkConversion;
      break;
    case ID_RADIO_DEFAULTS:
      s.enabled = c.receiverType == 0;
      break;
    case ID_EDIT_DATA_DICTIONARY:
      // The companion programs are offered only when OnUpdateFrameCommand found their file.
      s.enabled = c.dataMode == 2 && c.dictionaryEditor;
      break;
    case ID_LINKDIAL:
      s.enabled = c.radioTool;
      break;
    case ID_JOLTER:
      s.enabled = c.dataMode != 2 && c.boardReset;
      break;
    default:
      break;
  }
  return s;
}

// The file name of each companion program's command. Every other id gets nullptr, which callers
// take as nothing to look for or start. ID_PORTSCRUB has no case in CommandRule, so it keeps
// CommandRule's default state.
const char16_t* CompanionProgramOf(UINT id) {
  switch (id) {
    case ID_EDIT_DATA_DICTIONARY:
      return u"MLexicor.exe";
    case ID_LINKDIAL:
      return u"Linkdial.exe";
    case ID_PORTSCRUB:
      return u"Portscrub.exe";
    case ID_JOLTER:
      return u"Jolter.exe";
    default:
      return nullptr;
  }
}

namespace {

// "<program folder>\<name>".
CString CompanionPath(const CString& folder, const char16_t* name) {
  // For example, folder "Prog" and "Jolter.exe" give "Prog\Jolter.exe".
  return folder + _T("\\") + CString(name);
}

// The companion program is there to start: its file is found the way the
// start finds it (on this system the program may lack the ".exe").
bool CompanionPresent(const CString& folder, UINT id) {
  const char16_t* name = CompanionProgramOf(id);
  // An id without a program counts as absent, with no lookup on disk.
  return name && !platform::ProgramHostPath(CompanionPath(folder, name)).empty();
}

}  // namespace

// The conditions are read fresh from the project, the data file, the receiver and the frame's
// flags on every call. Only the four ids in the switch below also look at files, so the other
// items never pay for a disk lookup.
void CMainFrame::OnUpdateFrameCommand(CCmdUI* ui) {
  // A null CCmdUI is ignored.
  if (!ui) return;
  if (IsViewCommand(ui->m_nID)) return;
  // Unknown ids are greyed before any condition is read.
  if (!HasCommandHandler(ui->m_nID)) {
    ui->Enable(FALSE);
    return;
  }
  CommandConditions c;
  c.project = m_Project.IsOpen() != FALSE;
  c.dataFile = m_PointManage.IsOpen() != FALSE;
  c.receiver = m_GPSManage.IsOpen() != 0;
  c.receiverType = m_GPSConfig.GetGPSParameter().InstrumentType;
  c.workType = m_nWorkType;
  c.dataMode = m_Project.GetDataOption().Mode;
  c.tiltSensor = m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent == 1;
  c.compensation = m_Project.GetWorkOption().CompensationType;
  c.networkConversion = m_bUdpCoordinateService != FALSE;
  const Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
  c.workingMode = mode.Mode;
  c.differentialType = mode.Option.DifferentialType;
  c.dataLinkType = mode.DataLink.Type;
  c.towerPointPending = m_bTowerPointPending != FALSE;
  // Files are looked at only for the items that need them.
  switch (ui->m_nID) {
    case ID_CONNECT_LAST:
      // Loads the last receiver's settings only to learn whether there are any.
      c.lastReceiver = m_LastGPSConfig.Load() != FALSE;
      break;
    case ID_EDIT_DATA_DICTIONARY:
      c.dictionaryEditor = CompanionPresent(m_strProgramFolder, ui->m_nID);
      break;
    case ID_LINKDIAL:
      c.radioTool = CompanionPresent(m_strProgramFolder, ui->m_nID);
      break;
    case ID_JOLTER:
      c.boardReset = CompanionPresent(m_strProgramFolder, ui->m_nID);
      break;
    default:
      break;
  }
  const CommandState s = CommandRule(ui->m_nID, c);
  ui->Enable(s.enabled ? TRUE : FALSE);
  // A check below zero leaves the item's check mark as it was.
  if (s.check >= 0) ui->SetCheck(s.check);
}

// The power levels and the instrument information, shown from what the
// receiver last reported about itself.
void CMainFrame::OnBatteryLevel() { RunDeviceBatteryDlg(); }
void CMainFrame::OnAboutInstrument() { RunInstrumentInfoDlg(); }
void CMainFrame::OnProjectManage() { RunProjectManageDlg(m_strWorkTotalPath, FALSE); }
// The dialog edits a copy, and the project takes the copy back only on IDOK.
void CMainFrame::OnProjectProperty() {
  if (!m_Project.IsOpen()) return;
  ProjectInfo info = m_Project.GetWorkInfo();
  if (RunProjectPropertyDlg(info, m_strWorkTotalPath) == IDOK) m_Project.SetWorkInfo(info);
}
// The stored records or features of the open data file, in the list of the
// project's data mode (and of the power-line record form).
void CMainFrame::OnViewData() {
  // Both missing-file checks show a warning box and stop before any list opens.
  if (!m_Project.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), _T("工程文件没有打开，不能保存数据！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!m_PointManage.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), _T("没有打开记录文件，不能保存数据！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const DataOption data = m_Project.GetDataOption();
  BOOL changed = FALSE;
  // Mode 2 files hold features. A change there only needs a redraw, while the record list below
  // makes the view reload its survey points.
  if (data.Mode == 2) {
    RunEntityShowDlg(changed);
    if (changed && m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_REDRAW);
    return;
  }
  // Power-line mode uses the list of its record form (Mode_Sub 0 or 1; any other value shows
  // nothing). Work types 1, 12 and 13 take the general list instead.
  if (data.Mode == 1 && m_nWorkType != 1 && m_nWorkType != 12 && m_nWorkType != 13) {
    if (data.Mode_Sub == 0)
      RunRecordShowDHDlg();
    else if (data.Mode_Sub == 1)
      RunRecordShowSWDlg();
    return;
  }
  RunRecordShowDlg(changed);
  if (changed && m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
}

// A further data file of the project's mode; an existing name is refused
// before anything is closed.
void CMainFrame::OnNewDataFile() {
  if (!m_Project.IsOpen()) return;
  DataOption data = m_Project.GetDataOption();
  CEntityDictionary* dictionary = nullptr;
  if (RunRecordFileNewDlg(data, FALSE, m_strProgramFolder, dictionary) != IDOK) return;
  // The project's mode stays whatever the dialog holds.
  data.Mode = m_Project.GetDataOption().Mode;
  // ".GD" for feature files and ".PD" otherwise, so name "A" in mode 2 becomes "A.GD".
  data.DataFileName += data.Mode == 2 ? _T(".GD") : _T(".PD");
  const CString path = DataFilePath(data.DataFileName);
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    // The dictionary the dialog made is deleted only on this refusal; on the path below it is
    // handed to Create.
    delete dictionary;
    ::MessageBox(GetSafeHwnd(), _T("该数据文件已经存在，创建失败！"), _T("Warning"), MB_OK | MB_ICONQUESTION);
    return;
  }
  // The old file is closed from here on, so a failed Create leaves no data file open.
  m_PointManage.Close();
  CString text;
  if (!m_PointManage.Create(path, dictionary)) {
    text.Format(_T("新建数据文件%s失败！\r\n"), path);
    LogAndShow(text, _T("Error"), MB_ICONERROR);
    return;
  }
  // Cleared on every path that opens a different data file.
  m_bAntennaSaved = FALSE;
  // The version row lets the project's next opening accept the file.
  InitDataFileVersion();
  // The project records the new file name only after Create has succeeded.
  m_Project.SetDataOption(data);
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  UpdateTitle();
  WriteLogTimeStamp();
  text.Format(_T("新建数据文件%s成功！\r\n"), path);
  m_LogFile.WriteString(text);
}

// Another data file of the project; its points follow the coordinate
// system in force.
void CMainFrame::OnOpenDataFile() {
  if (!m_Project.IsOpen()) return;
  CString name;
  // The dialog is given the project's mode so that it offers files of that mode.
  if (RunRecordFileOpenDlg(m_Project.GetDataPath(), m_Project.GetDataOption().Mode, name) != IDOK) return;
  m_PointManage.Close();
  const CString path = DataFilePath(name);
  CString text;
  // A failed Open leaves no data file open, because the old one is already closed.
  if (!m_PointManage.Open(path)) {
    text.Format(_T("打开数据文件%s失败！\r\n"), path);
    LogAndShow(text, _T("Error"), MB_ICONERROR);
    return;
  }
  // A newer program's file is refused before the refresh rewrites it.
  if (!CheckDataFileVersion(path)) return;
  m_bAntennaSaved = FALSE;
  DataOption data = m_Project.GetDataOption();
  data.DataFileName = name;
  m_Project.SetDataOption(data);
  // The project's file name is set first, and then the stored points are recomputed in the
  // coordinate system in force.
  RefreshDataFile();
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  UpdateTitle();
  WriteLogTimeStamp();
  text.Format(_T("打开数据文件%s成功！\r\n"), path);
  m_LogFile.WriteString(text);
}
// The data exports need an open project and data file.
BOOL CMainFrame::CanExportData() {
  if (!m_Project.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), _T("工程文件没有打开，不能输出数据！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!m_PointManage.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), _T("没有打开记录文件，不能输出数据！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}
void CMainFrame::OnExportDataFile() {
  if (!CanExportData()) return;
  // Feature files (mode 2) and record files have different export dialogs.
  if (m_Project.GetDataOption().Mode == 2)
    RunEntityExportDlg(m_Project.GetDataPath());
  else
    RunRecordFileExportDlg(m_Project.GetDataPath());
}
void CMainFrame::OnExportTransect() {
  if (CanExportData()) RunRecordFileExportTransectDlg(m_Project.GetDataPath());
}
// A new data file rebuilt from a receiver's backup script; the open file
// stays open until the user asks for the new one.
void CMainFrame::OnImportRTKFile() {
  if (!m_Project.IsOpen()) return;
  CString source, name;
  if (RunRecordFileImportDlg(m_Project.GetDataPath(), source, name) != IDOK) return;
  // The time stamp comes before the import, so that both the failure line and the success line
  // follow it.
  WriteLogTimeStamp();
  const CString path = DataFilePath(name + _T(".PD"));
  CString text;
  {
    // The imported file has its own CPointManage and is closed before the block ends. It is
    // therefore complete on disk before m_PointManage may open it, and the open file is untouched
    // until then.
    CPointManage imported;
    if (!imported.ImportScript(source, path)) {
      text.Format(_T("导入RTK文件%s失败！\r\n"), source);
      LogAndShow(text, _T("Warning"), MB_ICONINFORMATION);
      return;
    }
    imported.AddVersion(m_SoftVersion);
    imported.Close();
  }
  text.Format(_T("导入RTK文件%s成功！\r\n"), source);
  m_LogFile.WriteString(text);
  // Declining keeps the current data file open; only the import's success is logged.
  if (::MessageBox(GetSafeHwnd(), _T("RTK文件导入完毕，是否打开？"), _T("Prompt"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // The current file is closed first, so a failed Open leaves none open.
  m_PointManage.Close();
  if (!m_PointManage.Open(path)) {
    text.Format(_T("打开数据文件%s失败！\r\n"), path);
    LogAndShow(text, _T("Prompt"), MB_ICONEXCLAMATION);
    return;
  }
  m_bAntennaSaved = FALSE;
  DataOption data = m_Project.GetDataOption();
  // The stored name carries ".PD", matching the path that was opened.
  data.DataFileName = name + _T(".PD");
  m_Project.SetDataOption(data);
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  UpdateTitle();
  text.Format(_T("打开数据文件%s成功！\r\n"), path);
  m_LogFile.WriteString(text);
}
void CMainFrame::OnGPSState() { RunGPSInfoDlg(); }
void CMainFrame::OnRangefinderSetting() { RunLaserRangerSettingDlg(); }
void CMainFrame::OnCalculateParameter() { RunConvertControlLibraryDlg(); }
void CMainFrame::OnCorrectParameter() { RunConvertCorrectDlg(); }
void CMainFrame::OnStationAdjust() { RunConvertBaseChangeDlg(); }
void CMainFrame::OnNetworkConvert() { RunDataLinkUDPCorsDlg(); }
void CMainFrame::OnWorkTypeCommand(UINT id) {
  switch (id) {
    case ID_SURVEY:
      SetWorkType(WORK_POINT_SURVEY, 0);
      break;
    case ID_STAKEOUT_POINT:
      SetWorkType(WORK_POINT_STAKEOUT, 0);
      break;
    case ID_STAKEOUT_LINE:
      SetWorkType(WORK_LINE_STAKEOUT, 0);
      break;
    case ID_STAKEOUT_GEOLOGY:
      SetWorkType(WORK_GEOLOGY_STAKEOUT, 0);
      break;
    case ID_STAKEOUT_CURVE:
      SetWorkType(WORK_CURVE_STAKEOUT, 0);
      break;
    case ID_STAKEOUT_ROAD:
      // Road stakeout keeps its task's sub-mode as the kind, and tower stakeout below keeps its
      // select mode.
      SetWorkType(WORK_ROAD_STAKEOUT, m_RoadwayStakeout.GetSubMode());
      break;
    case ID_STAKEOUT_EXISTING_LINE:
      // The existing-line item runs line stakeout as kind 1.
      SetWorkType(WORK_LINE_STAKEOUT, 1);
      break;
    case ID_ELECTRIC_SURVEY:
      SetWorkType(WORK_ELECTRIC_SURVEY, 0);
      break;
    case ID_TOWER_STAKEOUT:
      SetWorkType(WORK_TOWER_STAKEOUT, m_MapFeatureStakeout.GetSelectMode());
      break;
    case ID_PROPERTY_COLLECT:
      SetWorkType(WORK_ATTRIBUTE_COLLECT, 0);
      break;
    default:
      break;
  }
}
// Any other work type returns to the main screen with kind 0.
void CMainFrame::OnWorkReturn() {
  // Stakeout from the map's own tools goes back to the work it came from.
  if (m_nWorkType == WORK_SCREEN_POINT_STAKEOUT || m_nWorkType == WORK_COMPUTED_LINE_STAKEOUT)
    PreviousWorkType();
  else
    SetWorkType(WORK_MAIN_SCREEN, 0);
}
// Landform, control, quick and continuous points are kinds 0 to 3.
void CMainFrame::OnRecordCommand(UINT id) { RecordPoint(static_cast<int>(id - ID_RECORD_LANDFORM_POINT)); }
// Kind 4 follows the four record kinds 0 to 3 of OnRecordCommand.
void CMainFrame::OnTowerBasePoint() { RecordPoint(4); }

namespace {

// The coordinate-system file the user loaded becomes the project's protected
// file. Copied through a temporary file, so a failed copy leaves the old
// file; the project's own file loaded again is already in place.
BOOL CopyCoordinateSystemFile(const CString& source, const CString& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path from = platform::MapDevicePath(source);
  const fs::path to = platform::MapDevicePath(target);
  // equivalent reports false, with ec set, when the paths cannot be compared, so a first copy
  // still goes ahead.
  if (fs::equivalent(from, to, ec)) return TRUE;
  // For example, target "Name.EP" is written first as "Name.EP.tmp".
  const CString temporary = target + _T(".tmp");
  if (!CopyFileData(source, temporary)) {
    // The partial temporary file is removed; the target is not touched.
    fs::remove(platform::MapDevicePath(temporary), ec);
    return FALSE;
  }
  // The rename replaces the old target; FALSE is returned when it reports an error.
  fs::rename(platform::MapDevicePath(temporary), to, ec);
  return ec ? FALSE : TRUE;
}

}  // namespace

// The coordinate system: a protected system is kept as the project's ".EP"
// (the file the user loaded, or the system saved), an open one as its ".SP";
// the project remembers which, and the stored points follow.
void CMainFrame::OnCoordinateSystem() {
  // The screen sets the four values back only on OK.
  CString source;
  // On cancel nothing is saved, applied or refreshed.
  if (RunCoordinateSystemDlg(m_CoordinateSystem, source) != IDOK) return;
  CString project = m_Project.GetProjectPath();
  while (!project.IsEmpty() && project[project.GetLength() - 1] == _T('\\')) project = project.Left(project.GetLength() - 1);
  const CString name = m_Project.GetWorkInfo().Name;
  CString file;
  // A protected system is either the user's loaded file copied into place or the system saved
  // under the project's ".EP" name.
  if (m_CoordinateSystem.IsEncrypt()) {
    file.Format(_T("%s\\%s.EP"), project, name);
    m_CoordinateSystem.SetFileName(file);
    if (!source.IsEmpty())
      CopyCoordinateSystemFile(source, file);
    else
      m_CoordinateSystem.Save();
  } else {
    file.Format(_T("%s\\%s.SP"), project, name);
    m_CoordinateSystem.SetFileName(file);
    m_CoordinateSystem.Save();
  }
  // The project remembers which of the two files it now uses.
  WorkOption option = m_Project.GetWorkOption();
  option.CoordinateSystemParEncrypt = m_CoordinateSystem.IsEncrypt() ? 1 : 0;
  m_Project.SetWorkOption(option);
  // The parameters are applied before the refresh, which recomputes the stored points with them.
  ApplyCoordinateSystemParameter(m_CoordinateSystem.GetCoordinateSystemPar());
  RefreshDataFile();
}

// The projection asked for after the central-meridian prompt.
LRESULT CMainFrame::OnProjectionSetting(WPARAM, LPARAM) {
  // Only the projection part is replaced; the rest of the parameters are kept. A cancelled dialog
  // leaves everything unchanged, and the result is always 0.
  CoordinateSystem_Parameter par = m_CoordinateSystem.GetCoordinateSystemPar();
  CoordinateSystem_ProjectParameter projection = par.ProjectPar;
  if (RunCoordinateSystemProjectDlg(projection) != IDOK) return 0;
  par.ProjectPar = projection;
  m_CoordinateSystem.SetCoordinateSystemPar(par);
  m_CoordinateSystem.Save();
  ApplyCoordinateSystemParameter(par);
  RefreshDataFile();
  return 0;
}

// The map layers; the background is drawn again whatever the user did.
void CMainFrame::OnMapConfigure() {
  // Settings are saved and the view reloads the map only on IDOK.
  if (RunMapManageDlg(m_MapManage, m_CoordinateSystem.GetCoordinateSystemPar()) == IDOK) {
    m_MapManage.ConfigSave();
    if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_MAP);
  }
  // The layer bitmap is redrawn on cancel as well.
  m_MapManage.DrawLayerToBitmap(0);
}
void CMainFrame::OnRecordSetting() {
  // Only this setting warns when no project is open; the two below return silently.
  if (!m_Project.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), _T("工程文件没有打开，不能保存数据！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  RunRecordSettingDlg();
}
void CMainFrame::OnSurveyRangeSetting() {
  if (!m_Project.IsOpen()) return;
  if (RunWorkRangeDlg(m_WorkRange) == IDOK && m_hWndView)
    ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_REDRAW);
}
void CMainFrame::OnSystemSetting() {
  if (!m_Project.IsOpen()) return;
  WorkOption option = m_Project.GetWorkOption();
  // Any nonzero sensor flag counts as a tilt sensor being present.
  if (RunWorkOptionDlg(option, m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent ? TRUE : FALSE) != IDOK) return;
  m_Project.SetWorkOption(option);
  // The third line task is left out of the voice-switch copy.
  CopyStakeoutPlaySound(FALSE);
}
void CMainFrame::OnHotkeySetting() {
  // The hot-key dialog opens without any project or receiver check.
  CWorkHotkeyOptionDlg dlg;
  dlg.DoModal();
}
void CMainFrame::OnGGACallbackSetting() { RunDataLinkGGACallbackDlg(); }
void CMainFrame::OnLibraryCommand(UINT id) {
  // The point library opens even without a project; the other three need one for their data and
  // config folders.
  if (id == ID_POINT_LIBRARY) RunInputCoordinateLibDlg();
  if (!m_Project.IsOpen()) return;
  if (id == ID_LINE_LIBRARY) RunInputLineLibraryDlg(m_Project.GetDataPath(), m_Project.GetConfigPath());
  if (id == ID_CURVE_LIBRARY) RunInputCurveDlg(m_Project.GetDataPath(), m_Project.GetConfigPath());
  if (id == ID_ROAD_LIBRARY) RunInputRoadLibraryDlg(m_Project.GetDataPath(), m_Project.GetConfigPath());
}
// Opens whether or not a project is open.
void CMainFrame::OnVerCurveLibrary() { RunInputVerCurveDlg(m_Project.GetDataPath()); }
void CMainFrame::OnToolCommand(UINT id) { RunToolDlg(id); }
// A companion program is started beside this one and left to run. Its
// process handle is closed at once: the window layer reaps the child, and a
// kept handle would be lost with every start.
void CMainFrame::OnCompanionProgram(UINT id) {
  const char16_t* name = CompanionProgramOf(id);
  // Ids with no program start nothing.
  if (!name) return;
  const CString path = CompanionPath(m_strProgramFolder, name);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof(info);
  // The process handle is requested only so that it can be closed below.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"Open";
  info.lpFile = path;
  info.lpParameters = nullptr;
  // An empty working folder is passed.
  info.lpDirectory = u"";
  info.nShow = SW_SHOW;
  // A failed start is not reported: the item is greyed while the file is missing.
  if (ShellExecuteEx(&info) && info.hProcess) CloseHandle(info.hProcess);
}
void CMainFrame::OnNetFileCommand(UINT id) {
  // Every id other than download, the hidden upload included, opens the upload dialog.
  if (id == ID_NET_DOWNLOAD)
    RunNetFileDownloadDlg();
  else
    RunNetFileUploadDlg();
}
// Exit: the prompt may switch the receiver off first; the text goes out
// twice, 200 ms apart. The port then closes on its worker without touching
// the power value; the close lets what was written reach the line first.
void CMainFrame::OnExitPrompt() {
  CExitDlg dlg;
  // On cancel the receiver, the laser ranger and the window are all left as they are.
  if (dlg.DoModal() != IDOK) return;
  if (m_GPSManage.IsOpen()) {
    CGPSCommand* command = m_GPSManage.GetGPSCommand();
    // The switch-off text is sent only when the dialog asked for it and a command object exists.
    if (dlg.m_bCloseGPS && command) {
      command->Send(CString(_T("SET,DEVICE.POWEROFF\r\n")));
      Sleep(200);
      command->Send(CString(_T("SET,DEVICE.POWEROFF\r\n")));
    }
    // The receiver port is closed whenever it is open, whether or not the switch-off was sent.
    m_GPSManage.Close(1, 1);
  }
  if (m_LaserRanger.IsOpen()) m_LaserRanger.Close();
  // WM_CLOSE goes through the frame's OnClose; nothing is sent when there is no window.
  if (GetSafeHwnd()) SendMessage(WM_CLOSE);
}
