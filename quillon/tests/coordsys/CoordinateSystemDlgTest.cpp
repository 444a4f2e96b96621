// The coordinate-system screen: its plain and protected layouts, the part
// pages and their icons, the apply and save menus at the button, saving
// plain (checked with xmllint) and protected files, cancelling a protection,
// and the frame's port.
#include <gtest/gtest.h>

#include "CoordsysFixture.h"
#include "DialogTaps.h"
#include "cartwell/CoordinateSystem.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/CoordinateSystemDatumDlg.h"
#include "coordsys/CoordinateSystemDlg.h"
#include "coordsys/CoordinateSystemFourDlg.h"
#include "coordsys/CoordinateSystemHgtDlg.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/CoordinateSystemSetNameDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

namespace {

using platform::testing::MessageBoxRecorder;
using Par = CoordinateSystem_Parameter;

// The two screen sizes that every layout test runs at, the large one first.
const std::pair<int, int> kScreens[] = {{480, 640}, {240, 320}};

// Both helpers dereference GetDlgItem without a check, so id must name a control of d.
bool Shown(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowVisible() != FALSE; }
bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Switches on the seven-parameter and correction parts, each starting with 1. The save tests read
// dx back as SevenPar.DX, 3e-6 as SevenPar.RZ and 0.125 as CorrectPar.Dh, so each saved file can
// be told apart by its name and dx.
Par Sample(const char16_t* name, double dx) {
  Par p;
  p.Name = name;
  p.SevenPar = {1, 0, dx, -2.0, 3.0, 1e-6, 2e-6, 3e-6, 4e-6};
  p.CorrectPar = {1, 0.25, -0.5, 0.125};
  return p;
}

// Gives each test a fresh frame whose work path is a device folder of its own. A project named
// "Field" is created there, so every file a test saves lands in dir_ and is removed with it.
class SystemDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_strWorkTotalPath = dir_.Device("root");
    std::filesystem::create_directories(dir_.Host("root"));
    ProjectInfo info;
    info.Name = u"Field";
    ASSERT_TRUE(frame_->m_Project.Create(dir_.Device("root"), info));
  }
  // Removes any popup-menu runner a test installed and puts back the large screen that the layout
  // loops changed.
  void TearDown() override {
    platform::SetPopupMenuRunner(nullptr);
    frame_.reset();
    uitest::UseScreen(480, 640);
  }
  // Builds the project's plain file name as project path, backslash, work name and ".SP". The
  // protection-cancel tests write this file or leave it absent.
  CString PlainPath() const {
    return frame_->m_Project.GetProjectPath() + _T("\\") + frame_->m_Project.GetWorkInfo().Name + _T(".SP");
  }
  // Answers the next save-name prompt: name, and for a protected file the
  // passwords.
  static void AnswerName(const CString& name, bool encrypt) {
    // Must be queued before the save command is sent, because the hook runs when the name prompt
    // opens. Control 1084 is ticked only for a protected save, and then the passwords "ord" and
    // "adv" are typed. The protected-save test opens the file with "ord".
    uitest::OnNextDialog<CCoordinateSystemSetNameDlg>([=](CCoordinateSystemSetNameDlg& d) {
      d.SetDlgItemText(1006, name);
      if (encrypt) {
        cstest::TapCheck(&d, 1084);
        d.SetDlgItemText(1086, u"ord");
        d.SetDlgItemText(1088, u"adv");
      }
      uitest::Click(&d, IDOK);
    });
  }
  // dir_ is declared before frame_, so the frame is destroyed before its folder is removed.
  cstest::DeviceFolder dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(SystemDlg, PlainAndProtectedLayoutsAtBothScreens) {
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    // encrypt 0 gives the plain layout and 1 the protected one. A new dialog is built for each.
    for (int encrypt : {0, 1}) {
      CCoordinateSystemDlg dlg;
      dlg.m_Parameter = Sample(u"S", 1.0);
      dlg.m_nEncrypt = encrypt;
      uitest::RunModal(dlg, [&] {
        // The checks expect the part buttons only on the plain layout. 1014 appears only on the
        // protected layout, and 1013 is enabled only on the plain one. 1063, OK and Cancel are
        // shown on both.
        for (int id : CCoordinateSystemDlg::kPartIds) EXPECT_EQ(Shown(&dlg, id), !encrypt) << id;
        EXPECT_EQ(Shown(&dlg, 1014), encrypt != 0);
        EXPECT_EQ(Enabled(&dlg, 1013), !encrypt);
        EXPECT_TRUE(Shown(&dlg, 1063));
        EXPECT_TRUE(Enabled(&dlg, 1063));
        EXPECT_TRUE(Shown(&dlg, IDOK));
        EXPECT_TRUE(Shown(&dlg, IDCANCEL));
        // Seven parameters and shift in use; four parameters and heights not.
        EXPECT_EQ(std::vector<UINT>(dlg.m_nPartIcon, dlg.m_nPartIcon + 6),
                  (std::vector<UINT>{169, 169, 169, 168, 168, 169}));
        uitest::SaveScreenshot(&dlg, "coordinate_system_" + std::to_string(encrypt) + "_" + std::to_string(w));
        uitest::Click(&dlg, IDCANCEL);
      });
    }
  }
}

