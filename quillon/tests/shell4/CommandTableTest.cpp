// The command table: each command reaches its dialog (by template), its
// work type or its recording kind; the coordinate system, projection and
// map-layer commands with their follow-ups; companion programs started
// once each with nothing left behind.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "CommandSupport.h"
#include "cartwell/MapManage.h"
#include "coordsys/CoordinateSystemDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "gis/MapManageDlg.h"
#include "platform/Handle.h"
#include "platform/Menu.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/Project.h"
#include "record/RecordPositionDlg.h"
#include "res/CoordinateSystemEditDialogs.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/ProtectedSystem.h"
#include "support/UiHarness.h"

namespace {

using cmdtest::CommandFrameTest;

class CommandTableTest : public CommandFrameTest {};

// Commands that open a dialog of their own, with its template.
struct DialogCase {
  UINT id;
  UINT idd;
};

TEST_F(CommandTableTest, EachDialogCommandOpensItsDialog) {
  MakeFrame(false);
  CreateProject(0);
  const DialogCase cases[] = {
      {32804, 30251}, {32870, 30194}, {32860, 30178}, {32986, 30309}, {32848, 30107}, {32849, 199},
      {32796, 30245}, {32985, 30367}, {32786, 30237}, {32780, 30230}, {32983, 30364}, {32987, 30369},
      {32838, 30164}, {32839, 246},   {32840, 132},   {32841, 30196}, {32956, 30352}, {32850, 30144},
      {32778, 30228}, {32822, 30260}, {32900, 30134}, {32901, 30136}, {32902, 30143}, {32979, 30143},
      {32793, 30243}, {32911, 30259}, {32897, 30130}, {32898, 30138}, {32899, 30139}, {33032, 30387},
      {33058, 30388}, {33029, 30388}, {32847, 176},   {32816, 30285}, {32806, 30252},
  };
  platform::testing::MessageBoxRecorder boxes;
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.id);
    EXPECT_EQ(DialogOf([&] { EXPECT_TRUE(frame_->OnFrameCommand(c.id)); }), c.idd);
  }
  // Cancelled exit leaves the program running; cancelled map layers still
  // draw the background again, but never reload the map.
  for (LPARAM a : view_->actions) EXPECT_NE(a, VIEW_LOAD_MAP);
}

TEST_F(CommandTableTest, WorkTypeCommandsSwitchToTheirTypeAndKind) {
  MakeFrame(false);
  CreateProject(0);
  frame_->m_RoadwayStakeout.SetSubMode(3);
  frame_->m_MapFeatureStakeout.SetSelectMode(2);
  const struct {
    UINT id;
    int type;
    int kind;
  } cases[] = {{32829, 1, 0},  {32817, 12, 0}, {32818, 13, 0}, {32949, 21, 0}, {32819, 14, 0},
               {32820, 15, 3}, {32993, 13, 1}, {32773, 16, 0}, {32774, 17, 2}, {32788, 20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.id);
    frame_->SetWorkType(0, 0);
    EXPECT_TRUE(frame_->OnFrameCommand(c.id));
    EXPECT_EQ(frame_->m_nWorkType, c.type);
    EXPECT_EQ(frame_->m_nWorkKind, c.kind);
  }
  // Return goes to the main screen, or back from the map's own stakeouts.
  frame_->SetWorkType(12, 0);
  frame_->SetWorkType(11, 0);
  frame_->OnFrameCommand(32781);
  EXPECT_EQ(frame_->m_nWorkType, 12);
  frame_->OnFrameCommand(32781);
  EXPECT_EQ(frame_->m_nWorkType, 0);
}

