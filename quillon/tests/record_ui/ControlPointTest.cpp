// Control points: the one-second timer pumped by the test (one fix, then
// one tick), the waits and their texts, the receiver reset read on a pty
// behind the real command set, and the report checked by tidy and by a
// browser's parser against a recomputation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "RecordUiSupport.h"
#include "common/GeometryHelpers.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSConfig.h"
#include "record/ControlPointReport.h"
#include "record/RecordConfig.h"
#include "record/RecordPositionDlg.h"
#include "shell/FixFields.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;
using recui::Cell;
using recui::Fix;

class ControlPointTest : public recui::RecordUiTest {
 protected:
  void Prepare(CRecordPositionDlg& dlg, const StoreCondition& c) {
    dlg.m_Smooth.SetStoreCondition(c);
    dlg.m_Smooth.SetPointKind(1);
    dlg.m_LastFix = Fix(4, 1000.0, 2000.0, 50.0, 0.01, 0.02, 1, 0.0);
    dlg.m_Antenna.MeasureMode = 1;
    dlg.m_Antenna.MeasureHeight = 0.0;
    dlg.m_strName = u"K1";
  }
  // One second: the frame's fix, then the timer.
  void Second(CRecordPositionDlg& dlg, const CGPSPositionData& fix) {
    Send(fix);
    dlg.SendMessage(WM_TIMER, kControlTimer, 0);
  }
  static StoreCondition Defaults() { return CRecordConfig().GetStoreCondition_Control(); }
};

TEST_P(ControlPointTest, FirstSampleFifteenSecondsAfterTheFirstFixAndADipCostsAnotherDelay) {
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  Prepare(dlg, Defaults());
  dlg.m_LastFix = Fix(5, 1000.0, 2000.0, 50.0);  // the command was given on a float solution
  std::vector<int> sampleTicks;
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(kControlTimer);  // the test is the clock
    CString last;
    for (int t = 1; t <= 41; ++t) {
      const int quality = t <= 3 ? 5 : t == 23 ? 5 : 4;
      Second(dlg, Fix(quality, 1000.0 + 0.001 * t, 2000.0, 50.0));
      if (t == 21) {
        // The round's running mean (samples of seconds 19 and 21) stands in
        // the coordinate rows until the next fix is shown.
        EXPECT_EQ(Cell(dlg.m_ListPosition, 0), CString(u"1000.0200"));
        EXPECT_EQ(Cell(dlg.m_ListPosition, 1), CString(u"2000.0000"));
        EXPECT_NE(Cell(dlg.m_ListPosition, 3).Find(u"30."), -1);  // latitude row keeps its angle
      }
      const CString row0 = Cell(dlg.m_ListQuality, 0);
      if (row0 != last && row0.Find(u"次数") == 0) sampleTicks.push_back(t);
      last = row0;
      if (t == 5) {
        EXPECT_EQ(Cell(dlg.m_ListQuality, 1), CString(u"固定解延迟等待..14"));
      }
      if (t == 20) {
        EXPECT_EQ(Cell(dlg.m_ListQuality, 1), CString(u"间隔等待..1"));
      }
    }
    uitest::SaveScreenshot(&dlg, "record_position_30187_control_" + recui::ScreenName(GetParam().first));
    dlg.EndDialog(IDCANCEL);
  });
  // The first fixed solution at second 4, the first sample 15 s later, then
  // one every 2 s until the dip at 23; fixed again at 24, sampling resumes
  // after another 15 s.
  EXPECT_EQ(sampleTicks, (std::vector<int>{19, 21, 39, 41}));
  EXPECT_EQ(dlg.m_nTickCount, 41);
}

TEST_P(ControlPointTest, TicksCountOnlyOnceAFixHasArrived) {
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  Prepare(dlg, Defaults());
  dlg.m_LastFix.Valid = 0;  // no usable fix when the command was given
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(kControlTimer);
    for (int i = 0; i < 3; ++i) dlg.SendMessage(WM_TIMER, kControlTimer, 0);
    EXPECT_EQ(dlg.m_nTickCount, 0);
    Send(Fix(4, 1000.0, 2000.0, 50.0));
    for (int i = 0; i < 3; ++i) dlg.SendMessage(WM_TIMER, kControlTimer, 0);
    // The first fixed solution starts the delay; the waits then count
    // every second without new fixes.
    EXPECT_EQ(dlg.m_nTickCount, 3);
    EXPECT_EQ(Cell(dlg.m_ListQuality, 1), CString(u"固定解延迟等待..13"));
    // Another timer of the dialog is not a tick.
    dlg.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(dlg.m_nTickCount, 3);
    dlg.EndDialog(IDCANCEL);
  });
}

