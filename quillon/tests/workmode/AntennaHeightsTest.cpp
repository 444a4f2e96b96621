// The three antenna-height formulas against Python's evaluation of the same
// definitions over models, modes and heights, and the antenna editors as the
// user drives them: the external model, the display bounds, typing.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/GeometryHelpers.h"
#include "platform/testing/Paths.h"
#include "receiver/AntennaHeights.h"
#include "receiver/DeviceModeRoverAntennaDlg.h"
#include "receiver/DeviceModeStaticParDlg.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"
#include "workmode/WorkModeTyping.h"

namespace {

using workmodetest::TextOf;

// Runs a Python program and gives back its standard output.
std::string Python(const std::string& program) {
  // The program goes through a file in a temporary folder rather than on the command line, so its
  // quotes and newlines need no shell escaping.
  platform::testing::TempDir dir;
  const std::string path = (dir / "oracle.py").string();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(program.c_str(), f);
  std::fclose(f);
  std::string out;
  FILE* p = popen(("python3 " + path).c_str(), "r");
  // A failed popen gives an empty result, which the formula test reports as python3 missing.
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// The heights of the grid, one per line, as Python's repr of the definitions:
// the pole/vertical/slant/tab modes of the rover and base antennas and the
// static logger's five modes.
const char kOracle[] = R"(
import math
models = [(0.0, 0.0, 0.0, 0.0), (0.0735, 0.0, 0.05, 0.054), (0.08, 0.05, 0.06, 0.07), (0.2, 0.1, 0.0, 0.0)]
heights = [0.0, 0.05, 0.1, 0.12, 0.2, 1.5, 1.8, 2.0, 12345.678]
def rover(m, mode, v):
    R, H, L1, L2 = m
    pco = (L1 + L2) / 2
    if mode == 0: return H + pco + v
    if mode == 1: return v
    if mode == 2:
        q = v * v - R * R
        return math.sqrt(q) + pco if q > 0.000001 else pco
    if mode == 3:
        q = v * v - 0.0144
        return H + math.sqrt(q) + pco if q > 0.000001 else H + pco
    return 0.0
def static(m, mode, v):
    R, H, L1, L2 = m
    pco = (L1 + L2) / 2
    if mode == 0: return v
    if mode == 1:
        q = v * v - R * R
        return math.sqrt(q) + pco if q > 0.000001 else pco
    if mode == 2: return v + pco
    if mode == 3:
        q = v * v - 0.0144
        return H + math.sqrt(q) + pco if q > 0.000001 else H + pco
    if mode == 4: return H + pco + v
    return 0.0
for m in models:
    for v in heights:
        for mode in range(-1, 5): print("rover", repr(rover(m, mode, v)))
        for mode in range(-1, 6): print("static", repr(static(m, mode, v)))
)";

// The loops must visit models, heights and modes in exactly the order the oracle prints them,
// because each expected value is read off the next line. For each model and height that is six
// rover lines for modes -1 to 4, then seven static lines for modes -1 to 5.
TEST(AntennaHeights, FormulasEqualPythonsEvaluation) {
  const std::string out = Python(kOracle);
  ASSERT_FALSE(out.empty()) << "python3 is needed as the oracle";
  std::istringstream lines(out);
  const double models[][4] = {{0, 0, 0, 0}, {0.0735, 0, 0.05, 0.054}, {0.08, 0.05, 0.06, 0.07}, {0.2, 0.1, 0, 0}};
  const double heights[] = {0.0, 0.05, 0.1, 0.12, 0.2, 1.5, 1.8, 2.0, 12345.678};
  int compared = 0;
  for (const auto& m : models) {
    AntennaData a;
    a.R = m[0];
    a.H = m[1];
    a.HL1 = m[2];
    a.HL2 = m[3];
    for (double v : heights) {
      std::string kind;
      double expected = 0;
      for (int mode = -1; mode < 5; ++mode) {
        // repr prints the shortest text that reads back to the same double, so >> gets Python's
        // value exactly. The kind word catches the two loops drifting out of step. Example: the
        // second model, rover mode 2, v = 0.05 gives q = 0.0025 − 0.00540225 < 0, so only pco =
        // (0.05 + 0.054)/2 = 0.052 is expected.
        lines >> kind >> expected;
        ASSERT_EQ("rover", kind);
        EXPECT_DOUBLE_EQ(expected, CalcAntennaHeight(a, mode, v)) << "mode " << mode << " v " << v;
        ++compared;
      }
      for (int mode = -1; mode < 6; ++mode) {
        lines >> kind >> expected;
        ASSERT_EQ("static", kind);
        EXPECT_DOUBLE_EQ(expected, CalcStaticAntennaHeight(a, mode, v)) << "mode " << mode << " v " << v;
        ++compared;
      }
    }
  }
  // 4 models × 9 heights × (6 + 7) modes = 468 comparisons.
  EXPECT_EQ(4 * 9 * 13, compared);
}

TEST(AntennaHeights, ExternalModelAndDisplayBounds) {
  AntennaData a;
  a.Type = u"R4";
  a.R = 0.1;
  a.H = 0.07;
  a.HL1 = 0.02;
  a.HL2 = 0.03;
  // Applying the external model renames the antenna. The 1.852 expected for mode 0 at 1.8 means it
  // brings H + pco of 0.052, while mode 1 still returns the typed height.
  ApplyExternalAntenna(a, kExternalAntennaModel);
  EXPECT_EQ(CString(u"KT-RM8820"), a.Type);
  EXPECT_DOUBLE_EQ(1.852, CalcAntennaHeight(a, 0, 1.8));
  EXPECT_DOUBLE_EQ(1.8, CalcAntennaHeight(a, 1, 1.8));
  // Removing the model keeps the name but brings mode 0 back to the bare 1.8.
  ApplyExternalAntenna(a, kNoExternalAntenna);
  EXPECT_EQ(CString(u"KT-RM8820"), a.Type) << "the name stays";
  EXPECT_DOUBLE_EQ(1.8, CalcAntennaHeight(a, 0, 1.8));
  struct Case {
    double height;
    bool upper;
    double shown;
  };
  // The table asserts that magnitudes under 1e-6 show 0 whatever the bound. With the upper bound
  // on, anything beyond ±10000 shows 0, while exactly 10000 is kept. With the bound off, 10000.5
  // is shown as it is.
  for (Case c : {Case{5e-7, false, 0}, Case{-5e-7, true, 0}, Case{2e-6, false, 2e-6}, Case{10000.5, true, 0},
                 Case{10000.5, false, 10000.5}, Case{-10000.5, true, 0}, Case{10000, true, 10000}})
    EXPECT_EQ(c.shown, ShownAntennaHeight(c.height, c.upper)) << c.height << " " << c.upper;
}

TEST(AntennaHeights, StaticNamesAndIntervals) {
  struct Name {
    const char16_t* typed;
    const char16_t* stored;
  };
  // Names are cut to their first four characters or padded on the left with '_' to four, so "7"
  // becomes "___7" and the empty name becomes "____".
  for (Name n : {Name{u"A12345", u"A123"}, Name{u"7", u"___7"}, Name{u"AB", u"__AB"}, Name{u"", u"____"},
                 Name{u"ABCD", u"ABCD"}})
    EXPECT_EQ(CString(n.stored), CDeviceModeStaticParDlg::FourCharacterName(n.typed));
  // IntervalText of each kIntervals entry, in order, gives these texts. 0 gives "NO", and 1 gives
  // an empty text.
  const char16_t* texts[] = {u"60s", u"30s", u"15s", u"10s", u"5s", u"2s", u"1Hz", u"2Hz", u"5Hz"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(CString(texts[i]), CDeviceModeStaticParDlg::IntervalText(CDeviceModeStaticParDlg::kIntervals[i]));
  EXPECT_EQ(CString(u"NO"), CDeviceModeStaticParDlg::IntervalText(0));
  EXPECT_EQ(CString(), CDeviceModeStaticParDlg::IntervalText(1));
}

// Each dialog test runs on both screen sizes. SetUp resizes the app first, and Name adds the width
// so the two runs' screenshots keep separate names.
class AntennaDialog : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(GetParam().first); }
};

