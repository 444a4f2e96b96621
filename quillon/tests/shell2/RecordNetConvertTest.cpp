// A survey with a parameter set of the UDP correction service in use (校正 →
// 网络转换 → 启用参数): the frame asks the loopback service for every fix's
// grid through its own socket, the scripted receiver's seconds coming one
// read at a time. While the service answers, a quick point stores the
// service's grid with NetConvertType 1. When it falls silent or answers badly
// (a wrong check byte, a frame cut short, a reply of another type, a reply
// without its frame start), about two seconds later the fixes hold no answer
// of the service's: the readout says the service does not answer, the
// epochs are not averaged, and every point kind is refused with its message
// before any dialog; once it answers again storing resumes. The rows are read
// back with the sqlite3 shell: each holds the service's grid and says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RecordSupport.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "geodesy_support/Peers.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "record/PositionSmooth.h"
#include "record/RecordPositionDlg.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "support/UdpCorsService.h"
#include "support/UiHarness.h"

namespace record_net_convert {

using platform::testing::MessageBoxRecorder;
using rectest::NoDialog;

// The service's grid, far from the project's own projection of the fixes.
constexpr const char* kServiceGrid = "6651537.220403,512345.678901,88.125";
constexpr double kNorth = 6651537.220403, kEast = 512345.678901, kHeight = 88.125;

class RecordNetConvertTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    if (HasFatalFailure()) return;
    frame_->m_nWorkType = WORK_POINT_SURVEY;
    service_ = std::make_unique<UdpCorsService>(std::vector<std::string>{"--grid", kServiceGrid});
    ASSERT_TRUE(service_->Ready());
    // The frame's window for the datagrams, as the service dialog sets it up.
    relay_ = std::make_unique<platform::MessageWindow>([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      return message == WM_UDP_CORS_DATA ? frame_->OnUdpCorsData(wParam, lParam) : 0;
    });
    frame_->m_UDPSocket.SetNotify(*relay_, WM_UDP_CORS_DATA);
    frame_->m_UDPSocket.SetRemote(_T("127.0.0.1"), service_->Port());
    ASSERT_TRUE(frame_->m_UDPSocket.Create());
    frame_->m_UDPCorsClient.SetAccount(u"surveyor", u"secret");
    frame_->m_UDPCorsClient.m_ParameterId = 18;
    frame_->m_bUdpCoordinateService = TRUE;
    OpenReceiver({"--duration", "120"});
    OpenPeer();
  }
  void TearDown() override {
    if (frame_) frame_->m_UDPSocket.OnClose(1);
    RecordTest::TearDown();
  }

  // The receiver's next second, taken in by the frame; its request has
  // reached the service.
  void NextEpoch() {
    const std::time_t t = first_ + seconds_++;
    const std::string clock = rectest::ClockField(t) + ".00";
    const size_t asked = service_->Lines("conv ").size();
    PeerRead(rectest::Rmc(clock, "A", "0.02,0.0", rectest::DateField(t)) + rectest::Gga(clock) + rectest::Gsa(), true);
    ASSERT_TRUE(uitest::PumpUntil([&] { return service_->Lines("conv ").size() > asked; }, 5000)) << service_->Log();
  }
  // Seconds until the newest fix holds the service's grid, or no longer
  // does; the last answer grows stale on the service's time, not the
  // receiver's.
  void EpochsUntil(bool answered) {
    for (int i = 0; i < 40; ++i) {
      ASSERT_NO_FATAL_FAILURE(NextEpoch());
      const xyhCoord grid = frame_->m_CurrentPosition.Grid;
      if ((grid.x == kNorth && grid.y == kEast && grid.h == kHeight) == answered) return;
      UDPCorsCoordinateResult fresh;
      uitest::PumpUntil([&] { return !frame_->m_UDPCorsClient.GetResultIfFresh(2000, fresh); }, 300);
    }
    FAIL() << "no fix " << (answered ? "with" : "without") << " the service's grid in 40 seconds: " << service_->Log();
  }
  // 记录 → 快速点 stored with the service's grid; its rows as the frame holds them.
  void StoreQuickPoint() {
    const CGPSPositionData fix = frame_->m_CurrentPosition;
    EXPECT_EQ(FixNetGrid(fix), kNetGridService);
    EXPECT_NE(frame_->m_StatusText[PositionStatusText::GridNorth], CString(kNetGridMissingText));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
    PointData last;
    ASSERT_TRUE(frame_->m_PointManage.GetLastPoint(last, POINTTYPE_SURVEY));
    char row[512];
    std::snprintf(row, sizeof row, "%d|%s||%.9f|%.9f|%.6f|%.6f|%.6f|%.6f|1|1|0|%s|0|1\n", last.ID,
                  last.NAME.ToUtf8().c_str(), fix.CorrectedPosition.B, fix.CorrectedPosition.L,
                  fix.CorrectedPosition.H, kNorth, kEast, kHeight,
                  CPointManage::GPSRowID(fix.UTCDate, fix.UTCTime).ToUtf8().c_str());
    rows_ += row;
  }

  std::unique_ptr<UdpCorsService> service_;
  std::unique_ptr<platform::MessageWindow> relay_;
  const std::time_t first_ = rectest::Utc(2026, 12, 13, 2, 20, 0);
  int seconds_ = 0;
  std::string rows_;
};