// The record commands store by kind: the quick point straight from the fix,
// the landform point through the recording dialog.
TEST_F(CommandTableTest, RecordCommandsRecordTheirKindOfPoint) {
  MakeFrame(false);
  CreateProject(0);
  OpenReceiver();
  StoreCondition loose;
  loose.PosState = 1;
  loose.HRMS = 100.0;
  loose.VRMS = 100.0;
  loose.AgeOfDiff = 999;
  loose.SmoothNumber = 1;
  frame_->m_RecordConfig.SetStoreCondition_Quick(loose);
  frame_->m_RecordConfig.SetStoreCondition_LandForm(loose);
  frame_->m_CurrentPosition = cmdtest::FixAt(1234.5, 2345.5, 34.5, 12.0);
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_EQ(DialogOf([&] { frame_->OnFrameCommand(32875); }), 0u) << "a quick point asks nothing";
  EXPECT_EQ(Sql("select North, East, Height from Point;"), "1234.5|2345.5|34.5\n");
  bool recording = false;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    recording = true;
    uitest::Click(&d, IDCANCEL);
  });
  frame_->OnFrameCommand(32873);
  EXPECT_TRUE(recording);
  EXPECT_EQ(Sql("select count(*) from Point;"), "1\n") << "cancelled: nothing more stored";
  EXPECT_TRUE(boxes.Texts().empty());
}

// Each companion program is started once from the program folder and left
// to run; its process handle is closed at once and the ended child reaped.
TEST_F(CommandTableTest, CompanionProgramsStartOnceEachAndLeaveNothingBehind) {
  MakeFrame(false);
  CreateProject(2);
  const std::filesystem::path log = Host("companions.log");
  for (const char* name : {"MLexicor.exe", "Linkdial.exe", "Portscrub.exe", "Jolter.exe"}) {
    std::ofstream(ProgramDir() / name) << "#!/bin/sh\necho \"" << name << " $$ $#\" >> '" << log.string() << "'\n";
    std::filesystem::permissions(ProgramDir() / name, std::filesystem::perms::owner_all);
  }
  // Handles are numbered upwards and never reused: every handle made
  // between the two probes must be gone again.
  auto probe = [] {
    HANDLE h = platform::AddHandle(std::make_shared<platform::KernelObject>());
    CloseHandle(h);
    return reinterpret_cast<std::uintptr_t>(h);
  };
  platform::testing::MessageBoxRecorder boxes;
  const std::uintptr_t before = probe();
  for (UINT id : {32930u, 32977u, 33005u, 33007u}) EXPECT_TRUE(frame_->OnFrameCommand(id));
  const std::uintptr_t after = probe();
  EXPECT_GT(after, before + 4) << "the starts made handles";
  for (std::uintptr_t h = before + 4; h < after; h += 4)
    EXPECT_EQ(platform::FindHandle(reinterpret_cast<HANDLE>(h)), nullptr) << "handle " << h << " left open";
  std::vector<std::string> lines;
  ASSERT_TRUE(uitest::PumpUntil([&] {
    lines.clear();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines.size() >= 4;
  }));
  uitest::Pump(100);
  std::ifstream in(log);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 4u) << "each started once";
  // The programs run side by side: their lines come in any order.
  std::vector<std::string> started;
  for (size_t i = 0; i < 4; ++i) {
    std::istringstream words(all[i]);
    std::string name;
    int pid = 0, arguments = -1;
    words >> name >> pid >> arguments;
    started.push_back(name);
    EXPECT_EQ(arguments, 0) << "no parameters";
    // Ended and reaped: not even a zombie is left.
    EXPECT_TRUE(uitest::PumpUntil([pid] { return kill(pid, 0) != 0 && errno == ESRCH; })) << name;
  }
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"Jolter.exe", "Linkdial.exe", "MLexicor.exe", "Portscrub.exe"}));
  // A missing program starts nothing and says nothing.
  std::filesystem::remove(ProgramDir() / "Portscrub.exe");
  EXPECT_TRUE(frame_->OnFrameCommand(33005));
  uitest::Pump(100);
  std::ifstream again(log);
  int count = 0;
  for (std::string line; std::getline(again, line);) ++count;
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(boxes.Texts().empty());
}

