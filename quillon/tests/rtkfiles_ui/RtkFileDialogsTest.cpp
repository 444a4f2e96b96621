// The RTK-file import dialog and the network coordinate refresh, driven
// through the frame's ports as a user drives them, at both screen sizes; the
// refresh against loopback correction services on 127.0.0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/RecordFileImportDlg.h"
#include "project/RecordFileNetExportDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/LoopbackProcess.h"
#include "support/UdpCorsService.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

// The two screen sizes as width and height. The import test and the first refresh test loop over
// both.
const int kScreens[][2] = {{480, 640}, {240, 320}};

CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItemText(id, s);
  return s;
}

// Types a name on the keyboard that the name box opens when it takes the
// focus: the watcher clears the keyboard's text, enters the pending name and
// taps OK. A box whose keyboard has just closed lets the focus coming back
// pass, so the focus may have to come twice.
class NameTyping {
 public:
  // The watcher runs once for each keyboard opening. Pending text is typed and confirmed; with no
  // pending text the keyboard is cancelled.
  NameTyping()
      : watch_([this](CInputDlg* kb) {
          if (pending_.IsEmpty()) {
            uitest::Click(kb, IDCANCEL);  // the focus coming back, with nothing to type
            return;
          }
          uitest::Click(kb, CInputDlg::kLetterIds[31]);  // CE
          for (int i = 0; i < pending_.GetLength(); ++i) kb->InsertKey(pending_[i]);
          // The pending text is cleared before OK, so a keyboard that opens again when the focus
          // comes back is cancelled instead of typing twice.
          pending_.Empty();
          uitest::Click(kb, IDOK);
        }) {}
  // Makes at most two attempts and stops as soon as the watcher has typed the text. Focus goes to
  // the cancel button and then to the box, so the box gets a new focus event each time. The first
  // wait is 500 ms and the second is 3000 ms. The result is true only if the text was typed and
  // the box now shows exactly that text.
  bool Type(CWnd* dialog, int id, const CString& text) {
    pending_ = text;
    for (int attempt = 0; attempt < 2 && !pending_.IsEmpty(); ++attempt) {
      const int before = watch_.Openings();
      dialog->SetActiveWindow();
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == dialog; }, 2000);
      dialog->GetDlgItem(IDCANCEL)->SetFocus();
      dialog->GetDlgItem(id)->SetFocus();
      uitest::PumpUntil([&] { return watch_.Openings() > before; }, attempt == 0 ? 500 : 3000);
    }
    const bool typed = pending_.IsEmpty();
    // Clearing here even after a failure keeps a later keyboard from typing stale text.
    pending_.Empty();
    return typed && Text(dialog, id) == text;
  }

 private:
  CString pending_;
  uitest::KeyboardWatch watch_;
};

