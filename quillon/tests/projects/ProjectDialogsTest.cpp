// The project dialogs driven as a surveyor drives them: taps on rows and
// buttons, names typed on the on-screen keyboard, radio taps, Enter and Esc;
// at both controller screens, with screenshots. Peers: Python's os.statvfs
// for the disk text and the sqlite3 shell for the data file made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/wait.h>
#include <unistd.h>

#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "gis/EntityDictionary.h"
#include "platform/App.h"
#include "platform/Screen.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/ProjectManageDlg.h"
#include "project/ProjectNewDlg.h"
#include "project/RecordFileNewDlg.h"
#include "project/RecordFileOpenDlg.h"
#include "project/WorkOptionDlg.h"
#include "project/WorkRange.h"
#include "project/WorkRangeDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "support/ProjectAnswers.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

// Width by height, portrait. Each dialog test runs at both sizes, and TearDown returns to 480 by
// 640.
const std::pair<int, int> kScreens[] = {{480, 640}, {240, 320}};

// Runs the command through popen and reads all of its standard output in 4096-byte chunks.
// Standard error is not captured unless the command redirects it. On a popen failure the result is
// empty and status is left as the caller set it.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int rc = pclose(p);
  // WEXITSTATUS extracts the command's exit code from the value that pclose returns.
  if (status) *status = WEXITSTATUS(rc);
  return out;
}

// Reads the current text of control id. The control must exist, because the pointer from
// GetDlgItem is used without a check.
CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// The press and release go straight to the control's widget through sendEvent. They are delivered
// synchronously and do not depend on which widget has the focus.
void PressKey(CWnd* target, Qt::Key key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target->GetWidget(), &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target->GetWidget(), &up);
}

// Types on the on-screen keyboard: a tap on a keyboard edit opens it, the
// watcher clears it with CE, enters the queued text key by key and taps OK.
// Keyboards opened with nothing queued (a refused entry gives its box the
// focus back) are closed with Cancel.
class Typist {
 public:
  // The watcher calls this lambda each time a keyboard dialog opens. It takes the oldest queued
  // text, clears the field, inserts the text one character at a time, and accepts with OK.
  Typist()
      : watch_([this](CInputDlg* kb) {
          if (queue_.empty()) {
            uitest::Click(kb, IDCANCEL);
            return;
          }
          const CString text = queue_.front();
          queue_.pop_front();
          uitest::Click(kb, CInputDlg::kLetterIds[31]);  // CE
          for (int i = 0; i < text.GetLength(); ++i) kb->InsertKey(text[i]);
          uitest::Click(kb, IDOK);
        }) {}

  // The box takes the focus; true when a keyboard opened and took the text.
  // A box whose keyboard has just closed lets the first focus pass (that is
  // the focus coming back), so a second one may be needed.
  // pen: the box opens its keyboard on a pen-down only (the input combos).
  bool Type(CWnd* dialog, int id, const CString& text, bool pen = false) {
    // The text is queued before the box takes the focus, so the watcher finds it as soon as the
    // keyboard opens.
    queue_.push_back(text);
    // There are at most two attempts, and the loop stops early once the watcher has taken the text
    // off the queue.
    for (int attempt = 0; attempt < 2 && !queue_.empty(); ++attempt) {
      // The count of openings is taken now, so the wait below reacts only to a keyboard opened by
      // this attempt.
      const int before = watch_.Openings();
      // Focus moves only inside the active window: after a keyboard closed
      // the dialog is brought to the front first.
      dialog->SetActiveWindow();
      // Waits up to two seconds for the dialog to become the active window.
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == dialog; }, 2000);
      CWnd* box = dialog->GetDlgItem(id);
      if (pen) {
        CRect r;
        box->GetClientRect(&r);
        // The pen goes down and up 3 pixels in from the left edge, halfway down the box.
        uitest::PenDown(box->GetWidget(), 3, r.Height() / 2);
        uitest::PenUp(box->GetWidget(), 3, r.Height() / 2);
      } else {
        // The focus comes to the box fresh from a visible button.
        for (int parking : {IDOK, IDCANCEL, 1014})
          if (CWnd* b = dialog->GetDlgItem(parking); b && b->IsWindowVisible()) {
            b->SetFocus();
            break;
          }
        box->SetFocus();
      }
      // The first attempt waits half a second, because the focus returning from a keyboard may
      // pass without opening one. The second attempt waits three seconds.
      uitest::PumpUntil([&] { return watch_.Openings() > before; }, attempt == 0 ? 500 : 3000);
    }
    // The text was typed only if the watcher emptied the queue. Clearing the queue drops any
    // leftover, so it cannot go into a later box.
    const bool typed = queue_.empty();
    queue_.clear();
    return typed;
  }
 private:
  std::deque<CString> queue_;
  // Each keyboard opened while this object exists is handed to the lambda above.
  uitest::KeyboardWatch watch_;
};

