// The import dialogs as the user drives them at both screens: the kind of
// file, the survey-file types and the text layout, and "导入本地数据" of the
// library running them through the file chooser into the data file (read
// back with the sqlite3 shell).
#include <vector>

#include "PointLibFixture.h"
#include "common/SelectFileDlg.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "coordsys/InputCoordinateLibImportDefineDlg.h"
#include "coordsys/InputCoordinateLibImportDlg.h"
#include "coordsys/InputCoordinateLibImportOptionDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "res/CoordinateLibraryDialogs.h"
#include "support/UiHarness.h"

namespace {

// Drives the import dialogs at both screens and, through LibraryImport, the library screen's local
// import into the data file. The layout dialog shows its field order as text in 1003, built from
// the DefineFormat pieces and the separator in 1035; its add and remove buttons edit that order.
// The kind dialog sets FileFormat and PropertyType from the button pressed, opening the
// survey-type or layout dialog where needed. LibraryImport answers the file chooser, keeps the
// patterns it was shown, and reads the Point table back with Sql.
CString ImportDialogsText(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}
bool ImportDialogsEnabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// The layout dialog's list of fields to add; its selection decides what add button 1054 appends.
CListBox* FieldList(CWnd* dialog) { return static_cast<CListBox*>(dialog->GetDlgItem(1027)); }

class ImportDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // Returns to 480x640 so later suites do not start on the small screen.
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

TEST_P(ImportDialogs, LayoutOpensOnTheUsersFieldsAndRedrawsWithTheSeparator) {
  CInputCoordinateLibImportDefineDlg dlg;
  dlg.m_Parameter.FileFormat = 3;  // a fixed layout used last is not preselected
  // Pieces 0, 1, 2, 3 and 7 give the five fields in that order.
  dlg.m_Parameter.DefineFormat = u"0,1,2,3,7,";
  dlg.m_Parameter.PropertyType = POINTTYPE_STAKEOUT;
  CString layout, opened, redrawn, importType;
  bool listOn = false;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::SaveScreenshot(&dlg, "pointlib_30167_" + Size());
                               layout = uitest::ComboText(&dlg, 1215);
                               importType = uitest::ComboText(&dlg, 1110);
                               opened = ImportDialogsText(&dlg, 1003);
                               // With the user's layout chosen, the field list, add 1054 and
                               // remove 1130 are enabled.
                               listOn = ImportDialogsEnabled(&dlg, 1027) && ImportDialogsEnabled(&dlg, 1054) && ImportDialogsEnabled(&dlg, 1130);
                               // A new separator redraws 1003 at once, before OK.
                               dlg.GetDlgItem(1035)->SetWindowText(u";");
                               redrawn = ImportDialogsText(&dlg, 1003);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(layout, u"自定义");
  EXPECT_EQ(importType, u"放样点");
  EXPECT_EQ(opened, u"[点名],[坐标x],[坐标y],[坐标h],[编码]");
  EXPECT_EQ(redrawn, u"[点名];[坐标x];[坐标y];[坐标h];[编码]");
  EXPECT_TRUE(listOn);
  // The user's layout is stored as FileFormat 0; the pieces stay as they were.
  EXPECT_EQ(dlg.m_Parameter.FileFormat, 0);
  EXPECT_EQ(dlg.m_Parameter.DefineFormat, u"0,1,2,3,7,");
  EXPECT_EQ(dlg.m_Parameter.ListSeparator, u";");
  EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_STAKEOUT);
}

