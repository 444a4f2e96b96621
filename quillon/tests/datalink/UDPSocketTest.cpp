// The service socket on loopback: delivery on the window's thread, sizes at
// the edges, create and close, and a real exchange with the loopback service.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/AngleText.h"
#include "support/UdpCorsService.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "platform/Message.h"
#include "platform/Thread.h"
#include "platform/testing/Pump.h"

namespace {

using platform::testing::PumpUntil;

// A message number private to these tests, on which the socket notifies the window of each
// datagram.
constexpr UINT kMessage = WM_USER + 910;

// What the window saw: each datagram's bytes and the thread that handled it.
struct Received {
  std::vector<std::string> datagrams;
  std::vector<DWORD> threads;
};

class UDPSocketTest : public ::testing::Test {
 protected:
  UDPSocketTest()
      : window([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          if (message != kMessage) return 0;
          got.datagrams.emplace_back(reinterpret_cast<const char*>(wParam), static_cast<size_t>(lParam));
          got.threads.push_back(GetCurrentThreadId());
          return 0;
        }) {}

  // A second socket that sends to the one under test.
  void SendTo(CUDPSocket& target, const std::string& bytes) {
    // The sender is created on first use and reused for the later sends of the same test.
    if (!sender.IsCreated()) {
      ASSERT_TRUE(sender.Create());
    }
    // The target's port is read on each send, since a re-created target can have a new port.
    sender.SetRemote(_T("127.0.0.1"), target.GetLocalPort());
    sender.SendData(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
  }

  Received got;
  platform::MessageWindow window;
  CUDPSocket sender;
};

TEST_F(UDPSocketTest, DatagramsUpToTheLimitArriveOnTheWindowThread) {
  CUDPSocket socket;
  EXPECT_FALSE(socket.IsCreated());
  socket.SetNotify(window, kMessage);
  ASSERT_TRUE(socket.Create());
  EXPECT_TRUE(socket.IsCreated());
  // A second Create on a created socket returns false and keeps the same socket, as the port check
  // at the end shows.
  EXPECT_FALSE(socket.Create());  // the second create changes nothing
  EXPECT_TRUE(socket.IsCreated());
  const int port = socket.GetLocalPort();
  ASSERT_GT(port, 0);

  const std::string full(1024, 'F');
  SendTo(socket, full);
  SendTo(socket, std::string(1025, 'L'));  // longer than a datagram may be: dropped
  SendTo(socket, std::string());
  SendTo(socket, "end");
  // Pumps the test thread's messages, up to 5000, until three datagrams are seen.
  ASSERT_TRUE(PumpUntil([&] { return got.datagrams.size() >= 3; }, 5000));
  // Exactly three arrive, in send order: the 1024 bytes, the empty one and "end", without the
  // 1025-byte one.
  ASSERT_EQ(got.datagrams.size(), 3u);
  EXPECT_EQ(got.datagrams[0], full);
  EXPECT_EQ(got.datagrams[1], "");
  EXPECT_EQ(got.datagrams[2], "end");
  // Each handler call ran on the thread that created the window, the one running the test.
  for (DWORD t : got.threads) EXPECT_EQ(t, GetCurrentThreadId());
  EXPECT_EQ(socket.GetLocalPort(), port);
}

TEST_F(UDPSocketTest, CloseEndsDeliveryAndCreateMakesANewSocket) {
  CUDPSocket socket;
  socket.SetNotify(window, kMessage);
  ASSERT_TRUE(socket.Create());
  // OnClose(1) closes the socket: it is no longer created and its port reads 0.
  socket.OnClose(1);
  EXPECT_FALSE(socket.IsCreated());
  EXPECT_EQ(socket.GetLocalPort(), 0);
  EXPECT_TRUE(socket.SendData(reinterpret_cast<const BYTE*>("x"), 1));  // nothing to send through
  // Create after a close opens a new socket that receives again through the same notify window.
  ASSERT_TRUE(socket.Create());
  SendTo(socket, "again");
  ASSERT_TRUE(PumpUntil([&] { return !got.datagrams.empty(); }, 5000));
  EXPECT_EQ(got.datagrams[0], "again");
  socket.OnClose(1);
  socket.OnClose(1);  // a second close is harmless
}

// A worker sends while the window's thread closes the socket: no send may
// meet a closed or reused socket, and the close never waits forever.
TEST_F(UDPSocketTest, SendsFromAWorkerMeetTheCloseSafely) {
  // A silent service, so no replies come back while the sockets are opened and closed.
  UdpCorsService service({"--silent"});
  ASSERT_TRUE(service.Ready());
  CUDPSocket socket;
  socket.SetNotify(window, kMessage);
  socket.SetRemote(_T("127.0.0.1"), service.Port());
  CUDPCorsClient client;
  client.SetAccount(_T("worker"), _T("pw"));
  const std::string frame = client.BuildListRequest();
  // Twenty rounds of create, a worker sending up to 50 list frames, and a close on this thread
  // while it sends.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(socket.Create());
    std::atomic<bool> stop{false};
    std::thread worker([&] {
      for (int i = 0; i < 50 && !stop; ++i) socket.SendData(reinterpret_cast<const BYTE*>(frame.data()), static_cast<int>(frame.size()));
    });
    socket.OnClose(1);
    // Set only after the close, so the worker may send across it; join then waits for the worker
    // to end.
    stop = true;
    worker.join();
  }
  // Passes if no round crashes or hangs.
  SUCCEED();
}

TEST_F(UDPSocketTest, LoginReachesTheServiceAndItsReplyIsDecoded) {
  UdpCorsService service({"--login-code", "1", "--list", "Zone 3=17", "--list", "Local=18"});
  ASSERT_TRUE(service.Ready());
  CUDPCorsClient client;
  CUDPSocket socket;
  // Each delivered datagram goes straight to the client's decoder.
  window.SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kMessage) client.Receive(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
    return 0;
  });
  socket.SetNotify(window, kMessage);
  socket.SetRemote(_T("localhost"), service.Port());  // a name, resolved by the send
  ASSERT_TRUE(socket.Create());
  const std::string user(60, 'n');
  client.SetAccount(CString(user.c_str()), _T("secret"));
  // Reset so the pump below ends only once a login reply was decoded.
  client.m_Account.Result = -1;
  std::string login = client.BuildLoginRequest();
  socket.SendData(reinterpret_cast<const BYTE*>(login.data()), static_cast<int>(login.size()));
  ASSERT_TRUE(PumpUntil([&] { return client.m_Account.Result != -1; }, 5000)) << service.Log();
  // The service logs the request type, user, password and the request's size, here 18 + 60 + 6 =
  // 84 bytes.
  EXPECT_TRUE(service.Logged("req 1 user=" + user + " password=secret len=" + std::to_string(login.size())));
  // The account fields decoded from the service's login reply.
  EXPECT_EQ(client.m_Account.UsedCount, 12);
  EXPECT_EQ(client.m_Account.TotalCount, 100);
  EXPECT_EQ(client.m_Account.ValidUntil, CString(_T("2027-3-9")));

  std::string list = client.BuildListRequest();
  socket.SendData(reinterpret_cast<const BYTE*>(list.data()), static_cast<int>(list.size()));
  // The list reply replaces the parameters with the two sets given on the service's command line.
  ASSERT_TRUE(PumpUntil([&] { return client.m_Parameters.GetSize() == 2; }, 5000)) << service.Log();
  EXPECT_EQ(client.m_Parameters.GetAt(0).text, CString(_T("Zone 3")));
  EXPECT_EQ(client.m_Parameters.GetAt(1).value, 18);
}

