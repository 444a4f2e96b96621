// The preview of one curve over the project's survey points (dialog 30221).
#pragma once

#include "common/IconButton.h"
#include "design/CurveData.h"
#include "platform/ui.h"

class CCurveMap;

class CInputCurveMapDlg : public CDialog {
 public:
  explicit CInputCurveMapDlg(CWnd* parent = nullptr);
  ~CInputCurveMapDlg() override;

  void SetCurve(CurveData curve);

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomAll();
  void OnPan();

  CIconButton m_btnZoomIn, m_btnZoomOut, m_btnZoomAll, m_btnPan, m_btnClose;
  CCurveMap* m_pCurveMap = nullptr;
  CurveData m_Curve;
  int m_nRefits = 0;  // fits done since opening (the tests watch the one-shot refit)

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
