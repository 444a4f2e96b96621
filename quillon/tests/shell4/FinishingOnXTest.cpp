// Finishing a session on the running program under Xvfb at both controller
// screens, driven with real clicks: in a new project with the receiver
// connected, the export's message box reads in Chinese and, once it closes,
// the export dialog takes the keys typed next (Escape closes it); the point
// entry opens with its name box focused, and a tap on that box opens the
// keyboard; the command bar's close button ends the program with status 0
// and leaves a data file that the sqlite3 shell finds sound.
#include <gtest/gtest.h>

#include <string>

#include "XProgramSupport.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"

namespace {

namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;

class FinishingOnX : public xprogram::XProgramTest {};

TEST_P(FinishingOnX, ExportBoxPointEntryAndTheCloseButton) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const std::string& size = size_;
  const auto close = BarButton("commandbarclose");
  ASSERT_TRUE(close) << "no close button on the command bar: " << Now().raw;
  x_->Screenshot("finishing_x_bar_" + size);

  // ---- 项目 → 数据文件: the export, into a file named on the keyboard.
  OpenBarPopup(1, "项目");
  Tap(MenuItem("数据文件"));
  const auto exportOk = Control("数据输出", IDOK);
  ASSERT_TRUE(exportOk) << "no export dialog: " << Now().raw;
  Tap(exportOk);
  ASSERT_TRUE(Control("确定", IDC_FILE_NAME)) << "no file chooser: " << Now().raw;
  const auto folder = Wait([&](const Item& i) { return i.kind == 'I' && i.id == IDC_DIR_TREE; });
  ASSERT_TRUE(folder) << "no folder in the chooser: " << Now().raw;
  Tap(folder);
  ASSERT_TRUE(TypeInto(Control("确定", IDC_FILE_NAME), "out")) << Now().raw;
  Tap(Control("确定", IDOK));
  // The box: its text, its one button in the device's language.
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Window("Prompt") != 0; }, 30000)) << "no message box: " << Now().raw;
  const Screen boxShown = Now();
  const int box = boxShown.Window("Prompt");
  EXPECT_NE(boxShown.raw.find("\nL " + std::to_string(box) + " 输出文件完成!\n"), std::string::npos) << boxShown.raw;
  const Item* ok = boxShown.Find([&](const Item& i) { return i.kind == 'B' && i.window == box && i.shown; });
  ASSERT_NE(ok, nullptr) << boxShown.raw;
  EXPECT_EQ(ok->text, "确定");
  x_->Screenshot("finishing_x_box_" + size);
  x_->Click(ok->cx(), ok->cy());
  ASSERT_TRUE(Gone("Prompt")) << Now().raw;
  // The keys typed next reach the export dialog: Escape is its Cancel.
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Active("数据输出"); }, 5000))
      << "the export dialog is not active again: " << Now().raw;
  x_->Key("Escape");
  EXPECT_TRUE(Gone("数据输出", 10000)) << "the key typed after the box did not reach the dialog: " << Now().raw;

  // ---- 键入 → 坐标点库 → 增加: the point entry, its name box focused.
  OpenBarPopup(7, "键入");
  Tap(MenuItem("坐标点库"));
  Tap(Control("坐标点库", 1062));
  const auto name = Control("坐标输入", 1006);
  ASSERT_TRUE(name) << "no point entry: " << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return Now().raw.find("\nK 1006 ") != std::string::npos; }, 10000))
      << "the name box does not have the focus: " << Now().raw;
  x_->Screenshot("finishing_x_entry_" + size);
  Tap(name);
  EXPECT_TRUE(pt::PollUntil([&] { return Now().Active("Help"); }, 10000))
      << "a tap on the focused name box opened no keyboard: " << Now().raw;
  x_->Screenshot("finishing_x_entry_keyboard_" + size);
  Tap(Control("Help", IDCANCEL));
  ASSERT_TRUE(Gone("Help")) << Now().raw;
  Tap(Control("坐标输入", IDCANCEL));
  ASSERT_TRUE(Gone("坐标输入")) << Now().raw;
  Tap(Control("坐标点库", IDCANCEL));
  ASSERT_TRUE(Gone("坐标点库")) << Now().raw;

  // ---- The close button: the program ends in order.
  Tap(BarButton("commandbarclose"));
  EXPECT_EQ(x_->WaitProgram(30000), 0) << Out() << Now().raw;
  program_ = -1;
  EXPECT_EQ(xprogram::Sql(data_, "PRAGMA integrity_check;"), "ok");
  EXPECT_EQ(xprogram::Sql(data_, "select count(*) from Point;"), "0");
}

INSTANTIATE_TEST_SUITE_P(Screens, FinishingOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
