// A tap on a keyboard box that has the focus (the box that had it as its
// dialog opened, or the one whose keyboard just closed) opens its keyboard,
// with no need to tap another box first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "HostDialog.h"
#include "support/UiHarness.h"

namespace {

using uitest::CHostDlg;

// The host dialog with the focus on one of its boxes as it opens: given by
// the dialog itself (and FALSE returned), or left to the dialog manager
// (TRUE returned: the first box in tab order).
class CFirstFocusDlg : public CHostDlg {
 public:
  CFirstFocusDlg(int box, bool own) : box_(box), own_(own) {}
  BOOL OnInitDialog() override {
    CHostDlg::OnInitDialog();
    if (!own_) return TRUE;
    GotoDlgCtrl(GetDlgItem(box_));
    return FALSE;
  }

 private:
  int box_;
  bool own_;
};

// A spontaneous press, as the window system delivers the pen.
void TapBox(CWnd& box) { QTest::mouseClick(box.GetWidget(), Qt::LeftButton); }

TEST(FocusedBox, ATapOnTheBoxThatHasTheFocusOpensItsKeyboard) {
  struct Case {
    const char* name;
    int box;
    bool own;
    BOOL numberOnly;
  };
  for (const Case& c : {Case{"first in tab order", uitest::kCharEdit, false, FALSE},
                        Case{"given by the dialog", uitest::kNumberEdit, true, TRUE}}) {
    SCOPED_TRACE(c.name);
    uitest::EnsureApp();
    CFirstFocusDlg host(c.box, c.own);
    int before = -1;
    std::vector<BOOL> kinds;
    uitest::KeyboardWatch watch([&](CInputDlg* kb) {
      if (before < 0) {  // not one of the taps'
        uitest::Click(kb, IDCANCEL);
        return;
      }
      kinds.push_back(kb->numberOnly);
      const bool first = watch.Openings() == before + 1;
      kb->activeEdit->SetWindowText(first ? u"7" : u"");
      uitest::Click(kb, first ? IDOK : IDCANCEL);
    });
    int afterFirst = -1, afterSecond = -1;
    bool focused = false;
    CString text;
    QTimer::singleShot(30, qApp, [&] {
      CWnd* box = host.GetDlgItem(c.box);
      focused = uitest::PumpUntil(
          [&] { return CWnd::GetActiveWindow() == &host && CWnd::GetFocus() == box && !uitest::ActiveKeyboard(); },
          3000);
      uitest::Pump(100);
      before = watch.Openings();
      TapBox(*box);
      uitest::PumpUntil([&] { return watch.Openings() == before + 1 && !uitest::ActiveKeyboard(); }, 3000);
      afterFirst = watch.Openings() - before;
      box->GetWindowText(text);
      // The box has the focus back from its keyboard; the next tap opens it again.
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &host && CWnd::GetFocus() == box; }, 2000);
      uitest::Pump(100);
      TapBox(*box);
      uitest::PumpUntil([&] { return watch.Openings() == before + 2 && !uitest::ActiveKeyboard(); }, 3000);
      afterSecond = watch.Openings() - before;
      uitest::Click(&host, IDCANCEL);
    });
    host.DoModal();
    EXPECT_TRUE(focused) << "the box does not have the focus as the dialog opens";
    EXPECT_EQ(afterFirst, 1) << "a tap on the box that has the focus opened no keyboard";
    EXPECT_EQ(text, CString(u"7")) << "the tap's keyboard wrote back into the box";
    EXPECT_EQ(afterSecond, 2) << "a tap on the box after its keyboard closed opened no keyboard (or two)";
    for (BOOL k : kinds) EXPECT_EQ(k, c.numberOnly);
  }
}

}  // namespace
