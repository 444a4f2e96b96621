// The up-down control in the styles the programs' templates give it: the
// buddy found by itself or set by the program, the position shown in the
// buddy as a whole number and taken from what was typed there, steps by
// taps on the arrows and by the buddy's arrow keys, kept within the range,
// and the control beside its buddy when it is aligned to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "platform/Controls.h"
#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using namespace platform;

constexpr UINT kUpDownDialog = 9420;

struct UpDownKind {
  const char* name;
  int edit, spin;
  DWORD style;
};
// The editor's size, width and decimals spins; the layer's own template's;
// an up-down that leaves its buddy's text to the program.
const UpDownKind kUpDownKinds[] = {
    {"auto buddy, sets buddy integer, right-aligned, arrow keys", 1101, 1102,
     UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS},
    {"sets buddy integer", 1103, 1104, UDS_SETBUDDYINT},
    {"auto buddy, arrow keys", 1105, 1106, UDS_AUTOBUDDY | UDS_ARROWKEYS},
};
// Where each pair lies in the template, in dialog units: the edit, then the
// up-down over the edit's right end.
constexpr int kEditX = 41, kEditW = 83, kEditH = 12, kSpinX = 115, kSpinW = 9, kSpinH = 14;

int RowY(int row) { return 10 + row * 24; }

void RegisterUpDownDialog() {
  static bool done = [] {
    std::vector<DlgItem> items;
    int row = 0;
    for (const UpDownKind& k : kUpDownKinds) {
      items.push_back(EditText(k.edit, kEditX, RowY(row), kEditW, kEditH, ES_NUMBER | WS_BORDER | WS_TABSTOP));
      items.push_back({k.spin, DlgClass::UpDown, u"", kSpinX, RowY(row) - 2, kSpinW, kSpinH, k.style});
      ++row;
    }
    RegisterDialogTemplate({kUpDownDialog, u"点样式", 138, 152, u"System", 8, WS_POPUP | WS_CAPTION, items});
    return true;
  }();
  (void)done;
}

// Records what the up-downs tell their parent.
class UpDownDialog : public CDialog {
 public:
  UpDownDialog() : CDialog(kUpDownDialog) {}
  int deltas = 0;
  std::vector<int> scrolledTo;

 protected:
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS) ++deltas;
    if (message == WM_VSCROLL && LOWORD(w) == SB_THUMBPOSITION) scrolledTo.push_back(static_cast<short>(HIWORD(w)));
    return CDialog::WindowProc(message, w, l);
  }
};

// The pen down and up on the up-down's upper (▲) or lower (▼) half.
void TapArrow(CWnd* spin, bool up) {
  QWidget* w = spin->GetWidget();
  const QPoint at(w->width() / 2, up ? w->height() / 4 : w->height() * 3 / 4);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

CString Text(CWnd* w) {
  CString t;
  w->GetWindowText(t);
  return t;
}

// Typed as a user types it: the box's text selected, the digits keyed in.
void TypeInto(CWnd* edit, const char* digits) {
  auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
  ASSERT_NE(line, nullptr);
  line->setFocus();
  line->selectAll();
  QTest::keyClicks(line, QString::fromLatin1(digits));
}

class UpDown : public ::testing::TestWithParam<SIZE> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterUpDownDialog();
    platform::SetScreenSize(GetParam().cx, GetParam().cy);
  }
  void TearDown() override { platform::SetScreenSize(480, 640); }
};

