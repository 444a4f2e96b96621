// A report list that paints its second column as colour swatches: each
// row's item data is the colour (map layers, shapefile colours).
#pragma once

#include "platform/ui.h"

class CListCtrlEx : public CListCtrl {
  DECLARE_DYNAMIC(CListCtrlEx)
 public:
  void OnCustomDraw(NMHDR* hdr, LRESULT* result);
  void OnEndLabelEdit(NMHDR* hdr, LRESULT* result);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

 protected:
  DECLARE_MESSAGE_MAP()
};