TEST_P(AntennaDialog, OtherMakesChooseTheExternalModel) {
  CGPSSetting_AntennaDlg dlg;
  // With instrument type 31, controls 1201 and 1200 are shown; with type 0 in the next test they
  // are hidden.
  dlg.m_nInstrumentType = 31;
  dlg.m_Antenna = {3, 1.8, 0, 0.0};
  dlg.m_AntennaModel.Type = u"R4";
  dlg.m_AntennaModel.HL1 = 0.09;
  bool externalShown = false;
  CString afterModel, afterNone;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    externalShown = dlg.GetDlgItem(1201)->IsWindowVisible() && dlg.GetDlgItem(1200)->IsWindowVisible();
    // Choice 1 of combo 1201 gives 1.852 in 1038 for the measured 1.8, and choice 0 gives 1.8. The
    // shown height follows each choice at once.
    uitest::ChooseCombo(&dlg, 1201, 1);
    afterModel = TextOf(&dlg, 1038);
    uitest::SaveScreenshot(&dlg, Name("antenna_205"));
    uitest::ChooseCombo(&dlg, 1201, 0);
    afterNone = TextOf(&dlg, 1038);
    // The model is chosen again before OK, so the returned height is the 1.852 one while Type
    // stays 3.
    uitest::ChooseCombo(&dlg, 1201, 1);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_TRUE(externalShown);
  EXPECT_DOUBLE_EQ(1.852, _tstof(afterModel)) << afterModel.ToUtf8();
  EXPECT_DOUBLE_EQ(1.8, _tstof(afterNone));
  EXPECT_DOUBLE_EQ(1.852, dlg.m_Antenna.AntennaHeight);
  EXPECT_EQ(3, dlg.m_Antenna.Type) << "Type unchanged";
}

