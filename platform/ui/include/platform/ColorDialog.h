// The common colour dialog: modal, returns the chosen colour. Like message
// boxes it goes through a handler, so tests answer it without a window.
#pragma once

#include <functional>

#include "platform/Dialog.h"

#define CC_RGBINIT 0x00000001u
#define CC_FULLOPEN 0x00000002u
#define CC_PREVENTFULLOPEN 0x00000004u
#define CC_ANYCOLOR 0x00000100u

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;
  DWORD Flags = 0;
};
using LPCHOOSECOLOR = CHOOSECOLOR*;

// TRUE and rgbResult set when the user chose a colour; FALSE on cancel.
BOOL ChooseColor(LPCHOOSECOLOR cc);

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The custom colours every colour dialog of the program shares.
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLOR m_cc;
};

namespace platform {
// Answers a colour request: TRUE with request.rgbResult set, or FALSE.
using ColorDialogHandler = std::function<BOOL(CHOOSECOLOR& request)>;
// Installs a handler (null restores the Qt dialog); returns the previous one.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
}  // namespace platform
