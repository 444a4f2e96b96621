/*
 * Stores and loads a project's localisation control pairs and calculation options. Pair files are
 * split into lines by ControlFileLines and each line into comma fields by ControlLineFields.
 * ParseControlLine turns the fields into a record, which is kept only when IsControlPairSound
 * accepts it; FormatControlLine is the inverse used for writing. The options are kept in a small
 * XML file read and written through CMarkup. SetPath must come first, because every file path is
 * built from m_strPath.
 */
#include "coordsys/ConvertControlLibrary.h"

#include <cmath>
#include <string>

#include "common/AngleText.h"
#include "platform/Markup.h"
#include "platform/Numbers.h"
#include "platform/TextFiles.h"

namespace {
// Lines taken from one file at most.
constexpr int kMaxControlLines = 100000;
// A line this short cannot hold seven fields and their commas.
constexpr int kShortestLine = 4;

const char16_t* Flag(int set) { return set ? u"Y" : u"N"; }

// A missing element leaves the field unchanged, so a partial file overrides only the options it
// holds.
void ReadInt(CMarkup& xml, const char16_t* name, int& field) {
  if (xml.FindElem(name)) field = _ttoi(xml.GetData());
}

void ReadDouble(CMarkup& xml, const char16_t* name, double& field) {
  if (xml.FindElem(name)) field = _tstof(xml.GetData());
}
}  // namespace

std::vector<CString> ControlFileLines(const CString& text, int maxLines) {
  std::vector<CString> lines;
  const int length = text.GetLength();
  bool noFeedLeft = false;  // saves rescanning a CR-only file for LF
  int pos = 0;
  while (pos < length && static_cast<int>(lines.size()) < maxLines) {
    // LF is sought first. Once none remains, noFeedLeft switches to CR for the rest of the text.
    // For "a\r\nb\rc" the lines are "a", "b" and "c". For "x\ry\nz" they are "x\ry" and "z",
    // because a CR before an LF stays inside the line.
    int end = noFeedLeft ? -1 : text.Find(u'\n', pos);
    if (end < 0) {
      noFeedLeft = true;
      end = text.Find(u'\r', pos);
    }
    if (end < 0) end = length;  // the last line needs no line end
    CString line = text.Mid(pos, end - pos);
    // Only one CR at the end is dropped, which is the CR of a CR LF pair.
    if (!line.IsEmpty() && line[line.GetLength() - 1] == u'\r') line = line.Left(line.GetLength() - 1);
    lines.push_back(line);
    // The position skips the single terminator. A text ending in a line end adds no empty last
    // line, because the loop stops at the text's length.
    pos = end + 1;
  }
  return lines;
}

CString FolderWithoutClosingSlash(CString folder) {
  // Only one closing backslash is removed. A lone "\" is kept, so a root folder never becomes
  // empty.
  if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == u'\\') folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

std::vector<CString> ControlLineFields(const CString& line) {
  std::vector<CString> fields;
  int start = 0;
  // Empty fields are kept: "a,,b," splits into "a", "", "b" and a final empty field.
  for (int comma = line.Find(u','); comma >= 0; comma = line.Find(u',', start)) {
    fields.push_back(line.Mid(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.Mid(start));
  return fields;
}

BOOL IsControlPairSound(const ControlCoordinateLibraryData& d) {
  for (const CString* number : {&d.North, &d.East, &d.Height, &d.Altitude})
    if (!std::isfinite(_tstof(*number))) return FALSE;
  return IsAngleWithin(StringToAngle(d.Latitude, ANGLE_FORMAT_PACKED_DMS), 90.0) &&
                 IsAngleWithin(StringToAngle(d.Longitude, ANGLE_FORMAT_PACKED_DMS), 360.0)
             ? TRUE
             : FALSE;
}

CString CConvertControlLibrary::FilePath(const char16_t* name) const {
  CString path;
  path.Format(u"%s\\%s", m_strPath.GetString(), name);
  return path;
}

// The options are read right away, so they follow the folder last given. A missing file leaves the
// previous options in place.
void CConvertControlLibrary::SetPath(CString path) {
  m_strPath = path;
  ConfigRead();
}

int CConvertControlLibrary::ConfigSave() {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"ConvertConfig");
  xml.IntoElem();
  xml.AddElem(u"Ver", u"1.0.1.1");
  xml.AddElem(u"Option");
  xml.IntoElem();
  const CoordinateSystem_ConvertCalculateParameter& p = m_ConvertCalculatePar;
  xml.AddElem(u"ConvertMode", p.ConvertMode);
  xml.AddElem(u"HeightFittingMode", p.HeightFittingMode);
  xml.AddElem(u"Mode_SevenPar", p.Mode_SevenPar);
  xml.AddElem(u"Mode_FourPar", p.Mode_FourPar);
  CString limit;
  limit.Format(u"%.4f", p.LimitH);
  xml.AddElem(u"LimitH", limit);
  limit.Format(u"%.4f", p.LimitV);
  xml.AddElem(u"LimitV", limit);
  // Returns 1 only when the XML file was saved.
  return xml.Save(FilePath(u"Convert.cfg")) ? 1 : 0;
}

int CConvertControlLibrary::ConfigRead() {
  CMarkup xml;
  // Returns 0 when the file, HEAD or ConvertConfig is missing; every option then keeps its value.
  if (!xml.Load(FilePath(u"Convert.cfg"))) return 0;
  if (!xml.FindElem(u"HEAD")) return 0;
  xml.IntoElem();
  if (!xml.FindElem(u"ConvertConfig")) return 0;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) (void)xml.GetData();  // written, never compared
  // A file without Option still counts as read, with the options unchanged.
  if (!xml.FindElem(u"Option")) return 1;
  xml.IntoElem();
  CoordinateSystem_ConvertCalculateParameter& p = m_ConvertCalculatePar;
  ReadInt(xml, u"ConvertMode", p.ConvertMode);
  ReadInt(xml, u"HeightFittingMode", p.HeightFittingMode);
  ReadInt(xml, u"Mode_SevenPar", p.Mode_SevenPar);
  ReadInt(xml, u"Mode_FourPar", p.Mode_FourPar);
  ReadDouble(xml, u"LimitH", p.LimitH);
  ReadDouble(xml, u"LimitV", p.LimitV);
  return 1;
}

