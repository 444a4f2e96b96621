// The main frame: the program's one controller. It owns every long-lived
// object, routes receiver data, timers, keys and commands, and is reached by
// every dialog, bar and the view through g_pMainFrame.
//
// The objects of the other subsystems are held by reference: the frame makes
// them in its constructor, in the order the members are listed here, and
// destroys them in the reverse order. This header only names their classes,
// so that a change inside one of them does not rebuild everything that
// includes the frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem.h"
#include "common/ExtendRemarkList.h"
#include "common/FrameLink.h"
#include "common/HotkeyConfig.h"
#include "platform/ControlBar.h"
#include "platform/Keyboard.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/DeviceInfo_Getac.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"
#include "shell/FrameMessages.h"
#include "shell/FrameRecords.h"
#include "shell/FrameServices.h"

struct ProjectInfo;
struct TransformParameter;
struct VerCurveElement;
struct RecordPositionRequest;
struct ElectricDHStoreRequest;

class CCommandBar;
class CPromptDlg;
// Subsystem 7
class CMapManage;
// Subsystem 9
class CProject;
class CPointManage;
class CWorkRange;
class CBackupFile;
class CLogFile;
// Subsystem 10
class CRecordConfig;
class CLaserRanger;
class CLaserRangerConfig;
class CPositionSmooth;
// Subsystem 11
class CBaseChangeCorrect;
// Subsystem 12
class CGPSConfig;
class CLastGPSConfig;
class CDecoderLibrary;
// Subsystem 13
class CUDPCorsClient;
class CUDPSocket;
class CSocketClient;
// Subsystem 16
class CStakeoutTask_Point;
class CStakeoutTask_Line;
class CStakeoutTask_Curve;
class CStakeoutTask_Roadway;
class CStakeoutTask_Tower;
class CStakeoutTask_Geology;
// Subsystem 17
class CInclineSensor_Position;
// Subsystem 18
class CEntity;
// The information bars (their own files in this folder).
class CInfobarMenuDlg;
class CInfobarGeneralDlg;
class CInfoBarTopDlg;
class CInfoBarStakeoutPointDlg;
class CInfoBarStakeoutLineDlg;
class CInfoBarStakeoutCurveDlg;
class CInfoBarStakeoutRoadDlg;
class CInfoBarRightDlg;
class CInfoBarRightStakeoutDlg;
class CInfoBarCoordinateDlg;
class CInfoBarContinueSaveDlg;
class CInfoBarEntitySaveDlg;
class CInfobarGIS_InformationDlg;
class CInfoBarRightElectricToolDlg;
class CInforBarExistingLineToolDlg;
class CControlBar;

// One soft-key menu bar that a work type pushed: its menu resource and window.
struct MenuBarEntry {
  UINT nMenuId = 0;
  HWND hWnd = nullptr;
};

