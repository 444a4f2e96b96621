// Every edit box of every dialog template of the program, at both screens,
// takes a typed 7 by taps alone: built bare, as the template walk builds
// them, the boxes are the platform's own, and the shell's input panel types
// into them. Where the program's own keyboard serves (its boxes bound to
// it, as its start-up says), the shell offers no input-panel button at all.
#include <gtest/gtest.h>

#include <QTimer>

#include "FitSetUp.h"
#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/InputPanel.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "res/ChooserDialogs.h"
#include "shell/FrameServices.h"

namespace {

namespace pt = platform::testing;

class EditWalkTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() { fittest::SetUpProgramFit(); }
  void TearDown() override {
    platform::SetOwnKeyboard(false);
    platform::SetScreenSize(480, 640);
    FillScreenMetrics(480, 640);
  }
};

TEST_P(EditWalkTest, EveryEditBoxOfEveryTemplateTakesTypingByTaps) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  const pt::EditWalk walk = pt::WalkEditBoxes("7");
  EXPECT_GE(walk.boxes, 200);
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault << " at " << w << "x" << h;
}

// The file chooser's name box opens the program's keyboard: with the
// program's word that it has its own, neither the chooser nor the keyboard
// in front of it shows the shell's button; without it, the chooser does.
TEST_P(EditWalkTest, WhereTheProgramsKeyboardServesTheShellOffersNoButton) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  SHInitExtraControls();
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own keyboard" : "no keyboard of its own");
    platform::SetOwnKeyboard(own);
    CSelectFileDlg chooser(nullptr);
    chooser.SetSaveMode(TRUE);
    bool withChooser = false, keyboardSeen = false, withKeyboard = false;
    pt::RunModal(chooser, [&] {
      pt::PumpUiUntil([&] { return CWnd::GetActiveWindow() == &chooser; }, 2000);
      withChooser = pt::PumpUiUntil([] { return platform::InputPanelButtonShown(); }, 200);
      // The keyboard runs inside the tap: a watch looks at it and closes it.
      QTimer watch;
      int ticks = 0;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* keyboard = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow());
        if (!keyboard || !keyboard->IsWindowVisible()) return;
        keyboardSeen = true;
        withKeyboard = withKeyboard || platform::InputPanelButtonShown();
        if (++ticks == 20) keyboard->EndDialog(IDCANCEL);
      });
      watch.start(5);
      pt::TapCentre(chooser.GetDlgItem(IDC_FILE_NAME)->GetWidget());
      watch.stop();
      chooser.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(withChooser, !own) << "the shell's button with the chooser in front";
    if (own) {
      EXPECT_TRUE(keyboardSeen) << "a tap on the name box opened no keyboard";
      EXPECT_FALSE(withKeyboard) << "the shell's button over the program's keyboard";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EditWalkTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
