// Set-up of the harnesses of the program's files that draw or ask: an
// offscreen Qt application for text, and message boxes answered at once.
#pragma once

#include <QGuiApplication>
#include <cstdlib>

#include "platform/Notifier.h"

// fontconfig, which Qt's text drawing starts, keeps its configuration in
// blocks it no longer points to: once a process, never per input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzz {

inline void FilesHarnessSetUp() {
  static const bool done = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest& r) { return platform::DefaultMessageBoxAnswer(r.type); });
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
