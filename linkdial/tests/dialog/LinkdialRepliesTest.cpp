// The reply parser fed chunk by chunk as the reader delivers them, the
// queue's time-outs driven tick by tick, and the dialog's checks; the test
// plays the radio on the peer's end of a pty pair.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "CmdTipDlg.h"
#include "LinkdialDlg.h"
#include "platform/DialogDriver.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/LinkdialTestSupport.h"

namespace {

namespace pt = platform::testing;
using linkdialtest::Drain;
using linkdialtest::StatusRows;

class LinkdialReplies : public ::testing::Test, public linkdialtest::LinkdialFixture {
 protected:
  void SetUp() override { Prepare(); }
  // Runs act with the dialog up and its own timer stopped, so that the test
  // gives every tick itself.
  void WithDialog(const std::function<void(CLinkdialDlg&)>& act) {
    CLinkdialDlg dlg;
    pt::RunModal(dlg, [&] {
      dlg.KillTimer(1);
      act(dlg);
      dlg.EndDialog(IDCANCEL);
    });
  }
  void Feed(CLinkdialDlg& dlg, const std::string& bytes) {
    dlg.ParseReplies(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  }
  static void Tick(CLinkdialDlg& dlg, int n) {
    for (int i = 0; i < n; ++i) ::SendMessage(dlg.GetSafeHwnd(), WM_TIMER, 1, 0);
  }
  // Opens the port, takes the default channels and presses 写入: the
  // protocol command goes out first.
  void StartDefaultWrite(CLinkdialDlg& dlg, int peer) {
    OpenPort(dlg);
    pt::Click(&dlg, 1019);
    pt::Click(&dlg, 1017);
    ASSERT_TRUE(dlg.m_pCmdTip);
    EXPECT_EQ(Drain(peer, 12), "cfg_prtl 2\r\n");  // Direct, the default protocol
  }
  static void StartItem(CLinkdialDlg& dlg, const char16_t* command) {
    dlg.m_queue.RemoveAll();
    RadioCommandItem item;
    item.kind = 2;
    item.command = command;
    item.expectedReply = u"\r\n";
    item.timeoutTicks = 4;
    dlg.m_queue.Add(item);
    dlg.m_queue.Add(item);  // something behind it, to see the queue move on
    dlg.m_queue.Next();
  }
};

// A reply cut at any byte, its halves delivered apart, is still read: the
// incomplete line waits for its CR.
TEST_F(LinkdialReplies, RepliesCutAtEveryByteAreStillRead) {
  struct Case {
    const char16_t* command;  // in progress; null: idle
    std::string reply;
    std::function<bool(CLinkdialDlg&)> read;
  };
  const std::vector<Case> cases = {
      {u"cfg_ch_n\r\n", "cfg_ch_n\r\n\r\ncurrent channel 3\r\n", [](CLinkdialDlg& d) { return d.channelIndex == 2; }},
      {u"cfg_ch_2\r\n", "cfg_ch_2\r\n\r\n2 442.5000\r\n", [](CLinkdialDlg& d) { return d.channelFrequency[1] == 442.5; }},
      {u"cfg_sern\r\n", "cfg_sern\r\n\r\nSN0042\r\n", [](CLinkdialDlg& d) { return d.serialNumber == u"SN0042"; }},
      {nullptr, "control\r\n\r\ninto config\r\n", [](CLinkdialDlg& d) { return d.m_queue.items.size() == 13; }},
  };
  WithDialog([&](CLinkdialDlg& dlg) {
    for (const Case& c : cases) {
      for (size_t cut = 1; cut < c.reply.size(); ++cut) {
        dlg.channelIndex = 0;
        dlg.channelFrequency[1] = 0;
        dlg.serialNumber.Empty();
        dlg.m_buffer.ClearBuffer();
        if (c.command) {
          StartItem(dlg, c.command);
        } else {
          dlg.m_queue.RemoveAll();
          dlg.m_queue.current.Reset();
        }
        Feed(dlg, c.reply.substr(0, cut));
        // A first half that already holds the whole line is read at once.
        if (c.reply.find('\r', c.reply.find("\r\n\r\n") + 4) >= cut) {
          EXPECT_FALSE(c.read(dlg)) << c.reply << " cut at " << cut;
        }
        Feed(dlg, c.reply.substr(cut));
        EXPECT_TRUE(c.read(dlg)) << c.reply << " cut at " << cut;
        if (c.command) {
          EXPECT_EQ(dlg.m_queue.items.size(), 0u) << "the queue moves on";
        }
      }
    }
  });
}

TEST_F(LinkdialReplies, FramingNulGarbageAndStart) {
  const int peer = pair_.OpenPeer();
  ASSERT_GE(peer, 0);
  WithDialog([&](CLinkdialDlg& dlg) {
    OpenPort(dlg);
    // A NUL first byte: "control" without CR LF, and the buffer is dropped.
    Feed(dlg, std::string("\0\r\nabc\r\n", 8));
    EXPECT_EQ(Drain(peer, 7), "control");
    EXPECT_EQ(dlg.m_buffer.GetBufferLen(), 0u);

    // More than 3000 bytes with no CR are dropped, in pieces as they come.
    Feed(dlg, "\r\n" + std::string(1500, 'g'));
    EXPECT_GT(dlg.m_buffer.GetBufferLen(), 1000u);
    Feed(dlg, std::string(1501, 'g'));
    EXPECT_EQ(dlg.m_buffer.GetBufferLen(), 0u);

    // "start" anywhere in a line: "control" again.
    Feed(dlg, "radio start\r");
    EXPECT_EQ(Drain(peer, 9), "control\r\n");

    // With a command in progress, bytes before CR LF CR go one by one...
    StartItem(dlg, u"cfg_firm\r\n");
    Drain(peer, 10);
    Feed(dlg, "xx\r\nFW1\r");
    EXPECT_TRUE(dlg.firmware.IsEmpty());
    Feed(dlg, "\r\n\r\nFW2\r");
    EXPECT_EQ(dlg.firmware, CString(u"FW2"));
    EXPECT_EQ(dlg.band, CString(u"410-470MHZ"));
    // ...unless the held text holds "start".
    StartItem(dlg, u"cfg_hard\r\n");
    Drain(peer, 20);  // the item after "cfg_firm", and this one
    Feed(dlg, "xxstart\r");
    EXPECT_EQ(Drain(peer, 9), "control\r\n");
  });
}

TEST_F(LinkdialReplies, WriteTimeOutsShowFailureTextsTickByTick) {
  const int peer = pair_.OpenPeer();
  ASSERT_GE(peer, 0);
  pt::MessageBoxRecorder boxes;
  WithDialog([&](CLinkdialDlg& dlg) {
    StartDefaultWrite(dlg, peer);
    Tick(dlg, 4);
    EXPECT_TRUE(StatusRows(dlg).empty());
    Tick(dlg, 1);  // the fifth tick after the send
    ASSERT_EQ(StatusRows(dlg).size(), 1u);
    EXPECT_EQ(StatusRows(dlg)[0], CString(u"设置通讯协议失败！"));
    EXPECT_EQ(Drain(peer, 12), "cfg_ch_n 1\r\n");
    Tick(dlg, 50);
    const std::vector<CString> rows = StatusRows(dlg);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[1], CString(u"设置当前通道失败！"));
    EXPECT_EQ(rows[2], CString(u"设置波特率失败！"));
    EXPECT_EQ(rows[3], CString(u"设置通道1频率失败！"));
    EXPECT_EQ(rows[10], CString(u"设置通道8频率失败！"));
    EXPECT_FALSE(dlg.m_queue.IsBusy());

    // A read item that never gets its reply adds an empty line.
    dlg.QueueReadSequence();
    Tick(dlg, 5);
    ASSERT_EQ(StatusRows(dlg).size(), 12u);
    EXPECT_TRUE(StatusRows(dlg)[11].IsEmpty());
    EXPECT_EQ(dlg.m_queue.current.command, CString(u"cfg_prtl\r\n"));

    // Write while the read runs: the write items go behind the pending read
    // items, and the read item in progress is abandoned.
    pt::Click(&dlg, 1017);
    EXPECT_EQ(dlg.m_queue.current.command, CString(u"cfg_ch_1\r\n"));
    EXPECT_EQ(dlg.m_queue.items.size(), 11u + 11u);
    EXPECT_EQ(dlg.m_queue.items.back().command, CString(u"cfg_ch_8 448.00000\r\n"));
    EXPECT_TRUE(boxes.Shown().empty());
  });
}

// "exit config" is the last line the radio gets: neither the reply to the
// command in progress nor its time-out sends a queued command behind it.
TEST_F(LinkdialReplies, NothingFollowsExitConfig) {
  const int peer = pair_.OpenPeer();
  ASSERT_GE(peer, 0);
  pt::MessageBoxRecorder boxes;
  WithDialog([&](CLinkdialDlg& dlg) {
    StartDefaultWrite(dlg, peer);
    pt::Click(&dlg, 1018);
    EXPECT_FALSE(dlg.m_queue.IsBusy());
    Feed(dlg, "cfg_prtl 2\r\n\r\nOK\r\n");
    Tick(dlg, 10);
    EXPECT_EQ(Drain(peer, 14, 150), "exit config\r\n");
  });
}

TEST_F(LinkdialReplies, WriteChecksRangeAndBaud) {
  const int peer = pair_.OpenPeer();
  ASSERT_GE(peer, 0);
  pt::MessageBoxRecorder boxes;
  WithDialog([&](CLinkdialDlg& dlg) {
    pt::Click(&dlg, 1019);
    // The port is closed: the status window opens, nothing is sent.
    pt::Click(&dlg, 1017);
    EXPECT_TRUE(dlg.m_pCmdTip);
    OpenPort(dlg);
    const struct {
      const char16_t* text;
      bool accepted;
    } cases[] = {{u"409.99", false}, {u"410", true}, {u"470.0", true}, {u"470.01", false}};
    for (const auto& c : cases) {
      boxes.Clear();
      dlg.m_queue.RemoveAll();
      dlg.m_queue.current.Reset();
      pt::TypeText(&dlg, 1005, c.text);
      pt::Click(&dlg, 1017);
      if (c.accepted) {
        EXPECT_TRUE(boxes.Shown().empty()) << CString(c.text).ToUtf8();
        EXPECT_EQ(Drain(peer, 12).substr(0, 8), "cfg_prtl");
      } else {
        ASSERT_EQ(boxes.Texts(), std::vector<CString>{u"Channel frequency range of 410-470."});
        EXPECT_EQ(Drain(peer, 1, 150), "");
      }
    }
    boxes.Clear();
    pt::TypeText(&dlg, 1005, u"443");
    pt::TypeText(&dlg, 1024, u"");
    pt::Click(&dlg, 1017);
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{u"波特率不能为空！"});
  });
}

