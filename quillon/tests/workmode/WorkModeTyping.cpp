#include "workmode/WorkModeTyping.h"

#include <QTabBar>
#include <QWidget>

#include "common/InputDlg.h"
#include "common/TabPageCtrl.h"
#include "support/UiHarness.h"

namespace workmodetest {

void TypeInto(CWnd* dialog, int id, const std::u16string& text) {
  bool typed = false;
  uitest::KeyboardWatch watch([&](CInputDlg* k) {
    if (typed) {  // the focus coming back: nothing more to type
      uitest::Click(k, IDCANCEL);
      return;
    }
    uitest::Click(k, CInputDlg::kLetterIds[31]);  // CE
    for (char16_t ch : text) k->InsertKey(ch);
    typed = true;
    uitest::Click(k, IDOK);
  });
  CWnd* box = dialog->GetDlgItem(id);
  ASSERT_NE(nullptr, box) << id;
  CWnd* top = dialog->GetTopLevelParent();
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    top->SetActiveWindow();
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == top; }, 2000);
    // The box takes the focus fresh, from a button, as after a tap elsewhere.
    if (CWnd* park = top->GetDlgItem(IDCANCEL)) park->SetFocus();
    box->SetFocus();
    uitest::PumpUntil([&] { return typed; }, attempt == 0 ? 1000 : 3000);
  }
  ASSERT_TRUE(typed) << "no keyboard for " << id;
  uitest::PumpUntil([] { return uitest::ActiveKeyboard() == nullptr; }, 2000);
  // The dialog is in front again, as when the keyboard gives way to it.
  top->SetActiveWindow();
  uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == top; }, 2000);
}

void ChooseTab(CTabPageCtrl& tabs, int index) {
  auto* bar = tabs.GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(nullptr, bar);
  bar->setCurrentIndex(index);
  uitest::Pump();
}

CString TextOf(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItem(id)->GetWindowText(text);
  return text;
}

std::vector<CString> Entries(CWnd* dialog, int id) {
  auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
  std::vector<CString> out;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString t;
    combo->GetLBText(i, t);
    out.push_back(t);
  }
  return out;
}

}  // namespace workmodetest
