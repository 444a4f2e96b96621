// The dialogs of other subsystems that the frame opens, one typed function
// each. Each owner's file in ports/ runs its dialogs modally and returns the
// dialog's result (IDOK, IDCANCEL); until an owner's dialogs exist its file
// answers as if the user cancelled (the project manager: OK, no project).
#pragma once

#include <vector>

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/afx.h"
#include "project/PointData.h"
#include "record/RecordConfig.h"
#include "satwire/GPSConfig.h"
#include "satwire/GPSPositionData.h"
#include "shell/FrameRecords.h"

struct WorkOption;
struct ProjectInfo;
struct DataOption;
class CEntityDictionary;
class CMapManage;
class CWorkRange;

// ---- Projects and survey database (ports/project.cpp)
// startup: shown on the first tick, where closing it ends the program.
INT_PTR RunProjectManageDlg(CString workTotalPath, BOOL startup);
// The open project's header (its name locked); on IDOK the user's values.
INT_PTR RunProjectPropertyDlg(ProjectInfo& info, CString workTotalPath);
INT_PTR RunProjectQuestionDlg(CString question);
INT_PTR RunWorkRangeDlg(CWorkRange& range);
// createForm: the project-creation form, which also picks the kind of
// project and cannot be cancelled. On IDOK the option holds the chosen file
// name (without extension), kind and dictionary file, and dictionary the
// dictionary for the new file (the caller's; null when none).
INT_PTR RunRecordFileNewDlg(DataOption& option, BOOL createForm, CString settingsFolder,
                            CEntityDictionary*& dictionary);
// On IDOK fileName holds the chosen file's name with its extension.
INT_PTR RunRecordFileOpenDlg(CString dataFolder, int mode, CString& fileName);
// tiltSensor: the receiver carries a tilt sensor. On IDOK the option holds
// the user's values.
INT_PTR RunWorkOptionDlg(WorkOption& option, BOOL tiltSensor);
INT_PTR RunRecordFileExportDlg(CString dataFolder);
INT_PTR RunRecordFileExportTransectDlg(CString dataFolder);
// The data file's coordinates refreshed through the UDP correction service.
INT_PTR RunRecordFileNetExportDlg(CString dataFolder);
// The receiver backup script and the new data file's name (without
// extension, not yet in dataFolder), given back on IDOK.
INT_PTR RunRecordFileImportDlg(CString dataFolder, CString& rtkFile, CString& dataFileName);

// ---- Point recording and field accessories (ports/record.cpp)
INT_PTR RunRecordSettingDlg();
INT_PTR RunLaserRangerSettingDlg();
// The recording dialog: in, the fix of the command, the antenna record, the
// store condition and point kind (-1: none), the proposed name and code;
// after IDOK the average (valid), the epochs it was made of, the trimmed
// name, the code and the antenna record.
struct RecordPositionRequest {
  CGPSPositionData Fix;
  Config_Antenna Antenna;
  StoreCondition Condition;
  int PointKind = 0;
  CString Name;
  CString Code;
  BOOL AutoName = FALSE;
  BOOL HideNameCode = FALSE;
  CGPSPositionData Average;
  CArray<CGPSPositionData, const CGPSPositionData&> Epochs;
};
INT_PTR RunRecordPositionDlg(RecordPositionRequest& request);
// The record list; modified is set when a point was edited or deleted.
INT_PTR RunRecordShowDlg(BOOL& modified);
// The power-line record views of the DH and SW forms.
INT_PTR RunRecordShowDHDlg();
INT_PTR RunRecordShowSWDlg();
// The SW power-line record of a point being stored: in the proposed name
// and the grave text; on IDOK the record (Mileage and GPS_ID left to the caller).
struct ElectricDataSW;
INT_PTR RunRecordElectricSavePtSW(CString name, CString graveText, ElectricDataSW& record);
// The DH power-line record of a point being stored: in, the frame's last
// names, the line's azimuth (degrees) and the point's grid position; after
// IDOK the record (link fields and GPS_ID left to the caller), the last names
// with the typed one, the point's name and code, and the point type and index
// chosen. The dialog itself advances and settles the frame's pending feature.
struct ElectricDHStoreRequest {
  ElectricLastPointName LastNames;
  double Azimuth = 0.0;
  xyhCoord Position{};
  ElectricDataDH Record;
  CString Name;
  CString Code;
  int Type = 0;
  int Index = 0;
};
INT_PTR RunRecordElectricSavePtDHDlg(ElectricDHStoreRequest& request);
// The offset points; on IDOK the computed point (grid and geodetic values).
// The line form starts from the given point.
struct PointData;
struct SurveyCoord;
INT_PTR RunRecordPositionOffsetDlg(PointData& point);
INT_PTR RunRecordPositionLineOffsetDlg(const SurveyCoord& start, PointData& point);
// The J stakes of the project's power-line library; on IDOK the chosen
// corner with the corners before and after it.
INT_PTR RunWorkElectricJPointLibDlg(CArray<SurveyCoord, const SurveyCoord&>& corners);
// The power-line settings: in and, on IDOK, out the record form (0 DH, 1 SW)
// and the line stakeout options.
struct Stakeout_Option;
INT_PTR RunWorkElectricSurveySetDlg(int& recordForm, Stakeout_Option& option);

