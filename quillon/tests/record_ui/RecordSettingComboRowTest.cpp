// The editable drop-downs of the record settings open on the row equal to
// the text they show, whether the dialog put the text there, the exchange
// did, or the user's keyboard: 点名累加步长 of the hub showing "1" highlights
// "1", not "0"; 平滑点数 showing "12" highlights no row, not "120".
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTest>
#include <QWindow>
#include <vector>

#include "RecordUiSupport.h"
#include "common/InputDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/RecordConfig.h"
#include "record/RecordSettingDlg.h"
#include "record/RecordSettingLandFormDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

struct OpenedList {
  int current = -1;           // the list's current row
  std::vector<int> selected;  // the rows drawn highlighted
};

// Opens the combo's list as the pen does, by a tap on its arrow strip, notes
// its rows and closes it again.
OpenedList OpenList(CWnd* dlg, int id) {
  OpenedList opened;
  auto* combo = dynamic_cast<CComboBox*>(dlg->GetDlgItem(id));
  if (!combo) {
    ADD_FAILURE() << "no combo " << id;
    return opened;
  }
  auto* face = qobject_cast<QComboBox*>(combo->GetWidget());
  QWidget* top = face->window();
  const QPoint arrow = face->mapTo(top, QPoint(face->width() - 4, face->height() / 2));
  QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, arrow);
  QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, arrow);
  if (!uitest::PumpUntil([&] { return combo->GetDroppedState() && face->view()->isVisible(); })) {
    ADD_FAILURE() << "the tap on the arrow opened no list";
    return opened;
  }
  QAbstractItemView* view = face->view();
  // The list takes its current row, if it has none, as it gets the focus.
  EXPECT_TRUE(uitest::PumpUntil([&] { return view->hasFocus(); })) << "the open list has no focus";
  opened.current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
  for (const QModelIndex& i : view->selectionModel()->selectedIndexes()) opened.selected.push_back(i.row());
  combo->ShowDropDown(FALSE);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !combo->GetDroppedState(); }));
  return opened;
}

// The row whose text the combo shows, as a user reads the list; -1 for none.
void ExpectListOn(CWnd* dlg, int id, int row) {
  CString text;
  dlg->GetDlgItemText(id, text);
  SCOPED_TRACE(::testing::Message() << "combo " << id << " showing \""
                                    << QString::fromUtf16(text.GetString()).toStdString() << "\"");
  const OpenedList opened = OpenList(dlg, id);
  EXPECT_EQ(opened.current, row) << "the list opened on another row";
  EXPECT_EQ(opened.selected, row < 0 ? std::vector<int>{} : std::vector<int>{row}) << "another row is highlighted";
}

class RecordSettingComboRow : public recui::RecordSettingUiTest {};

TEST_P(RecordSettingComboRow, PointNameStepListOpensOnItsText) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);  // use the defaults
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  Config().SetPointNameAddStep(1);
  CRecordSettingDlg hub;
  uitest::RunModal(hub, [&] {
    ExpectListOn(&hub, 1060, 1);  // the step the dialog put there
    struct Typed {
      const char16_t* text;
      int row;
    };
    // As the keyboard leaves them in the box.
    for (const Typed& t : {Typed{u"10", 10}, Typed{u"3", 3}, Typed{u"12", -1}, Typed{u"0", 0}}) {
      hub.GetDlgItem(1060)->SetWindowText(t.text);
      ExpectListOn(&hub, 1060, t.row);
    }
    uitest::Click(&hub, 1000);  // the defaults put "1" there
    ExpectListOn(&hub, 1060, 1);
    hub.EndDialog(IDOK);
  });
}

TEST_P(RecordSettingComboRow, SmoothingCountListOpensOnItsText) {
  MessageBoxRecorder boxes;
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  struct Stored {
    int smoothNumber;
    int row;  // of "1", "2", "3", "5", "10", "15", "20", "30", "60", "90", "120", "180"
  };
  for (const Stored& s : {Stored{5, 3}, Stored{15, 5}, Stored{12, -1}, Stored{1, 0}, Stored{180, 11}}) {
    SCOPED_TRACE(::testing::Message() << "SmoothNumber " << s.smoothNumber);
    StoreCondition c = Config().GetStoreCondition_LandForm();
    c.SmoothNumber = s.smoothNumber;
    Config().SetStoreCondition_LandForm(c);
    bool opened = false;
    uitest::OnNextDialog<CRecordSettingLandFormDlg>([&](CRecordSettingLandFormDlg& d) {
      opened = true;
      ExpectListOn(&d, 1097, s.row);
      d.EndDialog(IDCANCEL);
    });
    CRecordSettingDlg hub;
    uitest::RunModal(hub, [&] {
      uitest::Click(&hub, 1005);
      hub.EndDialog(IDOK);
    });
    EXPECT_TRUE(opened);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RecordSettingComboRow, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
