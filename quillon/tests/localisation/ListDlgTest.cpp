// The localisation screen (30107) driven as the surveyor drives it at both
// screens: the rows and their marks, adding, editing, deleting, the options,
// imports and exports through the pop-up menus, closing with the result
// handed to the project, and the frame's command.
#include <QAbstractScrollArea>
#include <cmath>

#include "LocalisationFixture.h"
#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "coordsys/ConvertControlLibraryNewDlg.h"
#include "coordsys/ConvertControlLibraryReport.h"
#include "coordsys/ConvertControlLibraryOptionDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "res/LocalisationDialogs.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Fixture run at each screen size listed at the end of the file. The base class is given
// "loc_list", and its StorePairs and StoreOptions prepare the files the screen loads.
class ListDlg : public loctest::LocalisationFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ListDlg() : LocalisationFrame("loc_list") {}
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    LocalisationFrame::SetUp();
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }

  // Every row shares the same coordinates; only the name, the residuals and the use flags vary.
  static ControlCoordinateLibraryData Row(const char16_t* name, double rh, double rv, int useH, int useV) {
    ControlCoordinateLibraryData d;
    d.Name = name;
    d.North = u"4000000.0000";
    d.East = u"500000.0000";
    d.Height = u"50.0000";
    d.Latitude = u"36.0800000000";
    d.Longitude = u"117.0000000000";
    d.Altitude = u"55.0000";
    d.ResidualH = rh;
    d.ResidualV = rv;
    d.UseH = useH;
    d.UseV = useV;
    return d;
  }
  // Reads one column's text for every row, top to bottom.
  static std::vector<CString> Column(CConvertControlLibraryDlg& dlg, int column) {
    std::vector<CString> v;
    for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) v.push_back(dlg.m_List.GetItemText(row, column));
    return v;
  }
  // Clears every row's selection first. A row of -1 leaves nothing selected.
  static void Select(CConvertControlLibraryDlg& dlg, int row) {
    for (int r = 0; r < dlg.m_List.GetItemCount(); ++r) dlg.m_List.SetItemState(r, 0, LVIS_SELECTED);
    if (row >= 0) dlg.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
};

TEST_P(ListDlg, RowsShowPairsWithMarksAndColours) {
  // LimitH 0.05, LimitV 0.1 (default): the margin of 0.0001 decides.
  CoordinateSystem_ConvertCalculateParameter option;
  // With LimitH 0.05, 0.0502 exceeds 0.05 + 0.0001 and is marked, while 0.0501 does not exceed it.
  // The vertical check works on the absolute value, so -0.1002 is marked against 0.1.
  option.LimitH = 0.05;
  StoreOptions(option);
  StorePairs({Row(u"A", 0.0501, 0.02, 1, 1), Row(u"B", 0.0502, 0.02, 1, 1), Row(u"C", -0.01, -0.1002, 1, 1),
              Row(u"D", 0.9, 0.9, 1, 0), Row(u"E", 0.01, 0.01, 0, 0)});
  CConvertControlLibraryDlg dlg;
  std::vector<CString> numbers, marksH, marksV, useH;
  std::vector<COLORREF> colours;
  int columns = 0, width1 = 0;
  bool lastSelected = false;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::SaveScreenshot(&dlg, "localisation_30107_" + Size());
                               numbers = Column(dlg, 0);
                               marksH = Column(dlg, 8);
                               marksV = Column(dlg, 9);
                               useH = Column(dlg, 10);
                               for (int r = 0; r < dlg.m_List.GetItemCount(); ++r)
                                 colours.push_back(dlg.m_List.GetItemBkColor(r));
                               // Of the 13 columns probed, 12 have a width, so one is hidden.
                               for (int c = 0; c < 13; ++c) columns += dlg.m_List.GetColumnWidth(c) > 0 ? 1 : 0;
                               width1 = dlg.m_List.GetColumnWidth(1);
                               lastSelected = dlg.m_List.GetItemState(4, LVIS_SELECTED) != 0;
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(numbers, (std::vector<CString>{u"1", u"2", u"3", u"4", u"5"}));
  EXPECT_EQ(marksH, (std::vector<CString>{u"0.0501", u"0.0502<超限>", u"-0.0100", u"0.9000<超限>", u"0.0100"}));
  EXPECT_EQ(marksV, (std::vector<CString>{u"0.0200", u"0.0200", u"-0.1002<超限>", u"0.9000<超限>", u"0.0100"}));
  EXPECT_EQ(useH, (std::vector<CString>{u"Y", u"Y", u"Y", u"Y", u"N"}));
  // A is white, B and C are red for a marked residual, and D and E are grey. D is grey even though
  // its residual is marked, because one of its use flags is off.
  EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 0, 0), RGB(158, 158, 158),
                                            RGB(158, 158, 158)}));
  EXPECT_EQ(columns, 12);
  // Column 1 is 75 wide at the 240 screen and double that at the wider one.
  EXPECT_EQ(width1, 75 * (GetParam().first > 240 ? 2 : 1));
  EXPECT_TRUE(lastSelected);
}

