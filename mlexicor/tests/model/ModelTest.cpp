// The editor's dictionary model: defaults, assignment, creation by kind and
// taking over a loaded dictionary.
#include <gtest/gtest.h>

#include "EntityDictionary.h"

// The defaults of a freshly constructed entity: point, line and plane styles, an empty first label
// and no attributes.
TEST(LexicorModel, NewFeatureHasTheDefaults) {
  CEntity e;
  EXPECT_EQ(e.StylePoint.strFontName, CString(u"Plexaro Default Symbol"));
  EXPECT_EQ(e.StylePoint.nIndex, 0);
  EXPECT_EQ(e.StylePoint.clrPoint, 13111205u);
  EXPECT_EQ(e.StylePoint.nSize, 12);
  EXPECT_EQ(e.StyleLine.clrLine, 4966415u);
  EXPECT_EQ(e.StyleLine.nWidth, 1);
  EXPECT_EQ(e.StylePlane.clrOutline, 0xFF00FFu);
  EXPECT_EQ(e.StylePlane.clrFill, 0xFFFF00u);
  EXPECT_EQ(e.StylePlane.nOutlineWidth, 1);
  EXPECT_TRUE(e.strLabel1.IsEmpty());
  EXPECT_EQ(e.GetAttributeCount(), 0);
}

// ResetDefaults restores the name, the type and the styles, but leaves both labels and the
// attribute list as they were.
TEST(LexicorModel, ResetDefaultsKeepsLabelsAndAttributes) {
  CEntity e;
  e.strName = u"树";
  e.nType = 2;
  e.StyleLine.nWidth = 5;
  e.strLabel1 = u"a";
  e.strLabel2 = u"b";
  e.AddAttribute(CEntityAttribute::CreateByType(ATTRIBUTE_KIND_TEXT));
  e.ResetDefaults();
  EXPECT_TRUE(e.strName.IsEmpty());
  EXPECT_EQ(e.nType, 0);
  EXPECT_EQ(e.StyleLine.nWidth, 1);
  EXPECT_EQ(e.strLabel1, CString(u"a"));
  EXPECT_EQ(e.strLabel2, CString(u"b"));
  EXPECT_EQ(e.GetAttributeCount(), 1);
}

TEST(LexicorModel, CreationByKind) {
  // Kinds 0 to 7 are the valid range; each created attribute reports its own kind and starts with
  // nEnterCreate at 0, while 8 and -1 give nullptr.
  for (int kind = 0; kind <= 7; ++kind) {
    auto a = CEntityAttribute::CreateByType(kind);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetType(), kind);
    EXPECT_EQ(a->nEnterCreate, 0);
  }
  EXPECT_EQ(CEntityAttribute::CreateByType(8), nullptr);
  EXPECT_EQ(CEntityAttribute::CreateByType(-1), nullptr);
  auto date = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_DATE);
  auto time = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_TIME);
  const CEntityAttribute& dateKind = *date;
  const CEntityAttribute& timeKind = *time;
  // Date and time are the same dynamic class, so only GetType tells them apart.
  EXPECT_EQ(typeid(dateKind), typeid(timeKind));
  auto* n = dynamic_cast<CEntityAttribute_Numeric*>(CEntityAttribute::CreateByType(1).get());
  ASSERT_NE(n, nullptr);
  auto numeric = std::dynamic_pointer_cast<CEntityAttribute_Numeric>(CEntityAttribute::CreateByType(1));
  // The kind-specific defaults: a numeric attribute has 3 decimal digits and a step of 1.0, text
  // has length 100, and the step menu allows editing over 5 steps.
  EXPECT_EQ(numeric->nDecimalDigits, 3);
  EXPECT_DOUBLE_EQ(numeric->dStep, 1.0);
  auto text = std::dynamic_pointer_cast<CEntityAttribute_Text>(CEntityAttribute::CreateByType(2));
  EXPECT_EQ(text->nLength, 100);
  auto cascade = std::dynamic_pointer_cast<CEntityAttribute_StepRelationShipMenu>(CEntityAttribute::CreateByType(7));
  EXPECT_EQ(cascade->bAllowEdit, 1);
  EXPECT_EQ(cascade->nTotalStep, 5);
}

