// The frame's data-file commands: new and open data files, the import of a
// receiver's backup script, the record and feature lists and the exports,
// each with its guards, texts and log lines.
#include <gtest/gtest.h>

#include <fstream>

#include "gis/Entity_ExportDlg.h"
#include "gis/Entity_ShowDlg.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/RecordFileExportDlg.h"
#include "project/RecordFileExport_TransectDlg.h"
#include "project/RecordFileImportDlg.h"
#include "project/RecordFileNewDlg.h"
#include "project/RecordFileOpenDlg.h"
#include "record/RecordSettingDlg.h"
#include "record/RecordShowDlg.h"
#include "record/RecordShowElectricDlg.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"
#include "tests/shell2/ProjectSupport.h"

namespace {

using namespace projecttest;

// Which dialog a command opened (it is closed with Cancel at once).
const char* Kind(CWnd* w) {
  // The first match in this order names the window; nullptr means it is none of these dialogs.
  if (dynamic_cast<CRecordShowDHDlg*>(w)) return "DH list";
  if (dynamic_cast<CRecordShowSWDlg*>(w)) return "SW list";
  if (dynamic_cast<CRecordShowDlg*>(w)) return "record list";
  if (dynamic_cast<CEntity_ShowDlg*>(w)) return "feature list";
  if (dynamic_cast<CEntity_ExportDlg*>(w)) return "feature export";
  if (dynamic_cast<CRecordFileExport_TransectDlg*>(w)) return "transect export";
  if (dynamic_cast<CRecordFileExportDlg*>(w)) return "record export";
  if (dynamic_cast<CRecordSettingDlg*>(w)) return "record setting";
  return nullptr;
}

// Each helper arms a watch for the next window before running the command, because the dialog
// opens within the command's call.
class ProjectCommands : public ProjectTest {
 protected:
  // The command run; the kind of dialog it opened, or "" for none.
  std::string Dispatch(UINT command) {
    // Shared so the watch, which stays registered when no dialog matches, never refers to this
    // call's stack after it returns.
    auto seen = std::make_shared<std::string>();
    auto alive = std::make_shared<bool>(true);
    uitest::OnNextActive([seen, alive](CWnd* w) {
      // After the command the watch ends at the next window, untouched.
      if (!*alive) return true;
      const char* kind = Kind(w);
      // Other windows, such as message boxes, pass through and keep the watch going, so the
      // guards' boxes are still recorded.
      if (!kind) return false;
      *seen = kind;
      // Cancel closes the dialog so the command returns at once.
      static_cast<CDialog*>(w)->EndDialog(IDCANCEL);
      return true;
    });
    frame_->OnFrameCommand(command);
    *alive = false;
    return *seen;
  }
  void SetMode(int mode, int sub) {
    DataOption data = frame_->m_Project.GetDataOption();
    data.Mode = mode;
    data.Mode_Sub = sub;
    frame_->m_Project.SetDataOption(data);
  }
  // Runs the new-file form with a typed name.
  void NewFile(const char16_t* name) {
    uitest::OnNextDialog<CRecordFileNewDlg>([name](CRecordFileNewDlg& d) {
      // Types the name into control 1062 before pressing OK.
      d.SetDlgItemText(1062, name);
      uitest::Click(&d, IDOK);
    });
    frame_->OnFrameCommand(ID_NEW_DATA_FILE);
  }
  void OpenFile(const char16_t* name) {
    uitest::OnNextDialog<CRecordFileOpenDlg>([name](CRecordFileOpenDlg& d) {
      auto* list = static_cast<CListBox*>(d.GetDlgItem(1092));
      const int at = list->FindStringExact(-1, name);
      ASSERT_GE(at, 0);
      // SetCurSel raises no notification, so the selection change the dialog reacts to is sent by
      // hand.
      list->SetCurSel(at);
      ::SendMessage(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1092, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
      uitest::Click(&d, IDOK);
    });
    frame_->OnFrameCommand(ID_OPEN_DATA_FILE);
  }
};

TEST_F(ProjectCommands, ANewFileOverAnExistingNameChangesNothing) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3"));
  Create(u"Cmd");
  ViewRecorder view;
  frame_->m_hWndView = view.GetSafeHwnd();
  const CString first = frame_->m_PointManage.GetFilePath();
  // Set so the test sees that a refused create leaves it, while a real create clears it.
  frame_->m_bAntennaSaved = TRUE;
  boxes.Clear();
  NewFile(u"Cmd");
  // Exactly one box: the warning, with nothing else shown or opened.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"该数据文件已经存在，创建失败！"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  EXPECT_TRUE(frame_->m_PointManage.IsOpen());
  EXPECT_EQ(frame_->m_PointManage.GetFilePath(), first);
  EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"Cmd.PD"));
  EXPECT_TRUE(frame_->m_bAntennaSaved);
  EXPECT_TRUE(view.actions.empty());

  boxes.Clear();
  NewFile(u"day2");
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(frame_->m_PointManage.IsOpen());
  EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"day2.PD"));
  EXPECT_EQ(frame_->m_strTitle, CString(u"Cmd - day2.PD"));
  EXPECT_FALSE(frame_->m_bAntennaSaved);
  // The new file makes the view reload its survey once.
  EXPECT_EQ(view.actions, std::vector<LPARAM>{VIEW_LOAD_SURVEY});
  const std::string log = LogText();
  EXPECT_NE(log.find(CString(u"新建数据文件" + frame_->m_Project.GetDataPath() + u"day2.PD成功！\r\n").ToAnsi()),
            std::string::npos);

  // Back to the first file: its points follow the system in force.
  const int refreshes = frame_->m_nRefreshDataFileCalls;
  // Cleared so only the reload caused by the open is counted.
  view.actions.clear();
  OpenFile(u"Cmd.PD");
  EXPECT_EQ(frame_->m_PointManage.GetFilePath(), first);
  EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"Cmd.PD"));
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes + 1);
  EXPECT_EQ(view.actions, std::vector<LPARAM>{VIEW_LOAD_SURVEY});
  EXPECT_EQ(frame_->m_strTitle, CString(u"Cmd - Cmd.PD"));
  // Detached before the local view is destroyed.
  frame_->m_hWndView = nullptr;
}