// The answers are queued in the order the boxes come: Cancel for the first ask-all, then OK for
// the second.
TEST_P(ListDlg, DeletingKeepsNumbersAndSavesAtOnce) {
  StorePairs({Row(u"A", 0, 0, 1, 1), Row(u"B", 0, 0, 1, 1), Row(u"C", 0, 0, 1, 1), Row(u"D", 0, 0, 1, 1)});
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  CConvertControlLibraryDlg dlg;
  std::vector<CString> numbers;
  std::string saved;
  int keptAfterCancel = 0, left = -1;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 1);
    // Deleting the selected row asks nothing, which is why only two boxes are recorded.
    uitest::Click(&dlg, 1045);
    numbers = Column(dlg, 0);
    saved = loctest::ReadBytes(Config("ConvertPoint.CP"));
    Select(dlg, -1);
    uitest::Click(&dlg, 1045);  // all? Cancel
    keptAfterCancel = dlg.m_List.GetItemCount();
    uitest::Click(&dlg, 1045);  // all? OK
    left = dlg.m_List.GetItemCount();
    dlg.EndDialog(IDCANCEL);
  });
  // Numbers are not renumbered after a delete: 1, 3, 4.
  EXPECT_EQ(numbers, (std::vector<CString>{u"1", u"3", u"4"}));
  // The file is saved at once with three lines, and B is gone from it.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 3);
  EXPECT_EQ(saved.find("B,"), std::string::npos);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"确认删除所有控制点？"));
  EXPECT_EQ(keptAfterCancel, 3);
  EXPECT_EQ(left, 0);
  // Confirming delete-all leaves the file empty.
  EXPECT_EQ(loctest::ReadBytes(Config("ConvertPoint.CP")), "");
}

TEST_P(ListDlg, AddingAndEditingGoThroughThePairDialog) {
  StorePairs({Row(u"A", 0.3, 0.3, 1, 1)});
  CConvertControlLibraryDlg dlg;
  std::vector<CString> names;
  COLORREF editedColour = 0;
  CString editedNumber, editedMark;
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CConvertControlLibraryNewDlg>([](CConvertControlLibraryNewDlg& pair) {
      pair.m_Data = Row(u"N1", 0, 0, 0, 0);  // what the two point buttons would have entered
      // Both flags are set by hand so the pair dialog's OK is not refused for a missing point.
      pair.m_bKnownSet = pair.m_bWgs84Set = 1;
      uitest::Click(&pair, IDOK);
    });
    uitest::Click(&dlg, 1062);
    Select(dlg, 0);
    uitest::OnNextDialog<CConvertControlLibraryNewDlg>([](CConvertControlLibraryNewDlg& pair) {
      EXPECT_EQ(pair.m_nEditMode, 1);
      // Clearing 1062 turns UseV off, which greys the edited row.
      pair.CheckDlgButton(1062, BST_UNCHECKED);
      uitest::Click(&pair, IDOK);
    });
    uitest::Click(&dlg, 1031);
    names = Column(dlg, 1);
    editedColour = dlg.m_List.GetItemBkColor(0);
    editedNumber = dlg.m_List.GetItemText(0, 0);
    editedMark = dlg.m_List.GetItemText(0, 8);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(names, (std::vector<CString>{u"A", u"N1"}));
  EXPECT_EQ(editedColour, RGB(158, 158, 158));
  EXPECT_EQ(editedNumber, CString(u"1"));
  EXPECT_EQ(editedMark, CString(u"0.3000<超限>"));  // residuals kept until the next run
  CConvertControlLibrary stored;
  // Both the add and the edit are already in ConvertPoint.CP when the screen closes with Cancel.
  ASSERT_EQ(stored.ReadControlFile(Device("Site\\Config\\ConvertPoint.CP")), 1);
  ASSERT_EQ(stored.m_ControlList.GetSize(), 2);
  EXPECT_EQ(stored.m_ControlList[0].UseV, 0);
  EXPECT_EQ(stored.m_ControlList[1].Name, CString(u"N1"));
}

