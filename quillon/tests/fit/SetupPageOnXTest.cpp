// The static set-up on a real X server (Xvfb) with real clicks (xdotool), at
// both screens: a tap on the measured-height box of its first page opens the
// number pad, the height typed there reaches the box, OK closes the dialog,
// and the static record it leaves holds that height and sends it to the
// receiver as the antenna height.
//
// The test program starts itself again as its child show_static <w> <h>, the
// program that shows the dialog: it prints where the box, the dialog's OK
// and the pad's keys are on the screen, the box's text as it changes, and
// after OK the stored heights and the receiver's static commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/InputDlg.h"
#include "platform/DialogDriver.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "satwire/GPSCommand_Norvo.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace pt = platform::testing;

QPoint SetupCentre(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q->mapToGlobal(q->rect().center());
}

TEST_CHILD(show_static) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  uitest::EnsureApp(width, height);
  CWinApp program(u"static set-up on X");
  CDeviceModeStaticDlg dlg;
  dlg.m_WorkingMode.Static.PointName = u"A001";
  dlg.m_WorkingMode.Static.PDOPThreshold = 6.0;
  dlg.m_WorkingMode.Static.CutAngle = 10;
  dlg.m_WorkingMode.Static.SampleRate = 1000;
  dlg.m_WorkingMode.Static.Antenna.MeasureMode = 0;  // to the phase centre: the height is the one typed
  dlg.m_WorkingMode.Static.Antenna.MeasureHeight = 0;
  bool ready = false;
  int keyboards = 0;
  CWnd* shownKeyboard = nullptr;
  CString boxText = u"?";
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) return;
    // A keyboard the dialog's first box opens as it comes up is the
    // harness's to answer: the taps begin once it is gone.
    CWnd* const opening = pt::OpeningWindowToAnswer();
    if (!ready && (opening || CWnd::GetActiveWindow() != &dlg)) return;
    if (!ready) {
      const QPoint box = SetupCentre(dlg.m_pagePar.GetDlgItem(1049)), ok = SetupCentre(dlg.GetDlgItem(IDOK));
      std::printf("BOX %d %d\nOK %d %d\nREADY\n", box.x(), box.y(), ok.x(), ok.y());
      ready = true;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* kb = w->isVisible() ? dynamic_cast<CInputDlg*>(CWnd::FromWidget(w)) : nullptr;
      if (!kb || kb == opening || kb == shownKeyboard || CWnd::GetActiveWindow() != kb) continue;
      shownKeyboard = kb;
      // The pad's keys: 1 2 3 4 5 6 7 8 9 0 <- Space - . abc _
      std::printf("KEYBOARD %d", ++keyboards);
      for (int index : {0, 1, 4, 10, 13}) {
        const QPoint k = SetupCentre(kb->GetDlgItem(CInputDlg::kPadIds[index]));
        std::printf(" %d %d", k.x(), k.y());
      }
      const QPoint ok = SetupCentre(kb->GetDlgItem(IDOK));
      std::printf(" %d %d text \"%s\"\n", ok.x(), ok.y(), kb->GetText().ToUtf8().c_str());
    }
    CString text;
    dlg.m_pagePar.GetDlgItem(1049)->GetWindowText(text);
    if (text != boxText) std::printf("TEXT 1049 \"%s\"\n", (boxText = text).ToUtf8().c_str());
    std::fflush(stdout);
  });
  watch.start(10);
  const INT_PTR result = dlg.DoModal();
  watch.stop();
  std::printf("RESULT %d\n", static_cast<int>(result));
  const Config_WorkingMode_Static& s = dlg.m_WorkingMode.Static;
  std::printf("STORED %.3f %.3f\n", s.Antenna.MeasureHeight, s.Antenna.AntennaHeight);
  CGPSCommand_Norvo receiver;
  receiver.Cmd_Set_Static(s);
  for (int i = 0; i < receiver.commandQueue.GetSize(); ++i)
    std::printf("SEND %s\n", receiver.commandQueue[i].command.ToUtf8().c_str());
  std::fflush(stdout);
  return 0;
}

class SetupPageOnX : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SetupPageOnX, TheMeasuredHeightTypedOnThePadIsStoredAndSent) {
  const auto [w, h] = GetParam();
  pt::TempDir dir;
  const auto log = dir / "static.out";
  pt::XSession x(w, h);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + pt::SelfExecutable() + "' --child=show_static " + std::to_string(w) + " " + std::to_string(h),
                 {"QT_QPA_PLATFORM=xcb"}, log.string());
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "READY"); }, 30000))
      << uitest::ReadPrinted(log);
  std::vector<long> box, ok, keys;
  ASSERT_TRUE(uitest::PrintedLine(uitest::ReadPrinted(log), "BOX ", &box));
  ASSERT_TRUE(uitest::PrintedLine(uitest::ReadPrinted(log), "OK ", &ok));
  ASSERT_EQ(box.size(), 2u);
  EXPECT_TRUE(box[0] >= 0 && box[0] < w && box[1] >= 0 && box[1] < h) << box[0] << "," << box[1];

  x.Click(box[0], box[1]);
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "KEYBOARD 1 ", &keys); }, 10000))
      << "the tap on the measured height opened no number pad:\n"
      << uitest::ReadPrinted(log);
  x.Screenshot("static_setup_pad_" + std::to_string(w));
  ASSERT_EQ(keys.size(), 12u);
  // The box's "0" rubbed out, then 1.25 and the pad's OK.
  const auto tap = [&](int key) { x.Click(keys[2 * key], keys[2 * key + 1]); };
  tap(3);  // <-
  tap(0);  // 1
  tap(4);  // .
  tap(1);  // 2
  tap(2);  // 5
  tap(5);  // OK
  ASSERT_TRUE(
      pt::PollUntil([&] { return uitest::ReadPrinted(log).find("TEXT 1049 \"1.25") != std::string::npos; }, 10000))
      << "the height typed did not reach the box:\n"
      << uitest::ReadPrinted(log);
  x.Screenshot("static_setup_typed_" + std::to_string(w));
  x.Click(ok[0], ok[1]);
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "RESULT"); }, 10000))
      << uitest::ReadPrinted(log);
  const std::string out = uitest::ReadPrinted(log);
  EXPECT_TRUE(uitest::PrintedLine(out, "RESULT 1")) << out;
  EXPECT_TRUE(uitest::PrintedLine(out, "STORED 1.250 1.250")) << out;
  EXPECT_NE(out.find("SEND SET,DEVICE.ANT_HEIGHT,1250\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SEND SET,DEVICE.ANT_MEASURE,0|1250\n"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Screens, SetupPageOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
