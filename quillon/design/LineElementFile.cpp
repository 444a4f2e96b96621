/*
 * Stores line-element roads as text and turns them into the element road that the alignment code
 * computes. Write puts out the name, the station, one start record with point and azimuth, and one
 * line per later element. Read parses those keys back, replaces the object's data and at once
 * writes the ".RE" file built by ToElementDesign. ComputeLineElementRoad chains write, read,
 * reading the ".RE" file, sequence checks, loading the alignment and the ".TDFE" export. It fills
 * the library entry only after every step has succeeded.
 */
#include "design/LineElementFile.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/AngleText.h"
#include "common/NameCheck.h"
#include "cartwell/RoadDesign.h"
#include "design/RoadLibrary.h"
#include "design/DesignText.h"
#include "platform/Numbers.h"

BOOL CLineElementFile::Write(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  if (!IsValidName(RoadName)) return FALSE;
  std::string bytes;
  CString line;
  line.Format(u"ROADNAME:%s,\r\nMILEAGE :%.3f,\r\n", RoadName, StartMileage);
  design::AppendAnsi(bytes, line);
  for (INT_PTR i = 0; i < Elements.GetSize(); ++i) {
    const Road_LineElement& e = Elements[i];
    // The first element is always written as the start record, whatever its type. Its station is
    // the road's StartMileage, not the element's own Mileage.
    if (i == 0)
      line.Format(u"POINTELEMENT :%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.8f,\r\n", e.Type, e.Point.Coord.x, e.Point.Coord.y,
                  e.Point.Coord.h, StartMileage, e.Length, e.Azimuth);
    else
      line.Format(u"LINEELEMENT :%d,%d,%.4f,%.4f,%.4f,\r\n", e.Type, e.Direction, e.StartRadius, e.EndRadius, e.Length);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}

CString CLineElementFile::ElementPath(const CString& lePath) {
  // Drops the last two characters and appends "RE", so "Main.LE" becomes "Main.RE".
  return lePath.Left(lePath.GetLength() - 2) + u"RE";
}

BOOL CLineElementFile::Read(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  CString name;
  double mileage = 0.0;
  bool haveMileage = false;
  CArray<Road_LineElement, Road_LineElement> elements;
  for (const CString& line : design::SplitLines(text)) {
    // Lines this short cannot hold any of the keys and are skipped.
    if (line.GetLength() <= 7) continue;
    const int colon = line.Find(u':');
    if (colon < 0) continue;
    // The key keeps its colon and any space before it, so "MILEAGE :" must match exactly.
    const CString key = line.Left(colon + 1);
    const CString value = line.Mid(colon + 1);
    if (key == u"ROADNAME:") {
      name = design::SplitFields(value, 1)[0];
    } else if (key == u"MILEAGE :" || key == u"MELIAGE :") {
      mileage = _tstof(design::SplitFields(value, 1)[0]);
      haveMileage = true;
    } else if (key == u"POINTELEMENT :") {
      const std::vector<CString> f = design::SplitFields(value, 7);
      Road_LineElement e;
      e.Type = _ttoi(f[0]);
      e.Point.Coord.x = _tstof(f[1]);
      e.Point.Coord.y = _tstof(f[2]);
      e.Point.Coord.h = _tstof(f[3]);
      e.Mileage = _tstof(f[4]);
      e.Length = _tstof(f[5]);
      e.Azimuth = _tstof(f[6]);
      elements.Add(e);
    } else if (key == u"LINEELEMENT :") {
      const std::vector<CString> f = design::SplitFields(value, 5);
      Road_LineElement e;
      // Later elements take the start record's point and station. One read before any start record
      // keeps the default point and station.
      if (elements.GetSize() > 0) {
        e.Point = elements[0].Point;
        e.Mileage = elements[0].Mileage;
      }
      e.Type = _ttoi(f[0]);
      e.Direction = _ttoi(f[1]);
      e.StartRadius = _tstof(f[2]);
      e.EndRadius = _tstof(f[3]);
      e.Length = _tstof(f[4]);
      // Only the start record files an azimuth, so every later element gets 0.
      e.Azimuth = 0.0;
      elements.Add(e);
    }
  }
  // A file without a station line starts where its start record says.
  if (!haveMileage && elements.GetSize() > 0 && elements[0].Type == 1) mileage = elements[0].Mileage;
  RoadName = name;
  StartMileage = mileage;
  Elements.Copy(elements);

  // The ".RE" file is rewritten on every read, so Read also fails when that file cannot be
  // written.
  CRoadDesign_Element design;
  ToElementDesign(design);
  return design.LibraryFile_Save(ElementPath(path)) ? TRUE : FALSE;
}

namespace {

Road_Element Piece(int type, const SurveyCoord& point, double azimuth, double length, double radius) {
  Road_Element e;
  e.Type = type;
  e.Point = point;
  e.Azimuth = azimuth;
  e.Length = length;
  e.Radius = radius;
  return e;
}

// A zero-length line for an infinite radius, a very short arc for a finite
// one: the element method gives a spiral the radii of its neighbours.
Road_Element RadiusPiece(const SurveyCoord& point, double radius, bool keepPoint) {
  if (radius == -1.0) {
    SurveyCoord line = point;
    // The piece before a spiral has its coordinates cleared, while the one after it keeps the
    // spiral's point.
    if (!keepPoint) line.Coord = xyhCoord();
    return Piece(2, line, 0.0, 0.0, 0.0);
  }
  return Piece(3, point, 0.0, 0.00001, radius);
}

}  // namespace

void CLineElementFile::ToElementDesign(CRoadDesign_Element& design) const {
  design.RoadName = RoadName;
  design.StartMileage = StartMileage;
  design.Elements.RemoveAll();
  SurveyCoord last;
  for (INT_PTR i = 0; i < Elements.GetSize(); ++i) {
    const Road_LineElement& r = Elements[i];
    CString packed;
    packed.Format(u"%.8f", r.Azimuth);
    // The azimuth is stored as d.mmss. Formatting it with eight decimals and parsing it as packed
    // DMS converts it, so 45.3000 is read as 45°30'.
    const double a = StringToAngle(packed, ANGLE_FORMAT_PACKED_DMS);
    SurveyCoord bare = r.Point;
    // Straight lines and arcs carry no coordinates; only the start, the spiral pieces and the
    // closing line keep a point.
    bare.Coord = xyhCoord();
    last = r.Point;
    // The start record becomes a point piece followed by a zero-length line holding the starting
    // azimuth. This gives the point-then-line order that ComputeLineElementRoad checks.
    if (i == 0) {
      design.Elements.Add(Piece(r.Type, r.Point, 0.0, 0.0, 0.0));
      design.Elements.Add(Piece(2, bare, a, 0.0, 0.0));
    } else if (r.Type == 2) {
      design.Elements.Add(Piece(2, bare, a, r.Length, 0.0));
    } else if (r.Type == 3) {
      design.Elements.Add(Piece(3, bare, 0.0, r.Length, r.StartRadius));
    } else if (r.Type == 4) {
      design.Elements.Add(RadiusPiece(r.Point, r.StartRadius, false));
      design.Elements.Add(Piece(4, r.Point, a, r.Length, r.StartRadius));
      design.Elements.Add(RadiusPiece(r.Point, r.EndRadius, true));
    }
  }
  // A closing zero-length line at the last element's point makes the road end on a line, as
  // ComputeLineElementRoad requires.
  design.Elements.Add(Piece(2, last, 0.0, 0.0, 0.0));
}

CString ComputeLineElementRoad(CLineElementFile& road, const CString& dataFolder, RoadLibraryItem& item,
                               CRoadDesign_Element& design, CRoadDesign& alignment) {
  road.RoadName.Trim();
  if (road.RoadName.IsEmpty()) return u"线名不能为空，请重新输入！";
  if (!IsValidName(road.RoadName)) return kInvalidNameText;
  CString lePath;
  // The ".LE" file is named after the road inside the data folder, for example "<folder>\Main.LE".
  lePath.Format(u"%s\\%s.LE", dataFolder, road.RoadName);
  // Re-reading an old file after a failed write would drop the user's edits.
  if (!road.Write(lePath) || !road.Read(lePath)) return u"线路文件保存失败！";
  design.RoadName = road.RoadName;
  design.StartMileage = road.StartMileage;
  // Reads back the ".RE" file that Read wrote, so design holds the converted pieces rather than
  // the typed elements.
  if (!design.LibraryFile_Read(CLineElementFile::ElementPath(lePath))) return u"线路文件保存失败！";
  const INT_PTR n = design.Elements.GetSize();
  if (n < 2) return u"线路元素不能小于2个，请检查！";
  if (design.Elements[0].Type != 1) return u"第一元素必须为点，请检查！";
  if (design.Elements[1].Type != 2) return u"第二元素必须为直线，请检查！";
  if (design.Elements[n - 1].Type != 2) return u"最后元素必须为直线，请检查！";
  // Any road already loaded in the alignment is unloaded first.
  alignment.UnLoad();
  if (!alignment.LoadRoadData(&design)) return u"线路计算错误，请检查！";
  // The export keeps the ".LE" extension in its name, as in "Main.LE.TDFE", and the entry's
  // FilePath is the ".LE" path.
  if (!design.REToTDFE(lePath + u".TDFE")) return u"线路计算错误，请检查！";
  item.Name = road.RoadName;
  item.StartMileage = road.StartMileage;
  item.FilePath = lePath;
  item.Length = design.TotalLength;
  return CString();
}