// The pen's double tap on a row, delivered to the list's rows area as the
// screen delivers it (down, up, double click, up), opens that row's pair.
TEST_P(ListDlg, ADoubleTapOnARowEditsThatPair) {
  StorePairs({Row(u"A", 0, 0, 1, 1), Row(u"B", 0, 0, 1, 1), Row(u"C", 0, 0, 1, 1)});
  CConvertControlLibraryDlg dlg;
  CString opened;
  int mode = -1;
  std::vector<CString> names;
  uitest::RunModal(dlg, [&] {
    // The list's widget is a scroll area, so the taps must go to its viewport, not to the list
    // itself.
    auto* view = qobject_cast<QAbstractScrollArea*>(dlg.m_List.GetWidget());
    ASSERT_NE(view, nullptr);
    CRect row;
    ASSERT_TRUE(dlg.m_List.GetItemRect(1, &row, LVIR_BOUNDS));
    // The row rectangle is in list coordinates. Subtracting the viewport's position gives the
    // point inside the viewport, 8 pixels into row 1.
    const QPoint at = QPoint(row.left + 8, row.CenterPoint().y) - view->viewport()->pos();
    uitest::OnNextDialog<CConvertControlLibraryNewDlg>([&](CConvertControlLibraryNewDlg& pair) {
      opened = pair.m_Data.Name;
      mode = pair.m_nEditMode;
      pair.m_Data.Name = u"B2";
      uitest::Click(&pair, IDOK);
    });
    uitest::PenDoubleTap(view->viewport(), at.x(), at.y());
    // The pair dialog opens from the event loop, so the test waits until the edited name appears.
    uitest::PumpUntil([&] { return dlg.m_List.GetItemText(1, 1) == CString(u"B2"); });
    names = Column(dlg, 1);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(opened, CString(u"B"));
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(names, (std::vector<CString>{u"A", u"B2", u"C"}));
  CConvertControlLibrary stored;
  ASSERT_EQ(stored.ReadControlFile(Device("Site\\Config\\ConvertPoint.CP")), 1);
  ASSERT_EQ(stored.m_ControlList.GetSize(), 3);
  EXPECT_EQ(stored.m_ControlList[1].Name, CString(u"B2"));
}

// With LimitH 0.01, 0.05 exceeds 0.0101, yet the row keeps its old mark until RefreshList runs.
// The new limit is saved to Convert.cfg at once.
TEST_P(ListDlg, OptionsAreSavedAndMarksChangeOnlyWhenRebuilt) {
  StorePairs({Row(u"A", 0.05, 0.0, 1, 1)});
  CConvertControlLibraryDlg dlg;
  CString before, after, rebuilt;
  uitest::RunModal(dlg, [&] {
    before = dlg.m_List.GetItemText(0, 8);
    uitest::OnNextDialog<CConvertControlLibraryOptionDlg>([](CConvertControlLibraryOptionDlg& option) {
      option.SetDlgItemText(1215, u"0.01");
      uitest::Click(&option, IDOK);
    });
    uitest::Click(&dlg, 1152);
    after = dlg.m_List.GetItemText(0, 8);
    dlg.RefreshList();
    rebuilt = dlg.m_List.GetItemText(0, 8);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(before, CString(u"0.0500"));
  EXPECT_EQ(after, before);
  EXPECT_EQ(rebuilt, CString(u"0.0500<超限>"));
  EXPECT_NE(loctest::ReadBytes(Config("Convert.cfg")).find("<LimitH>0.0100</LimitH>"), std::string::npos);
}

TEST_P(ListDlg, ImportAppendsAndRenumbersExportReportsItsResult) {
  StorePairs({Row(u"A", 0, 0, 1, 1), Row(u"B", 0, 0, 1, 1)});
  loctest::WriteBytes(Project("more.COT"), "C,1,2,3,36.1,117.1,10,0,0,Y,Y,\r\nD,1,2,3,36.1,117.1,10,0,0,N,Y,\r\n");
  MessageBoxRecorder boxes;
  CConvertControlLibraryDlg dlg;
  std::vector<CString> numbers, names;
  CRect importButton;
  uitest::RunModal(dlg, [&] {
    Select(dlg, 0);
    uitest::Click(&dlg, 1045);  // numbers 2 only, until rebuilt
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& chooser) {
      EXPECT_FALSE(chooser.m_bSaveMode);
      EXPECT_TRUE(chooser.m_bAllFiles);
      chooser.m_tree.SelectPath(Device("Site\\more.COT"));
      uitest::Click(&chooser, IDOK);
    });
    // The pop-up runner returns the import-local command without showing a menu. It is reset after
    // the import so later menus are shown normally.
    platform::SetPopupMenuRunner([](CMenu&, POINT, UINT, CWnd*) -> UINT { return ID_CONVERT_IMPORT_LOCAL; });
    uitest::Click(&dlg, 1063);
    // The chosen command arrives through the dialog's queue.
    uitest::PumpUntil([&] { return dlg.m_List.GetItemCount() == 3; });
    platform::SetPopupMenuRunner(nullptr);
    numbers = Column(dlg, 0);
    names = Column(dlg, 1);
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& chooser) {
      EXPECT_TRUE(chooser.m_bSaveMode);
      chooser.m_tree.SelectPath(Device("Site"));
      chooser.m_editName.SetWindowText(u"out");
      uitest::Click(&chooser, IDOK);
    });
    // Export is sent as the command directly, which skips the menu.
    dlg.SendMessage(WM_COMMAND, ID_CONVERT_EXPORT_LOCAL, 0);
    // A folder of that name cannot be written as a file.
    std::filesystem::create_directories(Project("dir.COT"));
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& chooser) {
      chooser.m_tree.SelectPath(Device("Site"));
      chooser.m_editName.SetWindowText(u"dir");
      uitest::Click(&chooser, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, ID_CONVERT_EXPORT_LOCAL, 0);
    dlg.EndDialog(IDCANCEL);
  });
  // After the import the rows are numbered 1 to 3 again. The numbers left over from the delete
  // have been rebuilt.
  EXPECT_EQ(numbers, (std::vector<CString>{u"1", u"2", u"3"}));
  EXPECT_EQ(names, (std::vector<CString>{u"B", u"C", u"D"}));
  // The export writes the same bytes as the saved ConvertPoint.CP.
  EXPECT_EQ(loctest::ReadBytes(Project("out.COT")), loctest::ReadBytes(Config("ConvertPoint.CP")));
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"COT文件保存完毕！"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Info"));
  EXPECT_EQ(boxes.Texts()[1], CString(u"COT文件保存错误，请检查！"));
  EXPECT_EQ(boxes.Shown()[1].caption, CString(u"Warning"));
}

