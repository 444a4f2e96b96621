// The feature collection settings (30330): the GIS condition, the
// collection mode and the rover antenna, one button each.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CEntity_Position_SettingDlg : public CDialog {
 public:
  explicit CEntity_Position_SettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnCondition();
  void OnMode();
  void OnAntenna();

  CIconButton m_btnOK;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