TEST_F(LinkdialReplies, PortTextDefaultsAndOpenFailure) {
  pt::MessageBoxRecorder boxes;
  WithDialog([&](CLinkdialDlg& dlg) {
    dlg.firmware = u"FW";
    dlg.UpdateData(FALSE);
    pt::Click(&dlg, 1019);
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(dlg.channelFrequency[i], 441.0 + i);
    EXPECT_EQ(dlg.firmware, CString(u"FW"));
    EXPECT_EQ(dlg.radioBaud, CString(u"9600"));

    setenv("SUITE_PORT_COM5", "/dev/null", 1);
    pt::TypeText(&dlg, 1002, u"5");  // three characters or fewer: read whole
    pt::Click(&dlg, 1000);
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{u"打开端口失败！"});
    EXPECT_EQ(pt::ControlText(&dlg, 1000), CString(u"打开串口"));
    EXPECT_TRUE(dlg.GetDlgItem(1002)->IsWindowEnabled());
    setenv("SUITE_PORT_COM5", pair_.PortDevice().c_str(), 1);
    pt::Click(&dlg, 1000);
    EXPECT_TRUE(dlg.m_port.IsOpen());
    EXPECT_EQ(dlg.m_port.m_nPort, 5u);
    EXPECT_EQ(pt::ControlText(&dlg, 1000), CString(u"关闭串口"));
    pt::Click(&dlg, 1000);
    EXPECT_FALSE(dlg.m_port.IsOpen());
    EXPECT_TRUE(dlg.GetDlgItem(1001)->IsWindowEnabled());
  });
}

}  // namespace