// A WGS 84 point typed as 43.58 and -121.17 (d.mmss) is kept as exactly
// those angles: the list, the exported ".COT" file and the report show them
// without rounding noise.
TEST_P(ListDlg, TypedPackedAnglesShowWithoutNoiseInTheListTheFileAndTheReport) {
  // Same as EnterNextPoint, without the preset.
  auto enter = [](const char16_t* name, const char16_t* a, const char16_t* b, const char16_t* c) {
    uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& entry) {
      entry.GetDlgItem(1006)->SetWindowText(name);
      entry.GetDlgItem(1117)->SetWindowText(a);
      entry.GetDlgItem(1210)->SetWindowText(b);
      entry.GetDlgItem(1036)->SetWindowText(c);
      uitest::Click(&entry, IDOK);
    });
  };
  MessageBoxRecorder boxes;
  // A keyboard that a point box's focus opens is closed: the texts are set.
  uitest::KeyboardWatch keyboards{[](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); }};
  CConvertControlLibraryDlg dlg;
  std::vector<CString> latitudes, longitudes;
  ControlCoordinateLibraryData pair;
  uitest::RunModal(dlg, [&] {
    // The entry handlers are armed inside the pair dialog's handler, so each catches the dialog
    // that the next button click opens.
    uitest::OnNextDialog<CConvertControlLibraryNewDlg>([&](CConvertControlLibraryNewDlg& entry) {
      enter(u"K1", u"4867000.1", u"612000.2", u"200.3");
      uitest::Click(&entry, 1063);
      enter(u"G1", u"43.58", u"-121.17", u"180.25");
      uitest::Click(&entry, 1064);
      uitest::Click(&entry, IDOK);
    });
    uitest::Click(&dlg, 1062);
    latitudes = Column(dlg, 5);
    longitudes = Column(dlg, 6);
    // The pair is copied only if exactly one was added, so a failed add cannot index past the
    // list.
    if (dlg.m_ConvertControlLibrary.m_ControlList.GetSize() == 1) pair = dlg.m_ConvertControlLibrary.m_ControlList[0];
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& chooser) {
      chooser.m_tree.SelectPath(Device("Site"));
      chooser.m_editName.SetWindowText(u"typed");
      uitest::Click(&chooser, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, ID_CONVERT_EXPORT_LOCAL, 0);
    dlg.EndDialog(IDCANCEL);
  });
  // Packed angles are shown with 16 decimals and no rounding noise.
  EXPECT_EQ(latitudes, std::vector<CString>{u"43.5800000000000000"});
  EXPECT_EQ(longitudes, std::vector<CString>{u"-121.1700000000000000"});
  EXPECT_EQ(loctest::ReadBytes(Project("typed.COT")),
            "K1,4867000.1000,612000.2000,200.3000,43.5800000000000000,-121.1700000000000000,180.2500,0.0000,0.0000,"
            "Y,Y,\r\n");
  LocalisationReportInput report;
  report.System = loctest::SiteSystem();
  report.Pairs = {pair};
  std::string page;
  for (const CString& piece : LocalisationReportPieces(report)) page += piece.ToUtf8();
  // The report shows degrees with three digits, zero-padded, and the seconds to six decimals.
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>043°58′00.000000″</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>-121°17′00.000000″</TD>"), std::string::npos);
}

