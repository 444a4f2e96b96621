// What the map query shows for the chosen item of each kind of layer.
#include <ogrsf_frmts.h>

#include <cmath>

#include "cartwell/MapLayer_DAT.h"
#include "cartwell/MapLayer_SHP.h"
#include "cartwell/Map_DAT.h"
#include "cartwell/Map_DATPoint.h"
#include "cartwell/Map_Shape.h"
#include "common/AngleText.h"
#include "design/LineLibrary.h"
#include "design/TowerLibrary.h"
#include "gis/Entity.h"
#include "gis/EntityMapLayer.h"
#include "gis/Entity_SelectDlg.h"
#include "gis/PointMapLayer.h"
#include "gis/StakeoutMapLayer.h"
#include "project/PointManage.h"
#include "shell/FixFields.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

namespace {

// These are the CMapLayer::GetType values that ShowItem handles; any other layer type shows
// nothing.
enum LayerType { POINT_FILE = 5, SHAPE = 2, STAKEOUT = 7, SURVEY_POINTS = 8, FEATURES = 9 };
// These are the GetStakeoutType values that ShowStakeout handles; any other task type shows
// nothing.
enum StakeoutType { POINT_TASK = 12, LINE_TASK = 13, CURVE_TASK = 14, ROADWAY_TASK = 15, TOWER_TASK = 17, GEOLOGY_TASK = 18 };
// These are the point counts above which a line, or a polygon's outer ring, is thinned in
// ShowGeometry.
constexpr int kLinePointsListed = 1000;
constexpr int kRingPointsListed = 2000;

CString Fmt(const char16_t* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

CString Int(int v) {
  CString s;
  s.Format(u"%d", v);
  return s;
}

CString PointTypeText(int type) {
  static const char16_t* const kTypes[] = {u"辅助点", u"测量点", u"控制点", u"输入点",
                                           u"计算点", u"放样点", u"屏幕点"};
  // Indexes 0 to 6 have names; any other type is shown as its number.
  return type >= 0 && type <= 6 ? CString(kTypes[type]) : Int(type);
}

CString RecordModeText(int mode) {
  static const char16_t* const kModes[] = {u"地形点", u"控制点", u"快速点", u"连续点", u"塔基点", u"属性点"};
  // Unlike the other lookups, an out-of-range mode shows the name at index 0 rather than its
  // number.
  return kModes[mode >= 0 && mode <= 5 ? mode : 0];
}

CString MeasureModeText(int mode) {
  static const char16_t* const kModes[] = {u"杆高", u"直高", u"斜高"};
  return mode >= 0 && mode <= 2 ? CString(kModes[mode]) : Int(mode);
}

// "%f" without its trailing zeros, then without a trailing point.
CString RealText(double v) {
  // For example, 2.5 prints as 2.500000 and ends as 2.5, and 3.0 prints as 3.000000 and ends as 3.
  CString s = Fmt(u"%f", v);
  s.TrimRight(u'0');
  s.TrimRight(u'.');
  return s;
}

CString ShapeText(OGRLayer* layer, const char* raw) {
  // Field text is decoded as UTF-8 when the layer reports its strings as UTF-8, and otherwise with
  // code page 936. A null string becomes empty.
  const bool utf8 = layer->TestCapability(OLCStringsAsUTF8);
  return CString(platform::FromMultiByte(raw ? raw : "", utf8 ? CP_UTF8 : 936));
}

// An element of a task's list, or null outside it.
template <class List>
auto At(List& list, long n) -> decltype(&list[0]) {
  // The negative test runs first, so the casts to size_t cannot turn a negative index into a huge
  // one. The bound check then works whether the list's size is signed or unsigned.
  if (n < 0 || static_cast<size_t>(n) >= static_cast<size_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(n)];
}

template <class T>
const T* AtArray(const CArray<T, T>& list, long n) {
  if (n < 0 || n >= list.GetSize()) return nullptr;
  return &list[n];
}

}  // namespace

void CEntity_SelectDlg::AddAttribute(const CString& name, const CString& value) {
  const int row = m_listAttribute.InsertItem(m_listAttribute.GetItemCount(), name);
  m_listAttribute.SetItemText(row, 1, value);
}

void CEntity_SelectDlg::AddCoordinate(const CString& label, const CString& north, const CString& east,
                                      const CString& height) {
  const int row = m_listCoordinate.InsertItem(m_listCoordinate.GetItemCount(), label);
  m_listCoordinate.SetItemText(row, 1, north);
  m_listCoordinate.SetItemText(row, 2, east);
  m_listCoordinate.SetItemText(row, 3, height);
}

void CEntity_SelectDlg::AddCoordinate(const CString& label, double north, double east, double height,
                                      const char16_t* format) {
  // One format is used for all three values; callers pass %.3f or %.4f.
  AddCoordinate(label, Fmt(format, north), Fmt(format, east), Fmt(format, height));
}

void CEntity_SelectDlg::ShowItem() {
  ReleaseLoaded();
  CMapLayer* layer = ChosenLayer();
  // With no chosen layer, the lists keep whatever they showed before.
  if (!layer) return;
  CString text;
  m_comboItem.GetWindowText(text);
  // The edit text is only a fallback; a selected entry in the list wins over typed text.
  if (m_comboItem.GetCurSel() >= 0) m_comboItem.GetLBText(m_comboItem.GetCurSel(), text);
  // An empty entry returns before the lists are cleared, so the previous item's rows stay.
  if (text.IsEmpty()) return;
  // Only leading digits count, so text that starts with 12 selects item 12, and text with no
  // leading digits selects 0.
  const long n = _wtol(text);
  m_listAttribute.DeleteAllItems();
  m_listCoordinate.DeleteAllItems();
  // Only the attribute list's redraw is suspended here; the feature and geometry paths suspend the
  // coordinate list themselves.
  m_listAttribute.SetRedraw(FALSE);
  switch (layer->GetType()) {
    case POINT_FILE: {
      CMap_DATPoint* p = static_cast<CMapLayer_DAT*>(layer)->GetMapDAT()->GetPointData(static_cast<int>(n));
      // A missing point leaves both lists empty.
      if (!p) break;
      AddAttribute(u"名称", p->GetPointName());
      AddAttribute(u"编码", p->GetPointMark());
      const xyhCoord c = p->GetPoint();
      AddCoordinate(u" 1", c.x, c.y, c.h, u"%.3f");
      break;
    }
    case SHAPE:
      ShowShape(layer, n);
      break;
    case SURVEY_POINTS:
      ShowSurveyPoint(layer, n);
      break;
    case FEATURES:
      ShowFeature(layer, n);
      break;
    case STAKEOUT:
      ShowStakeout(layer, n);
      break;
    default:
      break;
  }
  m_listAttribute.SetRedraw(TRUE);  // on every path
}

void CEntity_SelectDlg::ShowPointRows(const PointData& p) {
  AddAttribute(u"点名", p.NAME);
  AddAttribute(u"编码", p.CODE);
  AddAttribute(u"纬度", AngleToString(p.Latitude, ANGLE_FORMAT_SYMBOL_DMS, 6));
  AddAttribute(u"经度", AngleToString(p.Longitude, ANGLE_FORMAT_SYMBOL_DMS, 6));
  AddAttribute(u"高程", Fmt(u"%.4f", p.Altitude));
  AddAttribute(u"坐标x", Fmt(u"%.4f", p.North));
  AddAttribute(u"坐标y", Fmt(u"%.4f", p.East));
  AddAttribute(u"坐标h", Fmt(u"%.4f", p.Height));
  AddAttribute(u"类型", PointTypeText(p.PointType));
}

void CEntity_SelectDlg::ShowGPSRows(const GPSCoordinateData& record) {
  const CGPSPositionData& f = record.Position;
  // The base station counts as known only when both its latitude and longitude are away from zero.
  // Otherwise the station ID, distance and position rows show a question mark.
  const bool baseKnown = std::fabs(f.Base.BLH.B) > 1e-6 && std::fabs(f.Base.BLH.L) > 1e-6;
  const CString unknown = u"?";
  CString date, time;
  AddAttribute(u"存储方式", RecordModeText(record.RecordMode));
  AddAttribute(u"解算卫星数", Int(f.SatellitesLocked));
  AddAttribute(u"跟踪卫星数", Int(f.SatellitesTracked));
  const std::pair<const char16_t*, double> quality[] = {
      {u"HRMS", f.HRMS}, {u"VRMS", f.VRMS}, {u"PDOP", f.PDOP}, {u"HDOP", f.HDOP}, {u"VDOP", f.VDOP}};
  for (const auto& [name, value] : quality) AddAttribute(name, Fmt(u"%.4f", value));
  AddAttribute(u"GPS状态", f.PosState);
  // A delay of 0 shows as an empty cell rather than 0.
  AddAttribute(u"差分延迟", f.PosDelay == 0 ? CString() : Int(f.PosDelay));
  date.Format(u"%d-%d-%d", f.LocalDate.Year, f.LocalDate.Month, f.LocalDate.Day);
  // Hours and minutes are not padded, and seconds keep two decimals; for example, 9 h 5 min 3.25 s
  // shows as 9:5:3.25.
  time.Format(u"%d:%d:%.2f", f.LocalTime.Hour, f.LocalTime.Minute, f.LocalTime.Second);
  AddAttribute(u"本地日期", date);
  AddAttribute(u"本地时间", time);
  date.Format(u"%d-%d-%d", f.UTCDate.Year, f.UTCDate.Month, f.UTCDate.Day);
  time.Format(u"%d:%d:%.2f", f.UTCTime.Hour, f.UTCTime.Minute, f.UTCTime.Second);
  AddAttribute(u"UTC日期", date);
  AddAttribute(u"UTC时间", time);
  AddAttribute(u"里程", Fmt(u"%.4f", static_cast<double>(FixRunningDistance(f))));
  AddAttribute(u"到基站距离",
               baseKnown ? Fmt(u"%.4f", static_cast<double>(static_cast<float>(f.Base.DistancetoBase))) : unknown);
  AddAttribute(u"天线量取", MeasureModeText(record.Antenna.MeasureMode));
  AddAttribute(u"天线高", Fmt(u"%.4f", record.Antenna.AntennaHeight));
  AddAttribute(u"基站ID", baseKnown ? f.Base.StationID : unknown);
  AddAttribute(u"基站纬度", baseKnown ? AngleToString(f.Base.BLH.B, ANGLE_FORMAT_PACKED_DMS, 6) : unknown);
  AddAttribute(u"基站经度", baseKnown ? AngleToString(f.Base.BLH.L, ANGLE_FORMAT_PACKED_DMS, 6) : unknown);
  AddAttribute(u"基站高程", baseKnown ? Fmt(u"%.4f", f.Base.BLH.H) : unknown);
}

void CEntity_SelectDlg::ShowSurveyPoint(CMapLayer* layer, long id) {
  CPointManage* manage = static_cast<CPointMapLayer*>(layer)->GetPointManage();
  if (!manage) return;
  m_pPoint = manage->LoadPoint(static_cast<int>(id));
  if (!m_pPoint) return;
  ShowPointRows(*m_pPoint);
  if (m_pPoint->pGPSCoordinate) ShowGPSRows(*m_pPoint->pGPSCoordinate);
  // The survey point's grid north, east and height make its single coordinate row.
  AddCoordinate(u"1", m_pPoint->North, m_pPoint->East, m_pPoint->Height, u"%.4f");
}

void CEntity_SelectDlg::ShowFeature(CMapLayer* layer, long id) {
  CPointManage* manage = static_cast<CEntityMapLayer*>(layer)->GetPointManage();
  if (!manage) return;
  m_pEntity = manage->LoadEntity(id);
  if (!m_pEntity) return;
  m_pEntity->UpdateLabelValues();  // the delete question names it by its first label
  AddAttribute(u"要素类型", m_pEntity->m_Head.EntityName);
  for (INT_PTR i = 0; i < m_pEntity->m_Attributes.GetSize(); ++i)
    if (const CEntityAttribute* a = m_pEntity->m_Attributes[i]) AddAttribute(a->GetName(), a->GetValue());
  const int type = m_pEntity->m_Head.Type;
  // Types 1 and 2 get a length row, and only type 2 also gets an area row. Other types show their
  // attributes and vertices only.
  if (type == 1 || type == 2) AddAttribute(u"周长", Fmt(u"%.3f米", m_pEntity->GetLength()));
  if (type == 2) AddAttribute(u"面积", Fmt(u"%.3f平方米", m_pEntity->GetArea()));
  m_listCoordinate.SetRedraw(FALSE);
  for (INT_PTR i = 0; i < m_pEntity->m_Vertices.GetSize(); ++i) {
    const PointGPSData* v = m_pEntity->m_Vertices[i];
    if (!v) continue;
    // Rows are numbered by list position from 1, so a skipped null vertex leaves a gap in the
    // numbering.
    const CString label = Int(static_cast<int>(i + 1));
    // A vertex marked as deleted keeps its numbered row, but its coordinate cells are blank.
    if (v->DeleteSign)
      AddCoordinate(label, CString(), CString(), CString());
    else
      AddCoordinate(label, v->North, v->East, v->Height, u"%.4f");
  }
  m_listCoordinate.SetRedraw(TRUE);
}

void CEntity_SelectDlg::ShowShape(CMapLayer* layer, long fid) {
  GDALDataset* source = static_cast<CMapLayer_SHP*>(layer)->GetMapShape()->GetDataSource();
  // Only the data source's first layer is read.
  OGRLayer* ogr = source && source->GetLayerCount() > 0 ? source->GetLayer(0) : nullptr;
  if (!ogr) return;
  // GetFeature returns a feature owned by the caller, which is why DestroyFeature is called at the
  // end. An unknown fid shows nothing.
  OGRFeature* feature = ogr->GetFeature(fid);
  if (!feature) return;
  OGRFeatureDefn* definition = ogr->GetLayerDefn();
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    OGRFieldDefn* field = definition->GetFieldDefn(i);
    CString value;
    switch (field->GetType()) {
      case OFTInteger:
        value = Int(feature->GetFieldAsInteger(i));
        break;
      case OFTReal:
        value = RealText(feature->GetFieldAsDouble(i));
        // Real fields drop trailing zeros, so 12.50 shows as 12.5.
        break;
      default:
        // Strings, dates and every other field type are shown as text, decoded and trimmed of
        // surrounding spaces.
        value = ShapeText(ogr, feature->GetFieldAsString(i));
        value.Trim();
        break;
    }
    AddAttribute(ShapeText(ogr, field->GetNameRef()), value);
  }
  // The geometry belongs to the feature, so it must be shown before the feature is destroyed.
  ShowGeometry(feature->GetGeometryRef());
  OGRFeature::DestroyFeature(feature);
}

