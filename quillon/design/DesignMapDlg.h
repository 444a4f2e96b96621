// What the design preview dialogs share: zoom in, zoom out, fit, pan and
// close buttons along the bottom, the preview over the rest of the client
// area, fitted on opening and once more three seconds later.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CDesignMapDlg : public CDialog {
 public:
  CDesignMapDlg(UINT templateId, CWnd* parent, int buttonRowHeight);

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id);
  void OnZoomIn() { ZoomInMap(); }
  void OnZoomOut() { ZoomOutMap(); }
  void OnZoomAll();
  void OnPan() { PanMap(); }

  CIconButton m_btnZoomIn, m_btnZoomOut, m_btnZoomAll, m_btnPan, m_btnClose;
  int m_nRefits = 0;  // fits done since opening (the tests watch the one-shot refit)

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  virtual CWnd* MapWindow() = 0;
  virtual void FitMap() = 0;
  virtual void ZoomInMap() = 0;
  virtual void ZoomOutMap() = 0;
  virtual void PanMap() = 0;
  DECLARE_MESSAGE_MAP()

 private:
  int m_nButtonRowHeight;
};
