// The stakeout dialogs and the calculation tools in the pen's walk, each
// built with what its caller hands it.
#include "KeyWalk.h"
#include "platform/DialogDriver.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/WorkStakeoutGeologyLineOptionDlg.h"
#include "stakeout/WorkStakeoutGeologyLineSettingDlg.h"
#include "stakeout/WorkStakeoutGeologySetingDlg.h"
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "stakeout/Work_Stakeout_Road_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Road_AddStake_SimpleDlg.h"
#include "stakeout/Work_Stakeout_Road_Construct_SettingDlg.h"
#include "stakeout/Work_Stakeout_Road_InputHeightDlg.h"
#include "stakeout/Work_Stakeout_Road_OptionDlg.h"
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"
#include "stakeout/tools/ToolCalculateDirectionPointDlg.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffsetPointDlg.h"
#include "stakeout/tools/ToolUnitTransformDlg.h"

namespace stakeout_walk {

using keywalk::Walk;

// The option dialogs get the task's options as the stakeout ports hand them.
template <class Dialog>
void WalkOption(Walk& w, const std::string& name) {
  // Each option dialog starts from a value-initialized Stakeout_Option that overwrites whatever
  // its constructor left in Option, so all four option entries open from the same state.
  Dialog dlg;
  dlg.Option = Stakeout_Option();
  // The name passed here is the label under which the registrar lists the entry, so the walk's
  // output can be matched to its table row.
  keywalk::WalkModal(dlg, name, w);
}

// The add-stake dialogs of the line and the road, preset as the view does
// for a target line 100 m long. "通过坐标计算里程和偏距" turns the three boxes
// off, "通过里程和偏距计算坐标" on again.
template <class Dialog>
void WalkAddStake(Walk& w, const std::string& name) {
  // The template needs a Values member with these four fields; the line and road add-stake dialogs
  // both supply one.
  Dialog dlg;
  // The range runs 1000 to 1100, so 1100 - 1000 gives the 100 m line, and the mileage below sits
  // at its start.
  dlg.Values.RangeStart = 1000.0;
  dlg.Values.RangeEnd = 1100.0;
  dlg.Values.Mileage = 1000.0;
  // Deflection is held as text, not as a number like the three fields above.
  dlg.Values.Deflection = u"90";
  // Besides the plain walk, the list holds two steps, each clicking one control of the dialog by
  // id: 1134 first, then 1027.
  keywalk::WalkModal(
      dlg, name, w,
      {[](CDialog& d) { platform::testing::Click(&d, 1134); }, [](CDialog& d) { platform::testing::Click(&d, 1027); }});
}

// The road's peg settings: the point sub-mode (2) and the line sub-mode (3),
// whose normal length only the latter shows.
void WalkRoadSetting(Walk& w, int subMode, const std::string& name) {
  // The mileage range 1000 to 1500 is shared with the simple add-peg walk below, so both road
  // dialogs see a 500 m road.
  CWork_Stakeout_Road_SettingDlg dlg;
  // The sub-mode is set before the dialog is shown, since it decides which fields the dialog lays
  // out.
  dlg.m_nSubMode = subMode;
  dlg.m_dMinMileage = 1000.0;
  dlg.m_dMaxMileage = 1500.0;
  // A value-initialized setting, so both sub-mode runs start from identical peg settings.
  dlg.Setting = Stakeout_RoadwaySetting();
  keywalk::WalkModal(dlg, name, w);
}

// The road's simple add-peg: the offset is typed in the point sub-mode and
// locked in the line sub-mode.
void WalkRoadAddStakeSimple(Walk& w, BOOL noOffset, const std::string& name) {
  CWork_Stakeout_Road_AddStake_SimpleDlg dlg;
  dlg.m_dMinMileage = 1000.0;
  dlg.m_dMaxMileage = 1500.0;
  // The caller's flag picks the sub-mode. The mileage starts at the range's lower end and the
  // offset at zero, so neither preset lies outside the dialog's limits.
  dlg.m_bNoOffset = noOffset;
  dlg.m_dMileage = 1000.0;
  dlg.m_dOffset = 0.0;
  keywalk::WalkModal(dlg, name, w);
}

}  // namespace stakeout_walk