void CEntity_SelectDlg::ShowGeometry(const OGRGeometry* geometry) {
  if (!geometry) return;
  m_listCoordinate.SetRedraw(FALSE);
  int number = 0;
  // For multi-part geometries, the numbering runs on across all parts. In every case, Y goes into
  // the north column and X into the east column.
  auto row = [this, &number](double x, double y) {
    CString label;
    label.Format(u"%2d", ++number);
    AddCoordinate(label, Fmt(u"%.3f", y), Fmt(u"%.3f", x), CString());
  };
  // Long chains list every (n / 1000 + 1)-th point from the first; the
  // numbers stay the points' own.
  auto thinned = [this, &number](const OGRSimpleCurve* curve, int limit) {
    const int n = curve->getNumPoints();
    // For example, a line of 2500 points is over 1000, so the step is 3 and the rows list points
    // 1, 4, … 2500, which is 834 rows. A ring of 1500 points is under 2000 and is listed in full.
    const int step = n > limit ? n / 1000 + 1 : 1;
    for (int i = 0; i < n; i += step) {
      CString label;
      label.Format(u"%2d", i + 1);
      AddCoordinate(label, Fmt(u"%.3f", curve->getY(i)), Fmt(u"%.3f", curve->getX(i)), CString());
    }
    number += n;
  };
  auto all = [&row](const OGRSimpleCurve* curve) {
    for (int i = 0; curve && i < curve->getNumPoints(); ++i) row(curve->getX(i), curve->getY(i));
  };
  // wkbFlatten drops the 2.5D flag, so 3D geometries take the same cases. The height cell is left
  // empty for every geometry.
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
      const auto* p = geometry->toPoint();
      AddCoordinate(u" 1", Fmt(u"%.3f", p->getY()), Fmt(u"%.3f", p->getX()), CString());
      break;
    }
    case wkbLineString:
      thinned(geometry->toLineString(), kLinePointsListed);
      break;
    case wkbPolygon:
      // Only the exterior ring is listed; holes do not appear.
      if (const OGRLinearRing* ring = geometry->toPolygon()->getExteriorRing()) thinned(ring, kRingPointsListed);
      break;
    // Multi-part geometries are listed in full without thinning, and each polygon contributes only
    // its outer ring.
    case wkbMultiPoint:
      for (const OGRPoint* p : *geometry->toMultiPoint()) row(p->getX(), p->getY());
      break;
    case wkbMultiLineString:
      for (const OGRLineString* line : *geometry->toMultiLineString()) all(line);
      break;
    case wkbMultiPolygon:
      for (const OGRPolygon* polygon : *geometry->toMultiPolygon()) all(polygon->getExteriorRing());
      break;
    default:
      break;
  }
  m_listCoordinate.SetRedraw(TRUE);
}

