// The recording and project dialogs in the pen's walk, each built as the
// frame builds it, on a frame of its own whose project folder and program
// folder are the walk's.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeyWalk.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Paths.h"
#include "project/ProjectNewDlg.h"
#include "project/RecordFileExport_TransectDlg.h"
#include "project/RecordFileFormatDefineDlg.h"
#include "project/RecordFileImportDlg.h"
#include "project/RecordFileNewDlg.h"
#include "project/WorkOptionDlg.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "record/RecordElectricSavePtSW.h"
#include "record/RecordPositionDlg.h"
#include "record/RecordPositionOffsetDlg.h"
#include "record/RecordRemark_NewDlg.h"
#include "record/RecordSettingContinumDlg.h"
#include "record/RecordSettingControlDlg.h"
#include "record/RecordSettingControlRecordDlg.h"
#include "record/RecordSettingDlg.h"
#include "record/RecordSettingLandFormDlg.h"
#include "record/RecordSettingQuickDlg.h"
#include "record/RecordShowEditDlg.h"
#include "shell/MainFrame.h"
#include "support/GridFix.h"

namespace record_walk {

namespace pt = platform::testing;
using keywalk::Walk;

// The frame of one entry: a device root with the project folder "\Proj\"
// and a program folder of its own, so that the conditions and remark
// presets it reads and writes are the walk's.
class WalkFrame {
 public:
  // Saves both variables, points them at a fresh temporary folder, and makes the folders the frame
  // uses before the frame is made. The project folder is "\Proj\" and the program folder is
  // "\Program", so its files are the walk's own.
  WalkFrame() {
    const char* root = std::getenv("SUITE_DEVICE_ROOT");
    // An unset variable is kept as an empty string. Restore then unsets it, so a variable that was
    // set but empty also ends up unset.
    oldRoot_ = root ? root : "";
    const char* program = std::getenv("SUITE_PROGRAM_DIR");
    oldProgram_ = program ? program : "";
    // Overwrites whatever root the suite had. The earlier value comes back only when the frame is
    // destroyed.
    setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1);
    std::filesystem::create_directories(dir_ / "Application Data");
    std::filesystem::create_directories(dir_ / "Proj");
    std::filesystem::create_directories(dir_ / "Program");
    // Set only after the Program folder exists, so the folder is there for whatever the frame
    // reads from it.
    setenv("SUITE_PROGRAM_DIR", (dir_ / "Program").c_str(), 1);
    frame_ = std::make_unique<CMainFrame>();
    // Point survey is the work type every entry starts from. The electric entries switch it on
    // their own frame.
    frame_->m_nWorkType = WORK_POINT_SURVEY;
    frame_->m_Project.SetFolders(u"\\Proj\\");
    // The same folder, seen from the device root, as dir_/Program. The conditions the settings
    // dialogs copy come from here.
    frame_->m_RecordConfig.Load(u"\\Program");
  }
  // The frame is destroyed first, while the variables still point into the temporary folder. Then
  // the variables are restored, and dir_ goes last because it is the first member declared.
  ~WalkFrame() {
    frame_.reset();
    Restore("SUITE_DEVICE_ROOT", oldRoot_);
    Restore("SUITE_PROGRAM_DIR", oldProgram_);
  }
  // Copying is deleted: two copies would each restore the variables and each destroy a frame.
  WalkFrame(const WalkFrame&) = delete;
  WalkFrame& operator=(const WalkFrame&) = delete;
  // Lets an entry reach the frame's members as frame->m_Project and the like.
  CMainFrame* operator->() { return frame_.get(); }

