// The built-in board's working modes (30383): the controller's Hemisphere
// board as a base station (1202) or the controller as a rover (1203), edited
// in the built-in board's editor, stored, and sent with "$J" text commands
// and the board's command set. The pauses between commands go through a
// sleeper that tests replace with a virtual clock.
#pragma once

#include <functional>

#include "common/IconButton.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/ui.h"
#include "satwire/GPSCommand.h"
#include "satwire/GPSConfig.h"

class CHandDeviceModeDlg : public CDialog {
 public:
  explicit CHandDeviceModeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnRoverSetting();
  void OnBaseSetting();

  // The frame's receiver objects unless a test sets its own.
  ReceiverLinkContext m_Context;
  CommandSleeper m_Sleep;
  // The caster upload of a base, the data-link dialogs' own unless a test
  // sets another (the record comes back however it closed).
  std::function<void(NtripParameter&, CWnd*)> m_RunNtripUpload;
  CIconButton m_btnApply;

 protected:
  CGPSCommand* Command() const;
  // One "$J" line through the command set; nothing without one.
  void SendText(const CString& text, DWORD pauseMs);
  // The satellite switches as "$J" lines, each followed by 100 ms.
  void SendSatelliteSystems(Config_WorkingMode& mode);
  DECLARE_MESSAGE_MAP()
};
