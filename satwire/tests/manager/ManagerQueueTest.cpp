// Acknowledged command sequences against the scripted receiver on a pty.
#include <cstdlib>

#include "ManagerSupport.h"

using namespace manager_test;
using platform::testing::PumpUntil;

namespace {
// Connects a manager to a pty pair. Port 9 reaches the pair's device through the environment, a
// test factory writes into a shared journal, position data goes to main and progress reports go to
// progress. Open must succeed and yield the command object that each test fills.
class ManagerQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    manager.SetObjectFactory(std::make_unique<TestFactory>(journal));
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 57600;
    par.DifferentialSerialPort.Port = 3;
    par.DifferentialSerialPort.Baud = 57600;
    ASSERT_EQ(manager.SetGPSPar(par), 1);
    main.manager = &manager;
    manager.SetGPSMessagePar(main.window, WM_GPS_RECEIVE_DATA);
    manager.Cmd_SetMessagepar(progress.window, WM_GPS_COMMAND_PROGRESS);
    ASSERT_EQ(manager.Open(), 1);
    command = static_cast<TestCommand*>(manager.GetGPSCommand());
    ASSERT_NE(command, nullptr);
  }
  void TearDown() override {
    manager.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
  }
  // One tick, then time for the receiver's answer to be handled.
  void Tick() { manager.Process_OnTimer(); }
  // True only when the receiver has seen cmd exactly n times: it waits up to 5 s for at least n,
  // then rejects any surplus, which catches an extra resend.
  bool SeenTimes(FakeReceiver& rx, const char* cmd, int n) {
    return PumpUntil([&] { return rx.Count(cmd) >= n; }, 5000) && rx.Count(cmd) == n;
  }
  // Waits up to 5 s for a progress entry whose text matches exactly.
  bool Reported(const char16_t* text) {
    return PumpUntil(
        [&] {
          for (const auto& t : progress.Texts())
            if (t == CString(text)) return true;
          return false;
        },
        5000);
  }

  platform::testing::PtyPair pair;
  platform::testing::TempDir root;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  ProgressLog progress;
  MainWindow main;
  CGPSManage manager;
  TestCommand* command = nullptr;
};
}  // namespace

TEST_F(ManagerQueueTest, ResendsEveryThreeTicksAndGivesUpOnTheEleventh) {
  // Answers split over two blocks, CR-only line ends, "SET,B" never answered.
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "SET,B", "--split", "9", "--cr-only"});
  ASSERT_TRUE(rx.Ready());
  // The third argument labels the progress reports; SET,C has an empty label, and the expected
  // texts show that it produces no report.
  command->Add(u"SET,A", u"@GNSS,SET,A,OK", u"设置A");
  command->Add(u"SET,B", u"@GNSS,SET,B,OK", u"设置B");
  command->Add(u"SET,C", u"@GNSS,SET,C,OK", u"");
  // With three commands the total is 27, nine steps per command, as the two-command case later
  // confirms with 18.
  ASSERT_EQ(manager.Cmd_Start(_T("配置")), 1);
  ASSERT_FALSE(progress.entries.empty());
  EXPECT_EQ(progress.entries[0].text, CString(_T("配置")));
  EXPECT_EQ(progress.entries[0].total, 27);
  EXPECT_EQ(progress.entries[0].done, 0);

  ASSERT_TRUE(Reported(u"设置A成功!"));
  ASSERT_TRUE(SeenTimes(rx, "SET,B", 1));  // sent as it became current
  // Every third tick resends SET,B; because SeenTimes also fails on a surplus, an early or doubled
  // resend is caught.
  for (int tick = 1; tick <= 9; ++tick) {
    Tick();
    if (tick % 3 == 0) {
      EXPECT_TRUE(SeenTimes(rx, "SET,B", 1 + tick / 3)) << "tick " << tick;
    }
  }
  EXPECT_EQ(rx.Count("SET,B"), 4);  // at 0, 3, 6 and 9 s
  Tick();                           // the 10th: still waiting
  EXPECT_EQ(rx.Count("SET,C"), 0);
  Tick();  // the 11th: given up, the next command goes out
  EXPECT_TRUE(Reported(u"设置B超时!"));
  // The block count is taken before the split answer comes in, so both halves can be seen
  // arriving.
  const int blocksBefore = main.blocks;
  ASSERT_TRUE(SeenTimes(rx, "SET,C", 1));
  // The silent command's answer, split over two blocks, completes it
  // without a report; the next tick ends the sequence.
  ASSERT_TRUE(PumpUntil([&] { return main.blocks >= blocksBefore + 2; }, 5000));
  Tick();
  ASSERT_TRUE(Reported(u"指令发送完毕！"));

  // B is reported four times with "...", once for each send, matching its four transmissions.
  const std::vector<CString> expected = {_T("配置"),       _T("设置A..."),   _T("设置A成功!"), _T("设置B..."),
                                         _T("设置B..."),   _T("设置B..."),   _T("设置B..."),   _T("设置B超时!"),
                                         _T("指令发送完毕！")};
  EXPECT_EQ(progress.Texts(), expected);
  const auto& last = progress.entries.back();
  EXPECT_EQ(last.done, 27);
  EXPECT_EQ(last.total, 27);
  // When B times out, done is 18, two commands' worth, and failed counts that single timeout.
  const auto& timedOut = progress.entries[7];
  EXPECT_EQ(timedOut.failed, 1);
  EXPECT_EQ(timedOut.done, 18);
  EXPECT_EQ(rx.Count("SET,C"), 1);
}