// For each screen size, walks the import dialog through four rejected OKs: no RTK file, an empty
// name, "a/b", and "old" while Old.PD already exists. A valid new name is then accepted. The port
// must return only the chosen path and that last name.
TEST(RtkImportDialog, PortGivesBackTheScriptAndANewNameOnly) {
  for (const auto& screen : kScreens) {
    uitest::EnsureApp(screen[0], screen[1]);
    const fs::path data = uitest::DeviceRoot() / "Import" / "Data";
    fs::create_directories(data);
    // Old.PD is the only data file present, and the "old" name is expected to be refused as
    // already existing.
    std::ofstream(data / "Old.PD") << "x";
    MessageBoxRecorder boxes;
    CString rtk, name;
    NameTyping typing;
    bool ran = false;
    uitest::OnNextDialog<CRecordFileImportDlg>([&](CRecordFileImportDlg& dlg) {
      ran = true;
      uitest::SaveScreenshot(&dlg, "rtk_import_" + std::to_string(screen[0]));
      uitest::Click(&dlg, IDOK);
      // Registered before the click on 1019 that opens the file selector. The handler sets the
      // path and ends that dialog with IDOK.
      uitest::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& f) {
        f.m_strPath = u"\\Import\\backup.RTK";
        f.EndDialog(IDOK);
      });
      uitest::Click(&dlg, 1019);
      EXPECT_EQ(Text(&dlg, 1034), CString(u"\\Import\\backup.RTK"));
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(typing.Type(&dlg, 1082, u"a/b"));
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(typing.Type(&dlg, 1082, u"old"));
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(typing.Type(&dlg, 1082, u"新文件"));
      uitest::SaveScreenshot(&dlg, "rtk_import_named_" + std::to_string(screen[0]));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(RunRecordFileImportDlg(u"\\Import\\Data", rtk, name), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rtk, CString(u"\\Import\\backup.RTK"));
    EXPECT_EQ(name, CString(u"新文件"));
    // One box is expected for each rejected OK, in the order they happened.
    ASSERT_EQ(boxes.Texts().size(), 4u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"没有选择RTK文件，请先选择！"));
    EXPECT_EQ(boxes.Texts()[1], CString(u"数据文件名不能为空，请重新输入！"));
    EXPECT_EQ(boxes.Texts()[2], CString(u"文件名无效!"));
    EXPECT_EQ(boxes.Texts()[3], CString(u"该数据文件已经存在，创建失败！"));
    for (const auto& box : boxes.Shown()) EXPECT_EQ(box.caption, CString(u"Warning"));
    // Cancel gives nothing back.
    CString untouched = u"keep";
    // The same variable is passed for both outputs, so a cancel that wrote either one would change
    // "keep".
    uitest::OnNextDialog<CRecordFileImportDlg>([](CRecordFileImportDlg& dlg) { uitest::Click(&dlg, IDCANCEL); });
    EXPECT_EQ(RunRecordFileImportDlg(u"\\Import\\Data", untouched, untouched), IDCANCEL);
    EXPECT_EQ(untouched, CString(u"keep"));
  }
}

// The alternating service of this folder on 127.0.0.1.
class AlternatingService {
 public:
  // mkstemp is used only to get a unique file name; its descriptor is closed at once. The script
  // gets that log path and the udp_cors_service tool. The constructor waits up to 10 s for a log
  // that starts with "ready " and reads the port from after those six characters. The port stays 0
  // if the service never becomes ready, which the test asserts against.
  AlternatingService() {
    char pattern[] = "/tmp/alternating_cors_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    log_ = pattern;
    const fs::path source = platform::testing::SourceDir();
    process_ = std::make_unique<LoopbackProcess>(std::vector<std::string>{
        "/usr/bin/python3", (source / "quillon/tests/rtkfiles_ui/alternating_service.py").string(), log_.string(),
        (source / "tools/udp_cors_service").string()});
    uitest::PumpUntil([this] { return Log().rfind("ready ", 0) == 0; }, 10000);
    const std::string log = Log();
    if (log.rfind("ready ", 0) == 0) port_ = std::atoi(log.c_str() + 6);
  }
  // The process is stopped before its log file is removed. A removal error is ignored.
  ~AlternatingService() {
    process_.reset();
    std::error_code ignored;
    fs::remove(log_, ignored);
  }
  int Port() const { return port_; }
  // Reads the whole log file again on every call.
  std::string Log() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

 private:
  fs::path log_;
  std::unique_ptr<LoopbackProcess> process_;
  int port_ = 0;
};

// A tap on the box's square ticks it.
void TapCheckBox(CDialog& dlg, int id) {
  // Taps 4 pixels in from the box's left edge at half its height, in the box's own coordinates. It
  // expects the check state to differ afterwards.
  CWnd* box = dlg.GetDlgItem(id);
  CRect r;
  box->GetClientRect(&r);
  const UINT before = dlg.IsDlgButtonChecked(id);
  uitest::Tap(box->GetWidget(), 4, r.Height() / 2);
  EXPECT_NE(dlg.IsDlgButtonChecked(id), before) << id;
}

// The fields are in the same order as the columns that Points selects.
struct StoredPoint {
  double latitude, longitude, altitude, north, east, height;
};

