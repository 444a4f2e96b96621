// The project's horizontal curves ("\CurveLibrary.SC") and the export options
// kept in "\CurveLibrary.cfg".
#pragma once

#include "design/CurveData.h"
#include "platform/afx.h"

class CCurveLibrary : public CObject {
 public:
  CCurveLibrary();
  ~CCurveLibrary() override;

  int SetConfigPath(CString folder);
  int LoadConfig();
  int SaveConfig();
  CurveExportOption GetExportOption();
  int SetExportOption(CurveExportOption option);
  int SaveFile(CString path);
  // Appends the file's curves to Curves.
  int ReadFile(CString path);

  CArray<CurveData, CurveData> Curves;
  double ExportMileageInterval = 100.0;
  int ExportMileageType = 0;
  CString ConfigPath;
};
