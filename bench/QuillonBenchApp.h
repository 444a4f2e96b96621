// The offscreen application the Quillon benchmarks open their dialogs in:
// made once, with the window layer and the larger screen's metrics.
#pragma once

#include <QApplication>
#include <cerrno>
#include <cstdlib>

#include "platform/ui.h"
#include "shell/FrameServices.h"

inline QApplication& QuillonBenchApp() {
  static int argc = 1;
  static char* argv[] = {program_invocation_short_name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    platform::InitUiPlatform();
    FillScreenMetrics(480, 640);
    return a;
  }();
  return *app;
}
