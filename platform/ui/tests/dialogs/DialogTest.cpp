// Dialogs from templates: geometry in dialog units, screenshots, data
// exchange, modal loops with timers and messages from workers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "dialogs/Templates.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Every test gets the application, the registered test templates and the LANG_ZH_CN resource
// table. The expected message and button texts below come from that table unless a test switches
// the language.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::RegisterTestTemplates();
    platform::SetResourceLanguage(LANG_ZH_CN);
  }
};

// Runs f inside the modal loop of the next dialog.
void InModal(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

// Walks the children from GW_CHILD along GW_HWNDNEXT, so the list follows sibling order. The tests
// compare entry i with template item i, so they rely on children being created in template order.
std::vector<CWnd*> Children(CWnd* dlg) {
  std::vector<CWnd*> out;
  for (CWnd* w = dlg->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) out.push_back(w);
  return out;
}

// GetWindowRect gives screen coordinates. ScreenToClient shifts both corners into the dialog's
// client space, which is the space platform::DialogItemRect answers in.
CRect RectInDialog(CWnd* dlg, CWnd* ctl) {
  CRect r;
  ctl->GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  return r;
}

// The base width is half the average advance of one upper-and-lower letter pair, rounded up. The
// base height is the font's line height without leading. For example, if the 52 letters advance
// 416 pixels, 416/26 = 16 and (16+1)/2 = 8, so cx is 8.
TEST_F(DialogTest, DialogBaseUnitsFollowWindowsRuleForTheDialogFont) {
  // "System" at the 480 x 640 screen's 192 dots per inch: the system font.
  SIZE base = platform::DialogBaseUnits(u"System", 10);
  QFontMetrics fm(platform::FontFromLogFont(platform::DialogLogFont(u"System", 10)));
  int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(base.cx, (letters / 26 + 1) / 2);
  EXPECT_EQ(base.cy, fm.ascent() + fm.descent());
  // Dialog units scale x by cx/4 and y by cy/8. With cx 8 and cy 16, {4,130,69,150} maps to
  // {8,260,138,300}.
  RECT r = platform::MapDialogUnits(RECT{4, 130, 69, 150}, base);
  EXPECT_EQ(r.left, MulDiv(4, base.cx, 4));
  EXPECT_EQ(r.top, MulDiv(130, base.cy, 8));
  EXPECT_EQ(r.right, MulDiv(69, base.cx, 4));
  EXPECT_EQ(r.bottom, MulDiv(150, base.cy, 8));
}

// Builds the exit template as a modal dialog and records its geometry, texts and a screenshot from
// inside the modal loop. It then checks each child against the template's dialog-unit rectangle.
TEST_F(DialogTest, ExitPromptTemplateBuildsAtItsDialogUnitPositions) {
  const platform::DlgTemplate* t = platform::FindDialogTemplate(uitest::kExitDialog);
  ASSERT_NE(t, nullptr);
  CDialog dlg(uitest::kExitDialog);
  std::vector<CRect> rects;
  CRect client;
  std::string shot;
  CString caption, checkText;
  // Everything is read inside the loop because the window no longer exists once DoModal has
  // returned.
  InModal([&] {
    dlg.GetClientRect(&client);
    for (CWnd* c : Children(&dlg)) rects.push_back(RectInDialog(&dlg, c));
    dlg.GetWindowText(caption);
    dlg.GetDlgItem(1077)->GetWindowText(checkText);
    uitest::Pump(30);
    shot = uitest::SaveScreenshot(dlg.GetWidget(), "dialog_30252");
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  SIZE base = platform::DialogBaseUnits(u"System", 10);
  // The client area is the template's 138 x 153 dialog units converted by the same x/4 and y/8
  // rule. With cx 8 and cy 16 that is 276 x 306.
  EXPECT_EQ(client.Width(), MulDiv(138, base.cx, 4));
  EXPECT_EQ(client.Height(), MulDiv(153, base.cy, 8));
  EXPECT_EQ(caption, CString(u"提示"));
  EXPECT_EQ(checkText, CString(u"关闭GPS设备"));
  // Stops before indexing if the dialog made more or fewer children than the template has items.
  ASSERT_EQ(rects.size(), t->items.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT want = platform::DialogItemRect(*t, t->items[i]);
    EXPECT_EQ(rects[i].left, want.left) << i;
    EXPECT_EQ(rects[i].top, want.top) << i;
    // An icon static ignores the template's size, so only its position and its width against
    // SM_CXICON are checked. Its right and bottom edges are skipped.
    if ((t->items[i].style & SS_TYPEMASK) == SS_ICON && t->items[i].cls == platform::DlgClass::Static) {
      // An icon static takes the icon's size (the system icon size).
      EXPECT_EQ(rects[i].Width(), GetSystemMetrics(SM_CXICON)) << i;
      continue;
    }
    EXPECT_EQ(rects[i].right, want.right) << i;
    EXPECT_EQ(rects[i].bottom, want.bottom) << i;
  }
  // The push buttons of the design: OK 4,130 65 x 20 and Cancel 69,130.
  EXPECT_EQ(rects[3].left, MulDiv(4, base.cx, 4));
  EXPECT_EQ(rects[4].left, MulDiv(69, base.cx, 4));
  EXPECT_EQ(rects[4].Width(), MulDiv(134, base.cx, 4) - MulDiv(69, base.cx, 4));
  EXPECT_FALSE(shot.empty());
}

// Fills one control of every kind the template holds, takes a screenshot, and checks every child's
// position against the template. Combo boxes and icon statics are allowed their own size.
TEST_F(DialogTest, DialogWithEveryKindOfControl) {
  const platform::DlgTemplate* t = platform::FindDialogTemplate(uitest::kAllControlsDialog);
  ASSERT_NE(t, nullptr);
  CDialog dlg(uitest::kAllControlsDialog);
  std::vector<CRect> rects;
  std::vector<CString> kinds;
  InModal([&] {
    // GetDlgItem returns a plain CWnd*. The dynamic_cast also checks that the template item was
    // created as the matching control class.
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1017));
    ASSERT_NE(list, nullptr);
    list->InsertColumn(0, u"名称", LVCFMT_LEFT, 60);
    list->InsertColumn(1, u"值", LVCFMT_RIGHT, 40);
    list->InsertItem(0, u"点1");
    list->SetItemText(0, 1, u"1.5");
    list->SetExtendedStyle(0x31);
    auto* tree = dynamic_cast<CTreeCtrl*>(dlg.GetDlgItem(1018));
    HTREEITEM root = tree->InsertItem(u"根");
    tree->InsertItem(u"叶", root);
    tree->Expand(root, TVE_EXPAND);
    auto* tab = dynamic_cast<CTabCtrl*>(dlg.GetDlgItem(1019));
    tab->InsertItem(0, u"页一");
    tab->InsertItem(1, u"页二");
    dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(1020))->SetPos(40);
    auto* box = dynamic_cast<CListBox*>(dlg.GetDlgItem(1016));
    box->AddString(u"第一行");
    box->AddString(u"第二行");
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1015));
    combo->SetCurSel(1);
    dlg.SetDlgItemText(1009, u"文字");
    dlg.SetDlgItemText(1010, u"secret");
    dlg.SetDlgItemText(1014, u"多行\r\n文本");
    dlg.CheckDlgButton(1004, BST_CHECKED);
    // Checks 1005 and clears every other button from 1005 to 1006.
    dlg.CheckRadioButton(1005, 1006, 1005);
    for (CWnd* c : Children(&dlg)) rects.push_back(RectInDialog(&dlg, c));
    uitest::Pump(30);
    uitest::SaveScreenshot(dlg.GetWidget(), "dialog_all_controls");
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(rects.size(), t->items.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT want = platform::DialogItemRect(*t, t->items[i]);
    EXPECT_EQ(rects[i].left, want.left) << i;
    EXPECT_EQ(rects[i].top, want.top) << i;
    // Only these two kinds may end up with a size other than the template's. Icon statics then get
    // no size check here at all.
    bool resized = t->items[i].cls == platform::DlgClass::ComboBox ||
                   (t->items[i].cls == platform::DlgClass::Static && (t->items[i].style & SS_TYPEMASK) == SS_ICON);
    if (!resized) {
      EXPECT_EQ(rects[i].right, want.right) << i;
      EXPECT_EQ(rects[i].bottom, want.bottom) << i;
    } else if (t->items[i].cls == platform::DlgClass::ComboBox) {
      // A combo box's height in the template includes its open list.
      EXPECT_EQ(rects[i].right, want.right) << i;
      // Only requires the shown box to be no taller than the template rectangle, since the shown
      // box may be shorter.
      EXPECT_LE(rects[i].Height(), want.bottom - want.top) << i;
    }
  }
}

