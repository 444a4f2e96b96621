// Quillon started by a user on a registry file it cannot read, under Xvfb at
// both controller screens: the box that names the copy kept is up over the
// main window and stays in front, taking taps, while the frame's first tick
// asks for the project manager; five seconds after start a tap on its 确定
// closes it, and then the project manager is up and takes taps (取消 ends
// the program). Where the box's button and the manager's controls lie is
// measured offscreen from the same box and template at the same screen size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/DialogDriver.h"
#include "platform/Registry.h"
#include "platform/XSession.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/ProjectManageDlg.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

// The notice's box as the program shows it for the registry of `root`, and
// where its 确定 lies in it: the registry's own notice, given for a twin of
// the damaged file, with the twin's folder named as the program's.
struct NoticeLayout {
  SIZE box{};
  POINT ok{};
};

NoticeLayout MeasureNotice(const pt::DamagedRegistry& damaged, const fs::path& root) {
  NoticeLayout layout;
  CString text;
  {
    pt::DamagedDeviceRoot twin(damaged);
    pt::MessageBoxRecorder boxes;
    EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
    if (boxes.Shown().empty()) return layout;
    QString told = QString::fromStdString(boxes.Shown().front().text.ToUtf8());
    told.replace(QString::fromStdString(twin.path().string()), QString::fromStdString(root.string()));
    text = CString(reinterpret_cast<const char16_t*>(told.utf16()));
  }
  const platform::MessageBoxRequest req{nullptr, text, CString(u"警告！"), MB_OK | MB_ICONWARNING};
  std::unique_ptr<QWidget> w(platform::CreateMessageBoxWidget(req));
  auto* box = static_cast<QMessageBox*>(w.get());
  box->show();
  uitest::PumpUntil([&] { return box->isVisible(); });
  uitest::Pump();
  layout.box = SIZE{box->width(), box->height()};
  for (QAbstractButton* b : box->buttons()) {
    const QPoint c = b->mapTo(box, b->rect().center());
    layout.ok = POINT{c.x(), c.y()};
  }
  box->hide();
  return layout;
}

class RegistryNoticeOnX : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    build_ = pt::BuildDir();
    ASSERT_TRUE(fs::exists(build_ / "bin" / "quillon")) << "quillon has not been built";
  }
  fs::path build_;
};

TEST_P(RegistryNoticeOnX, TheNoticeTakesATapBeforeTheProjectManagerOpens) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  uitest::EnsureApp(width, height);
  pt::ControlLayout manager;
  {
    CProjectManageDlg measured;
    manager = pt::MeasureDialog(measured, {IDCANCEL});
  }
  ASSERT_EQ(manager.controls.size(), 1u);
  const pt::DamagedRegistry damaged = pt::DamagedRegistries().front();  // no header line
  pt::TempDir dir;
  const fs::path root = dir / "device";
  fs::create_directories(root / "Application Data");
  const NoticeLayout notice = MeasureNotice(damaged, root);
  uitest::UseScreen(480, 640);
  ASSERT_GT(notice.box.cx, 0);
  std::ofstream(root / "registry.dat", std::ios::binary) << damaged.text;

  pt::XSession x(width, height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  const fs::path log = dir / "quillon.out";
  x.StartProgram("quillon", build_.string(), {"SUITE_DEVICE_ROOT=" + root.string()}, log.string());
  const std::string main = x.WaitWindow("Bellaro", 60000);
  ASSERT_FALSE(main.empty()) << uitest::ReadPrinted(log);
  const auto started = std::chrono::steady_clock::now();
  // The box: the program's window of the measured size (xdotool matches no
  // Chinese window name).
  std::string box;
  pt::PollUntil(
      [&] {
        for (const std::string& w : x.Windows()) {
          const RECT g = x.Geometry(w);
          if (w != main && std::abs(g.right - g.left - notice.box.cx) <= 4 &&
              std::abs(g.bottom - g.top - notice.box.cy) <= 4)
            box = w;
        }
        return !box.empty();
      },
      30000);
  ASSERT_FALSE(box.empty()) << uitest::ReadPrinted(log);
  // Five seconds after start the frame's first tick has long asked for the
  // project manager: nothing may have come over the box by then.
  const auto left = std::chrono::milliseconds(5000) - (std::chrono::steady_clock::now() - started);
  const int leftMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  const std::string over = x.WaitNewWindow({main, box}, std::max(0, leftMs));
  EXPECT_TRUE(over.empty()) << "a window came up while the notice was up";
  x.Screenshot("registry_notice_on_x_" + size);
  const RECT g = x.Geometry(box);
  // The button keeps its place from the box's foot and its share of the width.
  x.Click(g.left + notice.ok.x * (g.right - g.left) / notice.box.cx, g.bottom - (notice.box.cy - notice.ok.y));
  EXPECT_TRUE(uitest::Gone(x, box)) << "a tap on the notice's 确定 did not close it";
  const std::string projects = x.WaitNewWindow({main, box}, 30000);
  ASSERT_FALSE(projects.empty()) << "no project manager after the notice: " << uitest::ReadPrinted(log);
  EXPECT_TRUE(uitest::ShowsOnly(x, {main, projects}));
  // The project manager takes taps: closing it at start ends the program.
  x.ClickControl(projects, manager, IDCANCEL);
  EXPECT_EQ(x.WaitProgram(20000), 0) << uitest::ReadPrinted(log);
  EXPECT_EQ(pt::ReadBytes(root / "registry.dat.damaged"), damaged.text) << "the damaged file was not kept";
}

INSTANTIATE_TEST_SUITE_P(Screens, RegistryNoticeOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