TEST_P(ControlPointTest, OneResetBetweenRoundsReachesTheReceiver) {
  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
  setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort.Port = 9;
  par.CommunicatePar.SerialPort.Baud = 115200;
  ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
  ASSERT_EQ(frame_->m_GPSManage.Open(), 1);
  ASSERT_NE(frame_->m_GPSManage.GetGPSCommand(), nullptr);

  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);  // do not open the report
  StoreCondition c = Defaults();
  c.SmoothCount = 3;
  c.SmoothInterval = 1;
  c.FixedDeleay = 2;
  c.RepeatCount = 2;
  CRecordPositionDlg dlg;
  Prepare(dlg, c);
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(kControlTimer);
    for (int t = 0; t < 60 && dlg.GetDlgItem(1010)->IsWindowVisible(); ++t)
      Second(dlg, Fix(4, 1000.0 + 0.001 * (t % 3), 2000.0, 50.0));
    EXPECT_FALSE(dlg.GetDlgItem(1010)->IsWindowVisible());
    EXPECT_EQ(Cell(dlg.m_ListQuality, 0), CString(u"<6/6>采集完成!"));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(uitest::PumpUntil([&] { return rx.Raw().find("SET,GPS.RTKRESET\r\n") != std::string::npos; }, 5000));
  frame_->m_GPSManage.Close(1, 0);
  unsetenv("SUITE_PORT_COM9");
  const std::string raw = rx.Raw();
  size_t count = 0;
  for (size_t at = raw.find("SET,GPS.RTKRESET"); at != std::string::npos; at = raw.find("SET,GPS.RTKRESET", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
  EXPECT_NE(raw.find("SET,GPS.RTKRESET\r\n"), std::string::npos);
  ASSERT_EQ(dlg.m_arrSampleLabels.GetSize(), 6);
  const char16_t* labels[] = {u"1c", u"1b", u"1a", u"2c", u"2b", u"2a"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dlg.m_arrSampleLabels[i], CString(labels[i]));
  // The opening fix and the six samples.
  EXPECT_EQ(dlg.m_Smooth.GetCount(), 7);
  EXPECT_FALSE(dlg.m_strReportPath.IsEmpty());
}

// Samples spread so that 13 of 20 (or 11 of 20) lie within the limits of the
// mean of the four nearest the average.
TEST_P(ControlPointTest, ReportCellsEqualARecomputationAndTidyFindsNoErrors) {
  ASSERT_TRUE(platform::testing::HaveProgram("tidy")) << "tidy is needed";
  int status = -1;
  RunCommand("python3 -c 'import html5lib'", &status);
  ASSERT_EQ(status, 0) << "python3-html5lib is needed";
  struct Case {
    int good;
    const char* rate;
    bool usable;
  } cases[] = {{13, "65", true}, {11, "55", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.good);
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    StoreCondition c = Defaults();
    c.SmoothInterval = 0;
    c.FixedDeleay = 0;
    CRecordPositionDlg dlg;
    Prepare(dlg, c);
    dlg.m_Antenna.MeasureHeight = 1.5;
    uitest::RunModal(dlg, [&] {
      dlg.KillTimer(kControlTimer);
      CString last;
      for (int t = 0, s = 0; t < 200 && dlg.GetDlgItem(1010)->IsWindowVisible(); ++t) {
        // Samples beyond the good ones stand 30 mm off in x, over the
        // plane limit of 20 mm.
        const bool good = (s % 20) < k.good;
        CGPSPositionData f = Fix(4, 1000.0 + (good ? 0.001 * (s % 5) : 0.03), 2000.0 - 0.001 * (s % 3), 50.0 + 0.002 * (s % 4));
        f.UTCTime = TimeData{3, 4, 9.8};
        Second(dlg, f);
        const CString row0 = Cell(dlg.m_ListQuality, 0);
        if (row0 != last && row0.Find(u"次数") == 0) ++s;
        last = row0;
      }
      dlg.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(dlg.m_arrAllSamples.GetSize(), 20);
    // The name takes the seconds cut: 09.8 gives 09.
    EXPECT_EQ(dlg.m_strReportPath, CString(u"\\Proj\\Data\\K1_030409.html"));
    const auto host = platform::MapDevicePath(dlg.m_strReportPath.GetString());
    ASSERT_TRUE(std::filesystem::exists(host));
    const std::string tidy = RunCommand("tidy -q -e -raw '" + host.string() + "' 2>&1", &status);
    EXPECT_LT(WEXITSTATUS(status), 2) << tidy;
    // Dump what the report was made from.
    platform::testing::TempDir dir;
    std::ofstream dump(dir / "samples.txt");
    const CGPSPositionData avg = dlg.m_Smooth.GetAveragePosition();
    dump << std::setprecision(17) << avg.Grid.x << ' ' << avg.Grid.y << ' ' << c.LimitPlane << ' ' << c.LimitHight << ' '
         << dlg.m_Smooth.GetCount() << " K1 1.5 0\n";
    for (int i = 0; i < 20; ++i) {
      const CGPSPositionData& s = dlg.m_arrAllSamples[i];
      dump << dlg.m_arrSampleLabels[i].ToUtf8() << ' ' << s.Grid.x << ' ' << s.Grid.y << ' ' << s.Grid.h << ' '
           << s.CorrectedPosition.B << ' ' << s.CorrectedPosition.L << ' ' << s.CorrectedPosition.H << '\n';
    }
    dump.close();
    const auto script = platform::testing::SourceDir() / "quillon/tests/record_ui/report_check.py";
    const std::string out =
        RunCommand("python3 '" + script.string() + "' '" + host.string() + "' '" + (dir / "samples.txt").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    const std::string bytes = recui::ReadBytes(host);
    EXPECT_NE(bytes.find(CString(u"<th scope=\"row\">合格率(%)</th>").ToAnsi()), std::string::npos);
    EXPECT_NE(bytes.find("<td>" + std::string(k.rate) + "</td>"), std::string::npos);
    EXPECT_EQ(bytes.find(CString(u"该采集点不可用").ToAnsi()) == std::string::npos, k.usable);
    EXPECT_NE(bytes.find("charset=gb2312"), std::string::npos);
  }
}

TEST_P(ControlPointTest, StopBeforeTheFirstSampleWritesAnUnusableReport) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  CRecordPositionDlg dlg;
  Prepare(dlg, Defaults());
  dlg.m_strName = u"a/b:c";
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(kControlTimer);
    Second(dlg, Fix(4, 1000.0, 2000.0, 50.0));
    uitest::Click(&dlg, 1010);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    dlg.EndDialog(IDCANCEL);
  });
  // The name's separators stay out of the file name.
  EXPECT_EQ(dlg.m_strReportPath, CString(u"\\Proj\\Data\\a_b_c_022030.html"));
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].Find(u"报告生成成功,报告文件为:\r\n\\Proj\\Data\\a_b_c_022030.html"), 0);
  EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, MB_YESNO);
  const std::string bytes = recui::ReadBytes(platform::MapDevicePath(dlg.m_strReportPath.GetString()));
  EXPECT_NE(bytes.find(CString(u"该采集点不可用").ToAnsi()), std::string::npos);
  EXPECT_NE(bytes.find(CString(u"<th scope=\"row\">合格率(%)</th>\r\n<td>0</td>").ToAnsi()), std::string::npos);
}