// Each part is edited on its own page. Cancel on a page leaves both the copy and its icon alone,
// while OK writes the page's values back and turns the icon to 169.
TEST_F(SystemDlg, PartPagesChangeTheCopyOnOkOnlyAndRefreshTheIcons) {
  CCoordinateSystemDlg dlg;
  // A new screen: editable, unprotected, use-until 2012-01-01 01:01:01.
  EXPECT_EQ(dlg.m_nReadOnly, 0);
  EXPECT_EQ(dlg.m_nEncrypt, 0);
  EXPECT_EQ(dlg.m_LimitDate.wYear, 2012);
  EXPECT_EQ(dlg.m_LimitDate.wMonth, 1);
  EXPECT_EQ(dlg.m_LimitDate.wDay, 1);
  EXPECT_EQ(dlg.m_LimitDate.wHour, 1);
  EXPECT_EQ(dlg.m_LimitDate.wMinute, 1);
  EXPECT_EQ(dlg.m_LimitDate.wSecond, 1);
  // The hooks are queued before each click because every page opens modally from inside this
  // callback.
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    // First pass: the four-parameter page is ticked and given 5.5, then cancelled. Its icon stays
    // 168 and Cx stays 0.
    uitest::OnNextDialog<CCoordinateSystemFourDlg>([](CCoordinateSystemFourDlg& d) {
      cstest::TapCheck(&d, 1120);
      d.SetDlgItemText(1124, u"5.5");
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&dlg, 1003);
    EXPECT_EQ(dlg.m_nPartIcon[3], 168u);
    EXPECT_EQ(dlg.m_Parameter.FourPar.Cx, 0.0);
    // Same input, but closed with OK. The icon becomes 169, and Cx 5.5 is checked after the screen
    // closes.
    uitest::OnNextDialog<CCoordinateSystemFourDlg>([](CCoordinateSystemFourDlg& d) {
      cstest::TapCheck(&d, 1120);
      d.SetDlgItemText(1124, u"5.5");
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&dlg, 1003);
    EXPECT_EQ(dlg.m_nPartIcon[3], 169u);
    // The height page's members are set directly rather than typed into controls. OK then carries
    // them back, and icon 4 becomes 169.
    uitest::OnNextDialog<CCoordinateSystemHgtDlg>([](CCoordinateSystemHgtDlg& hub) {
      hub.m_GeoidPar.Use = 1;
      hub.m_GeoidPar.GeoidFile = u"\\g.GGF";
      uitest::Click(&hub, IDOK);
    });
    uitest::Click(&dlg, 1004);
    EXPECT_EQ(dlg.m_nPartIcon[4], 169u);
    // Entry 3 of combo 1107 on the datum page is expected to give the ellipsoid name "WGS-84"
    // after OK.
    uitest::OnNextDialog<CCoordinateSystemDatumDlg>([](CCoordinateSystemDatumDlg& d) {
      uitest::ChooseCombo(&d, 1107, 3);
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&dlg, 1018);
    uitest::Click(&dlg, IDOK);
  });
  // The page edits reach the copy that is checked below only because the screen itself closed with
  // OK.
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.m_Parameter.FourPar.Use, 1);
  EXPECT_EQ(dlg.m_Parameter.FourPar.Cx, 5.5);
  EXPECT_EQ(dlg.m_Parameter.GeoidPar.GeoidFile, CString(u"\\g.GGF"));
  EXPECT_EQ(dlg.m_Parameter.EllipsoidPar.Name, CString(u"WGS-84"));
}

