// The feature export dialog as a surveyor drives it at both screens: the
// data files of the folder, the ten output types, the user formats and
// their editor, the DXF labels, and each export read back by its peer.
#include <fstream>

#include "FeatureFixture.h"
#include "common/SelectFileDlg.h"
#include "common/SelectFolderDlg.h"
#include "gis/DxfExportNameDlg.h"
#include "gis/Entity_ExportDlg.h"
#include "gis/Entity_Export_Define_ItemDlg.h"
#include "project/Project.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

// Fixture for the feature export dialog. SetUp adds the features, opens them in the frame and
// creates the output folders. ExportTo drives one export, and Items reads a combo or list box's
// entries.
class ExportDlg : public FeatureUiTest {
 protected:
  void SetUp() override {
    FeatureUiTest::SetUp();
    // If the base SetUp failed fatally, nothing else is set up.
    if (HasFatalFailure()) return;
    AddFeatures();
    OpenInFrame();
    // Shapefile exports target the folders Out/grid and Out/geo, so these must exist first.
    for (const char* folder : {"Out", "Out/grid", "Out/geo"}) std::filesystem::create_directories(Host(folder));
  }
  // One export of the chosen type to \Out\<name> (a folder for Shapefiles).
  void ExportTo(CEntity_ExportDlg& dlg, int type, const std::string& name) {
    uitest::ChooseCombo(&dlg, 1215, type);
    const CString target = CString(u"\\Out\\") + CString::FromUtf8(name);
    // Types 3 and 4 ask for a folder, given with a trailing backslash; every other type asks for a
    // file. The picker's answer is queued before OK, because OK is what opens the picker.
    if (type == 3 || type == 4) {
      uitest::OnNextDialog<CSelectFolderDlg>([target](CSelectFolderDlg& f) {
        f.m_strPath = target + u"\\";
        f.EndDialog(IDOK);
      });
    } else {
      uitest::OnNextDialog<CSelectFileDlg>([target](CSelectFileDlg& f) {
        f.m_strPath = target;
        f.EndDialog(IDOK);
      });
    }
    uitest::Click(&dlg, IDOK);
  }
  // Gives an empty vector when the id is neither a combo box nor a list box.
  static std::vector<CString> Items(CWnd* dlg, int id) {
    std::vector<CString> out;
    if (auto* combo = dynamic_cast<CComboBox*>(dlg->GetDlgItem(id))) {
      for (int i = 0; i < combo->GetCount(); ++i) {
        CString s;
        combo->GetLBText(i, s);
        out.push_back(s);
      }
    } else if (auto* list = dynamic_cast<CListBox*>(dlg->GetDlgItem(id))) {
      for (int i = 0; i < list->GetCount(); ++i) {
        CString s;
        list->GetText(i, s);
        out.push_back(s);
      }
    }
    return out;
  }
  // Reads the file as GBK, splits it on the delimiter given as the second argument, and prints
  // fields joined by '|', so rows compare the same whatever the separator.
  const std::string csvRows_ =
      "/usr/bin/python3 -c \"import csv,sys;[print('|'.join(r)) for r in csv.reader(open(sys.argv[1],encoding='gbk'),"
      "delimiter=sys.argv[2])]\" ";
};