// Builds a chain of owners: a modeless dialog, a modal dialog it owns, and a modal dialog that one
// owns. The test reads enabled states from inside each modal loop.
TEST_F(DialogTest, ModalDialogTakesInputWhileItsOwnersDoNot) {
  CDialog owner(uitest::kDdxDialog);
  ASSERT_TRUE(owner.Create(uitest::kDdxDialog, nullptr));
  owner.ShowWindow(SW_SHOW);
  CDialog outer(uitest::kExitDialog, &owner);
  CDialog inner(uitest::kExitDialog, &outer);
  // Each flag starts at the opposite of its expected value, so a callback that never runs fails
  // the test instead of passing it.
  bool ownerEnabled = true, outerEnabled = false, outerControl = false;
  bool innerEnabled = false, innerControl = false;
  InModal([&] {
    ownerEnabled = owner.IsWindowEnabled();
    // This is read before the inner dialog runs, so it shows the outer dialog's state as the
    // innermost modal.
    outerEnabled = outer.GetWidget()->isEnabled();
    outerControl = outer.GetDlgItem(IDOK)->GetWidget()->isEnabled();
    InModal([&] {
      innerEnabled = inner.GetWidget()->isEnabled();
      innerControl = inner.GetDlgItem(IDOK)->GetWidget()->isEnabled();
      inner.EndDialog(IDCANCEL);
    });
    inner.DoModal();
    outer.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(outerEnabled);
  EXPECT_TRUE(outerControl);
  EXPECT_TRUE(innerEnabled);
  EXPECT_TRUE(innerControl);
  // Once the last modal loop has ended, the owner takes input again.
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

// Creates the dialog modelessly and checks what the template gives it. The combo holds four items
// with no current selection, controls get typed classes, unknown ids return nullptr, and the
// handle is cleared on destroy.
TEST_F(DialogTest, TemplateComboListsAndControlClasses) {
  CDialog dlg(uitest::kDdxDialog);
  ASSERT_TRUE(dlg.Create(uitest::kDdxDialog, nullptr));
  auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1007));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 4);
  EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "a filled drop-list starts without a selection";
  CString s;
  combo->GetLBText(2, s);
  EXPECT_EQ(s, CString(u"二"));
  EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(1001)), nullptr);
  EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(IDOK)), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(1001)->GetDlgCtrlID(), 1001);
  EXPECT_EQ(dlg.GetDlgItem(1001)->GetParent(), &dlg);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// ---------------------------------------------------------------- data exchange

