// The pen's walk over the program's dialogs on a real X server with real
// taps (xdotool), at both screens: every box of the table's dialogs opens the
// program's keyboard on a tap and shows what was typed on it by taps.
#include <gtest/gtest.h>

#include <cstdlib>

#include "KeyWalk.h"
#include "platform/ChildWalkOnX.h"
#include "platform/InputPanel.h"
#include "platform/testing/Child.h"
#include "support/UiHarness.h"

namespace {

namespace pt = platform::testing;

TEST_CHILD(quillon_key_walk) {
  if (argc != 3) return 2;
  uitest::EnsureApp(std::atoi(argv[1]), std::atoi(argv[2]));
  platform::SetOwnKeyboard(true);
  pt::XPen pen;
  if (!pen.ok()) {
    pt::PrintChildWalkReport("BOXES", 0, {"xdotool does not start"});
    return 0;
  }
  keywalk::SetPen([&pen](const QPoint& at) {
    pen.Tap(at.x(), at.y());
    return true;
  });
  const keywalk::Walk walk = keywalk::WalkTable();
  pt::PrintChildWalkReport("BOXES", walk.boxes, walk.faults);
  return 0;
}

TEST(KeyWalkOnX, EveryBoxOfEveryDialogTakesTypingByRealTapsAtBothScreens) {
  uitest::EnsureApp();
  const pt::ChildWalkReport report = pt::RunChildWalkOnXAtBothScreens("quillon_key_walk", "BOXES", 900000);
  EXPECT_GT(report.count, 0);
  for (const std::string& fault : report.faults) ADD_FAILURE() << fault;
}

}  // namespace
