// Storing a collected feature: a typed point stored from recorded fixes and
// read back with Python's sqlite3 and the sqlite3 shell, the data line sent
// to a loopback listener, a refused value or a locked file keeping the
// dialog open with nothing stored, a feature without a position stored when
// the surveyor says so, feature numbers that never repeat, and lines taking
// a vertex per step.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gis/GisSupport.h"
#include "giscollect/CollectSupport.h"
#include "platform/Time.h"
#include "gis/EntityDlg.h"
#include "gis/EntityStore.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Attribute_PartDlg.h"
#include "platform/CppSQLite3.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "res/EntityDialogs.h"
#include "satwire/SocketClient.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

using giscollect::CollectTest;
using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

// The attribute's row editor, or nullptr when its editor is not a row dialog.
CWnd* Row(CEntityAttribute* a) { return dynamic_cast<CEntity_Attribute_RowDlg*>(a->GetEditor()); }

// One line received on a loopback port.
class LineListener {
 public:
  LineListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // sin_port was left 0 for bind, so the system chose a free port; getsockname reads back which
    // one.
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 1);
    // Accepts one connection on a background thread and keeps reading until a CRLF has arrived or
    // the peer closes, so a line split over several reads still comes out whole.
    thread_ = std::thread([this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      // accept fails once the destructor shuts the listening socket down, so the thread ends even
      // when no client came.
      if (c < 0) return;
      char buf[512];
      std::string got;
      ssize_t k;
      while (got.find("\r\n") == std::string::npos && (k = ::recv(c, buf, sizeof buf, 0)) > 0) got.append(buf, k);
      // line_ is written before the atomic done_ is set, so a reader that has seen Done() true
      // gets the whole line.
      line_ = got;
      done_ = true;
      ::close(c);
    });
  }
  ~LineListener() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Shutdown happens before the join, which is why the join cannot wait forever on a blocked
    // accept.
    if (thread_.joinable()) thread_.join();
  }
  int Port() const { return port_; }
  bool Done() const { return done_; }
  std::string Line() const { return line_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::string line_;
};

class CollectFeatureTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    SetCondition(gispos::StepCondition(0, 1.0, 1));
  }
  // The point type's rows filled as a surveyor fills them.
  void FillPoleRows(CEntity& pole) {
    // Indices follow the fixture pole type: 0 material, 2 number, 3 and 4 the date and time rows,
    // 7 the place; 1, the height, keeps its default, which reads back as 2.5.
    CWnd* material = Row(pole.m_Attributes[0]);
    material->GetDlgItem(1114)->SetWindowText(u"钢管");
    Row(pole.m_Attributes[2])->GetDlgItem(1018)->SetWindowText(u"DG-7");
    // Year 2026, month 12, day 12, 09:30:15; both the date and the time row store this full stamp,
    // as the shell query shows.
    SYSTEMTIME day{2026, 12, 0, 12, 9, 30, 15, 0};
    static_cast<CDateTimeCtrl*>(Row(pole.m_Attributes[3])->GetDlgItem(1017))->SetTime(&day);
    static_cast<CDateTimeCtrl*>(Row(pole.m_Attributes[4])->GetDlgItem(1017))->SetTime(&day);
    CWnd* place = Row(pole.m_Attributes[7]);
    // The first entry of each of the three place combos, read back as 湖北, 武汉 and 洪山 in the place
    // column.
    uitest::ChooseCombo(place, 1084, 0);
    uitest::ChooseCombo(place, 1086, 0);
    uitest::ChooseCombo(place, 1088, 0);
  }
  // Runs attribute entry on the type in new mode; act runs while it is open.
  INT_PTR Collect(CEntity& type, const std::function<void(CEntity_AttributeDlg&)>& act) {
    bool ran = false;
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& d) {
      ran = true;
      act(d);
      // -5 differs from IDOK and IDCANCEL, so a result of -5 shows that act neither stored nor
      // cancelled.
      if (d.m_nModalResult == -1) d.EndDialog(-5);  // left open by act
    });
    const INT_PTR r = RunEntityAttributeDlg(&type, 0, nullptr);
    EXPECT_TRUE(ran);
    return r;
  }
  // The same path as the save button: WM_COMMAND with the save id.
  void Store(CEntity_AttributeDlg& d) { d.SendMessage(WM_COMMAND, ID_ENTITY_ATTRIBUTE_SAVE, 0); }
  // The count comes back as a line such as "1\n"; stoi stops at the newline.
  int Stored() { return std::stoi(Rows("select count(*) from EntityIndex")); }
};

