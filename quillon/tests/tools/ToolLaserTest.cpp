// The one-point offset tool as the frame's range finder data window:
// readings sent through the window layer's SendMessage (kinds 2 and 3, and
// dropped while no range finder is in use), the state texts, the data
// window handed back on closing, and a stored result read back with
// Python's sqlite3.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "shell/FrameMessages.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

CString ToolLaserText(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

class LaserTool : public tooltest::FrameWithDataFile {
 protected:
  LaserTool() : FrameWithDataFile("LaserTool") {}
  void UseRanger(int use) {
    LaserRangerPar par = frame_.m_LaserRangerConfig.GetLaserRangerPar();
    par.IsUse = use;
    frame_.m_LaserRangerConfig.SetLaserRangerPar(par);
  }
  // A reading as the frame hands it on: a record that lives only for the call.
  LRESULT Send(double distance, double azimuth, int kind) {
    LaserRangerData data;
    data.HorizontalDistance = distance;
    data.Azimuth = azimuth;
    data.Height = 1.5;
    const LRESULT r = ::SendMessage(frame_.m_hWndLaserData, WM_LASER_RANGE_DATA, reinterpret_cast<WPARAM>(&data), kind);
    data = LaserRangerData();  // what the dialog keeps must be its own copy
    return r;
  }
};

TEST_F(LaserTool, ReadingsFillAngleAndDistance) {
  for (const auto& screen : {std::make_pair(480, 640), std::make_pair(240, 320)}) {
    uitest::EnsureApp(screen.first, screen.second);
    UseRanger(0);
    const HWND before = reinterpret_cast<HWND>(0x1234);  // a feature dialog that takes readings itself
    frame_.m_hWndLaserData = before;
    MessageBoxRecorder boxes;
    CToolCalculateOffset1PtDirectionDistanceDlg dlg;
    uitest::RunModal(dlg, [&] {
      EXPECT_EQ(dlg.GetSafeHwnd(), frame_.m_hWndLaserData);
      EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
      EXPECT_EQ(CString(u"不使用测距仪"), ToolLaserText(&dlg, 1019));
      EXPECT_EQ(0, Send(12.3456, 45.5, LASER_READING_HV));  // not in use: dropped
      EXPECT_EQ(CString(u""), ToolLaserText(&dlg, 1125));
      UseRanger(1);
      uitest::Click(&dlg, 1050);  // the frame's settings; the port stays closed
      EXPECT_EQ(CString(u"测距仪断开"), ToolLaserText(&dlg, 1019));
      EXPECT_EQ(0, Send(12.3456, 45.5, LASER_READING_HV));
      EXPECT_EQ(CString(u"12.346m"), ToolLaserText(&dlg, 1125));
      EXPECT_EQ(CString(u"45.3000000000"), ToolLaserText(&dlg, 1345));
      EXPECT_EQ(CString(u"获取水平向量"), ToolLaserText(&dlg, 1019));
      EXPECT_EQ(0, Send(99, 10, LASER_READING_HT));
      EXPECT_EQ(CString(u"获取高度数据"), ToolLaserText(&dlg, 1019));
      EXPECT_EQ(CString(u"12.346m"), ToolLaserText(&dlg, 1125));
      EXPECT_EQ(0, Send(99, 10, 7));  // another kind changes nothing
      EXPECT_EQ(CString(u"获取高度数据"), ToolLaserText(&dlg, 1019));
      uitest::Click(&dlg, IDOK);  // no A
      tooltest::EnterPoint(&dlg, 1117, u"A", 100, 200, 5);
      dlg.GetDlgItem(1345)->SetWindowText(u"90.0000");
      dlg.GetDlgItem(1125)->SetWindowText(u"10m");  // the unit letter is read past
      boxes.Answer(IDCANCEL);
      uitest::Click(&dlg, IDOK);
      EXPECT_EQ(CString(u"100.000"), ToolLaserText(&dlg, 1118));
      EXPECT_EQ(CString(u"210.000"), ToolLaserText(&dlg, 1119));
      EXPECT_EQ(CString(u"5.000"), ToolLaserText(&dlg, 1120));
      dlg.GetDlgItem(1345)->SetWindowText(u"180");
      uitest::Click(&dlg, IDOK);  // stored
      uitest::SaveScreenshot(&dlg, "30262_" + std::to_string(screen.first));
      dlg.GetDlgItem(1345)->SetWindowText(u" ");
      uitest::Click(&dlg, IDOK);
      dlg.GetDlgItem(1345)->SetWindowText(u"1");
      dlg.GetDlgItem(1125)->SetWindowText(u"");
      uitest::Click(&dlg, IDOK);
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(before, frame_.m_hWndLaserData);
    ASSERT_EQ(6u, boxes.Texts().size());
    EXPECT_EQ(CString(u"没有设置坐标点A，请检查！"), boxes.Texts()[0]);
    EXPECT_EQ(CString(u"存入坐标点库成功！"), boxes.Texts()[3]);
    EXPECT_EQ(CString(u"没有输入偏转角度，请检查！"), boxes.Texts()[4]);
    EXPECT_EQ(CString(u"没有输入长度，请检查！"), boxes.Texts()[5]);
  }
  uitest::UseScreen(480, 640);
  const std::string row = "A_1PtDirectionDistance,1PtDirectionDistance,4,0,90.0,200.0,5.0\n";
  EXPECT_EQ(row + row, Rows("NAME,CODE,PointType,CoordinateType,round(North,4),round(East,4),round(Height,4)"));
}

TEST_F(LaserTool, UsePointModeTakesTheMeasuredPoint) {
  uitest::EnsureApp();
  UseRanger(1);
  frame_.m_hWndLaserData = nullptr;
  MessageBoxRecorder boxes;
  CToolCalculateOffset1PtDirectionDistanceDlg dlg;
  dlg.m_bUsePointMode = TRUE;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    tooltest::EnterPoint(&dlg, 1117, u"S", 1000, 2000, 7);
    Send(50, 270, LASER_READING_HV);
    boxes.Answer(IDCANCEL);
    uitest::Click(&dlg, IDOK);
    EXPECT_EQ(CString(u"1950.000"), ToolLaserText(&dlg, 1119));  // filled before the question
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_NEAR(1000, dlg.m_dResultX, 1e-9);
  EXPECT_NEAR(1950, dlg.m_dResultY, 1e-9);
  EXPECT_EQ(7, dlg.m_dResultH);
  EXPECT_EQ(nullptr, frame_.m_hWndLaserData);
  EXPECT_EQ(CString(u"计算结果:\r\n坐标x:1000.0000\r\n坐标y:1950.0000\r\n坐标h:7.0000\r\n\r\n是否使用该点？"),
            boxes.Texts()[0]);
  EXPECT_EQ("", Rows("NAME"));
}

}  // namespace
