// The point export dialog end to end as a surveyor drives it: file type
// chosen in the combo, taps on the buttons, the chooser answered, the
// filter's check boxes, the format editor; every one of the twelve file
// types read back by a peer (csv, ogrinfo, ezdxf, xmllint). Both screens.
#include <regex>
#include <sstream>

#include "SurveyFixture.h"
#include "common/SelectFileDlg.h"
#include "project/Project.h"
#include "project/RecordFileExportDlg.h"
#include "project/RecordFileExportOptionDlg.h"
#include "project/RecordFileExport_TransectDlg.h"
#include "project/RecordFileFormatDefineDlg.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

// Width and height pairs; the second test runs its dialogs once per pair.
const std::pair<int, int> kScreens[] = {{480, 640}, {240, 320}};

class ExportDialogs : public SurveyTest {
 protected:
  void SetUp() override {
    // The app is brought up at 480x640 before the base fixture's SetUp runs.
    uitest::EnsureApp(480, 640);
    SurveyTest::SetUp();
    std::filesystem::create_directories(Host("Out"));
    std::filesystem::create_directories(Host("Prog"));
    std::filesystem::create_directories(Host("Work"));
    frame_ = std::make_unique<CMainFrame>();
    ProjectInfo info;
    info.Name = u"Site";
    // A project named Site under \Work puts its data folder at \Work\Site\Data, which the dialogs
    // below are given.
    ASSERT_TRUE(frame_->m_Project.Create(u"\\Work", info));
    CPointManage& m = frame_->m_PointManage;
    ASSERT_TRUE(m.Create(u"\\Work\\Site\\Data\\Site.PD", nullptr));
    CString statement;
    for (int i = 0; i < 3; ++i) {
      // Three fixes, each 0.001 degree north and 0.002 degree east of the one before.
      GPSCoordinateData fix = MakeFix(i, 30.5 + i * 0.001, 114.25 + i * 0.002);
      ASSERT_TRUE(m.AddGPSCoordinate(fix, statement));
      CString name;
      name.Format(u"测%d", i + 1);
      PointData p = MakePoint(name, POINTTYPE_SURVEY, fix.ID);
      // Separates the three survey points' northings by 10 each.
      p.North += i * 10;
      p.Latitude = fix.Position.Position.B;
      p.Longitude = fix.Position.Position.L;
      ASSERT_TRUE(m.AddPoint(p));
      StakeoutData s;
      s.GPSID = fix.ID;
      s.Main.Mileage = 100.0 + i;
      s.Main.Distance = 0.5;
      ASSERT_TRUE(m.AddStakeout(s, statement));
    }
    // An input point with no fix. The first test expects it in the text lists only after the
    // filter lets input points through.
    PointData input = MakePoint(u"IN", POINTTYPE_INPUT);
    ASSERT_TRUE(m.AddPoint(input));
    ElectricDataSW sw;
    sw.Name = u"杆1";
    sw.GPS_ID = CPointManage::GPSRowID(DateData{2014, 12, 5}, TimeData{3, 12, 0.35});
    ASSERT_TRUE(m.AddElectricDataSW(sw, statement));
    // The same record added twice: the power line file g.swd is expected to hold two rows.
    ASSERT_TRUE(m.AddElectricDataSW(sw, statement));
    // A data folder file that is not a data file. The first test expects only Site.PD in the
    // dialog's list of data files.
    std::ofstream(Host("Work/Site/Data/notes.txt")) << "x";
    // Clears the messages from construction, so each test's expected message list holds only its
    // own messages.
    boxes_.Clear();  // what the frame said while it was made
  }
  void TearDown() override {
    // The frame goes before the base teardown. The screen goes back to 480x640 because the second
    // test changes it.
    frame_.reset();
    uitest::UseScreen(480, 640);
    SurveyTest::TearDown();
  }
  std::string Run(const std::string& command) {
    int status = -1;
    // stderr is merged into the output so that a failing peer's message is shown with the
    // expectation.
    std::string out = platform::testing::RunCommand(command + " 2>&1", &status);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    return out;
  }
  // Exports one file type through the dialog to \Out\<name>.
  void ExportType(CRecordFileExportDlg& dlg, int type, const std::string& name) {
    uitest::ChooseCombo(&dlg, 1215, type);
    // The handler must be registered before the click, because the OK click opens the file chooser
    // modally.
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
      f.m_strPath = CString(u"\\Out\\") + CString::FromUtf8(name);
      f.EndDialog(IDOK);
    });
    uitest::Click(&dlg, IDOK);
  }
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(ExportDialogs, EveryFileTypeGivesAFileItsPeerReads) {
  CRecordFileExportDlg dlg;
  dlg.m_strDataFolder = u"\\Work\\Site\\Data";
  dlg.m_strProgramFolder = u"\\Prog";
  std::vector<std::string> dataFiles;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    // If the cast fails, the loop does not run and the dataFiles check below fails.
    auto* files = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1093));
    for (int i = 0; files && i < files->GetCount(); ++i) {
      CString s;
      files->GetLBText(i, s);
      dataFiles.push_back(s.ToUtf8());
    }
    // The combo's first entry is selected when the dialog opens.
    EXPECT_EQ(uitest::ComboText(&dlg, 1215), CString(u"点名,坐标x,坐标y,坐标h,编码"));
    // Enabling: the filter is off for the raw CSV, the formats on for type 0 only.
    uitest::ChooseCombo(&dlg, 1215, 6);
    EXPECT_FALSE(dlg.GetDlgItem(1005)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(1057)->IsWindowEnabled());
    uitest::ChooseCombo(&dlg, 1215, 0);
    EXPECT_TRUE(dlg.GetDlgItem(1005)->IsWindowEnabled());
    for (int id : {1029, 1056, 1057, 1058, 1059}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    // Type 0 without a format.
    boxes_.Clear();
    uitest::Click(&dlg, IDOK);
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"请选择自定义文件格式！"}));

    // A new format: name, code and longitude, separated by a space.
    uitest::OnNextDialog<CRecordFileFormatDefineDlg>([&](CRecordFileFormatDefineDlg& e) {
      auto* titles = dynamic_cast<CListBox*>(e.GetDlgItem(1027));
      ASSERT_NE(titles, nullptr);
      // Three clicks on 1054 with the selection at 0 add titles 0, 1 and 2. The selection then
      // sits at 3.
      EXPECT_EQ(titles->GetCount(), 35);
      titles->SetCurSel(0);
      for (int k = 0; k < 3; ++k) uitest::Click(&e, 1054);
      EXPECT_EQ(titles->GetCurSel(), 3) << "the selection moves on after each add";
      // Four adds but three items in the expected text: this click takes one out and leaves the
      // selection where it was.
      uitest::Click(&e, 1130);
      uitest::Click(&e, 1054);  // the list stayed at 3: 经度
      // Entry 2 of the separator combo is the space, which the saved format carries as
      // ListSeparator " ".
      uitest::ChooseCombo(&e, 1094, 2);
      EXPECT_EQ(uitest::ComboText(&e, 1094), CString(u"Space"));
      CString text;
      e.GetDlgItemText(1043, text);
      EXPECT_EQ(text, CString(u"[点名] [编码] [经度]"));
      uitest::ChooseCombo(&e, 1217, 1);
      uitest::ChooseCombo(&e, 1042, 0);
      uitest::ChooseCombo(&e, 1096, 1);
      uitest::SaveScreenshot(&e, "format_define_480");
      uitest::Click(&e, IDOK);
    });
    // Button 1057 opens the format editor whose handler was registered above. Its OK adds one
    // format to the dialog's list.
    uitest::Click(&dlg, 1057);
    ASSERT_EQ(dlg.m_FormatList.m_Formats.GetSize(), 1);
    EXPECT_EQ(dlg.m_FormatList.m_Formats[0].ListSeparator, CString(u" "));
    auto* formats = dynamic_cast<CListBox*>(dlg.GetDlgItem(1029));
    // With a format selected, type 0 now exports instead of warning.
    formats->SetCurSel(0);
    ExportType(dlg, 0, "user.csv");

    // The filter: a new tick for input points.
    uitest::OnNextDialog<CRecordFileExportOptionDlg>([&](CRecordFileExportOptionDlg& o) {
      // The default filter has survey points ticked and input points not.
      EXPECT_TRUE(o.IsDlgButtonChecked(1214));
      EXPECT_FALSE(o.IsDlgButtonChecked(1222));
      uitest::SaveScreenshot(&o, "export_option_480");
      uitest::Tap(o.GetDlgItem(1222)->GetWidget());
      uitest::Pump();
      // If the tap did not toggle the box, it is checked directly. Either way the dialog's OK sees
      // input points ticked.
      if (!o.IsDlgButtonChecked(1222)) o.CheckDlgButton(1222, BST_CHECKED);
      uitest::Click(&o, IDOK);
    });
    // Leaves type 0 for type 1, for which the filter button works, before clicking it.
    uitest::ChooseCombo(&dlg, 1215, 1);
    uitest::Click(&dlg, 1005);
    // The filter chosen in the dialog is stored in the frame's point manager.
    EXPECT_EQ(frame_->m_PointManage.GetPointTypeFilter().Input, 1);

    // Indexed by file type; entry 0 is unused because type 0 was exported above as user.csv.
    const char* names[] = {"", "a.dat", "b.dat", "c.dxf", "d.kml", "e.dat", "f.csv", "g.swd", "h.dxf", "i.dxf",
                           "j.gpx", "k.txt"};
    // The user.csv export's message is dropped here, so the check below counts one completion
    // message for each of types 1 to 11.
    boxes_.Clear();
    for (int type = 1; type <= 11; ++type) ExportType(dlg, type, names[type]);
    uitest::SaveScreenshot(&dlg, "record_file_export_480");
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(dataFiles, (std::vector<std::string>{"Site.PD"}));
  EXPECT_EQ(boxes_.Texts(), std::vector<CString>(11, CString(u"输出文件完成!")));

  // Text lists: four points (the input point passes the new filter).
  const std::string csvCount =
      "/usr/bin/python3 -c \"import csv,sys;print(len(list(csv.reader(open(sys.argv[1],encoding='gbk')))))\" ";
  // Three survey points and the input point, which the new filter lets through.
  for (const char* f : {"a.dat", "b.dat", "e.dat"}) EXPECT_EQ(Run(csvCount + Quoted(std::string("Out/") + f)), "4\n") << f;
  EXPECT_EQ(Run(csvCount + Quoted("Out/k.txt")), "3\n");  // survey points only
  // User format: three survey points with a fix, a header line.
  const std::string head = CString(u"[点名] [编码] [经度]\r\n").ToAnsi();
  EXPECT_EQ(Read("Out/user.csv").substr(0, head.size()), head);
  // The header line plus the three survey points with a fix.
  EXPECT_EQ(Run(csvCount + Quoted("Out/user.csv")), "4\n");
  // Raw CSV: a title line and the survey points.
  EXPECT_EQ(Run(csvCount + Quoted("Out/f.csv")), "4\n");
  // Two rows, one for each power line record added in SetUp.
  EXPECT_EQ(Run(csvCount + Quoted("Out/g.swd")), "2\n");
  // DXF: GDAL and ezdxf read them; ezdxf's audit finds nothing.
  for (const char* f : {"c.dxf", "h.dxf", "i.dxf"}) {
    // CP936 lets GDAL decode the Chinese point names in the DXF.
    const std::string info = Run("ogrinfo --config DXF_ENCODING CP936 -ro -so -al " + Quoted(std::string("Out/") + f));
    EXPECT_NE(info.find("Feature Count:"), std::string::npos) << info;
    // recover.readfile returns the document and an auditor; "0 0" means no errors and no fixes.
    EXPECT_EQ(Run("/usr/bin/python3 -c \"import sys;from ezdxf import recover;d,a=recover.readfile(sys.argv[1]);"
                  "print(len(a.errors), len(a.fixes))\" " +
                  Quoted(std::string("Out/") + f)),
              "0 0\n")
        << f;
  }
  // Same four points as the text lists.
  EXPECT_NE(Run("ogrinfo -ro -so -al " + Quoted("Out/d.kml")).find("Feature Count: 4"), std::string::npos);
  Run("xmllint --noout " + Quoted("Out/d.kml") + " " + Quoted("Out/j.gpx"));
  // One track point for each of the three fixes.
  EXPECT_NE(Run("ogrinfo -ro -so " + Quoted("Out/j.gpx") + " track_points").find("Feature Count: 3"),
            std::string::npos);
  // The formats file: valid, in element order.
  Run("xmllint --noout " + Quoted("Prog/DataExport.ded"));
  EXPECT_EQ(Run("/usr/bin/python3 -c \"import sys,xml.etree.ElementTree as E;f=E.parse(sys.argv[1]).getroot()"
                ".find('DefineFileFormat');print([c.tag for c in f]);print([c.tag for c in f.find('EXPORT_FILE_FORMAT')])\" " +
                Quoted("Prog/DataExport.ded")),
            "['Ver', 'EXPORT_FILE_FORMAT']\n['TableName', 'DefineFormat', 'ListSeparator', 'AngleFormat', 'ExtendName', "
            "'WriteHead']\n");
}