// The open command checks the version as the project's opening does, before
// the refresh would rewrite a newer program's file.
TEST_F(ProjectCommands, OpeningANewerProgramsFileIsRefusedBeforeTheRefresh) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3"));
  Create(u"Newer");
  NewFile(u"later");
  frame_->m_PointManage.Close();
  const fs::path later = Host("Newer/Data/later.PD");
  // The closed file is edited directly so its version fields read as a newer program's.
  Shell("sqlite3 '" + later.string() + "' \"update Version set Database_Ver='20150101', Database_Date='20150101'\"");
  // Kept so the last check proves the refused open did not rewrite the file.
  const std::string before = ReadAll(later);
  const int refreshes = frame_->m_nRefreshDataFileCalls;
  boxes.Clear();
  OpenFile(u"later.PD");
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{u"数据与软件版本不匹配，请升级软件。"});
  EXPECT_FALSE(frame_->m_PointManage.IsOpen());
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes);
  // The option still names the refused file, though nothing is open.
  EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"later.PD"));
  EXPECT_EQ(ReadAll(later), before);
}

TEST_F(ProjectCommands, CancelAfterTheImportKeepsTheOpenFile) {
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3"));
  Create(u"Imp");
  const CString first = frame_->m_PointManage.GetFilePath();
  // An empty script is enough for the import to succeed.
  std::ofstream(Host("backup.RTK")) << "";
  const CString script = root_ + u"\\backup.RTK";
  // Cancel first, then OK; each pass uses its own name so the second import never meets an
  // existing file.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    const char16_t* name = answer == IDOK ? u"fromrtk2" : u"fromrtk1";
    uitest::OnNextDialog<CRecordFileImportDlg>([&](CRecordFileImportDlg& d) {
      d.SetDlgItemText(1034, script);
      d.SetDlgItemText(1082, name);
      uitest::Click(&d, IDOK);
    });
    boxes.Clear();
    // The answer given to the prompt asking whether to open the imported file.
    boxes.Answer(answer);
    frame_->OnFrameCommand(ID_IMPORT_FILE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"RTK文件导入完毕，是否打开？"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Prompt"));
    const fs::path made = Host("Imp/Data/" + CString(name).ToUtf8() + ".PD");
    EXPECT_TRUE(fs::exists(made));
    EXPECT_NE(LogText().find(CString(u"导入RTK文件" + script + u"成功！\r\n").ToAnsi()), std::string::npos);
    // Cancel keeps the first file open; OK switches to the imported one and retitles the frame.
    if (answer == IDCANCEL) {
      EXPECT_EQ(frame_->m_PointManage.GetFilePath(), first);
      EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"Imp.PD"));
    } else {
      EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"fromrtk2.PD"));
      EXPECT_TRUE(frame_->m_PointManage.IsOpen());
      EXPECT_EQ(frame_->m_strTitle, CString(u"Imp - fromrtk2.PD"));
    }
  }
  // A missing script fails with its text; the open file is untouched.
  uitest::OnNextDialog<CRecordFileImportDlg>([&](CRecordFileImportDlg& d) {
    d.SetDlgItemText(1034, root_ + u"\\none.RTK");
    d.SetDlgItemText(1082, u"fromrtk3");
    uitest::Click(&d, IDOK);
  });
  boxes.Clear();
  const CString open = frame_->m_PointManage.GetFilePath();
  frame_->OnFrameCommand(ID_IMPORT_FILE);
  // A missing script shows the failure text, path included, in a box.
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"导入RTK文件") + root_ + u"\\none.RTK失败！\r\n"});
  EXPECT_EQ(frame_->m_PointManage.GetFilePath(), open);
}

