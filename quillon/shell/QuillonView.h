// The map view. Here the window that takes the frame's position updates and
// view commands; the map itself comes with the view's own work.
#pragma once

#include "platform/ui.h"

class CQuillonView : public CView {
  DECLARE_DYNCREATE(CQuillonView)
 public:
  CQuillonView() = default;
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnViewCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
