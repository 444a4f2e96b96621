// The radio's values read into the main dialog's read-only boxes show from
// their first character, though longer than the boxes, at both screens:
// 型号 "UHF data radio", not "data radio", and 频率 "410-470MHZ".
#include <gtest/gtest.h>

#include <QLineEdit>

#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/Ink.h"
#include "support/LinkdialTestSupport.h"

namespace {

namespace pt = platform::testing;

class LinkdialReadOnlyText : public ::testing::TestWithParam<std::pair<int, int>>,
                             public linkdialtest::LinkdialFixture {
 protected:
  void SetUp() override {
    Prepare();
    pt::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { pt::UseScreen(480, 640); }
};

TEST_P(LinkdialReadOnlyText, ModelAndBandShowFromTheirFirstCharacter) {
  CLinkdialDlg dlg;
  const INT_PTR result = pt::RunModal(dlg, [&] {
    dlg.KillTimer(1);
    // As a read leaves them: the values exchanged into the boxes.
    dlg.model = u"UHF data radio";
    dlg.band = u"410-470MHZ";
    dlg.power = u"5w/35w";
    dlg.UpdateData(FALSE);
    struct Box {
      const char* name;
      int id;
      const char16_t* text;
    };
    for (const Box& b : {Box{"型号", 1015, u"UHF data radio"}, Box{"频率", 1014, u"410-470MHZ"}}) {
      SCOPED_TRACE(::testing::Message() << b.name << " at " << GetParam().first << "x" << GetParam().second);
      CWnd* box = dlg.GetDlgItem(b.id);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(pt::ControlText(&dlg, b.id), CString(b.text));
      auto* line = qobject_cast<QLineEdit*>(box->GetWidget());
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(line->isReadOnly());
      EXPECT_EQ(line->cursorPosition(), 0) << "the box is scrolled to another character than the first";
      EXPECT_EQ(pt::PixelsOffTextStart(*box, 3), 0) << "the box does not show the text from its first character";
    }
    pt::SaveWindowPicture(&dlg, "linkdial_read_only_text_" + std::to_string(GetParam().first));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Screens, LinkdialReadOnlyText,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