class CDdxDlg : public CDialog {
 public:
  // Members are set before the window exists. UpdateData(FALSE) shows them: 1.5 in 1001, radio
  // index 1 checking 1004, combo index 2, and "Beta".
  CDdxDlg() : CDialog(uitest::kDdxDialog) {}
  double m_value = 1.5;
  int m_count = 5;
  // The index within the radio group that starts at 1003. A value of 2 means 1005, and -1 means no
  // button is checked.
  int m_radio = 1;
  int m_check = TRUE;
  int m_index = 2;
  CString m_text = u"Beta";
  CString m_name = u"abc";
  // Fields are exchanged in this order. When a read or a check fails, the later fields are not
  // read, which the range test shows with m_check.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1001, m_value);
    DDX_Text(dx, 1002, m_count);
    // Comes right after the DDX_Text for m_count, so it checks the value just read. A value of 11
    // fails with the range message.
    DDV_MinMaxInt(dx, m_count, 1, 10);
    DDX_Radio(dx, 1003, m_radio);
    DDX_Check(dx, 1006, m_check);
    DDX_CBIndex(dx, 1007, m_index);
    DDX_CBString(dx, 1008, m_text);
    DDX_Text(dx, 1009, m_name);
    // Five characters at most, so "abcdefg" (seven characters) fails.
    DDV_MaxChars(dx, m_name, 5);
  }
};

// Inside the modal loop, an unparsable "12a" and a click on OK raise one message box and leave the
// dialog open. A padded " 12.25 " is then accepted and ends the dialog with IDOK.
TEST_F(DialogTest, ParseFailureShowsTheMessageOnceAndKeepsTheDialogOpen) {
  // Records each message box raised while it is alive, so the test can count them and read their
  // text and type.
  MessageBoxRecorder boxes;
  CDdxDlg dlg;
  bool stillOpen = false;
  double valueAfterFailure = 0;
  CString text;
  InModal([&] {
    dlg.GetDlgItem(1001)->GetWindowText(text);
    dlg.SetDlgItemText(1001, u"12a");
    // A synchronous press of OK. The visibility and member read that follow already see its
    // outcome.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    stillOpen = dlg.IsWindowVisible();
    valueAfterFailure = dlg.m_value;
    // A good number then closes it.
    dlg.SetDlgItemText(1001, u" 12.25 ");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(text, CString(u"1.5")) << "doubles are shown with %.15g";
  EXPECT_TRUE(stillOpen);
  // A failed read leaves the member as it was.
  EXPECT_EQ(valueAfterFailure, 1.5);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"请输入一个数字。"));
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(dlg.m_value, 12.25);
}

