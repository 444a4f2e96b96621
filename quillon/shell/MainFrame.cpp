/*
 * Builds and tears down the main frame that other screens reach through g_pMainFrame. The
 * constructor creates each subsystem object and bar on the heap through Own, loads the system
 * settings, prepares coordinate conversion and records the program folder. The destructor detaches
 * the frame link and then destroys the owned objects in reverse order. The frame also converts
 * receiver UTC to local time, lists the readout bars, and pushes the current position to the
 * visible ones. Commands in the frame's command range go to OnFrameCommand, and their update UI
 * goes to OnUpdateFrameCommand.
 */
#include "shell/MainFrame.h"

#include <cmath>
#include <ctime>

#include "cartwell/MapManage.h"
#include "common/FrameLink.h"
#include "common/PromptDlg.h"
#include "common/SettingsFile.h"
#include "common/TextHelpers.h"
#include "coordsys/BaseChangeCorrect.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "decoder/DecoderApi.h"
#include "design/VerCurveElement.h"
#include "project/BackupFile.h"
#include "project/LogFile.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "receiver/DecoderLibrary.h"
#include "receiver/GPSConfig.h"
#include "receiver/LastGPSConfig.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "record/PositionSmooth.h"
#include "record/RecordConfig.h"
#include "satwire/SocketClient.h"
#include "shell/FrameBars.h"
#include "shell/FramePrompt.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "tiltwise/InclineSensor_Position.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

CMainFrame* g_pMainFrame = nullptr;

namespace {

const char16_t* const kSystemConfigFile = u"\\Application Data\\Bellaro.cfg";
const char16_t* const kDefaultWorkTotalPath = u"\\Application Data\\";
const char16_t* const kDefaultTitle = u"Bellaro2.0";
// The build date the program reports, in the compiler's __DATE__ form.
const char16_t* const kBuildDate = u"Jan  4 2015";
// The command ids of the menus, the soft-key menus and the bars.
constexpr UINT kFirstFrameCommand = 32768;
// Together with kFirstFrameCommand, bounds the ids that the message map sends to the command
// table.
constexpr UINT kLastFrameCommand = 33100;

template <typename T>
T* MakeObject() {
  return new T();
}

}  // namespace

// Own is called inside the member initialiser list, so m_OwnedDestroyers must be declared ahead of
// every member initialised through it. The returned reference stays valid until the destructor
// runs the recorded delete.
template <typename T>
T& CMainFrame::Own(T* object) {
  m_OwnedDestroyers.push_back([object] { delete object; });
  return *object;
}

