// The coordinate-system, point-library and localisation dialogs in the pen's
// walk, each built as its opener builds it.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KeyWalk.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "coordsys/ConvertBaseChange_ParameterDlg.h"
#include "coordsys/ConvertControlLibraryOptionDlg.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/CoordinateSystemDatumDlg.h"
#include "coordsys/CoordinateSystemFourDlg.h"
#include "coordsys/CoordinateSystemHeightFittingDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/CoordinateSystemSetNameDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "coordsys/CoordinateSystemSevenDlg.h"
#include "coordsys/CoordinateSystemVerticalDlg.h"
#include "coordsys/EllipsoidTable.h"
#include "coordsys/InputAngleDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "coordsys/InputCoordinateLibImportDefineDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "platform/DialogDriver.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace coordsys_walk {

using keywalk::Step;
using keywalk::Walk;

// The project's system: WGS 84, as the ellipsoid list names it, on a
// Gauss-Krueger grid at 114 E.
CoordinateSystem_Parameter SiteSystem() {
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS-84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  return cs;
}

// The frame with a project open on the site's system and a data file
// holding a plane and a geodetic point, as the library's openers find it.
class SiteFrame {
 public:
  SiteFrame() {
    const std::string folder = "kw_coordsys";
    std::filesystem::remove_all(uitest::DeviceRoot() / folder);
    std::filesystem::create_directories(uitest::DeviceRoot() / folder);
    frame.ApplyCoordinateSystemParameter(SiteSystem());
    frame.m_Project.SetFolders(CString::FromUtf8("\\" + folder + "\\"));
    if (!frame.m_PointManage.Create(CString::FromUtf8("\\" + folder + "\\Data\\Proj.PD"), nullptr)) return;
    PointData plane;
    plane.NAME = u"K1";
    plane.PointType = POINTTYPE_INPUT;
    plane.CoordinateType = 0;
    plane.North = 3380000.0;
    plane.East = 512000.0;
    frame.m_PointManage.AddPoint(plane);
    PointData geodetic = plane;
    geodetic.NAME = u"K2";
    geodetic.CoordinateType = 1;
    geodetic.Latitude = 30.5;
    geodetic.Longitude = 114.1;
    frame.m_PointManage.AddPoint(geodetic);
  }
  ~SiteFrame() { frame.m_PointManage.Close(); }
  CMainFrame frame;
};

// A page of the coordinate-system dialog as its "..." buttons open it: the
// record of the system, not view-only.
template <class Page, class Record>
void WalkPage(const std::string& name, const Record& record, Walk& w, const std::vector<Step>& steps = {}) {
  Page page;
  page.m_bReadOnly = FALSE;
  page.m_Parameter = record;
  keywalk::WalkModal(page, name, w, steps);
}

// An entry of the coordinate-system dialogs that must reach its boxes.
keywalk::Entry Counted(const std::string& title, std::vector<UINT> templates, int typed, int readOnly,
                       std::function<void(Walk&, const std::string&)> run) {
  return keywalk::Reaching("坐标系:" + title, std::move(templates), typed, readOnly, std::move(run));
}

// A choice of a list, as a pick from it makes it.
Step Choose(int id, int index) {
  return [id, index](CDialog& d) { platform::testing::ChooseCombo(&d, id, index); };
}

