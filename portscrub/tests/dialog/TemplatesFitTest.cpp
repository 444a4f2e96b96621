// Every dialog template of the program at both screens of the controller:
// each control a user has to reach lies within its parent's client area and
// under no other button.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/DialogFit.h"
#include "platform/ui.h"
#include "res/PortscrubDialogs.h"

TEST(PortscrubTemplatesFit, EveryTemplateFitsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("portscrub");
  RegisterPortscrubDialogs();
  // The landscape template is laid out only on a screen wider than tall.
  EXPECT_FALSE(platform::RegisteredDialogTemplates().empty());
  for (const std::string& fault : platform::testing::FitFaultsAtBothScreens({}, {IDD_PORTSCRUB_DIALOG_WIDE}))
    ADD_FAILURE() << fault;
}
