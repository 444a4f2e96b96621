#include <gtest/gtest.h>

#include <atomic>

#include "platform/afx.h"
#include "platform/testing/Pump.h"

using platform::testing::PumpUntil;

extern "C" HWND WindowLibCreate();
extern "C" void WindowLibDestroy();
extern "C" void SenderLibSend(HWND, UINT, WPARAM, LPARAM, std::atomic<LRESULT>*, std::atomic<bool>*);
extern "C" void SenderLibJoin();

// The platform's window registry and queues exist once in a process: a window
// registered through one shared library is reached from another library's
// thread, and the send is served on the thread that owns the window.
TEST(SharedPlatform, WindowOfOneLibraryReceivesSendFromAnotherLibrarysThread) {
  HWND hwnd = WindowLibCreate();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(IsWindow(hwnd)) << "the program does not see the library's window";
  std::atomic<LRESULT> result{0};
  std::atomic<bool> sawWindow{false};
  SenderLibSend(hwnd, WM_USER + 7, 42, 7, &result, &sawWindow);
  EXPECT_TRUE(PumpUntil([&] { return result.load() != 0; }, 5000)) << "the send never arrived";
  SenderLibJoin();
  EXPECT_TRUE(sawWindow.load()) << "the sending library does not see the window";
  EXPECT_EQ(result.load(), 42007);
  WindowLibDestroy();
  EXPECT_FALSE(IsWindow(hwnd));
}
