// The symbol chooser: the glyphs of one symbol font at a time.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

// One symbol set: its list text, font face and the glyph codes it shows
// (33 up to 33 + count - 1).
struct SymbolSet {
  const char16_t* text;
  const char16_t* face;
  int count;
};
inline constexpr int kSymbolSetCount = 9;
extern const SymbolSet kSymbolSets[kSymbolSetCount];

class CEntityStylePointIconDlg : public CDialog {
 public:
  explicit CEntityStylePointIconDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSelChangeSet();
  void OnClickList(NMHDR* hdr, LRESULT* result);
  // Lists the glyphs of set s in its font.
  void FillList(int set);

  CComboBox m_cmbSets;
  CListCtrl m_lstSymbols;
  int m_nSet = 0;
  CFont m_ListFont;
  // The chosen glyph code; -1 while none is.
  int m_nIndex = -1;
  CString m_strFontName = _T("Plexaro Default Symbol");
  char16_t m_Codes[94] = {};
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};
