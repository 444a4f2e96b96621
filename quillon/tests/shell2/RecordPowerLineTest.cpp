// A point stored in power-line survey through the record command: the store
// dialog names it, its power-line row shares the point's transaction (and is
// undone with it), and the row's statement stays off the receiver.
#include <gtest/gtest.h>

#include "RecordSupport.h"
#include "design/LineLibrary.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordElectricSavePtSW.h"
#include "stakeout/StakeoutTask_Line.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

class RecordPowerLineTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    rectest::RecordTest::SetUp();
    DataOption option = frame_->m_Project.GetDataOption();
    option.Mode = 1;
    option.Mode_Sub = 1;  // Siwei
    frame_->m_Project.SetDataOption(option);
    frame_->m_nWorkType = WORK_ELECTRIC_SURVEY;
    LineLibraryItem line;
    line.Name = u"L1";
    line.Start = xyhCoord{990.0, 1990.0, 30.0};
    line.End = xyhCoord{1010.0, 1990.0, 30.0};
    line.StartPointName = u"J1";
    line.EndPointName = u"J2";
    frame_->m_ElectricLine.SetTarget(line);
    frame_->m_CurrentPosition = rectest::Fix(1000.0, 2000.0, 30.0);
    frame_->m_ElectricLine.UpdatePosition(frame_->m_CurrentPosition);
  }
  // Answers the Siwei store dialog with a name.
  void NameNextPoint(const char16_t* name) {
    const CString text(name);
    uitest::OnNextDialog<CRecordElectricSavePtSW>([text](CRecordElectricSavePtSW& d) {
      d.GetDlgItem(1016)->SetWindowText(text);
      uitest::Click(&d, IDOK);
    });
  }
};

TEST_F(RecordPowerLineTest, SiweiPointStoresItsRowWithThePoint) {
  OpenReceiver();
  NameNextPoint(u"sw1");
  MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(2));
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  ASSERT_TRUE(uitest::PumpUntil([&] { return WriteTextLines().size() >= 3; }, 5000));
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select p.NAME, s.Name, p.CoordinateType, p.NetConvertType from Point p join Electric_Data_SW s "
                "on s.GPS_ID=p.GPSID;"),
            "sw1|sw1|0|-1\n");
  EXPECT_EQ(Sql("select WorkMode, Target from Stakeout;"), "16|L1\n");
  // The continuous state is not touched, and only the point's own rows
  // reach the receiver.
  EXPECT_EQ(frame_->m_nContinuousState, 0);
  const auto lines = WriteTextLines();
  EXPECT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Electric_Data_SW"), std::string::npos) << line;
}

TEST_F(RecordPowerLineTest, FailedPointInsertUndoesThePowerLineRow) {
  OpenReceiver();
  AlterDataFile("create trigger refuse before insert on Stakeout begin select raise(abort, 'refused'); end;");
  NameNextPoint(u"sw1");
  MessageBoxRecorder boxes;
  EXPECT_FALSE(frame_->RecordPoint(2));
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"保存坐标错误，请检查！"));
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select (select count(*) from Point) + (select count(*) from Electric_Data_SW) + "
                "(select count(*) from GPSCoordinate);"),
            "0\n");
  EXPECT_TRUE(WriteTextLines().empty());
}

}  // namespace
