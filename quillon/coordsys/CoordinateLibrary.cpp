/*
 * Keeps Points, a filtered list of the open data file's points, together with filter and
 * import/export settings stored in an XML file. LoadPoints rebuilds the list from the data file
 * through the type filter: Filter_Stakeout when UseStakeoutFilter is set, else Filter_General. An
 * optional base-station filter can also apply. AddPoint, UpdatePoint and DeletePoint change the
 * data file first and mirror the change into the list only when the file accepted it. kFlags maps
 * a point-type number to a filter member and is shared by FlagOf, SetFlag and the XML reading and
 * writing.
 */
#include "coordsys/CoordinateLibrary.h"

#include <unordered_set>

#include "cartwell/CoordinateConvert.h"
#include "platform/Markup.h"
#include "platform/Numbers.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "shell/MainFrame.h"

namespace {

// The seven flags in point-type order, which is also the settings file's.
constexpr int CoordinateLibrary_TypeFilter::*kFlags[7] = {
    &CoordinateLibrary_TypeFilter::Assistant, &CoordinateLibrary_TypeFilter::Survey,
    &CoordinateLibrary_TypeFilter::Control,   &CoordinateLibrary_TypeFilter::Input,
    &CoordinateLibrary_TypeFilter::Calculate, &CoordinateLibrary_TypeFilter::Stakeout,
    &CoordinateLibrary_TypeFilter::Screen};

// The three name tables match kFlags index for index. Reordering one would attach a saved flag to
// a different point type.
const char16_t* const kShowNames[7] = {u"ShowAssistant", u"ShowSurvey",    u"ShowControl", u"ShowInput",
                                       u"ShowCalculate", u"ShowStakeout", u"ShowScreen"};
const char16_t* const kImportNames[7] = {u"ImportAssistant", u"ImportSurvey",    u"ImportControl", u"ImportInput",
                                         u"ImportCalculate", u"ImportStakeout", u"ImportScreen"};
const char16_t* const kPropertyNames[7] = {u"Assistant", u"Survey",   u"Control", u"Input",
                                           u"Calculate", u"Stakeout", u"Screen"};

// Null when there is no main frame; the callers below treat that the same as a closed file.
CPointManage* DataFile() { return g_pMainFrame ? &g_pMainFrame->m_PointManage : nullptr; }

BOOL DataFileOpen() {
  CPointManage* file = DataFile();
  return file && file->IsOpen();
}

// The main element's children, each only after the one before it: a missing
// child leaves its value as it was.
void ReadInt(CMarkup& xml, const char16_t* name, int& value) {
  // _ttoi turns text that is not a number into 0.
  if (xml.FindChildElem(name)) value = _ttoi(xml.GetChildData());
}

void ReadText(CMarkup& xml, const char16_t* name, CString& value) {
  if (xml.FindChildElem(name)) value = xml.GetChildData();
}

void ReadFlags(CMarkup& xml, const char16_t* const names[7], CoordinateLibrary_TypeFilter& filter) {
  for (int i = 0; i < 7; ++i) ReadInt(xml, names[i], filter.*kFlags[i]);
}

void WriteFlags(CMarkup& xml, const char16_t* const names[7], const CoordinateLibrary_TypeFilter& filter) {
  // Writes each flag as a number child of the current main element, in type order, so ReadFlags
  // finds them in sequence.
  for (int i = 0; i < 7; ++i) xml.AddChildElem(names[i], filter.*kFlags[i]);
}

}  // namespace

int CoordinateLibrary_TypeFilter::FlagOf(int pointType) const {
  if (pointType < POINTTYPE_ASSISTANT || pointType > POINTTYPE_SCREEN) return 0;
  // Indexes kFlags with the point type itself; for example, type 2 reads Control.
  return this->*kFlags[pointType];
}

void CoordinateLibrary_TypeFilter::SetFlag(int pointType, int value) {
  if (pointType >= POINTTYPE_ASSISTANT && pointType <= POINTTYPE_SCREEN) this->*kFlags[pointType] = value;
}

