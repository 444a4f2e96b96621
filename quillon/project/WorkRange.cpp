/*
 * Holds the range's points in order, in m_Points. The index accessors reject or append on
 * out-of-range indexes instead of failing. SaveToFile writes one comma-separated line per point,
 * and LoadFromFile parses the same layout back. Draw joins the points in order, closes the polygon
 * back to the first point and labels each vertex with its name. Draw needs SetMapConvert to have
 * been called first.
 */
#include "project/WorkRange.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "cartwell/MapConvert.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

SurveyCoord CWorkRange::GetPoint(int index) const {
  // An out-of-range index gives a default SurveyCoord rather than failing.
  if (index < 0 || index >= GetCount()) return SurveyCoord();
  return m_Points[index];
}

BOOL CWorkRange::SetPoint(int index, SurveyCoord point) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_Points[index] = point;
  return TRUE;
}

int CWorkRange::InsertPoint(int index, SurveyCoord point) {
  // Any out-of-range index, including -1 for "no selection", appends the point; the return value
  // is the index where it landed.
  if (index < 0 || index >= GetCount()) return static_cast<int>(m_Points.Add(point));
  m_Points.InsertAt(index, point);
  return index;
}

BOOL CWorkRange::RemovePoint(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_Points.RemoveAt(index);
  return TRUE;
}

BOOL CWorkRange::RemoveAll() {
  // FALSE when the range was already empty, so callers can tell nothing changed.
  if (m_Points.IsEmpty()) return FALSE;
  m_Points.RemoveAll();
  return TRUE;
}

BOOL CWorkRange::SaveToFile(CString path) const {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
    const SurveyCoord& p = m_Points[i];
    // Example: "P1,100.0000,200.0000,10.0000,K,\r\n". The trailing comma gives LoadFromFile the
    // fifth comma it needs to take the code field.
    line.Format(_T("%s,%.4f,%.4f,%.4f,%s,\r\n"), p.Name, p.Coord.x, p.Coord.y, p.Coord.h, p.Code);
    bytes += line.ToAnsi();  // whole: a long name or code is never cut
  }
  // Written beside the file and renamed over it, so a failure never leaves
  // half a range.
  const std::filesystem::path host = platform::MapDevicePath(path.GetString());
  std::filesystem::path tmp = host;
  // "SurveyRange.dat" is written first as "SurveyRange.dat.tmp".
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return FALSE;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // close() flushes the stream, so a disk-full error shows up here; the temp file is removed and
    // the target is left as it was.
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return FALSE;
    }
  }
  std::error_code ec;
  // Renaming replaces the old file in one step.
  std::filesystem::rename(tmp, host, ec);
  return ec ? FALSE : TRUE;
}

BOOL CWorkRange::LoadFromFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::ifstream in(platform::MapDevicePath(path.GetString()), std::ios::binary);
  if (!in) return FALSE;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return FALSE;
  const CString text = CString::FromAnsi(bytes);
  // Files with only "\r" line ends are split on "\r". With "\r\n", each line keeps a trailing "\r"
  // after its last comma, and field splitting ignores it.
  const char16_t separator = text.Find(u'\n') >= 0 ? u'\n' : u'\r';

  CArray<SurveyCoord, const SurveyCoord&> points;
  int start = 0;
  // Short and blank lines count toward kMaxLines too.
  for (int lines = 0; start < text.GetLength() && lines < kMaxLines; ++lines) {
    int end = text.Find(separator, start);
    if (end < 0) end = text.GetLength();  // the last line, without its line end
    const CString line = text.Mid(start, end - start);
    start = end + 1;
    // Lines of four characters or fewer are skipped, such as an empty line or a lone "\r". No
    // point line can be that short, since it needs five commas.
    if (line.GetLength() <= 4) continue;
    CString fields[5];
    int at = 0, n = 0;
    for (; n < 5; ++n) {
      const int comma = line.Find(u',', at);
      if (comma < 0) break;
      fields[n] = line.Mid(at, comma - at);
      at = comma + 1;
    }
    // A line with fewer than five commas fails the whole load before m_Points is touched.
    if (n < 5) return FALSE;  // the range stays as it was
    SurveyCoord p;
    p.Name = fields[0];
    // A field that is not a number reads as 0.
    p.Coord.x = _tstof(fields[1]);
    p.Coord.y = _tstof(fields[2]);
    p.Coord.h = _tstof(fields[3]);
    p.Code = fields[4];
    points.Add(p);
  }
  // The points are replaced only after every line has parsed.
  m_Points.RemoveAll();
  m_Points.Append(points);
  return TRUE;
}

BOOL CWorkRange::Draw(CDC* dc) const {
  if (!m_pMapConvert || !dc) return FALSE;
  CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 0, 0));
  // Scale factor for the label offsets, so labels keep their place on denser screens.
  const int k = g_ScreenMetrics[1];
  CPoint first;
  for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
    const SurveyCoord& p = m_Points[i];
    long sx = 0, sy = 0;
    m_pMapConvert->WorldToClient(p.Coord.x, p.Coord.y, sx, sy);
    if (i == 0) {
      first = CPoint(sx, sy);
      dc->MoveTo(first);
    } else {
      dc->LineTo(static_cast<int>(sx), static_cast<int>(sy));
    }
    // The label box starts 8k right of the vertex, is 100k wide and 16k high, centred on the
    // vertex's height.
    CRect box(sx + 8 * k, sy - 8 * k, sx + 108 * k, sy + 8 * k);
    dc->DrawText(p.Name, &box, DT_LEFT);
    // Puts the current position back at the vertex, so the next LineTo starts from it.
    dc->MoveTo(static_cast<int>(sx), static_cast<int>(sy));
  }
  // Closes the polygon; with a single point this draws a zero-length line onto itself.
  if (!m_Points.IsEmpty()) dc->LineTo(first);
  // The old pen, background mode and text colour are put back, so the caller's DC is unchanged.
  dc->SelectObject(oldPen);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
  return TRUE;
}
