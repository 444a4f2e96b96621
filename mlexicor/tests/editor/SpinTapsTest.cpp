// The style and numeric dialogs' up-down controls under the pen, at both
// screens: each tap on ▲ or ▼ steps the number in the box beside it, from
// what was typed there, within the field's range, and OK takes the number
// shown.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "EntityAttributeNumericDlg.h"
#include "EntityStyleLineDlg.h"
#include "EntityStylePlaneDlg.h"
#include "EntityStylePointDlg.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

namespace {

// The pen on the up-down's upper (▲) or lower (▼) half.
void TapSpin(CWnd* dialog, int spinId, bool up, int times = 1) {
  QWidget* spin = dialog->GetDlgItem(spinId)->GetWidget();
  const QPoint at(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
  for (int i = 0; i < times; ++i) QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, at);
}

CString Shown(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}

struct SpinCase {
  const char* name;
  int edit, spin;
  // The dialog with its field at `start`, and the field after OK.
  std::function<std::unique_ptr<CDialog>(int start)> make;
  std::function<int(CDialog&)> result;
  int start;
  int ups, downs;     // taps from the start
  int afterTaps;      // the field after OK
  const char* typed;  // then typed
  int typedUps;       // and taps of ▲ after it (none: one of ▼)
  int afterTyped;     // the field after OK
};

std::vector<SpinCase> Cases() {
  return {
      {"point_size", IDC_POINT_SIZE, IDC_POINT_SIZE_SPIN,
       [](int start) {
         auto d = std::make_unique<CEntityStylePointDlg>();
         d->m_nSize = start;
         return d;
       },
       [](CDialog& d) { return static_cast<CEntityStylePointDlg&>(d).m_nSize; }, 12, 3, 0, 15, "20", 1, 21},
      {"line_width", IDC_LINE_WIDTH, IDC_LINE_WIDTH_SPIN,
       [](int start) {
         auto d = std::make_unique<CEntityStyleLineDlg>();
         d->m_nWidth = start;
         return d;
       },
       [](CDialog& d) { return static_cast<CEntityStyleLineDlg&>(d).m_nWidth; }, 1, 3, 1, 3, "20", 2, 20},
      {"outline_width", IDC_OUTLINE_WIDTH, IDC_OUTLINE_WIDTH_SPIN,
       [](int start) {
         auto d = std::make_unique<CEntityStylePlaneDlg>();
         d->m_nOutlineWidth = start;
         return d;
       },
       [](CDialog& d) { return static_cast<CEntityStylePlaneDlg&>(d).m_nOutlineWidth; }, 2, 0, 3, 1, "7", 1, 8},
      {"decimals", IDC_DECIMALS, IDC_DECIMALS_SPIN,
       [](int start) {
         auto d = std::make_unique<CEntityAttributeNumericDlg>();
         d->WorkingCopy().strName = u"电压";
         static_cast<CEntityAttribute_Numeric&>(d->WorkingCopy()).nDecimalDigits = start;
         return d;
       },
       [](CDialog& d) {
         return static_cast<CEntityAttribute_Numeric&>(static_cast<CEntityAttributeNumericDlg&>(d).WorkingCopy())
             .nDecimalDigits;
       },
       3, 3, 0, 6, "0", 0, 0},
  };
}

class SpinTaps : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { edtest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { edtest::EnsureApp(); }
};

TEST_P(SpinTaps, ArrowsStepTheBoxFromWhatItShowsWithinTheRange) {
  for (const SpinCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Taps from the start value, then OK.
    const int stepped = c.afterTaps;
    std::unique_ptr<CDialog> dlg = c.make(c.start);
    EXPECT_EQ(edtest::RunModal(*dlg,
                               [&] {
                                 EXPECT_EQ(Shown(dlg.get(), c.edit), CString(std::to_string(c.start).c_str()));
                                 TapSpin(dlg.get(), c.spin, true, c.ups);
                                 TapSpin(dlg.get(), c.spin, false, c.downs);
                                 EXPECT_EQ(Shown(dlg.get(), c.edit), CString(std::to_string(stepped).c_str()));
                                 edtest::Screenshot(
                                     dlg.get(), std::string("spin_") + c.name + "_" + std::to_string(GetParam().first));
                                 edtest::Click(dlg.get(), IDOK);
                               }),
              IDOK);
    EXPECT_EQ(c.result(*dlg), stepped);

    // A typed number, then ▲: the step starts from what was typed, and
    // stops at the range's end; ▼ at the lower end stays there.
    std::unique_ptr<CDialog> again = c.make(c.start);
    EXPECT_EQ(edtest::RunModal(*again,
                               [&] {
                                 edtest::Type(again.get(), c.edit, CString::FromUtf8(c.typed));
                                 TapSpin(again.get(), c.spin, true, c.typedUps);
                                 if (c.typedUps == 0) TapSpin(again.get(), c.spin, false);
                                 edtest::Click(again.get(), IDOK);
                               }),
              IDOK);
    EXPECT_EQ(c.result(*again), c.afterTyped);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SpinTaps, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
