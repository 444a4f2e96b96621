// A shared library that owns a window, as a library of the suite does when it
// registers the window its worker reports to.
#include "platform/afx.h"

#include <memory>

namespace {
std::unique_ptr<platform::MessageWindow> g_window;
}

extern "C" __attribute__((visibility("default"))) HWND WindowLibCreate() {
  g_window = std::make_unique<platform::MessageWindow>(
      [](UINT, WPARAM wParam, LPARAM lParam) -> LRESULT { return static_cast<LRESULT>(wParam) * 1000 + lParam; });
  return g_window->GetSafeHwnd();
}

extern "C" __attribute__((visibility("default"))) void WindowLibDestroy() { g_window.reset(); }