TEST_F(ProjectCommands, ViewAndExportDispatchByModeAndWorkType) {
  // Without a project or data file each refuses with its text.
  struct Guard {
    UINT command;
    const char16_t* text;
  };
  for (const Guard& g : {Guard{ID_VIEW_DATA, u"工程文件没有打开，不能保存数据！"},
                         Guard{ID_RECORD_SETTING, u"工程文件没有打开，不能保存数据！"},
                         Guard{ID_EXPORT_DATA_FILE, u"工程文件没有打开，不能输出数据！"},
                         Guard{ID_EXPORT_TRANSECT, u"工程文件没有打开，不能输出数据！"}}) {
    boxes.Clear();
    // An empty answer means the guard's box was the only window shown.
    EXPECT_EQ(Dispatch(g.command), "");
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{g.text}) << g.command;
  }
  Create(u"Disp");
  // A project but no data file: viewing and export are refused, while the record setting still
  // opens.
  frame_->m_PointManage.Close();
  for (const Guard& g : {Guard{ID_VIEW_DATA, u"没有打开记录文件，不能保存数据！"},
                         Guard{ID_EXPORT_DATA_FILE, u"没有打开记录文件，不能输出数据！"}}) {
    boxes.Clear();
    EXPECT_EQ(Dispatch(g.command), "");
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{g.text});
  }
  EXPECT_EQ(Dispatch(ID_RECORD_SETTING), "record setting");
  // Reopened so each case below runs with a data file.
  ASSERT_TRUE(frame_->m_PointManage.Open(frame_->m_Project.GetDataPath() + u"Disp.PD"));

  // Mode, sub-mode and work type against the dialogs expected; for mode 1, work type 16 picks the
  // list by sub-mode, and sub-mode 2 opens none.
  struct Case {
    int mode, sub, workType;
    const char* view;
    const char* exported;
  } cases[] = {
      {0, 0, 0, "record list", "record export"},  {1, 0, 12, "record list", "record export"},
      {1, 0, 1, "record list", "record export"},  {1, 1, 13, "record list", "record export"},
      {1, 0, 16, "DH list", "record export"},     {1, 1, 16, "SW list", "record export"},
      {1, 2, 16, "", "record export"},            {2, 0, 0, "feature list", "feature export"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.sub) + "/" + std::to_string(c.workType));
    SetMode(c.mode, c.sub);
    frame_->m_nWorkType = c.workType;
    boxes.Clear();
    EXPECT_EQ(Dispatch(ID_VIEW_DATA), c.view);
    EXPECT_EQ(Dispatch(ID_EXPORT_DATA_FILE), c.exported);
    // The transect export opens in every case here, whatever the mode.
    EXPECT_EQ(Dispatch(ID_EXPORT_TRANSECT), "transect export");
  }
}

// The import is offered only in survey projects, the cross-section export
// not in feature projects; the rest need a project (the list a data file).
TEST_F(ProjectCommands, UpdateRulesFollowProjectDataFileAndMode) {
  // Order matches the expected vectors below.
  const UINT ids[] = {ID_VIEW_DATA,        ID_NEW_DATA_FILE,   ID_OPEN_DATA_FILE, ID_EXPORT_DATA_FILE,
                      ID_EXPORT_TRANSECT,  ID_IMPORT_FILE,     ID_RECORD_SETTING};
  auto Enabled = [&] {
    std::vector<int> on;
    for (UINT id : ids) {
      CCmdUI ui;
      ui.m_nID = id;
      // The update handler sets the enabled flag for the id it is given.
      frame_->OnUpdateFrameCommand(&ui);
      on.push_back(ui.m_bEnabled ? 1 : 0);
    }
    return on;
  };
  // Without a project every command is off.
  EXPECT_EQ(Enabled(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  Create(u"Rules");
  EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
  SetMode(1, 0);
  // Mode 1 turns off the import only.
  EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1, 1, 1, 0, 1}));
  SetMode(2, 0);
  // Mode 2 also turns off the transect export.
  EXPECT_EQ(Enabled(), (std::vector<int>{1, 1, 1, 1, 0, 0, 1}));
  frame_->m_PointManage.Close();
  // Closing the data file turns off only the list.
  EXPECT_EQ(Enabled(), (std::vector<int>{0, 1, 1, 1, 0, 0, 1}));
}

}  // namespace