TEST(LexicorModel, KindAssignmentGivesOwnArrays) {
  CEntityAttribute_Menu source, target;
  source.strName = u"材质";
  source.arrItems.Add(u"A");
  source.bAllowEdit = 1;
  // Assign copies the arrays by value: adding "B" to the source afterwards leaves the target with
  // one item.
  ASSERT_TRUE(target.Assign(source));
  source.arrItems.Add(u"B");
  EXPECT_EQ(target.arrItems.GetSize(), 1);
  EXPECT_EQ(target.strName, CString(u"材质"));
  EXPECT_EQ(target.bAllowEdit, 1);

  CEntityAttribute_StepRelationShipMenu c1, c2;
  c1.arrItems.Add(StepMenuItem{u"", u"湖北", 1});
  c1.strStepTitle[2] = u"区";
  // The step titles are copied along with the items.
  ASSERT_TRUE(c2.Assign(c1));
  c1.arrItems.RemoveAll();
  EXPECT_EQ(c2.arrItems.GetSize(), 1);
  EXPECT_EQ(c2.strStepTitle[2], CString(u"区"));

  CEntityAttribute_Text wrongKind;
  // Assigning from another kind returns false and leaves the target unchanged, so its name stays
  // empty.
  EXPECT_FALSE(wrongKind.Assign(source));
  EXPECT_TRUE(wrongKind.strName.IsEmpty());
}

TEST(LexicorModel, FeatureAssignmentCopiesTheDefinitions) {
  CEntity a;
  a.strName = u"A";
  a.nType = 1;
  a.StyleLine.clrLine = 255;
  a.strLabel1 = u"宽度";
  auto width = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_NUMERIC);
  width->strName = u"宽度";
  a.AddAttribute(width);
  CEntity b;
  // Copy assignment copies each attribute into a new object, so b holds its own list and its own
  // attributes.
  b = a;
  EXPECT_EQ(b.strName, CString(u"A"));
  EXPECT_EQ(b.StyleLine.clrLine, 255u);
  EXPECT_EQ(b.strLabel1, CString(u"宽度"));
  ASSERT_EQ(b.GetAttributeCount(), 1);
  // An edit through A no longer shows in B, and the lists are apart.
  EXPECT_NE(b.GetAttribute(0).get(), width.get());
  std::static_pointer_cast<CEntityAttribute_Numeric>(width)->strUnit = u"米";
  EXPECT_TRUE(std::static_pointer_cast<CEntityAttribute_Numeric>(b.GetAttribute(0))->strUnit.IsEmpty());
  a.RemoveAttribute(0);
  EXPECT_EQ(b.GetAttributeCount(), 1);
}

TEST(LexicorModel, AttributeListOperations) {
  CEntity e;
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    auto x = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_TEXT);
    x->strName = name;
    e.AddAttribute(x);
  }
  // SwapAttributes(i) exchanges i and i+1: a,b,c becomes a,c,b, and index 2 fails because there is
  // no index 3.
  EXPECT_TRUE(e.SwapAttributes(1));
  EXPECT_EQ(e.GetAttribute(1)->GetName(), CString(u"c"));
  EXPECT_FALSE(e.SwapAttributes(2));
  auto kept = e.GetAttribute(0);
  EXPECT_TRUE(e.RemoveAttribute(0));
  EXPECT_EQ(kept->GetName(), CString(u"a"));  // still valid while referenced
  // Out-of-range indexes fail: RemoveAttribute returns false and GetAttribute returns nullptr.
  EXPECT_FALSE(e.RemoveAttribute(5));
  EXPECT_EQ(e.GetAttribute(5), nullptr);
}

TEST(LexicorModel, TakeOverOfALoadedDictionary) {
  CEntityDictionary editor;
  editor.Add(std::make_shared<CEntity>());
  auto held = editor.GetAt(0);
  CEntityDictionary loaded;
  loaded.strVersion = u"3";
  loaded.strTip = u"注释";
  loaded.Add(std::make_shared<CEntity>());
  loaded.Add(std::make_shared<CEntity>());
  auto first = loaded.GetAt(0);
  // TakeOver moves the entities, version and tip out of loaded and leaves it empty; the editor's
  // earlier entity is dropped from the list, while held keeps it alive.
  editor.TakeOver(loaded);
  EXPECT_EQ(editor.GetCount(), 2);
  EXPECT_EQ(editor.GetAt(0), first);
  EXPECT_EQ(editor.strVersion, CString(u"3"));
  EXPECT_EQ(editor.strTip, CString(u"注释"));
  EXPECT_EQ(loaded.GetCount(), 0);
  EXPECT_NE(held, nullptr);  // removed, not destroyed while referenced
  // After the take-over the editor has two entities: removing index 1 succeeds once, and then
  // index 1 is out of range.
  EXPECT_TRUE(editor.RemoveAt(1));
  EXPECT_FALSE(editor.RemoveAt(1));
}

TEST(LexicorModel, LoadingAFolderFailsInsteadOfThrowing) {
  CEntityDictionary dictionary;
  dictionary.strTip = u"kept";
  // Loading a directory returns false and leaves the fields already set untouched.
  EXPECT_FALSE(dictionary.Load(CString::FromUtf8(::testing::TempDir())));
  EXPECT_EQ(dictionary.strTip, CString(u"kept"));
}