// ---- Coordinate systems and localisation (ports/coordsys.cpp)
INT_PTR RunConvertControlLibraryDlg();
INT_PTR RunConvertCorrectDlg();
INT_PTR RunConvertBaseChangeDlg();
// The coordinate-system screen on the system's parameters, protection flag,
// use-until date and ordinary password; on IDOK they are set back and
// sourceFile names the file they were last taken from (empty when none).
class CCoordinateSystem;
INT_PTR RunCoordinateSystemDlg(CCoordinateSystem& system, CString& sourceFile);
// The coordinate point library. In its selection mode (for a stakeout
// target) the edited list comes back in points and, on IDOK with a chosen
// point, that point and its index in the list (-1 when none was chosen).
struct PointData;
INT_PTR RunInputCoordinateLibDlg(BOOL selectMode = FALSE, CArray<PointData, const PointData&>* points = nullptr,
                                 PointData* point = nullptr, int* index = nullptr);
// On IDOK the record holds the edited projection.
INT_PTR RunCoordinateSystemProjectDlg(CoordinateSystem_ProjectParameter& projection);
// The password of an ".EP" coordinate-system file; on IDOK the text typed.
INT_PTR RunCoordinateSystemSetPasswordDlg(CString& password);

// ---- Receiver configuration and status (ports/receiver.cpp)
INT_PTR RunDeviceBatteryDlg();
INT_PTR RunInstrumentInfoDlg();
// startPage: the page shown first (1: the base station).
INT_PTR RunGPSInfoDlg(int startPage = 0);
// On IDOK the record holds the edited connection.
INT_PTR RunGPSSettingCommunicateDlg(Config_GPSParameter& par);
// The antenna dialog on an antenna record and the receiver's antenna model;
// on IDOK the record holds the user's values.
struct AntennaData;
INT_PTR RunGPSSettingAntennaDlg(Config_Antenna& antenna, AntennaData model);
// The working modes: the screen of the maker's receivers, the built-in
// board's, and the options of other makes (both records out on IDOK only).
INT_PTR RunDeviceModeDlg();
INT_PTR RunHandDeviceModeDlg();
INT_PTR RunDeviceModeOption2Dlg(Config_WorkingMode_Option& option, Config_SBAS& sbas);
// The electronic bubble; in auto-accept mode IDOK hands back the fix taken
// while the pole stood level (a valid one) in *accepted.
class CGPSPositionData;
INT_PTR RunDeviceBlisterDlg(BOOL autoAccept = FALSE, CGPSPositionData* accepted = nullptr);
INT_PTR RunDeviceCalibrateDlg();
INT_PTR RunDeviceMagneticDeclinationDlg();

// ---- Data links and network services (ports/datalink.cpp)
INT_PTR RunDataLinkUDPCorsDlg();
INT_PTR RunDataLinkGGACallbackDlg();
// The correction sources the controller runs; the record comes back however
// the dialog closed.
INT_PTR RunDataLinkNtripDlg(NtripParameter& par);
INT_PTR RunDataLinkUDPDlg(Config_UDP& par);
INT_PTR RunDataLinkSerialPortDlg(Config_Communicate& par);
// The receiver's own data link, its radio defaults and its running status;
// the records hold the edited values on IDOK and are left alone otherwise.
// networkSwitch allows the network pages' connection tests; role is the
// working mode (1 base, 2 rover, 0 other).
INT_PTR RunDataLink2Dlg(Config_DataLink& dataLink, int networkSwitch, int role);
INT_PTR RunDataLinkUHFDefaultSetDlg(Config_DataLink_UHF& uhf);
INT_PTR RunDataLinkStatusDlg();
// The controller's NTRIP server upload of a built-in board's base; the caster
// settings come back however it closed.
INT_PTR RunDatalinkExtendsourceNtripHandDlg(NtripParameter& par);
INT_PTR RunNetFileDownloadDlg();
INT_PTR RunNetFileUploadDlg();

