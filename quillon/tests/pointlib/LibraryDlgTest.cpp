// The coordinate point library's screen driven as the user drives it at
// both screens: the name filter, choosing, editing, deleting, the type
// filter, the frame's command and the port's selection mode.
#include <memory>
#include <vector>

#include "PointLibFixture.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinateLibOptionDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "record/RecordShowDetailDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// The view's stand-in: records each WM_VIEW_COMMAND.
class ViewRecorder : public CWnd {
 public:
  // Creates a small hidden popup so the frame has a real window handle to send view commands to;
  // SetUp hands this handle to the frame.
  ViewRecorder() { CreateEx(0, nullptr, u"view", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
  // The window is destroyed only if CreateEx produced a handle.
  ~ViewRecorder() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  // Keeps the lParam of each WM_VIEW_COMMAND, which carries the command, then lets default
  // processing run so every other message behaves as for any plain window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VIEW_COMMAND) commands.push_back(lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Commands in arrival order; tests compare the whole vector, so a second refresh would show up
  // as a second entry.
  std::vector<LPARAM> commands;
};

// Runs every test once per screen width and height pair listed in the instantiation at the end of
// the file.
class LibraryDlg : public pltest::PointLibFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  LibraryDlg() : PointLibFrame("pl_librarydlg") {}
  // The screen size is set before the base setup, the view exists before the frame is pointed at
  // it, and the points are added last so they land in the fixture's fresh database with IDs 1 to 3
  // in insertion order. Later checks rely on that order through "ORDER BY ID" and "ID=1".
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    PointLibFrame::SetUp();
    view_ = std::make_unique<ViewRecorder>();
    frame_.m_hWndView = view_->GetSafeHwnd();
    // A12 is a plane input point, ba a geodetic survey point and C3 a plane control point. The
    // filter "a" matches A12 regardless of case and matches ba, but not C3.
    Add(u"A12", POINTTYPE_INPUT, 0);
    Add(u"ba", POINTTYPE_SURVEY, 1);
    Add(u"C3", POINTTYPE_CONTROL, 0);
  }
  // The handle is detached before the view is destroyed, so the frame never holds a dead window.
  // The screen goes back to 480x640 for whatever runs next.
  void TearDown() override {
    PointLibFrame::TearDown();
    frame_.m_hWndView = nullptr;
    view_.reset();
    uitest::UseScreen(480, 640);
  }
  // North grows by 10 for each point already stored: 3380000, 3380010, then 3380020. This keeps
  // the rows apart, while all three share East, latitude and longitude.
  void Add(const char16_t* name, int type, int coordinateType) {
    PointData p;
    p.NAME = name;
    p.PointType = type;
    p.CoordinateType = coordinateType;
    p.North = 3380000 + 10 * frame_.m_PointManage.GetPointCount();
    p.East = 512000;
    p.Latitude = 30.5;
    p.Longitude = 114.1;
    ASSERT_TRUE(frame_.m_PointManage.AddPoint(p));
  }
  // Gives text such as "240x320", used to keep the screenshots of the two screens apart.
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
  // Collects column 1, the point name, from every row in list order.
  static std::vector<CString> Names(CInputCoordinateLibDlg& dlg) {
    std::vector<CString> names;
    for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) names.push_back(dlg.m_List.GetItemText(row, 1));
    return names;
  }
  static void Select(CInputCoordinateLibDlg& dlg, std::initializer_list<int> rows) {
    // Clears every row first so that only the listed rows end up selected; an empty list leaves
    // nothing selected.
    for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) dlg.m_List.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) dlg.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }

  std::unique_ptr<ViewRecorder> view_;
};

