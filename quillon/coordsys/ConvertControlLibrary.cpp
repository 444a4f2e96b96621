#include "coordsys/ConvertControlLibrary.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/DevicePath.h"
#include "platform/Numbers.h"

namespace {
// Lines taken from one file at most.
constexpr int kMaxControlLines = 100000;
}  // namespace

int CConvertControlLibrary::ParseControlLine(const CString& line, ControlCoordinateLibraryData& out) {
  out = ControlCoordinateLibraryData{};
  CStringArray fields;
  int start = 0;
  for (int comma = line.Find(u','); comma >= 0; comma = line.Find(u',', start)) {
    fields.Add(line.Mid(start, comma - start));
    start = comma + 1;
  }
  fields.Add(line.Mid(start));
  CString* texts[7] = {&out.Name, &out.North, &out.East, &out.Height, &out.Latitude, &out.Longitude, &out.Altitude};
  for (int i = 0; i < 7; ++i) {
    if (i >= fields.GetSize()) return 0;
    *texts[i] = fields[i];
  }
  if (fields.GetSize() > 7) out.ResidualH = _tstof(fields[7]);
  if (fields.GetSize() > 8) out.ResidualV = _tstof(fields[8]);
  out.UseH = fields.GetSize() > 9 && fields[9] == u"Y" ? 1 : 0;
  out.UseV = fields.GetSize() > 10 && fields[10] == u"Y" ? 1 : 0;
  return 1;
}

int CConvertControlLibrary::ReadControlFile(CString path) {
  if (path.IsEmpty()) return 0;
  std::ifstream in(platform::MapDevicePath(path.GetString()), std::ios::binary);
  if (!in) return 0;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const CString text = CString::FromAnsi(bytes);
  int pos = 0;
  for (int lines = 0; lines < kMaxControlLines; ++lines) {
    int end = text.Find(u'\n', pos);
    if (end < 0) end = text.Find(u'\r', pos);
    if (end < 0) break;  // a last line without its end is not taken
    const CString line = text.Mid(pos, end - pos);
    pos = end + 1;
    ControlCoordinateLibraryData pair;
    if (line.GetLength() > 4 && ParseControlLine(line, pair)) m_ControlList.Add(pair);
  }
  return 1;
}
