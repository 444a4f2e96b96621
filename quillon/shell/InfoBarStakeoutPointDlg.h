// Information bar: the readout of point stakeout. Its cells show the guidance
// to the current point target; the layout is shared by every point stakeout
// (plain, screen points, the road's pegs and the map features' points).
#pragma once

#include "shell/InfoBarStakeout.h"

class CStakeoutTask_Point;

class CInfoBarStakeoutPointDlg : public CInfoBarStakeoutDlg {
  DECLARE_DYNAMIC(CInfoBarStakeoutPointDlg)
 public:
  enum { IDD = 208 };
  CInfoBarStakeoutPointDlg();
  UINT ItemMenu() override;

 protected:
  // The point task of the work type.
  CStakeoutTask_Point& Task();
  Stakeout_ShowInformation ReadCodes() override;
  void WriteCodes(const Stakeout_ShowInformation& codes) override;
  BOOL Item(int code, CString& label, CString& value) override;
  DECLARE_MESSAGE_MAP()
};
