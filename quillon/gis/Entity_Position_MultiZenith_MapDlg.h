// The shots on a small map (30311): the base point, a ray to each shot and
// the shots joined in order, with zoom, fit and pan buttons.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/LaserRangerMap.h"

class CEntity_Position_MultiZenith_MapDlg : public CDialog {
 public:
  explicit CEntity_Position_MultiZenith_MapDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnZoomIn();
  void OnZoomOut();
  void OnFit();
  void OnPan();
  void OnSize(UINT type, int cx, int cy);

  CIconButton m_btnZoomIn;   // 1010
  CIconButton m_btnZoomOut;  // 1011
  CIconButton m_btnFit;      // 1009
  CIconButton m_btnPan;      // 1012
  CIconButton m_btnClose;    // 2
  // The caller fills its base point and shots before DoModal.
  CLaserRangerMap m_wndMap;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The client area less the button row.
  CRect MapRect() const;
  DECLARE_MESSAGE_MAP()
};