// The pole was lengthened between the two rounds: the first round's fixes
// came reduced by 1.2 m, the second's by 1.9 m, and 1.5 m is typed in the
// dialog. The receiver's height is the same all along, so the average and
// every sample of the report stand at that height less 1.5 m.
TEST_P(ControlPointTest, SamplesAcrossAHeightChangeAreReducedByTheTypedHeight) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  constexpr double kReceiverHeight = 52.0;
  StoreCondition c = Defaults();
  c.SmoothCount = 2;
  c.SmoothInterval = 0;
  c.FixedDeleay = 0;
  c.RepeatCount = 2;
  CRecordPositionDlg dlg;
  Prepare(dlg, c);
  const auto reduced = [&](double antenna) {
    return Fix(4, 1000.0, 2000.0, kReceiverHeight - antenna, 0.01, 0.02, 1, antenna);
  };
  dlg.m_LastFix = reduced(1.2);
  dlg.m_Antenna.MeasureMode = 1;  // the height as typed
  dlg.m_Antenna.MeasureHeight = 1.5;
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(kControlTimer);
    for (int t = 0; t < 60 && dlg.GetDlgItem(1010)->IsWindowVisible(); ++t)
      Second(dlg, reduced(dlg.m_arrAllSamples.GetSize() == 0 ? 1.2 : 1.9));  // the second round after the change
    EXPECT_FALSE(dlg.GetDlgItem(1010)->IsWindowVisible());
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_EQ(dlg.m_arrAllSamples.GetSize(), 4);
  std::vector<CGPSPositionData> checked(dlg.m_arrAllSamples.GetData(),
                                        dlg.m_arrAllSamples.GetData() + dlg.m_arrAllSamples.GetSize());
  checked.push_back(dlg.m_Smooth.GetAveragePosition());
  for (size_t i = 0; i < checked.size(); ++i) {
    SCOPED_TRACE(i == 4 ? std::string("the average") : "sample " + std::to_string(i));
    EXPECT_NEAR(checked[i].Grid.h, kReceiverHeight - 1.5, 1e-9);
    EXPECT_NEAR(checked[i].CorrectedPosition.H, kReceiverHeight - 1.5, 1e-9);
    EXPECT_NEAR(FixAntennaHeight(checked[i]), 1.5, 1e-12);
  }
  // The report shows the heights so.
  const std::string bytes = recui::ReadBytes(platform::MapDevicePath(dlg.m_strReportPath.GetString()));
  size_t shown = 0;
  for (size_t at = bytes.find(">50.500 <"); at != std::string::npos; at = bytes.find(">50.500 <", at + 1)) ++shown;
  EXPECT_GE(shown, 8u) << "each sample's grid and ellipsoidal height";
  EXPECT_EQ(bytes.find(">50.800 <"), std::string::npos);
  EXPECT_EQ(bytes.find(">50.100 <"), std::string::npos);
}

