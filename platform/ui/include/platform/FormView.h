// A view whose face is a dialog template: its controls are children of the
// view, so its data exchange, GetDlgItem and control notifications work as
// in a dialog.
#pragma once

#include <memory>

#include "platform/App.h"
#include "platform/Dialog.h"

class CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)
 public:
  explicit CFormView(UINT templateId);
  ~CFormView() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context = nullptr) override;
  // Loads the controls from the members.
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}

  UINT m_nIDTemplate;

 private:
  // Builds the template's controls; keeps their font alive.
  std::unique_ptr<CDialog> builder_;
};
