// The line style: pattern, colour and width, with a drawn sample line.
#pragma once

#include "StyleSampleDlg.h"

class CEntityStyleLineDlg : public CStyleSampleDlg {
 public:
  explicit CEntityStyleLineDlg(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint();
  void OnColor();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  void DrawSample() override;

  int m_nStyle = 0;
  CEdit m_edtWidth;
  COLORREF m_clrLine = 0;
  CComboBox m_cmbStyle;
  int m_nWidth = 1;

 protected:
  DECLARE_MESSAGE_MAP()
};
