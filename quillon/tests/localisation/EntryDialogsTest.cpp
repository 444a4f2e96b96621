// The control-pair entry (30106) and the calculation options (114) driven as
// the surveyor drives them, at both screens.
#include <QImage>
#include <QWidget>
#include <string>

#include "LocalisationFixture.h"
#include "common/AngleText.h"
#include "common/InputDlg.h"
#include "coordsys/ConvertControlLibraryNewDlg.h"
#include "coordsys/ConvertControlLibraryOptionDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/Ink.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Fixture run once for each screen size listed at the end of the file. GetParam() gives the width
// first and the height second. The base class is given "loc_entry".
class EntryDialogs : public loctest::LocalisationFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  EntryDialogs() : LocalisationFrame("loc_entry") {}
  // The app is sized for the screen before the base SetUp runs, so whatever the base sets up
  // exists at that screen size.
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    LocalisationFrame::SetUp();
  }
  // 480x640 is restored after every test, so the 240x320 run does not leave a small screen behind
  // for later suites in the same binary.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Gives, for example, "240x320". It is appended to screenshot names so the two runs write
  // separate files.
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

// The next point-entry dialog gets a name and three numbers and OK; what
// it was preset with is kept.
void EnterNextPoint(const char16_t* name, const char16_t* a, const char16_t* b, const char16_t* c,
                    InputCoordinate* preset = nullptr) {
  // Arms a handler for the next CInputCoordinateDlg to open. It captures by value because it runs
  // later, inside the caller's click, after this function has returned. So the text pointers and
  // the preset pointer must still be valid then; the callers pass literals and locals of the test.
  uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& entry) {
    // The preset is copied before the boxes are overwritten, so the caller sees what the dialog
    // opened with rather than what was typed.
    if (preset) *preset = entry.m_Coordinate;
    entry.GetDlgItem(1006)->SetWindowText(name);
    entry.GetDlgItem(1117)->SetWindowText(a);
    entry.GetDlgItem(1210)->SetWindowText(b);
    entry.GetDlgItem(1036)->SetWindowText(c);
    // OK closes the entry dialog, which lets the caller's click on its point button return.
    uitest::Click(&entry, IDOK);
  });
}

// Parses the packed d.mmss text with _tstof and converts it with ConvertAngleDMS. Dividing by
// loctest::kDeg gives decimal degrees, so 36.30 gives 36.5, as the checks below rely on.
double Degrees(const CString& packed) { return ConvertAngleDMS(_tstof(packed), TRUE) / loctest::kDeg; }

using loctest::Text;
// Full add: a known point, a refused OK, the WGS 84 point, clearing 1062, then an accepted OK.
// Everything is read after the modal loop ends.
TEST_P(EntryDialogs, AddingNeedsBothPointsAndKeepsWhatWasEntered) {
  MessageBoxRecorder boxes;
  CConvertControlLibraryNewDlg dlg;
  CString knownButton, caption;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // Taken before anything is entered, so the screenshot shows the
                               // empty dialog at this screen size.
                               uitest::SaveScreenshot(&dlg, "localisation_30106_" + Size());
                               dlg.GetWindowText(caption);
                               EnterNextPoint(u"K1", u"3987654.32109", u"512345.6", u"45.12");
                               // The click opens the entry dialog armed on the line before.
                               // Afterwards the button's caption shows the entered name, which is
                               // read next.
                               uitest::Click(&dlg, 1063);
                               knownButton = Text(&dlg, 1063);
                               uitest::Click(&dlg, IDOK);  // no WGS 84 point yet: refused
                               EnterNextPoint(u"G1", u"36.30", u"117.15", u"51.3333");  // packed d.mmss
                               uitest::Click(&dlg, 1064);
                               // Clearing 1062 makes UseV come out 0, while UseH stays 1.
                               dlg.CheckDlgButton(1062, BST_UNCHECKED);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(caption, CString(u"增加控制点"));
  EXPECT_EQ(knownButton, CString(u"K1"));
  // Exactly one box means only the first OK was refused. A second box would mean the final OK also
  // failed.
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"没有设置WGS84原始坐标，请设置！"));
  const ControlCoordinateLibraryData& d = dlg.m_Data;
  EXPECT_EQ(d.Name, CString(u"K1"));
  // North is kept to four decimals: 3987654.32109 rounds to 3987654.3211, and East 512345.6 is
  // padded to 512345.6000.
  EXPECT_EQ(d.North, CString(u"3987654.3211"));
  EXPECT_EQ(d.East, CString(u"512345.6000"));
  // Spare carries the WGS 84 point's name.
  EXPECT_EQ(d.Spare, CString(u"G1"));
  // Seconds to 12 decimals: the degrees come back to the last bit or two.
  EXPECT_EQ(d.Latitude.GetLength(), 19);
  // Packed 36.30 is 36°30′, which is 36.5°; 117.15 is 117°15′, which is 117.25°. The tolerance of
  // 1e-13 allows only the last bits to differ.
  EXPECT_NEAR(Degrees(d.Latitude), 36.5, 1e-13);
  EXPECT_NEAR(Degrees(d.Longitude), 117.25, 1e-13);
  EXPECT_EQ(d.Altitude, CString(u"51.3333"));
  EXPECT_EQ(d.UseH, 1);
  EXPECT_EQ(d.UseV, 0);
}

