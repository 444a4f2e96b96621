/*
 * Builds lines from a point file. Each readable line gives a name and x, y, h. Each pair of
 * consecutive points becomes one line, appended to the caller's array with its index and a running
 * station. A file with fewer than two readable points appends nothing and returns 0.
 */
#include "design/LineImport.h"

#include <vector>

#include "design/DesignText.h"
#include "platform/Numbers.h"

int AppendPointFileLines(CString path, double startMileage, CArray<LineLibraryItem, LineLibraryItem>& lines) {
  path.Trim();
  CString text;
  if (path.IsEmpty() || !design::ReadAnsiText(path, text)) return -1;
  struct Point {
    CString name;
    xyhCoord p;
  };
  std::vector<Point> points;
  // Point files are often typed by hand without a final line end: a last
  // fragment longer than 5 characters is read as one more point.
  CString rest;
  std::vector<CString> pointLines = design::SplitLines(text, &rest);
  if (rest.GetLength() > 5) pointLines.push_back(rest);
  for (const CString& line : pointLines) {
    // Lines shorter than 5 characters or with fewer than four fields are skipped. Any further
    // field, such as a code, is ignored.
    if (line.GetLength() < 5) continue;
    const std::vector<CString> f = design::SplitFields(line, 0);
    if (f.size() < 4) continue;
    points.push_back({f[0], {_tstof(f[1]), _tstof(f[2]), _tstof(f[3])}});
  }
  if (points.size() < 2) return 0;
  double mileage = startMileage;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    LineLibraryItem l;
    l.Name.Format(u"%s-%s", points[i].name, points[i + 1].name);
    l.StartPointName = points[i].name;
    l.EndPointName = points[i + 1].name;
    l.Start = points[i].p;
    l.End = points[i + 1].p;
    l.StartMileage = mileage;
    // The index continues from the lines already in the array.
    l.Index = static_cast<int>(lines.GetSize());
    lines.Add(l);
    // The station runs on by plane length: a start of 100 and points 3, 4 apart in x, y give the
    // next line station 105.
    mileage += LineLength(l);
  }
  return static_cast<int>(points.size() - 1);
}
