// Information bar: the readout of curve stakeout.
#pragma once

#include "shell/InfoBarStakeout.h"

// The curve stakeout readout bar: it keeps its six cell codes on the frame's curve task, opens the
// curve item menu and shows status and guidance items.
class CInfoBarStakeoutCurveDlg : public CInfoBarStakeoutDlg {
  DECLARE_DYNAMIC(CInfoBarStakeoutCurveDlg)
 public:
  enum { IDD = 30192 };
  CInfoBarStakeoutCurveDlg();
  UINT ItemMenu() override;

 protected:
  Stakeout_ShowInformation ReadCodes() override;
  void WriteCodes(const Stakeout_ShowInformation& codes) override;
  BOOL Item(int code, CString& label, CString& value) override;
  DECLARE_MESSAGE_MAP()
};