// The frame with an open data file of four points (assistant, two survey
// points, an input point), its log, its socket relaying datagrams to its
// client, and a view that counts reload requests.
class RefreshRig {
 public:
  // Each rig deletes and recreates the Refresh folder, so every test starts from a new data file.
  // Point i gets Altitude 20+i, North 3378000+i, East 524000+i and Height 30+i, so S2 (i = 2) has
  // North 3378002. The tests index the rows 0 to 3 as A1, S1, S2 and I1. SUITE_DEFAULT_ROUTE stays
  // set until the destructor.
  RefreshRig() {
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
    folder_ = uitest::DeviceRoot() / "Refresh";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data");
    fs::create_directories(folder_ / "Log");
    CPointManage& pm = frame_.m_PointManage;
    EXPECT_TRUE(pm.Create(u"\\Refresh\\Data\\R.PD", nullptr));
    const struct {
      const char16_t* name;
      int type;
      double b, l;
    } points[] = {{u"A1", POINTTYPE_ASSISTANT, 30.1, 114.1},
                  {u"S1", POINTTYPE_SURVEY, 30.5, 114.25},
                  // 30°59′59.99995″ and 114°59′59.99991″: sent as written,
                  // not carried to the next second.
                  {u"S2", POINTTYPE_SURVEY, 30.0 + 59.0 / 60 + 59.99995 / 3600, 114.0 + 59.0 / 60 + 59.99991 / 3600},
                  {u"I1", POINTTYPE_INPUT, 31.0, 115.0}};
    int i = 0;
    for (const auto& p : points) {
      PointData d;
      d.NAME = p.name;
      d.PointType = p.type;
      d.Latitude = p.b;
      d.Longitude = p.l;
      d.Altitude = 20.0 + i;
      d.North = 3378000.0 + i;
      d.East = 524000.0 + i;
      d.Height = 30.0 + i;
      ++i;
      EXPECT_TRUE(pm.AddPoint(d));
    }
    EXPECT_TRUE(frame_.m_LogFile.Open(u"\\Refresh\\Log\\r.log"));
    // The frame's view window is view_, so reload requests reach the counter.
    frame_.m_hWndView = view_;
  }
  ~RefreshRig() {
    frame_.m_UDPSocket.OnClose(1);
    frame_.m_PointManage.Close();
    frame_.m_LogFile.Close();
    unsetenv("SUITE_DEFAULT_ROUTE");
  }
  // The notify target is set before Create. Each datagram the socket gets is posted to relay_,
  // which hands it to the frame's correction client.
  void Connect(int port) {
    frame_.m_UDPSocket.SetRemote(u"127.0.0.1", port);
    frame_.m_UDPSocket.SetNotify(relay_, WM_UDP_CORS_DATA);
    EXPECT_TRUE(frame_.m_UDPSocket.Create());
  }
  // Runs the port; act drives the open dialog and must close it.
  INT_PTR Run(const std::function<void(CRecordFileNetExportDlg&)>& act) {
    bool ran = false;
    uitest::OnNextDialog<CRecordFileNetExportDlg>([&](CRecordFileNetExportDlg& dlg) {
      ran = true;
      act(dlg);
    });
    const INT_PTR result = RunRecordFileNetExportDlg(u"\\Refresh\\Data");
    EXPECT_TRUE(ran);
    return result;
  }
  // Ticks the boxes, chooses the kind and taps "刷新"; waits for the end.
  static void Refresh(CRecordFileNetExportDlg& dlg, bool survey, bool all, int kind, int timeoutMs = 20000) {
    if (survey) TapCheckBox(dlg, 1042);
    if (all) TapCheckBox(dlg, 1065);
    uitest::ChooseCombo(&dlg, 1110, kind);
    uitest::Click(&dlg, IDOK);
    uitest::PumpUntil([&] { return !dlg.IsRefreshing(); }, timeoutMs);
  }
  // Reads the stored rows with the sqlite3 command-line tool: 16 decimals for latitude and
  // longitude and 6 for the other fields. A non-zero exit status fails the test.
  std::vector<StoredPoint> Points() const {
    int status = -1;
    const std::string out = platform::testing::RunCommand(
        "sqlite3 -separator ' ' '" + (folder_ / "Data" / "R.PD").string() +
            "' 'select printf(\"%.16f %.16f %.6f %.6f %.6f %.6f\", Latitude, Longitude, Altitude, North, East, "
            "Height) from Point order by ID'",
        &status);
    EXPECT_EQ(status, 0) << out;
    std::vector<StoredPoint> points;
    std::istringstream in(out);
    StoredPoint p;
    while (in >> p.latitude >> p.longitude >> p.altitude >> p.north >> p.east >> p.height) points.push_back(p);
    // Always the four rows, so a failed read fails the comparisons instead.
    EXPECT_EQ(points.size(), 4u) << out;
    points.resize(4, StoredPoint{NAN, NAN, NAN, NAN, NAN, NAN});
    return points;
  }
  std::string LogText() const {
    std::ifstream in(folder_ / "Log" / "r.log", std::ios::binary);
    // The log bytes are converted from the ANSI code page to UTF-8, so the Chinese log lines can
    // be searched with UTF-8 literals.
    return CString::FromAnsi(std::string((std::istreambuf_iterator<char>(in)), {})).ToUtf8();
  }
  int ViewReloads() const { return reloads_; }

