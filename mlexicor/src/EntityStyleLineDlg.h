// The line style: pattern, colour and width, with a drawn sample line.
#pragma once

#include "PreviewStatic.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CEntityStyleLineDlg : public CDialog {
 public:
  explicit CEntityStyleLineDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnPaint();
  void OnColor();
  void OnSampleChanged();
  LRESULT OnPreviewPainted(WPARAM, LPARAM);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  // Draws the sample line from the controls' current values.
  void DrawSample();

  int m_nStyle = 0;
  CPreviewStatic m_Sample;
  CEdit m_edtWidth;
  COLORREF m_clrLine = 0;
  CComboBox m_cmbStyle;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  int m_nWidth = 1;
  CSpinButtonCtrl m_spinWidth;
  BOOL m_bReady = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
};
