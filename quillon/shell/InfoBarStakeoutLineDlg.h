// Information bar: the readout of line stakeout, with mileage and offset.
// All line stakeouts share one cell layout; geophysical pegs keep their own.
#pragma once

#include "shell/InfoBarStakeout.h"

class CStakeoutTask_Line;

class CInfoBarStakeoutLineDlg : public CInfoBarStakeoutDlg {
  DECLARE_DYNAMIC(CInfoBarStakeoutLineDlg)
 public:
  enum { IDD = 30191 };
  CInfoBarStakeoutLineDlg();
  UINT ItemMenu() override;

 protected:
  // The line task of the work type.
  CStakeoutTask_Line& Task();
  // Geophysical line stakeout by pegs: the layout of its own.
  BOOL GeologyPegs();
  Stakeout_ShowInformation ReadCodes() override;
  void WriteCodes(const Stakeout_ShowInformation& codes) override;
  BOOL Item(int code, CString& label, CString& value) override;
  DECLARE_MESSAGE_MAP()
};
