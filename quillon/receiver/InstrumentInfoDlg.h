// The instrument information (30194): what the connected receiver reported
// about itself and its modules, as it stood when the dialog opened.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/Device_Info.h"

class CInstrumentInfoDlg : public CDialog {
 public:
  static constexpr COLORREF kGroupColour = RGB(160, 0, 160);
  static constexpr COLORREF kValueColour = RGB(0, 255, 255);

  explicit CInstrumentInfoDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // A copy of the receiver manager's record; the opener fills it.
  Device_Info m_DeviceInfo;
  CColorListCtrl m_list;
  CIconButton m_btnClose;

 protected:
  void AddGroup(LPCTSTR title);
  void AddValue(LPCTSTR title, const CString& value);
};