// A project made or opened goes on to the receiver's connection dialog
// (no receiver is connected here): the user closes it.
void CancelConnectionDialog() {
  // Each call answers one coming connection dialog, so a path that shows two dialogs needs two
  // calls.
  uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([](CGPSSetting_CommunicateDlg& c) { c.EndDialog(IDCANCEL); });
}

// dynamic_cast gives null when the control is not a list control. Column copes with that, and
// TapRow asserts against it.
CListCtrl* List(CWnd* dialog, int id) { return dynamic_cast<CListCtrl*>(dialog->GetDlgItem(id)); }

// A tap on a row of a report list.
void TapRow(CWnd* dialog, int id, int row) {
  CListCtrl* list = List(dialog, id);
  ASSERT_NE(list, nullptr);
  CRect r;
  // A real tap is made only when the row has a rectangle with height, 4 pixels in from its left
  // edge.
  if (list->GetItemRect(row, &r, LVIR_BOUNDS) && r.Height() > 0) {
    uitest::Tap(list->GetWidget(), r.left + 4, (r.top + r.bottom) / 2);
    uitest::Pump();
  }
  // If the tap did not select the row, for example because it was out of view, the selection is
  // set directly.
  if (list->GetNextItem(-1, LVNI_SELECTED) != row) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

std::vector<std::string> Column(CWnd* dialog, int id, int column) {
  std::vector<std::string> out;
  CListCtrl* list = List(dialog, id);
  // One UTF-8 string per row from the given column, or nothing when there is no list.
  for (int i = 0; list && i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, column).ToUtf8());
  return out;
}

class ProjectDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    static int serial = 0;
    // The process id and a per-process serial number give each test its own folder, so parallel
    // runs and repeated tests do not share projects.
    folder_ = "Storage Card/P" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
    fs::create_directories(uitest::DeviceRoot() / folder_);
    root_ = CString(u"\\") + CString::FromUtf8(folder_);
    // folder_ uses forward slashes, and the device path needs backslashes.
    root_.Replace(u"/", u"\\");
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_strProgramFolder = root_;  // "NewFile.cfg" goes there
  }
  void TearDown() override {
    // The frame is destroyed first, then the screen is set back to its default. Errors from
    // removing the folder go into e and are ignored.
    frame_.reset();
    uitest::UseScreen(480, 640);
    std::error_code e;
    fs::remove_all(uitest::DeviceRoot() / folder_, e);
  }
  fs::path Host(const std::string& relative = "") const { return uitest::DeviceRoot() / folder_ / relative; }

  // A project made the way the program makes one; its file may then name
  // it otherwise than its folder.
  void MakeProject(const char16_t* folder, int y, int m, int d, const char16_t* name = nullptr) {
    // The project is made through CProject::Create with the given date and hour 9, so the manager
    // can order projects by that date.
    CProject p;
    ProjectInfo info;
    info.Name = folder;
    info.Year = y;
    info.Month = m;
    info.Day = d;
    info.Hour = 9;
    ASSERT_TRUE(p.Create(root_, info));
    if (name) {
      // Another program wrote a different name into the file.
      const fs::path file = Host(CString(folder).ToUtf8() + "/" + CString(folder).ToUtf8() + ".GSW");
      std::ifstream in(file, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      in.close();
      const std::string from = "<Name>" + CString(folder).ToUtf8() + "</Name>";
      // The Name element must be there before it is replaced; otherwise find would return npos.
      ASSERT_NE(text.find(from), std::string::npos) << text;
      // Only the first Name element is changed. The folder and the file name keep the old name.
      text.replace(text.find(from), from.size(), "<Name>" + CString(name).ToUtf8() + "</Name>");
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
  }

  std::string folder_;
  CString root_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(ProjectDialogs, ManagerListsNewestFirstAndOpensAndDeletesTheListedFolder) {
  MakeProject(u"A", 2014, 12, 3);
  MakeProject(u"B", 2014, 12, 5);
  MakeProject(u"C", 2014, 12, 4);
  MakeProject(u"beta", 2014, 12, 2);
  MakeProject(u"Alpha", 2014, 12, 2);
  MakeProject(u"Field", 2014, 12, 1);
  MakeProject(u"Survey", 2014, 12, 6, u"Field");  // its file names another project
  fs::create_directories(Host("empty"));        // no project file: not listed
  MessageBoxRecorder boxes;

  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    // With m_bStartup set, the cancel button reads 退出, as checked inside.
    dlg.m_bStartup = 1;
    std::vector<std::string> names, dates;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      names = Column(&dlg, 1002, 0);
      dates = Column(&dlg, 1002, 2);
      EXPECT_EQ(Text(&dlg, IDCANCEL), CString(u"退出"));
      EXPECT_EQ(Text(&dlg, 1000), root_);
      EXPECT_EQ(List(&dlg, 1002)->GetItemText(0, 1), CString(u"工程测量"));
      // The entry at index 1 of g_ScreenMetrics scales the widths, so the three columns are 135,
      // 90 and 80 units at either screen.
      const int factor = g_ScreenMetrics[1];
      EXPECT_EQ(List(&dlg, 1002)->GetColumnCount(), 3);
      EXPECT_EQ(List(&dlg, 1002)->GetColumnWidth(0), 135 * factor);
      EXPECT_EQ(List(&dlg, 1002)->GetColumnWidth(1), 90 * factor);
      EXPECT_EQ(List(&dlg, 1002)->GetColumnWidth(2), 80 * factor);
      uitest::SaveScreenshot(&dlg, "project_manage_" + std::to_string(w));
      PressKey(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(r, IDCANCEL);
    // Newest first by project date. The Survey folder, dated the 6th, lists the name its file
    // holds. Of the two projects from the 2nd, Alpha comes before beta, and the real Field is
    // oldest.
    EXPECT_EQ(names, (std::vector<std::string>{"Field", "B", "C", "A", "Alpha", "beta", "Field"}));
    // Days are not zero-padded: "2014-12-6".
    EXPECT_EQ(dates, (std::vector<std::string>{"2014-12-6", "2014-12-5", "2014-12-4", "2014-12-3", "2014-12-2",
                                               "2014-12-2", "2014-12-1"}));
  }
  uitest::UseScreen(480, 640);

  // Row 0 is the folder Survey whose file says Field: open opens Survey.
  {
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    EXPECT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 // Row 0 is selected, two connection dialogs are answered in turn,
                                 // and 1003 opens the project.
                                 TapRow(&dlg, 1002, 0);
                                 CancelConnectionDialog();
                                 CancelConnectionDialog();
      uitest::Click(&dlg, 1003);
                               }),
              IDOK);
    ASSERT_TRUE(frame_->m_Project.IsOpen());
    // The open project takes its name from the file, Field, and its path from the folder, Survey.
    EXPECT_EQ(frame_->m_Project.GetWorkInfo().Name, CString(u"Field"));
    EXPECT_NE(frame_->m_Project.GetFilePath().Find(u"\\Survey\\Survey.GSW"), -1) << frame_->m_Project.GetFilePath().ToUtf8();
    EXPECT_EQ(frame_->m_strWorkTotalPath, root_);
    // The export settings of the project opened.
    EXPECT_EQ(frame_->m_PointManage.m_ConfigPath, frame_->m_Project.GetConfigPath());
  }
  // Deleting it while it is open is refused; with the real Field open it
  // goes, and only its own folder.
  {
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    boxes.Clear();
    // Each box is answered with OK, which confirms the deletion. The manager then refuses because
    // that project is open.
    boxes.Answer(IDOK);
    uitest::RunModal(dlg, [&] {
      TapRow(&dlg, 1002, 0);
      uitest::Click(&dlg, 1045);
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"确认删除工程Field？\r\n（该操作将不可恢复）", u"不能删除当前工程！"}));
    EXPECT_TRUE(fs::exists(Host("Survey/Survey.GSW")));
  }
  {
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    uitest::RunModal(dlg, [&] {
      TapRow(&dlg, 1002, 6);  // the real Field, oldest
      CancelConnectionDialog();
      uitest::Click(&dlg, 1003);
    });
    ASSERT_NE(frame_->m_Project.GetFilePath().Find(u"\\Field\\Field.GSW"), -1);
  }
  {
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    boxes.Clear();
    boxes.Answer(IDOK);
    std::vector<std::string> after;
    uitest::RunModal(dlg, [&] {
      // Row 0 is the Survey folder again, and it is not the open project now. Its deletion leaves
      // the other folders in place, and the list refreshes to six rows.
      TapRow(&dlg, 1002, 0);
      uitest::Click(&dlg, 1045);
      after = Column(&dlg, 1002, 0);
      uitest::Click(&dlg, IDCANCEL);
    });
    // Only the question appears, with no refusal after it.
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"确认删除工程Field？\r\n（该操作将不可恢复）"}));
    EXPECT_FALSE(fs::exists(Host("Survey")));
    EXPECT_TRUE(fs::exists(Host("Field/Field.GSW")));
    EXPECT_TRUE(fs::exists(Host("A/A.GSW")));
    EXPECT_EQ(after, (std::vector<std::string>{"B", "C", "A", "Alpha", "beta", "Field"}));
  }
}

// A storage card of its own on a quiet file system (/dev/shm), so that its
// free space holds still while the test compares it; the ordinary disk moves
// by megabytes a second while other programs build.
struct QuietCard {
  // Creates a folder under /dev/shm and links it into the device root under a name that includes
  // the process id. Device paths through that link then measure the shared-memory file system, not
  // the disk.
  QuietCard() {
    const std::string name = "QuietCard" + std::to_string(::getpid());
    target = fs::path("/dev/shm") / ("quillon-" + name);
    std::error_code e;
    fs::create_directories(target / "P", e);
    link = uitest::DeviceRoot() / name;
    // A link left over from an earlier run with the same process id is removed first.
    fs::remove(link, e);
    fs::create_directory_symlink(target, link, e);
    // Each call resets e, so ok reports whether the symlink itself was made.
    ok = !e;
    // The device path of the card's P folder, where the projects go.
    root = CString(u"\\") + CString::FromUtf8(name) + u"\\P";
  }
  // The link is removed first, then the folder tree behind it.
  ~QuietCard() {
    std::error_code e;
    fs::remove(link, e);
    fs::remove_all(target, e);
  }
  fs::path target, link;
  CString root;
  bool ok = false;
};