TEST_F(DialogTest, RangeFailureShowsTheRangeMessage) {
  MessageBoxRecorder boxes;
  CDdxDlg dlg;
  // Created modelessly so UpdateData can be called directly. Filling the controls from the members
  // first gives every field before 1002 a valid value.
  ASSERT_TRUE(dlg.Create(uitest::kDdxDialog));
  dlg.UpdateData(FALSE);
  dlg.SetDlgItemText(1002, u"11");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"请输入一个在 1 和 10 之间的整数。"));
  // Fields after the failing one keep their values.
  dlg.CheckDlgButton(1006, BST_UNCHECKED);
  EXPECT_EQ(dlg.m_check, TRUE);
  // An integer field does not take "3.5" nor an empty text.
  dlg.SetDlgItemText(1002, u"3.5");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  dlg.SetDlgItemText(1002, u"");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  // Three boxes in all: the range message, then one for "3.5" and one for the empty text. Only the
  // second box's text is checked.
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[1].text, CString(u"请输入一个整数。"));
  // Too long a text.
  dlg.SetDlgItemText(1002, u"7");
  dlg.SetDlgItemText(1009, u"abcdefg");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(boxes.Shown().back().text, CString(u"请输入不超过 5 个字符。"));
  // The English table speaks English.
  platform::SetResourceLanguage(LANG_EN_GB);
  // 1001 is the first field exchanged, so it fails before any other field is read.
  dlg.SetDlgItemText(1001, u"x");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(boxes.Shown().back().text, CString(u"Please enter a number."));
  // Restores the fixture's language for the rest of the test.
  platform::SetResourceLanguage(LANG_ZH_CN);
  dlg.DestroyWindow();
}

// Shows the members, then changes the controls through their Qt widgets as a user would, reads
// them back, and finally clears the radio group.
TEST_F(DialogTest, RadioGroupsCheckBoxesAndCombosRoundTrip) {
  MessageBoxRecorder boxes;
  CDdxDlg dlg;
  ASSERT_TRUE(dlg.Create(uitest::kDdxDialog));
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1003), 0u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1004), 1u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(1006), 1u);
  EXPECT_EQ(dynamic_cast<CComboBox*>(dlg.GetDlgItem(1007))->GetCurSel(), 2);
  CString t;
  dlg.GetDlgItem(1008)->GetWindowText(t);
  EXPECT_EQ(t, CString(u"Beta"));
  // The user picks the third radio button and clears the check box.
  auto* third = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(1005)->GetWidget());
  ASSERT_NE(third, nullptr);
  third->click();
  EXPECT_EQ(dlg.IsDlgButtonChecked(1004), 0u) << "an automatic radio clears its group";
  qobject_cast<QAbstractButton*>(dlg.GetDlgItem(1006)->GetWidget())->click();
  dynamic_cast<CComboBox*>(dlg.GetDlgItem(1007))->SetCurSel(0);
  dlg.SetDlgItemText(1008, u"Gamma");
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  // 1005 is the third button of the group that starts at 1003, so the index is 2.
  EXPECT_EQ(dlg.m_radio, 2);
  EXPECT_EQ(dlg.m_check, 0);
  EXPECT_EQ(dlg.m_index, 0);
  EXPECT_EQ(dlg.m_text, CString(u"Gamma"));
  EXPECT_TRUE(boxes.Shown().empty());
  // -1 leaves no button checked, and GetCheckedRadioButton then answers 0.
  dlg.m_radio = -1;
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dlg.GetCheckedRadioButton(1003, 1005), 0);
  dlg.DestroyWindow();
}

// ---------------------------------------------------------------- modal loops

constexpr UINT WM_WORKER = WM_USER + 888;

