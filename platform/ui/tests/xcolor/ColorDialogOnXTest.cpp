// The colour dialog as a real window on an X server (Xvfb) at both
// controller screens: it lies within the screen, and the red swatch and OK
// tapped with xdotool give red as the chosen COLORREF.
//
// The test program starts itself again with --show-colour as the program
// that shows the dialog: it prints the dialog's frame, the red swatch's and
// OK's centres on the screen once the dialog is up, then the result when it
// ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ColorDialog.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"

namespace {

namespace pt = platform::testing;
std::string g_self;

// ---------------------------------------------------------------- the shown dialog

int ShowColour(int argc, char** argv) {
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  platform::SetScreenSize(width, height);
  platform::InitUiPlatform();
  CColorDialog dlg(RGB(10, 200, 30));
  int red = 0;
  for (int i = 0; i < CColorDialog::kSwatchCount; ++i)
    if (CColorDialog::BasicColor(i) == RGB(255, 0, 0)) red = CColorDialog::kFirstSwatchId + i;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CWnd* ok = dlg.GetSafeHwnd() ? dlg.GetDlgItem(IDOK) : nullptr;
    CWnd* swatch = dlg.GetSafeHwnd() ? dlg.GetDlgItem(red) : nullptr;
    if (!ok || !swatch || !ok->GetWidget()->isVisible()) return;
    const QWidget* top = dlg.GetWidget()->window();
    const QRect frame = top->frameGeometry();
    const auto centre = [](CWnd* c) { return c->GetWidget()->mapToGlobal(c->GetWidget()->rect().center()); };
    std::printf("WINDOW %d %d %d %d\nRED %d %d\nOK %d %d\n", frame.left(), frame.top(), frame.width(), frame.height(),
                centre(swatch).x(), centre(swatch).y(), centre(ok).x(), centre(ok).y());
    std::fflush(stdout);
    poll.stop();
  });
  poll.start(50);
  const INT_PTR result = dlg.DoModal();
  std::printf("RESULT %d %06lx\n", static_cast<int>(result), static_cast<unsigned long>(dlg.GetColor()));
  std::fflush(stdout);
  return 0;
}

// ---------------------------------------------------------------- the test

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The numbers after a word of the program's output, when it printed it.
bool Numbers(const std::string& out, const std::string& word, std::vector<long>* values) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::string w;
    l >> w;
    if (w != word) continue;
    values->clear();
    for (std::string v; l >> v;) values->push_back(std::strtol(v.c_str(), nullptr, word == "RESULT" ? 16 : 10));
    return true;
  }
  return false;
}

class ColorDialogOnX : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ColorDialogOnX, FitsTheScreenAndOkReturnsTheTappedSwatch) {
  const auto [width, height] = GetParam();
  pt::TempDir dir;
  const auto log = dir / "colour.out";
  pt::XSession x(width, height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + g_self + "' --show-colour " + std::to_string(width) + " " + std::to_string(height),
                 {"QT_QPA_PLATFORM=xcb"}, log.string());
  std::vector<long> window, red, ok;
  ASSERT_TRUE(pt::PollUntil([&] { return Numbers(ReadFile(log), "OK", &ok); }, 30000)) << ReadFile(log);
  ASSERT_TRUE(Numbers(ReadFile(log), "WINDOW", &window));
  ASSERT_TRUE(Numbers(ReadFile(log), "RED", &red));
  ASSERT_EQ(window.size(), 4u);
  ASSERT_EQ(red.size(), 2u);
  ASSERT_EQ(ok.size(), 2u);
  x.Screenshot("colour_dialog_" + std::to_string(width) + "x" + std::to_string(height));
  EXPECT_GE(window[0], 0);
  EXPECT_GE(window[1], 0);
  EXPECT_LE(window[0] + window[2], width) << "the dialog leaves the screen";
  EXPECT_LE(window[1] + window[3], height) << "the dialog leaves the screen";
  EXPECT_TRUE(ok[0] >= 0 && ok[0] < width && ok[1] >= 0 && ok[1] < height) << "OK is off the screen";
  EXPECT_TRUE(red[0] >= 0 && red[0] < width && red[1] >= 0 && red[1] < height) << "the swatch is off the screen";

  // The red swatch, then OK.
  x.Click(red[0], red[1]);
  x.Click(ok[0], ok[1]);
  std::vector<long> result;
  ASSERT_TRUE(pt::PollUntil([&] { return Numbers(ReadFile(log), "RESULT", &result); }, 20000)) << ReadFile(log);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], 1) << "IDOK";
  EXPECT_EQ(result[1], 0x0000ff) << "RGB(255, 0, 0) as a COLORREF";
  EXPECT_EQ(x.WaitProgram(10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ColorDialogOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

int main(int argc, char** argv) {
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  if (argc > 3 && std::strcmp(argv[1], "--show-colour") == 0) return ShowColour(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
