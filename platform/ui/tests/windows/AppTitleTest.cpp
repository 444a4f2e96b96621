// The application's title where the framework shows it: as the caption of
// the boxes the framework opens without one, and as the main window's title,
// taken from the document template's string.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/StringTable.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

using platform::testing::MessageBoxRecorder;

class CTitleDoc : public CDocument {
  DECLARE_DYNCREATE(CTitleDoc)
};
IMPLEMENT_DYNCREATE(CTitleDoc, CDocument)

class CTitleView : public CView {
  DECLARE_DYNCREATE(CTitleView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTitleView, CView)

class CTitleFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTitleFrame)
};
IMPLEMENT_DYNCREATE(CTitleFrame, CFrameWnd)

class CTitleApp : public CWinApp {
 public:
  explicit CTitleApp(const char16_t* name) : CWinApp(name) {}
};

constexpr UINT kTitleTemplate = 702;
constexpr UINT kTitleText = 703;

TEST(AppTitle, FrameworkBoxesTakeTheApplicationTitleAsCaption) {
  uitest::EnsureApp();
  platform::RegisterStringTable(LANG_ZH_CN, {{kTitleText, u"频率超出范围"}});
  MessageBoxRecorder boxes;
  {
    CTitleApp app(u"Lexicor");
    AfxMessageBox(u"打开失败", MB_OK);
    AfxMessageBox(kTitleText, MB_YESNO);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    host.MessageBox(u"组号不能为空.");
    // A caption given is kept; the window system's own box without one
    // says "Error".
    host.MessageBox(u"x", u"提示");
    ::MessageBox(nullptr, u"y", nullptr, MB_OK);
    host.DestroyWindow();
  }
  // Without an application object the framework has no title to give.
  AfxMessageBox(u"z");
  ASSERT_EQ(boxes.Shown().size(), 6u);
  const char16_t* expected[] = {u"Lexicor", u"Lexicor", u"Lexicor", u"提示", u"Error", u"Error"};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes.Shown()[i].caption, CString(expected[i]));
  }
  EXPECT_EQ(boxes.Shown()[1].text, CString(u"频率超出范围"));
}

// The template string holds the title, the document name and the file
// types, parted by line ends; the window shows only the first part.
TEST(AppTitle, TheMainWindowShowsTheTemplateStringsFirstPart) {
  uitest::EnsureApp();
  platform::RegisterStringTable(LANG_ZH_CN,
                                {{kTitleTemplate, u"Lexicor\n\nLexicor\n\n\nLexicor.Document\nLexicor.Document"}});
  CTitleApp app(u"Lexicor");
  app.AddDocTemplate(new CSingleDocTemplate(kTitleTemplate, RUNTIME_CLASS(CTitleDoc), RUNTIME_CLASS(CTitleFrame),
                                            RUNTIME_CLASS(CTitleView)));
  CCommandLineInfo cmd;
  app.ParseCommandLine(cmd);
  ASSERT_TRUE(app.ProcessShellCommand(cmd));
  CWnd* frame = AfxGetMainWnd();
  ASSERT_NE(frame, nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Lexicor"));
  EXPECT_EQ(frame->GetWidget()->windowTitle(), QStringLiteral("Lexicor"));
  frame->DestroyWindow();
  // The frame's end asks the loop to quit; take that message out again.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
