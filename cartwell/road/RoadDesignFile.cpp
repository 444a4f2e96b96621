/*
 * Base for the road design files: it holds the road name, start mileage, total length and
 * calculation option. The option is read and saved under the group given at construction. It is
 * read when SetConfigPath is called and saved on every SetOption. ReadLibraryLines splits a text
 * file into a 9-character key and the rest of each line, for the derived readers.
 */
#include "cartwell/RoadDesignFile.h"

#include <string>

#include "road/RoadOptionFile.h"
#include "road/RoadText.h"

using namespace cartwell::road;

CRoadDesignFile::CRoadDesignFile(const char16_t* group) : m_Group(group) {}

CRoadDesignFile::~CRoadDesignFile() = default;

void CRoadDesignFile::InitializeHead() {
  RoadName.Empty();
  StartMileage = 0.0;
  TotalLength = 0.0;
  Option = Road_Calculate_Option();
}

int CRoadDesignFile::SetConfigPath(CString folder) {
  ConfigPath = folder;
  return Config_Read();
}

void CRoadDesignFile::SetOption(Road_Calculate_Option option) {
  Option = option;
  Config_Save();
}

Road_Calculate_Option CRoadDesignFile::GetOption() { return Option; }

int CRoadDesignFile::Config_Read() { return ReadRoadOption(ConfigPath, m_Group, Option); }

int CRoadDesignFile::Config_Save() { return SaveRoadOption(ConfigPath, m_Group, Option); }

bool CRoadDesignFile::ReadLibraryLines(CString path, std::vector<LibraryLine>& lines) {
  lines.clear();
  path.Trim();
  if (path.IsEmpty() || !FileExists(path)) return false;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  for (const CString& line : SplitLines(CString::FromAnsi(bytes)))
    if (line.GetLength() >= 8) lines.emplace_back(line.Left(9), line.Mid(9));
  return true;
}