void CEntity_SelectDlg::ShowLine(const LineLibraryItem& line) {
  AddAttribute(u"起点点名", line.StartPointName);
  AddAttribute(u"起点坐标x", Fmt(u"%.4f", line.Start.x));
  AddAttribute(u"起点坐标y", Fmt(u"%.4f", line.Start.y));
  AddAttribute(u"起点坐标h", Fmt(u"%.4f", line.Start.h));
  AddAttribute(u"终点点名", line.EndPointName);
  AddAttribute(u"终点坐标x", Fmt(u"%.4f", line.End.x));
  AddAttribute(u"终点坐标y", Fmt(u"%.4f", line.End.y));
  AddAttribute(u"终点坐标h", Fmt(u"%.4f", line.End.h));
  AddAttribute(u"起点里程", Fmt(u"%.4f", line.StartMileage));
  // Coordinate rows use three decimals, while the attribute rows above use four.
  AddCoordinate(line.StartPointName, line.Start.x, line.Start.y, line.Start.h, u"%.3f");
  AddCoordinate(line.EndPointName, line.End.x, line.End.y, line.End.h, u"%.3f");
}

void CEntity_SelectDlg::ShowTower(const TowerLibraryItem& tower) {
  const SurveyCoord& c = tower.Centre;
  AddAttribute(u"中桩点名", c.Name);
  AddAttribute(u"中桩坐标x", Fmt(u"%.4f", c.Coord.x));
  AddAttribute(u"中桩坐标y", Fmt(u"%.4f", c.Coord.y));
  AddAttribute(u"中桩坐标h", Fmt(u"%.4f", c.Coord.h));
  AddAttribute(u"计算长度", Fmt(u"%.4f", tower.Length));
  AddAttribute(u"计算宽度", Fmt(u"%.4f", tower.Width));
  AddAttribute(u"中桩里程", Fmt(u"%.4f", tower.Mileage));
  AddCoordinate(c.Name, c.Coord.x, c.Coord.y, c.Coord.h, u"%.3f");
  // Corner rows appear only once the tower has been computed; the centre row is always present.
  if (!tower.Computed) return;
  for (const SurveyCoord& corner : tower.Corner)
    AddCoordinate(corner.Name, corner.Coord.x, corner.Coord.y, corner.Coord.h, u"%.3f");
}

