/*
 * Keeps the project's curve records and two export options. The options come from a settings file
 * in ConfigPath, read at construction and again by SetConfigPath, and SetExportOption writes them
 * back at once. Curve records go to and from a text file with one comma-separated line per curve.
 * SaveFile and ReadFile use the same order of 29 fields, with InputMode and CentreSide last.
 */
#include "design/CurveLibrary.h"

#include "common/SettingsFile.h"
#include "design/DesignText.h"
#include "platform/Numbers.h"

namespace {

const char16_t* const kGroup = u"CurveLibraryConfig";

CString SettingsPath(const CString& folder) { return folder + u"\\CurveLibrary.cfg"; }

}  // namespace

CCurveLibrary::CCurveLibrary() { LoadConfig(); }

CCurveLibrary::~CCurveLibrary() {}

int CCurveLibrary::SetConfigPath(CString folder) {
  ConfigPath = folder;
  return LoadConfig();
}

int CCurveLibrary::LoadConfig() {
  CSettingsReader reader;
  // An unopenable file returns 0 and keeps the current options. Each key that is read replaces its
  // option, and keys not found leave theirs.
  if (!reader.Open(SettingsPath(ConfigPath), kGroup)) return 0;
  if (reader.EnterGroup(u"Option")) {
    double interval = ExportMileageInterval;
    int type = ExportMileageType;
    if (reader.ReadDouble(u"ExportMileageInterval", interval)) ExportMileageInterval = interval;
    if (reader.ReadInt(u"ExportMileageType", type)) ExportMileageType = type;
  }
  return 1;
}

int CCurveLibrary::SaveConfig() {
  // Without a configuration folder the file would land in the device's root.
  if (CString(ConfigPath).Trim().IsEmpty()) return 0;
  CSettingsWriter writer(kGroup);
  writer.BeginGroup(u"Option");
  // The interval is stored to 4 decimals.
  writer.WriteDouble(u"ExportMileageInterval", ExportMileageInterval, 4);
  writer.WriteInt(u"ExportMileageType", ExportMileageType);
  writer.EndGroup();
  return writer.Save(SettingsPath(ConfigPath)) ? 1 : 0;
}

CurveExportOption CCurveLibrary::GetExportOption() {
  CurveExportOption option;
  option.ExportMileageInterval = ExportMileageInterval;
  option.ExportMileageType = ExportMileageType;
  return option;
}

int CCurveLibrary::SetExportOption(CurveExportOption option) {
  ExportMileageInterval = option.ExportMileageInterval;
  ExportMileageType = option.ExportMileageType;
  return SaveConfig();
}

int CCurveLibrary::SaveFile(CString path) {
  // Only leading blanks are trimmed; an empty path writes nothing.
  path.TrimLeft();
  if (path.IsEmpty()) return 0;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < Curves.GetSize(); ++i) {
    const CurveData& c = Curves[i];
    // TurnAngle and ReferenceAzimuth get 16 decimals and other numbers 6; each line ends with a
    // comma before CRLF.
    line.Format(u"%s,%d,%s,%.6f,%.6f,%.6f,%s,%s,%.6f,%.6f,%.6f,%s,%.6f,%d,%.6f,%.6f,%.16f,%d,%d,%.16f,%s,%.6f,%.6f,"
                u"%.6f,%s,%.6f,%.6f,%d,%d,\r\n",
                c.Name, c.Type, c.StartPoint.Name, c.StartPoint.Coord.x, c.StartPoint.Coord.y, c.StartPoint.Coord.h,
                c.StartPoint.Code, c.SecondPoint.Name, c.SecondPoint.Coord.x, c.SecondPoint.Coord.y,
                c.SecondPoint.Coord.h, c.SecondPoint.Code, c.Mileage, c.MileageAt, c.Radius, c.SpiralLength,
                c.TurnAngle, c.TurnDirection, c.ReferenceMode, c.ReferenceAzimuth, c.ReferencePoint.Name,
                c.ReferencePoint.Coord.x, c.ReferencePoint.Coord.y, c.ReferencePoint.Coord.h, c.ReferencePoint.Code,
                c.StartMileage, c.Length, c.InputMode, c.CentreSide);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? 1 : 0;
}

int CCurveLibrary::ReadFile(CString path) {
  path.TrimLeft();
  if (path.IsEmpty()) return 0;
  CString text;
  if (!design::ReadAnsiText(path, text)) return 0;
  // Curves already held stay; each line adds one record.
  for (const CString& line : design::SplitLines(text)) {
    const std::vector<CString> f = design::SplitFields(line, 29);
    CurveData c;
    c.Name = f[0];
    // Numbers are read with _ttoi and _tstof, so a field that is not a number reads as 0.
    c.Type = _ttoi(f[1]);
    c.StartPoint.Name = f[2];
    c.StartPoint.Coord.x = _tstof(f[3]);
    c.StartPoint.Coord.y = _tstof(f[4]);
    c.StartPoint.Coord.h = _tstof(f[5]);
    c.StartPoint.Code = f[6];
    c.SecondPoint.Name = f[7];
    c.SecondPoint.Coord.x = _tstof(f[8]);
    c.SecondPoint.Coord.y = _tstof(f[9]);
    c.SecondPoint.Coord.h = _tstof(f[10]);
    c.SecondPoint.Code = f[11];
    c.Mileage = _tstof(f[12]);
    c.MileageAt = _ttoi(f[13]);
    c.Radius = _tstof(f[14]);
    c.SpiralLength = _tstof(f[15]);
    c.TurnAngle = _tstof(f[16]);
    c.TurnDirection = _ttoi(f[17]);
    c.ReferenceMode = _ttoi(f[18]);
    c.ReferenceAzimuth = _tstof(f[19]);
    c.ReferencePoint.Name = f[20];
    c.ReferencePoint.Coord.x = _tstof(f[21]);
    c.ReferencePoint.Coord.y = _tstof(f[22]);
    c.ReferencePoint.Coord.h = _tstof(f[23]);
    c.ReferencePoint.Code = f[24];
    c.StartMileage = _tstof(f[25]);
    c.Length = _tstof(f[26]);
    c.InputMode = _ttoi(f[27]);
    c.CentreSide = _ttoi(f[28]);
    Curves.Add(c);
  }
  return 1;
}
