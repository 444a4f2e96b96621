/*
 * Sets up one Qt application and the editor's environment per test process, and passes the
 * dialog-driving helpers through to platform::testing. DeviceRoot and ProgramDir are temporary
 * folders created on first use and exported as SUITE_DEVICE_ROOT and SUITE_PROGRAM_DIR before the
 * UI platform is initialized. EnsureApp must therefore run before any editor code reads those
 * variables. The one-time setup runs once, while each call sets the screen size and the icon size
 * again.
 */
#include "support/EditorHarness.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "MainFrame.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"

namespace edtest {

const std::filesystem::path& DeviceRoot() {
  // A function-local static, created on first call and kept until the process exits.
  static platform::testing::TempDir root;
  return root.path();
}

const std::filesystem::path& ProgramDir() {
  static platform::testing::TempDir dir;
  return dir.path();
}

void EnsureApp(int width, int height) {
  if (!qApp) {
    // Offscreen is chosen only when QT_QPA_PLATFORM is unset, so a run can still pick a different
    // platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    new QApplication(argc, argv);
  }
  // The order matters: the folders are exported before InitUiPlatform, and LC_NUMERIC is set to
  // "C" so numbers are parsed and printed with a '.' decimal point.
  static bool once = [] {
    setenv("SUITE_DEVICE_ROOT", DeviceRoot().c_str(), 1);
    setenv("SUITE_PROGRAM_DIR", ProgramDir().c_str(), 1);
    platform::InitUiPlatform();
    std::setlocale(LC_NUMERIC, "C");
    platform::AddProgramResources("mlexicor", platform::testing::BuiltProgramDir().string());
    RegisterLexicorResources();
    return true;
  }();
  (void)once;
  platform::SetScreenSize(width, height);
  // The icon size follows the screen size given, so 480x640 and 240x320 runs each get their own.
  g_nIconWidth = g_nIconHeight = IconSizeForScreen(width, height);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  return platform::testing::PumpUiUntil(done, timeoutMs);
}

void OnNextActive(const std::function<bool(CWnd*)>& act) { platform::testing::OnNextActive(act); }

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act) { return platform::testing::RunModal(dlg, act); }

void Click(CWnd* parent, int id) { platform::testing::Click(parent, id); }

void ChooseCombo(CWnd* parent, int id, int index) { platform::testing::ChooseCombo(parent, id, index); }

void Type(CWnd* parent, int id, const CString& text) { parent->GetDlgItem(id)->SetWindowText(text); }

std::string Screenshot(CWnd* wnd, const std::string& name) {
  const QString folder = QStringLiteral("screenshots/%1").arg(QString::fromLocal8Bit(program_invocation_short_name));
  QDir().mkpath(folder);
  const QString path = QDir::current().filePath(folder + QStringLiteral("/%1.png").arg(QString::fromStdString(name)));
  // With a null CWnd or no widget, nothing is saved, but the path is still returned.
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w) w->window()->grab().save(path);
  return path.toStdString();
}

}  // namespace edtest