TEST_P(ImportDialogs, SavedPiecesOutOfRangeOrEmptyAreDropped) {
  struct Case {
    const char16_t* define;
    const char16_t* sequence;
  } cases[] = {{u"9,-1,,7,0,", u"[编码],[点名]"}, {u" 4 , 5,8,", u"[纬度],[经度],[类型]"}, {u"", u""}};
  // Worked cases: 9 and -1 are out of range and the empty piece is skipped, leaving 7 then 0 in
  // their given order; spaces around 4 and 5 are tolerated and 8 is kept; an empty DefineFormat
  // shows an empty sequence.
  for (const Case& c : cases) {
    CInputCoordinateLibImportDefineDlg dlg;
    dlg.m_Parameter.DefineFormat = c.define;
    CString shown;
    uitest::RunModal(dlg, [&] {
      shown = ImportDialogsText(&dlg, 1003);
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(shown, c.sequence) << CString(c.define).ToUtf8();
  }
}

TEST_P(ImportDialogs, FixedLayoutKeepsTheUsersFieldsForTheNextOpening) {
  CInputCoordinateLibImportDefineDlg dlg;
  dlg.m_Parameter.DefineFormat = u"0,4,5,";
  CString fixed;
  bool listOff = false;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // Entry 3 of 1215 shows fixed layout 3, whose field order replaces
                               // the user's in 1003 and disables the list and its buttons.
                               uitest::ChooseCombo(&dlg, 1215, 3);
                               fixed = ImportDialogsText(&dlg, 1003);
                               listOff = !ImportDialogsEnabled(&dlg, 1027) && !ImportDialogsEnabled(&dlg, 1054) && !ImportDialogsEnabled(&dlg, 1130);
                               // Entry 3 of 1217 comes back as AngleFormat 3.
                               uitest::ChooseCombo(&dlg, 1217, 3);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(fixed, u"[点名],[纬度],[经度],[高程],[编码]");
  EXPECT_TRUE(listOff);
  EXPECT_EQ(dlg.m_Parameter.FileFormat, 3);
  EXPECT_EQ(dlg.m_Parameter.DefineFormat, u"0,4,5,");
  EXPECT_EQ(dlg.m_Parameter.AngleFormat, 3);
  // The type combo was never touched, so the default POINTTYPE_CONTROL comes back.
  EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_CONTROL);
  CInputCoordinateLibImportDefineDlg again;
  // Reopened with FileFormat 3 saved, the dialog still opens on the user's layout, whose pieces
  // 0,4,5 were kept.
  again.m_Parameter = dlg.m_Parameter;
  CString layout, shown;
  uitest::RunModal(again, [&] {
    layout = uitest::ComboText(&again, 1215);
    shown = ImportDialogsText(&again, 1003);
    again.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(layout, u"自定义");
  EXPECT_EQ(shown, u"[点名],[纬度],[经度]");
}

TEST_P(ImportDialogs, AddAndRemoveBuildTheUsersLayout) {
  CInputCoordinateLibImportDefineDlg dlg;
  CString afterEmptyRemove, afterAdds, afterRemove;
  int selectedAfterAdd = -1;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // Remove with an empty sequence leaves it empty.
                               uitest::Click(&dlg, 1130);  // nothing chosen: nothing happens
                               afterEmptyRemove = ImportDialogsText(&dlg, 1003);
                               uitest::Click(&dlg, 1054);  // nothing selected: nothing happens
                               FieldList(&dlg)->SetCurSel(0);
                               // Add with entry 0 selected appends its field and moves the
                               // selection to the next entry, 1.
                               uitest::Click(&dlg, 1054);
                               selectedAfterAdd = FieldList(&dlg)->GetCurSel();
                               // The second add appends entry 1.
                               uitest::Click(&dlg, 1054);
                               FieldList(&dlg)->SetCurSel(7);
                               uitest::Click(&dlg, 1054);  // the last entry: the selection stays
                               // Adding entry 7 again is allowed, so the sequence holds it twice.
                               uitest::Click(&dlg, 1054);
                               afterAdds = ImportDialogsText(&dlg, 1003);
                               // Remove takes one of the two off, leaving pieces 0,1,7.
                               uitest::Click(&dlg, 1130);
                               afterRemove = ImportDialogsText(&dlg, 1003);
                               // Entry 0 of type combo 1110 gives POINTTYPE_CONTROL.
                               uitest::ChooseCombo(&dlg, 1110, 0);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(afterEmptyRemove, u"");
  EXPECT_EQ(selectedAfterAdd, 1);
  EXPECT_EQ(afterAdds, u"[点名],[坐标x],[编码],[编码]");
  EXPECT_EQ(afterRemove, u"[点名],[坐标x],[编码]");
  EXPECT_EQ(dlg.m_Parameter.DefineFormat, u"0,1,7,");
  EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_CONTROL);
}

TEST_P(ImportDialogs, KindsSetTheirFormatAndType) {
  // The control-point file closes at once.
  {
    CInputCoordinateLibImportDlg dlg;
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 uitest::SaveScreenshot(&dlg, "pointlib_30162_" + Size());
                                 // Button 1013 closes the kind dialog at once with FileFormat 13
                                 // and POINTTYPE_CONTROL, no further dialog opening.
                                 uitest::Click(&dlg, 1013);
                               }),
              IDOK);
    EXPECT_EQ(dlg.m_Parameter.FileFormat, 13);
    EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_CONTROL);
  }
  // The survey file: cancelling its types leaves the kind dialog open; OK takes them.
  {
    CInputCoordinateLibImportDlg dlg;
    // With Survey at 0 the types dialog opens with box 1214 unchecked.
    dlg.m_ImportTypes.Survey = 0;
    bool stayedOpen = false;
    int openedSurveyBox = -1;
    // The first opening is cancelled; the kind dialog must then still be visible.
    uitest::OnNextDialog<CInputCoordinateLibImportOptionDlg>(
        [&](CInputCoordinateLibImportOptionDlg& types) { uitest::Click(&types, IDCANCEL); });
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 uitest::Click(&dlg, 1019);
                                 stayedOpen = dlg.IsWindowVisible() != FALSE;
                                 // Registered only after the first click used up the cancelling
                                 // handler, so it answers the second opening.
                                 uitest::OnNextDialog<CInputCoordinateLibImportOptionDlg>(
                                     [&](CInputCoordinateLibImportOptionDlg& types) {
                                       uitest::SaveScreenshot(&types, "pointlib_30244_" + Size());
                                       openedSurveyBox = static_cast<int>(types.IsDlgButtonChecked(1214));
                                       // Checking 1214 and unchecking 1042 comes back as Survey 1
                                       // and Screen 0 on OK.
                                       types.CheckDlgButton(1214, BST_CHECKED);
                                       types.CheckDlgButton(1042, BST_UNCHECKED);
                                       uitest::Click(&types, IDOK);
                                     });
                                 uitest::Click(&dlg, 1019);
                               }),
              IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(openedSurveyBox, BST_UNCHECKED);
    // The survey kind gives FileFormat 11 and POINTTYPE_ASSISTANT.
    EXPECT_EQ(dlg.m_Parameter.FileFormat, 11);
    EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_ASSISTANT);
    EXPECT_EQ(dlg.m_ImportTypes.Survey, 1);
    EXPECT_EQ(dlg.m_ImportTypes.Screen, 0);
  }
  // The user-defined layout: its cancel closes the kind dialog too.
  {
    CInputCoordinateLibImportDlg dlg;
    dlg.m_Parameter.FileFormat = 2;
    uitest::OnNextDialog<CInputCoordinateLibImportDefineDlg>(
        [](CInputCoordinateLibImportDefineDlg& layout) { uitest::Click(&layout, IDCANCEL); });
    // Cancelling the layout closes the kind dialog with IDCANCEL and leaves FileFormat at 2.
    EXPECT_EQ(uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); }), IDCANCEL);
    EXPECT_EQ(dlg.m_Parameter.FileFormat, 2);
  }
  {
    CInputCoordinateLibImportDlg dlg;
    uitest::OnNextDialog<CInputCoordinateLibImportDefineDlg>([](CInputCoordinateLibImportDefineDlg& layout) {
      // Layout entry 2 and type entry 1 come back as FileFormat 2 and POINTTYPE_STAKEOUT.
      uitest::ChooseCombo(&layout, 1215, 2);
      uitest::ChooseCombo(&layout, 1110, 1);
      uitest::Click(&layout, IDOK);
    });
    EXPECT_EQ(uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); }), IDOK);
    EXPECT_EQ(dlg.m_Parameter.FileFormat, 2);
    EXPECT_EQ(dlg.m_Parameter.PropertyType, POINTTYPE_STAKEOUT);
  }
  CInputCoordinateLibImportDlg closed;
  // Cancel on the kind dialog itself returns IDCANCEL.
  EXPECT_EQ(uitest::RunModal(closed, [&] { uitest::Click(&closed, IDCANCEL); }), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Screens, ImportDialogs,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

// "导入本地数据" of the library screen, through to the data file.
class LibraryImport : public pltest::PointLibFrame {
 protected:
  LibraryImport() : PointLibFrame("pl_libraryimport") {}
  // The file chooser answers with a path; the patterns it was given are kept.
  void AnswerChooser(const CString& path) {
    // path is captured by value because the handler runs later, when the chooser opens during the
    // import command.
    uitest::OnNextDialog<CSelectFileDlg>([this, path](CSelectFileDlg& f) {
      patterns_.clear();
      // Patterns and the default extension are copied into the fixture so the test can check them
      // after the chooser has closed.
      for (INT_PTR i = 0; i < f.m_patterns.GetSize(); ++i) patterns_.push_back(f.m_patterns[i]);
      defaultExt_ = f.m_strDefaultExt;
      f.m_strPath = path;
      f.EndDialog(IDOK);
    });
  }
  // Sends the command as a menu pick does, through WM_COMMAND with the id in wParam.
  static void Command(CInputCoordinateLibDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, id, 0); }
  std::vector<CString> patterns_;
  CString defaultExt_;
};

