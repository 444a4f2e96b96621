// The design libraries' dialogs in the pen's walk.
#include <filesystem>

#include "KeyWalk.h"
#include "design/InputCircleMode1Dlg.h"
#include "design/InputCurveExportDlg.h"
#include "design/InputCurveNewCircleDlg.h"
#include "design/InputCurveNewCurveDlg.h"
#include "design/InputCurveNewElementDlg.h"
#include "design/InputCurveNewLineDlg.h"
#include "design/InputCurveNewReferenceDlg.h"
#include "design/InputGeologyLibraryNewDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputLineLibraryImportDlg.h"
#include "design/InputLineLibraryNewDlg.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadLibraryNewElementAddDlg.h"
#include "design/InputRoadLibraryNewElementDlg.h"
#include "design/InputRoadLibraryNewExportDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "design/InputVerCurveLibraryNewAddDlg.h"
#include "design/InputVerCurveLibraryNewCheckDlg.h"
#include "design/InputVerCurveLibraryNewDlg.h"
#include "platform/DialogDriver.h"
#include "support/UiHarness.h"

namespace design_walk {

using keywalk::Walk;

// The project's data and configuration folders as the frame hands them to
// the libraries: device paths ending with a backslash, made on first use.
const CString& DataFolder() {
  // The lambda runs only on the first call; later calls return the same string without touching
  // the disk. Unlike the data-link walk's folders, this folder is created but never emptied.
  static const CString folder = [] {
    std::filesystem::create_directories(uitest::DeviceRoot() / "KeyWalkDesign" / "Data");
    // The device path returned starts and ends with a backslash, matching the host folder made
    // under the device root just above.
    return CString(u"\\KeyWalkDesign\\Data\\");
  }();
  return folder;
}
const CString& ConfigFolder() {
  // Same pattern as DataFolder, under Config. Creation happens once per process, on first use.
  static const CString folder = [] {
    std::filesystem::create_directories(uitest::DeviceRoot() / "KeyWalkDesign" / "Config");
    return CString(u"\\KeyWalkDesign\\Config\\");
  }();
  return folder;
}

// A tap on a radio of a group: it is checked, the others cleared, and the
// dialog told.
keywalk::Step Radio(std::vector<int> group, int id) {
  // The group and id are captured by value, so the step can run long after Radio has returned.
  return [group, id](CDialog& d) {
    // Every radio of the group is set before the click, so the group shows one choice at once. For
    // example, Radio({1045, 1046}, 1046) clears 1045 and checks 1046.
    for (int b : group) d.CheckDlgButton(b, b == id ? BST_CHECKED : BST_UNCHECKED);
    // The click comes after the check state is set, so the dialog's handler for that radio finds
    // it already checked.
    platform::testing::Click(&d, id);
  };
}

// A road of the road list, as the list opens it for a new road.
template <class Dialog>
void WalkRoad(const std::string& name, Walk& w) {
  // The road dialog type must be default-constructible and accept SetDataPath and SetConfigPath.
  // Three road modes share this one path.
  Dialog dlg;
  dlg.SetDataPath(DataFolder());
  dlg.SetConfigPath(ConfigFolder());
  keywalk::WalkModal(dlg, name, w);
}

// Each run builds its dialog as a local, so the dialog is destroyed when that entry's walk ends.
const keywalk::Registrar kDesignDialogs{
    {"设计:竖曲线增加",
     {30354},
     [](Walk& w) {
       CInputVerCurveLibraryNewAddDlg dlg;
       // 非对称抛物线 enables the two lengths.
       keywalk::WalkModal(dlg, "设计:竖曲线增加", w, {[](CDialog& d) { platform::testing::ChooseCombo(&d, 1131, 2); }});
     }},
    {"设计:验算",
     {30355},
     [](Walk& w) {
       CInputVerCurveLibraryNewCheckDlg dlg;
       keywalk::WalkModal(dlg, "设计:验算", w);
     }},
    {"设计:增加线段",
     {30077},
     [](Walk& w) {
       CInputLineLibraryNewDlg dlg;
       keywalk::WalkModal(dlg, "设计:增加线段", w);
     }},
    {"设计:物探线增加",
     {30347},
     [](Walk& w) {
       CInputGeologyLibraryNewDlg dlg;
       keywalk::WalkModal(dlg, "设计:物探线增加", w);
     }},
    {"设计:线段库",
     {246},
     [](Walk& w) {
       CInputLineLibraryDlg dlg;
       dlg.SetDataPath(DataFolder());
       dlg.SetConfigPath(ConfigFolder());
       keywalk::WalkModal(dlg, "设计:线段库", w);
     }},
    {"设计:导入线段",
     {30169},
     [](Walk& w) {
       CInputLineLibraryImportDlg dlg;
       // The start mileage is given text before the walk, so once the step enables its box, the
       // walk taps a box that already holds a value.
       dlg.m_strStartMileage = u"0.0000";
       // 导入坐标点文件 enables the start mileage.
       keywalk::WalkModal(dlg, "设计:导入线段", w, {Radio({1045, 1046}, 1046)});
     }},
    {"设计:元素模式线路", {30198}, [](Walk& w) { WalkRoad<CInputRoadLibraryNewElementDlg>("设计:元素模式线路", w); }},
    {"设计:交点模式线路",
     {30199},
     [](Walk& w) { WalkRoad<CInputRoadLibraryNewCrossPointDlg>("设计:交点模式线路", w); }},
    {"设计:线元模式线路",
     {30376},
     [](Walk& w) { WalkRoad<CInputRoadLibraryNewLineElementDlg>("设计:线元模式线路", w); }},
    {"设计:交点",
     {30200},
     [](Walk& w) {
       CInputRoadLibraryNewCrossPointAddDlg dlg;
       keywalk::WalkModal(dlg, "设计:交点", w);
     }},
    {"设计:直线要素",
     {30202},
     [](Walk& w) {
       CInputRoadLibraryNewElementAddLineDlg dlg;
       keywalk::WalkModal(dlg, "设计:直线要素", w);
     }},
    {"设计:圆曲要素",
     {30203},
     [](Walk& w) {
       CInputRoadLibraryNewElementAddCurveDlg dlg;
       keywalk::WalkModal(dlg, "设计:圆曲要素", w);
     }},
    {"设计:缓曲要素",
     {30204},
     [](Walk& w) {
       CInputRoadLibraryNewElementAddSpiralDlg dlg;
       keywalk::WalkModal(dlg, "设计:缓曲要素", w);
     }},
    {"设计:加桩",
     {30206},
     [](Walk& w) {
       CInputRoadLibraryNewAddStakeDlg dlg;
       keywalk::WalkModal(dlg, "设计:加桩", w);
     }},
    {"设计:导出中桩",
     {30207},
     [](Walk& w) {
       CInputRoadLibraryNewExportDlg dlg;
       // Calculate mode 0 with a 20.0 interval are the values this export dialog is opened with
       // for the walk.
       dlg.m_CalculateMode = 0;
       dlg.m_Interval = 20.0;
       keywalk::WalkModal(dlg, "设计:导出中桩", w);
     }},
    {"设计:线元法",
     {30375},
     [](Walk& w) {
       // The first element, with the road's start point; 圆弧 enables the
       // start radius, 缓和曲线 the end radius too.
       CInputCurveNewElementDlg dlg;
       // Entry mode 0 opens the dialog in the state the existing comment calls the first element.
       // The two radio steps that follow each get a fresh walk of the boxes.
       dlg.m_nEntryMode = 0;
       // Both steps use the same three-radio group. The boxes are walked after the second radio
       // too, with the name suffix "(step 2)".
       keywalk::WalkModal(dlg, "设计:线元法", w, {Radio({1133, 1134, 1053}, 1134), Radio({1133, 1134, 1053}, 1053)});
     }},
    {"设计:直线曲线",
     {30214},
     [](Walk& w) {
       CInputCurveNewLineDlg dlg;
       keywalk::WalkModal(dlg, "设计:直线曲线", w);
     }},
    {"设计:圆曲",
     {30215},
     [](Walk& w) {
       CInputCurveNewCircleDlg dlg;
       keywalk::WalkModal(dlg, "设计:圆曲", w);
     }},
    {"设计:缓曲",
     {30216},
     [](Walk& w) {
       CInputCurveNewCurveDlg dlg;
       keywalk::WalkModal(dlg, "设计:缓曲", w);
     }},
    {"设计:圆曲坐标",
     {30378},
     [](Walk& w) {
       CInputCircleMode1Dlg dlg;
       keywalk::WalkModal(dlg, "设计:圆曲坐标", w);
     }},
    {"设计:参考设置",
     {30219},
     [](Walk& w) {
       // 方位参考 enables the azimuth; 起点坐标 disables it, and back again.
       CInputCurveNewReferenceDlg dlg;
       // Switching to 1134 and then back to 1027 walks the boxes in both states. A box that stays
       // enabled after switching back is caught by the step-2 walk.
       keywalk::WalkModal(dlg, "设计:参考设置", w, {Radio({1027, 1134}, 1134), Radio({1027, 1134}, 1027)});
     }},
    {"设计:曲线导出",
     {30217},
     [](Walk& w) {
       CInputCurveExportDlg dlg;
       dlg.m_ExportMileageInterval = 20.0;
       keywalk::WalkModal(dlg, "设计:曲线导出", w);
     }},
    {"设计:塔基计算",
     {30327},
     [](Walk& w) {
       CInputTowerLibrary_CalculateDlg dlg;
       // The tower centre gets a name, code, coordinates and azimuth before the walk, so its boxes
       // open filled.
       dlg.m_Tower.Centre.Name = u"T1";
       dlg.m_Tower.Centre.Code = u"Tower";
       dlg.m_Tower.Centre.Coord.x = 3400000.0;
       dlg.m_Tower.Centre.Coord.y = 500000.0;
       dlg.m_Tower.Centre.Coord.h = 12.0;
       dlg.m_Tower.Azimuth = 0.5;
       keywalk::WalkModal(dlg, "设计:塔基计算", w);
     }},
    {"设计:竖曲线库",
     {30353},
     [](Walk& w) {
       CInputVerCurveLibraryNewDlg dlg;
       // Only the data folder is given here, through SetPath, and the curve type is set to 0
       // before the walk.
       dlg.SetPath(DataFolder());
       dlg.SetCurveType(0);
       keywalk::WalkModal(dlg, "设计:竖曲线库", w);
     }},
};

}  // namespace design_walk
