// What the map benchmarks share: the wall time of a peer command and an
// offscreen Qt application for drawing.
#pragma once

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <string>

namespace mapbench {

inline double Seconds(const std::string& command) {
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(command.c_str());
  (void)rc;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace mapbench