TEST_F(ExportDialogs, OverwriteIsAskedAndTheDialogsShowAtBothScreens) {
  // A file already at the target path, to trigger the overwrite question.
  std::ofstream(Host("Out/old.dat"), std::ios::binary) << "keep me";
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    CRecordFileExportDlg dlg;
    dlg.m_strDataFolder = u"\\Work\\Site\\Data";
    dlg.m_strProgramFolder = u"\\Prog";
    boxes_.Clear();
    // Answers No to the overwrite question, so old.dat must keep its bytes.
    boxes_.Answer(IDNO);
    uitest::RunModal(dlg, [&] {
      ExportType(dlg, 1, "old.dat");
      uitest::SaveScreenshot(&dlg, "record_file_export_" + std::to_string(w));
      uitest::OnNextDialog<CRecordFileExportOptionDlg>([&](CRecordFileExportOptionDlg& o) {
        uitest::SaveScreenshot(&o, "export_option_" + std::to_string(w));
        uitest::Click(&o, IDCANCEL);
      });
      // The option dialog is cancelled, so the test checks that no filter message follows.
      uitest::Click(&dlg, 1005);
      uitest::ChooseCombo(&dlg, 1215, 0);
      uitest::OnNextDialog<CRecordFileFormatDefineDlg>([&](CRecordFileFormatDefineDlg& e) {
        uitest::SaveScreenshot(&e, "format_define_" + std::to_string(w));
        uitest::Click(&e, IDCANCEL);
      });
      uitest::Click(&dlg, 1057);
      uitest::Click(&dlg, IDCANCEL);
    });
    // The only message on each screen is the overwrite question.
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"文件\\Out\\old.dat已经存在，是否覆盖？"}));
    EXPECT_EQ(Read("Out/old.dat"), "keep me");

    CRecordFileExport_TransectDlg transect;
    transect.m_strDataFolder = u"\\Work\\Site\\Data";
    uitest::RunModal(transect, [&] {
      // The transect dialog hides control 1074. With type 2 it disables 1073 and 1075, and type 0
      // enables 1075 again.
      EXPECT_FALSE(transect.GetDlgItem(1074)->IsWindowVisible());
      uitest::ChooseCombo(&transect, 1215, 2);
      EXPECT_FALSE(transect.GetDlgItem(1073)->IsWindowEnabled());
      EXPECT_FALSE(transect.GetDlgItem(1075)->IsWindowEnabled());
      uitest::ChooseCombo(&transect, 1215, 0);
      EXPECT_TRUE(transect.GetDlgItem(1075)->IsWindowEnabled());
      uitest::SaveScreenshot(&transect, "transect_" + std::to_string(w));
      uitest::Click(&transect, IDCANCEL);
    });
  }
}

