// The working-mode screen of the maker's own receivers (134): the receiver
// connection, the static, base and rover set-ups sent to the receiver as one
// acknowledged sequence each, and the configuration sets (menu 368).
#pragma once

#include "common/IconButton.h"
#include "datalink/ReceiverLinkContext.h"
#include "datalink/ShareContext.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "receiver/ReceiverContext.h"
#include "satwire/GPSConfig.h"

class CDeviceModeDlg : public CDialog {
 public:
  explicit CDeviceModeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnCommunicate();
  void OnStatic();
  void OnBase();
  void OnRover();
  void OnConfigSets();
  void OnLocalSets();
  void OnShareSet();
  void OnApplySharedSet();

  // The frame's objects unless a test sets its own.
  ReceiverContext m_Receiver;
  ReceiverLinkContext m_Context;
  ShareContext m_ShareContext;

  CIconButton m_btnCommunicate;
  CIconButton m_btnStatic;
  CIconButton m_btnBase;
  CIconButton m_btnRover;
  CIconButton m_btnClose;

 protected:
  BOOL IsOpen() const;
  int InstrumentType() const;
  void ShowSetupButtons();
  void MarkMode(int mode);
  AntennaData AntennaModel() const;
  DECLARE_MESSAGE_MAP()
};
