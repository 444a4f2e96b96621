/*
 * Reads and writes the road library, one comma-separated line per road with name, start mileage,
 * length and design path, and converts plain point lists into ".RP" design files.
 * ConvertPointListToRP cuts the source into lines with PointLines and each line into fields with
 * SplitAt. It gathers the points as Cross values and writes the target only once at least three
 * have been read.
 */
#include "design/RoadLibrary.h"

#include <string>
#include <vector>

#include "design/DesignText.h"
#include "platform/Numbers.h"

BOOL CRoadLibrary::ReadFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  // Each line appends one item and the items already in Items stay, so reading the same file twice
  // doubles the list.
  for (CString line : design::SplitLines(text)) {
    RoadLibraryItem item;
    const std::vector<CString> f = design::SplitFields(line, 4);
    item.Name = f[0];
    item.StartMileage = _tstof(f[1]);
    item.Length = _tstof(f[2]);
    // The path is all text after the third comma up to the final one: a
    // project folder may hold a comma.
    int pos = -1;
    // Leaves pos at the third comma. For example, "Main,0.0000,1200.5000,D:\Roads\a,b.RD," keeps
    // "D:\Roads\a,b.RD" once the trailing comma is dropped. With fewer than three commas, pos ends
    // at -1 and FilePath stays empty.
    for (int k = 0; k < 3 && (pos = line.Find(u',', pos + 1)) >= 0; ++k) {
    }
    if (pos >= 0) {
      CString rest = line.Mid(pos + 1);
      if (rest.Right(1) == u",") rest = rest.Left(rest.GetLength() - 1);
      item.FilePath = rest;
    }
    Items.Add(item);
  }
  return TRUE;
}

BOOL CRoadLibrary::SaveFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < Items.GetSize(); ++i) {
    const RoadLibraryItem& r = Items[i];
    // Every line ends in a comma, which is the one ReadFile strips from the path; the mileages
    // keep four decimals.
    line.Format(u"%s,%.4f,%.4f,%s,\r\n", r.Name, r.StartMileage, r.Length, r.FilePath);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}

// For example, "D:\p\a.IP" gives "D:\p\a.RP".
CString PointListTargetPath(const CString& source) { return source.Left(source.GetLength() - 2) + u"RP"; }

namespace {

// Lines cut at CR LF (or LF where no CR LF is left); the text after the last
// line end is a point cut off before its end and is not read; lines shorter
// than three characters are dropped.
std::vector<CString> PointLines(const CString& text) {
  std::vector<CString> lines;
  const std::u16string& s = text.str();
  size_t pos = 0;
  while (pos < s.size()) {
    size_t end = s.find(u"\r\n", pos), next;
    if (end != std::u16string::npos) {
      next = end + 2;
    } else {
      end = s.find(u'\n', pos);
      if (end == std::u16string::npos) break;
      next = end + 1;
    }
    std::u16string line = s.substr(pos, end - pos);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.size() >= 3) lines.emplace_back(std::move(line));
    pos = next;
  }
  return lines;
}

// Padding to count fields lets callers index every field: a missing field is empty and converts to
// 0. Two separators in a row give an empty field and shift the fields after it.
std::vector<CString> SplitAt(const CString& line, char16_t separator, size_t count) {
  std::vector<CString> f;
  const std::u16string& s = line.str();
  size_t pos = 0;
  while (true) {
    const size_t end = s.find(separator, pos);
    if (end == std::u16string::npos) {
      f.emplace_back(s.substr(pos));
      break;
    }
    f.emplace_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  while (f.size() < count) f.emplace_back();
  return f;
}

struct Cross {
  CString name;
  double north = 0, east = 0, left = 0, radius = 0, right = 0, mileage = 0;
};

}  // namespace

BOOL ConvertPointListToRP(const CString& source, BOOL xyFormat, CString& target) {
  // The target path is set before anything is read, so the caller has it even when FALSE is
  // returned.
  target = PointListTargetPath(source);
  CString text;
  if (!design::ReadAnsiText(source, text)) return FALSE;
  const std::vector<CString> lines = PointLines(text);
  std::vector<Cross> points;
  for (size_t i = 0; i < lines.size(); ++i) {
    Cross c;
    if (xyFormat) {
      const std::vector<CString> f = SplitAt(lines[i], u' ', 6);
      c.name = f[0];
      c.north = _tstof(f[1]);
      c.east = _tstof(f[2]);
      if (i == 0) {
        c.mileage = _tstof(f[3]);
      } else {
        c.radius = _tstof(f[3]);
        c.left = _tstof(f[4]);
        c.right = _tstof(f[5]);
      }
    } else {
      if (i < 3) continue;  // header
      const std::vector<CString> f = SplitAt(lines[i], u',', 7);
      c.name = f[0];
      c.north = _tstof(f[1]);
      c.east = _tstof(f[2]);
      c.left = _tstof(f[3]);
      c.radius = _tstof(f[4]);
      c.right = _tstof(f[5]);
      c.mileage = _tstof(f[6]);
    }
    points.push_back(c);
  }
  // For ".IP" the three header lines are skipped, so at least six point lines are needed to pass
  // this check.
  if (points.size() < 3) return FALSE;
  std::string bytes;
  CString line;
  line.Format(u"ROADNAME:%s,\r\n", target.Mid(target.ReverseFind(u'\\') + 1));
  design::AppendAnsi(bytes, line);
  for (const Cross& c : points) {
    // Both formats come out in one column order (left spiral, radius, right spiral, mileage), with
    // a fixed 0.0000 and an empty field after east.
    line.Format(u"CROSSPT :%s,%.4f,%.4f,%.4f,%s,%.4f,%.4f,%.4f,%.4f,\r\n", c.name, c.north, c.east, 0.0, u"", c.left,
                c.radius, c.right, c.mileage);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(target, bytes) ? TRUE : FALSE;
}