CCoordinateLibrary::CCoordinateLibrary() {
  // Loads the settings over the member defaults; a missing or malformed file leaves the defaults.
  // The base filter always starts off.
  LoadConfig();
  BaseFilterMode = 0;
}

CString CCoordinateLibrary::ConfigFilePath() const {
  CString folder = g_pMainFrame ? g_pMainFrame->m_Project.GetConfigPath() : CString();
  // Adds a backslash unless the folder already ends in either slash. Without a main frame the path
  // is the bare file name.
  if (!folder.IsEmpty() && folder.Right(1) != u"\\" && folder.Right(1) != u"/") folder += u"\\";
  return folder + u"CoordinateLibrary.cfg";
}

BOOL CCoordinateLibrary::LoadConfig() {
  CMarkup xml;
  // Each of these early failures returns before any member is read, so all settings keep their
  // defaults.
  if (!xml.Load(ConfigFilePath())) return FALSE;
  if (!xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(u"CoordinateLibraryConfig")) return FALSE;
  xml.IntoElem();
  // The version's value is not compared; finding it only moves the position forward. The later
  // sections are then searched in the order SaveConfig writes them.
  xml.FindElem(u"Ver");  // any version is read
  // The flags are children of the found section and are read without entering it, through
  // FindChildElem.
  if (xml.FindElem(u"Filter_General")) ReadFlags(xml, kShowNames, Filter_General);
  if (xml.FindElem(u"Filter_Stakeout")) ReadFlags(xml, kShowNames, Filter_Stakeout);
  if (xml.FindElem(u"ImportData")) {
    CoordinateLibrary_ImportParameter& p = ImportParameter;
    ReadInt(xml, u"FileFormat", p.FileFormat);
    ReadText(xml, u"DefineFormat", p.DefineFormat);
    ReadText(xml, u"ListSeparator", p.ListSeparator);
    ReadInt(xml, u"AngleFormat", p.AngleFormat);
    ReadInt(xml, u"PropertyType", p.PropertyType);
    ReadFlags(xml, kImportNames, ImportTypes);
  }
  if (xml.FindElem(u"ImportFile")) {
    ReadInt(xml, u"ImportDataFile_xyh", ImportDataFile_xyh);
    ReadInt(xml, u"ImportDataFile_BLH", ImportDataFile_BLH);
  }
  if (xml.FindElem(u"ExportData")) {
    CoordinateLibrary_ExportParameter& e = ExportParameter;
    // ExportData is entered because its Filter_Property holds flags of its own. Its other values
    // are read as elements at that level with GetData.
    xml.IntoElem();
    if (xml.FindElem(u"Filter_Property")) ReadFlags(xml, kPropertyNames, e.Filter);
    if (xml.FindElem(u"FileFormat")) e.FileFormat = _ttoi(xml.GetData());
    if (xml.FindElem(u"DefineFormat")) e.DefineFormat = xml.GetData();
    if (xml.FindElem(u"ListSeparator")) e.ListSeparator = xml.GetData();
    if (xml.FindElem(u"AngleFormat")) e.AngleFormat = _ttoi(xml.GetData());
    if (xml.FindElem(u"ExtendName")) e.ExtendName = xml.GetData();
    xml.OutOfElem();
  }
  return TRUE;
}

