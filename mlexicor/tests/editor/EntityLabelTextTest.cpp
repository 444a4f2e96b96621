// The feature dialog's labels read whole at both screens, "标签1:" and
// "标签2:" above all: cut after "标签" the two rows look alike. Measured from
// the rendered pixels, against the same text drawn alone.
#include <gtest/gtest.h>

#include <QWidget>

#include "EntityDlg.h"
#include "platform/Ink.h"
#include "support/EditorHarness.h"

namespace {

using platform::testing::ControlCaptionInk;
using platform::testing::Ink;
using platform::testing::TextInkPixels;

// The dialog's static whose text is `text`.
CWnd* EntityLabelStatic(CWnd& dlg, const CString& text) {
  for (CWnd* w = dlg.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
    CString s;
    w->GetWindowText(s);
    if (s == text) return w;
  }
  return nullptr;
}

class EntityLabelText : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(EntityLabelText, LabelTextsShowWhole) {
  edtest::EnsureApp(GetParam().first, GetParam().second);
  CEntityDlg dlg;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    edtest::Screenshot(&dlg, "entity_labels_" + std::to_string(GetParam().first));
    for (const char16_t* text : {u"名称:", u"注释:", u"标签1:", u"标签2:"}) {
      SCOPED_TRACE(QString::fromUtf16(text).toStdString());
      CWnd* label = EntityLabelStatic(dlg, text);
      ASSERT_NE(label, nullptr);
      const Ink ink = ControlCaptionInk(*label);
      const int alone = TextInkPixels(QString::fromUtf16(text), label->GetWidget()->font());
      ASSERT_GT(alone, 0);
      EXPECT_NEAR(ink.pixels, alone, alone / 10) << "the whole text is shown";
      CRect r;
      label->GetClientRect(&r);
      EXPECT_LT(ink.box.bottom(), r.bottom) << "inside the static";
      EXPECT_LT(ink.box.right(), r.right) << "inside the static";
    }
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Screens, EntityLabelText,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