const keywalk::Registrar kCoordsysDialogs{
    // A named ellipsoid fixes its numbers; "自定义" opens them to typing.
    Counted("椭球参数", {576}, 2, 0,
            [](Walk& w, const std::string& name) {
              WalkPage<CCoordinateSystemDatumDlg>(name, SiteSystem().EllipsoidPar, w,
                                                  {Choose(1107, kEllipsoidCount - 1)});
            }),
    // The Gauss projection has no reference latitude; the oblique
    // stereographic one has.
    Counted("投影参数", {571}, 7 + 8, 0,
            [](Walk& w, const std::string& name) {
              WalkPage<CCoordinateSystemProjectDlg>(name, SiteSystem().ProjectPar, w, {Choose(1110, 3)});
            }),
    Counted("七参数", {579}, 7, 0,
            [](Walk& w, const std::string& name) {
              CoordinateSystem_SevenParameter seven;
              seven.Use = 1;
              seven.DX = -12.5;
              WalkPage<CCoordinateSystemSevenDlg>(name, seven, w);
            }),
    Counted("四参数", {577}, 6, 0,
            [](Walk& w, const std::string& name) {
              CoordinateSystem_FourParameter four;
              four.Use = 1;
              four.Ck = 1.0;
              WalkPage<CCoordinateSystemFourDlg>(name, four, w);
            }),
    Counted("校正参数", {572}, 3, 0,
            [](Walk& w, const std::string& name) {
              WalkPage<CCoordinateSystemCorrectDlg>(name, CoordinateSystem_CorrectParameter{}, w);
            }),
    // The height hub's two pages.
    Counted("高程拟合", {578}, 8, 0,
            [](Walk& w, const std::string& name) {
              WalkPage<CCoordinateSystemHeightFittingDlg>(name, CoordinateSystem_HeightFittingParameter{}, w);
            }),
    Counted("垂直平差", {575}, 5, 0,
            [](Walk& w, const std::string& name) {
              WalkPage<CCoordinateSystemVerticalDlg>(name, CoordinateSystem_VerticalBalancingParameter{}, w);
            }),
    // The name alone, then "加密" ticked as a tap ticks it, which opens the
    // two passwords; the projects root beside them is read-only.
    Counted("坐标系统保存", {30341}, 1 + 3, 2,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CCoordinateSystemSetNameDlg dlg;
              keywalk::WalkModal(dlg, name, w, {[](CDialog& d) {
                                   d.CheckDlgButton(1084, BST_CHECKED);
                                   platform::testing::Click(&d, 1084);
                                 }});
            }),
    Counted("坐标系统密码", {30342}, 1, 0,
            [](Walk& w, const std::string& name) {
              CCoordinateSystemSetPasswordDlg dlg;
              keywalk::WalkModal(dlg, name, w);
            }),
    // The localisation's options: both residual limits.
    Counted("点校正选项", {114}, 2, 0,
            [](Walk& w, const std::string& name) {
              CConvertControlLibraryOptionDlg dlg;
              dlg.m_Parameter.LimitH = 0.05;
              dlg.m_Parameter.LimitV = 0.1;
              keywalk::WalkModal(dlg, name, w);
            }),
    Counted("测站校准参数", {30249}, 3, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CConvertBaseChange_ParameterDlg dlg;
              keywalk::WalkModal(dlg, name, w);
            }),
    // The library as the frame's command opens it, over the project's
    // points: its name filter.
    Counted("坐标点库", {30164}, 1, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinateLibDlg dlg;
              keywalk::WalkModal(dlg, name, w);
            }),
    // As the library's "新建" opens the editor, and as its "编辑" opens it
    // on an input point.
    Counted("坐标点增加", {30171}, 5, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinateLibNewDlg dlg;
              dlg.m_bAllowPlane = TRUE;
              dlg.m_bAllowGeodetic = TRUE;
              keywalk::WalkModal(dlg, name, w);
            }),
    Counted("坐标点编辑", {30171}, 5, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinateLibNewDlg dlg;
              dlg.m_Point.NAME = u"K1";
              dlg.m_Point.PointType = POINTTYPE_INPUT;
              dlg.m_Point.North = 3380000.0;
              dlg.m_Point.East = 512000.0;
              dlg.m_bFixedType = TRUE;
              keywalk::WalkModal(dlg, name, w);
            }),
    // The separator; the sequence it shows is read-only.
    Counted("导入坐标文件", {30167}, 1, 1,
            [](Walk& w, const std::string& name) {
              CInputCoordinateLibImportDefineDlg dlg;
              dlg.m_Parameter.ListSeparator = u",";
              dlg.m_Parameter.DefineFormat = u"0,1,2,3,";
              keywalk::WalkModal(dlg, name, w);
            }),
    // The point entry for a plane point and for a geodetic one.
    Counted("输入坐标", {30168}, 4, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinateDlg dlg;
              dlg.SetCoordinateType(0);
              keywalk::WalkModal(dlg, name, w);
            }),
    Counted("输入大地坐标", {30168}, 4, 0,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinateDlg dlg;
              dlg.SetCoordinateType(1);
              dlg.SetCoordinate(u"B1", 30.5, 114.1, 20.0);
              keywalk::WalkModal(dlg, name, w);
            }),
    // As the point entry's "..." opens it on its latitude.
    Counted("输入角度", {30320}, 1, 0,
            [](Walk& w, const std::string& name) {
              CInputAngleDlg dlg;
              dlg.SetAngle(u"30.3");
              keywalk::WalkModal(dlg, name, w);
            }),
    // The measured height; the antenna height it gives is read-only.
    Counted("基站天线设置", {30250}, 1, 1,
            [](Walk& w, const std::string& name) {
              SiteFrame site;
              CInputCoordinate_BaseAntennaDlg dlg;
              dlg.m_Antenna = site.frame.m_GPSConfig.GetBaseAntenna();
              keywalk::WalkModal(dlg, name, w);
            }),
};

}  // namespace coordsys_walk
