// Hardware keys on a real X display (Xvfb) from xdotool: the test binary,
// started again on the display, plays the program (a frame window with a
// project, its data file, the receiver on a pty and F1 bound to
// Savelandform). F1 stores on release, not on press; with the recording
// dialog in front F1 reaches it and no second store starts; Up steps back in
// point stakeout and does nothing in point survey; F1 never reaches a
// focused edit of another window.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DrivenFrame.h"
#include "XProgramSupport.h"
#include "common/HotkeyConfig.h"
#include "platform/DevicePath.h"
#include "platform/KeyHook.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "res/ShellResources.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"
#include "support/ViewRecorder.h"
#include "support/XWindows.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

using xprogram::ReadText;

void Append(const fs::path& p, const std::string& line) { std::ofstream(p, std::ios::app) << line << "\n"; }

// The view: its commands go to the shared log.
class KeyHostView : public uitest::ViewRecorder {
 public:
  explicit KeyHostView(fs::path log) : log_(std::move(log)) {}

 protected:
  void OnViewCommand(WPARAM, LPARAM action) override { Append(log_, "view " + std::to_string(action)); }

 private:
  fs::path log_;
};

class CLoggedEdit : public CEdit {
 public:
  fs::path log;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    Append(log, "edit " + std::to_string(key));
    CEdit::OnKeyDown(key, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoggedEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

fs::path g_keyLog;
HHOOK g_logHook = nullptr;
LRESULT LoggingHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  Append(g_keyLog, std::string(wParam == WM_KEYUP || wParam == WM_SYSKEYUP ? "key up " : "key down ") +
                       std::to_string(key->vkCode));
  return CallNextHookEx(g_logHook, code, wParam, lParam);
}

// The program's side: argv[1] the folder shared with the test, argv[2] the
// work type to start in. Writing "<folder>/type" switches the work type.
TEST_CHILD(keys_xhost) {
  if (argc != 3) return 2;
  const fs::path out = argv[1];
  uitest::EnsureApp(480, 640);
  RegisterShellResources(LANG_ZH_CN);
  fs::create_directories(uitest::DeviceRoot() / "KX");
  auto* frame = new CMainFrame;
  if (!shell4test::LoadDrivenFrame(*frame, false)) return 3;
  KeyHostView view(out / "host.log");
  frame->m_hWndView = view.GetSafeHwnd();
  ProjectInfo info;
  info.Name = u"Keys";
  if (!frame->m_Project.Create(u"\\KX", info)) return 4;
  DataOption data = frame->m_Project.GetDataOption();
  data.DataFileName = u"Keys.PD";
  frame->m_Project.SetDataOption(data);
  const CString file = frame->m_Project.GetDataPath() + u"\\Keys.PD";
  if (!frame->m_PointManage.Create(file, nullptr)) return 5;
  std::ofstream(out / "datafile") << platform::MapDevicePath(file.str()).string();
  frame->m_RecordConfig.Load(frame->m_Project.GetConfigPath());
  StoreCondition loose;
  loose.PosState = 1;
  loose.HRMS = 100.0;
  loose.VRMS = 100.0;
  loose.AgeOfDiff = 999;
  loose.SmoothNumber = 1;
  frame->m_RecordConfig.SetStoreCondition_LandForm(loose);
  // A point surveyed before, so the recording dialog proposes the next name,
  // and the pole's height.
  PointData before;
  before.NAME = u"K0";
  before.PointType = POINTTYPE_SURVEY;
  if (!frame->m_PointManage.AddPoint(before)) return 9;
  Config_Antenna antenna = frame->m_GPSConfig.GetAntenna();
  antenna.MeasureMode = 0;
  antenna.MeasureHeight = 1.8;
  antenna.AntennaHeight = 1.8;
  frame->m_GPSConfig.SetAntenna(antenna);
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort = {5, 115200};
  frame->m_GPSManage.SetGPSPar(par);
  if (frame->m_GPSManage.Open() != 1) return 6;
  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.PosState = u"固定解";
  fix.SatellitesLocked = 14;
  fix.HRMS = 0.01;
  fix.VRMS = 0.02;
  fix.PDOP = 1.5;
  fix.Grid = xyhCoord{1000.0, 2000.0, 30.0};
  fix.Position = BLHCoord{30.0, 114.0, 31.0};
  fix.CorrectedPosition = fix.Position;
  fix.LocalDate = fix.UTCDate = DateData{2026, 12, 13};
  fix.LocalTime = fix.UTCTime = TimeData{2, 20, 30.0};
  frame->m_CurrentPosition = fix;
  HotkeyConfigData keys;
  keys.SavelandformHotkey = 112;
  keys.UpHotkey = 38;
  frame->m_HotkeyConfig.SetData(keys);
  frame->SetWorkType(std::atoi(argv[2]), 0);
  frame->ShowWindow(SW_SHOW);
  frame->RecalcLayout();
  if (!frame->InstallKeyboardHook()) return 7;
  // A newer hook, asked before the frame's, tells the test each key that
  // reached the program.
  g_keyLog = out / "host.log";
  g_logHook = SetWindowsHookExW(WH_KEYBOARD_LL, &LoggingHook, AfxGetInstanceHandle(), 0);
  if (!g_logHook) return 10;

  // Another window with an edit, over the frame's lower right corner.
  CWnd editHost;
  CLoggedEdit edit;
  edit.log = out / "host.log";
  if (!editHost.CreateEx(0, AfxRegisterWndClass(0), u"Edit host", WS_POPUP | WS_VISIBLE, RECT{240, 540, 440, 640},
                         nullptr, 0) ||
      !edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 10, 190, 40}, &editHost, 1))
    return 8;

  // The receiver's epochs keep coming; the work type follows the test's file.
  QTimer tick;
  HWND recording = nullptr;
  bool editFront = false;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    Append(out / "host.log", "tick");
    // Xvfb has no window manager to bring a tapped window to the front:
    // the test's file asks for what the manager would do.
    if (fs::exists(out / "front")) {
      fs::remove(out / "front");
      editHost.SetActiveWindow();
    }
    if (CWnd::GetForegroundWindow() == &editHost && !std::exchange(editFront, true))
      Append(out / "host.log", "front edit");
    if (frame->m_hWndPosition != recording) {
      Append(out / "host.log", frame->m_hWndPosition ? "recording open" : "recording closed");
      recording = frame->m_hWndPosition;
    }
    fix.UTCTime.Second += 1.0;
    frame->m_CurrentPosition = fix;
    if (frame->m_hWndPosition) {
      ::SendMessage(frame->m_hWndPosition, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame->m_CurrentPosition),
                    POSITION_NEW_FIX);
      Append(out / "host.log", "epoch");
    }
    if (fs::exists(out / "type")) {
      const int type = std::atoi(ReadText(out / "type").c_str());
      fs::remove(out / "type");
      frame->SetWorkType(type, 0);
      Append(out / "host.log", "type " + std::to_string(type));
    }
    if (fs::exists(out / "quit")) {
      tick.stop();
      UnhookWindowsHookEx(g_logHook);
      frame->RemoveKeyboardHook();
      frame->m_GPSManage.Close(1, 0);
      frame->m_PointManage.Close();
      // quit() would ask the windows to close first, and the frame answers
      // a close with its exit question.
      QCoreApplication::exit(0);
    }
  });
  tick.start(200);
  Append(out / "host.log", "ready");
  QCoreApplication::exec();
  frame->DestroyWindow();
  return 0;
}

