// The map layers' settings, attribute entry and the feature positioning and
// export dialogs in the pen's walk, each built as the layer manager, the
// frame's feature commands and the export dialog build them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KeyWalk.h"
#include "cartwell/Map_Shape.h"
#include "gis/EntityDictionary.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Export_Define_ItemDlg.h"
#include "gis/Entity_Position_ConditionDlg.h"
#include "gis/Entity_Position_LinePlaneDlg.h"
#include "gis/Entity_Position_ModeDlg.h"
#include "gis/Entity_Position_MultiZenith_NewDlg.h"
#include "gis/Entity_Position_PointDlg.h"
#include "gis/MapDATConfigDlg.h"
#include "gis/MapDXFConfigDlg.h"
#include "gis/MapShapeConfigDlg.h"
#include "gis/MapShapeCorSysDlg.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Paths.h"
#include "record/PositionSmooth.h"
#include "record/RecordConfig.h"
#include "res/EntityDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/GridFix.h"

namespace gis_walk {

using keywalk::Walk;
namespace pt = platform::testing;

// A device root of the walk's own, with the project's folder, and the frame
// the positioning screens and attribute entry take their settings and
// fixes from.
class Field {
 public:
  Field() {
    const char* old = std::getenv("SUITE_DEVICE_ROOT");
    old_ = old ? old : "";
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    for (const char* folder : {"Application Data", "Proj", "Program", "Maps"})
      std::filesystem::create_directories(root_.path() / folder);
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_nWorkType = WORK_ATTRIBUTE_COLLECT;
    frame_->m_RecordConfig.Load(u"\\Proj");
    frame_->m_GPSConfig.SetFolder(u"\\Proj");
    frame_->m_GPSConfig.SetDefaultFolder(u"\\Program");
    // One fixed epoch makes a point.
    StoreCondition c;
    c.PosState = 4;
    c.SmoothNumber = 1;
    frame_->m_RecordConfig.SetStoreCondition_GIS(c);
    smooth.SetStoreCondition(c);
  }
  ~Field() {
    frame_.reset();
    if (old_.empty())
      unsetenv("SUITE_DEVICE_ROOT");
    else
      setenv("SUITE_DEVICE_ROOT", old_.c_str(), 1);
  }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;
  std::filesystem::path Host(const std::string& relative) const { return root_.path() / relative; }

  CPositionSmooth smooth;

