// Every window of the editor at both controller screens: each dialog opens
// from its template within the screen, with its picture kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AboutDlg.h"
#include "AttributeDlg.h"
#include "DataInputSetDlg.h"
#include "EntityAttributeDateTimeDlg.h"
#include "EntityAttributeFileDlg.h"
#include "EntityAttributeMenuDlg.h"
#include "EntityAttributeMenuItemDlg.h"
#include "EntityAttributeNumericDlg.h"
#include "EntityAttributeStepRelationshipMenuDlg.h"
#include "EntityAttributeStepRelationshipMenuIetmDlg.h"
#include "EntityAttributeTextDlg.h"
#include "EntityCopyAttributeDlg.h"
#include "EntityDlg.h"
#include "EntityStyleLineDlg.h"
#include "EntityStylePlaneDlg.h"
#include "EntityStylePointDlg.h"
#include "EntityStylePointIconDlg.h"
#include "MainFrame.h"
#include "support/EditorHarness.h"

namespace {

// Pairs the label used in failure messages and screenshot names with a factory, so each dialog is
// built anew for every screen size instead of being reopened after EndDialog.
struct Named {
  const char* name;
  std::function<std::unique_ptr<CDialog>()> make;
};

// Hides the concrete dialog type behind a CDialog pointer; T must be default-constructible,
// because the factory calls make_unique<T>() with no arguments.
template <class T>
Named Make(const char* name) {
  return {name, [] { return std::make_unique<T>(); }};
}

}  // namespace

TEST(Screens, EveryDialogOpensWithinBothScreens) {
  const Named dialogs[] = {
      Make<CAboutDlg>("about"),
      Make<CEntityDlg>("entity"),
      Make<CEntityCopyAttributeDlg>("copy_attribute"),
      Make<CEntityStylePointDlg>("style_point"),
      Make<CEntityStylePointIconDlg>("style_point_icon"),
      Make<CEntityStyleLineDlg>("style_line"),
      Make<CEntityStylePlaneDlg>("style_plane"),
      Make<CAttributeDlg>("attribute_list"),
      Make<CDataInputSetDlg>("data_input"),
      Make<CEntityAttributeNumericDlg>("attribute_numeric"),
      Make<CEntityAttributeTextDlg>("attribute_text"),
      Make<CEntityAttributeDateDlg>("attribute_date"),
      Make<CEntityAttributeTimeDlg>("attribute_time"),
      Make<CEntityAttributeFileDlg>("attribute_file"),
      Make<CEntityAttributeSeparatorDlg>("attribute_separator"),
      Make<CEntityAttributeMenuDlg>("attribute_menu"),
      Make<CEntityAttributeMenuItemDlg>("attribute_menu_item"),
      Make<CEntityAttributeStepRelationshipMenuDlg>("attribute_step_menu"),
      Make<CEntityAttributeStepRelationshipMenuIetmDlg>("attribute_step_menu_entries"),
  };
  // EnsureApp is called at each size before any dialog is made, so every dialog in the list is
  // laid out against that screen.
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;  // captured by the lambda below
    edtest::EnsureApp(width, height);
    CMainFrame frame;  // the dictionary the dialogs reach
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    for (const Named& d : dialogs) {
      std::unique_ptr<CDialog> dlg = d.make();
      // The callback runs while the dialog is modal. It checks the window's right and bottom edges
      // against the screen's width and height (at 240x320, a right edge of 241 fails), saves a
      // picture, then ends with IDCANCEL, which RunModal must then return.
      const INT_PTR result = edtest::RunModal(*dlg, [&] {
        CRect r;
        dlg->GetWindowRect(&r);
        EXPECT_LE(r.right, width) << d.name << " at " << size;
        EXPECT_LE(r.bottom, height) << d.name << " at " << size;
        edtest::Screenshot(dlg.get(), std::string(d.name) + "_" + size);
        dlg->EndDialog(IDCANCEL);
      });
      EXPECT_EQ(result, IDCANCEL) << d.name << " at " << size;
    }
  }
}