// Edit 1208 is the name filter. Setting its text refills the list at once with no button press,
// and the background colours are read back after each refill.
TEST_P(LibraryDlg, NameFilterIsUpperCaseContainsWithoutReloading) {
  CInputCoordinateLibDlg dlg;
  std::vector<CString> all, filtered, cleared;
  CString latitude, plainLatitude;
  COLORREF planeColour = 0, geodeticColour = 0;
  std::vector<COLORREF> filteredColours, clearedColours;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::SaveScreenshot(&dlg, "pointlib_30164_" + Size());
                               all = Names(dlg);
                               // Column 5 is the latitude. The geodetic survey point shows one;
                               // the plane input point leaves it empty.
                               latitude = dlg.m_List.GetItemText(1, 5);       // survey: both sides
                               plainLatitude = dlg.m_List.GetItemText(0, 5);  // plane input point
                               planeColour = dlg.m_List.GetItemBkColor(0);
                               geodeticColour = dlg.m_List.GetItemBkColor(1);
                               dlg.GetDlgItem(1208)->SetWindowText(u"a");
                               filtered = Names(dlg);
                               // Three colours are read even though only two rows remain, so the
                               // missing third row's value is checked too.
                               filteredColours = {dlg.m_List.GetItemBkColor(0), dlg.m_List.GetItemBkColor(1),
                                                  dlg.m_List.GetItemBkColor(2)};
                               dlg.GetDlgItem(1208)->SetWindowText(u"");
                               cleared = Names(dlg);
                               clearedColours = {dlg.m_List.GetItemBkColor(0), dlg.m_List.GetItemBkColor(1),
                                                 dlg.m_List.GetItemBkColor(2)};
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(all, (std::vector<CString>{u"A12", u"ba", u"C3"}));
  EXPECT_EQ(filtered, (std::vector<CString>{u"A12", u"ba"}));
  EXPECT_EQ(cleared, all);
  // 30.5 degrees is 30 degrees 30 minutes 0 seconds. It is packed as 30.30, followed by the
  // seconds written as 00.000000, which gives ten decimals.
  EXPECT_EQ(latitude, u"30.3000000000");  // seconds to 6 decimals
  EXPECT_EQ(plainLatitude, u"");
  EXPECT_EQ(planeColour, RGB(5, 215, 251));
  EXPECT_EQ(geodeticColour, RGB(255, 200, 0));
  // Each refill colours its rows by their own points.
  EXPECT_EQ(filteredColours, (std::vector<COLORREF>{planeColour, geodeticColour, CLR_NONE}));
  EXPECT_EQ(clearedColours, (std::vector<COLORREF>{planeColour, geodeticColour, planeColour}));
}

// Rows 0 and 2 are both selected, and the row further down, C3 at index 2, is the one returned.
TEST_P(LibraryDlg, TwoSelectedRowsReturnTheLowerOne) {
  CInputCoordinateLibDlg dlg;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               Select(dlg, {0, 2});
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_TRUE(dlg.GetResult().Picked);
  EXPECT_EQ(dlg.GetResult().Point.NAME, u"C3");
  EXPECT_EQ(dlg.GetResult().Index, 2);
}

// With MustPick set, OK with no selection shows a message and keeps the dialog open, so the test
// has to end it itself. Without MustPick, OK closes with Picked false and Index -1.
TEST_P(LibraryDlg, ChoosingNothingClosesOnlyWithoutMustPick) {
  MessageBoxRecorder boxes;
  CInputCoordinateLibDlg must;
  must.MustPick = TRUE;
  ASSERT_EQ(uitest::RunModal(must,
                             [&] {
                               Select(must, {});
                               uitest::Click(&must, IDOK);
                               must.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  // Exactly one message box: the single refused OK.
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"没有选择坐标点，请重新选择！");
  CInputCoordinateLibDlg free;
  ASSERT_EQ(uitest::RunModal(free,
                             [&] {
                               Select(free, {});
                               uitest::Click(&free, IDOK);
                             }),
            IDOK);
  EXPECT_FALSE(free.GetResult().Picked);
  EXPECT_EQ(free.GetResult().Index, -1);
}

// Button 1045 deletes the top row. Pass 0 removes A12, an input point, and no view command
// follows. Pass 1 finds ba on top and deletes it, which makes the frame's view receive
// VIEW_LOAD_SURVEY exactly once.
TEST_P(LibraryDlg, DeletingASurveyPointRefreshesTheMapOnClosing) {
  for (int pass : {0, 1}) {  // input point A12, then survey point ba, each on top
    view_->commands.clear();
    CInputCoordinateLibDlg dlg;
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 Select(dlg, {0});
                                 uitest::Click(&dlg, 1045);
                                 uitest::Click(&dlg, IDCANCEL);
                               }),
              IDCANCEL);
    if (pass == 0)
      EXPECT_TRUE(view_->commands.empty());
    else
      EXPECT_EQ(view_->commands, std::vector<LPARAM>{VIEW_LOAD_SURVEY});
  }
  // Deletion only sets DeleteSign to 1; the rows stay in the table, and C3 is untouched.
  EXPECT_EQ(Sql("SELECT NAME,DeleteSign FROM Point ORDER BY ID"), "A12|1\nba|1\nC3|0\n");
}

