// The editor's pop-ups as a pen user meets them at both screens: every menu
// it registers, opened where programs open theirs, and its own two as it
// opens them, 文件 from the command bar at the top of the main window and the
// attribute kinds from 新建属性 in the attribute list. Every row lies on the
// screen or is brought there by the pop-up's arrow rows and is chosen by a
// tap, and a tap outside the pop-up or on what opened it closes it without
// a command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <memory>

#include "AttributeDlg.h"
#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "platform/MenuWalk.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

namespace {

using platform::testing::MenuOpening;

const std::pair<int, int> kMenuScreens[] = {{480, 640}, {240, 320}};

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

void ExpectNoFaults(const std::vector<std::string>& faults) {
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(LexicorMenus, EveryRegisteredPopupAtBothScreens) {
  edtest::EnsureApp();
  EXPECT_NE(platform::FindMenuTemplate(IDR_MAINFRAME), nullptr);
  EXPECT_NE(platform::FindMenuTemplate(IDR_ATTRIBUTE_KINDS), nullptr);
  for (const auto& [w, h] : kMenuScreens) {
    edtest::EnsureApp(w, h);
    for (const std::string& fault : platform::testing::WalkMenuTemplates())
      ADD_FAILURE() << SizeText(w, h) << ": " << fault;
  }
  edtest::EnsureApp();
}

TEST(LexicorMenus, TheFileMenuAndTheAttributeKindsAsTheEditorOpensThem) {
  for (const auto& screen : kMenuScreens) {
    const int w = screen.first, h = screen.second;
    edtest::EnsureApp(w, h);
    // The program as its application starts it: template, frame, view.
    auto docs = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CLexicorDoc),
                                                     RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CLexicorView));
    docs->OpenDocumentFile(nullptr);
    CMainFrame* frame = g_pMainFrame;
    ASSERT_NE(frame, nullptr);
    auto* file = frame->m_wndCommandBar.GetWidget()->findChild<QAbstractButton*>(QStringLiteral("commandbar0"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(edtest::PumpUntil([&] { return file->isVisible(); }));
    MenuOpening o;
    o.name = "文件 at " + SizeText(w, h);
    const QPoint at = file->mapToGlobal(QPoint(0, 0));
    o.owner = RECT{at.x(), at.y(), at.x() + file->width(), at.y() + file->height()};
    o.open = [file] { QTest::mouseClick(file, Qt::LeftButton); };
    ExpectNoFaults(platform::testing::WalkMenu(o));

    // 新建属性 in the attribute list of a feature.
    auto feature = std::make_shared<CEntity>();
    feature->strName = u"pole";
    frame->m_EntityDictionary.Add(feature);
    platform::testing::TempDir dir;
    const CString path = CString::FromUtf8((dir.path() / "menus.xdic").string());
    ASSERT_TRUE(frame->m_EntityDictionary.Save(path));
    CAttributeDlg dlg;
    dlg.m_nEntityIndex = 0;
    dlg.m_strFilePath = path;
    edtest::RunModal(dlg, [&] {
      CWnd* button = dlg.GetDlgItem(IDC_NEW_ATTRIBUTE);
      ASSERT_NE(button, nullptr);
      MenuOpening kinds;
      kinds.name = "新建属性 at " + SizeText(w, h);
      button->GetWindowRect(&kinds.owner);
      kinds.open = [button] { QTest::mouseClick(button->GetWidget(), Qt::LeftButton); };
      ExpectNoFaults(platform::testing::WalkMenu(kinds));
      edtest::Click(&dlg, IDCANCEL);
    });
    frame->DestroyWindow();
  }
  edtest::EnsureApp();
}

}  // namespace
