// The receiver antenna dialog (205): the antenna record and the receiver's
// antenna model it measures with. Until the dialog is built it answers as
// if the user cancelled, leaving the record as it was.
#pragma once

#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

class CGPSSetting_AntennaDlg {
 public:
  explicit CGPSSetting_AntennaDlg(CWnd* parent = nullptr) : m_pParent(parent) {}

  // In before DoModal; out after IDOK.
  Config_Antenna m_Antenna;
  AntennaData m_AntennaModel;

  INT_PTR DoModal() { return IDCANCEL; }

 private:
  CWnd* m_pParent;
};
