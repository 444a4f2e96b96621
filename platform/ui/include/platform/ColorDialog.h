// The common colour dialog: modal, returns the chosen colour. It is a
// dialog of the controller like the programs' own: the caption bar, the
// device's language, the basic colours as swatches a pen can hit, fitted
// to the screen. Like message boxes it goes through a handler when one is
// installed, so tests answer it without a window.
#pragma once

#include <functional>
#include <memory>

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

class CBrush;

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  ~CColorDialog() override;
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The custom colours every colour dialog of the program shares: they go
  // through the dialog unchanged.
  static COLORREF* GetSavedCustomColors();

  // The basic colours, eight to a row, six rows; colour i is the swatch
  // with the control id kFirstSwatchId + i. The sample shows the colour
  // that OK returns.
  static constexpr int kSwatchCount = 48;
  static constexpr int kFirstSwatchId = 720;
  static constexpr int kSampleId = 709;
  static COLORREF BasicColor(int index);

  CHOOSECOLOR m_cc;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSwatch(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  friend BOOL ChooseColor(LPCHOOSECOLOR cc);
  // The dialog itself, whatever handler is installed.
  INT_PTR RunDialog();
  void Choose(COLORREF colour);

  COLORREF current_ = 0;
  std::unique_ptr<CBrush> sampleBrush_;
};

namespace platform {
// Answers a colour request: TRUE with request.rgbResult set, or FALSE.
using ColorDialogHandler = std::function<BOOL(CHOOSECOLOR& request)>;
// Installs a handler (null restores the dialog); returns the previous one.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
}  // namespace platform
