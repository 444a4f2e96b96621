/*
 * Keeps the pair of the last one-point correction in a one-line text file in the configuration
 * folder. SetPath stores the folder and reads the file at once. Read parses the line into m_Data
 * and sets m_bValid. Save writes FormatLine(m_Data) over the whole file. FilePath adds its own
 * backslash after m_strPath, so the folder is expected without a closing slash.
 */
#include "coordsys/ConvertCorrect.h"

#include <string>

#include "coordsys/ConvertControlLibrary.h"
#include "platform/Numbers.h"
#include "platform/TextFiles.h"

namespace {
constexpr const char16_t* kMarker = u"[CORRECT]";
// Equals the length of "[CORRECT]"; Read takes the fields from this character on.
constexpr int kMarkerLength = 9;
constexpr int kFieldCount = 12;
constexpr int kShortestText = 4;
}  // namespace

CString CConvertCorrect::FilePath() const {
  CString path;
  path.Format(u"%s\\CorrectPoint.CP", m_strPath.GetString());
  return path;
}

void CConvertCorrect::SetPath(CString path) {
  m_strPath = path;
  Read();
}

int CConvertCorrect::Read() {
  const CString path = FilePath();
  // A missing file returns before m_bValid is cleared, so the earlier validity and data stay as
  // they were.
  if (!platform::TextFileExists(path)) return 0;
  // From here on, every early return leaves the object invalid.
  m_bValid = 0;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return 0;
  const std::vector<CString> lines = ControlFileLines(CString::FromAnsi(bytes), 1);
  if (lines.empty()) return 0;
  // Only the first line is parsed.
  const CString& text = lines[0];
  if (text.GetLength() <= kShortestText || text.Find(kMarker) < 0) return 0;
  const std::vector<CString> fields = ControlLineFields(text.Mid(kMarkerLength));
  // The reset keeps a short line from inheriting old values. A short line still leaves the fields
  // it had in m_Data, even though Read then reports failure.
  m_Data = ControlCoordinateLibraryData{};
  CString* texts[8] = {&m_Data.Name,  &m_Data.North,    &m_Data.East,      &m_Data.Height,
                       &m_Data.Spare, &m_Data.Latitude, &m_Data.Longitude, &m_Data.Altitude};
  const int count = static_cast<int>(fields.size());
  for (int i = 0; i < 8 && i < count; ++i) *texts[i] = fields[i];
  if (count > 8) m_Data.ResidualH = _tstof(fields[8]);
  if (count > 9) m_Data.ResidualV = _tstof(fields[9]);
  // Any text but exactly "Y", including "y" or an empty field, reads as 0.
  if (count > 10) m_Data.UseH = fields[10] == u"Y" ? 1 : 0;
  if (count > 11) m_Data.UseV = fields[11] == u"Y" ? 1 : 0;
  if (count < kFieldCount || !IsControlPairSound(m_Data)) return 0;
  m_bValid = 1;
  return 1;
}

CString CConvertCorrect::FormatLine(const ControlCoordinateLibraryData& d) {
  CString line;
  // The residuals go out with 4 decimals, so reading the file back rounds them; for example
  // 0.01234 returns as 0.0123.
  line.Format(u"[CORRECT]%s,%s,%s,%s,%s,%s,%s,%s,%.4f,%.4f,%s,%s,\r\n", d.Name.GetString(), d.North.GetString(),
              d.East.GetString(), d.Height.GetString(), d.Spare.GetString(), d.Latitude.GetString(),
              d.Longitude.GetString(), d.Altitude.GetString(), d.ResidualH, d.ResidualV, d.UseH ? u"Y" : u"N",
              d.UseV ? u"Y" : u"N");
  return line;
}

// The text is converted to the ANSI code page and replaces the whole file, dropping any other
// lines it had.
int CConvertCorrect::Save() { return platform::ReplaceWholeFile(FilePath(), FormatLine(m_Data).ToAnsi()) ? 1 : 0; }
