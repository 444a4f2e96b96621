// The list of a project's vertical profiles, "\VerCurveLibrary.VCR".
#pragma once

#include "platform/afx.h"

struct VerCurveLibraryItem {
  CString FilePath;  // the profile's ".VR" file
  CString Name;
  int CurveType = 0;
};

class CVerCurveLibrary : public CObject {
 public:
  CVerCurveLibrary() = default;
  ~CVerCurveLibrary() override {}

  // Replaces Items with the file's entries.
  BOOL ReadFile(CString path);
  BOOL SaveFile(CString path);

  CArray<VerCurveLibraryItem, VerCurveLibraryItem> Items;
};