// In view-only mode, 1063 is disabled. The correction page still opens, but its controls 1120 and
// 1121 are disabled.
TEST_F(SystemDlg, ViewOnlyDisablesApplyAndReachesThePagesLocked) {
  CCoordinateSystemDlg dlg;
  dlg.m_nReadOnly = 1;
  bool locked = false;
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(Enabled(&dlg, 1063));
    uitest::OnNextDialog<CCoordinateSystemCorrectDlg>([&](CCoordinateSystemCorrectDlg& d) {
      // Read inside the hook while the page is open, because its controls are gone after Cancel.
      locked = !Enabled(&d, 1121) && !Enabled(&d, 1120);
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&dlg, 1005);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(locked);
}

// Takes the place of the real menu loop. It records where and with which flags each menu opens,
// plus its item texts, and returns 0 so that no command is chosen.
TEST_F(SystemDlg, MenusOpenAtTheButtonAndTheirCommandsComeToTheScreen) {
  std::vector<std::pair<POINT, UINT>> seen;
  std::vector<std::vector<CString>> texts;
  platform::SetPopupMenuRunner([&](CMenu& m, POINT at, UINT flags, CWnd*) -> UINT {
    seen.push_back({at, flags});
    std::vector<CString> items;
    for (int i = 0; i < m.GetMenuItemCount(); ++i) {
      CString t;
      m.GetMenuString(i, t, MF_BYPOSITION);
      items.push_back(t);
    }
    texts.push_back(items);
    return 0;
  });
  CCoordinateSystemDlg dlg;
  CRect apply, save;
  uitest::RunModal(dlg, [&] {
    // The button rectangles are taken in screen coordinates while the dialog is up. Each menu is
    // expected 6 pixels left of its button and 10 below its bottom edge. For example, a button
    // with left 100 and bottom 200 gives the point (94, 210).
    dlg.GetDlgItem(1063)->GetWindowRect(&apply);
    dlg.GetDlgItem(1013)->GetWindowRect(&save);
    uitest::Click(&dlg, 1063);
    uitest::Click(&dlg, 1013);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first.x, apply.left - 6);
  EXPECT_EQ(seen[0].first.y, apply.bottom + 10);
  EXPECT_EQ(seen[1].first.x, save.left - 6);
  EXPECT_EQ(seen[1].first.y, save.bottom + 10);
  // Only the first menu's flags are checked: it is left-aligned, with its bottom edge at the
  // point.
  EXPECT_EQ(seen[0].second, static_cast<UINT>(TPM_LEFTALIGN | TPM_BOTTOMALIGN));
  EXPECT_EQ(texts[0], (std::vector<CString>{u"套用本地参数", u"套用共享参数"}));
  EXPECT_EQ(texts[1], (std::vector<CString>{u"保存本地[加密]", u"共享参数"}));
}

TEST_F(SystemDlg, SavedPlainFilePassesXmllintAndReadsBackEqual) {
  // Fails rather than skips when xmllint is missing, so the check on the file's form is never
  // passed over silently.
  if (!platform::testing::HaveProgram("xmllint")) FAIL() << "xmllint is missing: run scripts/install-deps.sh";
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = Sample(u"Saved", 7.5);
  MessageBoxRecorder boxes;
  uitest::RunModal(dlg, [&] {
    AnswerName(u"Plain1", false);
    // Command 33047 opens the name prompt that AnswerName has queued. The file is expected at
    // root/Plain1.SP in the work folder.
    dlg.SendMessage(WM_COMMAND, 33047, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  // Exactly one box is expected, the success message, with the caption "Info".
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"坐标系统文件保存完毕！"}));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Info"));
  const auto host = dir_.Host("root/Plain1.SP");
  int status = -1;
  // xmllint --noout exits with 0 for well-formed XML. status starts at -1, so a command that never
  // ran does not pass.
  platform::testing::RunCommand("xmllint --noout '" + host.string() + "'", &status);
  EXPECT_EQ(status, 0);
  // A separate object reads the file back. Name, DX, RZ and Dh must match what Sample put in.
  CCoordinateSystem back;
  back.SetFileName(dir_.Device("root/Plain1.SP"));
  ASSERT_TRUE(back.Read());
  const Par p = back.GetCoordinateSystemPar();
  EXPECT_EQ(p.Name, CString(u"Saved"));
  EXPECT_EQ(p.SevenPar.DX, 7.5);
  EXPECT_EQ(p.SevenPar.RZ, 3e-6);
  EXPECT_EQ(p.CorrectPar.Dh, 0.125);
}

// A protected save is expected under the name Locked.EP rather than .SP. A wrong password fails to
// read it, while "ord", the first password AnswerName typed, opens it and reports encryption 1.
TEST_F(SystemDlg, SavedProtectedFileOpensWithItsPasswordThroughCartwell) {
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = Sample(u"Secret", -3.25);
  MessageBoxRecorder boxes;
  uitest::RunModal(dlg, [&] {
    AnswerName(u"Locked", true);
    dlg.SendMessage(WM_COMMAND, 33047, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"坐标系统文件保存完毕！"}));
  CCoordinateSystem wrong;
  wrong.SetPassword(u"nope");
  wrong.SetFileName(dir_.Device("root/Locked.EP"));
  EXPECT_FALSE(wrong.Read());
  CCoordinateSystem back;
  back.SetPassword(u"ord");
  back.SetFileName(dir_.Device("root/Locked.EP"));
  ASSERT_TRUE(back.Read());
  EXPECT_EQ(back.IsEncrypt(), 1);
  EXPECT_EQ(back.GetCoordinateSystemPar().Name, CString(u"Secret"));
  EXPECT_EQ(back.GetCoordinateSystemPar().SevenPar.DX, -3.25);
}

TEST_F(SystemDlg, AFailedSaveIsReported) {
  // The work path points at a folder that was never created, so the save must fail and report one
  // warning with the exclamation icon.
  frame_->m_strWorkTotalPath = dir_.Device("missing");
  CCoordinateSystemDlg dlg;
  MessageBoxRecorder boxes;
  uitest::RunModal(dlg, [&] {
    AnswerName(u"Nowhere", false);
    dlg.SendMessage(WM_COMMAND, 33047, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"坐标系统文件保存失败！"}));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// Writes the plain file at the project's path, then opens the screen protected with different
// values. The recorder answers the first confirmation with Cancel and the second with OK.
TEST_F(SystemDlg, CancellingTheProtectionTakesTheProjectsPlainFile) {
  CCoordinateSystem plain;
  plain.SetCoordinateSystemPar(Sample(u"ProjectPlain", 4.0));
  ASSERT_TRUE(plain.Save_SP(PlainPath()));
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = Sample(u"Protected", 9.0);
  dlg.m_nEncrypt = 1;
  dlg.m_strPassword = u"ord";
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  boxes.Answer(IDOK);
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1014);  // not confirmed: nothing changes
    EXPECT_EQ(dlg.m_nEncrypt, 1);
    // Confirmed this time: protection is gone, 1018 shows, 1014 hides and 1013 is enabled again.
    uitest::Click(&dlg, 1014);
    EXPECT_EQ(dlg.m_nEncrypt, 0);
    EXPECT_TRUE(Shown(&dlg, 1018));
    EXPECT_FALSE(Shown(&dlg, 1014));
    EXPECT_TRUE(Enabled(&dlg, 1013));
    uitest::Click(&dlg, IDOK);
  });
  // Both clicks asked the same question with the question icon. Only the confirmed one loaded the
  // plain file's values and cleared the password.
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"确定取消加密参数？", u"确定取消加密参数？"}));
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(dlg.m_Parameter.Name, CString(u"ProjectPlain"));
  EXPECT_EQ(dlg.m_Parameter.SevenPar.DX, 4.0);
  EXPECT_TRUE(dlg.m_strPassword.IsEmpty());
}