 private:
  static void Restore(const char* name, const std::string& value) {
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  // Declared first, so the folder exists before the strings and the frame, and outlives them.
  pt::TempDir dir_;
  std::string oldRoot_, oldProgram_;
  std::unique_ptr<CMainFrame> frame_;
};

// A radio of a group chosen as a tap chooses it.
keywalk::Step Radio(int first, int last, int id) {
  // Captured by value, because the step runs later, during WalkModal. CheckRadioButton sets the
  // group's state, and Click then sends the click, so the dialog's own handler runs as a tap would
  // run it.
  return [=](CDialog& d) {
    d.CheckRadioButton(first, last, id);
    pt::Click(&d, id);
  };
}

// Picks item `index` of combo `id`, as a user's choice would.
keywalk::Step Combo(int id, int index) {
  return [=](CDialog& d) { pt::ChooseCombo(&d, id, index); };
}

// A fix as the receiver gives it while a point is recorded.
CGPSPositionData RecordingFix() { return uitest::GridFix(3000.0, 500.0, 30.0, 30.25); }

// A condition dialog as the settings hub opens it: on the frame's condition.
template <class Dlg>
void WalkCondition(const std::string& name, StoreCondition (CRecordConfig::*get)() const, Walk& w) {
  // The frame stays alive for the whole modal walk. `get` selects which stored condition the
  // dialog opens on, for example &CRecordConfig::GetStoreCondition_LandForm for 216.
  WalkFrame frame;
  Dlg dlg;
  dlg.m_StoreCondition = (frame->m_RecordConfig.*get)();
  keywalk::WalkModal(dlg, name, w);
}

// The point recording dialog as the frame opens it for a point of the kind
// (0 topographic, 1 control) of five epochs, of which the fix of the command
// is the first: it stays open waiting for the other four.
void WalkPosition(const std::string& name, int kind, Walk& w) {
  // Each call gets a fresh frame, so the two point entries share no condition or position.
  WalkFrame frame;
  CRecordPositionDlg dlg;
  dlg.m_LastFix = RecordingFix();
  // The frame's current position matches the dialog's last fix, so both see the same fix.
  frame->m_CurrentPosition = dlg.m_LastFix;
  dlg.m_Antenna = frame->m_GPSConfig.GetAntenna();
  // Only kind 1 takes the control condition. Any other kind, 0 included, takes the topographic
  // one.
  StoreCondition condition = kind == 1 ? frame->m_RecordConfig.GetStoreCondition_Control()
                                       : frame->m_RecordConfig.GetStoreCondition_LandForm();
  // Set whatever the stored condition says, so the dialog always waits for the same number of
  // epochs.
  condition.SmoothNumber = 5;
  dlg.m_Smooth.SetStoreCondition(condition);
  dlg.m_Smooth.SetPointKind(kind);
  dlg.m_strName = u"P1";
  // An empty code, so the code box starts blank.
  dlg.m_strCode = u"";
  keywalk::WalkModal(dlg, name, w);
}

// An entry that runs its dialog under the entry's own name.
keywalk::Entry Modal(std::string name, std::vector<UINT> templates,
                     std::function<void(const std::string&, Walk&)> run) {
  // The name is copied both into the entry and into the closure, so the faults carry the same name
  // the table shows.
  return {name, std::move(templates), [name, run](Walk& w) { run(name, w); }};
}

// A namespace-scope object, so these entries join the table before any test runs. Templates 30187,
// 30179 and 30282 each appear in two entries, one for each way the frame opens them.
const keywalk::Registrar kRecordDialogs{
    Modal("记录:记录设置", {215},
          [](const std::string& name, Walk& w) {
            // The frame is built even though the dialog is not handed it, so the dialog's reads
            // and writes go to the walk's folders.
            WalkFrame frame;
            CRecordSettingDlg dlg;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:地形点测量设置", {216},
          [](const std::string& name, Walk& w) {
            WalkCondition<CRecordSettingLandFormDlg>(name, &CRecordConfig::GetStoreCondition_LandForm, w);
          }),
    Modal("记录:控制点测量设置", {217},
          [](const std::string& name, Walk& w) {
            WalkCondition<CRecordSettingControlDlg>(name, &CRecordConfig::GetStoreCondition_Control, w);
          }),
    Modal("记录:快速点测量设置", {30186},
          [](const std::string& name, Walk& w) {
            WalkCondition<CRecordSettingQuickDlg>(name, &CRecordConfig::GetStoreCondition_Quick, w);
          }),
    Modal("记录:连续点测量设置", {206},
          [](const std::string& name, Walk& w) {
            WalkCondition<CRecordSettingContinumDlg>(name, &CRecordConfig::GetStoreCondition_Continum, w);
          }),
    Modal("记录:控制点记录选项", {30382},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordSettingControlRecordDlg dlg;
            // It opens on the control condition, the same one entry 217 edits.
            dlg.m_StoreCondition = frame->m_RecordConfig.GetStoreCondition_Control();
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:编码", {30325},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordRemark_NewDlg dlg;
            // An existing remark item, so the boxes open filled rather than blank.
            dlg.m_Item = ExtendRemarkItem{u"JD", u"交点"};
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:点测量", {30187}, [](const std::string& name, Walk& w) { WalkPosition(name, 0, w); }),
    Modal("记录:控制点测量", {30187}, [](const std::string& name, Walk& w) { WalkPosition(name, 1, w); }),
    Modal("记录:记录编辑", {30182},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordShowEditDlg dlg;
            dlg.m_Point.NAME = u"P7";
            dlg.m_Point.CODE = u"JD";
            // The same recording fix as the point dialog, with the frame's stored antenna.
            dlg.m_GPS.Position = RecordingFix();
            dlg.m_GPS.Antenna = frame->m_GPSConfig.GetAntenna();
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:偏移存储", {30274},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordPositionOffsetDlg dlg;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:偏移存储(直线方式)", {30359},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordPositionLineOffsetDlg dlg;
            dlg.m_StartPoint.Name = u"K1";
            // The start point's name is in both the point and the box, so the two agree.
            dlg.m_StartPoint.Coord = xyhCoord{3000.0, 500.0, 30.0};
            dlg.m_strStartName = dlg.m_StartPoint.Name;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("记录:道亨点存储", {30272},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            // Set before the dialog is made, so it sees an electric survey.
            frame->m_nWorkType = WORK_ELECTRIC_SURVEY;
            CRecordElectricSavePtDHDlg dlg;
            dlg.m_LastPointName = frame->m_ElectricLastPointName;
            dlg.m_dAzimuth = 45.0;
            // A fixed azimuth of 45 degrees and position, so the fields derived from them open
            // with values.
            dlg.m_CurrentPos = xyhCoord{3000.0, 500.0, 30.0};
            // Opens on 辅助点; J桩 turns on the height, angle and width, the
            // second point of a two-point feature and the third of a house their
            // own fields.
            keywalk::WalkModal(
                dlg, name, w,
                {Combo(1015, CRecordElectricSavePtDHDlg::kJStake), Combo(1015, CRecordElectricSavePtDHDlg::kTwoPoint),
                 Radio(1017, 1019, 1018), Combo(1015, CRecordElectricSavePtDHDlg::kHouse), Radio(1017, 1019, 1019)});
          }),
    Modal("记录:思维点存储", {30278},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            frame->m_nWorkType = WORK_ELECTRIC_SURVEY;
            CRecordElectricSavePtSW dlg;
            // The name the point box opens with.
            dlg.m_strName = u"J1";
            // 树林 takes width, height and angle.
            keywalk::WalkModal(dlg, name, w, {Combo(1015, 15)});
          }),
    Modal("工程:新建数据文件", {30179},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordFileNewDlg dlg;
            // The project's data option and the program folder, as the frame hands them over.
            dlg.m_DataOption = frame->m_Project.GetDataOption();
            dlg.m_strSettingsFolder = frame->m_strProgramFolder;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:新建工程的数据文件", {30179},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordFileNewDlg dlg;
            dlg.m_DataOption = frame->m_Project.GetDataOption();
            // A file name that is already filled in, for the form that creates the project's first
            // data file.
            dlg.m_DataOption.DataFileName = u"20261212";
            // Unlike the entry above, both flags are on: this walks the project-creation form of
            // template 30179 with its mode radios live.
            dlg.m_bCreateProjectForm = 1;
            dlg.m_bModeSelectable = 1;
            dlg.m_strSettingsFolder = frame->m_strProgramFolder;
            // 属性采集 shows the dictionary's path, which is chosen, not typed.
            keywalk::WalkModal(dlg, name, w, {Radio(1026, 1027, 1027)});
          }),
    Modal("工程:数据格式定义", {30185},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordFileFormatDefineDlg dlg;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:工程设置", {30230},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CWorkOptionDlg dlg;
            dlg.m_WorkOption = frame->m_Project.GetWorkOption();
            // Tilt is on for this walk, so the dialog is built with that option enabled.
            dlg.m_bTiltEnable = 1;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:导入RTK文件", {30255},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordFileImportDlg dlg;
            // The project's data path, so any file list or path box opens inside the walk's
            // folder.
            dlg.m_strDataFolder = frame->m_Project.GetDataPath();
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:新建工程", {30282},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CProjectNewDlg dlg;
            dlg.m_strRootFolder = u"\\";
            // The new-project form checks for an existing project under the root "\". The info
            // form below turns that check off.
            dlg.m_bCheckExisting = 1;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:工程信息", {30282},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CProjectNewDlg dlg;
            dlg.m_Info.Name = u"Proj";
            // A filled date, so the info form's date boxes open with values.
            dlg.m_Info.Year = 2026;
            dlg.m_Info.Month = 12;
            dlg.m_Info.Day = 12;
            dlg.m_strRootFolder = u"\\";
            dlg.m_bCheckExisting = 0;
            keywalk::WalkModal(dlg, name, w);
          }),
    Modal("工程:横断面输出", {30323},
          [](const std::string& name, Walk& w) {
            WalkFrame frame;
            CRecordFileExport_TransectDlg dlg;
            // The data path, as for the import entry, so the export dialog opens on the walk's
            // project.
            dlg.m_strDataFolder = frame->m_Project.GetDataPath();
            keywalk::WalkModal(dlg, name, w);
          }),
};

}  // namespace record_walk