TEST_F(UDPSocketTest, ConversionRequestsCarryRadiansOrPlaneValuesUnchanged) {
  // The service is started with this grid point for its conversion replies.
  UdpCorsService service({"--grid", "3400000.5,500000.25,12.5"});
  ASSERT_TRUE(service.Ready());
  CUDPCorsClient client;
  CUDPSocket socket;
  window.SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kMessage) client.Receive(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
    return 0;
  });
  socket.SetNotify(window, kMessage);
  socket.SetRemote(_T("127.0.0.1"), service.Port());
  ASSERT_TRUE(socket.Create());
  client.SetAccount(_T("u"), _T("p"));
  // The set id goes out in the request and shows in the service's line as id=17.
  client.m_ParameterId = 17;
  const std::string forward = client.BuildCoordinateRequest(30.5960, 120.30, 45.5);
  socket.SendData(reinterpret_cast<const BYTE*>(forward.data()), static_cast<int>(forward.size()));
  // The reply flag rises once the conversion reply is decoded.
  ASSERT_TRUE(PumpUntil([&] { return client.GetReplyFlag() == 1; }, 5000)) << service.Log();
  const auto conv = service.Lines("conv ");
  ASSERT_EQ(conv.size(), 1u);
  // The packed angles go out as the shared reader's radians, bit for bit:
  // 31° (59′60″ carried) and 120.5°.
  const double a = ConvertAngleDMS(30.5960, TRUE), b = ConvertAngleDMS(120.30, TRUE);
  EXPECT_NEAR(a, 31.0 * 0.017453292519943295, 1e-15);
  EXPECT_NEAR(b, 120.5 * 0.017453292519943295, 1e-15);
  char expected[256];
  // %.17g prints each double so that it reads back to the same bits, so a matching line means the
  // radians went out unchanged.
  std::snprintf(expected, sizeof expected, "conv four=4 layout=%d ones=1,1 mode=0 id=17 a=%.17g b=%.17g h=45.5",
                CUDPCorsClient::kConversionLayout, a, b);
  EXPECT_EQ(conv[0], expected);
  const UDPCorsCoordinateResult result = client.GetResult();
  EXPECT_EQ(result.Valid, 1);
  EXPECT_EQ(result.Grid.x, 3400000.5);
  EXPECT_EQ(result.Grid.y, 500000.25);
  EXPECT_EQ(result.Grid.h, 12.5);

  client.SetReplyFlag(0);
  // The reverse request sends the plane coordinates as given, with mode 1.
  const std::string reverse = client.BuildReverseCoordinateRequest(3400000.6789, 500000.9999, 7.25);
  socket.SendData(reinterpret_cast<const BYTE*>(reverse.data()), static_cast<int>(reverse.size()));
  ASSERT_TRUE(PumpUntil([&] { return client.GetReplyFlag() == 1; }, 5000));
  ASSERT_EQ(service.Lines("conv ").size(), 2u);
  std::snprintf(expected, sizeof expected, "conv four=4 layout=%d ones=1,1 mode=1 id=17 a=%.17g b=%.17g h=7.25",
                CUDPCorsClient::kConversionLayout, 3400000.6789, 500000.9999);
  EXPECT_EQ(service.Lines("conv ")[1], expected);
}

}  // namespace