TEST_F(ProjectDialogs, NewProjectRefusesBadNamesAndShowsTheStoragesSpace) {
  QuietCard card;
  ASSERT_TRUE(card.ok) << "no /dev/shm to hold a quiet storage card";
  // Projects and the disk-space text both point at the quiet card from here on.
  root_ = card.root;
  MakeProject(u"Old", 2014, 12, 3);
  MessageBoxRecorder boxes;
  Typist typist;
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    boxes.Clear();
    CProjectNewDlg dlg;
    dlg.m_strRootFolder = root_;
    CString disk;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      disk = Text(&dlg, 1014);
      // The first four names are refused as invalid and Old as an existing project. The dialog
      // stays open after each refusal, as the recorded boxes show in order.
      for (const char16_t* bad : {u".", u"..", u"a\\b", u"x:y", u"Old"}) {
        EXPECT_TRUE(typist.Type(&dlg, 1006, bad)) << CString(bad).ToUtf8();
        uitest::Click(&dlg, IDOK);
      }
      EXPECT_TRUE(typist.Type(&dlg, 1006, u"site7"));
      EXPECT_TRUE(typist.Type(&dlg, 1047, u"wang"));
      uitest::SaveScreenshot(&dlg, "project_new_" + std::to_string(w));
      // Enter on OK should close the dialog. A click on OK follows only if it is still up.
      PressKey(dlg.GetDlgItem(IDOK), Qt::Key_Return);
      if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_Info.Name, CString(u"site7"));
    EXPECT_EQ(dlg.m_Info.Operator, CString(u"wang"));
    const std::vector<CString> refused{u"文件名无效!", u"文件名无效!", u"文件名无效!", u"文件名无效!",
                                       u"已有相同工程，请使用其他工程名称！"};
    EXPECT_EQ(boxes.Texts(), refused);

    std::smatch m;
    const std::string text = disk.ToUtf8();
    // The text reads total, then free, in megabytes with one decimal.
    ASSERT_TRUE(std::regex_match(text, m, std::regex("总共([0-9.]+)M,剩余([0-9.]+)M"))) << text;
    // The total as the dialog showed it when it opened. It is compared within 0.051, which allows
    // for rounding to one decimal.
    const double shownTotal = std::stod(m[1]);

    // The storage is the root's first folder, the quiet card; Python's
    // os.statvfs is read before and after, and a moment when both agree is
    // the one compared.
    const std::string storage = card.link.string();
    // Prints the total size and the space free to unprivileged users (f_bavail), both in MiB to
    // one decimal.
    const std::string script = "import os;s=os.statvfs('" + storage +
                               "');print('%.1f %.1f'%(s.f_blocks*s.f_frsize/1048576.0,s.f_bavail*s.f_frsize/1048576.0))";
    bool compared = false;
    std::string last;
    // Up to twenty tries. A try whose before and after readings differ is skipped, because the
    // free space moved in between.
    for (int attempt = 0; attempt < 20 && !compared; ++attempt) {
      const std::string before = Shell("/usr/bin/python3 -c \"" + script + "\"");
      const std::string ours = CProjectNewDlg::DiskSpaceText(root_).ToUtf8();
      const std::string after = Shell("/usr/bin/python3 -c \"" + script + "\"");
      if (before != after) continue;
      double total = 0, free = 0;
      ASSERT_EQ(std::sscanf(before.c_str(), "%lf %lf", &total, &free), 2) << before;
      char want[96];
      // The text DiskSpaceText should give for these readings, in the dialog's format.
      std::snprintf(want, sizeof want, "总共%.1fM,剩余%.1fM", total, free);
      EXPECT_NEAR(shownTotal, total, 0.051);
      last = ours + " vs " + want;
      compared = ours == want;
    }
    EXPECT_TRUE(compared) << "never equal while the free space held still: " << last;
  }
}