BOOL CCoordinateLibrary::SaveConfig() {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  // Adds CoordinateLibraryConfig under HEAD and enters it, so the sections that follow become its
  // children.
  xml.AddChildElem(u"CoordinateLibraryConfig");
  xml.IntoElem();
  // A fixed version string; LoadConfig accepts any version.
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  xml.AddChildElem(u"Filter_General");
  // Each section is entered so that its values nest under it, and is left again before the next
  // section is added.
  xml.IntoElem();
  WriteFlags(xml, kShowNames, Filter_General);
  xml.OutOfElem();
  xml.AddChildElem(u"Filter_Stakeout");
  xml.IntoElem();
  WriteFlags(xml, kShowNames, Filter_Stakeout);
  xml.OutOfElem();
  const CoordinateLibrary_ImportParameter& p = ImportParameter;
  xml.AddChildElem(u"ImportData");
  xml.IntoElem();
  xml.AddChildElem(u"FileFormat", p.FileFormat);
  xml.AddChildElem(u"DefineFormat", p.DefineFormat);
  xml.AddChildElem(u"ListSeparator", p.ListSeparator);
  xml.AddChildElem(u"AngleFormat", p.AngleFormat);
  xml.AddChildElem(u"PropertyType", p.PropertyType);
  WriteFlags(xml, kImportNames, ImportTypes);
  xml.OutOfElem();
  xml.AddChildElem(u"ImportFile");
  xml.IntoElem();
  xml.AddChildElem(u"ImportDataFile_xyh", ImportDataFile_xyh);
  xml.AddChildElem(u"ImportDataFile_BLH", ImportDataFile_BLH);
  xml.OutOfElem();
  const CoordinateLibrary_ExportParameter& e = ExportParameter;
  xml.AddChildElem(u"ExportData");
  xml.IntoElem();
  xml.AddChildElem(u"Filter_Property");
  xml.IntoElem();
  WriteFlags(xml, kPropertyNames, e.Filter);
  xml.OutOfElem();
  xml.AddChildElem(u"FileFormat", e.FileFormat);
  xml.AddChildElem(u"DefineFormat", e.DefineFormat);
  xml.AddChildElem(u"ListSeparator", e.ListSeparator);
  xml.AddChildElem(u"AngleFormat", e.AngleFormat);
  xml.AddChildElem(u"ExtendName", e.ExtendName);
  xml.OutOfElem();
  // Leaves CoordinateLibraryConfig before saving.
  xml.OutOfElem();
  return xml.Save(ConfigFilePath()) ? TRUE : FALSE;
}

// Only stores the settings; they take effect on the next LoadPoints.
void CCoordinateLibrary::SetBaseFilter(int mode, BaseStationInfo base) {
  BaseFilterMode = mode;
  BaseStation = base;
}

BOOL CCoordinateLibrary::IsPointShown(PointData point) const {
  // A point with its delete mark set is hidden whatever the type filter says.
  if (point.DeleteSign != 0) return FALSE;
  const CoordinateLibrary_TypeFilter& filter = UseStakeoutFilter != 0 ? Filter_Stakeout : Filter_General;
  return filter.FlagOf(point.PointType) != 0 ? TRUE : FALSE;
}

BOOL CCoordinateLibrary::LoadPoints() {
  // The list is cleared first, so a closed or unreadable file leaves it empty.
  Points.RemoveAll();
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen() || !file->LoadPoints(POINTTYPE_ALL)) return FALSE;
  // The base's points by ID, looked up once per listed point.
  std::unordered_set<int> basePoints;
  // The base's point IDs go into a set, so each point in the file costs one lookup instead of a
  // scan of m_BasePointList.
  if (BaseFilterMode != 0) {
    BaseStationBlock base;
    base.Valid = BaseStation.Valid;
    base.StationID = BaseStation.StationID;
    base.BLH = BLHCoord{BaseStation.Latitude, BaseStation.Longitude, BaseStation.Height};
    file->LoadPointsByBase(base);
    for (INT_PTR i = 0; i < file->m_BasePointList.GetSize(); ++i) basePoints.insert(file->m_BasePointList[i].ID);
  }
  for (INT_PTR i = 0; i < file->m_PointList.GetSize(); ++i) {
    const PointData& p = file->m_PointList[i];
    if (!IsPointShown(p)) continue;
    // Mode 1 keeps only points found in the base's list and mode 2 drops them. Mode 0, or any
    // other value, keeps every shown point.
    const bool fromBase = basePoints.count(p.ID) != 0;
    if (BaseFilterMode == 1 && !fromBase) continue;
    if (BaseFilterMode == 2 && fromBase) continue;
    Points.Add(p);
  }
  return TRUE;
}

