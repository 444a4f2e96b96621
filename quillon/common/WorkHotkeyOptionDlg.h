// Binds controller keys to the hardware-key actions; on OK the frame's key
// table is replaced and Hotkey.cfg written.
#pragma once

#include "common/HotkeyConfig.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWorkHotkeyOptionDlg : public CDialog {
 public:
  explicit CWorkHotkeyOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnAdvanced();
  void OnRestoreDefault();
  void OnModelChanged();
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void FillKeyList(int model);

  HotkeyConfigData m_HotkeyData;
  int m_nModel = 0;
  CIntStringArray m_KeyList;
  int m_nSavelandform = 0;
  int m_nSavecontrol = 0;
  int m_nSavequick = 0;
  int m_nSavecontinum = 0;
  int m_nLook = 0;
  int m_nBoard = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void SelectKeys();
  void StoreSelectedKeys();
  // Moves every child by dy pixels, as scrolling the dialog's contents does.
  void ScrollContents(int dy);
  DECLARE_MESSAGE_MAP()
};