TEST_P(CollectFeatureTest, TypedPointFeatureIsStoredFromRecordedFixes) {
  MessageBoxRecorder boxes;
  CEntity* chosen = nullptr;
  // Tapping item 0 picks the first type in the grid, which must be 电杆.
  uitest::OnNextDialog<CEntityDlg>([](CEntityDlg& d) { giscollect::TapItem(d, 0); });
  ASSERT_EQ(RunEntityDlg(chosen), IDOK);
  ASSERT_EQ(chosen, Type(u"电杆"));
  const std::vector<CGPSPositionData> fixes = giscollect::RtkFixes(*frame_, 3);
  ASSERT_EQ(fixes.size(), 3u);
  const INT_PTR r = Collect(*chosen, [&](CEntity_AttributeDlg& d) {
    // While entry is open the dialog receives the fixes and hotkeys are off; both are restored
    // after it ends.
    EXPECT_EQ(frame_->m_hWndPosition, d.GetSafeHwnd());
    EXPECT_FALSE(frame_->m_bHotkeyEnable);
    FillPoleRows(*chosen);
    Send(fixes[0], POSITION_NEW_SATELLITES);
    EXPECT_EQ(chosen->m_Vertices.GetSize(), 0) << "satellite updates collect nothing";
    // Three fixes, one vertex; the vertex carries the first fix's time, as the GPSID check below
    // shows.
    for (const CGPSPositionData& f : fixes) Send(f);
    EXPECT_EQ(chosen->m_Vertices.GetSize(), 1) << "a point takes one vertex";
    Store(d);
  });
  ASSERT_EQ(r, IDOK);
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
  ASSERT_EQ(chosen->m_Vertices.GetSize(), 1);
  const long id = chosen->m_Head.EntityID;
  EXPECT_GT(id, 0);
  // The file keeps its text in the controller's code page, the type's
  // table name included.
  EXPECT_EQ(Rows("select EntityID, EntityName, Type from EntityIndex"), std::to_string(id) + "|电杆|0\n");
  // One table per dictionary type, in creation order.
  EXPECT_EQ(Rows("select name from sqlite_master where type='table' and name glob 'Entity_*' order by rowid"),
            "Entity_电杆\nEntity_道路\nEntity_水塘\n");
  // Only the shell can send this table's and columns' GBK names.
  EXPECT_EQ(ShellRows("select EntityID, 材质, 高度, 编号, 日期, 时间, 位置 from Entity_电杆;"),
            std::to_string(id) + "|钢管|2.5|DG-7|2026-12-12 09:30:15|2026-12-12 09:30:15|[湖北]<省>[武汉]<市>[洪山]<区>[]<>[]<>\n");
  const PointGPSData& v = *chosen->m_Vertices[0];
  CString gpsid;
  // The first fix's UTC stamp: 2020-03-18 02:03:04.5 gives 20200318_020304.50.
  gpsid.Format(u"%d%02d%02d_%02d%02d%05.2f", fixes[0].UTCDate.Year, fixes[0].UTCDate.Month, fixes[0].UTCDate.Day,
               fixes[0].UTCTime.Hour, fixes[0].UTCTime.Minute, fixes[0].UTCTime.Second);
  EXPECT_EQ(v.GPSID, gpsid);
  CString grid;
  grid.Format(u"%.4f|%.4f", fixes[0].Grid.x, fixes[0].Grid.y);
  // The point's name is built from the number attribute's value DG-7; North and East are compared
  // to four decimals against the converter's grid x and y.
  EXPECT_EQ(Rows("select NAME, CODE, GPSID, EntityID, printf('%.4f|%.4f', North, East) from Point"),
            "P_DG-7_1|GPS|" + gpsid.ToUtf8() + "|" + std::to_string(id) + "|" + grid.ToUtf8() + "\n");
  // The coordinate row is keyed by the same GPSID as the point.
  EXPECT_EQ(Rows("select ID, RecordMode, InstrumentID from GPSCoordinate"), gpsid.ToUtf8() + "|5|SN4711\n");
  ASSERT_EQ(view_->commands.size(), 1u);
  // Exactly one add command, with the entity pointer as wParam.
  EXPECT_EQ(view_->commands[0], std::make_pair(reinterpret_cast<WPARAM>(chosen), LPARAM(VIEW_ENTITY_ADD)));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(CollectFeatureTest, DataLineGoesOutOnTheCallbackLink) {
  MessageBoxRecorder boxes;
  LineListener listener;
  CallbackPar par = frame_->m_GPSConfig.GetCallbackPar();
  par.bDataCallback = 1;
  // With the data callback on, a store sends its data line over the GGA socket client.
  frame_->m_GPSConfig.SetCallbackPar(par);
  frame_->m_SocketClientGGA.OpenConnection(u"127.0.0.1", listener.Port(), 1);
  // The connection opens asynchronously, so messages are pumped until it reports connected.
  ASSERT_TRUE(uitest::PumpUntil([&] { return frame_->m_SocketClientGGA.IsConnected() != 0; }));
  CEntity* pole = Type(u"电杆");
  const std::vector<CGPSPositionData> fixes = giscollect::RtkFixes(*frame_, 1);
  ASSERT_EQ(Collect(*pole,
                    [&](CEntity_AttributeDlg& d) {
                      FillPoleRows(*pole);
                      Send(fixes[0]);
                      Store(d);
                    }),
            IDOK);
  ASSERT_TRUE(uitest::PumpUntil([&] { return listener.Done(); }));
  frame_->m_SocketClientGGA.Close();
  const std::string line = listener.Line();
  ASSERT_GE(line.size(), 3u);
  // The last field is empty: the line ends in a comma and CRLF.
  EXPECT_EQ(line.substr(line.size() - 3), ",\r\n");
  // Written as raw bytes so Python decodes the GBK itself.
  gistest::WriteBytes(Host("line.bin"), line);
  // Python splits the GBK line; the fields against the stored vertex, the
  // angles read back from their degrees, minutes and seconds.
  const std::string script =
      "import csv,io,re,sqlite3,sys\n"
      "f=next(csv.reader(io.StringIO(open(sys.argv[1],'rb').read().decode('gbk'))))\n"
      "c=sqlite3.connect(sys.argv[2])\n"
      "c.text_factory=lambda b:b.decode('gbk')\n"
      "n,code,b,l,h,x,y,hh=c.execute('select NAME,CODE,Latitude,Longitude,Altitude,North,East,Height from Point')"
      ".fetchone()\n"
      "def deg(t):\n"
      "  m=re.fullmatch(r'(-?)(\\d{3})\u00b0(\\d{2})\u2032(\\d+\\.\\d{6})\u2033',t)\n"
      "  if not m: return float('nan')\n"
      "  v=int(m.group(2))+int(m.group(3))/60+float(m.group(4))/3600\n"
      "  return -v if m.group(1) else v\n"
      "ok=[len(f)==16,f[0]=='###',f[1]==n,f[2]==code,abs(deg(f[3])-b)<1e-9,abs(deg(f[4])-l)<1e-9,\n"
      "    f[5]=='%.4f'%h,f[6]=='%.4f'%x,f[7]=='%.4f'%y,f[8]=='%.4f'%hh,f[15]=='']\n"
      "print(ok if all(ok) else f);print('|'.join(f[9:15]))\n";
  // The script checks sixteen fields: the ### marker, the point's name and code, latitude and
  // longitude rebuilt from degrees, minutes and seconds to within 1e-9, height and grid values to
  // four decimals, and an empty last field. It prints the checks, or the fields when any fails,
  // then fields 9 to 14.
  gistest::WriteBytes(Host("split.py"), script);
  int status = -1;
  const std::string out = platform::testing::RunCommand("/usr/bin/python3 '" + Host("split.py").string() + "' '" +
                                                            Host("line.bin").string() + "' '" + DataFile() + "' 2>&1",
                                                        &status);
  ASSERT_EQ(status, 0) << out;
  const CGPSPositionData& f = fixes[0];
  CString fields;
  // Fields 9 to 14: position state, locked satellites, PDOP, HRMS, VRMS, and the local date and
  // time with whole seconds, the UTC+8 set by RtkFixes.
  fields.Format(u"%s|%d|%.3f|%.3f|%.3f|%04d-%02d-%02d %02d:%02d:%02d", f.PosState, f.SatellitesLocked, f.PDOP, f.HRMS,
                f.VRMS, f.LocalDate.Year, f.LocalDate.Month, f.LocalDate.Day, f.LocalTime.Hour, f.LocalTime.Minute,
                static_cast<int>(f.LocalTime.Second));
  // Eleven True entries mean every check held.
  EXPECT_EQ(out, "[True, True, True, True, True, True, True, True, True, True, True]\n" + fields.ToUtf8() + "\n");
  EXPECT_NE(line.find("\xa1\xe3"), std::string::npos) << "the degree sign in GBK";
}

TEST_P(CollectFeatureTest, RefusedValuesKeepTheDialogOpenAndStoreNothing) {
  CEntity* pole = Type(u"电杆");
  struct Case {
    const char* what;
    int attribute;
    const char16_t* typed;
    int answer;
    const char16_t* message;
  };
  // The apostrophe is refused outright and OK only dismisses the box; 500 lies outside the
  // height's range and No declines it.
  for (const Case& c : {Case{"apostrophe", 2, u"DG'7", IDOK, u"值不能含有字符(')，请检查！"},
                        Case{"number declined", 1, u"500", IDNO, u"高度的值超出允许范围(-0.500,120.250), 确定使用该值?"}}) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    boxes.Answer(c.answer);
    bool open = false;
    bool shownRow = false;
    Collect(*pole, [&](CEntity_AttributeDlg& d) {
      FillPoleRows(*pole);
      Send(giscollect::RtkFixes(*frame_, 1)[0]);
      Row(pole->m_Attributes[c.attribute])->GetDlgItem(1018)->SetWindowText(c.typed);
      // Scrolls the list to row 7 first, so the visibility check below shows that the refused row
      // is brought back into view.
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
      Store(d);
      // Read inside the handler: a refused store leaves the result at -1, and Collect then ends
      // the dialog with -5.
      open = d.m_nModalResult == -1;
      shownRow = Row(pole->m_Attributes[c.attribute])->IsWindowVisible() != FALSE;
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(shownRow) << "the refused row is shown";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Texts()[0], CString(c.message));
    // No index row and no view command: the refusal came before anything was written.
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(view_->commands.empty());
  }
}

// Another connection holds the file with BEGIN EXCLUSIVE (file modes would
// not stop root): the store fails within seconds rather than the wrapper's
// minute, the view hears nothing, and the same store goes through once the
// file is free.
TEST_P(CollectFeatureTest, LockedFileShowsTheFailureAndTellsNoOne) {
  MessageBoxRecorder boxes;
  CppSQLite3DB other;
  other.open(DataFile().c_str());
  // The second connection's exclusive lock blocks the store's writes until COMMIT.
  other.execDML("BEGIN EXCLUSIVE;");
  CEntity* pole = Type(u"电杆");
  bool open = false;
  std::chrono::seconds waited{};
  Collect(*pole, [&](CEntity_AttributeDlg& d) {
    FillPoleRows(*pole);
    Send(giscollect::RtkFixes(*frame_, 1)[0]);
    const auto start = std::chrono::steady_clock::now();
    Store(d);
    // Time taken by the failed store, checked below against 20 seconds.
    waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    open = d.m_nModalResult == -1;
    EXPECT_TRUE(view_->commands.empty());
    // With the lock released, storing again in the same open dialog has to succeed.
    other.execDML("COMMIT;");
    Store(d);
  });
  EXPECT_TRUE(open);
  EXPECT_LT(waited.count(), 20) << "the surveyor waited for the failure";
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{u"增加要素错误，请检查！"});
  ASSERT_EQ(view_->commands.size(), 1u) << "only the store that succeeded is drawn";
  EXPECT_EQ(Stored(), 1);
  // The failed store added no Point row, so the single row comes from the retry.
  EXPECT_EQ(Rows("select count(*) from Point"), "1\n") << "the failed store left nothing behind";
}

