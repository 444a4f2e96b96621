// The report after a run when the desktop cannot show it: without an opener,
// or with one that fails at once, the surveyor is told where the page is
// instead of seeing nothing; a working opener gets the page and no message.
#include <cstdlib>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

class ReportOpener : public loctest::LocalisationFrame {
 protected:
  ReportOpener() : LocalisationFrame("loc_opener") {}
  void SetUp() override {
    LocalisationFrame::SetUp();
    const char* path = std::getenv("PATH");
    path_ = path ? path : "/usr/bin:/bin";
  }
  void TearDown() override { setenv("PATH", path_.c_str(), 1); }
  std::string path_;
};

TEST_F(ReportOpener, TheSurveyorLearnsWhereTheReportIsWhenNothingOpensIt) {
  if (!loctest::RequirePeer("cct")) return;
  loctest::Truth truth;
  truth.Plane = true;
  truth.ShiftNorth = 4.0;
  const auto controls = loctest::Synthesise(truth, 3, 11);
  std::vector<ControlCoordinateLibraryData> pairs;
  for (size_t i = 0; i < controls.size(); ++i)
    pairs.push_back(loctest::Pair(controls[i], CString::FromUtf8("K" + std::to_string(i + 1))));
  StorePairs(pairs);
  StoreOptions(CoordinateSystem_ConvertCalculateParameter{});
  const std::filesystem::path page = Project("Data") / "Report.html";
  const CString device = Device("Site\\Data\\Report.html");

  struct Case {
    const char* name;
    const char* opener;  // the stand-in xdg-open's script, none when null
    bool told;
  } cases[] = {
      {"no opener", nullptr, true},
      {"an opener without a viewer", "exit 3\n", true},
      {"an opener that shows the page", "exit 0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::TempDir bin;
    const std::filesystem::path noted = bin / "opened.txt";
    if (c.opener) {
      loctest::WriteBytes(bin / "xdg-open", "#!/bin/sh\necho \"$1\" > '" + noted.string() + "'\n" + c.opener);
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    // Only the stand-in, if any, can open documents.
    setenv("PATH", bin.path().c_str(), 1);
    std::filesystem::remove(page);

    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);  // the report, please
    CConvertControlLibraryDlg dlg;
    uitest::RunModal(dlg, [&] {
      uitest::Click(&dlg, 1034);
      dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(std::filesystem::exists(page));
    ASSERT_GE(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"是否查看当前计算参数报告?"));
    if (c.opener) EXPECT_EQ(loctest::ReadBytes(noted), page.string() + "\n");
    if (!c.told) {
      EXPECT_EQ(boxes.Shown().size(), 1u) << boxes.Texts().back().ToUtf8();
      continue;
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const platform::MessageBoxRequest& told = boxes.Shown()[1];
    EXPECT_NE(told.text.Find(device), -1) << told.text.ToUtf8();
    EXPECT_EQ(told.caption, CString(u"Prompt"));
  }
}

}  // namespace
