// The point types taken from another survey data file: the library's
// point-type filter dialog on its own template, a ticked box importing
// that type.
#pragma once

#include "coordsys/InputCoordinateLibOptionDlg.h"

class CInputCoordinateLibImportOptionDlg : public CInputCoordinateLibOptionDlg {
 public:
  explicit CInputCoordinateLibImportOptionDlg(CWnd* parent = nullptr);
};