TEST_P(CollectFeatureTest, NoVertexAnsweredNoStoresAndTellsTheView) {
  MessageBoxRecorder boxes;
  // Answers are used in order: Yes to the first prompt, No to the second.
  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  CEntity* road = Type(u"道路");
  const INT_PTR r = Collect(*road, [&](CEntity_AttributeDlg& d) {
    // No fix was sent, so the road has no vertex and the prompt appears.
    Store(d);
    EXPECT_EQ(d.m_nModalResult, -1) << "Yes waits for a position";
    Store(d);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"要素位置没有采集，是否继续等待？", u"要素位置没有采集，是否继续等待？"}));
  // No stores the feature without a position: one index row, no Point row.
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(Rows("select count(*) from Point"), "0\n");
  ASSERT_EQ(view_->commands.size(), 1u);
  EXPECT_EQ(view_->commands[0].second, VIEW_ENTITY_ADD);
}

TEST_P(CollectFeatureTest, FeaturesStoredWithinOneSecondGetTheirOwnNumbers) {
  // 3 December 2026, 09:05:07; the id 1203090507 is month, day, hour, minute and second, with no
  // year in it.
  const SYSTEMTIME moment{2026, 12, 0, 3, 9, 5, 7, 0};
  const long first = NewEntityID(frame_->m_PointManage, moment);
  EXPECT_EQ(first, 1203090507L);
  CEntity* road = Type(u"道路");
  road->m_Head.EntityID = static_cast<std::int32_t>(first);
  // Storing the id takes it, so the next request for the same moment moves on by one.
  ASSERT_TRUE(frame_->m_PointManage.AddEntity(road));
  const long second = NewEntityID(frame_->m_PointManage, moment);
  EXPECT_EQ(second, first + 1);
  road->m_Head.EntityID = static_cast<std::int32_t>(second);
  ASSERT_TRUE(frame_->m_PointManage.AddEntity(road));
  SYSTEMTIME nextYear = moment;
  nextYear.wYear = 2027;
  // A year later gives the same base, already taken twice, so first+2 comes back.
  EXPECT_EQ(NewEntityID(frame_->m_PointManage, nextYear), first + 2);
  EXPECT_EQ(Rows("select EntityID from EntityIndex order by EntityID"),
            std::to_string(first) + "\n" + std::to_string(second) + "\n");
}

