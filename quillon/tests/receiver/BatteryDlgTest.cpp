// The battery dialog at both screens, fed by a fixture power-supply folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testing/Paths.h"
#include "receiver/DeviceBatteryDlg.h"
#include "support/UiHarness.h"

namespace {

// Each instance runs at the screen size in its parameter pair (width, height) and owns a temporary
// folder that SUITE_POWER_SUPPLY is pointed at, so the dialog reads battery data only from files
// this fixture writes.
class BatteryDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // The screen is switched before any dialog is created, so the dialog lays itself out at this
    // size.
    uitest::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override {
    // The variable is dropped and the 480x640 screen restored so that later suites see neither
    // this fixture's folder nor its screen size.
    unsetenv("SUITE_POWER_SUPPLY");
    uitest::UseScreen(480, 640);
  }
  // A host with one battery at the given capacity ("" : nothing known).
  void Supply(const std::string& capacity) {
    // The capacity string is also the subfolder name, so each case gets its own folder: "85" gives
    // <tmp>/85/BAT0. For "" nothing is created, and the variable points at the bare temp folder,
    // which holds only the earlier cases' subfolders and no type file directly inside it.
    const auto bat = dir_.path() / capacity / "BAT0";
    if (!capacity.empty()) {
      std::filesystem::create_directories(bat);
      // The files follow the Linux power_supply layout, one value per file with a trailing
      // newline.
      std::ofstream(bat / "type") << "Battery\n";
      std::ofstream(bat / "capacity") << capacity << "\n";
    }
    // The last argument 1 overwrites the variable, so each case replaces the previous case's
    // folder.
    setenv("SUITE_POWER_SUPPLY", (dir_.path() / capacity).c_str(), 1);
  }
  platform::testing::TempDir dir_;
};

CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

TEST_P(BatteryDlg, ShowsBothBatteriesAndHidesTheReceiverForOtherMakes) {
  struct Case {
    const char* capacity;
    const char16_t* source;
    const char16_t* level;
    int type;
    const char16_t* handset;
    const char16_t* shownSource;
    int receiverPos;
  };
  // Columns: host capacity; the receiver's powerSource, powerLevel and instrument type; then the
  // expected handset text, shown source text and receiver bar position. "60%" puts the bar at 60,
  // "abc" and "" at 0, and an unknown host battery shows "0%". "BATTERY,EXTERNAL" and "" show the
  // same source text as each other.
  const Case cases[] = {
      {"85", u"EXTERNAL", u"85", 0, u"85%", u"外部电源", 85},
      {"", u"BATTERY,EXTERNAL", u"", 0, u"0%", u"电池", 0},
      {"40", u"", u"60%", 0, u"40%", u"电池", 60},
      {"100", u"EXTERNAL", u"abc", 31, u"100%", u"外部电源", 0},
  };
  // Only the first case saves a screenshot, so there is one picture per screen size.
  int shot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.handset).ToUtf8());
    Supply(c.capacity);
    CDeviceBatteryDlg dlg;
    dlg.m_DeviceInfo.powerSource = c.source;
    dlg.m_DeviceInfo.powerLevel = c.level;
    dlg.m_nInstrumentType = c.type;
    CString handset, source, level;
    int handsetPos = -1, receiverPos = -1;
    bool receiverShown = false, fits = true;
    // The lambda runs while the modal dialog is up, because the controls exist only then, and the
    // IDOK click ends the loop.
    const INT_PTR result = uitest::RunModal(dlg, [&] {
      handset = Text(dlg, 1082);
      source = Text(dlg, 1075);
      level = Text(dlg, 1076);
      handsetPos = dlg.m_ctrlHandsetBattery.GetPos();
      receiverPos = dlg.m_ctrlReceiverBattery.GetPos();
      // The receiver part counts as shown only if both of its controls are visible.
      receiverShown = dlg.GetDlgItem(1075)->IsWindowVisible() && dlg.GetDlgItem(1074)->IsWindowVisible();
      CRect frame;
      dlg.GetWindowRect(&frame);
      for (int id : {1082, 1081, 1075, 1076, 1074, IDOK}) {
        CRect r;
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        // Only the left, right and bottom edges are checked, not the top.
        fits = fits && r.left >= frame.left && r.right <= frame.right && r.bottom <= frame.bottom;
      }
      if (shot++ == 0) uitest::SaveScreenshot(&dlg, "battery_30251_" + std::to_string(GetParam().first));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString(c.handset), handset);
    // The bar position must equal the number in the expected text: _ttoi of "85%" is 85 and of
    // "0%" is 0.
    EXPECT_EQ(_ttoi(CString(c.handset)), handsetPos);
    EXPECT_EQ(CString(c.shownSource), source);
    EXPECT_EQ(CString(c.level), level);
    EXPECT_EQ(c.receiverPos, receiverPos);
    // Only type 0 shows the receiver part, so the type-31 row expects it hidden and its bar left
    // at 0.
    EXPECT_EQ(c.type == 0, receiverShown);
    EXPECT_TRUE(fits) << "every control inside the dialog";
  }
}

// The test name suffix is the screen width, for example Sizes/BatteryDlg.Shows.../240.
INSTANTIATE_TEST_SUITE_P(Sizes, BatteryDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