// The coordinate system confirmed: an open system is saved as the project's
// ".SP", the project notes it, the stored points follow; cancelled, nothing.
TEST_F(CommandTableTest, CoordinateSystemOkSavesAppliesAndRefreshesCancelDoesNothing) {
  MakeFrame(false);
  CreateProject(0);
  platform::testing::MessageBoxRecorder boxes;
  const std::filesystem::path sp = Host("Proj/Cmd/Cmd.SP");
  std::filesystem::remove(sp);
  const int refreshes = frame_->m_nRefreshDataFileCalls;
  uitest::OnNextDialog<CCoordinateSystemDlg>([](CCoordinateSystemDlg& d) { uitest::Click(&d, IDCANCEL); });
  frame_->OnFrameCommand(32847);
  EXPECT_FALSE(std::filesystem::exists(sp));
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes);
  uitest::OnNextDialog<CCoordinateSystemDlg>([](CCoordinateSystemDlg& d) { uitest::Click(&d, IDOK); });
  frame_->OnFrameCommand(32847);
  EXPECT_TRUE(std::filesystem::exists(sp)) << sp;
  EXPECT_EQ(frame_->m_CoordinateSystem.GetFileName(), CString(u"\\Proj\\Cmd\\Cmd.SP"));
  EXPECT_EQ(frame_->m_Project.GetWorkOption().CoordinateSystemParEncrypt, 0);
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes + 1);
}

// A protected system loaded from a file is kept as a copy of that file,
// the project's ".EP": its head (and so its advanced password) unchanged,
// written beside and renamed into place; the project notes it and the
// stored points follow.
TEST_F(CommandTableTest, ALoadedProtectedSystemIsCopiedAsTheProjectsEP) {
  MakeFrame(false);
  CreateProject(0);
  frame_->m_strWorkTotalPath = u"\\Lib";
  std::filesystem::create_directories(Host("Lib"));
  CoordinateSystem_Parameter par = frame_->m_CoordinateSystem.GetCoordinateSystemPar();
  par.Name = u"Site";
  par.SevenPar.DX = 12.5;
  ASSERT_TRUE(uitest::SaveProtectedSystem(u"\\Lib\\Site.EP", par));
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string loaded = bytes(Host("Lib/Site.EP"));
  const std::filesystem::path ep = Host("Proj/Cmd/Cmd.EP");
  const int refreshes = frame_->m_nRefreshDataFileCalls;
  platform::testing::MessageBoxRecorder boxes;

  // 应用 → the file manager: the protected row, its password, OK; then OK.
  bool chose = false;
  uitest::OnNextDialog<CCoordinateSystemDlg>([&](CCoordinateSystemDlg& d) {
    uitest::OnNextDialog<CCoordinateSystemSetDlg>([&](CCoordinateSystemSetDlg& manager) {
      auto* list = static_cast<CListCtrl*>(manager.GetDlgItem(1029));
      ASSERT_EQ(list->GetItemCount(), 1);
      EXPECT_EQ(list->GetItemText(0, 1), CString(u"加密"));
      CRect r;
      ASSERT_TRUE(list->GetItemRect(0, &r, LVIR_BOUNDS));
      // The rows lie in the list's viewport, below its header.
      QWidget* widget = list->GetWidget();
      auto* area = qobject_cast<QAbstractScrollArea*>(widget);
      QWidget* port = area ? area->viewport() : widget;
      const QPoint at = QPoint(r.left + 4, r.CenterPoint().y) - (port == widget ? QPoint() : port->pos());
      uitest::Tap(port, at.x(), at.y());
      ASSERT_TRUE(uitest::PumpUntil([&] { return list->GetNextItem(-1, LVNI_SELECTED) == 0; }));
      uitest::OnNextDialog<CCoordinateSystemSetPasswordDlg>([](CCoordinateSystemSetPasswordDlg& prompt) {
        prompt.SetDlgItemText(1086, u"ord");
        uitest::Click(&prompt, IDOK);
      });
      uitest::Click(&manager, IDOK);
      chose = true;
    });
    platform::PopupMenuRunner old = platform::SetPopupMenuRunner(
        [](CMenu&, POINT, UINT, CWnd*) -> UINT { return ID_COORDINATE_SYSTEM_APPLY_LOCAL; });
    uitest::Click(&d, 1063);
    platform::SetPopupMenuRunner(old);
    EXPECT_TRUE(uitest::PumpUntil([&] { return chose; }));
    EXPECT_EQ(d.m_nEncrypt, 1);
    uitest::Click(&d, IDOK);
  });
  frame_->OnFrameCommand(32847);
  ASSERT_TRUE(chose);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"加密文件密码匹配成功，使用截止日期：2030-5-6!"}));

  ASSERT_TRUE(std::filesystem::exists(ep)) << ep;
  EXPECT_EQ(bytes(ep), loaded) << "a copy of the loaded file";
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Cmd/Cmd.EP.tmp")));
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Cmd/Cmd.SP")));
  EXPECT_EQ(frame_->m_CoordinateSystem.GetFileName(), CString(u"\\Proj\\Cmd\\Cmd.EP"));
  EXPECT_EQ(frame_->m_Project.GetWorkOption().CoordinateSystemParEncrypt, 1);
  EXPECT_EQ(frame_->m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"Site"));
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes + 1);
  // The project's copy opens with the advanced password too: the head was kept.
  CCoordinateSystem copy;
  copy.SetFileName(u"\\Proj\\Cmd\\Cmd.EP");
  copy.SetPassword(u"adv");
  copy.SetPassword_Advance(u"adv");
  ASSERT_TRUE(copy.Read());
  EXPECT_EQ(copy.GetCoordinateSystemPar().Name, CString(u"Site"));
  EXPECT_EQ(copy.GetCoordinateSystemPar().SevenPar.DX, 12.5);
}

