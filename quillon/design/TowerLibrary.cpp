/*
 * Keeps the default footing size in a settings file under the configuration folder, and reads and
 * writes tower files with one comma-separated line of 30 fields per tower. The constructor reads
 * the settings while ConfigPath is still empty; SetConfigPath reads them again from the folder it
 * is given.
 */
#include "design/TowerLibrary.h"

#include "common/SettingsFile.h"
#include "design/DesignText.h"
#include "design/TowerCalculate.h"
#include "platform/Numbers.h"

CTowerLibrary::CTowerLibrary() { LoadConfig(); }

CTowerLibrary::~CTowerLibrary() {}

BOOL CTowerLibrary::SetConfigPath(CString folder) {
  ConfigPath = folder;
  return LoadConfig();
}

BOOL CTowerLibrary::LoadConfig() {
  CSettingsReader reader;
  if (!reader.Open(ConfigPath + u"\\TowerLibrary.cfg", u"TowerLibraryConfig")) return FALSE;
  if (reader.EnterGroup(u"Option")) {
    // A missing key leaves the current value in place, so defaults survive a partial file. A
    // missing file returns FALSE and leaves the size unchanged.
    double v = Length;
    if (reader.ReadDouble(u"Length", v)) Length = v;
    v = Width;
    if (reader.ReadDouble(u"Width", v)) Width = v;
  }
  return TRUE;
}

BOOL CTowerLibrary::SaveConfig() {
  // Without a configuration folder the file would land in the device's root.
  if (CString(ConfigPath).Trim().IsEmpty()) return FALSE;
  CSettingsWriter writer(u"TowerLibraryConfig");
  writer.BeginGroup(u"Option");
  // With decimals: a footing of 12.5 by 3.2 must come back as it was set.
  writer.WriteDouble(u"Length", Length, 4);
  writer.WriteDouble(u"Width", Width, 4);
  writer.EndGroup();
  return writer.Save(ConfigPath + u"\\TowerLibrary.cfg");
}

TowerSize CTowerLibrary::GetDefaultSize() { return TowerSize{Length, Width}; }

BOOL CTowerLibrary::SetDefaultSize(double length, double width) {
  // The size changes in memory even when saving fails; only the file stays as it was.
  Length = length;
  Width = width;
  return SaveConfig();
}

BOOL CTowerLibrary::ReadFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  // Towers are appended to m_TowerArray, and whatever it already holds stays.
  for (const CString& line : design::SplitLines(text)) {
    // The 30 fields are the centre's five, then mileage, length, width, azimuth and the computed
    // flag, then five for each corner from field 10.
    const std::vector<CString> f = design::SplitFields(line, 30);
    TowerLibraryItem t;
    auto point = [&f](SurveyCoord& p, int first) {
      p.Name = f[first];
      p.Coord = {_tstof(f[first + 1]), _tstof(f[first + 2]), _tstof(f[first + 3])};
      p.Code = f[first + 4];
    };
    point(t.Centre, 0);
    t.Mileage = _tstof(f[5]);
    t.Length = _tstof(f[6]);
    t.Width = _tstof(f[7]);
    t.Azimuth = _tstof(f[8]);
    t.Computed = _ttoi(f[9]);
    for (int c = 0; c < 4; ++c) point(t.Corner[c], 10 + 5 * c);
    // A footing wider than long (or corners that are no numbers) cannot be
    // staked: the tower comes in uncomputed, its footing to be computed again.
    if (t.Computed && !HasSoundFooting(t)) t.Computed = 0;
    m_TowerArray.Add(t);
  }
  return TRUE;
}

BOOL CTowerLibrary::SaveFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line, part;
  for (INT_PTR i = 0; i < m_TowerArray.GetSize(); ++i) {
    const TowerLibraryItem& t = m_TowerArray[i];
    // Fields go out in the order ReadFile reads them, each followed by a comma.
    line.Format(u"%s,%.4f,%.4f,%.4f,%s,%.4f,%.4f,%.4f,%.4f,%d,", t.Centre.Name, t.Centre.Coord.x, t.Centre.Coord.y,
                t.Centre.Coord.h, t.Centre.Code, t.Mileage, t.Length, t.Width, t.Azimuth, t.Computed);
    for (const SurveyCoord& c : t.Corner) {
      part.Format(u"%s,%.4f,%.4f,%.4f,%s,", c.Name, c.Coord.x, c.Coord.y, c.Coord.h, c.Code);
      line += part;
    }
    line += u"\r\n";
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}