TEST_P(ExportDlg, EveryOutputTypeGivesAFileItsPeerReads) {
  // The expected list keeps a.GD and b.gd, and leaves out c.PD, the file named GD and the folder
  // d.GD.
  for (const char* name : {"a.GD", "b.gd", "c.PD", "GD"}) std::ofstream(Host(std::string("Work/Site/Data/") + name)) << "";
  std::filesystem::create_directories(Host("Work/Site/Data/d.GD"));
  // A file the later declined overwrite must leave as it is.
  std::ofstream(Host("Out/kept.kml")) << "mine";
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = frame_->m_Project.GetDataPath();
  std::vector<CString> shown;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Items(&dlg, 1093), (std::vector<CString>{u"a.GD", u"b.gd", u"F.GD"}));
    EXPECT_EQ(Items(&dlg, 1215),
              (std::vector<CString>{u"自定义文件格式", u"点名,坐标x,坐标y,坐标h,编码", u"点名,纬度,经度,高程,编码",
                                    u"shp文件(地方坐标)", u"shp文件(大地坐标)", u"AutoCAD文件格式(dxf)",
                                    u"GoogleEarth文件格式(kml)", u"KMZ文件", u"AutoCAD文件格式(dxf)-(XY)", u"GPX"}));
    // Index 1 is selected when the dialog opens; the five format controls stay disabled until type
    // 0 is chosen.
    EXPECT_EQ(uitest::ComboText(&dlg, 1215), CString(u"点名,坐标x,坐标y,坐标h,编码"));
    for (int id : {1029, 1056, 1057, 1058, 1059}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    uitest::ChooseCombo(&dlg, 1215, 0);
    for (int id : {1029, 1056, 1057, 1058, 1059}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    // Type 0 with no format selected refuses with a message.
    uitest::Click(&dlg, IDOK);
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"请选择自定义文件格式！"}));

    // A new format on the area type: three fields, blank separated, a header.
    uitest::OnNextDialog<CEntity_Export_Define_ItemDlg>([&](CEntity_Export_Define_ItemDlg& e) {
      EXPECT_EQ(Items(&e, 1030), (std::vector<CString>{u"电杆", u"道路", u"地块"}));
      uitest::ChooseCombo(&e, 1030, 2);
      EXPECT_EQ(Items(&e, 1027), (std::vector<CString>{u"权属", u"照片", u"说明", u"日期", u"分类", u"经度", u"纬度",
                                                       u"高程", u"坐标x", u"坐标y", u"坐标h", u"周长", u"面积"}));
      auto* fields = dynamic_cast<CListBox*>(e.GetDlgItem(1027));
      // Adding field 0 moves the selection to 1. From 5 (经度), two adds also take 纬度, and 1130
      // removes it again. Then 面积 is added, giving "权属 经度 面积".
      fields->SetCurSel(0);
      uitest::Click(&e, 1054);
      EXPECT_EQ(fields->GetCurSel(), 1) << "the next field is selected";
      fields->SetCurSel(5);
      uitest::Click(&e, 1054);
      uitest::Click(&e, 1054);  // 纬度
      uitest::Click(&e, 1130);  // and away again
      fields->SetCurSel(12);
      uitest::Click(&e, 1054);
      uitest::ChooseCombo(&e, 1094, 2);
      EXPECT_EQ(uitest::ComboText(&e, 1094), CString(u"Space"));
      CString text;
      e.GetDlgItemText(1043, text);
      EXPECT_EQ(text, CString(u"权属 经度 面积"));
      uitest::ChooseCombo(&e, 1042, 0);
      uitest::ChooseCombo(&e, 1096, 1);
      uitest::SaveScreenshot(&e, "entity_export_define_30315_" + Screen());
      uitest::Click(&e, IDOK);
    });
    // 1057 opens the editor whose handler is queued above; its result becomes the list entry
    // "[table]:fields".
    uitest::Click(&dlg, 1057);
    EXPECT_EQ(Items(&dlg, 1029), (std::vector<CString>{u"[地块]:权属 经度 面积"}));
    dynamic_cast<CComboBox*>(dlg.GetDlgItem(1093))->SetCurSel(2);
    dynamic_cast<CListBox*>(dlg.GetDlgItem(1029))->SetCurSel(0);
    uitest::SaveScreenshot(&dlg, "entity_export_30316_" + Screen());
    // Cleared so that shown holds only the export messages.
    boxes_.Clear();
    ExportTo(dlg, 0, "user.csv");
    // The DXF labels: confirmed as they come, 0x0D.
    uitest::OnNextDialog<CDxfExportNameDlg>([&](CDxfExportNameDlg& d) {
      EXPECT_FALSE(d.GetDlgItem(1192)->IsWindowEnabled());
      uitest::SaveScreenshot(&d, "dxf_export_name_30381_" + Screen());
      uitest::Click(&d, IDOK);
      EXPECT_EQ(d.m_nFlags, 0x0D);
    });
    // Index 0 is empty because type 0 has already been exported to user.csv; types 1 to 9 follow.
    const char* names[] = {"", "xyh.dat", "blh.dat", "grid", "geo", "poly.dxf", "f.kml", "f.kmz", "xy.dxf", "f.gpx"};
    for (int type = 1; type <= 9; ++type) ExportTo(dlg, type, names[type]);
    shown = boxes_.Texts();
    // A declined overwrite says nothing more; a target inside a plain file fails.
    boxes_.Clear();
    // The overwrite question is answered no; afterwards kept.kml still reads "mine".
    boxes_.Answer(IDNO);
    ExportTo(dlg, 6, "kept.kml");
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"文件\\Out\\kept.kml已经存在，是否覆盖？"}));
    boxes_.Clear();
    // The target lies beneath a plain file, so the export fails with a stop icon.
    ExportTo(dlg, 7, "kept.kml\\in.kmz");
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, CString(u"输出文件失败!"));
    EXPECT_EQ(boxes_.Shown()[0].caption, CString(u"Prompt"));
    EXPECT_EQ(boxes_.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  // Ten completions: user.csv plus the nine types.
  EXPECT_EQ(shown, std::vector<CString>(10, CString(u"输出文件完成!")));
  EXPECT_EQ(Read("Out/kept.kml"), "mine");

  // The user format: a header, then the two areas, blank separated.
  const std::string user = Run(csvRows_ + Quoted("Out/user.csv") + " ' '");
  EXPECT_TRUE(Has(user, "权属|经度|面积\n")) << user;
  EXPECT_TRUE(Has(user, "权属|经度|面积\n集体&<林场>|114.")) << user;
  // Shapefiles in grid and geodetic coordinates.
  const std::string grid = Ogr("-so -al " + Quoted("Out/grid/地块.shp"));
  EXPECT_TRUE(Has(grid, "Feature Count: 2")) << grid;
  const std::string geo = Ogr("-al " + Quoted("Out/geo/电杆.shp"));
  EXPECT_TRUE(Has(geo, "POINT Z (114.00002 30.00001")) << geo;
  // DXF with labels 1, length and area: the area text is there.
  const std::string dxf = Read("Out/poly.dxf");
  EXPECT_TRUE(Has(dxf, "LWPOLYLINE") || Has(dxf, "POLYLINE")) << dxf.substr(0, 400);
  EXPECT_TRUE(Has(Ogr("-so -al " + Quoted("Out/xy.dxf")), "Feature Count:"));
  // The KML and GPX files are checked by xmllint, and GPX also by gpsbabel. The KMZ must contain
  // doc.kml.
  Run("xmllint --noout " + Quoted("Out/f.kml") + " " + Quoted("Out/f.gpx"));
  Run("gpsbabel -i gpx -f " + Quoted("Out/f.gpx") + " -o csv -F /dev/null");
  Run("python3 -c \"import sys,zipfile; assert 'doc.kml' in zipfile.ZipFile(sys.argv[1]).namelist()\" " +
      Quoted("Out/f.kmz"));
  // The format file the dialog saved at once.
  const std::string eef = (frame_->m_Project.GetConfigPath() + u"\\EntityExport.eef").ToUtf8();
  // The device path of the saved format file is mapped to a host path for xmllint.
  Run("xmllint --noout '" + platform::MapDevicePath(CString::FromUtf8(eef)).string() + "'");
}