// No plain file exists at PlainPath, so even a confirmed cancel reports a read failure and keeps
// both the protection and the values.
TEST_F(SystemDlg, CancellingTheProtectionWithoutAPlainFileChangesNothing) {
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = Sample(u"Protected", 9.0);
  dlg.m_nEncrypt = 1;
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1014);
    EXPECT_TRUE(Shown(&dlg, 1014));
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"确定取消加密参数？", u"坐标系统文件读取失败！"}));
  EXPECT_EQ(boxes.Shown()[1].caption, CString(u"Warning"));
  EXPECT_EQ(boxes.Shown()[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(dlg.m_nEncrypt, 1);
  EXPECT_EQ(dlg.m_Parameter.Name, CString(u"Protected"));
  EXPECT_EQ(dlg.m_Parameter.SevenPar.DX, 9.0);
}

// Saves "Listed.SP" into the projects root so that the file manager lists it.
TEST_F(SystemDlg, ApplyingALocalFileRecordsItsPathAsSource) {
  CCoordinateSystem file;
  file.SetCoordinateSystemPar(Sample(u"Listed", 2.0));
  ASSERT_TRUE(file.Save_SP(dir_.Device("root/Listed.SP")));
  CCoordinateSystemDlg dlg;
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CCoordinateSystemSetDlg>([&](CCoordinateSystemSetDlg& manager) {
      // The manager starts from the project's system.
      EXPECT_EQ(manager.m_CoordinateSystem.GetCoordinateSystemPar().Name,
                frame_->m_CoordinateSystem.GetCoordinateSystemPar().Name);
      ASSERT_FALSE(manager.m_Items.empty());
      int row = -1;
      // Looks the row up by name rather than by position. row stays -1 when the name is absent,
      // and the assertion below ends the hook.
      for (size_t i = 0; i < manager.m_Items.size(); ++i)
        if (manager.m_Items[i].Name == CString(u"Listed")) row = static_cast<int>(i);
      ASSERT_GE(row, 0);
      manager.m_List.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&manager, IDOK);
    });
    // Command 33043 opens the file manager whose hook was queued above. OK there applies the
    // selected row.
    dlg.SendMessage(WM_COMMAND, 33043, 0);
    uitest::Click(&dlg, IDOK);
  });
  // The source is recorded as a device path with backslashes, ending in root\Listed.SP.
  EXPECT_EQ(dlg.m_strSourceFile, dir_.Device("root\\Listed.SP"));
  EXPECT_EQ(dlg.m_Parameter.Name, CString(u"Listed"));
  EXPECT_EQ(dlg.m_nEncrypt, 0);
}