// The projection asked for after the central-meridian prompt is saved to
// the system's file and applied on OK only.
TEST_F(CommandTableTest, ProjectionPromptSavesOnOkOnly) {
  MakeFrame(false);
  CreateProject(0);
  platform::testing::MessageBoxRecorder boxes;
  const std::filesystem::path sp = Host("Proj/Cmd/Cmd.SP");
  frame_->m_CoordinateSystem.SetFileName(u"\\Proj\\Cmd\\Cmd.SP");
  std::filesystem::remove(sp);
  const int refreshes = frame_->m_nRefreshDataFileCalls;
  uitest::OnNextDialog<CCoordinateSystemProjectDlg>([](CCoordinateSystemProjectDlg& d) { uitest::Click(&d, IDCANCEL); });
  EXPECT_EQ(frame_->OnProjectionSetting(0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(sp));
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes);
  uitest::OnNextDialog<CCoordinateSystemProjectDlg>([](CCoordinateSystemProjectDlg& d) { uitest::Click(&d, IDOK); });
  EXPECT_EQ(frame_->OnProjectionSetting(0, 0), 0);
  EXPECT_TRUE(std::filesystem::exists(sp));
  EXPECT_EQ(frame_->m_nRefreshDataFileCalls, refreshes + 1);
}

// Map layers confirmed reload the map in the view; cancelled they do not.
TEST_F(CommandTableTest, MapLayersReloadTheMapOnOkOnly) {
  MakeFrame(false);
  CreateProject(0);
  platform::testing::MessageBoxRecorder boxes;
  uitest::OnNextDialog<CMapManageDlg>([](CMapManageDlg& d) { uitest::Click(&d, IDCANCEL); });
  frame_->OnFrameCommand(32816);
  EXPECT_EQ(std::count(view_->actions.begin(), view_->actions.end(), VIEW_LOAD_MAP), 0);
  uitest::OnNextDialog<CMapManageDlg>([](CMapManageDlg& d) { uitest::Click(&d, IDOK); });
  frame_->OnFrameCommand(32816);
  EXPECT_EQ(std::count(view_->actions.begin(), view_->actions.end(), VIEW_LOAD_MAP), 1);
}

}  // namespace
