// The readout bar of attribute collection: the general bar's six cells and
// settings in a template one row high, so only cells 11 and 12 are seen.
#pragma once

#include "shell/InfobarGeneralDlg.h"

class CInfobarGIS_InformationDlg : public CInfobarGeneralDlg {
  DECLARE_DYNAMIC(CInfobarGIS_InformationDlg)
 public:
  enum { IDD = 30314 };
  CInfobarGIS_InformationDlg();
};
