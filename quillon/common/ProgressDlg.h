// The modal dialog that follows a receiver command sequence: a progress bar
// and the step messages, failures in red; it closes itself when the
// sequence ends without failure.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "satwire/GPSManage.h"

using GPSCommandProgress = CommandProgress;

#define IDD_PROGRESS 30174
#define WM_COMMAND_PROGRESS WM_GPS_COMMAND_PROGRESS

class CProgressDlg : public CDialog {
 public:
  explicit CProgressDlg(CWnd* parent = nullptr);
  ~CProgressDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT OnCommandProgress(WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  CProgressCtrl m_progressBar;
  GPSCommandProgress m_progress;
  BOOL m_bRunning = TRUE;
  CIconButton m_ok;
  CIconButton m_cancel;
  BOOL m_bCloseWhenDone = TRUE;
  CColorListCtrl m_list;
  // Any record with failed set since the dialog opened: the sequence failed.
  BOOL m_bFailedSeen = FALSE;

 protected:
  void Unregister();
  bool registered_ = false;
  DECLARE_MESSAGE_MAP()
};