// Before DoModal, useTimer picks one of two paths. With it set, timer 5 ticks every 10 ms and ends
// the dialog with IDOK on the third tick. Without it, a worker thread sends WM_WORKER with wParam
// 7. OnWorker records the thread it runs on, ends the dialog with 77 and returns 42 to the sender.
class CWorkerDlg : public CDialog {
 public:
  CWorkerDlg() : CDialog(uitest::kPlainDialog) {}
  // It must be joined after DoModal, because destroying a joinable std::thread calls
  // std::terminate.
  std::thread worker;
  // Written on the worker and read by the test thread after the join.
  std::atomic<LRESULT> sendResult{0};
  std::thread::id handlerThread;
  WPARAM received = 0;
  int ticks = 0;
  bool useTimer = false;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (useTimer) {
      SetTimer(5, 10, nullptr);
    } else {
      // The handle is copied before the thread starts. The thread's only use of this is storing
      // sendResult.
      HWND h = m_hWnd;
      // SendMessage blocks the worker until the dialog's handler has returned.
      worker = std::thread([this, h] { sendResult = ::SendMessage(h, WM_WORKER, 7, 0); });
    }
    return TRUE;
  }
  LRESULT OnWorker(WPARAM w, LPARAM) {
    handlerThread = std::this_thread::get_id();
    received = w;
    // Ending the dialog here does not stop 42 from going back to the waiting sender.
    EndDialog(77);
    return 42;
  }
  // Other timer ids are ignored. The timer is killed on the third tick, so ticks stays exactly 3.
  void OnTimer(UINT_PTR id) {
    if (id != 5) return;
    if (++ticks == 3) {
      KillTimer(5);
      EndDialog(IDOK);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWorkerDlg, CDialog)
ON_MESSAGE(WM_WORKER, OnWorker)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(DialogTest, WorkerSendMessageReachesTheModalDialogOnTheUiThread) {
  CWorkerDlg dlg;
  INT_PTR result = dlg.DoModal();
  // Joining first makes the worker's store to sendResult visible to the check below.
  dlg.worker.join();
  EXPECT_EQ(result, 77) << "EndDialog's code comes back from DoModal";
  EXPECT_EQ(dlg.sendResult.load(), 42);
  EXPECT_EQ(dlg.received, 7u);
  // The handler ran on the thread that runs the modal loop, not on the worker.
  EXPECT_EQ(dlg.handlerThread, std::this_thread::get_id());
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the window is gone after DoModal";
}

TEST_F(DialogTest, TimerTicksArriveInsideTheModalDialog) {
  CWorkerDlg dlg;
  dlg.useTimer = true;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.ticks, 3);
}