TEST_F(ProjectDialogs, NewDataFileFormMakesTheFeatureFileWithTheDefaultTypesFirst) {
  // A dictionary of one feature type of its own.
  const CString dictionaryPath = root_ + u"\\poles.xdic";
  {
    CEntityDictionary d;
    d.m_Name = u"poles";
    auto* e = new CEntity;
    e->m_Head.EntityName = u"电杆";
    e->m_Head.Type = 0;
    auto* a = CEntityAttribute::CreateByType(ATTRIBUTE_TYPE_TEXT);
    a->m_Head.ATTRIBUTE_NAME = u"杆号";
    e->m_Attributes.Add(a);
    d.m_Entities.Add(e);
    ASSERT_TRUE(d.Save(dictionaryPath));
  }
  ProjectInfo info;
  info.Name = u"gis1";
  MessageBoxRecorder boxes;
  Typist typist;
  bool asked = false;
  // The handler runs when NewProject shows its data-file form, before NewProject returns.
  uitest::AnswerProjectCreation([&](CRecordFileNewDlg& d) {
    asked = true;
    // The creation form: only the wide OK; Enter and Esc do not close it.
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(1014)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(1027)->IsWindowVisible());
    EXPECT_EQ(Text(&d, 1062), CString(u"gis1"));
    // Esc and Enter leave the form open.
    PressKey(&d, Qt::Key_Escape);
    PressKey(&d, Qt::Key_Return);
    EXPECT_TRUE(d.IsWindowVisible());
    // The browse button 1013 stays hidden until radio 1027 is chosen.
    EXPECT_FALSE(d.GetDlgItem(1013)->IsWindowVisible());
    uitest::Tap(d.GetDlgItem(1027)->GetWidget());
    uitest::Pump();
    // If the tap did not check the radio, it is checked directly and its click is sent so the
    // dialog reacts.
    if (!d.IsDlgButtonChecked(1027)) {
      d.CheckRadioButton(1026, 1027, 1027);
      uitest::Click(&d, 1027);
    }
    EXPECT_TRUE(d.GetDlgItem(1013)->IsWindowVisible());
    // The file chooser opened by 1013 is answered with the dictionary just saved, which then shows
    // in 1019.
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
      f.m_strPath = dictionaryPath;
      f.EndDialog(IDOK);
    });
    uitest::Click(&d, 1013);
    EXPECT_EQ(Text(&d, 1019), dictionaryPath);
    EXPECT_TRUE(typist.Type(&d, 1062, u"field"));
    uitest::SaveScreenshot(&d, "record_file_new_create_480");
    uitest::Click(&d, 1014);
  });
  ASSERT_TRUE(frame_->NewProject(root_, info));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(boxes.Texts().empty());
  // The data file is closed before the sqlite3 shell reads it.
  frame_->m_PointManage.Close();
  const fs::path made = Host("gis1/Data/field.GD");
  ASSERT_TRUE(fs::exists(made));
  int status = -1;
  // The table names are stored as GBK bytes. iconv turns them into UTF-8, and "order by name"
  // sorts the raw bytes.
  const std::string tables = Shell("sqlite3 '" + made.string() +
                                       "' \"select name from sqlite_master where type='table' and name like 'Entity%' "
                                       "order by name\" | iconv -f CP936 -t UTF-8",
                                   &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(tables, "EntityIndex\nEntity_点\nEntity_电杆\nEntity_面\nEntity_线\n");  // GBK byte order
  // The dictionary kept in the file lists the three default types first.
  const std::string lexicor = Shell(
      "sqlite3 '" + made.string() + "' \"select CONTENT from Lexicor order by ID\" | iconv -f CP936 -t UTF-8");
  std::vector<std::string> wanted{"点", "线", "面", "电杆"};
  std::vector<size_t> at;
  // Finds where each type name first appears in the dictionary content. The ordering checks below
  // need the three default types ahead of 电杆.
  for (const std::string& t : wanted) at.push_back(lexicor.find(t));
  for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << wanted[i] << "\n" << lexicor;
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  EXPECT_LT(at[2], at[3]);
  // The choice is remembered in "NewFile.cfg".
  EXPECT_EQ(CRecordFileNewDlg::ReadLexicorFileName(frame_->m_strProgramFolder), dictionaryPath);
}

// The name may be typed with the extension the file will get, in any case:
// it is stripped once, never doubled.
TEST_F(ProjectDialogs, ATypedDataFileExtensionIsNotDoubled) {
  const char16_t* const typed[] = {u"field.GD", u"field.gd", u"field"};
  int serial = 0;
  for (const char16_t* name : typed) {
    SCOPED_TRACE(CString(name).ToUtf8());
    ProjectInfo info;
    // Each pass makes its own project folder: named1, named2, named3.
    info.Name.Format(u"named%d", ++serial);
    Typist typist;
    uitest::AnswerProjectCreation([&](CRecordFileNewDlg& d) {
      uitest::Tap(d.GetDlgItem(1027)->GetWidget());
      uitest::Pump();
      if (!d.IsDlgButtonChecked(1027)) {
        d.CheckRadioButton(1026, 1027, 1027);
        uitest::Click(&d, 1027);
      }
      EXPECT_TRUE(typist.Type(&d, 1062, name));
      uitest::Click(&d, 1014);
    });
    ASSERT_TRUE(frame_->NewProject(root_, info));
    frame_->m_PointManage.Close();
    const fs::path data = Host(info.Name.ToUtf8() + "/Data");
    std::vector<std::string> files;
    // Only regular files are listed, so exactly one data file must exist whatever the typed case.
    for (const auto& e : fs::directory_iterator(data))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"field.GD"});
    EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"field.GD"));
  }
}