TEST_F(LibraryImport, TextLayoutChosenThenImportedAsStakeoutPoints) {
  // Two lines with ';' between name, x, y, h and code, matching layout 1 chosen below.
  const CString path = Write("list.dat", "S1;3380000.5;512000.25;10;C1\r\nS2;3380010;512010;11;C2\r\n");
  CInputCoordinateLibDlg dlg;
  std::vector<CString> names;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // Nested: the kind dialog's handler registers the layout handler
                               // before clicking 1003, because the layout opens inside that click.
                               uitest::OnNextDialog<CInputCoordinateLibImportDlg>([](CInputCoordinateLibImportDlg& kind) {
                                 uitest::OnNextDialog<CInputCoordinateLibImportDefineDlg>(
                                     [](CInputCoordinateLibImportDefineDlg& layout) {
                                       // Entry 1 of 1215 is fixed layout 1; the ';' separator and
                                       // type entry 1, stakeout, go with it.
                                       uitest::ChooseCombo(&layout, 1215, 1);
                                       layout.GetDlgItem(1035)->SetWindowText(u";");
                                       uitest::ChooseCombo(&layout, 1110, 1);
                                       uitest::Click(&layout, IDOK);
                                     });
                                 uitest::Click(&kind, 1003);
                               });
                               // Set before the command, which opens kind, layout and chooser in
                               // turn.
                               AnswerChooser(path);
                               Command(dlg, ID_COORDINATE_LIB_IMPORT_LOCAL);
                               // Column 1 of the list holds point names.
                               for (int row = 0; row < dlg.m_List.GetItemCount(); ++row)
                                 names.push_back(dlg.m_List.GetItemText(row, 1));
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(patterns_, (std::vector<CString>{u"*.dat", u"*.txt"}));
  EXPECT_EQ(defaultExt_, u".dat");
  EXPECT_EQ(names, (std::vector<CString>{u"S1", u"S2"}));
  // Stakeout points are stored as PointType 5; sqlite3 prints whole numbers with .0.
  EXPECT_EQ(Sql("SELECT NAME,CODE,North,East,Height,CoordinateType,PointType,DeleteSign FROM Point ORDER BY ID"),
            "S1|C1|3380000.5|512000.25|10.0|0|5|0\nS2|C2|3380010.0|512010.0|11.0|0|5|0\n");
  // The settings were saved before the import.
  CCoordinateLibrary saved;
  // A fresh library object reads back layout 1, ';' and stakeout.
  EXPECT_EQ(saved.ImportParameter.FileFormat, 1);
  EXPECT_EQ(saved.ImportParameter.ListSeparator, u";");
  EXPECT_EQ(saved.ImportParameter.PropertyType, POINTTYPE_STAKEOUT);
}