// Hand-built key messages go straight to PreTranslateMessage, which reports them as consumed.
// Escape ends the dialog with IDCANCEL and Return ends it with IDOK.
TEST_F(DialogTest, EnterAndEscapeEndTheDialog) {
  CDialog a(uitest::kPlainDialog);
  InModal([&] {
    MSG m{a.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(a.PreTranslateMessage(&m));
  });
  EXPECT_EQ(a.DoModal(), IDCANCEL);
  CDialog b(uitest::kPlainDialog);
  InModal([&] {
    MSG m{b.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(b.PreTranslateMessage(&m));
  });
  EXPECT_EQ(b.DoModal(), IDOK);
}

// A dialog that ends itself as it is shown (its WM_SHOWWINDOW) returns its
// code at once: no loop is left waiting for an end that already came.
class CEndsOnShowDlg : public CDialog {
 public:
  CEndsOnShowDlg() : CDialog(uitest::kPlainDialog) {}
  // Only the show notification ends the dialog; a hide notification is ignored.
  afx_msg void OnShowWindow(BOOL show, UINT) {
    if (show) EndDialog(IDRETRY);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEndsOnShowDlg, CDialog)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST_F(DialogTest, ADialogEndedAsItIsShownReturnsAtOnce) {
  // If DoModal keeps looping, the 3000 ms timer ends the dialog with IDABORT. The test then fails
  // on the return value instead of hanging.
  CEndsOnShowDlg dlg;
  bool rescued = false;
  // Only a dialog left waiting reaches this.
  QTimer rescue;
  rescue.setSingleShot(true);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    rescued = true;
    dlg.EndDialog(IDABORT);
  });
  rescue.start(3000);
  EXPECT_EQ(dlg.DoModal(), IDRETRY);
  EXPECT_FALSE(rescued) << "the dialog waited for an end that already came";
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// The inner callback is queued before inner's DoModal starts, so it runs inside the inner loop.
// The outer dialog ends only after inner has returned IDNO.
TEST_F(DialogTest, NestedModalDialogs) {
  CDialog outer(uitest::kPlainDialog);
  INT_PTR inner = 0;
  InModal([&] {
    CDialog in(uitest::kPlainDialog, &outer);
    InModal([&] { in.EndDialog(IDNO); });
    inner = in.DoModal();
    outer.EndDialog(IDYES);
  });
  EXPECT_EQ(outer.DoModal(), IDYES);
  EXPECT_EQ(inner, IDNO);
}

// ---------------------------------------------------------------- message boxes

TEST_F(DialogTest, LibraryMessageBoxesAreRecordedAndAnswered) {
  MessageBoxRecorder boxes;
  // The recorder's answer comes back from the yes/no box. The OK-only box that follows still
  // returns IDOK.
  boxes.Answer(IDNO);
  EXPECT_EQ(AfxMessageBox(u"是否保存?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(::MessageBox(nullptr, u"数据已保存", u"Info", MB_OK | MB_ICONINFORMATION), IDOK);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].caption, CString(u"Info"));
}

// The widget built from the request carries the caption, text and icon, plus three buttons for
// MB_YESNOCANCEL. The test then installs the Qt handler and answers a real box by clicking.
TEST_F(DialogTest, QtMessageBoxShowsChineseTextUnderEnglishCaption) {
  platform::MessageBoxRequest req{nullptr, CString(u"确认退出软件?"), CString(u"Prompt"),
                                  MB_YESNOCANCEL | MB_ICONQUESTION};
  std::unique_ptr<QWidget> w(platform::CreateMessageBoxWidget(req));
  auto* box = qobject_cast<QMessageBox*>(w.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Prompt"));
  EXPECT_EQ(box->text(), QStringLiteral("确认退出软件?"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->buttons().size(), 3);
  box->show();
  uitest::Pump(30);
  uitest::SaveScreenshot(box, "message_box");
  // The installed handler shows a real box: answer it by clicking, as a person would.
  platform::InstallQtMessageBoxes();
  // Runs 20 ms later inside MessageBox's modal loop and clicks the button whose text matches. If
  // no box is the active modal widget yet, it clicks nothing.
  QTimer::singleShot(20, qApp, [] {
    auto* active = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!active) return;
    for (QAbstractButton* b : active->buttons())
      if (b->text() == QStringLiteral("否")) b->click();
  });
  EXPECT_EQ(::MessageBox(nullptr, u"要覆盖文件吗?", u"Warning", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
  // Sets an empty handler so later tests do not get the Qt boxes.
  platform::SetMessageBoxHandler({});
}

// The standard buttons read as the device's language does, in the order of
// their set, each answering with its own id.
TEST_F(DialogTest, MessageBoxButtonsReadAsTheDeviceLanguage) {
  // One language and button set, with the text and answer id expected for each button.
  struct Case {
    UINT language;
    UINT type;
    std::vector<std::pair<QString, int>> buttons;
  };
  const Case cases[] = {
      {LANG_ZH_CN, MB_OK, {{"确定", IDOK}}},
      {LANG_ZH_CN, MB_OKCANCEL, {{"确定", IDOK}, {"取消", IDCANCEL}}},
      {LANG_ZH_CN, MB_YESNO, {{"是", IDYES}, {"否", IDNO}}},
      {LANG_ZH_CN, MB_YESNOCANCEL, {{"是", IDYES}, {"否", IDNO}, {"取消", IDCANCEL}}},
      {LANG_ZH_CN, MB_RETRYCANCEL, {{"重试", IDRETRY}, {"取消", IDCANCEL}}},
      {LANG_ZH_CN, MB_ABORTRETRYIGNORE, {{"中止", IDABORT}, {"重试", IDRETRY}, {"忽略", IDIGNORE}}},
      {LANG_EN_GB, MB_YESNOCANCEL, {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}}},
      {LANG_EN_GB, MB_OK, {{"OK", IDOK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << " " << c.type);
    platform::SetResourceLanguage(c.language);
    platform::MessageBoxRequest req{nullptr, CString(u"数据已保存"), CString(u"Info"), c.type | MB_ICONINFORMATION};
    std::unique_ptr<QWidget> w(platform::CreateMessageBoxWidget(req));
    auto* box = qobject_cast<QMessageBox*>(w.get());
    ASSERT_NE(box, nullptr);
    std::vector<std::pair<QString, int>> shown;
    // The "platform.id" property holds the id a button answers with. Both lists are sorted by id,
    // so the comparison does not depend on the order buttons() returns.
    for (QAbstractButton* b : box->buttons()) shown.emplace_back(b->text(), b->property("platform.id").toInt());
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    auto want = c.buttons;
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(shown, want);
    // Only one case is shown on screen for the screenshot.
    if (c.type == MB_YESNOCANCEL && c.language == LANG_ZH_CN) {
      box->show();
      uitest::Pump(30);
      uitest::SaveScreenshot(box, "message_box_buttons");
    }
  }
  platform::SetResourceLanguage(LANG_ZH_CN);
}

// Once a box closes, the window that was in front of it is active again:
// the box's owner, or, for a box without owner, the window that was active;
// also when the box comes while the owner's activation is still on its way
// (a chooser over it just closed): the keys typed next have their window.
// An owner that a dialog over it keeps disabled leaves it to that dialog.
TEST_F(DialogTest, TheWindowInFrontOfAMessageBoxIsActiveAgainOnceItCloses) {
  // A visible 480 x 640 window and a hidden chooser over it. Each case shows and activates them as
  // it needs.
  CWnd window, chooser;
  ASSERT_TRUE(window.CreateEx(0, nullptr, u"window", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0));
  ASSERT_TRUE(chooser.CreateEx(0, nullptr, u"chooser", WS_POPUP, RECT{40, 40, 400, 500}, nullptr, 0));
  platform::InstallQtMessageBoxes();
  struct Case {
    const char* name;
    bool owned;
    bool chooserJustClosed;
    bool chooserKeepsOwnerDisabled;
  };
  for (const Case& c : {Case{"owned", true, false, false}, Case{"without owner", false, false, false},
                        Case{"owned, right after a chooser closed", true, true, false},
                        Case{"owned by a window a dialog keeps disabled", true, false, true}}) {
    SCOPED_TRACE(c.name);
    window.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &window; }));
    // The chooser is active before the box only in the last two cases.
    if (c.chooserJustClosed || c.chooserKeepsOwnerDisabled) {
      chooser.ShowWindow(SW_SHOW);
      chooser.SetActiveWindow();
      ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &chooser; }));
      // Hidden, and the box at once: nothing is active in between.
      if (c.chooserJustClosed) chooser.ShowWindow(SW_HIDE);
      if (c.chooserKeepsOwnerDisabled) window.EnableWindow(FALSE);
    }
    // When the owner is disabled, the chooser that stays shown is expected to be active again
    // instead of the owner.
    CWnd* front = c.chooserKeepsOwnerDisabled ? &chooser : &window;
    bool shown = false;
    // Runs inside MessageBox's modal loop. It waits for the box, records whether it became the
    // active window, then clicks its IDOK button.
    QTimer::singleShot(20, qApp, [&] {
      uitest::PumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = uitest::PumpUntil([&] { return QApplication::activeWindow() == box; });
      for (QAbstractButton* b : box->buttons())
        if (b->property("platform.id").toInt() == IDOK) b->click();
    });
    EXPECT_EQ(
        ::MessageBox(c.owned ? window.GetSafeHwnd() : nullptr, u"输出文件完成!", u"Prompt", MB_OK | MB_ICONINFORMATION),
        IDOK);
    EXPECT_TRUE(shown) << "the box was the active window while it was up";
    EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == front; }, 2000))
        << "the window in front is not active once the box closed";
    // Undoes the case's changes so the next case starts from the window alone.
    window.EnableWindow(TRUE);
    chooser.ShowWindow(SW_HIDE);
  }
  platform::SetMessageBoxHandler({});
  chooser.DestroyWindow();
  window.DestroyWindow();
}

}  // namespace