// A project's name of 120 letters is one word wider than either screen:
// the question before its deletion still shows whole, its name and
// （该操作将不可恢复）, in a box within the screen.
TEST_F(ProjectDialogs, TheDeleteQuestionShowsALongNameWhole) {
  CString name;
  // Twelve repeats of ten letters give a name of 120 letters.
  for (int i = 0; i < 12; ++i) name += u"abcdefghij";
  MakeProject(name.GetString(), 2024, 1, 2);
  // The expected text has no line break. The box may wrap it, so its lines are joined before the
  // comparison.
  const QString question = QStringLiteral("确认删除工程") + QString::fromStdString(name.ToUtf8()) +
                           QStringLiteral("？（该操作将不可恢复）");
  for (const auto& screen : kScreens) {
    const int w = screen.first;
    uitest::UseScreen(screen.first, screen.second);
    const RECT r = platform::GetWorkArea();
    const QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // The recording handler is swapped out so a real Qt message box appears. The old handler is
    // restored after the dialog.
    platform::MessageBoxHandler previous = platform::SetMessageBoxHandler({});
    platform::InstallQtMessageBoxes();
    QString shown;
    int widest = 0, room = -1;
    QRect box;
    CProjectManageDlg dlg;
    dlg.SetPath(root_);
    uitest::RunModal(dlg, [&] {
      TapRow(&dlg, 1002, 0);
      // The box, once it is up: what it shows, then 取消.
      QTimer watch;
      // Polls every 20 ms until the active modal widget is a visible message box with a text
      // label. It then stops and records that box.
      QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QLabel* label = platform::MessageBoxTextLabel(mb);
        if (!label || !mb->isVisible()) return;
        watch.stop();
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        shown = lines.join(QString());
        // Each wrapped line's pixel width is measured and the widest is kept, to be compared with
        // the width the label has for text.
        for (const QString& line : lines) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        room = label->contentsRect().width();
        box = mb->geometry();
        uitest::SaveScreenshot(mb, "project_delete_long_name_" + std::to_string(w));
        // Cancel is found by its platform.id property, not by its caption.
        for (QAbstractButton* b : mb->buttons())
          if (b->property("platform.id").toInt() == IDCANCEL) b->click();
      });
      watch.start(20);
      // 1045 asks the question. The timer answers it with Cancel, and then the dialog is closed.
      uitest::Click(&dlg, 1045);
      uitest::Click(&dlg, IDCANCEL);
    });
    platform::SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, question);
    EXPECT_LE(widest, room) << "a line is wider than the box's text";
    EXPECT_TRUE(area.contains(box)) << "the box leaves the screen";
    EXPECT_TRUE(fs::exists(Host(name.ToUtf8()))) << "cancelled, the project stays";
  }
}

// The close at the right end of a dialog's caption bar, and a tap on it.
QAbstractButton* CaptionCloseOf(CWnd* dialog) {
  // The caption bar is the child named dialogcaption, and its button is the close. The result is
  // null when there is no such bar.
  QWidget* bar = dialog->GetWidget()->findChild<QWidget*>(QStringLiteral("dialogcaption"));
  return bar ? bar->findChild<QAbstractButton*>() : nullptr;
}

void TapCaptionClose(CWnd* dialog) {
  // The tap lands at the centre of a square the height of the caption, at the right end of the
  // bar. Screen coordinates are mapped into the top-level window.
  const int band = GetSystemMetrics(SM_CYCAPTION);
  CRect window;
  dialog->GetWindowRect(&window);
  QWidget* top = dialog->GetWidget()->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                    top->mapFromGlobal(QPoint(window.right - band / 2, window.top + band / 2)));
}

// While a project is made its data file must be made too: the data file
// dialog takes no Cancel then, and its caption's close shows disabled and
// does nothing when tapped. The command's own form closes by it.
TEST_F(ProjectDialogs, TheCreationFormsCaptionCloseIsDisabled) {
  Typist typist;
  for (const auto& screen : kScreens) {
    const int w = screen.first;
    uitest::UseScreen(screen.first, screen.second);
    ProjectInfo info;
    info.Name.Format(u"closing%d", w);
    bool shown = false, enabled = true, stayed = false;
    uitest::AnswerProjectCreation([&](CRecordFileNewDlg& d) {
      QAbstractButton* close = CaptionCloseOf(&d);
      shown = close && close->isVisible();
      enabled = close && close->isEnabled();
      uitest::SaveScreenshot(&d, "record_file_new_close_" + std::to_string(w));
      TapCaptionClose(&d);
      // stayed is true when the form is still visible after 300 ms.
      stayed = !uitest::PumpUntil([&] { return !d.IsWindowVisible(); }, 300);
      // A name and 1014 finish the form, so NewProject can return.
      EXPECT_TRUE(typist.Type(&d, 1062, u"field"));
      uitest::Click(&d, 1014);
    });
    ASSERT_TRUE(frame_->NewProject(root_, info));
    frame_->m_PointManage.Close();
    EXPECT_TRUE(shown) << "the close is there, disabled";
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(stayed) << "a tap on the close ended the dialog";

    // Outside project creation the same dialog has its close enabled, and a tap on it ends the
    // dialog with IDCANCEL.
    CRecordFileNewDlg plain;
    plain.m_DataOption.DataFileName = u"day2.PD";
    plain.m_strSettingsFolder = root_;
    EXPECT_EQ(uitest::RunModal(plain,
                               [&] {
                                 QAbstractButton* close = CaptionCloseOf(&plain);
                                 EXPECT_TRUE(close && close->isVisible() && close->isEnabled());
                                 TapCaptionClose(&plain);
                               }),
              IDCANCEL);
  }
}