TEST_P(AntennaDialog, TypingShowsTheHeightAtOnceAndOkIsUnbounded) {
  CGPSSetting_AntennaDlg dlg;
  dlg.m_nInstrumentType = 0;
  // The stored height 5e-7 is below the display bound, so the field opens on "0".
  dlg.m_Antenna = {0, 1.0, 1, 5e-7};
  bool externalHidden = false;
  CString opened, typed, huge;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    externalHidden = !dlg.GetDlgItem(1201)->IsWindowVisible() && !dlg.GetDlgItem(1200)->IsWindowVisible();
    opened = TextOf(&dlg, 1038);
    // Typing updates 1038 without leaving the field, with six decimals.
    workmodetest::TypeInto(&dlg, 1049, u"1.5");
    typed = TextOf(&dlg, 1038);
    // 20000 exceeds the upper bound, which takes effect when the mode is chosen again. OK still
    // returns the typed 20000.
    workmodetest::TypeInto(&dlg, 1049, u"20000");
    uitest::ChooseCombo(&dlg, 1037, 1);  // the same mode again: the bound applies
    huge = TextOf(&dlg, 1038);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_TRUE(externalHidden);
  EXPECT_EQ(CString(u"0"), opened) << "below 1e-6 shows 0";
  EXPECT_EQ(CString(u"1.500000"), typed);
  EXPECT_EQ(CString(u"0"), huge) << "above 10000 shows 0 while editing";
  EXPECT_DOUBLE_EQ(20000.0, dlg.m_Antenna.AntennaHeight) << "and is returned unchanged";
  EXPECT_EQ(1, dlg.m_Antenna.MeasureMode);
}

TEST_P(AntennaDialog, CancelAndThePortLeaveTheRecord) {
  // The record changes only on OK. Cancel leaves 1.2, while OK with 2 typed writes both heights as
  // 2.0, since the empty AntennaData adds no offset.
  Config_Antenna antenna{0, 1.2, 0, 1.3};
  uitest::OnNextDialog<CGPSSetting_AntennaDlg>([](CGPSSetting_AntennaDlg& d) {
    workmodetest::TypeInto(&d, 1049, u"2");
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunGPSSettingAntennaDlg(antenna, AntennaData{}));
  EXPECT_DOUBLE_EQ(1.2, antenna.MeasureHeight);
  uitest::OnNextDialog<CGPSSetting_AntennaDlg>([](CGPSSetting_AntennaDlg& d) {
    workmodetest::TypeInto(&d, 1049, u"2");
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(IDOK, RunGPSSettingAntennaDlg(antenna, AntennaData{}));
  EXPECT_DOUBLE_EQ(2.0, antenna.MeasureHeight);
  EXPECT_DOUBLE_EQ(2.0, antenna.AntennaHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, AntennaDialog, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