// Members are made in the order of their declaration; the objects of the
// other subsystems through Own, which remembers them for the destructor.
CMainFrame::CMainFrame()
    : m_wndCommandBar(Own(new CCommandBar)),
      m_wndMenuBar(Own(new CInfobarMenuDlg)),
      m_wndGeneralBar(Own(new CInfobarGeneralDlg)),
      m_InclineSensor(Own(new CInclineSensor_Position)),
      m_Project(Own(new CProject)),
      m_GPSConfig(Own(new CGPSConfig)),
      m_LastGPSConfig(Own(new CLastGPSConfig)),
      m_LaserRangerConfig(Own(new CLaserRangerConfig)),
      m_UDPCorsClient(Own(new CUDPCorsClient)),
      m_UDPSocket(Own(new CUDPSocket)),
      m_SocketClientGGA(Own(new CSocketClient)),
      m_SocketClientFile(Own(new CSocketClient)),
      m_LaserRanger(Own(new CLaserRanger)),
      m_PointManage(Own(new CPointManage)),
      m_RecordConfig(Own(new CRecordConfig)),
      m_PointStakeout(Own(new CStakeoutTask_Point)),
      m_ScreenPointStakeout(Own(new CStakeoutTask_Point)),
      m_LineStakeout(Own(new CStakeoutTask_Line)),
      m_ElectricLine(Own(new CStakeoutTask_Line)),
      m_ComputedLineStakeout(Own(new CStakeoutTask_Line)),
      m_CurveStakeout(Own(new CStakeoutTask_Curve)),
      m_RoadwayStakeout(Own(new CStakeoutTask_Roadway)),
      m_MapFeatureStakeout(Own(new CStakeoutTask_Tower)),
      m_GeologyStakeout(Own(new CStakeoutTask_Geology)),
      m_VerCurveProfile(Own(new CArray<VerCurveElement, const VerCurveElement&>)),
      m_MapManage(Own(new CMapManage)),
      m_WorkRange(Own(new CWorkRange)),
      m_BaseChangeCorrect(Own(new CBaseChangeCorrect)),
      m_BackupFile(Own(new CBackupFile)),
      m_LogFile(Own(new CLogFile)),
      m_wndTopBar(Own(new CInfoBarTopDlg)),
      m_wndStakeoutPointBar(Own(new CInfoBarStakeoutPointDlg)),
      m_wndStakeoutLineBar(Own(new CInfoBarStakeoutLineDlg)),
      m_wndStakeoutCurveBar(Own(new CInfoBarStakeoutCurveDlg)),
      m_wndStakeoutRoadBar(Own(new CInfoBarStakeoutRoadDlg)),
      m_wndRightBar(Own(new CInfoBarRightDlg)),
      m_wndRightStakeoutBar(Own(new CInfoBarRightStakeoutDlg)),
      m_wndCoordinateBar(Own(new CInfoBarCoordinateDlg)),
      m_wndContinueSaveBar(Own(new CInfoBarContinueSaveDlg)),
      m_wndEntitySaveBar(Own(new CInfoBarEntitySaveDlg)),
      m_wndGIS_InformationBar(Own(new CInfobarGIS_InformationDlg)),
      m_wndRightElectricToolBar(Own(new CInfoBarRightElectricToolDlg)),
      m_wndExistingLineToolBar(Own(new CInforBarExistingLineToolDlg)),
      m_RtcmTransformPar(Own(new TransformParameter{})) {
  // Set before anything else, so code reached from here on through g_pMainFrame sees this frame.
  g_pMainFrame = this;
  m_strTitle = kDefaultTitle;
  m_LastBaseStation.Valid = 0;

  // The nothrow form yields null on allocation failure instead of throwing, and the destructor's
  // delete accepts null.
  m_pDecoderLibrary = new (std::nothrow) CDecoderLibrary;

  FillScreenMetrics(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

  // These defaults stand when the settings file cannot be opened.
  m_strWorkTotalPath = kDefaultWorkTotalPath;
  m_strLastWorkFileName.Empty();
  LoadSystemConfig();

  m_CoordinateConvert.InitializeParameter();
  m_ConvertWGS84.InitializeParameter();
  // Semi-major axis and inverse flattening of the WGS84 ellipsoid.
  m_ConvertWGS84.SetDestinationEllipsoid(6378137.0, 298.257223563);

  m_ExtendRemarkList.LoadDefault();
  ResetPositionStatusText();

  TCHAR module[MAX_PATH] = {};
  GetModuleFileName(nullptr, module, MAX_PATH);
  CString folder(module);
  int slash = folder.ReverseFind(_T('\\'));
  // Keeps everything before the last backslash: a module path of \A\B\app.exe gives \A\B. A path
  // with no backslash is kept whole. The general bar's settings path is built from this, so the
  // folder is empty until this point.
  m_strProgramFolder = slash >= 0 ? folder.Left(slash) : folder;
  m_LastGPSConfig.SetFolder(m_strProgramFolder);

  m_bViewFirstLayout = TRUE;
  m_SoftVersion.Database_Ver = _T("20141205");
  m_SoftVersion.Database_Date = _T("20141205");
  m_SoftVersion.Soft_Ver = _T("Bellaro 2.0");
  m_SoftVersion.Soft_Date = BuildDateToString(kBuildDate);

  // Gives code that holds only the frame link a way to reach the receiver manager.
  FrameLink& link = TheFrameLink();
  link.gpsManage = &m_GPSManage;
  link.promptDlg = nullptr;
}

// Order: the link and the hook are released first, then the decoder library, then the owned
// objects, so nothing reaches this frame's receiver manager while it is being destroyed.
CMainFrame::~CMainFrame() {
  // The keys of the program's windows are no longer this frame's.
  if (g_pMainFrame == this) RemoveKeyboardHook();
  FrameLink& link = TheFrameLink();
  // The link is cleared only if it still points at this frame's manager, so a link that was
  // repointed elsewhere is left alone.
  if (link.gpsManage == &m_GPSManage) link = FrameLink();
  delete m_pDecoderLibrary;
  m_pDecoderLibrary = nullptr;
  // Reverse order of Own: the bars created last go first, and the project and configuration
  // objects they may use go after them.
  for (auto it = m_OwnedDestroyers.rbegin(); it != m_OwnedDestroyers.rend(); ++it) (*it)();
  m_OwnedDestroyers.clear();
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }


// ---------------------------------------------------------------- settings

BOOL CMainFrame::LoadSystemConfig() {
  // Returns FALSE and keeps the current paths when the file cannot be opened. Otherwise both paths
  // are reset to defaults before reading.
  CSettingsReader reader;
  if (!reader.Open(kSystemConfigFile, _T("SystemConfig"))) return FALSE;
  m_strWorkTotalPath = kDefaultWorkTotalPath;
  m_strLastWorkFileName.Empty();
  reader.ReadString(_T("WorkTotalPath"), m_strWorkTotalPath);
  reader.ReadString(_T("LastWorkFileName"), m_strLastWorkFileName);
  return TRUE;
}

BOOL CMainFrame::SaveSystemConfig() {
  CSettingsWriter writer(_T("SystemConfig"));
  writer.WriteString(_T("WorkTotalPath"), m_strWorkTotalPath);
  writer.WriteString(_T("LastWorkFileName"), m_strLastWorkFileName);
  return writer.Save(kSystemConfigFile);
}

// Local time from the receiver's UTC in plain calendar arithmetic (timegm
// and gmtime), so the host's own time zone never enters.
int CMainFrame::UtcToLocal(int year, int month, int day, int hour, int minute, double second, LocalDateOut& outDate,
                           LocalTimeOut& outTime, int zoneHours, int zoneMinutes, double zoneSeconds) {
  // Returns 0 only for a year before 1900 or a zero month or day; every other path returns 1. Days
  // above 31 carry into the month in steps of 31, and months above 12 into the year: day 33 of
  // month 5 becomes day 2 of month 6.
  if (year < 1900 || month == 0 || day == 0) return 0;
  while (day > 31) {
    day -= 31;
    ++month;
  }
  while (month > 12) {
    month -= 12;
    ++year;
  }
  const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 && minute >= 0 &&
                     minute <= 59 && second >= -1e-6 && second < 60.0;
  // Out-of-range fields are passed through as they are, not converted.
  if (!valid) {
    outDate = LocalDateOut{year, month, day};
    outTime = LocalTimeOut{hour, minute, second};
    return 1;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  // Fractional seconds are dropped here, so the output second is whole: 12.7 becomes 12.
  utc.tm_sec = static_cast<int>(second);
  std::time_t t = timegm(&utc);
  // A day that the month does not have (2015-02-29) is not moved into the
  // next month: the calendar cannot take it.
  std::tm check{};
  if (t == static_cast<std::time_t>(-1) || !gmtime_r(&t, &check) || check.tm_mday != day ||
      check.tm_mon != month - 1) {
    // Date 0-0-0 and time -1:-1:-1 mark a date that could not be converted.
    outDate = LocalDateOut{0, 0, 0};
    outTime = LocalTimeOut{-1, -1, -1.0};
    return 1;
  }
  // The sizes are taken apart from their signs, and the direction comes from zoneHours alone: 1 or
  // more adds, anything else subtracts. Zone seconds are rounded first: 29.6 becomes 30. A part
  // outside its range (hours 24 or more, minutes or seconds 60 or more) skips the shift entirely.
  // With zoneHours 8, 23:30 UTC becomes 07:30 on the next day.
  const int h = std::abs(zoneHours);
  const int m = std::abs(zoneMinutes);
  const int s = std::abs(static_cast<int>(zoneSeconds + 0.5));
  if (h < 24 && m < 60 && s < 60) {
    const long long offset = h * 3600LL + m * 60LL + s;
    t = zoneHours >= 1 ? t + offset : t - offset;
  }
  std::tm local{};
  if (!gmtime_r(&t, &local)) {
    outDate = LocalDateOut{0, 0, 0};
    outTime = LocalTimeOut{-1, -1, -1.0};
    return 1;
  }
  outDate = LocalDateOut{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  outTime = LocalTimeOut{local.tm_hour, local.tm_min, static_cast<double>(local.tm_sec)};
  return 1;
}

// ---------------------------------------------------------------- bars

std::vector<CControlBar*> CMainFrame::FixBars() {
  // The readout bars that take position updates, including the coordinate readout and the right
  // stakeout bar.
  return {&m_wndGeneralBar,      &m_wndGIS_InformationBar, &m_wndStakeoutPointBar, &m_wndStakeoutLineBar,
          &m_wndStakeoutCurveBar, &m_wndStakeoutRoadBar,    &m_wndCoordinateBar,    &m_wndRightStakeoutBar};
}

// The same bars without the coordinate readout and the right stakeout bar.
std::vector<CControlBar*> CMainFrame::SilenceBars() {
  return {&m_wndGeneralBar,       &m_wndGIS_InformationBar, &m_wndStakeoutPointBar,
          &m_wndStakeoutLineBar,  &m_wndStakeoutCurveBar,   &m_wndStakeoutRoadBar};
}

// Hidden or null bars are skipped. SendMessage is synchronous, so the pointer to m_CurrentPosition
// stays valid for the whole time each bar handles the message.
void CMainFrame::SendPositionToBars(const std::vector<CControlBar*>& bars, LPARAM kind) {
  for (CControlBar* bar : bars)
    if (bar && bar->IsVisible())
      ::SendMessage(bar->GetSafeHwnd(), WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&m_CurrentPosition), kind);
}

// ---------------------------------------------------------------- prompts

void CMainFrame::ShowPrompt(CString text) {
  // The link gets the frame's window before the prompt, so the prompt code can reach this frame.
  TheFrameLink().frame = GetSafeHwnd();
  FramePrompt(text);
}

// ---------------------------------------------------------------- messages

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnExtendSourceData)
ON_MESSAGE(WM_LASER_PORT_DATA, OnLaserPortData)
ON_MESSAGE(WM_UDP_CORS_DATA, OnUdpCorsData)
ON_MESSAGE(WM_PROJECTION_SETTING, OnProjectionSetting)
ON_MESSAGE(WM_HARDWARE_KEY, OnHardwareKey)
// Every command of the menus goes through the command table.
{WM_COMMAND, 0, kFirstFrameCommand, kLastFrameCommand, platform::MapCommandEx,
 AFX_THUNK_(return AFX_THIS_->OnFrameCommand(static_cast<UINT>(w_)) ? 1 : 0;)},
{WM_COMMAND, static_cast<UINT>(-1), kFirstFrameCommand, kLastFrameCommand, platform::MapUpdateUI,
 AFX_THUNK_(AFX_THIS_->OnUpdateFrameCommand(reinterpret_cast<CCmdUI*>(l_)); return 1;)},
END_MESSAGE_MAP()