TEST_F(ProjectDialogs, PlainNewFileAndOpenFileDialogs) {
  const fs::path data = Host("Data");
  // x.PD is a folder, so it must not be listed. The expectation lists a.pd and B.PD but not c.gd
  // or notes.txt.
  fs::create_directories(data / "x.PD");
  for (const char* f : {"a.pd", "B.PD", "c.gd", "notes.txt"}) std::ofstream(data / f) << "x";
  const CString dataFolder = root_ + u"\\Data";
  MessageBoxRecorder boxes;
  Typist typist;
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    CRecordFileNewDlg plain;
    plain.m_DataOption.DataFileName = u"day2.PD";
    plain.m_strSettingsFolder = root_;
    boxes.Clear();
    EXPECT_EQ(uitest::RunModal(plain,
                               [&] {
                                 // The name is shown without its extension.
                                 EXPECT_EQ(Text(&plain, 1062), CString(u"day2"));
                                 // The controls used only by the creation form are hidden here.
                                 for (int id : {1026, 1055, 1027, 1014, 1013})
                                   EXPECT_FALSE(plain.GetDlgItem(id)->IsWindowVisible()) << id;
                                 // A slash is refused with a box, and the dialog stays open for
                                 // the next name.
                                 EXPECT_TRUE(typist.Type(&plain, 1062, u"a/b"));
                                 uitest::Click(&plain, IDOK);
                                 EXPECT_TRUE(typist.Type(&plain, 1062, u"day3"));
                                 uitest::SaveScreenshot(&plain, "record_file_new_" + std::to_string(w));
                                 uitest::Click(&plain, IDOK);
                               }),
              IDOK);
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"文件名无效!"}));
    // Here the name comes back exactly as typed, without an extension.
    EXPECT_EQ(plain.m_DataOption.DataFileName, CString(u"day3"));

    CRecordFileOpenDlg open;
    open.m_strFolder = dataFolder;
    open.m_nMode = 0;
    std::vector<std::string> listed;
    EXPECT_EQ(uitest::RunModal(open,
                               [&] {
                                 auto* list = dynamic_cast<CListBox*>(open.GetDlgItem(1092));
                                 ASSERT_NE(list, nullptr);
                                 for (int i = 0; i < list->GetCount(); ++i) {
                                   CString s;
                                   list->GetText(i, s);
                                   listed.push_back(s.ToUtf8());
                                 }
                                 // OK stays disabled until a file is selected.
                                 EXPECT_FALSE(open.GetDlgItem(IDOK)->IsWindowEnabled());
                                 list->SetCurSel(1);
                                 ::SendMessage(open.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1092, LBN_SELCHANGE),
                                               reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
                                 EXPECT_TRUE(open.GetDlgItem(IDOK)->IsWindowEnabled());
                                 uitest::SaveScreenshot(&open, "record_file_open_" + std::to_string(w));
                                 uitest::Click(&open, IDOK);
                               }),
              IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.pd", "B.PD"}));
    EXPECT_EQ(open.m_strFileName, CString(u"B.PD"));
  }
}

