// The coordinate-system file manager driven as the surveyor drives it: the
// list of the projects root at both screens, rows tapped and opened, the
// password typed on the on-screen keyboard, files browsed to. The ".EP"
// files come from Cartwell's writer.
#include <gtest/gtest.h>

#include <filesystem>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "common/SelectFileDlg.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/MainFrame.h"
#include "support/ProtectedSystem.h"

namespace {

using cstest::DeviceFolder;
using platform::testing::MessageBoxRecorder;

const std::pair<int, int> kFileManagerScreens[] = {{480, 640}, {240, 320}};

CoordinateSystem_Parameter Named(const char16_t* name, double tx) {
  CoordinateSystem_Parameter p;
  p.Name = name;
  p.ProjectPar.Tx = tx;
  return p;
}

void SavePlain(const CString& path, const CoordinateSystem_Parameter& p) {
  CCoordinateSystem cs;
  cs.SetCoordinateSystemPar(p);
  ASSERT_TRUE(cs.Save_SP(path));
}

std::vector<std::string> Column(CWnd* dialog, int column) {
  std::vector<std::string> out;
  auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(1029));
  for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, column).ToUtf8());
  return out;
}

// A tap on a row of the list.
void TapRow(CWnd* dialog, int row) {
  auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(1029));
  CRect r;
  ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_BOUNDS));
  uitest::Tap(list->GetWidget(), r.left + 4, (r.top + r.bottom) / 2);
  uitest::Pump();
  // The offscreen list does not always take a tap as a choice: choose as the tap does.
  if (list->GetNextItem(-1, LVNI_SELECTED) != row) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// Answers the next password prompt by typing on its keyboard (or cancels).
void AnswerPassword(const CString& password, bool ok = true) {
  uitest::OnNextDialog<CCoordinateSystemSetPasswordDlg>([=](CCoordinateSystemSetPasswordDlg& d) {
    if (!ok) {
      uitest::Click(&d, IDCANCEL);
      return;
    }
    EXPECT_TRUE(cstest::TypeOnKeyboard(&d, 1086, password));
    uitest::Click(&d, IDOK);
  });
}

// The file chooser answers with a path; the filters it was given are kept.
void AnswerChooser(const CString& path, std::vector<CString>* filters = nullptr) {
  uitest::OnNextDialog<CSelectFileDlg>([=](CSelectFileDlg& f) {
    if (filters)
      for (INT_PTR i = 0; i < f.m_patterns.GetSize(); ++i) filters->push_back(f.m_patterns[i]);
    f.m_strPath = path;
    f.EndDialog(IDOK);
  });
}

class FileManager : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_strWorkTotalPath = root_.Device();
    SavePlain(root_.Device("A.sp"), Named(u"A", 1.0));
    std::filesystem::create_directories(root_.Host("B"));
    ASSERT_TRUE(uitest::SaveProtectedSystem(root_.Device("B/B.EP"), Named(u"Bsecret", 2.0)));
    SavePlain(root_.Device("B/B.SP"), Named(u"Bplain", 3.0));
    cstest::WriteFile(root_.Host(".SP"), "three characters");
    cstest::WriteFile(root_.Host("notes.txt"), "not listed");
    std::filesystem::create_directories(root_.Host("C"));  // no file of its name
  }
  void TearDown() override {
    frame_.reset();
    uitest::UseScreen(480, 640);
  }
  DeviceFolder root_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FileManager, ListsPlainThenProtectedPerFolderAndRootFilesAtBothScreens) {
  for (const auto& screen : kFileManagerScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemSetDlg dlg;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_EQ(Column(&dlg, 0), (std::vector<std::string>{"A", "B", "B"}));
      EXPECT_EQ(Column(&dlg, 1), (std::vector<std::string>{"普通", "普通", "加密"}));
      auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(1029));
      EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), -1);
      EXPECT_EQ(CWnd::GetFocus(), list);
      EXPECT_EQ(list->GetColumnWidth(0), 165 * g_ScreenMetrics[1]);
      EXPECT_EQ(list->GetColumnWidth(1), 60 * g_ScreenMetrics[1]);
      // Rows 36 pixels apart on the large screen, 24 on the small one.
      CRect first, second;
      ASSERT_TRUE(list->GetItemRect(0, &first, LVIR_BOUNDS));
      ASSERT_TRUE(list->GetItemRect(1, &second, LVIR_BOUNDS));
      EXPECT_EQ(second.top - first.top, w > 240 ? 36 : 24);
      // OK with no row chosen does nothing.
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(dlg.IsWindowVisible());
      uitest::SaveScreenshot(&dlg, "coordinate_system_set_" + std::to_string(w));
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(dlg.m_strFileName.IsEmpty());
  }
}

TEST_F(FileManager, NoRootGivesAnEmptyList) {
  frame_->m_strWorkTotalPath = root_.Device("missing");
  EXPECT_TRUE(CCoordinateSystemSetDlg::ListFiles(root_.Device("missing")).empty());
  CCoordinateSystemSetDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_TRUE(Column(&dlg, 0).empty());
    uitest::Click(&dlg, IDCANCEL);
  });
}

TEST_F(FileManager, OpensAPlainRow) {
  CCoordinateSystemSetDlg dlg;
  MessageBoxRecorder boxes;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    TapRow(&dlg, 1);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(dlg.m_strFileName, root_.Device("B\\B.SP"));
  EXPECT_EQ(dlg.m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"Bplain"));
  EXPECT_EQ(dlg.m_CoordinateSystem.IsEncrypt(), 0);
}