// ---- Design libraries (ports/design.cpp)
// Each library hands back, however it closed, its list as the dialog left it
// (when the caller gives one), and after IDOK the index of the chosen entry
// (else -1).
struct LineLibraryItem;
struct RoadLibraryItem;
struct TowerLibraryItem;
INT_PTR RunInputLineLibraryDlg(CString dataFolder, CString configFolder,
                               CArray<LineLibraryItem, LineLibraryItem>* lines = nullptr, int* chosen = nullptr);
INT_PTR RunInputCurveDlg(CString dataFolder, CString configFolder);
// forStakeout offers the stake commands; stakeKind is the one chosen (1 the
// road, 2 pegs, 3 cross-sections, 4 construction).
INT_PTR RunInputRoadLibraryDlg(CString dataFolder, CString configFolder, BOOL forStakeout = FALSE,
                               CArray<RoadLibraryItem, RoadLibraryItem>* roads = nullptr, int* chosen = nullptr,
                               int* stakeKind = nullptr);
// The power line's towers; after IDOK the chosen tower, its chosen corner
// (0 to 3, -1 none) and the select mode (1 corners as points, 2 lines from
// the centre to the corners).
INT_PTR RunInputTowerLibraryDlg(CString dataFolder, CString configFolder,
                                CArray<TowerLibraryItem, TowerLibraryItem>* towers = nullptr, int* chosen = nullptr,
                                int* corner = nullptr, int* selectMode = nullptr);
// The geophysical lines; after IDOK the chosen line and the stake mode (1
// pegs along the line, 2 the line itself).
INT_PTR RunInputGeologyLibraryDlg(CString dataFolder, CString configFolder,
                                  CArray<LineLibraryItem, LineLibraryItem>* lines = nullptr, int* chosen = nullptr,
                                  int* stakeMode = nullptr);
INT_PTR RunInputVerCurveDlg(CString dataFolder);

// ---- Stakeout and calculation tools (ports/stakeout.cpp)
// The coordinate geometry tools run without arguments; the id is the frame's
// command (ID_COORDINATE_CONVERT, ID_SLOPE, ...).
INT_PTR RunToolDlg(UINT commandId);
// The line stakeout options; on IDOK the record holds the user's values.
INT_PTR RunStakeoutLineOptionDlg(Stakeout_Option& option);
// The point stakeout options, likewise.
INT_PTR RunStakeoutPointOptionDlg(Stakeout_Option& option);
// An extra stake on the line stakeout's target line; on IDOK the record holds it.
struct Stakeout_LineAddStake;
INT_PTR RunStakeoutLineAddStakeDlg(Stakeout_LineAddStake& values);
// The point to stake among those caught under a tap (the tap position
// last); on IDOK chosen holds it.
INT_PTR RunStakeoutScreenPointDlg(const std::vector<CatchPointData>& candidates, CatchPointData& chosen);
// The geophysical line stakeout's options; on IDOK the block holds the user's values.
struct Stakeout_GeologyOption;
INT_PTR RunStakeoutGeologyLineOptionDlg(Stakeout_GeologyOption& option);
// The pegs settings along a chosen line whose mileages run from rangeStart to
// rangeEnd; the three values go in and, on IDOK, come back as the user set them.
INT_PTR RunStakeoutGeologySettingDlg(double rangeStart, double rangeEnd, int& calculateMode, double& interval,
                                     double& mileage);
// The curve stakeout options, likewise.
INT_PTR RunStakeoutCurveOptionDlg(Stakeout_Option& option);
// The curve stakeout's point list with the project's folders. Whatever the
// result, points and curve hold the list and the curve as the dialog left
// them; chosen is the picked index after IDOK, else -1.
struct SurveyCoord;
struct CurveData;
INT_PTR RunStakeoutCurveListDlg(CString dataFolder, CString configFolder, std::vector<SurveyCoord>& points,
                                CurveData& curve, int& chosen);