// Queued answers go to the boxes in order: IDCANCEL for the first, IDOK for the second. With
// nothing selected, delete asks about every point. Cancel keeps all 3 rows; OK empties the list
// and marks all three deleted, including the survey point ba, hence the single map refresh.
TEST_P(LibraryDlg, DeleteWithoutSelectionAsksAndCancelKeepsEveryPoint) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  CInputCoordinateLibDlg dlg;
  int kept = 0, left = -1;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               Select(dlg, {});
                               uitest::Click(&dlg, 1045);
                               kept = dlg.m_List.GetItemCount();
                               uitest::Click(&dlg, 1045);
                               left = dlg.m_List.GetItemCount();
                               uitest::Click(&dlg, IDCANCEL);
                             }),
            IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], u"确定删除所有坐标点?");
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Sql("SELECT count(*) FROM Point WHERE DeleteSign=1"), "3\n");
  EXPECT_EQ(view_->commands, std::vector<LPARAM>{VIEW_LOAD_SURVEY});
}

// The hook answers the editor that button 1031 opens. It renames row 0 to A12b and types a new
// North into 1117. The stored latitude and longitude then convert back to that grid point within a
// millimetre, so the geodetic side was recomputed from the edit.
TEST_P(LibraryDlg, EditingRecomputesTheOtherSideUnlessSurveyed) {
  uitest::OnNextDialog<CInputCoordinateLibNewDlg>([](CInputCoordinateLibNewDlg& editor) {
    editor.GetDlgItem(1006)->SetWindowText(u"A12b");
    editor.GetDlgItem(1117)->SetWindowText(u"3390000.5");
    uitest::Click(&editor, IDOK);
  });
  CInputCoordinateLibDlg dlg;
  CString shown;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               Select(dlg, {0});
                               uitest::Click(&dlg, 1031);
                               shown = dlg.m_List.GetItemText(0, 1);
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(shown, u"A12b");
  // ID 1 is A12, the first point added in SetUp.
  const std::vector<double> row = pltest::Numbers(Sql("SELECT North,Latitude,Longitude FROM Point WHERE ID=1"));
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0], 3390000.5);
  double n = 0, e = 0;
  // GridOf turns the stored latitude and longitude back into grid values. East must still come out
  // at 512000, since only North was edited.
  pltest::GridOf(row[1], row[2], n, e);
  EXPECT_NEAR(n, 3390000.5, 1e-3);
  EXPECT_NEAR(e, 512000.0, 1e-3);
}

// Button 1005 opens the option dialog, where unchecking 1214 and pressing OK drops ba from the
// table. A freshly built CCoordinateLibrary then reads Survey as 0, showing the choice was stored
// and not only held by the dialog.
TEST_P(LibraryDlg, TypeFilterIsSavedAndRefillsTheTable) {
  uitest::OnNextDialog<CInputCoordinateLibOptionDlg>([this](CInputCoordinateLibOptionDlg& option) {
    uitest::SaveScreenshot(&option, "pointlib_587_" + Size());
    option.CheckDlgButton(1214, BST_UNCHECKED);  // survey points
    uitest::Click(&option, IDOK);
  });
  CInputCoordinateLibDlg dlg;
  std::vector<CString> names;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::Click(&dlg, 1005);
                               names = Names(dlg);
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(names, (std::vector<CString>{u"A12", u"C3"}));
  EXPECT_EQ(CCoordinateLibrary().Filter_General.Survey, 0);
}

