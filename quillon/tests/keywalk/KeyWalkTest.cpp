// Every box of the program's dialogs, as the program builds them with its
// own keyboard on, takes a character typed by taps, at both screens: the
// table's dialogs are walked with the window system's pen, and every
// template that holds a box to type into is walked by an entry of the table
// or left out with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "KeyWalk.h"
#include "platform/InputPanel.h"
#include "shell/FrameServices.h"
#include "support/UiHarness.h"

namespace {

class KeyWalkTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    platform::SetOwnKeyboard(true);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(KeyWalkTest, EveryBoxOfEveryDialogTakesTypingByTaps) {
  keywalk::SetPen(keywalk::WindowSystemTap);
  // KEYWALK_ONLY=<part of a name> walks those entries alone.
  const char* only = std::getenv("KEYWALK_ONLY");
  const keywalk::Walk walk = keywalk::WalkTable(only ? only : "");
  EXPECT_GT(walk.boxes, 0);
  for (const std::string& fault : walk.faults)
    ADD_FAILURE() << fault << " at " << GetParam().first << "x" << GetParam().second;
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyWalkTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A template with a box to type into that no entry walks would be a dialog
// no one checked; one left out says why.
TEST(KeyWalkCoverage, EveryTemplateWithABoxIsWalkedOrLeftOutWithItsReason) {
  uitest::EnsureApp();
  std::set<UINT> covered;
  for (const keywalk::Entry& e : keywalk::Entries()) covered.insert(e.templates.begin(), e.templates.end());
  for (const keywalk::LeftOut& l : keywalk::LeftOuts()) {
    EXPECT_TRUE(l.reason && *l.reason) << "template " << l.templateId << " is left out without a reason";
    EXPECT_FALSE(covered.count(l.templateId)) << "template " << l.templateId << " is both walked and left out";
    covered.insert(l.templateId);
  }
  for (UINT id : keywalk::TemplatesWithBoxes()) EXPECT_TRUE(covered.count(id)) << "no entry walks template " << id;
}

}  // namespace
