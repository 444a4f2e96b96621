// A small modeless window with a status line, a progress bar and a count
// text, fed by the program's own long operations.
#pragma once

#include "common/ProgressDlg.h"

#define IDD_PROGRESS_SIMPLE 30254

class CProgress_SimpleDlg : public CDialog {
 public:
  explicit CProgress_SimpleDlg(CWnd* parent = nullptr);
  // Takes the place of the dialog's template Create (callers pass nullptr,
  // which a using-declaration would make ambiguous).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  BOOL Create(CWnd* parent = nullptr);
#ifdef __clang__
#pragma clang diagnostic pop
#endif
  void SetStatusText(const CString& text);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnCommandProgress(WPARAM wParam, LPARAM lParam);

  CProgressCtrl m_progressBar;
  GPSCommandProgress m_progress;
  CString m_strStatus;
  CString m_strCount;

 protected:
  DECLARE_MESSAGE_MAP()
};
