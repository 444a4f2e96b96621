// A point stored in power-line survey through the record command: the store
// dialog names it, its power-line row shares the point's transaction (and is
// undone with it), and the row's statement stays off the receiver.
#include <gtest/gtest.h>

#include "RecordSupport.h"
#include "design/LineLibrary.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "record/RecordElectricSavePtSW.h"
#include "record/RecordPositionDlg.h"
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

// The first topographic point of an empty data file in power-line survey:
// the recording dialog hides the name, proposes none (no point before it)
// and takes its OK. In the Daoheng form its store dialog names the point and
// the row is stored with it; with no power-line form the naming rule gives
// the name, as for a quick point.
TEST_F(RecordPowerLineTest, FirstTopographicPointIsNamedAfterTheRecordingDialog) {
  struct Case {
    const char* what;
    int modeSub;
    const char* rows;  // name, type and the power-line row of the stored point
  };
  const Case cases[] = {
      {"Daoheng", 0, "Z7|1|Z7|1|J1|J2|0\n"},
      {"no power-line form", 2, "Pt1|1|||||0\n"},
  };
  Config_Antenna pole;
  pole.MeasureHeight = 1.8;
  frame_->m_GPSConfig.SetAntenna(pole);
  OpenReceiver();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlterDataFile(
        "delete from Point; delete from GPSCoordinate; delete from Stakeout; delete from GPSBackup; "
        "delete from Electric_Data_DH;");
    DataOption option = frame_->m_Project.GetDataOption();
    option.Mode_Sub = c.modeSub;
    frame_->m_Project.SetDataOption(option);
    bool nameHidden = false, recorded = false, named = false;
    CString proposed = u"?";
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      nameHidden = !d.GetDlgItem(1006)->IsWindowVisible() && !d.GetDlgItem(1044)->IsWindowVisible();
      d.UpdateData(TRUE);
      proposed = d.m_strName;
      if (c.modeSub == 0)
        uitest::OnNextDialog<CRecordElectricSavePtDHDlg>([&](CRecordElectricSavePtDHDlg& dh) {
          named = true;
          uitest::ChooseCombo(&dh, 1015, CRecordElectricSavePtDHDlg::kZStake);
          dh.GetDlgItem(1016)->SetWindowText(u"Z7");
          uitest::Click(&dh, IDOK);
        });
      uitest::Click(&d, IDOK);
      recorded = !d.GetSafeHwnd() || !d.IsWindowVisible();
      // A dialog that refused its OK would hold the test.
      if (!recorded) d.EndDialog(IDCANCEL);
    });
    MessageBoxRecorder boxes;
    const BOOL stored = frame_->RecordPoint(0);
    EXPECT_TRUE(nameHidden);
    EXPECT_EQ(proposed, CString()) << "no point to name it after";
    for (const CString& text : boxes.Texts()) ADD_FAILURE() << text.ToUtf8();
    EXPECT_TRUE(recorded) << "the recording dialog refused its OK";
    EXPECT_EQ(named, c.modeSub == 0);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
    const CString path = frame_->m_PointManage.GetFilePath();
    frame_->m_PointManage.Close();
    EXPECT_EQ(Sql("select p.NAME, p.PointType, d.Name, d.Type, d.StartJ, d.EndJ, g.RecordMode from Point p "
                  "left join Electric_Data_DH d on d.GPS_ID=p.GPSID join GPSCoordinate g on g.ID=p.GPSID;"),
              c.rows);
    EXPECT_EQ(Sql("select WorkMode, Target from Stakeout;"), "16|L1\n");
    EXPECT_EQ(Sql("select count(*) from Electric_Data_SW;"), "0\n");
    ASSERT_TRUE(frame_->m_PointManage.Open(path));
  }
}

}  // namespace
