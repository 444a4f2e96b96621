/*
 * Sets up the fit tests once per process: EnsureFitApp makes one offscreen Qt application, and
 * SetUpProgramFit adds a temporary device root, the window layer and the built program's resources
 * on top of it.
 */
#include "FitSetUp.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "platform/testing/Paths.h"
#include "platform/ui.h"

namespace fittest {

void EnsureFitApp() {
  // qApp is non-null once any QApplication exists, so later calls return at once.
  if (qApp) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "quillon_fit";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // Set after the application is made, since Qt on Unix applies the environment's locale as it
  // starts.
  std::setlocale(LC_NUMERIC, "C");
}

void SetUpProgramFit() {
  EnsureFitApp();
  static platform::testing::TempDir root;
  setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
  std::filesystem::create_directories(root.path() / "Application Data");
  platform::InitUiPlatform();
  platform::AddProgramResources("quillon", platform::testing::BuiltProgramDir().string());
}

}  // namespace fittest