void CConvertControlLibrary::SetConvertCalculatePar(CoordinateSystem_ConvertCalculateParameter par) {
  m_ConvertCalculatePar = par;
  ConfigSave();
}

int CConvertControlLibrary::ControlPointRead() { return ReadControlFile(FilePath(u"ConvertPoint.CP")); }

int CConvertControlLibrary::ControlPointSave() { return WriteControlFile(FilePath(u"ConvertPoint.CP")); }

int CConvertControlLibrary::ParseControlLine(const CString& line, ControlCoordinateLibraryData& out) {
  // The record is cleared first, so a short or rejected line keeps nothing from the caller's
  // earlier record.
  out = ControlCoordinateLibraryData{};
  const std::vector<CString> fields = ControlLineFields(line);
  const size_t count = fields.size();
  CString* texts[7] = {&out.Name, &out.North, &out.East, &out.Height, &out.Latitude, &out.Longitude, &out.Altitude};
  for (size_t i = 0; i < 7; ++i) {
    if (i >= count) return 0;
    *texts[i] = fields[i];
  }
  // Missing residual fields keep the values of a default record.
  if (count > 7) out.ResidualH = _tstof(fields[7]);
  if (count > 8) out.ResidualV = _tstof(fields[8]);
  // Only the exact text "Y" sets a use flag. "y", " Y" or a missing field clears it.
  out.UseH = count > 9 && fields[9] == u"Y" ? 1 : 0;
  out.UseV = count > 10 && fields[10] == u"Y" ? 1 : 0;
  return IsControlPairSound(out) ? 1 : 0;
}

int CConvertControlLibrary::ReadControlFile(CString path) {
  if (path.IsEmpty()) return 0;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return 0;
  // Bytes are decoded from the ANSI code page. Lines past kMaxControlLines are never looked at.
  for (const CString& line : ControlFileLines(CString::FromAnsi(bytes), kMaxControlLines)) {
    ControlCoordinateLibraryData pair;
    // Lines of four characters or fewer, including empty ones, are skipped without parsing.
    // Invalid lines are dropped silently, so the result is 1 even when no pair was added.
    if (line.GetLength() > kShortestLine && ParseControlLine(line, pair)) m_ControlList.Add(pair);
  }
  return 1;
}

CString CConvertControlLibrary::FormatControlLine(const ControlCoordinateLibraryData& d) {
  CString line;
  // The trailing comma makes a written line split into twelve fields, the last one empty, which
  // ParseControlLine ignores.
  line.Format(u"%s,%s,%s,%s,%s,%s,%s,%.4f,%.4f,%s,%s,\r\n", d.Name.GetString(), d.North.GetString(),
              d.East.GetString(), d.Height.GetString(), d.Latitude.GetString(), d.Longitude.GetString(),
              d.Altitude.GetString(), d.ResidualH, d.ResidualV, Flag(d.UseH), Flag(d.UseV));
  return line;
}

int CConvertControlLibrary::WriteControlFile(CString path) {
  if (path.IsEmpty()) return 0;
  std::string bytes;
  // The file is replaced as a whole; an empty list writes an empty file.
  for (INT_PTR i = 0; i < m_ControlList.GetSize(); ++i) bytes += FormatControlLine(m_ControlList[i]).ToAnsi();
  return platform::ReplaceWholeFile(path, bytes) ? 1 : 0;
}
