// The feature dialog and the attribute copy dialog, driven as a user does.
#include <gtest/gtest.h>

#include "EntityCopyAttributeDlg.h"
#include "EntityDlg.h"
#include "EntityStyleLineDlg.h"
#include "MainFrame.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

using platform::testing::MessageBoxRecorder;

namespace {

// Builds an attribute of the given kind through CreateByType and names it. Kinds other than text
// are used by passing one explicitly.
std::shared_ptr<CEntityAttribute> Attribute(const CString& name, int kind = ATTRIBUTE_KIND_TEXT) {
  auto a = CEntityAttribute::CreateByType(kind);
  a->strName = name;
  return a;
}

// Attributes are added in the order given and duplicates are not filtered here, so {height, owner,
// height} gives a feature that holds "height" twice, at positions 0 and 2.
std::shared_ptr<CEntity> Feature(const CString& name, std::initializer_list<const char16_t*> attributes) {
  auto e = std::make_shared<CEntity>();
  e->strName = name;
  for (const char16_t* a : attributes) e->AddAttribute(Attribute(a));
  return e;
}

// A frame object for the dialogs to reach the dictionary through.
struct FrameHolder {
  FrameHolder() { edtest::EnsureApp(); }
  CMainFrame frame;
  // Declared after frame so that frame is built before the reference binds to its dictionary.
  // Features added through it are the ones the copy dialog lists.
  CEntityDictionary& dictionary = frame.m_EntityDictionary;
};

}  // namespace

// The label combo has one row more than the three attributes. A label matching none selects row 0.
// "height" sits at rows 1 and 3, and the assertions show that row 3, the last match, is chosen.
TEST(EntityDialog, LabelsOpenOnTheLastMatchAndOkChecksInOrder) {
  edtest::EnsureApp();
  CEntityDlg dlg;
  dlg.m_Entity = *Feature(_T("pole"), {u"height", u"owner", u"height"});
  dlg.m_Entity.strLabel1 = _T("height");
  dlg.m_Entity.strLabel2 = _T("nothing");
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    EXPECT_EQ(dlg.m_cmbLabel1.GetCount(), 4);
    EXPECT_EQ(dlg.m_cmbLabel1.GetCurSel(), 3);
    EXPECT_EQ(dlg.m_cmbLabel2.GetCurSel(), 0);
    edtest::Screenshot(&dlg, "entity_dialog");
    // A name of spaces alone is refused and the dialog stays open. That refusal gives the first
    // recorded message.
    edtest::Type(&dlg, IDC_ENTITY_NAME, _T("   "));
    edtest::Click(&dlg, IDOK);
    edtest::Type(&dlg, IDC_ENTITY_NAME, _T("  pole 2 "));
    edtest::Type(&dlg, IDC_ENTITY_NOTE, _T(" note "));
    // Row 3 is "height" again, the same as label 1, so this OK gives the second message. Row 2,
    // "owner", then passes.
    dlg.m_cmbLabel2.SetCurSel(3);
    edtest::Click(&dlg, IDOK);
    dlg.m_cmbLabel2.SetCurSel(2);
    edtest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(_T("要素名称不能为空，请重新输入！")));
  EXPECT_EQ(boxes.Texts()[1], CString(_T("标签1和标签2不能相同，请重新选择！")));
  // The name comes back trimmed, while the note keeps its spaces.
  EXPECT_EQ(dlg.m_Entity.strName, CString(_T("pole 2")));
  EXPECT_EQ(dlg.m_Entity.strNote, CString(_T(" note ")));
  EXPECT_EQ(dlg.m_Entity.strLabel1, CString(_T("height")));
  EXPECT_EQ(dlg.m_Entity.strLabel2, CString(_T("owner")));
}