 private:
  fs::path folder_;
  CMainFrame frame_;
  int reloads_ = 0;
  // The datagram's buffer pointer comes in WPARAM and its length in LPARAM.
  platform::MessageWindow relay_{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_UDP_CORS_DATA) frame_.m_UDPCorsClient.Receive(reinterpret_cast<const BYTE*>(w), static_cast<int>(l));
    return 0;
  }};
  // Only VIEW_LOAD_SURVEY view commands are counted.
  platform::MessageWindow view_{[this](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m == WM_VIEW_COMMAND && l == VIEW_LOAD_SURVEY) ++reloads_;
    return 0;
  }};
};

// The key is searched with a leading space and a trailing "=", so "a" does not match inside a key
// such as "ba". atof stops at the next space, so "conv mode=0 a=0.5 b=1" gives 0.5 for "a". A
// missing key gives NaN.
double Field(const std::string& line, const std::string& key) {
  const auto at = line.find(" " + key + "=");
  return at == std::string::npos ? NAN : std::atof(line.c_str() + at + key.size() + 2);
}

// Both boxes are ticked with kind 0 at each screen size, and the echoing service answers all three
// requests. The assistant point A1 is not sent, so requests[i-1] belongs to point i.
TEST(NetRefresh, AllPointsGetTheServicesPlaneCoordinates) {
  for (const auto& screen : kScreens) {
    uitest::EnsureApp(screen[0], screen[1]);
    UdpCorsService service({"--echo-grid"});
    ASSERT_TRUE(service.Ready());
    RefreshRig rig;
    rig.Connect(service.Port());
    const std::vector<StoredPoint> before = rig.Points();
    MessageBoxRecorder boxes;
    EXPECT_EQ(rig.Run([&](CRecordFileNetExportDlg& dlg) {
      uitest::SaveScreenshot(&dlg, "net_refresh_" + std::to_string(screen[0]));
      EXPECT_EQ(uitest::ComboText(&dlg, 1093), CString(u"R.PD"));
      EXPECT_EQ(uitest::ComboText(&dlg, 1110), CString(u"经纬度"));
      RefreshRig::Refresh(dlg, true, true, 0);
      EXPECT_FALSE(dlg.IsRefreshing());
      EXPECT_EQ(dlg.m_nSent, 3);
      EXPECT_EQ(dlg.m_nAnswered, 3);
      EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
      uitest::Click(&dlg, IDCANCEL);
    }),
              IDCANCEL);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? std::string() : boxes.Texts()[0].ToUtf8());
    // The assistant point is not sent; the others carry what came back.
    const std::vector<std::string> requests = service.Lines("conv ");
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<StoredPoint> after = rig.Points();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_DOUBLE_EQ(after[0].north, before[0].north);
    for (int i = 1; i < 4; ++i) {
      const std::string& r = requests[static_cast<size_t>(i - 1)];
      EXPECT_EQ(Field(r, "mode"), 0);
      // Sent as radians (the packed angle read back by the service).
      EXPECT_NEAR(Field(r, "a"), before[static_cast<size_t>(i)].latitude * M_PI / 180.0, 1e-12) << r;
      EXPECT_NEAR(Field(r, "b"), before[static_cast<size_t>(i)].longitude * M_PI / 180.0, 1e-12) << r;
      EXPECT_NEAR(after[static_cast<size_t>(i)].north, Field(r, "a") * 1e6, 1e-6) << r;
      EXPECT_NEAR(after[static_cast<size_t>(i)].east, Field(r, "b") * 1e6, 1e-6) << r;
      // The height comes back as the sent altitude plus 1000, and the latitude stays as it was for
      // this kind.
      EXPECT_NEAR(after[static_cast<size_t>(i)].height, before[static_cast<size_t>(i)].altitude + 1000, 1e-6);
      EXPECT_DOUBLE_EQ(after[static_cast<size_t>(i)].latitude, before[static_cast<size_t>(i)].latitude);
    }
    const std::string log = rig.LogText();
    for (const char* line : {"刷新第0数据成功！", "刷新第1数据成功！", "刷新第3数据成功！", "刷新数据文件成功！"})
      EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // Exactly one reload request follows a finished refresh.
    EXPECT_EQ(rig.ViewReloads(), 1);
  }
}

