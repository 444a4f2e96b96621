// The editor started as its application starts it: the main window's title
// is the application title "Lexicor", not the document template's string,
// and the framework's message boxes say "Lexicor" too.
#include <gtest/gtest.h>

#include <QWidget>

#include "LexicorApp.h"
#include "MainFrame.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/EditorHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

TEST(LexicorTitle, MainWindowAndFrameworkBoxesShowTheApplicationTitle) {
  edtest::EnsureApp();
  MessageBoxRecorder boxes;
  CLexicorApp app;
  ASSERT_TRUE(app.InitInstance());
  CWnd* main = AfxGetMainWnd();
  ASSERT_NE(main, nullptr);
  CString title;
  main->GetWindowText(title);
  EXPECT_EQ(title, LexicorTitle());
  EXPECT_EQ(title, CString(u"Lexicor"));
  EXPECT_EQ(main->GetWidget()->windowTitle(), QStringLiteral("Lexicor"));
  AfxMessageBox(u"打开数据字典文件失败，请检查！");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Lexicor"));
  main->DestroyWindow();
  // The frame's end asks the loop to quit; take that message out again.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
