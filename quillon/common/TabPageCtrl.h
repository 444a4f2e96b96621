// A tab control that hosts up to 16 child dialogs as its pages (the
// working-mode dialogs and the receiver information dialog).
#pragma once

#include "platform/ui.h"

class CTabPageCtrl : public CTabCtrl {
 public:
  static constexpr int kMaxPages = 16;
  CTabPageCtrl();

  // Title and page are kept by pointer: the owner keeps them alive.
  BOOL AddPage(const char16_t* title, CDialog* page, UINT templateId);
  void CreatePages();
  // Returns the page shown before, or -1 for an index outside the pages.
  int SelectPage(int index);
  int GetSelectedPage() const { return GetCurSel(); }
  void ResizePages();
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);

  const char16_t* m_titles[kMaxPages];
  UINT m_templateIds[kMaxPages];
  CDialog* m_pages[kMaxPages];
  int m_nPages = 0;
  int m_nSelected = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};
