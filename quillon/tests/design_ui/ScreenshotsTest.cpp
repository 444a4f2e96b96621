// Every design dialog from its template at both screen sizes: a screenshot,
// and every control inside the dialog's client area.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Harness.h"
#include "coordsys/InputCoordinateDlg.h"
#include "design/InputCircleMode1Dlg.h"
#include "design/InputCurveDlg.h"
#include "design/InputCurveExportDlg.h"
#include "design/InputCurveMapDlg.h"
#include "design/InputCurveNewCircleDlg.h"
#include "design/InputCurveNewCircleModeDlg.h"
#include "design/InputCurveNewCurveDlg.h"
#include "design/InputCurveNewElementDlg.h"
#include "design/InputCurveNewLineDlg.h"
#include "design/InputCurveNewReferenceDlg.h"
#include "design/InputGeologyLibraryDlg.h"
#include "design/InputGeologyLibraryNewDlg.h"
#include "design/InputGeologyLibraryOptionDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputLineLibraryImportDlg.h"
#include "design/InputLineLibraryNewDlg.h"
#include "design/InputLineLibraryOptionDlg.h"
#include "design/InputRoadLibraryDlg.h"
#include "design/InputRoadLibraryNewAddStakeDlg.h"
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"
#include "design/InputRoadLibraryNewCrossPointDlg.h"
#include "design/InputRoadLibraryNewElementAddDlg.h"
#include "design/InputRoadLibraryNewElementDlg.h"
#include "design/InputRoadLibraryNewExportDlg.h"
#include "design/InputRoadLibraryNewLineElementDlg.h"
#include "design/InputRoadMapDlg.h"
#include "design/InputTowerLibraryDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "design/InputVerCurveDlg.h"
#include "design/InputVerCurveLibraryNewAddDlg.h"
#include "design/InputVerCurveLibraryNewCheckDlg.h"
#include "design/InputVerCurveLibraryNewDlg.h"
#include "design/InputVerCurveMapDlg.h"
#include "stakeout/WorkStakeoutGeologyLineSettingDlg.h"

namespace {

// A screenshot prefix and a factory, so each dialog is built fresh when its turn comes.
struct Entry {
  const char* name;
  std::function<std::unique_ptr<CDialog>()> make;
};

// Wraps a default-constructible CDialog subclass T in an owning factory.
template <class T>
Entry E(const char* name) {
  return {name, [] { return std::unique_ptr<CDialog>(new T); }};
}

// The parameter is the screen's width and height.
class Screens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Screens, EveryDialogFitsAndIsShot) {
  dui::EnsureApp();
  dui::UseScreen(GetParam().first, GetParam().second);
  // The entries run in order; each name is the prefix of that dialog's screenshot file.
  const Entry entries[] = {
      E<CInputCurveNewLineDlg>("30214"),
      E<CInputCurveNewCircleDlg>("30215"),
      E<CInputCurveNewCurveDlg>("30216"),
      E<CInputCurveExportDlg>("30217"),
      E<CInputCurveNewReferenceDlg>("30219"),
      E<CInputCurveMapDlg>("30221"),
      E<CInputCurveNewCircleModeDlg>("30377"),
      E<CInputCircleMode1Dlg>("30378"),
      E<CInputCurveDlg>("132"),
      E<CInputLineLibraryDlg>("246"),
      E<CInputLineLibraryNewDlg>("30077"),
      E<CInputLineLibraryImportDlg>("30169"),
      E<CInputLineLibraryOptionDlg>("30170"),
      E<CInputTowerLibraryDlg>("30326"),
      E<CInputTowerLibrary_CalculateDlg>("30327"),
      E<CInputGeologyLibraryDlg>("30346"),
      E<CInputGeologyLibraryNewDlg>("30347"),
      E<CInputGeologyLibraryOptionDlg>("30348"),
      E<CWorkStakeoutGeologyLineSettingDlg>("30349"),
      E<CInputVerCurveDlg>("30352"),
      E<CInputVerCurveLibraryNewDlg>("30353"),
      E<CInputVerCurveLibraryNewAddDlg>("30354"),
      E<CInputVerCurveLibraryNewCheckDlg>("30355"),
      E<CInputVerCurveMapDlg>("30356"),
      E<CInputCoordinateDlg>("30168"),
      E<CInputCurveNewElementDlg>("30375"),
      E<CInputRoadLibraryNewLineElementDlg>("30376"),
      E<CInputRoadLibraryDlg>("30196"),
      E<CInputRoadLibraryNewElementDlg>("30198"),
      E<CInputRoadLibraryNewCrossPointDlg>("30199"),
      E<CInputRoadLibraryNewCrossPointAddDlg>("30200"),
      E<CInputRoadLibraryNewElementAddLineDlg>("30202"),
      E<CInputRoadLibraryNewElementAddCurveDlg>("30203"),
      E<CInputRoadLibraryNewElementAddSpiralDlg>("30204"),
      E<CInputRoadLibraryNewAddStakeDlg>("30206"),
      E<CInputRoadMapDlg>("30205"),
      E<CInputRoadLibraryNewExportDlg>("30207"),
  };
  for (const Entry& e : entries) {
    std::unique_ptr<CDialog> dlg = e.make();
    // The callback runs while the dialog is up and closes it with IDCANCEL; the loop then checks
    // that IDCANCEL came back.
    const INT_PTR r = dui::RunModal(*dlg, [&] {
      // Gives e.g. "30205_240" for the small screen.
      std::string name = e.name;
      name += "_";
      name += std::to_string(GetParam().first);
      dui::SaveScreenshot(dlg.get(), name);
      CRect client;
      dlg->GetClientRect(&client);
      // Walks only direct children, from GW_CHILD along GW_HWNDNEXT; hidden ones are skipped.
      for (CWnd* c = dlg->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        if (!c->IsWindowVisible()) continue;
        CRect r;
        c->GetWindowRect(&r);
        // Moves the control's screen rectangle into the dialog's client coordinates, so it can be
        // compared with the client rectangle.
        dlg->ScreenToClient(&r);
        // Left, right and bottom are checked with one pixel of slack; the top is not checked.
        EXPECT_GE(r.left, client.left - 1) << e.name << " control " << c->GetDlgCtrlID();
        EXPECT_LE(r.right, client.right + 1) << e.name << " control " << c->GetDlgCtrlID();
        EXPECT_LE(r.bottom, client.bottom + 1) << e.name << " control " << c->GetDlgCtrlID();
      }
      dlg->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, r) << e.name;
  }
  // Goes back to the default screen so later suites start at 480x640.
  dui::UseScreen(480, 640);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