namespace {

// Counts OnInitDialog calls; each page is expected to be initialised exactly once. The exchange
// shows m_id in 1043.
class CPage : public CDialog {
 public:
  CPage() : CDialog(uitest::kPageDialog) {}
  CString m_id = u"BASE01";
  int inits = 0;
  BOOL OnInitDialog() override {
    ++inits;
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1043, m_id); }
};

class CTabDlg : public CDialog {
 public:
  CTabDlg() : CDialog(uitest::kTabDialog) {}
  CPage page1, page2;
  CTabCtrl m_tab;
  int switches = 0;
  // OnInitDialog calls the base class first, so m_tab is attached through this exchange before
  // InsertItem uses it.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1082, m_tab); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tab.InsertItem(0, u"启动参数");
    m_tab.InsertItem(1, u"数据链");
    page1.Create(uitest::kPageDialog, &m_tab);
    page2.Create(uitest::kPageDialog, &m_tab);
    CRect client, tab0;
    m_tab.GetClientRect(&client);
    m_tab.GetItemRect(0, &tab0);
    // Each page sits below the first tab and fills the rest of the client area. For a 300-wide
    // client and tab0 {2,2,80,24}, a page goes to (2,25) and is 296 wide.
    for (CDialog* p : {static_cast<CDialog*>(&page1), static_cast<CDialog*>(&page2)})
      p->SetWindowPos(nullptr, tab0.left, tab0.bottom + 1, client.right - tab0.left - 2,
                      client.bottom - tab0.bottom - 3, SWP_NOZORDER);
    page1.ShowWindow(SW_SHOW);
    page2.ShowWindow(SW_HIDE);
    return TRUE;
  }
  // Shows the page for the selected tab, hides the other one, and counts each switch.
  void OnTabChange(NMHDR*, LRESULT* result) {
    ++switches;
    page1.ShowWindow(m_tab.GetCurSel() == 0 ? SW_SHOW : SW_HIDE);
    page2.ShowWindow(m_tab.GetCurSel() == 1 ? SW_SHOW : SW_HIDE);
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTabDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, 1082, OnTabChange)
END_MESSAGE_MAP()

