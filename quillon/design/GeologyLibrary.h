// Settings of the geophysical line library ("\GeologyLibrary.cfg") and the
// families of parallel lines it generates.
#pragma once

#include "design/LineLibrary.h"

struct GeologyLibraryOption {
  int UseLastLineEndMileage = 1;
  double CalInterval = 10.0;
  int nLineNum = 2;
};

class CGeologyLibrary : public CLineLibrary {
 public:
  CGeologyLibrary();
  ~CGeologyLibrary() override;

  BOOL SetConfigPath(CString folder);
  BOOL LoadConfig();
  BOOL SaveConfig();
  GeologyLibraryOption GetOption();
  BOOL SetOption(GeologyLibraryOption option);

  GeologyLibraryOption Option;
};

// Appends to `lines` the parallels of `base` at multiples of `interval`:
// "<name>_R<j>" to the right of the base line (seen from its start towards
// its end), then "<name>_L<j>" to its left, as the setting dialog words it.
void AppendParallelLines(CArray<LineLibraryItem, LineLibraryItem>& lines, const LineLibraryItem& base,
                         double interval, int left, int right);