TEST_F(RecordNetConvertTest, OnlyTheServicesGridIsStoredAsConverted) {
  GEO_REQUIRE_PEER("sqlite3");
  ASSERT_NO_FATAL_FAILURE(EpochsUntil(true));
  ASSERT_NO_FATAL_FAILURE(StoreQuickPoint());

  for (const char* kind : {"silent", "badsum", "short", "wrongtype", "nostart"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(service_->Control(std::string("mode ") + kind));
    ASSERT_NO_FATAL_FAILURE(EpochsUntil(false));
    EXPECT_EQ(FixNetGrid(frame_->m_CurrentPosition), kNetGridMissing);
    if (std::string(kind) != "silent")
      EXPECT_FALSE(service_->Lines(std::string("sent ") + kind).empty()) << "the service did not answer";
    // The readout: no grid of the program's own in the service's place.
    EXPECT_EQ(frame_->m_StatusText[PositionStatusText::GridNorth], CString(kNetGridMissingText));
    EXPECT_EQ(frame_->m_StatusText[PositionStatusText::GridEast], CString(u"?"));
    EXPECT_EQ(frame_->m_StatusText[PositionStatusText::GridHeight], CString(u"?"));
    // Such an epoch is averaged no more than one without a position.
    CPositionSmooth smooth;
    smooth.SetStoreCondition(rectest::LooseCondition());
    EXPECT_FALSE(smooth.AddPosition(frame_->m_CurrentPosition, 0));
    EXPECT_EQ(smooth.GetLimitMessage(), CString(kNetGridMissingText));
    // Every kind refused with the message, before any dialog.
    for (int pointKind : {0, 1, 2}) {
      MessageBoxRecorder boxes;
      NoDialog<CRecordPositionDlg> none;
      EXPECT_FALSE(frame_->RecordPoint(pointKind)) << pointKind;
      EXPECT_EQ(none.Opened(), 0) << "the recording dialog opened for kind " << pointKind;
      EXPECT_EQ(boxes.Texts(), std::vector<CString>{CString(u"网络转换无应答，不能保存数据！")}) << pointKind;
    }
    // Answering again, it is stored again.
    ASSERT_TRUE(service_->Control("mode answer"));
    ASSERT_NO_FATAL_FAILURE(EpochsUntil(true));
  }
  ASSERT_NO_FATAL_FAILURE(StoreQuickPoint());

  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select ID, NAME, CODE, printf('%.9f|%.9f|%.6f|%.6f|%.6f|%.6f', Latitude, Longitude, Altitude, North, "
                "East, Height), CoordinateType, PointType, DeleteSign, GPSID, EntityID, NetConvertType from Point "
                "order by ID;"),
            rows_);
  EXPECT_EQ(Sql("select count(*) from GPSCoordinate;"), "2\n");
}

}  // namespace record_net_convert
