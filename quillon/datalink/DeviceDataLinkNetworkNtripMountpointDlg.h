// Watches the receiver fetch a caster's source table through its own modem
// (30195): the command sequence's progress, the receiver's replies as status
// rows, the table assembled from the receiver's bytes, listed and cached.
// The command queue is the manager's: closing does not stop it.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "datalink/ReceiverLineBuffer.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSManage.h"
#include "satwire/SourceTable.h"

class CDeviceDataLinkNetworkNtripMountpointDlg : public CDialog {
 public:
  explicit CDeviceDataLinkNetworkNtripMountpointDlg(CWnd* parent = nullptr);
  CDeviceDataLinkNetworkNtripMountpointDlg(const ReceiverLinkContext& context, CWnd* parent);
  ~CDeviceDataLinkNetworkNtripMountpointDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommandProgress(WPARAM wParam, LPARAM lParam);

  // One status row; a repeat of the last row's text counts up in one row.
  void AddStatus(CString text);

  static constexpr int kMaxLinesPerBlock = 1000;
  static constexpr UINT_PTR kTimerId = 1;

  ReceiverLinkContext m_Context;
  CSourceTable m_SourceTable;
  CommandProgress m_Progress;
  CProgressCtrl m_progress;
  CListBox m_listStreams;
  CColorListCtrl m_listStatus;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void ProcessLine(const CString& line);
  void Unregister();
  ReceiverLineBuffer m_Lines;
  bool m_bRegistered = false;
  DECLARE_MESSAGE_MAP()
};
