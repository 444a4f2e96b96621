// Information bar: the readout of road stakeout, with the road's mileage,
// offset and design height. Its layout is the one of the road task's
// current part (peg, line or road).
#pragma once

#include "shell/InfoBarStakeout.h"

class CInfoBarStakeoutRoadDlg : public CInfoBarStakeoutDlg {
  DECLARE_DYNAMIC(CInfoBarStakeoutRoadDlg)
 public:
  enum { IDD = 30193 };
  CInfoBarStakeoutRoadDlg();
  UINT ItemMenu() override;

 protected:
  Stakeout_ShowInformation ReadCodes() override;
  void WriteCodes(const Stakeout_ShowInformation& codes) override;
  BOOL Item(int code, CString& label, CString& value) override;
  DECLARE_MESSAGE_MAP()
};