TEST_P(CollectFeatureTest, LinesStepByDistanceAndRestartTheAverager) {
  // A line takes a new vertex once a fix lies 10.0 from the last vertex.
  SetCondition(gispos::StepCondition(1, 10.0, 1));
  CEntity* road = Type(u"道路");
  CGPSPositionData a = gispos::Fix(4, 0, 0, 10);
  a.Position = BLHCoord{30.0, 114.0, 10.0};
  // About 9.9999 m and 10.0001 m north of a (one degree of latitude is
  // about 110852 m here).
  auto north = [&](double metres) {
    CGPSPositionData f = a;
    // Metres turned into degrees of latitude: 10.01 m adds about 0.0000903°.
    f.Position.B += metres / 110852.4;
    f.Position.H = 99.0;  // the height plays no part
    return f;
  };
  Collect(*road, [&](CEntity_AttributeDlg& d) {
    Send(a);
    // The first fix starts the line.
    ASSERT_EQ(road->m_Vertices.GetSize(), 1);
    Send(north(9.99));
    EXPECT_EQ(road->m_Vertices.GetSize(), 1);
    // 9.99 m stays short of the step and 10.01 m passes it, adding the second vertex.
    Send(north(10.01));
    EXPECT_EQ(road->m_Vertices.GetSize(), 2);
    EXPECT_TRUE(d.m_pSmooth->IsCollecting()) << "restarted for the next vertex";
    d.SendMessage(WM_COMMAND, ID_ENTITY_ATTRIBUTE_CANCEL, 0);
  });
  EXPECT_EQ(road->m_Vertices.GetSize(), 0) << "取消 empties the vertex list";
}

// Every test runs at both screen sizes, named by the first value of each pair.
INSTANTIATE_TEST_SUITE_P(Screens, CollectFeatureTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
