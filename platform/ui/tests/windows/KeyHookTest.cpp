// The keyboard hook over the program's windows: it sees each key of any of
// them first, with the device codes of the key table; a key it swallows
// reaches no window, a key it passes on reaches the focused control; hooks
// chain newest first and an unhooked one is no longer asked.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <vector>

#include "platform/KeyHook.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

class CKeyEdit : public CEdit {
 public:
  std::vector<UINT> downs;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    downs.push_back(key);
    CEdit::OnKeyDown(key, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

struct Seen {
  UINT message;
  DWORD vk;
  DWORD scan;
  DWORD flags;
};
std::vector<Seen> g_seen;
std::vector<int> g_order;
HHOOK g_first = nullptr;

// Swallows the device's function keys, as the main program's hook does.
LRESULT Swallowing(int code, WPARAM wParam, LPARAM lParam) {
  const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  g_order.push_back(1);
  g_seen.push_back(Seen{static_cast<UINT>(wParam), k->vkCode, k->scanCode, k->flags});
  if (k->vkCode >= 112 && k->vkCode <= 115) return 1;
  return CallNextHookEx(g_first, code, wParam, lParam);
}
LRESULT Newer(int code, WPARAM wParam, LPARAM lParam) {
  g_order.push_back(2);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class KeyHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    g_seen.clear();
    g_order.clear();
    ASSERT_TRUE(dialog_.CreateEx(0, nullptr, u"keys", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 150, 40}, &dialog_, 1));
    dialog_.SetActiveWindow();
    edit_.SetFocus();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &edit_; }));
  }
  void TearDown() override {
    if (g_first) UnhookWindowsHookEx(g_first);
    g_first = nullptr;
    dialog_.DestroyWindow();
  }
  QWindow* Window() { return dialog_.GetWidget()->window()->windowHandle(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyPress(Window(), key, mods);
    QTest::keyRelease(Window(), key, mods);
  }
  CWnd dialog_;
  CKeyEdit edit_;
};

TEST_F(KeyHookTest, TheTableOfLinuxKeys) {
  const struct {
    int qt;
    DWORD vk;
    DWORD scan;
  } rows[] = {{Qt::Key_F1, 112, 0x3B}, {Qt::Key_F2, 113, 0x3C}, {Qt::Key_F3, 114, 0x3D}, {Qt::Key_F4, 115, 0x3E},
              {Qt::Key_F9, 193, 0},    {Qt::Key_F10, 194, 0},   {Qt::Key_F11, 195, 0},   {Qt::Key_F12, 196, 0},
              {Qt::Key_Super_L, 91, 77}};
  for (const auto& r : rows) {
    DWORD vk = 0, scan = 0;
    ASSERT_TRUE(platform::DeviceKeyOf(r.qt, &vk, &scan)) << r.qt;
    EXPECT_EQ(vk, r.vk);
    EXPECT_EQ(scan, r.scan);
  }
  EXPECT_FALSE(platform::DeviceKeyOf(Qt::Key_F5, nullptr, nullptr));
  EXPECT_FALSE(platform::DeviceKeyOf(Qt::Key_A, nullptr, nullptr));
}

TEST_F(KeyHookTest, ASwallowedKeyNeverReachesTheFocusedEditOthersDo) {
  g_first = SetWindowsHookExW(WH_KEYBOARD_LL, Swallowing, nullptr, 0);
  ASSERT_NE(g_first, nullptr);
  Key(Qt::Key_F1);
  Key(Qt::Key_A);
  Key(Qt::Key_F9);
  uitest::Pump(20);
  // Each press and release once, in order, with the table's codes.
  ASSERT_EQ(g_seen.size(), 6u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(g_seen[0].vk, 112u);
  EXPECT_EQ(g_seen[0].scan, 0x3Bu);
  EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(g_seen[1].flags & LLKHF_UP, LLKHF_UP);
  EXPECT_EQ(g_seen[2].vk, static_cast<DWORD>('A'));
  EXPECT_EQ(g_seen[4].vk, 193u);
  // F1 was swallowed; A and the application key went on to the edit.
  EXPECT_EQ(edit_.downs, (std::vector<UINT>{'A', 193}));
  CString text;
  edit_.GetWindowText(text);
  EXPECT_EQ(text, CString(u"a"));
  // Alt held: the system variants.
  g_seen.clear();
  Key(Qt::Key_B, Qt::AltModifier);
  std::vector<UINT> messagesOfB;
  for (const Seen& s : g_seen)
    if (s.vk == 'B') messagesOfB.push_back(s.message);
  EXPECT_EQ(messagesOfB, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}));
  // Unhooked: F1 reaches the edit.
  ASSERT_TRUE(UnhookWindowsHookEx(g_first));
  EXPECT_FALSE(UnhookWindowsHookEx(g_first)) << "a hook is removed once";
  g_first = nullptr;
  g_seen.clear();
  edit_.downs.clear();
  Key(Qt::Key_F1);
  uitest::Pump(20);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(edit_.downs, (std::vector<UINT>{112}));
}

TEST_F(KeyHookTest, HooksChainNewestFirst) {
  g_first = SetWindowsHookExW(WH_KEYBOARD_LL, Swallowing, nullptr, 0);
  HHOOK newer = SetWindowsHookExW(WH_KEYBOARD_LL, Newer, nullptr, 0);
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(SetWindowsHookExW(13, Newer, nullptr, 0), nullptr) << "only the low-level keyboard hook";
  Key(Qt::Key_F2);
  uitest::Pump(20);
  EXPECT_EQ(g_order, (std::vector<int>{2, 1, 2, 1}));
  EXPECT_TRUE(edit_.downs.empty()) << "the older hook's answer stands";
  EXPECT_TRUE(UnhookWindowsHookEx(newer));
}

}  // namespace