// A key pressed or released alone, as the keyboard gives it.
void XKey(pt::XSession& x, const std::string& action) {
  pt::RunCommand("DISPLAY=" + x.display() + " xdotool " + action + " 2>/dev/null");
}

class KeyOnX : public ::testing::Test {
 protected:
  std::string Sql(const std::string& statement) {
    const std::string file = ReadText(out_ / "datafile");
    return pt::RunCommand("sqlite3 '" + file + "' '" + statement + "'");
  }
  int Points() { return std::atoi(Sql("select count(*) from Point;").c_str()); }
  // Waits for n more turns of the program's timer: what the keys before
  // asked of it has been done by then.
  void Ticks(int n) {
    const int now = Count("tick");
    ASSERT_TRUE(pt::PollUntil([&] { return Count("tick") >= now + n; }, 10000)) << ReadText(out_ / "host.log");
  }
  bool Logged(const std::string& line) {
    const std::string log = ReadText(out_ / "host.log");
    return log.find(line + "\n") != std::string::npos;
  }
  int Count(const std::string& line) {
    const std::string log = ReadText(out_ / "host.log");
    int n = 0;
    for (size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1))
      if (at == 0 || log[at - 1] == '\n') ++n;
    return n;
  }
  pt::TempDir dir_;
  fs::path out_ = dir_ / "out";
};

