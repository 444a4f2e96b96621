// The host dialog of these tests: every kind of box and button they bind.
#pragma once

#include <map>

#include "common/ButtonEx.h"
#include "common/ComboBoxInput_Char.h"
#include "common/ComboBoxInput_Number.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "common/IconButton_Big.h"
#include "common/InputDlg.h"
#include "platform/ui.h"

namespace uitest {

// Template 39901: every kind of box and button these tests bind.
constexpr UINT kHostDialog = 39901;
// The ids run consecutively from 2001, kCharEdit, to 2013, kTextButton.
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

// The constructor registers the template, so any instance can be opened modal or created modeless
// without further setup.
class CHostDlg : public CDialog {
 public:
  CHostDlg() : CDialog(kHostDialog, nullptr) { RegisterHostDialog(); }
  // The read-only edit and the drop-list combo use the char input classes, like the plain char box
  // and combo.
  CEditInput_Char charEdit, passwordEdit;
  CEditInput_Number numberEdit, numberPasswordEdit;
  CEditInput_Char readOnlyEdit;
  CComboBoxInput_Char charCombo;
  CComboBoxInput_Number numberCombo;
  CComboBoxInput_Char dropListCombo;
  CIconButton okButton, cancelButton, toolButton, textButton;
  CIconButton_Big bigButton;
  CButtonEx exButton, exDefaultButton;
  // okCount and cancelCount count calls to OnOK and OnCancel. The checks read them to tell whether
  // a key or click reached this dialog.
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
  // Clicks are counted before the command is handed on, so the normal handling, including OK and
  // Cancel, still runs.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicks[LOWORD(wParam)];
    return CDialog::OnCommand(wParam, lParam);
  }
};

}  // namespace uitest
