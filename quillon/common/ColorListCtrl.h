// A report list whose rows can each have their own background colour (the
// command progress list marks failed steps red).
#pragma once

#include <map>

#include "platform/ui.h"

class CColorListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CColorListCtrl)
 public:
  void SetItemBkColor(int row, COLORREF colour);
  // Colour of a row, CLR_NONE when it has none.
  COLORREF GetItemBkColor(int row) const;

  void OnCustomDraw(NMHDR* hdr, LRESULT* result);
  BOOL OnInsertItem(NMHDR* hdr, LRESULT* result);
  BOOL OnDeleteItem(NMHDR* hdr, LRESULT* result);
  BOOL OnDeleteAllItems(NMHDR* hdr, LRESULT* result);

  std::map<DWORD, COLORREF> m_rowColors;

 protected:
  DECLARE_MESSAGE_MAP()
};
