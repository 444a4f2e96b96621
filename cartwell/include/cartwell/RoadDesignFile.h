// What the road designs by intersection points and by elements share: the
// road's name and start, the calculation options kept in "<method>.cfg" in
// a settings folder, and the way their library files are read.
#pragma once

#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// How stakes are placed when coordinates are exported: 0 at whole multiples
// of the interval, 1 at whole intervals from the start.
struct Road_Calculate_Option {
  int CalculateMode = 0;
  double Interval = 100.0;
};

class CRoadDesignFile : public CObject {
 public:
  ~CRoadDesignFile() override;

  int SetConfigPath(CString folder);
  void SetOption(Road_Calculate_Option option);
  Road_Calculate_Option GetOption();
  int Config_Read();
  int Config_Save();

  CString RoadName;
  double StartMileage = 0.0;
  double TotalLength = 0.0;
  Road_Calculate_Option Option;
  CString ConfigPath;

 protected:
  // `group` names the settings file and its group.
  explicit CRoadDesignFile(const char16_t* group);

  // Name, start, length and options back to their defaults.
  void InitializeHead();

  // A library file line: its 9-character key ("ROADNAME:") and the rest.
  using LibraryLine = std::pair<CString, CString>;
  // The lines of a library file; false when the path is empty, or the file
  // is missing or unreadable.
  static bool ReadLibraryLines(CString path, std::vector<LibraryLine>& lines);

 private:
  const char16_t* m_Group;
};