// A refused OK leaves the dialog open, so the Cancel that follows is what ends it. The one box is
// the warning about the known point, which is checked before the WGS 84 one.
TEST_P(EntryDialogs, AddingWithoutAKnownPointWarnsFirst) {
  MessageBoxRecorder boxes;
  CConvertControlLibraryNewDlg dlg;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::Click(&dlg, IDOK);
                               uitest::Click(&dlg, IDCANCEL);
                             }),
            IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"没有设置已知点坐标，请设置！"));
}

// A comma or a line break in a name would split a line of the comma-separated pair file. Both
// entries are therefore refused: the buttons keep their placeholder and the dialog's Name stays
// empty.
TEST_P(EntryDialogs, NamesThatWouldSplitTheLineAreRefused) {
  MessageBoxRecorder boxes;
  CConvertControlLibraryNewDlg dlg;
  CString known, wgs;
  // The values start at -1, so a lambda that never ran cannot pass the checks.
  int knownSet = -1, wgsSet = -1;
  uitest::RunModal(dlg, [&] {
    EnterNextPoint(u"K,1", u"1", u"2", u"3");
    uitest::Click(&dlg, 1063);
    EnterNextPoint(u"G\n1", u"36", u"117", u"3");
    uitest::Click(&dlg, 1064);
    known = Text(&dlg, 1063);
    wgs = Text(&dlg, 1064);
    knownSet = dlg.m_bKnownSet;
    wgsSet = dlg.m_bWgs84Set;
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"名称含有非法字符，请重新输入！"));
  EXPECT_EQ(known, CString(u"请设置"));
  EXPECT_EQ(wgs, CString(u"请设置"));
  EXPECT_EQ(knownSet + wgsSet, 0);
  EXPECT_EQ(dlg.m_Data.Name, CString());
}

// Edit mode 1 with a preset pair. The caption, the known button, the two check boxes and the WGS
// 84 entry's preset all come from m_Data.
TEST_P(EntryDialogs, EditingShowsThePairAndPresetsTheWgs84PointInDegrees) {
  CConvertControlLibraryNewDlg dlg;
  dlg.m_nEditMode = 1;
  // Only the first three values (latitude, longitude and height) are checked below, through the
  // entry dialog's preset. The last two arguments set UseH 0 and UseV 1, which the check boxes
  // must mirror.
  dlg.m_Data = loctest::Pair({36.25, 117.125, 50.5, 3987654.0, 512345.0, 45.0}, u"K9", 0, 1);
  CString caption, known, wgs;
  int checkH = -1, checkV = -1;
  InputCoordinate preset;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               dlg.GetWindowText(caption);
                               known = Text(&dlg, 1063);
                               wgs = Text(&dlg, 1064);
                               checkH = dlg.IsDlgButtonChecked(1037);
                               checkV = dlg.IsDlgButtonChecked(1062);
                               // Armed before the click on 1064, so it catches the entry dialog
                               // that click opens. It only records the preset and accepts it
                               // unchanged.
                               uitest::OnNextDialog<CInputCoordinateDlg>([&](CInputCoordinateDlg& entry) {
                                 preset = entry.m_Coordinate;
                                 uitest::Click(&entry, IDOK);
                               });
                               uitest::Click(&dlg, 1064);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(caption, CString(u"编辑控制点"));
  EXPECT_EQ(known, CString(u"K9"));
  EXPECT_EQ(wgs, CString());  // a pair read from "ConvertPoint.CP" has no WGS 84 name
  // 1037 mirrors UseH and 1062 mirrors UseV: 0 and 1 in the preset give unchecked and checked.
  EXPECT_EQ(checkH, BST_UNCHECKED);
  EXPECT_EQ(checkV, BST_CHECKED);
  EXPECT_NEAR(preset.x, 36.25, 1e-12);
  EXPECT_NEAR(preset.y, 117.125, 1e-12);
  EXPECT_NEAR(preset.h, 50.5, 1e-9);
  // An unchanged OK writes the point again, seconds to 12 decimals.
  EXPECT_EQ(dlg.m_Data.Latitude.GetLength(), 19);
  // The decimal-degree preset goes back in as packed text. Degrees() unpacks it, so 36.25 must
  // survive the round trip to about 1e-13.
  EXPECT_NEAR(Degrees(dlg.m_Data.Latitude), 36.25, 1e-13);
  EXPECT_NEAR(Degrees(dlg.m_Data.Longitude), 117.125, 1e-13);
  EXPECT_EQ(dlg.m_Data.UseH, 0);
  EXPECT_EQ(dlg.m_Data.UseV, 1);
}