TEST_F(DialogTest, ChildDialogsAsTabPages) {
  CTabDlg dlg;
  bool firstShown = false, secondHidden = false, secondShownAfter = false;
  CString pageText;
  InModal([&] {
    firstShown = dlg.page1.IsWindowVisible();
    secondHidden = !dlg.page2.IsWindowVisible();
    EXPECT_EQ(dlg.page1.GetParent(), &dlg.m_tab);
    dlg.page1.GetDlgItem(1043)->GetWindowText(pageText);
    // The user picks the second tab.
    auto* bar = dlg.m_tab.GetWidget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setCurrentIndex(1);
    secondShownAfter = dlg.page2.IsWindowVisible() && !dlg.page1.IsWindowVisible();
    uitest::SaveScreenshot(dlg.GetWidget(), "dialog_tab_pages");
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(firstShown);
  EXPECT_TRUE(secondHidden);
  EXPECT_TRUE(secondShownAfter);
  EXPECT_EQ(dlg.switches, 1);
  EXPECT_EQ(dlg.page1.inits, 1);
  EXPECT_EQ(pageText, CString(u"BASE01"));
  // The pages are children of m_tab, so destroying the dialog takes them with it.
  EXPECT_EQ(dlg.page1.GetSafeHwnd(), nullptr) << "pages go with their dialog";
}

TEST_F(DialogTest, ShellCallsGiveFullScreenCaptionlessDialogs) {
  CDialog dlg(uitest::kPlainDialog);
  CRect before, after;
  InModal([&] {
    dlg.GetWindowRect(&before);
    // Removes WS_CAPTION and adds the given style bit. The later checks confirm both style
    // changes.
    dlg.ModifyStyle(WS_CAPTION, 0x00010000);
    SHINITDLGINFO sh{SHIDIM_FLAGS, dlg.m_hWnd, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR};
    // With the full-screen flags, the dialog grows to cover the 480 x 640 screen.
    EXPECT_TRUE(SHInitDialog(&sh));
    EXPECT_TRUE(SHFullScreen(dlg.m_hWnd, SHFS_HIDETASKBAR));
    EXPECT_TRUE(SHInitExtraControls());
    dlg.GetWindowRect(&after);
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(dlg.GetStyle() & 0x00010000);
    // Turns the input panel on, checks that SipGetInfo reports it on, and turns it off again.
    SipShowIM(SIPF_ON);
    SIPINFO sip{};
    EXPECT_TRUE(SipGetInfo(&sip));
    EXPECT_TRUE(sip.fdwFlags & SIPF_ON);
    SipShowIM(SIPF_OFF);
    dlg.EndDialog(IDOK);
  });
  dlg.DoModal();
  // The template dialog was smaller than the screen before the shell calls.
  EXPECT_LT(before.Width(), 480);
  EXPECT_EQ(after, CRect(0, 0, 480, 640));
}

TEST_F(DialogTest, CjkFontIsInstalled) {
  QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains(QString::fromLatin1(platform::CjkFontFamily())))
      << "the CJK font is missing: install the Debian package fonts-wqy-microhei (scripts/install-deps.sh)";
}

TEST_F(DialogTest, ExitPromptOnTheSmallScreen) {
  // The dialog is built on the 240 x 320 screen. The base units used below are computed while that
  // size is set, then the default size is restored.
  platform::SetScreenSize(240, 320);
  CDialog dlg(uitest::kExitDialog);
  CRect client, ok;
  InModal([&] {
    dlg.GetClientRect(&client);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg.ScreenToClient(&ok);
    uitest::SaveScreenshot(dlg.GetWidget(), "dialog_30252_240x320");
    dlg.EndDialog(IDOK);
  });
  dlg.DoModal();
  platform::SetScreenSize(480, 640);
  platform::SetScreenSize(240, 320);
  SIZE base = platform::DialogBaseUnits(u"System", 10);
  platform::SetScreenSize(480, 640);
  EXPECT_EQ(client.Width(), MulDiv(138, base.cx, 4));
  EXPECT_EQ(ok.left, MulDiv(4, base.cx, 4));
  EXPECT_EQ(ok.top, MulDiv(130, base.cy, 8));
  // On the small screen the exit prompt's client area is at most 260 pixels wide.
  EXPECT_LE(client.Width(), 260);
}

}  // namespace
