/*
 * Reads points into an array, either from a .PD or .GD point file through the point manager or
 * from a comma-separated text file. The text is split into lines, and each line
 * "name,north,east[,height[,code]]" becomes a plane point whose geodetic triple comes from the
 * converter when one is given.
 */
#include "stakeout/tools/ToolPointImport.h"

#include <fstream>
#include <iterator>
#include <string>

#include "cartwell/CoordinateConvert.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"
#include "project/PointManage.h"

namespace tools {

namespace {

void ImportLine(const CString& line, CCoordinateConvert* convert, CArray<PointData, PointData&>& points) {
  // Lines of four characters or fewer are skipped.
  if (line.GetLength() <= 4) return;
  // Each line stands alone: a field it lacks is not taken from the line
  // before it.
  CString fields[6];
  int count = 0, start = 0;
  // At most five commas split the line; everything after the fifth stays together in the last
  // field.
  for (int i = 0; i < line.GetLength() && count < 5; ++i) {
    if (line[i] != u',') continue;
    fields[count++] = line.Mid(start, i - start);
    start = i + 1;
  }
  if (count == 0) return;
  if (count < 6) fields[count++] = line.Mid(start);
  CString name = fields[0];
  // E.g. "P1,100" gives two fields and is skipped, while "P1,100,200" gives three and keeps the
  // default height. The name is tested trimmed but stored as written.
  if (count < 3 || name.Trim().IsEmpty()) return;
  PointData p;
  p.PointType = 0;
  p.CoordinateType = 0;
  p.NAME = fields[0];
  // A field that is not a number reads as 0.
  p.North = _tstof(fields[1]);
  p.East = _tstof(fields[2]);
  if (count > 3) p.Height = _tstof(fields[3]);
  if (count > 4) p.CODE = fields[4];
  if (convert) {
    BLHCoord blh;
    convert->xyhToBLH(xyhCoord{p.North, p.East, p.Height}, blh);
    p.Latitude = blh.B;
    p.Longitude = blh.L;
    p.Altitude = blh.H;
  }
  p.DeleteSign = 0;
  points.Add(p);
}

}  // namespace

void ImportPointText(const std::string& bytes, CCoordinateConvert* convert, CArray<PointData, PointData&>& points) {
  const CString text = CString::FromAnsi(bytes);
  const int n = text.GetLength();
  int pos = 0;
  while (pos < n) {
    int end = text.Find(u'\n', pos);
    // Text broken only by carriage returns still splits into lines.
    if (end < 0) end = text.Find(u'\r', pos);
    // The text after the last break is a line of its own, whatever its length.
    if (end < 0) end = n;
    CString line = text.Mid(pos, end - pos);
    const int cr = line.Find(u'\r');
    // Drops the carriage return of a "\r\n" break.
    if (cr >= 0) line = line.Left(cr);
    ImportLine(line, convert, points);
    pos = end + 1;
  }
}

BOOL ImportPointFile(const CString& path, CCoordinateConvert* convert, CArray<PointData, PointData&>& points) {
  // Too short to hold a three-character extension.
  if (path.GetLength() < 3) return FALSE;
  CString ext = path.Right(3);
  ext.MakeUpper();
  // Compared in upper case, so ".pd" also opens as a point file.
  if (ext == u".PD" || ext == u".GD") {
    CPointManage file;
    if (!file.Open(path)) return FALSE;
    const BOOL ok = file.LoadPoints(POINTTYPE_ALL);
    for (INT_PTR i = 0; ok && i < file.m_PointList.GetSize(); ++i)
      if (file.m_PointList[i].DeleteSign == 0) points.Add(file.m_PointList[i]);
    file.Close();
    return ok;
  }
  std::ifstream in(platform::MapDevicePath(path.GetString()), std::ios::binary);
  if (!in) return FALSE;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ImportPointText(bytes, convert, points);
  return TRUE;
}

}  // namespace tools