void CEntity_SelectDlg::ShowStakeout(CMapLayer* layer, long n) {
  // n indexes whichever list the task type and its mode select below.
  CStakeoutTask* task = static_cast<CStakeoutMapLayer*>(layer)->GetWorkMode();
  if (!task) return;
  auto point = [this, n](CStakeoutTask_Point& part) {
    // An index outside the list shows nothing.
    if (const PointData* p = At(part.m_PointList, n)) {
      ShowPointRows(*p);
      AddCoordinate(u" 1", p->North, p->East, p->Height, u"%.3f");
    }
  };
  auto line = [this, n](CStakeoutTask_Line& part) {
    if (const LineLibraryItem* l = AtArray(part.m_LineList.m_LineArray, n)) ShowLine(*l);
  };
  switch (task->GetStakeoutType()) {
    case POINT_TASK:
      point(*static_cast<CStakeoutTask_Point*>(task));
      break;
    case LINE_TASK:
      line(*static_cast<CStakeoutTask_Line*>(task));
      break;
    case CURVE_TASK:
      if (const SurveyCoord* c = At(static_cast<CStakeoutTask_Curve*>(task)->m_PointList, n)) {
        AddAttribute(u"点名", c->Name);
        AddAttribute(u"编码", c->Code);
        AddAttribute(u"坐标x", Fmt(u"%.4f", c->Coord.x));
        AddAttribute(u"坐标y", Fmt(u"%.4f", c->Coord.y));
        AddAttribute(u"坐标h", Fmt(u"%.4f", c->Coord.h));
        AddCoordinate(u" 1", c->Coord.x, c->Coord.y, c->Coord.h, u"%.3f");
      }
      break;
    case GEOLOGY_TASK: {
      auto* geology = static_cast<CStakeoutTask_Geology*>(task);
      // Geology mode 1 shows a point and mode 2 a line; any other mode shows nothing.
      if (geology->GetStakeMode() == 1) point(geology->GetPointTask());
      if (geology->GetStakeMode() == 2) line(geology->GetLineTask());
      break;
    }
    case TOWER_TASK: {
      auto* tower = static_cast<CStakeoutTask_Tower*>(task);
      // Select modes 1 and 2 use the task's point and line lists; any other mode indexes the tower
      // list.
      if (tower->GetSelectMode() == 1)
        point(tower->GetPointTask());
      else if (tower->GetSelectMode() == 2)
        line(tower->GetLineTask());
      else if (const TowerLibraryItem* t = AtArray(tower->m_Towers, n))
        ShowTower(*t);
      break;
    }
    case ROADWAY_TASK: {
      auto* roadway = static_cast<CStakeoutTask_Roadway*>(task);
      // Sub-modes 2 and 3 use the roadway's point and line lists.
      if (roadway->GetSubMode() == 2) {
        point(roadway->GetPointTask());
        break;
      }
      if (roadway->GetSubMode() == 3) {
        line(roadway->GetLineTask());
        break;
      }
      // Any other sub-mode: the current road, whatever the item.
      CStakeoutTask_Road& road = roadway->GetRoadTask();
      const RoadLibraryItem entry = road.GetRoadEntry();
      AddAttribute(u"文件路径", entry.FilePath);
      AddAttribute(u"线路名称", entry.Name);
      AddAttribute(u"起点里程", Fmt(u"%.4f", entry.StartMileage));
      AddAttribute(u"线路总长", Fmt(u"%.4f", entry.Length));
      // Sign points are listed only when the design returns an array; without one, the road shows
      // attribute rows only.
      if (CArray<SurveyCoord, SurveyCoord>* signs = road.m_RoadDesign.GetSignPointArray())
        for (INT_PTR i = 0; i < signs->GetSize(); ++i) {
          const SurveyCoord& c = (*signs)[i];
          AddCoordinate(c.Name, c.Coord.x, c.Coord.y, c.Coord.h, u"%.3f");
        }
      break;
    }
    default:
      break;
  }
}