namespace {

using keywalk::Walk;

// A namespace-scope constant, so the entries are registered when the test binary initializes. Each
// entry is a label, a one-number list and a lambda that builds the dialog and walks it under the
// same label; the two split entries walk twice with a suffix added.
const keywalk::Registrar kStakeoutDialogs{
    {"放样:点放样选项",
     {30189},
     [](Walk& w) { stakeout_walk::WalkOption<CWork_Stakeout_Point_OptionDlg>(w, "放样:点放样选项"); }},
    {"放样:曲线放样选项",
     {30222},
     [](Walk& w) { stakeout_walk::WalkOption<CWork_Stakeout_Curve_OptionDlg>(w, "放样:曲线放样选项"); }},
    {"放样:线放样选项",
     {591},
     [](Walk& w) { stakeout_walk::WalkOption<CWork_Stakeout_Line_OptionDlg>(w, "放样:线放样选项"); }},
    {"放样:道路放样选项",
     {30223},
     [](Walk& w) { stakeout_walk::WalkOption<CWork_Stakeout_Road_OptionDlg>(w, "放样:道路放样选项"); }},
    {"放样:物探线放样选项",
     {30350},
     [](Walk& w) {
       // This entry does not use WalkOption, because that template always assigns a
       // Stakeout_Option and this dialog's Option takes a Stakeout_GeologyOption.
       CWorkStakeoutGeologyLineOptionDlg dlg;
       dlg.Option = Stakeout_GeologyOption();
       keywalk::WalkModal(dlg, "放样:物探线放样选项", w);
     }},
    {"放样:物探线桩设置",
     {30351},
     [](Walk& w) {
       CWorkStakeoutGeologySetingDlg dlg;
       dlg.m_dRangeStart = 0.0;
       // A 500 m range with a 50 m interval gives 500 / 50 = 10 intervals. The stakeout mileage of
       // 0 puts the current peg at the range start.
       dlg.m_dRangeEnd = 500.0;
       dlg.m_PegCalculateMode = 0;
       dlg.m_PegCalInterval = 50.0;
       dlg.m_StakeoutMileage = 0.0;
       keywalk::WalkModal(dlg, "放样:物探线桩设置", w);
     }},
    {"放样:平行物探线",
     {30349},
     [](Walk& w) {
       CWorkStakeoutGeologyLineSettingDlg dlg;
       // No fields are preset; the walk sees the dialog exactly as its constructor leaves it.
       keywalk::WalkModal(dlg, "放样:平行物探线", w);
     }},
    {"放样:曲线加桩",
     {30225},
     [](Walk& w) {
       CWork_Stakeout_Curve_AddStakeDlg dlg;
       dlg.m_dMinMileage = 1000.0;
       // The range is 1000 to 1250, and the mileage sits on the lower bound.
       dlg.m_dMaxMileage = 1250.0;
       dlg.m_dMileage = 1000.0;
       keywalk::WalkModal(dlg, "放样:曲线加桩", w);
     }},
    {"放样:线加桩",
     {30240},
     [](Walk& w) { stakeout_walk::WalkAddStake<CWork_Stakeout_Line_AddStakeDlg>(w, "放样:线加桩"); }},
    {"放样:道路加桩",
     {30241},
     [](Walk& w) { stakeout_walk::WalkAddStake<CWork_Stakeout_Road_AddStakeDlg>(w, "放样:道路加桩"); }},
    {"放样:道路简单加桩",
     {30331},
     [](Walk& w) {
       // FALSE lets the offset be typed and TRUE locks it. The suffix keeps the two walks apart
       // under one registrar entry.
       stakeout_walk::WalkRoadAddStakeSimple(w, FALSE, "放样:道路简单加桩 点");
       stakeout_walk::WalkRoadAddStakeSimple(w, TRUE, "放样:道路简单加桩 线");
     }},
    {"放样:道路桩设置",
     {30322},
     [](Walk& w) {
       // Sub-mode 2 is walked before 3, each on a fresh dialog object, so the second walk inherits
       // nothing from the first.
       stakeout_walk::WalkRoadSetting(w, 2, "放样:道路桩设置 点");
       stakeout_walk::WalkRoadSetting(w, 3, "放样:道路桩设置 线");
     }},
    {"放样:设计高程",
     {30242},
     [](Walk& w) {
       // The road task is declared before the dialog, so it is destroyed after it; the pointer
       // given to SetRoadTask stays valid for the whole modal run.
       CStakeoutTask_Road road;
       road.SetDesignHeight(12.5);
       CWork_Stakeout_Road_InputHeightDlg dlg;
       dlg.SetRoadTask(&road);
       dlg.SetDataPath(u"\\Data");
       // The field is read back from the task so that it matches what the task holds rather than
       // repeating the literal.
       dlg.m_dDesignHeight = road.GetDesignHeight();
       dlg.m_bUseProfile = FALSE;
       // The profile is off and the direct flag is on, so the walk covers the dialog's direct
       // height entry.
       dlg.m_bDirect = TRUE;
       keywalk::WalkModal(dlg, "放样:设计高程", w);
     }},
    {"放样:施工断面设置",
     {30361},
     [](Walk& w) {
       CWork_Stakeout_Road_Construct_SettingDlg dlg;
       // A value-initialized construct setting, as with the option dialogs.
       dlg.Setting = Stakeout_ConstructSetting();
       keywalk::WalkModal(dlg, "放样:施工断面设置", w);
     }},
    {"放样:计算方向点",
     {30130},
     [](Walk& w) {
       // This and the following tool dialogs take no preset and open from their constructors'
       // state.
       CToolCalculateDirectionPointDlg dlg;
       keywalk::WalkModal(dlg, "放样:计算方向点", w);
     }},
    {"放样:计算偏点",
     {30138},
     [](Walk& w) {
       CToolCalculateOffsetPointDlg dlg;
       keywalk::WalkModal(dlg, "放样:计算偏点", w);
     }},
    {"放样:角度转换",
     {30228},
     [](Walk& w) {
       CToolUnitTransformDlg dlg;
       keywalk::WalkModal(dlg, "放样:角度转换", w);
     }},
    {"放样:一点方向距离",
     {30262},
     [](Walk& w) {
       CToolCalculateOffset1PtDirectionDistanceDlg dlg;
       keywalk::WalkModal(dlg, "放样:一点方向距离", w);
     }},
    {"放样:两点两角",
     {30263},
     [](Walk& w) {
       CToolCalculateOffset2Pt2AngleDlg dlg;
       keywalk::WalkModal(dlg, "放样:两点两角", w);
     }},
    {"放样:两点两边",
     {30264},
     [](Walk& w) {
       CToolCalculateOffset2Pt2DistanceDlg dlg;
       keywalk::WalkModal(dlg, "放样:两点两边", w);
     }},
    {"放样:两点偏角距离",
     {30265},
     [](Walk& w) {
       CToolCalculateOffset2PtDistanceAngleDlg dlg;
       keywalk::WalkModal(dlg, "放样:两点偏角距离", w);
     }},
    {"放样:偏角",
     {30379},
     [](Walk& w) {
       // As the power-line store dialog opens it: the line's azimuth and the
       // current position.
       CToolCalculateOffsetAngleDlg dlg;
       dlg.m_dLineAzimuth = 30.0;
       // The base point's third coordinate is left at 0.0.
       dlg.m_BasePoint = xyhCoord{100.0, 200.0, 0.0};
       keywalk::WalkModal(dlg, "放样:偏角", w);
     }},
};

}  // namespace