TEST_P(ListDlg, ImportAndExportButtonsShowTheirMenusBesideThem) {
  struct Shown {
    POINT at;
    UINT flags;
    std::vector<UINT> ids;
  };
  std::vector<Shown> shown;
  // The runner records each menu's position, flags and command ids, then returns 0, so no command
  // follows.
  platform::SetPopupMenuRunner([&](CMenu& menu, POINT at, UINT flags, CWnd*) -> UINT {
    Shown s{at, flags, {}};
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) s.ids.push_back(menu.GetMenuItemID(i));
    shown.push_back(s);
    return 0;
  });
  CConvertControlLibraryDlg dlg;
  CRect import, exportButton;
  uitest::RunModal(dlg, [&] {
    dlg.GetDlgItem(1063)->GetWindowRect(&import);
    dlg.GetDlgItem(1024)->GetWindowRect(&exportButton);
    uitest::Click(&dlg, 1063);
    uitest::Click(&dlg, 1024);
    dlg.EndDialog(IDCANCEL);
  });
  platform::SetPopupMenuRunner(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  // Each menu is placed 6 pixels left of its button and 10 below its bottom, aligned by its bottom
  // edge.
  EXPECT_EQ(shown[0].at.x, import.left - 6);
  EXPECT_EQ(shown[0].at.y, import.bottom + 10);
  EXPECT_TRUE(shown[0].flags & TPM_BOTTOMALIGN);
  EXPECT_EQ(shown[0].ids, (std::vector<UINT>{ID_CONVERT_IMPORT_LOCAL, ID_CONVERT_IMPORT_SHARE}));
  EXPECT_EQ(shown[1].at.x, exportButton.left - 6);
  EXPECT_EQ(shown[1].at.y, exportButton.bottom + 10);
  EXPECT_EQ(shown[1].ids, (std::vector<UINT>{ID_CONVERT_EXPORT_LOCAL, ID_CONVERT_EXPORT_SHARE}));
}

