// The profile preview dialog (30356).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CVertricalCurveMap;

class CInputVerCurveMapDlg : public CDialog {
 public:
  explicit CInputVerCurveMapDlg(CWnd* parent = nullptr);
  ~CInputVerCurveMapDlg() override;

  void SetFilePath(CString path);

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomAll();
  void OnPan();

  CIconButton m_btnZoomIn, m_btnZoomOut, m_btnZoomAll, m_btnPan, m_btnClose;
  CVertricalCurveMap* m_pMap = nullptr;
  int m_nRefits = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
