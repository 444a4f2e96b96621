// The point style: symbol (a glyph of a symbol font), size and colour, with
// a drawn sample of the glyph.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CEntityStylePointDlg : public CDialog {
 public:
  explicit CEntityStylePointDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnPaint();
  void OnSizeChanged();
  void OnColor();
  void OnChooseSymbol();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  // Draws the glyph in the sample area of the client.
  void DrawSample();

  CEdit m_edtSize;
  int m_nSize = 1;
  BOOL m_bReady = FALSE;
  int m_nIndex = 0;
  CString m_strFontName = _T("Plexaro Default Symbol");
  COLORREF m_clrPoint = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};