// Only the survey box is ticked, with kind 1, so only S1 and S2 are sent. Each request carries
// North, East and Height as a, b and h in mode 1. The answer fills latitude, longitude and
// altitude, while north stays as it was. A1 and I1 are left unchanged.
TEST(NetRefresh, SurveyPointsOnlyWithPlaneCoordinates) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--echo-grid"});
  ASSERT_TRUE(service.Ready());
  RefreshRig rig;
  rig.Connect(service.Port());
  const std::vector<StoredPoint> before = rig.Points();
  rig.Run([&](CRecordFileNetExportDlg& dlg) {
    RefreshRig::Refresh(dlg, true, false, 1);
    uitest::Click(&dlg, IDCANCEL);
  });
  const std::vector<std::string> requests = service.Lines("conv ");
  ASSERT_EQ(requests.size(), 2u);
  const std::vector<StoredPoint> after = rig.Points();
  for (size_t i : {size_t{1}, size_t{2}}) {
    const std::string& r = requests[i - 1];
    EXPECT_EQ(Field(r, "mode"), 1);
    EXPECT_DOUBLE_EQ(Field(r, "a"), before[i].north);
    EXPECT_DOUBLE_EQ(Field(r, "b"), before[i].east);
    EXPECT_DOUBLE_EQ(Field(r, "h"), before[i].height);
    EXPECT_NEAR(after[i].latitude, before[i].north * 1e6, 1e-3);
    EXPECT_NEAR(after[i].longitude, before[i].east * 1e6, 1e-3);
    EXPECT_NEAR(after[i].altitude, before[i].height + 1000, 1e-6);
    EXPECT_DOUBLE_EQ(after[i].north, before[i].north);
  }
  for (size_t i : {size_t{0}, size_t{3}}) EXPECT_DOUBLE_EQ(after[i].latitude, before[i].latitude);
}

// The service never answers. A 1 ms timeout makes Refresh return while the refresh still runs, so
// the disabled OK and a direct IDOK command can be checked. Two requests are still expected, not
// four.
TEST(NetRefresh, SilentServiceChangesNothingAndTheFailureIsShown) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--silent"});
  ASSERT_TRUE(service.Ready());
  RefreshRig rig;
  rig.Connect(service.Port());
  const std::vector<StoredPoint> before = rig.Points();
  MessageBoxRecorder boxes;
  int ticksSeen = 0;
  rig.Run([&](CRecordFileNetExportDlg& dlg) {
    RefreshRig::Refresh(dlg, true, false, 0, 1);
    EXPECT_TRUE(dlg.IsRefreshing());
    // A second refresh cannot start while one runs.
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    // Each point waits three ticks of the second timer.
    uitest::PumpUntil(
        [&] {
          // The highest timer count seen must equal kWaitTicks at the end.
          ticksSeen = std::max(ticksSeen, dlg.m_nTimerCount);
          return !dlg.IsRefreshing();
        },
        20000);
    EXPECT_EQ(dlg.m_nSent, 2);
    EXPECT_EQ(dlg.m_nAnswered, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(ticksSeen, CRecordFileNetExportDlg::kWaitTicks);
  EXPECT_EQ(service.Lines("conv ").size(), 2u);
  const std::vector<StoredPoint> after = rig.Points();
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(after[i].north, before[i].north);
  EXPECT_NE(rig.LogText().find("刷新数据文件失败！"), std::string::npos) << rig.LogText();
  // No line containing "成功" may appear, because no point was refreshed.
  EXPECT_EQ(rig.LogText().find("成功"), std::string::npos) << rig.LogText();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"刷新数据文件失败！"));
}

