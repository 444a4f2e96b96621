// Quillon as a user starts it: scripts/run.sh (without building) on a fresh
// device root under Xvfb, at both controller screens. Where the controls lie
// is measured offscreen from the same templates at the same screen size.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/DialogDriver.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "project/ProjectManageDlg.h"
#include "shell/FrameServices.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

std::string QuillonOnXReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A control's rectangle of the measured layout on the real window.
RECT OnScreen(const pt::ControlLayout& layout, const RECT& window, int id) {
  const RECT& c = layout.controls.at(id);
  const double sx = layout.window.cx > 0 ? double(window.right - window.left) / layout.window.cx : 1.0;
  const double sy = layout.window.cy > 0 ? double(window.bottom - window.top) / layout.window.cy : 1.0;
  return RECT{window.left + LONG(c.left * sx), window.top + LONG(c.top * sy), window.left + LONG(c.right * sx),
              window.top + LONG(c.bottom * sy)};
}

class QuillonOnX : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    build_ = pt::BuildDir();
    ASSERT_TRUE(fs::exists(build_ / "bin" / "quillon")) << "quillon has not been built";
  }
  fs::path build_;
};

// The icons of the project manager's buttons are the icon files, drawn
// whole in their buttons (not the bare face, not half covered by a
// caption): above the captions, which do not fit beside them.
TEST_P(QuillonOnX, TheProjectManagerShowsTheIconFiles) {
  const auto [width, height] = GetParam();
  uitest::EnsureApp(width, height);
  pt::ControlLayout layout;
  {
    CProjectManageDlg measured;
    layout = pt::MeasureDialog(measured, {1003, IDCANCEL});
  }
  const int size = g_ScreenMetrics[5];
  uitest::UseScreen(480, 640);
  ASSERT_EQ(layout.controls.size(), 2u);

  pt::TempDir dir;
  pt::XSession x(width, height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartProgram("quillon", build_.string(), {"SUITE_DEVICE_ROOT=" + (dir / "device").string()},
                 (dir / "quillon.out").string());
  // The main window first, then the project manager over it (xdotool
  // matches no Chinese window name).
  const std::string main = x.WaitWindow("Bellaro", 60000);
  ASSERT_FALSE(main.empty()) << QuillonOnXReadFile(dir / "quillon.out");
  const std::string manager = x.WaitOtherWindow(main, 30000);
  ASSERT_FALSE(manager.empty()) << QuillonOnXReadFile(dir / "quillon.out");
  const RECT window = x.Geometry(manager);
  const QRgb face = qRgb(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                         GetBValue(GetSysColor(COLOR_BTNFACE)));
  const std::string size_ = std::to_string(width) + "x" + std::to_string(height);
  struct Shown {
    int id;
    const char* file;
  };
  for (const Shown& s : {Shown{1003, "211.png"}, Shown{IDCANCEL, "209.png"}}) {
    SCOPED_TRACE(s.file);
    const QImage icon = pt::IconOverFace((pt::SourceDir() / "quillon" / "res" / "icons" / s.file).string(), size, face);
    ASSERT_FALSE(icon.isNull());
    const RECT b = OnScreen(layout, window, s.id);
    // Somewhere in the button, about its middle.
    const QPoint at(b.left + (b.right - b.left - size) / 2, b.top + (b.bottom - b.top - size) / 2);
    const int slack = std::max<int>(2, (b.bottom - b.top - size) / 2);
    double match = 0;
    QPoint found;
    pt::PollUntil(
        [&] {
          match = pt::BestIconMatch(x.Grab("quillon_x_manager_" + size_), at, slack, icon, face, &found);
          return match > 0.98;
        },
        15000);
    double notFace = 0;
    pt::IconMatch(QImage(), at, icon, face, &notFace);
    EXPECT_GT(match, 0.98) << "at " << at.x() << "," << at.y() << "; best at " << found.x() << "," << found.y();
    EXPECT_GT(notFace, 0.2) << "the icon is more than the bare face";
  }
  // Closing the project manager at start ends the program.
  x.ClickControl(manager, layout, IDCANCEL);
  EXPECT_EQ(x.WaitProgram(20000), 0) << QuillonOnXReadFile(dir / "quillon.out");
  EXPECT_EQ(QuillonOnXReadFile(dir / "quillon.out").find("resources:"), std::string::npos) << QuillonOnXReadFile(dir / "quillon.out");
}

INSTANTIATE_TEST_SUITE_P(Screens, QuillonOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