TEST(EntityDialog, StyleButtonEditsTheStyleOfTheTypeCheckedNow) {
  edtest::EnsureApp();
  CEntityDlg dlg;
  dlg.m_Entity.strName = _T("fence");
  dlg.m_Entity.nType = 0;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    // The radio is switched to line while nType is still 0. The line style dialog opening shows
    // that the style button reads the checked radio at the time of the click.
    dlg.CheckRadioButton(IDC_TYPE_POINT, IDC_TYPE_PLANE, IDC_TYPE_LINE);
    // The handler is registered before the click that opens the style dialog, so it is waiting
    // when that dialog appears.
    edtest::OnNextDialog<CEntityStyleLineDlg>([](CEntityStyleLineDlg& line) {
      edtest::Type(&line, IDC_LINE_WIDTH, _T("3"));
      edtest::ChooseCombo(&line, IDC_LINE_STYLE, 1);
      edtest::Click(&line, IDOK);
    });
    edtest::Click(&dlg, IDC_STYLE);
    edtest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_Entity.nType, 1);
  EXPECT_EQ(dlg.m_Entity.StyleLine.nWidth, 3);
  EXPECT_EQ(dlg.m_Entity.StyleLine.nStyle, 1);
}

// Dictionary: 0 source {a, b, b}, 1 target {a}, 2 third {c}. m_nTargetIndex 1 makes "target" the
// one copied into.
TEST(CopyAttributeDialog, Cases) {
  FrameHolder holder;
  holder.dictionary.Add(Feature(_T("source"), {u"a", u"b", u"b"}));
  holder.dictionary.Add(Feature(_T("target"), {u"a"}));
  holder.dictionary.Add(Feature(_T("third"), {u"c"}));

  // The list leaves the target out, so entry 1 is the third feature.
  {
    CEntityCopyAttributeDlg dlg;
    dlg.m_nTargetIndex = 1;
    edtest::RunModal(dlg, [&] {
      // Two entries, not three, because the target is left out of the combo.
      EXPECT_EQ(dlg.m_cmbEntities.GetCount(), 2);
      edtest::ChooseCombo(&dlg, IDC_COPY_ENTITIES, 1);
      EXPECT_EQ(dlg.m_lstAttributes.GetItemCount(), 1);
      EXPECT_EQ(dlg.m_lstAttributes.GetItemText(0, 0), CString(_T("c")));
      edtest::Click(&dlg, IDCANCEL);
    });
  }

  // 全选 twice, then all three checked: "a" is in the target already, the
  // second "b" meets the first one copied in this pass.
  CEntityCopyAttributeDlg dlg;
  dlg.m_nTargetIndex = 1;
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    // Each click flips the caption and every row's check. Three clicks end with all three rows
    // checked.
    edtest::Click(&dlg, IDC_SELECT_ALL);
    CString caption;
    dlg.m_btnSelectAll.GetWindowText(caption);
    EXPECT_EQ(caption, CString(_T("取消全选")));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg.m_lstAttributes.GetCheck(i));
    edtest::Click(&dlg, IDC_SELECT_ALL);
    dlg.m_btnSelectAll.GetWindowText(caption);
    EXPECT_EQ(caption, CString(_T("全选")));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(dlg.m_lstAttributes.GetCheck(i));
    edtest::Click(&dlg, IDC_SELECT_ALL);
    edtest::Screenshot(&dlg, "copy_attribute_dialog");
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  const auto target = holder.dictionary.GetAt(1);
  // Of a, b and b, "a" is refused because the target has it, the first "b" is copied, and the
  // second "b" is refused. That leaves two attributes.
  ASSERT_EQ(target->GetAttributeCount(), 2);
  EXPECT_EQ(target->GetAttribute(1)->strName, CString(_T("b")));
  // The copied attribute is a separate object, not the source's own pointer.
  EXPECT_NE(target->GetAttribute(1), holder.dictionary.GetAt(0)->GetAttribute(1));
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(_T("要素target中已经含有a属性，a属性复制失败！")));
  EXPECT_EQ(boxes.Texts()[1], CString(_T("要素target中已经含有b属性，b属性复制失败！")));
}

// With only the target in the dictionary, the combo and the list start empty. OK still returns
// IDOK and adds nothing.
TEST(CopyAttributeDialog, OneFeatureDictionaryCopiesNothing) {
  FrameHolder holder;
  holder.dictionary.Add(Feature(_T("alone"), {u"a"}));
  CEntityCopyAttributeDlg dlg;
  dlg.m_nTargetIndex = 0;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    EXPECT_EQ(dlg.m_cmbEntities.GetCount(), 0);
    EXPECT_EQ(dlg.m_lstAttributes.GetItemCount(), 0);
    edtest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(holder.dictionary.GetAt(0)->GetAttributeCount(), 1);
}