// Local date and time as UtcToLocal writes them.
struct LocalDateOut {
  int Year = 0, Month = 0, Day = 0;
};
struct LocalTimeOut {
  int Hour = 0, Minute = 0;
  double Second = 0.0;
};

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 private:
  // First member: the owned objects below register here as they are made.
  std::vector<std::function<void()>> m_OwnedDestroyers;

 public:
  CMainFrame();
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Shows or hides one of the frame's bars and lays the frame out again.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) { platform::ShowControlBar(this, bar, show, delay); }
  BOOL PreTranslateMessage(MSG* msg) override;

  // ---- Start-up and settings
  BOOL LoadSystemConfig();
  BOOL SaveSystemConfig();
  static int UtcToLocal(int year, int month, int day, int hour, int minute, double second, LocalDateOut& outDate,
                        LocalTimeOut& outTime, int zoneHours, int zoneMinutes, double zoneSeconds);

  // ---- The road of one fix
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  LRESULT OnExtendSourceData(WPARAM wParam, LPARAM lParam);
  LRESULT OnLaserPortData(WPARAM wParam, LPARAM lParam);
  LRESULT OnUdpCorsData(WPARAM wParam, LPARAM lParam);
  LRESULT OnProjectionSetting(WPARAM wParam, LPARAM lParam);
  LRESULT OnHardwareKey(WPARAM wParam, LPARAM lParam);
  int CompleteFix();
  // The steps of OnReceiverData, in their order.
  void OnWorkingModeReply();
  void OnSensorParameterReply();
  void CorrectFix();
  BOOL LimitDatePassed() const;
  void ApplyRtcmTransform();
  void DistributeFix();
  void CheckBaseStation();
  void ApplyCoordinateSystemParameter(CoordinateSystem_Parameter par);
  void ResetPositionStatusText();
  void UpdatePositionStatusText();
  // Sends 1830 to the view, then to each listed bar that is visible.
  void SendPositionToBars(const std::vector<CControlBar*>& bars, LPARAM kind);

  // ---- Work types (soft-key menu bars and bar states)
  int SetWorkType(int type, int kind);
  int PreviousWorkType();
  int CreateMenuBar(UINT menuId);
  BOOL RemoveMenuBar();

  // ---- Prompts, projects, data files
  void ShowPrompt(CString text);
  BOOL NewProject(CString rootFolder, ProjectInfo info);
  BOOL OpenProject(CString path);
  void UpdateTitle();
  BOOL LoadDataConfig();
  BOOL InitDataFileVersion();
  BOOL RefreshDataFile();
  BOOL RefreshDataFileForStationCalibration();
  // How often each was called, for tests of the screens that change the
  // coordinate system.
  int m_nRefreshDataFileCalls = 0;
  int m_nRefreshDataFileForStationCalibrationCalls = 0;

  // ---- Recording
  BOOL RecordPoint(int kind);
  BOOL AutoRecordPoint(CGPSPositionData fix);
  BOOL SmoothRecordPoint(CGPSPositionData fix);
  BOOL AdvancePointName(CString& name, int step);
  void MakeTowerRecord(ElectricDataTG& out, PointData measured, TowerPegReference peg);
  // After the Daoheng store dialog's OK: its name becomes the last of its
  // kind, which is advanced; may set the dialog's point type back to 2.
  void UpdateElectricLastPointName(ElectricDHStoreRequest& dialog);
  void SaveElectricLastPointName();
  void LoadElectricLastPointName();
  // The power-line row of a point being stored in power-line survey: the
  // data file's format (0 Daoheng, 1 Siwei, -1 none) and its record.
  struct ElectricPointRow {
    int Format = -1;
    ElectricDataDH DH;
    ElectricDataSW SW;
  };
  // The power-line branch of RecordPoint, after the recording dialog's OK and
  // before any database work: runs the store dialog of the data file's
  // format and completes the rows RecordPoint prepared (name and code from
  // the store dialog, CoordinateType 0, NetConvertType -1, the Stakeout row
  // from the power line's guidance), saves the antenna record and fills row.
  // 0 when the store ends here (the hot-key flag is then 1 again).
  int RecordElectricPoint(RecordPositionRequest& request, const CString& gpsId, PointData& point,
                          StakeoutData& stakeout, ElectricPointRow& row);
  // Inserts the power-line row inside RecordPoint's transaction, before the
  // point's own rows, and writes the last names on success; FALSE: roll back.
  BOOL StoreElectricRow(ElectricPointRow& row);
  // The tower row of a stored tower base point against m_TowerPeg, inside
  // RecordPoint's transaction after the point's rows; clears
  // m_bTowerPointPending on success. A failure leaves the point stored.
  BOOL StoreTowerRow(const PointData& point);
  BOOL SetSensorFrequency(int frequency);
  // The rows of a point stored from a fix: geodetic and grid values, the GPS
  // ID in all three, the receiver-fix row with the antenna record, the
  // receiver's instrument ID and the base-change parameters.
  void FillRecordRows(const CGPSPositionData& fix, int recordMode, const Config_Antenna& antenna, PointData& point,
                      GPSCoordinateData& gps, StakeoutData& stakeout);
  // Covariance (when the stored fix has one), Point, GPSCoordinate and
  // Stakeout rows in the open transaction; on success the statements of the
  // Point, GPSCoordinate, Stakeout and Covariance rows in that order.
  BOOL InsertRecordRows(const CGPSPositionData& stored, PointData& point, GPSCoordinateData& gps,
                        StakeoutData& stakeout, CStringArray& statements);
  // The receiver's ".RTK" copy of the statements and the call-back line.
  void SendRecordCopies(const PointData& point, const CGPSPositionData& fix, const CStringArray& statements);
  // The stored point to the view and the continuous-save bar.
  void NotifyStoredPoint(const PointData& point);
  void ResetContinuousSmooth();
  // The average of the next continuous point, which spans several fixes.
  std::shared_ptr<CPositionSmooth> m_pContinuousSmooth;
  // Set while a point's transaction is open.
  BOOL m_bStoreTransactionOpen = FALSE;

  // ---- Hardware keys
  BOOL InstallKeyboardHook();
  BOOL RemoveKeyboardHook();
  static LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);

  // ---- Window parts
  CString m_strTitle;
  CCommandBar& m_wndCommandBar;
  CInfobarMenuDlg& m_wndMenuBar;
  CInfobarGeneralDlg& m_wndGeneralBar;
  CArray<MenuBarEntry, const MenuBarEntry&> m_arrMenuBar;

  // ---- Coordinate handling
  CCoordinateSystem m_CoordinateSystem;
  CCoordinateConvert m_CoordinateConvert;
  CCoordinateConvert m_ConvertWGS84;
  CInclineSensor_Position& m_InclineSensor;

  // ---- Work
  int m_nWorkType = 0;
  int m_nWorkKind = 0;
  int m_nPrevWorkType = 0;
  int m_nPrevWorkKind = 0;
  CArray<int, int> m_arrWorkTypeHistory;
  CArray<int, int> m_arrWorkKindHistory;

  // ---- Project and data
  CProject& m_Project;
  CString m_strWorkTotalPath;
  CString m_strLastWorkFileName;

  // ---- Receiver
  CGPSConfig& m_GPSConfig;
  CLastGPSConfig& m_LastGPSConfig;
  CLaserRangerConfig& m_LaserRangerConfig;
  CGPSManage m_GPSManage;
  CUDPCorsClient& m_UDPCorsClient;
  CUDPSocket& m_UDPSocket;
  CSocketClient& m_SocketClientGGA;
  CSocketClient& m_SocketClientFile;
  CLaserRanger& m_LaserRanger;
  CGPSPositionData m_CurrentPosition;
  PositionStatusText m_StatusText;
  CGPSPositionData m_LastStoredPosition;
  CGPSPositionData m_PreviousFix;
  CPointManage& m_PointManage;
  CRecordConfig& m_RecordConfig;

  // ---- Stakeout tasks, vertical profile, map
  CStakeoutTask_Point& m_PointStakeout;
  CStakeoutTask_Point& m_ScreenPointStakeout;
  CStakeoutTask_Line& m_LineStakeout;
  CStakeoutTask_Line& m_ElectricLine;
  CStakeoutTask_Line& m_ComputedLineStakeout;
  CStakeoutTask_Curve& m_CurveStakeout;
  CStakeoutTask_Roadway& m_RoadwayStakeout;
  CStakeoutTask_Tower& m_MapFeatureStakeout;
  CStakeoutTask_Geology& m_GeologyStakeout;
  CArray<VerCurveElement, const VerCurveElement&>& m_VerCurveProfile;
  CMapManage& m_MapManage;
  CWorkRange& m_WorkRange;
  CExtendRemarkList m_ExtendRemarkList;
  CBaseChangeCorrect& m_BaseChangeCorrect;
  CGPSSatelliteData m_SatelliteData;
  VersionData m_SoftVersion;
  CBackupFile& m_BackupFile;
  BaseStationInfo m_LastBaseStation;
  CHotkeyConfig m_HotkeyConfig;
  CLogFile& m_LogFile;
  CString m_strProgramFolder;

  // ---- The other thirteen information bars
  CInfoBarTopDlg& m_wndTopBar;
  CInfoBarStakeoutPointDlg& m_wndStakeoutPointBar;
  CInfoBarStakeoutLineDlg& m_wndStakeoutLineBar;
  CInfoBarStakeoutCurveDlg& m_wndStakeoutCurveBar;
  CInfoBarStakeoutRoadDlg& m_wndStakeoutRoadBar;
  CInfoBarRightDlg& m_wndRightBar;
  CInfoBarRightStakeoutDlg& m_wndRightStakeoutBar;
  CInfoBarCoordinateDlg& m_wndCoordinateBar;
  CInfoBarContinueSaveDlg& m_wndContinueSaveBar;
  CInfoBarEntitySaveDlg& m_wndEntitySaveBar;
  CInfobarGIS_InformationDlg& m_wndGIS_InformationBar;
  CInfoBarRightElectricToolDlg& m_wndRightElectricToolBar;
  CInforBarExistingLineToolDlg& m_wndExistingLineToolBar;

  // ---- Keys and power line
  CArray<int, int> m_arrKeySequence;
  ElectricPendingFeature m_ElectricPending;
  ElectricLastPointName m_ElectricLastPointName;

  // ---- Objects of other issues kept beside the Parts' list
  CDeviceInfo_Getac m_DeviceInfo;
  TransformParameter& m_RtcmTransformPar;
  CArray<CatchPointData, const CatchPointData&> m_arrScreenPoints;
  CDecoderLibrary* m_pDecoderLibrary = nullptr;

  // ---- Flags, counters and pointers (values of the constructor)
  BOOL m_bHotkeyEnable = TRUE;
  BOOL m_bHookDecimalArmed = FALSE;
  BOOL m_bSendDecimalKey = FALSE;
  // The open notice. It is the slot the notice itself clears when its 确定
  // closes it, so that a closed notice is never destroyed a second time.
  CPromptDlg*& m_pPromptDlg = TheFrameLink().promptDlg;
  BOOL m_bMeridianPromptOpen = FALSE;
  BOOL m_bProjectionPromptPending = FALSE;
  CEntity* m_pCollectEntity = nullptr;
  CPositionSmooth* m_pCollectSmooth = nullptr;
  TowerPegReference m_TowerPeg;
  BOOL m_bTowerPointPending = FALSE;
  CString m_strDataConfigFile;
  BOOL m_bShowGeodetic = FALSE;
  int m_nNoDataSeconds = 0;
  int m_nNoFixSeconds = 0;
  int m_nStartTicks = 0;
  int m_nGgaTicks = 0;
  int m_nCallbackTicks = 0;
  BOOL m_bMeridianChecked = TRUE;
  BOOL m_bClockSet = FALSE;
  BOOL m_bViewFirstLayout = TRUE;
  int m_nContinuousState = 0;
  BOOL m_bAntennaSaved = FALSE;
  int m_nBaseCheckCount = 0;
  int m_nRoadFixCount = 0;
  BOOL m_bMagneticCalibrated = FALSE;
  BOOL m_bUdpCoordinateService = FALSE;
  HANDLE m_hKeyboardHook = nullptr;

  // ---- Registered windows: each dialog stores its handle here while open.
  HWND m_hWndReceiverData = nullptr;
  HWND m_hWndView = nullptr;
  HWND m_hWndPosition = nullptr;
  HWND m_hWndExtendSource = nullptr;
  HWND m_hWndUdpCors = nullptr;
  HWND m_hWndLaserRaw = nullptr;
  HWND m_hWndLaserData = nullptr;
  HWND m_hWndKeyForward = nullptr;

  // One docked bar of OnCreate: its template, style and state at start.
  struct BarPlan {
    CDialogBar* bar;
    UINT idd;
    UINT style;
    BOOL shown;
  };
  // The fifteen bars in creation order, which is their layout order.
  std::vector<BarPlan> BarPlans();
  // The eight bars that follow every fix, in the order they are told.
  std::vector<CControlBar*> FixBars();
  // The six bars told when the receiver or the fix falls silent.
  std::vector<CControlBar*> SilenceBars();

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnTimer(UINT_PTR id);
  void OnClose();
  // Timer 1111's steps, one function each so tests can drive them.
  void ReportSilence(const char16_t* text);
  void CheckCentralMeridian();
  void SetClockFromReceiver();
  // Ends the program in order after the first tick's project choice.
  void EndProgram();
  // A new log for the project just created or opened, begun with its entry.
  void StartProjectLog(const CString& firstEntry);
  // The range emptied and given the project's "SurveyRange.dat" (read when
  // load is set).
  void ResetWorkRange(BOOL load);
  // The project's stakeout voice switch into the tasks and their embedded
  // parts, and the project's Config folder into the tasks (each loads its
  // settings files); the third line task only when thirdLine is set.
  void CopyStakeoutPlaySound(BOOL thirdLine);
  void SetStakeoutConfigPath(BOOL thirdLine);
  // The tasks' target lists emptied and their targets reset (the third line
  // task only when thirdLine is set).
  void ClearStakeoutTargets(BOOL thirdLine);
  // The map emptied, pointed at the project's Config folder and given the
  // coordinate system; the scale back to one metre a pixel when asked.
  void ApplyCoordinateSystemToMap(BOOL resetScale);
  // The project's ".EP" (with its password) or ".SP" file read; defaults,
  // with a warning, when neither can be read.
  void ReadProjectCoordinateSystem();
  // The key table of the controller model (machine ID, vendor library).
  void ApplyHotkeyModel();
  // The model number of a machine ID (0: undetermined); forDefault picks the
  // built-in table of a controller without an ID or vendor library.
  static int HotkeyModelOf(const CString& machineId, BOOL idRead, BOOL vendorLibrary, BOOL forDefault);
  // The open data file's version row readable and not newer than ours; else
  // the file is closed after the log line and the message.
  BOOL CheckDataFileVersion(const CString& path);
  // "<data folder>\<name>"; empty for an empty name.
  CString DataFilePath(const CString& fileName) const;
  // A line in the project log and the same text in a message box.
  void LogAndShow(const CString& text, LPCTSTR caption, UINT icon);
  // The current fix's UTC date and time into the project log.
  void WriteLogTimeStamp();

 public:
  // Timer 1111's work, callable without a window.
  void TimerHeartbeat();

 protected:

  // ---- Commands (menus, soft-key menus, feature bar, icon menu)
  void OnBatteryLevel();
  void OnAboutInstrument();
  void OnProjectManage();
  void OnProjectProperty();
  void OnViewData();
  void OnNewDataFile();
  void OnOpenDataFile();
  BOOL CanExportData();
  void OnExportDataFile();
  void OnExportTransect();
  void OnImportRTKFile();
  void OnRefreshData();
  void OnGPSState();
  void OnDataLinkState();
  void OnConnectLast();
  void OnCommunicationSetting();
  void OnWorkMode();
  void OnDataLinkSetting();
  void OnRangefinderSetting();
  void OnReposition();
  void OnCalculateParameter();
  void OnCorrectParameter();
  void OnStationAdjust();
  void OnNetworkConvert();
  void OnSensorHorizontal();
  void OnSensorAzimuth();
  void OnSensorDeclination();
  void OnWorkTypeCommand(UINT id);
  void OnWorkReturn();
  void OnRecordCommand(UINT id);
  void OnOffsetPoint();
  void OnTowerBasePoint();
  void OnCoordinateSystem();
  void OnMapConfigure();
  void OnRecordSetting();
  void OnSurveyRangeSetting();
  void OnSystemSetting();
  void OnHotkeySetting();
  void OnGGACallbackSetting();
  void OnLibraryCommand(UINT id);
  void OnVerCurveLibrary();
  void OnToolCommand(UINT id);
  void OnRadioDefaults();
  void OnCompanionProgram(UINT id);
  void OnNetFileCommand(UINT id);
  void OnFeatureCommand(UINT id);
  // Runs the handler of a command of the frame's table; FALSE for others.
  BOOL OnFrameCommand(UINT id);
  // One update rule for every command: enables and checks by the tables;
  // an id that neither the frame nor the view handles is greyed.
  void OnUpdateFrameCommand(CCmdUI* ui);

 public:
  // Exit (32806): the prompt, the receiver's switch-off, the window closed.
  void OnExitPrompt();
  // TRUE when the frame's command table has a handler for the id.
  static BOOL HasCommandHandler(UINT id);
  // The commands that the view handles itself.
  static BOOL IsViewCommand(UINT id);

 protected:

  DECLARE_MESSAGE_MAP()

 private:
  // Registers an owned object for destruction in reverse order of creation.
  template <typename T>
  T& Own(T* object);
};

// The one frame; set by the constructor, cleared by the destructor of the
// frame it points to (tests make and drop frames).
extern CMainFrame* g_pMainFrame;