// Three downloads, each closed with Cancel: one sets no file, one sets a file that is no
// coordinate system, and one sets Shared.PAR. Only the last one changes the values, even though
// its dialog was cancelled.
TEST_F(SystemDlg, ASharedFileLeftByTheDownloadIsTakenHoweverItClosed) {
  CCoordinateSystem shared;
  shared.SetCoordinateSystemPar(Sample(u"Shared", 6.0));
  ASSERT_TRUE(shared.Save_SP(dir_.Device("root/Shared.PAR")));
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = Sample(u"Before", 1.0);
  MessageBoxRecorder boxes;
  int kind = -1;
  uitest::RunModal(dlg, [&] {
    // Nothing downloaded: nothing changes.
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& d) {
      // The file type is taken from the first download, and 2 is expected.
      kind = d.m_nFileType;
      d.EndDialog(IDCANCEL);
    });
    dlg.SendMessage(WM_COMMAND, 33044, 0);
    EXPECT_EQ(dlg.m_Parameter.Name, CString(u"Before"));
    // A file that is no coordinate system: nothing changes either.
    cstest::WriteFile(dir_.Host("root/broken.PAR"), "<nothing/>");
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& d) {
      d.m_strLocalFile = dir_.Device("root/broken.PAR");
      d.EndDialog(IDCANCEL);
    });
    dlg.SendMessage(WM_COMMAND, 33044, 0);
    EXPECT_EQ(dlg.m_Parameter.Name, CString(u"Before"));
    EXPECT_TRUE(dlg.m_strSourceFile.IsEmpty());
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& d) {
      d.m_strLocalFile = dir_.Device("root/Shared.PAR");
      d.EndDialog(IDCANCEL);
    });
    dlg.SendMessage(WM_COMMAND, 33044, 0);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(dlg.m_Parameter.Name, CString(u"Shared"));
  EXPECT_EQ(dlg.m_Parameter.SevenPar.DX, 6.0);
  EXPECT_EQ(dlg.m_strSourceFile, dir_.Device("root/Shared.PAR"));
}

