// The Qt application, screen set-up and loop helpers of these tests, plus a
// host dialog that binds the program's own controls.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "common/ButtonEx.h"
#include "common/ComboBoxInput_Char.h"
#include "common/ComboBoxInput_Number.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "common/IconButton_Big.h"
#include "common/InputDlg.h"
#include "platform/ui.h"

class QWidget;

namespace harness {

// QApplication (offscreen), a device root of our own, the program's icons,
// and the screen with the frame's metrics for it.
void EnsureApp();
void UseScreen(int width, int height);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void Pump(int ms = 30);
// <build folder>/screenshots/<name>.png; returns the path.
std::string SaveScreenshot(QWidget* w, const std::string& name);

// The keyboard in front, or null.
CInputDlg* ActiveKeyboard();
// Watches for keyboards: each new keyboard window is counted and handed to
// act (once), from inside its modal loop. Stops when the object dies.
class KeyboardWatch {
 public:
  explicit KeyboardWatch(std::function<void(CInputDlg*)> act);
  ~KeyboardWatch();
  int Openings() const { return openings_; }

 private:
  struct Impl;
  Impl* impl_;
  int openings_ = 0;
  friend struct Impl;
};

// Mouse input as the pen gives it, at a point of the widget.
void PenDown(QWidget* w, int x, int y);
void PenUp(QWidget* w, int x, int y);
void PenDoubleTap(QWidget* w, int x, int y);
// Presses a control of a dialog as a tap does (BN_CLICKED to its parent).
void Click(CWnd* dialog, int id);

// Template 39901: every kind of box and button these tests bind.
constexpr UINT kHostDialog = 39901;
enum HostId {
  kCharEdit = 2001,
  kNumberEdit,
  kPasswordEdit,
  kNumberPasswordEdit,
  kReadOnlyEdit,
  kCharCombo,
  kNumberCombo,
  kDropListCombo,
  kBigButton,
  kExButton,
  kExDefaultButton,
  kToolButton,
  kTextButton,
};
void RegisterHostDialog();

class CHostDlg : public CDialog {
 public:
  CHostDlg() : CDialog(kHostDialog, nullptr) { RegisterHostDialog(); }
  CEditInput_Char charEdit, passwordEdit;
  CEditInput_Number numberEdit, numberPasswordEdit;
  CEditInput_Char readOnlyEdit;
  CComboBoxInput_Char charCombo;
  CComboBoxInput_Number numberCombo;
  CComboBoxInput_Char dropListCombo;
  CIconButton okButton, cancelButton, toolButton, textButton;
  CIconButton_Big bigButton;
  CButtonEx exButton, exDefaultButton;
  int okCount = 0;
  int cancelCount = 0;
  std::map<int, int> clicks;  // BN_CLICKED per control id
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {
    ++okCount;
    CDialog::OnOK();
  }
  void OnCancel() override {
    ++cancelCount;
    CDialog::OnCancel();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicks[LOWORD(wParam)];
    return CDialog::OnCommand(wParam, lParam);
  }
};

}  // namespace harness
