/*
 * Keeps a library of straight lines and one option. The lines are read from and written to
 * comma-separated text, ten fields per line in the same order both ways. The option lives in a
 * settings file inside ConfigPath. It is loaded by the constructor and again by SetConfigPath, and
 * its setter saves it at once. Length, end station and azimuth use only the plane coordinates.
 */
#include "design/LineLibrary.h"

#include <cmath>

#include "common/SettingsFile.h"
#include "design/DesignText.h"
#include "platform/Numbers.h"

double LineLength(const LineLibraryItem& l) { return std::hypot(l.End.x - l.Start.x, l.End.y - l.Start.y); }

double LineEndMileage(const LineLibraryItem& l) { return l.StartMileage + LineLength(l); }

double LineAzimuth(const LineLibraryItem& l) {
  // atan2 measures from the x axis toward y, so dx 0 and dy -1 give -90, which is moved to 270.
  double a = std::atan2(l.End.y - l.Start.y, l.End.x - l.Start.x) * 180.0 / 3.14159265358979323846;
  if (a < 0.0) a += 360.0;
  return a;
}

// ConfigPath is still empty here, so the file is sought at "\LineLibrary.cfg"; when that fails,
// the default of 1 stays.
CLineLibrary::CLineLibrary() { LoadConfig(); }

CLineLibrary::~CLineLibrary() {}

BOOL CLineLibrary::SetConfigPath(CString folder) {
  ConfigPath = folder;
  return LoadConfig();
}

BOOL CLineLibrary::LoadConfig() {
  CSettingsReader reader;
  if (!reader.Open(ConfigPath + u"\\LineLibrary.cfg", u"LineLibraryConfig")) return FALSE;
  if (reader.EnterGroup(u"Option")) {
    // A missing key keeps the current value.
    int value = UseLastLineEndMileage;
    if (reader.ReadInt(u"UseLastLineEndMileage", value)) UseLastLineEndMileage = value;
  }
  return TRUE;
}

BOOL CLineLibrary::SaveConfig() {
  // Without a configuration folder the file would land in the device's root.
  if (CString(ConfigPath).Trim().IsEmpty()) return FALSE;
  CSettingsWriter writer(u"LineLibraryConfig");
  writer.BeginGroup(u"Option");
  writer.WriteInt(u"UseLastLineEndMileage", UseLastLineEndMileage);
  writer.EndGroup();
  return writer.Save(ConfigPath + u"\\LineLibrary.cfg");
}

int CLineLibrary::GetUseLastLineEndMileage() { return UseLastLineEndMileage; }

BOOL CLineLibrary::SetUseLastLineEndMileage(int value) {
  UseLastLineEndMileage = value;
  return SaveConfig();
}

double CLineLibrary::GetLastLineEndMileage() {
  // An empty library gives station 0.
  if (m_LineArray.GetSize() == 0) return 0.0;
  return LineEndMileage(m_LineArray[m_LineArray.GetSize() - 1]);
}

BOOL CLineLibrary::ReadFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  // Lines are appended to those already held, and each is indexed by its position in the array.
  for (const CString& line : design::SplitLines(text)) {
    const std::vector<CString> f = design::SplitFields(line, 10);
    LineLibraryItem item;
    item.Name = f[0];
    item.Start = {_tstof(f[1]), _tstof(f[2]), _tstof(f[3])};
    item.End = {_tstof(f[4]), _tstof(f[5]), _tstof(f[6])};
    item.StartMileage = _tstof(f[7]);
    item.StartPointName = f[8];
    item.EndPointName = f[9];
    item.Index = static_cast<int>(m_LineArray.GetSize());
    m_LineArray.Add(item);
  }
  return TRUE;
}

BOOL CLineLibrary::SaveFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < m_LineArray.GetSize(); ++i) {
    const LineLibraryItem& l = m_LineArray[i];
    // Index is not written; ReadFile numbers the lines again by position.
    line.Format(u"%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%s,%s,\r\n", l.Name, l.Start.x, l.Start.y, l.Start.h, l.End.x,
                l.End.y, l.End.h, l.StartMileage, l.StartPointName, l.EndPointName);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}