// Types into a number box through its on-screen keyboard.
bool TypeLimit(CDialog& dlg, int id, const CString& text) {
  // Shared between the keyboard watcher and the retry loop. It ends the loop, and it makes any
  // later keyboard get cancelled instead of typed into again.
  bool typed = false;
  // The watcher is called for each on-screen keyboard that opens. The first one is cleared with
  // CE, given the text character by character and accepted. Any keyboard after that, such as one
  // reopened by a focus change, is cancelled so it cannot overwrite the value.
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    if (!typed) {
      uitest::Click(kb, CInputDlg::kLetterIds[31]);  // CE
      for (int i = 0; i < text.GetLength(); ++i) kb->InsertKey(text[i]);
      typed = true;
      uitest::Click(kb, IDOK);
    } else {
      uitest::Click(kb, IDCANCEL);
    }
  });
  // Up to three attempts. Each activates the dialog and waits up to two seconds for that, then
  // moves focus onto the box so its keyboard opens.
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    dlg.SetActiveWindow();
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }, 2000);
    // Focus goes to Cancel first, so moving it to the box is a real focus change even when the box
    // already had focus.
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    dlg.GetDlgItem(id)->SetFocus();
    uitest::PumpUntil([&] { return typed; }, 2000);
  }
  // Waits for the keyboard to close before returning, so the next TypeLimit or the OK click does
  // not meet a keyboard that is still open.
  uitest::PumpUntil([] { return uitest::ActiveKeyboard() == nullptr; }, 2000);
  return typed;
}

// The options dialog is opened at mode 0 with height fitting 1 and LimitH 0.05. Each mode of 1217
// is chosen to record which lists it enables, then values are set and accepted.
TEST_P(EntryDialogs, OptionsFollowTheEnablingRuleAndComeBackOnOk) {
  CConvertControlLibraryOptionDlg dlg;
  dlg.m_Parameter.ConvertMode = 0;
  dlg.m_Parameter.HeightFittingMode = 1;
  dlg.m_Parameter.LimitH = 0.05;
  bool fitOpen[3] = {}, sevenOpen[3] = {}, fourOpen = false;
  CString caption, limitShown;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::SaveScreenshot(&dlg, "localisation_114_" + Size());
                               dlg.GetWindowText(caption);
                               // Read before anything is typed, so it shows how LimitH 0.05 is
                               // first displayed.
                               limitShown = Text(&dlg, 1215);
                               // The loop ends with mode 2 chosen, which is why ConvertMode is 2
                               // after OK.
                               for (int mode : {0, 1, 2}) {
                                 uitest::ChooseCombo(&dlg, 1217, mode);
                                 fitOpen[mode] = dlg.GetDlgItem(1218)->IsWindowEnabled();
                                 sevenOpen[mode] = dlg.GetDlgItem(1219)->IsWindowEnabled();
                               }
                               // Read while mode 2 is chosen, so this is 1188's state at mode 2
                               // only.
                               fourOpen = dlg.GetDlgItem(1188)->IsWindowEnabled();
                               uitest::ChooseCombo(&dlg, 1219, 1);
                               uitest::ChooseCombo(&dlg, 1188, 1);
                               EXPECT_TRUE(TypeLimit(dlg, 1215, u"0.02"));
                               EXPECT_TRUE(TypeLimit(dlg, 1216, u"0.035"));
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(caption, CString(u"求转换参数--设置"));
  // Exact equality: the shown text must parse back to the same double 0.05.
  EXPECT_EQ(_tstof(limitShown), 0.05);
  // The rule as observed: 1218 is open for modes 0 and 1, and 1219 for modes 1 and 2.
  EXPECT_TRUE(fitOpen[0] && fitOpen[1] && !fitOpen[2]);
  EXPECT_TRUE(!sevenOpen[0] && sevenOpen[1] && sevenOpen[2]);
  EXPECT_TRUE(fourOpen);
  const CoordinateSystem_ConvertCalculateParameter& p = dlg.m_Parameter;
  EXPECT_EQ(p.ConvertMode, 2);
  EXPECT_EQ(p.HeightFittingMode, 1);  // kept while its list was disabled
  EXPECT_EQ(p.Mode_SevenPar, 1);
  EXPECT_EQ(p.Mode_FourPar, 1);
  EXPECT_DOUBLE_EQ(p.LimitH, 0.02);
  EXPECT_DOUBLE_EQ(p.LimitV, 0.035);
}