 private:
  pt::TempDir root_;
  std::string old_;
  std::unique_ptr<CMainFrame> frame_;
};

// A fixed fix the frame hands to the registered screen, as a new epoch.
void SendFixedFix() {
  static CGPSPositionData fix;
  fix = uitest::GridFix(3300100.0, 500200.0, 10.0);
  g_pMainFrame->m_CurrentPosition = fix;
  if (g_pMainFrame->m_hWndPosition)
    ::SendMessage(g_pMainFrame->m_hWndPosition, WM_POSITION_UPDATE,
                  reinterpret_cast<WPARAM>(&g_pMainFrame->m_CurrentPosition), POSITION_NEW_FIX);
}

// A polygon shapefile of two squares with a text and a number field, in
// Beijing 1954 / Gauss-Krueger 117E, made by ogr2ogr; false when it could
// not be made.
bool MakeShapefile(const std::filesystem::path& shp, std::string& why) {
  if (!pt::HaveProgram("ogr2ogr")) {
    why = "ogr2ogr (gdal-bin) is missing";
    return false;
  }
  const std::filesystem::path csv = shp.parent_path() / (shp.stem().string() + "_src.csv");
  {
    std::ofstream out(csv);
    out << "id;wkt;name;val\n";
    for (int i = 0; i < 2; ++i) {
      const int e = 39500000 + 100 * i, n = 3400000 + 50 * i;
      out << i + 1 << ";POLYGON ((" << e << " " << n << "," << e << " " << n + 40 << "," << e + 60 << " " << n + 40
          << "," << e + 60 << " " << n << "," << e << " " << n << "));P" << i << ";" << 1.5 * i << "\n";
    }
  }
  int status = -1;
  why = pt::RunCommand("ogr2ogr -q -f 'ESRI Shapefile' -a_srs EPSG:2415 '" + shp.string() + "' '" + csv.string() +
                           "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO -oo AUTODETECT_TYPE=YES 2>&1",
                       &status);
  std::filesystem::remove(csv);
  return status == 0;
}

MapConfigItem LayerItem(int format, const char16_t* name, const char16_t* path) {
  MapConfigItem item;
  item.Format = format;
  item.LayerName = name;
  item.FullPathName = path;
  item.DisplayField = -1;
  return item;
}

CEntityAttribute* AddAttribute(CEntity& type, int kind, const char16_t* name) {
  CEntityAttribute* a = CEntityAttribute::CreateByType(kind);
  a->m_Head.ATTRIBUTE_NAME = name;
  type.m_Attributes.Add(a);
  return a;
}

// A line type whose rows are every kind a user types into: the editable
// list, text, number and the editable cascaded list of two steps.
void FillTypedRows(CEntity& type) {
  type.m_Head.EntityName = u"道路";
  type.m_Head.Type = 1;
  auto* menu = static_cast<CEntityAttribute_Menu*>(AddAttribute(type, ATTRIBUTE_TYPE_MENU, u"路面"));
  for (const char16_t* item : {u"水泥", u"沥青", u"土路"}) menu->MENU_ARRAY.Add(item);
  menu->MENU_ALLOWEDIT = 1;
  AddAttribute(type, ATTRIBUTE_TYPE_TEXT, u"名称");
  AddAttribute(type, ATTRIBUTE_TYPE_NUMERIC, u"宽度");
  auto* step =
      static_cast<CEntityAttribute_StepRelationShipMenu*>(AddAttribute(type, ATTRIBUTE_TYPE_STEPMENU, u"等级"));
  step->STEPRELATIONSHIPMENU_ALLOWEDIT = 1;
  step->STEPRELATIONSHIPMENU_TOTALSTEP = 2;
  step->STEPRELATIONSHIPMENU_STEPTITLE[0] = u"类";
  step->STEPRELATIONSHIPMENU_STEPTITLE[1] = u"级";
  step->m_Items.Add(StepMenuItem{u"", u"公路", 1});
  step->m_Items.Add(StepMenuItem{u"公路", u"一级", 2});
}

// An entry of the feature and layer dialogs that must reach its boxes.
keywalk::Entry Reaching(const std::string& title, std::vector<UINT> templates, int typed, int readOnly,
                        std::function<void(Walk&, const std::string&)> run) {
  return keywalk::Reaching("gis " + title, std::move(templates), typed, readOnly, std::move(run));
}

// The shapefile \Maps\land.shp of the field; false (and a fault) when
// it could not be made.
bool LandShapefile(Field& field, Walk& w, const std::string& name) {
  std::string why;
  if (MakeShapefile(field.Host("Maps/land.shp"), why)) return true;
  w.faults.push_back(name + ": the shapefile was not made: " + why);
  return false;
}

const keywalk::Registrar kGisDialogs{
    // The layer manager's settings of a point file, a drawing and a
    // shapefile: the name; the path is read-only.
    Reaching("点图层配置", {236}, 1, 1,
             [](Walk& w, const std::string& name) {
               Field field;
               CMapDATConfigDlg dlg;
               dlg.m_MapItem = LayerItem(5, u"控制点", u"\\Proj\\Data\\points.dat");
               keywalk::WalkModal(dlg, name, w);
             }),
    Reaching("图形图层配置", {569}, 1, 1,
             [](Walk& w, const std::string& name) {
               Field field;
               CMapDXFConfigDlg dlg;
               dlg.m_MapItem = LayerItem(1, u"地形", u"\\Maps\\terrain.dxf");
               keywalk::WalkModal(dlg, name, w);
             }),
    Reaching("Shape图层配置", {30284}, 1, 1,
             [](Walk& w, const std::string& name) {
               Field field;
               if (!LandShapefile(field, w, name)) return;
               CMapShapeConfigDlg dlg;
               dlg.m_MapItem = LayerItem(2, u"land", u"\\Maps\\land.shp");
               keywalk::WalkModal(dlg, name, w);
             }),
    // The shapefile's ellipsoid, as its settings open it on what its
    // ".prj" gives: the last row, an ellipsoid of one's own, enables the
    // axis and the flattening; the system's name is read-only.
    Reaching("Shape椭球", {581}, 2, 2,
             [](Walk& w, const std::string& name) {
               Field field;
               if (!LandShapefile(field, w, name)) return;
               CMap_Shape shape;
               shape.SetMapItem(LayerItem(2, u"land", u"\\Maps\\land.shp"));
               if (!shape.Open()) {
                 w.faults.push_back(name + ": the shapefile does not open");
                 return;
               }
               shape.ReadPROJParameter();
               const ShapePrjParameter& read = shape.GetShapeConvert()->m_ShapePrjParameter;
               CMapShapeCorSysDlg dlg;
               dlg.m_strCoordinateSystemName = read.Name;
               dlg.SetEllipsoid(read.Ellipsoid);
               dlg.SetProjection(read.Projection);
               keywalk::WalkModal(dlg, name, w, {[](CDialog& d) {
                                    auto* box = static_cast<CComboBox*>(d.GetDlgItem(1107));
                                    pt::ChooseCombo(&d, 1107, box->GetCount() - 1);
                                  }});
             }),
    // A Gauss projection's seven values, then transverse Mercator's eight
    // with the reference latitude.
    Reaching("Shape投影", {582}, 15, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CoordinateSystem_ProjectParameter gauss;
               gauss.Type = 0;
               gauss.CentralMeridian = 117.0 * 0.017453292519943295;
               gauss.Ty = 500000.0;
               gauss.TK = 1.0;
               CMapShapeCorSysProjectionDlg dlg;
               dlg.SetProjection(gauss);
               keywalk::WalkModal(dlg, name, w, {[](CDialog& d) { pt::ChooseCombo(&d, 1110, 3); }});
             }),
    // Attribute entry of a new feature: the editable list, the text, the
    // number and the cascaded list's two steps, rows that all stand in view
    // at both screens.
    Reaching("属性录入",
             {IDD_ENTITY_ATTRIBUTE_MENU, IDD_ENTITY_ATTRIBUTE_TEXT, IDD_ENTITY_ATTRIBUTE_NUMERIC,
              IDD_ENTITY_ATTRIBUTE_STEPMENU},
             5, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity feature;
               FillTypedRows(feature);
               CEntity_AttributeDlg dlg;
               dlg.m_pEntity = &feature;
               dlg.m_nMode = 0;
               keywalk::WalkModal(dlg, name, w);
             }),
    // The point screen: the antenna height is set once a fix made the point.
    Reaching("点位置", {30294}, 1, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity_Position_PointDlg dlg;
               dlg.m_pSmooth = &field.smooth;
               keywalk::WalkModal(dlg, name, w, {[](CDialog&) { SendFixedFix(); }});
               for (INT_PTR i = 0; i < dlg.m_arrPoint.GetSize(); ++i) {
                 if (!dlg.m_arrPoint[i]) continue;
                 delete dlg.m_arrPoint[i]->pGPSCoordinate;
                 delete dlg.m_arrPoint[i];
               }
             }),
    // The line and area screen: the antenna height is set while "停止" holds
    // the collection.
    Reaching("线面位置", {30304}, 1, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity_Position_LinePlaneDlg dlg;
               dlg.m_pSmooth = &field.smooth;
               dlg.m_IndexData.Type = 1;
               keywalk::WalkModal(dlg, name, w, {[](CDialog& d) { keywalk::TapControl(d, 1010); }});
             }),
    Reaching("手工观测", {30302}, 3, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity_Position_MultiZenith_NewDlg dlg;
               dlg.m_dDistance = 12.5;
               dlg.m_dAzimuth = 45.5;
               dlg.m_dHeight = -0.3;
               keywalk::WalkModal(dlg, name, w);
             }),
    // The three limits and the epochs' count.
    Reaching("采集条件", {30306}, 4, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity_Position_ConditionDlg dlg;
               dlg.m_StoreCondition = g_pMainFrame->m_RecordConfig.GetStoreCondition_GIS();
               keywalk::WalkModal(dlg, name, w);
             }),
    // By hand the step is off; by time it takes a value.
    Reaching("采集模式", {30307}, 1, 0,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntity_Position_ModeDlg dlg;
               StoreCondition c = g_pMainFrame->m_RecordConfig.GetStoreCondition_GIS();
               c.AutoMode = 2;
               dlg.m_StoreCondition = c;
               keywalk::WalkModal(dlg, name, w, {[](CDialog& d) { pt::ChooseCombo(&d, 1011, 0); }});
             }),
    // A new user format of the export: the separator and the extension; the
    // description is read-only.
    Reaching("自定义格式", {30315}, 2, 1,
             [](Walk& w, const std::string& name) {
               Field field;
               CEntityDictionary dictionary;
               auto* type = new CEntity;
               FillTypedRows(*type);
               dictionary.m_Entities.Add(type);
               CEntity_Export_Define_ItemDlg dlg;
               dlg.m_pDictionary = &dictionary;
               keywalk::WalkModal(dlg, name, w);
             }),
};

}  // namespace gis_walk