// Command 33048 is expected to open the upload dialog with file type 3 and no source file.
TEST_F(SystemDlg, SharingOpensTheUploadForCoordinateSystems) {
  CCoordinateSystemDlg dlg;
  MessageBoxRecorder boxes;
  int kind = -1;
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CDeviceNetFileUploadDlg>([&](CDeviceNetFileUploadDlg& d) {
      kind = d.m_nFileType;
      EXPECT_TRUE(d.m_strSourceFile.IsEmpty());
      d.EndDialog(IDCANCEL);
    });
    dlg.SendMessage(WM_COMMAND, 33048, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(kind, 3);
}

// RunCoordinateSystemDlg fills the screen from the system. On Cancel, both the system and source
// stay as they were. On OK, the name, encryption, limit date, password and source file come back.
TEST_F(SystemDlg, ThePortGivesTheValuesBackOnOkOnly) {
  CCoordinateSystem system;
  system.SetCoordinateSystemPar(Sample(u"Mine", 1.0));
  system.SetEncrypt(0);
  system.SetPassword(u"pw");
  // The value "untouched" shows up any write to source on the Cancel path.
  CString source = u"untouched";
  uitest::OnNextDialog<CCoordinateSystemDlg>([](CCoordinateSystemDlg& d) {
    EXPECT_EQ(d.m_Parameter.Name, CString(u"Mine"));
    EXPECT_EQ(d.m_strPassword, CString(u"pw"));
    d.m_Parameter.Name = u"Changed";
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunCoordinateSystemDlg(system, source), IDCANCEL);
  EXPECT_EQ(system.GetCoordinateSystemPar().Name, CString(u"Mine"));
  EXPECT_EQ(source, CString(u"untouched"));
  uitest::OnNextDialog<CCoordinateSystemDlg>([](CCoordinateSystemDlg& d) {
    d.m_Parameter.Name = u"Changed";
    d.m_nEncrypt = 1;
    d.m_LimitDate.wYear = 2031;
    d.m_strPassword = u"new";
    d.m_strSourceFile = u"\\from.EP";
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(RunCoordinateSystemDlg(system, source), IDOK);
  EXPECT_EQ(system.GetCoordinateSystemPar().Name, CString(u"Changed"));
  EXPECT_EQ(system.IsEncrypt(), 1);
  EXPECT_EQ(system.GetLimitDate().wYear, 2031);
  EXPECT_EQ(system.GetPassword(), CString(u"new"));
  EXPECT_EQ(source, CString(u"\\from.EP"));
}

}  // namespace
