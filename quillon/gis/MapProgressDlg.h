// The modeless window that shows a map file loading (296): the file name,
// the percentage and a bar, fed by the map library's WM_MAP_PROGRESS. Its
// owner stays disabled while it exists; 隐藏 only hides it.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CMapProgressDlg : public CDialog {
 public:
  CMapProgressDlg();
  ~CMapProgressDlg() override;

  // Creates the window; the owner (the parent's top-level window, else the
  // main window) is disabled until the window is destroyed.
  // Takes the place of the dialog's template Create (callers pass nullptr,
  // which a using-declaration would make ambiguous).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  BOOL Create(CWnd* parent);
#ifdef __clang__
#pragma clang diagnostic pop
#endif
  void SetRange(int lower, int upper);
  // Runs the waiting messages first, then shows the position.
  void SetPos(int pos);
  BOOL DestroyWindow() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnMapProgress(WPARAM wParam, LPARAM lParam);

  CWnd* m_pOwner = nullptr;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  BOOL m_bOwnerDisabled = FALSE;
  CProgressCtrl m_Progress;
  CString m_strFileName;
  CIconButton m_btnHide;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void EnableOwner();
};