TEST_F(LibraryImport, ChooserPatternsFollowTheKindAndCancelImportsNothing) {
  struct Case {
    int button;
    std::vector<CString> patterns;
    const char16_t* ext;
  } cases[] = {{1013, {u"*.CP", u"*.COT"}, u".CP"}, {1019, {u"*.PD", u"*.GD"}, u".PD"}};
  // Each case opens the kind dialog on a button and cancels the chooser; the patterns follow the
  // kind: .CP and .COT for 1013, .PD and .GD for 1019.
  for (const Case& c : cases) {
    CInputCoordinateLibDlg dlg;
    uitest::RunModal(dlg, [&] {
      uitest::OnNextDialog<CInputCoordinateLibImportDlg>([&](CInputCoordinateLibImportDlg& kind) {
        // Only the survey file asks for its point types.
        if (c.button == 1019)
          uitest::OnNextDialog<CInputCoordinateLibImportOptionDlg>(
              [](CInputCoordinateLibImportOptionDlg& types) { uitest::Click(&types, IDOK); });
        uitest::Click(&kind, c.button);
      });
      // Cancelling the chooser ends the import with nothing written.
      uitest::OnNextDialog<CSelectFileDlg>([this](CSelectFileDlg& f) {
        patterns_.clear();
        for (INT_PTR i = 0; i < f.m_patterns.GetSize(); ++i) patterns_.push_back(f.m_patterns[i]);
        defaultExt_ = f.m_strDefaultExt;
        f.EndDialog(IDCANCEL);
      });
      Command(dlg, ID_COORDINATE_LIB_IMPORT_LOCAL);
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(patterns_, c.patterns) << c.button;
    EXPECT_EQ(defaultExt_, c.ext);
    // The table stays empty in both cases.
    EXPECT_EQ(Sql("SELECT count(*) FROM Point"), "0\n");
  }
}

TEST_F(LibraryImport, SharedDownloadImportsAsInputPointsAndTheNextImportOpensOnItsFormat) {
  // The downloaded file: every field, "," between them, decimal degrees.
  const CString shared =
      Write("shared.txt", "D1,3380000,512000,10,30.5,114.125,20,CD,0\r\n");
  CInputCoordinateLibDlg dlg;
  int openedFormat = -1;
  uitest::RunModal(dlg, [&] {
    // The download dialog ends with IDCANCEL, yet the library imports the file it names, as the
    // Point row shows.
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& download) {
      download.m_strLocalFile = shared;
      download.EndDialog(IDCANCEL);
    });
    Command(dlg, ID_COORDINATE_LIB_DOWNLOAD_SHARE);
    // Reads the format the kind dialog opens with, then cancels.
    uitest::OnNextDialog<CInputCoordinateLibImportDlg>([&](CInputCoordinateLibImportDlg& kind) {
      openedFormat = kind.m_Parameter.FileFormat;
      uitest::Click(&kind, IDCANCEL);
    });
    Command(dlg, ID_COORDINATE_LIB_IMPORT_LOCAL);
    dlg.EndDialog(IDCANCEL);
  });
  // The download left FileFormat 5 as the saved import format.
  EXPECT_EQ(openedFormat, 5);
  // Stored as PointType 3, with latitude and longitude taken as decimal degrees.
  EXPECT_EQ(Sql("SELECT NAME,PointType,Latitude,Longitude FROM Point"), "D1|3|30.5|114.125\n");
}

}  // namespace
