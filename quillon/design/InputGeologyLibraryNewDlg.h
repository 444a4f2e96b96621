// Entry of one geophysical line (dialog 30347): the line entry with its own
// texts and the azimuth shown in degrees, minutes and seconds.
#pragma once

#include "design/InputLineLibraryNewDlg.h"

class CInputGeologyLibraryNewDlg : public CInputLineLibraryNewDlg {
 public:
  explicit CInputGeologyLibraryNewDlg(CWnd* parent = nullptr);
};
