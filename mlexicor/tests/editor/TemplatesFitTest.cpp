// Every dialog template of the program at both screens of the controller:
// each control a user has to reach lies within its parent's client area and
// under no other button, and every text and list face shows whole.
#include <gtest/gtest.h>

#include <memory>

#include "EntityAttribute.h"
#include "EntityAttributeStepRelationshipMenuDlg.h"
#include "MainFrame.h"
#include "platform/DialogDriver.h"
#include "platform/DialogFit.h"
#include "platform/ui.h"
#include "res/LexicorResource.h"

namespace {

// The dialogs whose classes fill their lists as they open, as the program
// makes them: a cascading menu with an entry at each of its levels.
std::vector<platform::testing::DialogOpening> OpeningsOfLexicor() {
  auto make = [](auto build) { return std::function<std::unique_ptr<CDialog>()>(build); };
  return {
      {IDD_ATTRIBUTE_STEP_MENU, make([] {
         auto d = std::make_unique<CEntityAttributeStepRelationshipMenuDlg>();
         auto& a = static_cast<CEntityAttribute_StepRelationShipMenu&>(d->WorkingCopy());
         a.arrItems.Add({u"", u"电杆", 1});
         a.arrItems.Add({u"电杆", u"水泥杆", 2});
         a.arrItems.Add({u"水泥杆", u"圆形", 3});
         a.arrItems.Add({u"圆形", u"直线", 4});
         a.arrItems.Add({u"直线", u"单回", 5});
         a.nTotalStep = 5;
         return d;
       })},
  };
}

}  // namespace

TEST(LexicorTemplatesFit, EveryTemplateFitsAtBothScreens) {
  platform::testing::EnsureDialogApp();
  platform::testing::UseProgramResources("mlexicor");
  RegisterLexicorResources();
  EXPECT_FALSE(platform::RegisteredDialogTemplates().empty());
  CMainFrame frame;  // the dictionary the dialogs reach
  for (const std::string& fault : platform::testing::FitFaultsAtBothScreens({}, {}, {}, OpeningsOfLexicor()))
    ADD_FAILURE() << fault;
}