TEST_F(KeyOnX, RecordKeysStoreOnReleaseStepTargetsAndStayOutOfEdits) {
  ASSERT_FALSE(pt::RunCommand("command -v sqlite3").empty()) << "the sqlite3 shell is needed";
  fs::create_directories(out_);
  pt::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << pair.error();
  FakeReceiver rx(pair.PeerDevice(), {"--duration", "300"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  pt::XSession x(480, 640);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand(pt::ChildCommand("keys_xhost") + " '" + out_.string() + "' 12",
                 {"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_NUMERIC=C", "SUITE_PORT_COM5=" + pair.PortDevice(),
                  "SUITE_DEVICE_ROOT=" + (dir_ / "device").string()},
                 (out_ / "child.log").string());
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("ready"); }, 60000)) << ReadText(out_ / "child.log");
  const std::string editHost = x.WaitWindow("^Edit host$", 30000);
  ASSERT_FALSE(editHost.empty()) << ReadText(out_ / "child.log");
  const std::string main = x.WaitOtherWindow(editHost, 30000);
  ASSERT_FALSE(main.empty()) << ReadText(out_ / "child.log");
  ASSERT_EQ(Points(), 1) << "the point surveyed before";
  const RECT frame = x.Geometry(main);
  x.Click((frame.left + frame.right) / 2, frame.top + 5);

  // F1 held: the program has the key, and nothing happens. Released: the
  // recording dialog.
  XKey(x, "keydown F1");
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("key down 112"); }, 10000)) << ReadText(out_ / "host.log");
  Ticks(2);
  x.Screenshot("keys_x_f1_down");
  EXPECT_FALSE(Logged("recording open")) << "a store started on the press" << ReadText(out_ / "host.log");
  EXPECT_EQ(Points(), 1);
  XKey(x, "keyup F1");
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("recording open"); }, 10000))
      << "the release started no store: " << ReadText(out_ / "host.log");
  x.Screenshot("keys_x_recording");
  // In front of the frame the dialog gets the key once its average is
  // complete (the next epoch): it stores, and no second store starts.
  ASSERT_TRUE(pt::PollUntil([&] { return Count("epoch") >= 2; }, 10000)) << ReadText(out_ / "host.log");
  x.Key("F1");
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("recording closed"); }, 10000)) << ReadText(out_ / "host.log");
  ASSERT_TRUE(pt::PollUntil([&] { return Points() == 2; }, 10000));
  Ticks(2);
  EXPECT_EQ(Count("recording open"), 1) << "a second store";
  EXPECT_EQ(Points(), 2);
  EXPECT_EQ(Sql("select NAME from Point order by ID;"), "K0\nK1\n");

  // Up: one step back in point stakeout.
  x.Click((frame.left + frame.right) / 2, frame.top + 5);
  x.Key("Up");
  EXPECT_TRUE(pt::PollUntil([&] { return Count("view 22") == 1; }, 10000)) << ReadText(out_ / "host.log");
  // In point survey it does nothing.
  std::ofstream(out_ / "type") << "1";
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("type 1"); }, 10000));
  x.Click((frame.left + frame.right) / 2, frame.top + 5);
  const int ups = Count("key up 38");
  x.Key("Up");
  ASSERT_TRUE(pt::PollUntil([&] { return Count("key up 38") > ups; }, 10000)) << ReadText(out_ / "host.log");
  Ticks(2);
  EXPECT_EQ(Count("view 22"), 1);

  // F1 in a focused edit of another window: never reaches it; a letter does.
  const RECT edit = x.Geometry(editHost);
  std::ofstream(out_ / "front") << "1";
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("front edit"); }, 10000)) << ReadText(out_ / "host.log");
  x.Click(edit.left + 50, edit.top + 25);
  x.Key("F1");
  x.Key("a");
  ASSERT_TRUE(pt::PollUntil([&] { return Logged("edit 65"); }, 10000)) << ReadText(out_ / "host.log");
  EXPECT_EQ(Count("key up 112"), 3) << "the program had the key";
  EXPECT_FALSE(Logged("edit 112"));
  EXPECT_EQ(Points(), 2) << "the edit's window is not the frame: no store";

  std::ofstream(out_ / "quit") << "1";
  EXPECT_EQ(x.WaitProgram(30000), 0) << ReadText(out_ / "child.log") << ReadText(out_ / "host.log");
}

}  // namespace
