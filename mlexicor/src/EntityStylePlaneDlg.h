// The area style: outline pattern, colour and width, fill pattern and
// colour, with a drawn sample rectangle.
#pragma once

#include "StyleSampleDlg.h"

class CEntityStylePlaneDlg : public CStyleSampleDlg {
 public:
  explicit CEntityStylePlaneDlg(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* dx) override;
  void OnOutlineColor();
  void OnFillColor();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  void DrawSample() override;

  CComboBox m_cmbOutlineStyle;
  CEdit m_edtOutlineWidth;
  int m_nOutlineStyle = 0;
  int m_nFillStyle = 0;
  COLORREF m_clrOutline = 0;
  COLORREF m_clrFill = 0;
  int m_nOutlineWidth = 1;
  CComboBox m_cmbFillStyle;

 protected:
  DECLARE_MESSAGE_MAP()
};