// Three stored formats with a blank separator, an empty separator and a comma; they are loaded
// when the dialog opens.
TEST_P(ExportDlg, FormatsKeepTheirSeparatorsAndFollowTheirEntries) {
  CDefineFileFormat stored;
  stored.m_strFilePath = frame_->m_Project.GetConfigPath() + u"\\EntityExport.eef";
  stored.m_Formats.Add(ExportFileFormat{u"地块", u"经度 纬度 权属", u" ", 0, u"txt", 1});
  stored.m_Formats.Add(ExportFileFormat{u"道路", u"[a][b]c", u"", 0, u"dat", 0});
  stored.m_Formats.Add(ExportFileFormat{u"电杆", u"材质,高度", u",", 0, u"csv", 0});
  ASSERT_TRUE(stored.Save());
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = frame_->m_Project.GetDataPath();
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Items(&dlg, 1029), (std::vector<CString>{u"[地块]:经度 纬度 权属", u"[道路]:[a][b]c", u"[电杆]:材质,高度"}));
    uitest::ChooseCombo(&dlg, 1215, 0);
    auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1029));
    // A blank separator shows as "Space" and is stored back as one blank.
    list->SetCurSel(0);
    uitest::OnNextDialog<CEntity_Export_Define_ItemDlg>([&](CEntity_Export_Define_ItemDlg& e) {
      EXPECT_EQ(uitest::ComboText(&e, 1094), CString(u"Space"));
      EXPECT_EQ(uitest::ComboText(&e, 1030), CString(u"地块"));
      EXPECT_EQ(e.m_arrFields.GetSize(), 3);
      uitest::Click(&e, IDOK);
    });
    // 1058 opens the selected format in the editor queued just above. OK keeps the blank separator
    // and the selection.
    uitest::Click(&dlg, 1058);
    EXPECT_EQ(dlg.m_FormatList.m_Formats[0].ListSeparator, CString(u" "));
    EXPECT_EQ(list->GetCurSel(), 0);
    // Without a separator each field ends with its "]".
    list->SetCurSel(1);
    uitest::OnNextDialog<CEntity_Export_Define_ItemDlg>([&](CEntity_Export_Define_ItemDlg& e) {
      // With no separator the fields split after each "]", so "[a][b]c" gives "[a]", "[b]" and
      // "c".
      ASSERT_EQ(e.m_arrFields.GetSize(), 3);
      EXPECT_EQ(e.m_arrFields[0], CString(u"[a]"));
      EXPECT_EQ(e.m_arrFields[1], CString(u"[b]"));
      EXPECT_EQ(e.m_arrFields[2], CString(u"c"));
      // Everything taken away: OK refuses.
      for (int i = 0; i < 3; ++i) uitest::Click(&e, 1130);
      boxes_.Clear();
      uitest::Click(&e, IDOK);
      EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"没有加入数据项，请检查！"}));
      uitest::Click(&e, IDCANCEL);
    });
    uitest::Click(&dlg, 1058);
    // Deleting format 0 of three: the entries that stay stand for 1 and 2.
    list->SetCurSel(0);
    // 1059 deletes the selected format; the file is rewritten, as the reread below shows.
    uitest::Click(&dlg, 1059);
    EXPECT_EQ(Items(&dlg, 1029), (std::vector<CString>{u"[道路]:[a][b]c", u"[电杆]:材质,高度"}));
    ASSERT_EQ(dlg.m_FormatList.m_Formats.GetSize(), 2);
    EXPECT_EQ(dlg.m_FormatList.m_Formats[0].TableName, CString(u"道路"));
    boxes_.Clear();
    // With no selection, delete only shows a message.
    list->SetCurSel(-1);
    uitest::Click(&dlg, 1059);
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"没有选中格式，请选择！"}));
    uitest::Click(&dlg, IDCANCEL);
  });
  CDefineFileFormat reread;
  ASSERT_TRUE(reread.Load(stored.m_strFilePath));
  ASSERT_EQ(reread.m_Formats.GetSize(), 2);
  EXPECT_EQ(reread.m_Formats[1].TableName, CString(u"电杆"));

  // Imported into an empty list: "[%s]%s" entries, the first one selected.
  std::filesystem::remove(platform::MapDevicePath(stored.m_strFilePath));
  stored.m_strFilePath = u"\\Out\\more.eef";
  std::filesystem::create_directories(Host("Out"));
  ASSERT_TRUE(stored.Save());
  CEntity_ExportDlg again;
  again.m_strDataFolder = frame_->m_Project.GetDataPath();
  uitest::RunModal(again, [&] {
    uitest::ChooseCombo(&again, 1215, 0);
    EXPECT_TRUE(Items(&again, 1029).empty());
    uitest::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
      f.m_strPath = u"\\Out\\more.eef";
      f.EndDialog(IDOK);
    });
    uitest::Click(&again, 1056);
    EXPECT_EQ(Items(&again, 1029).size(), 3u);
    // Imported entries use "[%s]%s", with no colon, unlike the entries shown when the dialog
    // opens.
    EXPECT_EQ(Items(&again, 1029)[0], CString(u"[地块]经度 纬度 权属"));
    EXPECT_EQ(dynamic_cast<CListBox*>(again.GetDlgItem(1029))->GetCurSel(), 0);
    uitest::Click(&again, IDCANCEL);
  });
}

TEST_P(ExportDlg, NewFormatNeedsAnOpenFileWithFeatureTypes) {
  // With no data file open, 1057 shows an error instead of the editor.
  frame_->m_PointManage.Close();
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = frame_->m_Project.GetDataPath();
  uitest::RunModal(dlg, [&] {
    uitest::ChooseCombo(&dlg, 1215, 0);
    uitest::Click(&dlg, 1057);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"错误，请先打开数据文件！"}));
}

TEST_P(ExportDlg, ThePortRunsTheDialogOnTheDataFolder) {
  bool opened = false;
  uitest::OnNextDialog<CEntity_ExportDlg>([&](CEntity_ExportDlg& d) {
    // The port is expected to hand the dialog the project's data path.
    opened = d.m_strDataFolder == frame_->m_Project.GetDataPath();
    d.EndDialog(IDCANCEL);
  });
  RunEntityExportDlg(frame_->m_Project.GetDataPath());
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes_.Shown().empty());
}

// Runs the suite at each of kFeatureScreens.
INSTANTIATE_TEST_SUITE_P(Screens, ExportDlg, ::testing::ValuesIn(kFeatureScreens));

}  // namespace