TEST_F(ManagerQueueTest, PromptAnswersRaiseDoneByTheTimeout) {
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  command->Add(u"GETALL", u"@GNSS,GETALL,OK", u"读取");
  command->Add(u"LOGALL", u"@GNSS,LOGALL,OK", u"日志");
  command->Add(u"SET,X", u"@GNSS,SET,X,OK", u"X");
  ASSERT_EQ(manager.Cmd_Start(_T("T")), 1);
  ASSERT_TRUE(Reported(u"X成功!"));
  std::vector<int> doneAtSuccess;
  for (const auto& e : progress.entries)
    if (e.text.Find(_T("成功!")) >= 0) doneAtSuccess.push_back(e.done);
  // The done values at each success step by 9, one command's worth each.
  EXPECT_EQ(doneAtSuccess, (std::vector<int>{-1, 8, 17}));
  Tick();
  ASSERT_TRUE(Reported(u"指令发送完毕！"));
  // The end report lifts done to the full total.
  EXPECT_EQ(progress.entries.back().done, 27);
  // Received line by line, each sent once.
  EXPECT_EQ(rx.Lines(), (std::vector<std::string>{"GETALL", "LOGALL", "SET,X"}));
}

// The first sequence ends with one failure; that count must not carry into the first report of the
// next sequence.
TEST_F(ManagerQueueTest, FailureBelongsToItsSequence) {
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "SET,Q"});
  ASSERT_TRUE(rx.Ready());
  command->Add(u"SET,Q", u"@GNSS,SET,Q,OK", u"Q", 1, 3);
  ASSERT_EQ(manager.Cmd_Start(_T("first")), 1);
  // With the extra Add arguments given here, four ticks are enough for SET,Q to time out, against
  // eleven with the defaults used above.
  for (int i = 0; i < 4; ++i) Tick();
  ASSERT_TRUE(Reported(u"Q超时!"));
  Tick();
  ASSERT_TRUE(Reported(u"指令发送完毕！"));
  EXPECT_EQ(progress.entries.back().failed, 1);

  command->Add(u"SET,R", u"@GNSS,SET,R,OK", u"R");
  // Clearing the entries makes entries[0] the start report of the second sequence.
  progress.entries.clear();
  ASSERT_EQ(manager.Cmd_Start(_T("second")), 1);
  ASSERT_FALSE(progress.entries.empty());
  EXPECT_EQ(progress.entries[0].failed, 0);
}

TEST_F(ManagerQueueTest, EmptyQueueAndSilencedWindow) {
  // Starting with nothing queued returns 0 and reports nothing, and a tick afterwards stays silent
  // too.
  EXPECT_EQ(manager.Cmd_Start(_T("none")), 0);
  EXPECT_TRUE(progress.entries.empty());
  manager.Process_OnTimer();
  EXPECT_TRUE(progress.entries.empty());

  // With the window unset, reports are dropped but the sequence still runs.
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  manager.Cmd_SetMessagepar(nullptr, WM_GPS_COMMAND_PROGRESS);
  command->Add(u"SET,S", u"@GNSS,SET,S,OK", u"S");
  ASSERT_EQ(manager.Cmd_Start(_T("quiet")), 1);
  ASSERT_TRUE(PumpUntil([&] { return rx.Count("SET,S") == 1; }, 5000));
  EXPECT_TRUE(progress.entries.empty());

  // A window that has gone receives nothing either.
  {
    // This window is destroyed at the end of the block; sending to it afterwards must still return
    // 1.
    ProgressLog gone;
    manager.Cmd_SetMessagepar(gone.window, WM_GPS_COMMAND_PROGRESS);
  }
  EXPECT_EQ(manager.Cmd_SendMessage(_T("late")), 1);
}

// No receiver is started here: closing in the middle of the sequence must report the end at once,
// with done equal to total (18 for two commands), and must empty the queue.
TEST_F(ManagerQueueTest, CloseDuringASequenceReportsTheEnd) {
  command->Add(u"SET,A", u"@GNSS,SET,A,OK", u"A");
  command->Add(u"SET,B", u"@GNSS,SET,B,OK", u"B");
  ASSERT_EQ(manager.Cmd_Start(_T("t")), 1);
  manager.Close(1, 0);
  ASSERT_FALSE(progress.entries.empty());
  EXPECT_EQ(progress.entries.back().text, CString(_T("指令发送完毕！")));
  EXPECT_EQ(progress.entries.back().done, 18);
  EXPECT_EQ(progress.entries.back().total, 18);
  EXPECT_TRUE(command->commandQueue.IsEmpty());
}
