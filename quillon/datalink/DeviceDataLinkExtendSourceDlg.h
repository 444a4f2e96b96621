// What the NTRIP (30292), serial (30289) and UDP (30287) correction-source
// dialogs share:
// registration as the frame's source window, the bytes-received counter and
// its progress bar, the one-line status, enabling by the source's state,
// stop, the one-second tick, and withdrawal when the dialog closes. The
// source belongs to the receiver manager and keeps running.
#pragma once

#include "common/IconButton.h"
#include "datalink/ExtendSourceContext.h"
#include "platform/afx.h"

class CDeviceDataLinkExtendSourceDlg : public CDialog {
 public:
  CDeviceDataLinkExtendSourceDlg(UINT templateId, const ExtendSourceContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnStop();
  void OnClose();
  void OnTimer(UINT_PTR id);

  static constexpr UINT_PTR kTimerId = 1001;
  static constexpr int kProgressRange = 2000;

  ExtendSourceContext m_Context;
  int m_nReceived = 0;
  CProgressCtrl m_progress;
  CIconButton m_btnClose;

 protected:
  // Puts the dialog's part into a copy of the source's settings.
  virtual void ApplyPart(GPS_Difference_ExtendSource& settings) const = 0;
  // Registers the window, builds the settings of the given type on the
  // current (or stored) ones and hands them to the manager; the source then
  // held, null when there is none.
  CGPSExtendSource* StartSource(int type);
  // Stores the dialog's part into the running source, unrestarted.
  void UpdateSourcePart();
  // Between the counter's reset and the source's state on opening.
  virtual void PrepareOpening() {}
  // Shows the latest status; an empty text leaves the shown one.
  virtual void SetStatus(CString text);
  virtual void EnableByState(BOOL started);
  void ResetCounter();
  void CountBytes(int length);
  void LeaveSourceWindow();
  DECLARE_MESSAGE_MAP()
};
