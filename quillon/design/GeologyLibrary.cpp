/*
 * Keeps the geology library's options in GeologyLibrary.cfg in the configuration folder, reading
 * them on construction and on each folder change and writing them on each option change. It also
 * builds families of parallel lines beside a base line.
 */
#include "design/GeologyLibrary.h"

#include <cmath>

#include "common/SettingsFile.h"

CGeologyLibrary::CGeologyLibrary() { LoadConfig(); }

CGeologyLibrary::~CGeologyLibrary() {}

BOOL CGeologyLibrary::SetConfigPath(CString folder) {
  ConfigPath = folder;
  return LoadConfig();
}

BOOL CGeologyLibrary::LoadConfig() {
  CSettingsReader reader;
  // A missing file gives FALSE with the options untouched, while a file without an Option group
  // still gives TRUE.
  if (!reader.Open(ConfigPath + u"\\GeologyLibrary.cfg", u"GeologyLibraryConfig")) return FALSE;
  if (reader.EnterGroup(u"Option")) {
    // Each key is read into a copy and copied over only when present, so a missing or unreadable
    // key keeps the current value.
    GeologyLibraryOption o = Option;
    if (reader.ReadInt(u"UseLastLineEndMileage", o.UseLastLineEndMileage))
      Option.UseLastLineEndMileage = o.UseLastLineEndMileage;
    if (reader.ReadDouble(u"CalInterval", o.CalInterval)) Option.CalInterval = o.CalInterval;
    if (reader.ReadInt(u"nLineNum", o.nLineNum)) Option.nLineNum = o.nLineNum;
  }
  return TRUE;
}

BOOL CGeologyLibrary::SaveConfig() {
  // Without a configuration folder the file would land in the device's root.
  if (CString(ConfigPath).Trim().IsEmpty()) return FALSE;
  CSettingsWriter writer(u"GeologyLibraryConfig");
  writer.BeginGroup(u"Option");
  writer.WriteInt(u"UseLastLineEndMileage", Option.UseLastLineEndMileage);
  writer.WriteDouble(u"CalInterval", Option.CalInterval, 4);
  writer.WriteInt(u"nLineNum", Option.nLineNum);
  writer.EndGroup();
  return writer.Save(ConfigPath + u"\\GeologyLibrary.cfg");
}

GeologyLibraryOption CGeologyLibrary::GetOption() { return Option; }

BOOL CGeologyLibrary::SetOption(GeologyLibraryOption option) {
  Option = option;
  // Every change is saved at once, and the FALSE for an unset folder comes back from here.
  return SaveConfig();
}

void AppendParallelLines(CArray<LineLibraryItem, LineLibraryItem>& lines, const LineLibraryItem& base,
                         double interval, int left, int right) {
  const double az = std::atan2(base.End.y - base.Start.y, base.End.x - base.Start.x);
  const double halfPi = 1.5707963267948966;
  auto add = [&](const char16_t* side, int j, double direction) {
    LineLibraryItem l;
    l.Name.Format(u"%s_%s%d", base.Name, side, j);
    // Offset of j * interval along the perpendicular: interval 10 with j = 2 moves both ends 20 m
    // and keeps their heights.
    const double dx = j * interval * std::cos(direction), dy = j * interval * std::sin(direction);
    l.Start = {base.Start.x + dx, base.Start.y + dy, base.Start.h};
    l.End = {base.End.x + dx, base.End.y + dy, base.End.h};
    l.StartMileage = base.StartMileage;
    // Index is the line's position in the array once appended.
    l.Index = static_cast<int>(lines.GetSize());
    lines.Add(l);
  };
  // Clockwise from north a quarter turn added points to the right.
  for (int j = 1; j <= right; ++j) add(u"R", j, az + halfPi);
  for (int j = 1; j <= left; ++j) add(u"L", j, az - halfPi);
}
