// Every dialog template of the program at both screens of the controller:
// each control a user has to reach lies within its parent's client area and
// under no other button.
#include <gtest/gtest.h>

#include "platform/DialogDriver.h"
#include "platform/DialogFit.h"
#include "platform/ui.h"
#include "res/LexicorResource.h"

TEST(LexicorTemplatesFit, EveryTemplateFitsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("mlexicor");
  RegisterLexicorResources();
  EXPECT_FALSE(platform::RegisteredDialogTemplates().empty());
  for (const std::string& fault : platform::testing::FitFaultsAtBothScreens()) ADD_FAILURE() << fault;
}