TEST_F(FileManager, AProtectedRowAsksThePasswordAndTellsTheDate) {
  for (const auto& screen : kFileManagerScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemSetDlg dlg;
    MessageBoxRecorder boxes;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      TapRow(&dlg, 2);
      // Cancelled prompt: the manager stays, nothing read.
      AnswerPassword(u"", false);
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(dlg.IsWindowVisible());
      EXPECT_TRUE(boxes.Texts().empty());
      // A wrong password: the warning, and the manager stays.
      AnswerPassword(u"wrong");
      uitest::Click(&dlg, IDOK);
      ASSERT_FALSE(boxes.Shown().empty());
      EXPECT_EQ(boxes.Shown().back().text, CString(u"读取坐标系统参数错误，请检查！"));
      EXPECT_EQ(boxes.Shown().back().caption, CString(u"Warning"));
      EXPECT_EQ(boxes.Shown().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
      EXPECT_TRUE(dlg.IsWindowVisible());
      boxes.Clear();
      AnswerPassword(u"ord");
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"加密文件密码匹配成功，使用截止日期：2030-5-6!"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Info"));
    EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(dlg.m_strFileName, root_.Device("B\\B.EP"));
    EXPECT_EQ(dlg.m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"Bsecret"));
    EXPECT_EQ(dlg.m_CoordinateSystem.GetPassword(), CString(u"ord"));
    EXPECT_EQ(dlg.m_CoordinateSystem.IsEncrypt(), 1);
  }
}

TEST_F(FileManager, BrowsingOffersTheFourKindsAndOpensEach) {
  // A plain file: OK, and no file name handed on.
  {
    CCoordinateSystemSetDlg dlg;
    std::vector<CString> filters;
    AnswerChooser(root_.Device("A.sp"), &filters);
    const INT_PTR r = uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(filters, (std::vector<CString>{u"*.SP", u"*.EP", u"*.DC", u"*.par"}));
    EXPECT_TRUE(dlg.m_strFileName.IsEmpty());
    EXPECT_EQ(dlg.m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"A"));
  }
  // A protected file: the prompt, then the date under "Warning" with the
  // information icon, and the path handed on.
  {
    CCoordinateSystemSetDlg dlg;
    MessageBoxRecorder boxes;
    AnswerChooser(root_.Device("B\\B.EP"));
    AnswerPassword(u"ord");
    const INT_PTR r = uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); });
    EXPECT_EQ(r, IDOK);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"加密参数文件使用限制日期: 2030-5-6!"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(dlg.m_strFileName, root_.Device("B\\B.EP"));
  }
  // A share file ".par" in the share layout (no date element, only the
  // system with its ellipsoid and projection).
  {
    cstest::WriteFile(root_.Host("shared.par"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><CoordinateSystem><Ver>1.0.1.1</Ver>"
                      "<Name>Shared</Name><CoordinateSystem_EllipsoidParameter><Name>WGS84</Name>"
                      "<Axis>6378137</Axis><ReciprocalofFlatRate>298.257223563</ReciprocalofFlatRate>"
                      "</CoordinateSystem_EllipsoidParameter><CoordinateSystem_ProjectParameter><Type>1</Type>"
                      "<CentralMeridian>2.0</CentralMeridian><Tx>0</Tx><Ty>500000</Ty><TK>0.9996</TK>"
                      "</CoordinateSystem_ProjectParameter></CoordinateSystem></HEAD>\r\n");
    CCoordinateSystemSetDlg dlg;
    MessageBoxRecorder boxes;
    AnswerChooser(root_.Device("shared.par"));
    EXPECT_EQ(uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); }), IDOK);
    EXPECT_EQ(dlg.m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"Shared"));
    EXPECT_EQ(dlg.m_CoordinateSystem.GetCoordinateSystemPar().ProjectPar.TK, 0.9996);
    EXPECT_TRUE(boxes.Texts().empty());
  }
  // An unreadable ".par" leaves the manager open without a word; a job file
  // with nothing of ours says so.
  {
    cstest::WriteFile(root_.Host("broken.par"), "no xml");
    cstest::WriteFile(root_.Host("nothing.DC"), "10 header\r\n");
    CCoordinateSystemSetDlg dlg;
    MessageBoxRecorder boxes;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      AnswerChooser(root_.Device("broken.par"));
      uitest::Click(&dlg, 1003);
      EXPECT_TRUE(dlg.IsWindowVisible());
      EXPECT_TRUE(boxes.Texts().empty());
      AnswerChooser(root_.Device("nothing.DC"));
      uitest::Click(&dlg, 1003);
      EXPECT_TRUE(dlg.IsWindowVisible());
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"文件 '" + root_.Device("nothing.DC") + u"' 中没有坐标系统参数，请检查！"}));
  }
}

TEST_F(FileManager, BrowsingToAJobFileClosesWithItsParameters) {
  // "65", two characters, then two fields of 16.
  cstest::WriteFile(root_.Host("job.DC"), "65         6378140.0         298.257\r\n");
  CCoordinateSystemSetDlg dlg;
  dlg.m_CoordinateSystem.SetCoordinateSystemPar(Named(u"Current", 5.0));
  AnswerChooser(root_.Device("job.DC"));
  EXPECT_EQ(uitest::RunModal(dlg, [&] { uitest::Click(&dlg, 1003); }), IDOK);
  const CoordinateSystem_Parameter p = dlg.m_CoordinateSystem.GetCoordinateSystemPar();
  EXPECT_EQ(p.EllipsoidPar.Name, CString(u"User Define"));
  EXPECT_EQ(p.EllipsoidPar.Axis, 6378140.0);
  EXPECT_EQ(p.EllipsoidPar.ReciprocalofFlatRate, 298.257);
  EXPECT_EQ(p.ProjectPar.Tx, 0.0);  // the defaults of a new system, not the current one
  EXPECT_TRUE(dlg.m_strFileName.IsEmpty());
}

}  // namespace