// Only the all-points box is ticked, with kind 1. Three points are sent and the alternating
// service drops the second request, so S2 keeps its latitude. The refresh as a whole is logged and
// shown as a failure.
TEST(NetRefresh, ServiceAnsweringEverySecondRequest) {
  uitest::EnsureApp(480, 640);
  AlternatingService service;
  ASSERT_GT(service.Port(), 0);
  RefreshRig rig;
  rig.Connect(service.Port());
  const std::vector<StoredPoint> before = rig.Points();
  MessageBoxRecorder boxes;
  rig.Run([&](CRecordFileNetExportDlg& dlg) {
    RefreshRig::Refresh(dlg, false, true, 1);
    EXPECT_EQ(dlg.m_nSent, 3);
    EXPECT_EQ(dlg.m_nAnswered, 2);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_NE(service.Log().find("conv 2 dropped"), std::string::npos) << service.Log();
  const std::vector<StoredPoint> after = rig.Points();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_NEAR(after[1].latitude, before[1].north * 1e6, 1e-3);
  EXPECT_DOUBLE_EQ(after[2].latitude, before[2].latitude);  // its request went unanswered
  EXPECT_NEAR(after[3].latitude, before[3].north * 1e6, 1e-3);
  const std::string log = rig.LogText();
  EXPECT_EQ(log.find("刷新第2数据成功！"), std::string::npos) << log;
  EXPECT_NE(log.find("刷新第3数据成功！"), std::string::npos) << log;
  EXPECT_NE(log.find("刷新数据文件失败！"), std::string::npos) << log;
  ASSERT_EQ(boxes.Texts().size(), 1u);
}

// OK is clicked directly, without waiting, and IDCANCEL follows while the first request is
// outstanding. Only one request goes out, S1 takes its answer, S2 stays unchanged, and the view is
// still reloaded once.
TEST(NetRefresh, CloseStopsAfterTheCurrentPointAndKeepsWhatWasRefreshed) {
  uitest::EnsureApp(240, 320);
  UdpCorsService service({"--echo-grid"});
  ASSERT_TRUE(service.Ready());
  RefreshRig rig;
  rig.Connect(service.Port());
  const std::vector<StoredPoint> before = rig.Points();
  MessageBoxRecorder boxes;
  EXPECT_EQ(rig.Run([&](CRecordFileNetExportDlg& dlg) {
    TapCheckBox(dlg, 1065);
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsRefreshing());
    // "关闭" while the first request waits: the dialog closes after it.
    uitest::Click(&dlg, IDCANCEL);
  }),
            IDCANCEL);
  ASSERT_EQ(service.Lines("conv ").size(), 1u);
  const std::vector<StoredPoint> after = rig.Points();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_NEAR(after[1].north, Field(service.Lines("conv ")[0], "a") * 1e6, 1e-6);
  EXPECT_DOUBLE_EQ(after[2].north, before[2].north);
  EXPECT_EQ(rig.ViewReloads(), 1);
}

// Connect is never called, so no socket exists. With neither box ticked, the refresh is logged and
// shown as a failure and no point changes.
TEST(NetRefresh, NeitherBoxTickedIsAFailureThatChangesNothing) {
  uitest::EnsureApp(480, 640);
  RefreshRig rig;
  const std::vector<StoredPoint> before = rig.Points();
  MessageBoxRecorder boxes;
  rig.Run([&](CRecordFileNetExportDlg& dlg) {
    RefreshRig::Refresh(dlg, false, false, 0);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_NE(rig.LogText().find("刷新数据文件失败！"), std::string::npos);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  const std::vector<StoredPoint> after = rig.Points();
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(after[i].north, before[i].north);
}

}  // namespace
