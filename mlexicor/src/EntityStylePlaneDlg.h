// The area style: outline pattern, colour and width, fill pattern and
// colour, with a drawn sample rectangle.
#pragma once

#include "PreviewStatic.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CEntityStylePlaneDlg : public CDialog {
 public:
  explicit CEntityStylePlaneDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnOutlineColor();
  void OnFillColor();
  void OnSampleChanged();
  LRESULT OnPreviewPainted(WPARAM, LPARAM);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  // Draws the sample rectangle from the controls' current values.
  void DrawSample();

  CComboBox m_cmbOutlineStyle;
  CEdit m_edtOutlineWidth;
  CPreviewStatic m_Sample;
  int m_nOutlineStyle = 0;
  int m_nFillStyle = 0;
  COLORREF m_clrOutline = 0;
  COLORREF m_clrFill = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CSpinButtonCtrl m_spinWidth;
  int m_nOutlineWidth = 1;
  CComboBox m_cmbFillStyle;
  BOOL m_bReady = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
};