TEST_P(UpDown, StepsItsBuddyByTapsAndKeysWithinTheRange) {
  UpDownDialog dlg;
  ASSERT_TRUE(dlg.Create(kUpDownDialog));
  dlg.ShowWindow(SW_SHOW);
  uitest::Pump();
  const SIZE base = DialogBaseUnits(u"System", 8);
  int row = 0;
  for (const UpDownKind& k : kUpDownKinds) {
    SCOPED_TRACE(k.name);
    CWnd* edit = dlg.GetDlgItem(k.edit);
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(k.spin));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(spin, nullptr);
    const bool setsInt = k.style & UDS_SETBUDDYINT;
    const bool keys = k.style & UDS_ARROWKEYS;

    // The buddy: the control before it, or the one the program names.
    if (k.style & UDS_AUTOBUDDY) {
      EXPECT_EQ(spin->GetBuddy(), edit);
    } else {
      EXPECT_EQ(spin->GetBuddy(), nullptr);
      spin->SetBuddy(edit);
      EXPECT_EQ(spin->GetBuddy(), edit);
    }

    // Right-aligned, it stands at the buddy's right end, as tall as the
    // buddy, which gives up its width; otherwise it stays where it was put.
    CRect e, s;
    edit->GetWindowRect(&e);
    spin->GetWindowRect(&s);
    const RECT editPx = MapDialogUnits(RECT{kEditX, RowY(row), kEditX + kEditW, RowY(row) + kEditH}, base);
    const RECT spinPx = MapDialogUnits(RECT{kSpinX, RowY(row) - 2, kSpinX + kSpinW, RowY(row) - 2 + kSpinH}, base);
    if (k.style & UDS_ALIGNRIGHT) {
      EXPECT_EQ(s.left, e.right);
      EXPECT_EQ(s.top, e.top);
      EXPECT_EQ(s.Height(), e.Height());
      EXPECT_EQ(e.Width() + s.Width(), editPx.right - editPx.left);
      EXPECT_EQ(s.Width(), spinPx.right - spinPx.left);
    } else {
      EXPECT_EQ(s.Width(), spinPx.right - spinPx.left);
      EXPECT_EQ(s.Height(), spinPx.bottom - spinPx.top);
      EXPECT_EQ(e.Width(), editPx.right - editPx.left);
    }

    // The dialog's set-up: the range, then the value its data exchange shows.
    spin->SetRange(1, 100);
    edit->SetWindowText(u"12");
    dlg.deltas = 0;
    for (int i = 0; i < 3; ++i) TapArrow(spin, true);
    EXPECT_EQ(dlg.deltas, 3);
    // Without a buddy that shows it, the position starts from its own 0.
    EXPECT_EQ(Text(edit), CString(setsInt ? u"15" : u"12"));
    EXPECT_EQ(spin->GetPos(), setsInt ? 15 : 3);
    ASSERT_FALSE(dlg.scrolledTo.empty());
    EXPECT_EQ(dlg.scrolledTo.back(), spin->GetPos());

    // A typed value is where the next step starts.
    TypeInto(edit, "20");
    TapArrow(spin, true);
    EXPECT_EQ(Text(edit), CString(setsInt ? u"21" : u"20"));
    EXPECT_EQ(spin->GetPos(), setsInt ? 21 : 4);
    TapArrow(spin, false);
    EXPECT_EQ(spin->GetPos(), setsInt ? 20 : 3);

    // The buddy's arrow keys step it when the style says so, and otherwise
    // stay the box's own.
    const int before = spin->GetPos();
    QTest::keyClick(edit->GetWidget(), Qt::Key_Up);
    EXPECT_EQ(spin->GetPos(), keys ? before + 1 : before);
    QTest::keyClick(edit->GetWidget(), Qt::Key_Down);
    QTest::keyClick(edit->GetWidget(), Qt::Key_Down);
    EXPECT_EQ(spin->GetPos(), keys ? before - 1 : before);
    if (setsInt) EXPECT_EQ(Text(edit), CString(std::to_string(spin->GetPos()).c_str()));

    // Held at the range's ends.
    spin->SetPos(99);
    for (int i = 0; i < 3; ++i) TapArrow(spin, true);
    EXPECT_EQ(spin->GetPos(), 100);
    spin->SetPos(2);
    for (int i = 0; i < 3; ++i) TapArrow(spin, false);
    EXPECT_EQ(spin->GetPos(), 1);
    if (setsInt) EXPECT_EQ(Text(edit), CString(u"1"));
    // A typed value outside the range is not taken: the step goes on from
    // the last position.
    if (setsInt) {
      TypeInto(edit, "150");
      TapArrow(spin, true);
      EXPECT_EQ(Text(edit), CString(u"2"));
    }
    ++row;
  }
  uitest::SaveScreenshot(dlg.GetWidget(), "up_down_" + std::to_string(GetParam().cx));
  dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Screens, UpDown, ::testing::Values(SIZE{480, 640}, SIZE{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.cx); });

}  // namespace