TEST_F(ProjectDialogs, OptionsTakeZonesWithinTwelveAndTiltOnlyWithATiltReceiver) {
  MessageBoxRecorder boxes;
  Typist typist;
  struct Case {
    const char16_t* typed;
    bool accepted;
    int zone;
  } cases[] = {{u"+13", false, 0}, {u"-13", false, 0}, {u"12", true, 12},
               {u"+12", true, 12}, {u"-12", true, -12}, {u"abc", true, 0}};
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    for (const Case& c : cases) {
      SCOPED_TRACE(CString(c.typed).ToUtf8());
      CWorkOptionDlg dlg;
      dlg.m_WorkOption.Zone = -5;
      dlg.m_WorkOption.CompensationType = 2;
      dlg.m_WorkOption.CoordinateSystemParEncrypt = 1;
      dlg.m_bTiltEnable = 0;
      boxes.Clear();
      const INT_PTR r = uitest::RunModal(dlg, [&] {
        CString zone;
        dlg.GetDlgItem(1048)->GetWindowText(zone);
        EXPECT_EQ(zone, CString(u"-5"));
        // Without a tilt receiver all three radios are disabled, 1053 stays checked, and
        // CompensationType keeps its starting 2.
        for (int id : {1133, 1134, 1053}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(dlg.IsDlgButtonChecked(1053));
        EXPECT_TRUE(typist.Type(&dlg, 1048, c.typed, true));
        // Choosing the item at index 1 of combo 1049 gives ArithmeticType 1.
        uitest::ChooseCombo(&dlg, 1049, 1);
        if (c.typed == cases[0].typed) uitest::SaveScreenshot(&dlg, "work_option_" + std::to_string(w));
        uitest::Click(&dlg, IDOK);
        // A refused zone leaves the dialog up, and Esc then ends it with IDCANCEL.
        if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) PressKey(&dlg, Qt::Key_Escape);
      });
      EXPECT_EQ(r, c.accepted ? IDOK : IDCANCEL);
      if (c.accepted) {
        EXPECT_EQ(dlg.m_WorkOption.Zone, c.zone);
        EXPECT_EQ(dlg.m_WorkOption.ArithmeticType, 1);
        EXPECT_EQ(dlg.m_WorkOption.CompensationType, 2);
        EXPECT_EQ(dlg.m_WorkOption.CoordinateSystemParEncrypt, 1);
        EXPECT_TRUE(boxes.Texts().empty());
      } else {
        EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"时区设置错误，请重新设置！"}));
      }
    }
  }
  // With a tilt receiver the radios take taps.
  CWorkOptionDlg dlg;
  dlg.m_bTiltEnable = 1;
  EXPECT_EQ(uitest::RunModal(dlg,
                             [&] {
                               for (int id : {1133, 1134, 1053}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled());
                               // Only 1134 is checked. Its click then tells the dialog, which
                               // stores CompensationType 1.
                               for (int id : {1133, 1134, 1053}) dlg.CheckDlgButton(id, id == 1134);
                               uitest::Click(&dlg, 1134);
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(dlg.m_WorkOption.CompensationType, 1);
}

TEST_F(ProjectDialogs, RangeDialogEditsACopyThatCancelPutsBack) {
  const fs::path import = Host("import.dat");
  // Three points, one per line, with CR LF endings. The third has an empty code.
  std::ofstream(import, std::ios::binary) << "P1,100.0,200.0,1.5,c1,\r\nP2,110.0,200.0,1.5,c2,\r\nP3,110.0,210.0,1.5,,\r\n";
  MessageBoxRecorder boxes;
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain variables, which the lambdas below may capture
    uitest::UseScreen(w, h);
    CWorkRange range;
    range.SetFilePath(root_ + u"\\SurveyRange.dat");
    SurveyCoord p;
    p.Name = u"K1";
    p.Coord.x = 1.0;
    range.InsertPoint(-1, p);
    // Import, then Cancel: the range is as before.
    CWorkRangeDlg cancelled(&range);
    std::vector<std::string> shown;
    EXPECT_EQ(uitest::RunModal(cancelled,
                               [&] {
                                 CListCtrl* list = List(&cancelled, 1059);
                                 ASSERT_NE(list, nullptr);
                                 EXPECT_EQ(list->GetColumnCount(), 6);
                                 uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
                                   f.m_strPath = root_ + u"\\import.dat";
                                   f.EndDialog(IDOK);
                                 });
                                 uitest::Click(&cancelled, 1063);
                                 shown = Column(&cancelled, 1059, 1);
                                 // While the dialog is up, the import has replaced the range's
                                 // points: three of them, not four.
                                 EXPECT_EQ(range.GetCount(), 3);
                                 uitest::SaveScreenshot(&cancelled, "work_range_" + std::to_string(w));
                                 PressKey(&cancelled, Qt::Key_Escape);
                               }),
              IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"P1", "P2", "P3"}));
    ASSERT_EQ(range.GetCount(), 1);
    EXPECT_EQ(range.GetPoint(0).Name, CString(u"K1"));
    // A cancelled dialog writes no range file.
    EXPECT_FALSE(fs::exists(Host("SurveyRange.dat")));

    // Delete a selected row, then OK: saved.
    CWorkRangeDlg kept(&range);
    EXPECT_EQ(uitest::RunModal(kept,
                               [&] {
                                 uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
                                   f.m_strPath = root_ + u"\\import.dat";
                                   f.EndDialog(IDOK);
                                 });
                                 uitest::Click(&kept, 1063);
                                 // Row 1, P2, is deleted. The numbers in column 0 are then 1 and
                                 // 2.
                                 TapRow(&kept, 1059, 1);
                                 uitest::Click(&kept, 1045);
                                 EXPECT_EQ(Column(&kept, 1059, 0), (std::vector<std::string>{"1", "2"}));
                                 uitest::Click(&kept, IDOK);
                               }),
              IDOK);
    EXPECT_TRUE(boxes.Texts().empty());
    // OK keeps P1 and P3 and writes them to SurveyRange.dat.
    ASSERT_EQ(range.GetCount(), 2);
    EXPECT_EQ(range.GetPoint(1).Name, CString(u"P3"));
    std::ifstream in(Host("SurveyRange.dat"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("P3"), std::string::npos) << saved;
    // The file is removed so the next screen size starts without it.
    fs::remove(Host("SurveyRange.dat"));
  }
}

}  // namespace