// Every choice of every list shows whole in its closed box, and every label
// whole, on both screens (ink of the rendered text against the text drawn
// alone).
TEST_P(EntryDialogs, OptionTextsAreShownWhole) {
  // Uses the fixture's screen parameter, so each label and choice is measured at both sizes.
  CConvertControlLibraryOptionDlg dlg;
  dlg.m_Parameter.ConvertMode = 1;  // every list open
  uitest::RunModal(dlg, [&] {
    // For each list: the current choice is saved, the text is measured with every choice in turn,
    // and the saved choice is restored at the end.
    for (int id : {1217, 1219, 1188, 1218}) {
      auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(id));
      QWidget* box = list->GetWidget();
      const int chosen = list->GetCurSel();
      // A picture with nothing chosen is the baseline. Comparing against it counts only the pixels
      // the chosen text adds.
      list->SetCurSel(-1);
      const QImage empty = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
      for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetLBText(i, text);
        list->SetCurSel(i);
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (i == 1 && id == 1217) uitest::Screenshot(box, "localisation_114_1217_" + Size());
        // The same text drawn alone in the same font gives the ink it needs. A clipped text shows
        // clearly fewer pixels.
        const int alone = platform::testing::TextInkPixels(QString::fromStdU16String(text.GetString()), box->font());
        // The tolerance is a tenth of the full ink, by integer division. A text of under ten
        // pixels must therefore match exactly.
        EXPECT_NEAR(platform::testing::CaptionInk(shown, empty).pixels, alone, alone / 10)
            << id << " " << text.ToUtf8();
      }
      list->SetCurSel(chosen);
    }
    // Walks every child window. Only static labels are kept, meaning those with the IDC_STATIC id
    // that are also CStatic.
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
      if (c->GetDlgCtrlID() != IDC_STATIC || !dynamic_cast<CStatic*>(c)) continue;
      CString text;
      c->GetWindowText(text);
      const platform::testing::Ink ink = platform::testing::ControlCaptionInk(*c);
      const int alone =
          platform::testing::TextInkPixels(QString::fromStdU16String(text.GetString()), c->GetWidget()->font());
      EXPECT_NEAR(ink.pixels, alone, alone / 10) << text.ToUtf8();
    }
    uitest::Click(&dlg, IDCANCEL);
  });
}

// The mode is changed to 0 and then Cancel is pressed. m_Parameter keeps 1, so changes reach it
// only on OK.
TEST_P(EntryDialogs, OptionsCancelChangesNothing) {
  CConvertControlLibraryOptionDlg dlg;
  dlg.m_Parameter.ConvertMode = 1;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::ChooseCombo(&dlg, 1217, 0);
                               uitest::Click(&dlg, IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(dlg.m_Parameter.ConvertMode, 1);
}

// No name generator is given, so gtest names the two runs by index, /0 for 480x640 and /1 for
// 240x320.
INSTANTIATE_TEST_SUITE_P(Screens, EntryDialogs, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