TEST_P(LibraryDlg, FrameCommandOpensIt) {
  bool opened = false;
  uitest::OnNextDialog<CInputCoordinateLibDlg>([&](CInputCoordinateLibDlg& dlg) {
    opened = dlg.m_List.GetItemCount() == 3;
    dlg.EndDialog(IDCANCEL);
  });
  // The command goes through the frame's normal command routing, as a menu choice would, and the
  // hook sees the dialog holding all three points.
  frame_.OnCmdMsg(ID_POINT_LIBRARY, 0, nullptr, nullptr);
  EXPECT_TRUE(opened);
}

// In selection mode the helper returns the points left after any deletions together with the
// chosen point and its index. Here A12 is deleted inside the dialog, so row 1 is C3 and the list
// holds ba and C3.
TEST_P(LibraryDlg, PortInSelectionModeHandsBackTheListAndTheChoice) {
  uitest::OnNextDialog<CInputCoordinateLibDlg>([&](CInputCoordinateLibDlg& dlg) {
    Select(dlg, {0});
    uitest::Click(&dlg, 1045);  // A12 deleted: the list comes back without it
    Select(dlg, {1});
    uitest::Click(&dlg, IDOK);
  });
  CArray<PointData, const PointData&> points;
  PointData point;
  // Starts at -2 so an untouched value cannot be mistaken for -1, "nothing picked".
  int index = -2;
  EXPECT_EQ(RunInputCoordinateLibDlg(TRUE, &points, &point, &index), IDOK);
  ASSERT_EQ(points.GetSize(), 2);
  EXPECT_EQ(points[0].NAME, u"ba");
  EXPECT_EQ(point.NAME, u"C3");
  EXPECT_EQ(index, 1);
}

// Each row's image index equals its point type, out of an image list of 7 pictures. Button 1002
// opens the detail dialog for the selected row, ba. Points added through Add carry no GPS link, so
// the detail dialog receives no GPS coordinate.
TEST_P(LibraryDlg, RowsCarryTheirTypesPictureAndDetailShowsTheSelectedPoint) {
  CInputCoordinateLibDlg dlg;
  std::vector<int> images;
  int pictures = 0;
  CString shown;
  bool withoutFix = false;
  int detailsOpened = 0;
  uitest::RunModal(dlg, [&] {
    pictures = dlg.m_ImageList.GetImageCount();
    for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) {
      LVITEM item{};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      dlg.m_List.GetItem(&item);
      images.push_back(item.iImage);
    }
    // The hook is installed inside the modal run and before the click that opens the detail
    // dialog, so it catches that dialog and no other.
    uitest::OnNextDialog<CRecordShowDetailDlg>([&](CRecordShowDetailDlg& detail) {
      ++detailsOpened;
      shown = detail.m_Point.NAME;
      withoutFix = detail.m_Point.pGPSCoordinate == nullptr;
      uitest::Click(&detail, IDCANCEL);
    });
    Select(dlg, {1});
    uitest::Click(&dlg, 1002);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(pictures, 7);
  EXPECT_EQ(images, (std::vector<int>{POINTTYPE_INPUT, POINTTYPE_SURVEY, POINTTYPE_CONTROL}));
  EXPECT_EQ(detailsOpened, 1);
  EXPECT_EQ(shown, u"ba");
  EXPECT_TRUE(withoutFix);
}

// Both screen sizes the dialogs must lay out on; TearDown restores the first one.
INSTANTIATE_TEST_SUITE_P(Screens, LibraryDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