BOOL CCoordinateLibrary::FindPoint(int id, PointData& out) const {
  for (INT_PTR i = 0; i < Points.GetSize(); ++i)
    if (Points[i].ID == id) {
      out = Points[i];
      return TRUE;
    }
  return FALSE;
}

void CCoordinateLibrary::CompleteOtherSide(PointData& point) {
  if (!g_pMainFrame) return;
  CCoordinateConvert& convert = g_pMainFrame->m_CoordinateConvert;
  // CoordinateType 1 takes the geodetic side as the source and 0 the plane side; the other side is
  // overwritten.
  if (point.CoordinateType == 1) {
    xyhCoord xyh;
    convert.BLHToxyh(BLHCoord{point.Latitude, point.Longitude, point.Altitude}, xyh);
    point.North = xyh.x;
    point.East = xyh.y;
    point.Height = xyh.h;
  } else if (point.CoordinateType == 0) {
    BLHCoord blh;
    convert.xyhToBLH(xyhCoord{point.North, point.East, point.Height}, blh);
    point.Latitude = blh.B;
    point.Longitude = blh.L;
    point.Altitude = blh.H;
  }
}

BOOL CCoordinateLibrary::AddPoint(PointData& point) {
  if (!DataFileOpen()) return FALSE;
  // Completing the other side before storing means both sides are saved. The caller's point also
  // receives them, since it is passed by reference.
  CompleteOtherSide(point);
  if (!DataFile()->AddPoint(point)) return FALSE;
  // Stored in the file either way; listed only when the active filter takes it.
  if (IsPointShown(point)) Points.Add(point);
  return TRUE;
}

BOOL CCoordinateLibrary::UpdatePoint(PointData point) {
  // The list entry is replaced even if the changed point no longer passes the filter. A point that
  // is not listed is changed in the file only.
  if (!DataFileOpen() || !DataFile()->UpdatePoint(point)) return FALSE;
  for (INT_PTR i = 0; i < Points.GetSize(); ++i)
    if (Points[i].ID == point.ID) {
      Points[i] = point;
      break;
    }
  return TRUE;
}

BOOL CCoordinateLibrary::DeletePoint(PointData point) {
  // A point that is not listed is still removed from the file; the list changes only when the file
  // reports success.
  if (!DataFileOpen() || !DataFile()->DeletePoint(point.ID)) return FALSE;
  for (INT_PTR i = 0; i < Points.GetSize(); ++i)
    if (Points[i].ID == point.ID) {
      Points.RemoveAt(i);
      break;
    }
  return TRUE;
}

BOOL CCoordinateLibrary::DeleteAllPoints() {
  if (!DataFileOpen()) return FALSE;
  // A point whose mark failed is still in the file, so it stays listed.
  CArray<PointData, const PointData&> kept;
  std::unordered_set<int> keptIds;
  for (INT_PTR i = 0; i < Points.GetSize(); ++i)
    if (!DataFile()->DeletePoint(Points[i].ID)) {
      kept.Add(Points[i]);
      keptIds.insert(Points[i].ID);
    }
  CArray<PointData, const PointData&> keptImported;
  for (INT_PTR i = 0; i < ImportedPoints.GetSize(); ++i)
    if (keptIds.count(ImportedPoints[i].ID)) keptImported.Add(ImportedPoints[i]);
  Points.Copy(kept);
  ImportedPoints.Copy(keptImported);
  // TRUE only when every delete succeeded, including when the list was already empty.
  return kept.IsEmpty() ? TRUE : FALSE;
}

void CCoordinateLibrary::ListImported(const PointData& point) {
  // A point the filter rejects stays in the data file but goes into neither list.
  if (!IsPointShown(point)) return;
  Points.Add(point);
  ImportedPoints.Add(point);
}