// A peg's mileage on the curve between the two mileages; on IDOK mileage holds it.
INT_PTR RunStakeoutCurveAddStakeDlg(double minMileage, double maxMileage, double& mileage);
// The road stakeout options; on IDOK the block holds the user's values, for
// the roadway composite and its road task.
INT_PTR RunStakeoutRoadOptionDlg(Stakeout_Option& option);
// The peg settings of the roadway's point (subMode 2) or line (3) stakeout on
// a road whose mileages run from minMileage to maxMileage; on IDOK the block
// holds the user's values.
struct Stakeout_RoadwaySetting;
INT_PTR RunStakeoutRoadSettingDlg(int subMode, double minMileage, double maxMileage,
                                  Stakeout_RoadwaySetting& setting);
// The road task's design height, typed in or from a vertical profile of the
// library in dataFolder; on IDOK the task has the height and the profile.
class CStakeoutTask_Road;
INT_PTR RunStakeoutRoadInputHeightDlg(CStakeoutTask_Road& road, CString dataFolder);
// A peg on the road by mileage, offset and deflection or by a known point;
// the record's range is the road's. On IDOK the record holds the user's values.
INT_PTR RunStakeoutRoadAddStakeDlg(Stakeout_LineAddStake& values);
// A peg on the road by mileage and offset, the offset fixed when noOffset is
// set; on IDOK mileage and offset hold the user's values.
INT_PTR RunStakeoutRoadAddStakeSimpleDlg(double minMileage, double maxMileage, BOOL noOffset, double& mileage,
                                         double& offset);
// The construction cross-section settings; on IDOK the block holds the user's values.
struct Stakeout_ConstructSetting;
INT_PTR RunStakeoutRoadConstructSettingDlg(Stakeout_ConstructSetting& setting);

// ---- Map layers and feature collection (ports/gis.cpp)
INT_PTR RunMapManageDlg(CMapManage& map, CoordinateSystem_Parameter par);
// changed: set when features were changed.
INT_PTR RunEntityShowDlg(BOOL& changed);
// The map query over what the select tool caught on the map's layers.
class CMapManage;
INT_PTR RunEntitySelectDlg(CMapManage& map);
// Attribute entry in update mode on a stored feature the caller owns; it
// stores the change and tells the view itself.
class CEntity;
INT_PTR RunEntityAttributeUpdateDlg(CEntity* feature);
INT_PTR RunEntityPositionSettingDlg();
// Positioning of a feature being collected: in, a copy of its vertex list
// and the averager lent (null: the dialog cancels at once). On IDOK the
// list is the new one and the old list's vertices it left out are freed:
// the caller replaces its feature's list with it. Otherwise the list and
// every vertex of it are as they were.
struct EntityIndexData;
class CPositionSmooth;
INT_PTR RunEntityPositionPointDlg(CArray<PointGPSData*, PointGPSData*>& vertices, CPositionSmooth* smooth);
// The same for a line or area, with its index record; on IDOK antenna is
// the record chosen in the dialog, for the caller to store.
INT_PTR RunEntityPositionLinePlaneDlg(const EntityIndexData& index, CArray<PointGPSData*, PointGPSData*>& vertices,
                                      CPositionSmooth* smooth, Config_Antenna& antenna);
// The feature export of a feature data file's folder.
INT_PTR RunEntityExportDlg(CString dataFolder);
// The feature type choice: on IDOK chosen is the dictionary's type object
// to collect (its vertex list emptied), or null when there is none.
class CEntity;
INT_PTR RunEntityDlg(CEntity*& chosen);
// Attribute entry on a feature (the caller's) with its stored-row
// identifier (0 new, 1 stored and changed in place). The averager handed
// back from the map (null for none) becomes the dialog's and is freed.
// IDOK after storing or handing the feature to the map.
INT_PTR RunEntityAttributeDlg(CEntity* feature, int updateMode, CPositionSmooth* smooth);
// The missing-value prompt on the texts; IDOK: go back and complete the
// feature. With no texts it cancels at once.
INT_PTR RunEntityPromptDlg(const CStringArray& texts);
