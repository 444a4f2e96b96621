// A program's main window for the dialog tests: up, active and the
// application's main window, as a program has it before it opens dialogs.
#pragma once

#include <gtest/gtest.h>

#include "dialogs/Templates.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace uitest {

class MainWindowTest : public ::testing::Test {
 protected:
  explicit MainWindowTest(const char16_t* appName) : app_(appName) {}

  void SetUp() override {
    EnsureApp();
    RegisterTestTemplates();
    ASSERT_TRUE(main_.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0));
    app_.m_pMainWnd = &main_;
    main_.SetActiveWindow();
    ASSERT_TRUE(PumpUntil([&] { return CWnd::GetActiveWindow() == &main_; }));
  }
  void TearDown() override {
    app_.m_pMainWnd = nullptr;
    main_.DestroyWindow();
  }

  CWinApp app_;
  CWnd main_;
};

}  // namespace uitest