TEST_P(ListDlg, ClosingAfterARunHandsTheResultToAProtectedProject) {
  // Needs both cct and xmllint; without either the test returns early.
  if (!loctest::RequirePeer("cct") || !loctest::RequirePeer("xmllint")) return;
  loctest::Truth truth;
  truth.Plane = true;
  truth.ShiftNorth = 5.0;
  const auto controls = loctest::Synthesise(truth, 3, 12);
  std::vector<ControlCoordinateLibraryData> pairs;
  for (const auto& c : controls) pairs.push_back(loctest::Pair(c, u"P"));
  StorePairs(pairs);
  // A protected system that the project opens as such.
  frame_.m_CoordinateSystem.SetEncrypt(1);
  frame_.m_CoordinateSystem.SetPassword(u"pw");
  frame_.m_CoordinateSystem.SetFileName(Device("Site\\Site.EP"));
  WorkOption option = frame_.m_Project.GetWorkOption();
  option.CoordinateSystemParEncrypt = 1;
  frame_.m_Project.SetWorkOption(option);
  // Site.SP is removed so the checks can tell whether the refused close wrote it.
  std::filesystem::remove(Project("Site.SP"));

  // Answers in order: no report after the run; on the first close, apply and then refuse the
  // change, so the screen stays open; on the second close, apply and change.
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);  // no report
  boxes.Answer(IDOK);      // apply
  boxes.Answer(IDCANCEL);  // do not change the protected system: stays open
  boxes.Answer(IDOK);      // apply
  boxes.Answer(IDOK);      // change it
  CConvertControlLibraryDlg dlg;
  bool openAfterRefusal = false;
  CoordinateSystem_Parameter calculated;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1034);
    calculated = dlg.m_CalculatePar;
    uitest::Click(&dlg, IDCANCEL);
    // Still visible after refusing the change, so that Cancel did not end the modal loop.
    openAfterRefusal = dlg.IsWindowVisible() != FALSE;
    EXPECT_FALSE(std::filesystem::exists(Project("Site.SP")));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(boxes.Texts().size(), 5u);
  EXPECT_EQ(boxes.Texts()[1], CString(u"确定将计算的坐标转换参数赋值给当前工程吗?"));
  EXPECT_EQ(boxes.Texts()[2], CString(u"当前使用的是加密参数，是否更改？"));
  // The plain file, readable and equal; the project opens it next time.
  int status = -1;
  platform::testing::RunCommand("xmllint --noout '" + Project("Site.SP").string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  CCoordinateSystem back;
  ASSERT_EQ(back.Read_SP(Device("Site\\Site.SP")), 1);
  // The file keeps 16 decimals.
  EXPECT_NEAR(back.GetCoordinateSystemPar().FourPar.Cx, calculated.FourPar.Cx, 1e-15);
  EXPECT_NEAR(back.GetCoordinateSystemPar().FourPar.Ca, calculated.FourPar.Ca, 1e-15);
  EXPECT_NEAR(back.GetCoordinateSystemPar().FourPar.Ck, calculated.FourPar.Ck, 1e-15);
  EXPECT_EQ(back.GetCoordinateSystemPar().FourPar.Use, 1);
  // Accepting the change clears both the encryption and the password, and the project's work
  // option is saved as 0.
  EXPECT_EQ(frame_.m_CoordinateSystem.IsEncrypt(), 0);
  EXPECT_EQ(frame_.m_CoordinateSystem.GetPassword(), CString());
  EXPECT_NE(loctest::ReadBytes(Project("Site.GSW")).find("<CoordinateSystemParEncrypt>0</CoordinateSystemParEncrypt>"),
            std::string::npos);
  CProject reopened;
  ASSERT_TRUE(reopened.Open(Device("Site\\Site.GSW")));
  EXPECT_EQ(reopened.GetWorkOption().CoordinateSystemParEncrypt, 0);
  EXPECT_EQ(frame_.m_CoordinateConvert.GetFourParameter().Ca, calculated.FourPar.Ca);
  EXPECT_EQ(frame_.m_CoordinateConvert.GetFourParameter().Use, calculated.FourPar.Use);
  // The frame's refresh is called exactly once, after the applied result.
  EXPECT_EQ(frame_.m_nRefreshDataFileCalls, 1);
}

// The frame command opens the screen with the stored pair. Cancel with no run shows no box and
// calls no refresh.
TEST_P(ListDlg, TheFrameCommandOpensTheScreenAndCancelAppliesNothing) {
  StorePairs({Row(u"A", 0, 0, 1, 1)});
  bool opened = false;
  uitest::OnNextDialog<CConvertControlLibraryDlg>([&](CConvertControlLibraryDlg& dlg) {
    opened = dlg.m_List.GetItemCount() == 1;
    uitest::Click(&dlg, IDCANCEL);
  });
  MessageBoxRecorder boxes;
  frame_.OnCmdMsg(ID_CALCULATE_PARAMETER, 0, nullptr, nullptr);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes.Texts().empty());  // no run: nothing offered
  EXPECT_EQ(frame_.m_nRefreshDataFileCalls, 0);
}

// No name generator is given, so gtest names the two runs by index.
INSTANTIATE_TEST_SUITE_P(Screens, ListDlg, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