// "是否现在查看?" answered 是 where nothing can open the report: the
// surveyor is told where it is; an opener that shows it gets the file and no
// further message.
TEST_P(ControlPointTest, TheSurveyorLearnsWhereTheReportIsWhenNothingOpensIt) {
  const char* oldPath = std::getenv("PATH");
  const std::string path = oldPath ? oldPath : "/usr/bin:/bin";
  struct Case {
    const char* name;
    const char* opener;  // the stand-in xdg-open's last line, none when null
    bool told;
  } cases[] = {
      {"no opener", nullptr, true},
      {"an opener without a viewer", "exit 3\n", true},
      {"an opener that shows the report", "exit 0\n", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    platform::testing::TempDir bin;
    const std::filesystem::path noted = bin / "opened.txt";
    if (k.opener) {
      std::ofstream script(bin / "xdg-open");
      script << "#!/bin/sh\necho \"$1\" > '" << noted.string() << "'\n" << k.opener;
      script.close();
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    setenv("PATH", bin.path().c_str(), 1);
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    CRecordPositionDlg dlg;
    Prepare(dlg, Defaults());
    uitest::RunModal(dlg, [&] {
      dlg.KillTimer(kControlTimer);
      Second(dlg, Fix(4, 1000.0, 2000.0, 50.0));
      uitest::Click(&dlg, 1010);
      dlg.EndDialog(IDCANCEL);
    });
    setenv("PATH", path.c_str(), 1);
    const CString report = dlg.m_strReportPath;
    ASSERT_FALSE(report.IsEmpty());
    const std::filesystem::path host = platform::MapDevicePath(report.GetString());
    ASSERT_TRUE(std::filesystem::exists(host));
    ASSERT_GE(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].Find(u"是否现在查看?"), boxes.Texts()[0].GetLength() - 7);
    if (k.opener) {
      EXPECT_EQ(recui::ReadBytes(noted), host.string() + "\n");
    }
    if (!k.told) {
      EXPECT_EQ(boxes.Shown().size(), 1u) << boxes.Texts().back().ToUtf8();
      continue;
    }
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const platform::MessageBoxRequest& told = boxes.Shown()[1];
    EXPECT_EQ(told.text, CString(u"没有可以打开报告的程序，报告文件为:\r\n") + report) << told.text.ToUtf8();
    EXPECT_EQ(told.caption, CString(u"Prompt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlPointTest, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