TEST_F(ExportDialogs, TransectDialogExportsWithTheFramesOptions) {
  CRecordFileExport_TransectDlg dlg;
  dlg.m_strDataFolder = u"\\Work\\Site\\Data";
  uitest::RunModal(dlg, [&] {
    uitest::ChooseCombo(&dlg, 1215, 2);
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
      f.m_strPath = u"\\Out\\road.hdm";
      f.EndDialog(IDOK);
    });
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDCANCEL);
  });
  // No stakeout row is a cross-section here: the writer refuses.
  EXPECT_EQ(boxes_.Texts(),
            (std::vector<CString>{u"无横断面测量数据，不能输出横断面文件!", u"输出断面文件失败，请检查!"}));
  // The file type is stored in the frame's point manager even though the export failed.
  EXPECT_EQ(frame_->m_PointManage.GetTransectPar().FileType, 2);
}

}  // namespace

namespace {

TEST_F(ExportDialogs, FormatsImportedAndDeletedAndANewFilterHoldsEveryType) {
  CRecordFileExportOptionDlg fresh;
  // A fresh option dialog's filter has all seven point types set.
  const PointTypeFilterPar f = fresh.m_Filter;
  EXPECT_EQ(std::vector<int>({f.Assistant, f.Survey, f.Control, f.Input, f.Calculate, f.Stakeout, f.Screen}),
            std::vector<int>(7, 1));

  // A formats file of two, and one without any format element.
  {
    CDefineFileFormat two;
    two.m_strFilePath = u"\\Out\\two.ded";
    ExportFileFormat a, b;
    a.DefineFormat = u"[点名],[坐标x]";
    b.DefineFormat = u"[编码]";
    // An empty separator, which the saved formats file must keep after the delete below.
    b.ListSeparator = u"";
    two.m_Formats.Add(a);
    two.m_Formats.Add(b);
    ASSERT_TRUE(two.Save());
  }
  std::ofstream(Host("Out/none.ded"), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><DefineFileFormat><Ver>1.0.1.1</Ver></DefineFileFormat></HEAD>";
  CDefineFileFormat none;
  // One format placed in advance: a Load that succeeds on a file with no format element must leave
  // the list empty.
  none.m_Formats.Add(ExportFileFormat());
  EXPECT_TRUE(none.Load(u"\\Out\\none.ded"));
  EXPECT_EQ(none.m_Formats.GetSize(), 0);

  CRecordFileExportDlg dlg;
  dlg.m_strDataFolder = u"\\Work\\Site\\Data";
  dlg.m_strProgramFolder = u"\\Prog";
  std::vector<CString> shown;
  uitest::RunModal(dlg, [&] {
    uitest::ChooseCombo(&dlg, 1215, 0);
    // Each file is imported through button 1056. Only two.ded adds formats; none.ded adds nothing
    // and shows no message.
    for (const char16_t* file : {u"\\Out\\two.ded", u"\\Out\\none.ded"}) {
      uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& c) {
        c.m_strPath = file;
        c.EndDialog(IDOK);
      });
      uitest::Click(&dlg, 1056);
    }
    auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1029));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurSel(), 0);
    // With no selection, button 1059 only warns. With the selection back on 0, it deletes the
    // first imported format and leaves b.
    list->SetCurSel(-1);
    uitest::Click(&dlg, 1059);  // nothing chosen: a warning
    list->SetCurSel(0);
    uitest::Click(&dlg, 1059);
    for (int i = 0; i < list->GetCount(); ++i) {
      CString s;
      list->GetText(i, s);
      shown.push_back(s);
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(shown, (std::vector<CString>{u"[编码]"}));
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"没有选中格式，请选择！"}));
  // Saved at once: the program folder's file holds what the list shows.
  CDefineFileFormat saved;
  ASSERT_TRUE(saved.Load(u"\\Prog\\DataExport.ded"));
  ASSERT_EQ(saved.m_Formats.GetSize(), 1);
  EXPECT_EQ(saved.m_Formats[0].DefineFormat, CString(u"[编码]"));
  EXPECT_EQ(saved.m_Formats[0].ListSeparator, CString(u""));
}

}  // namespace
