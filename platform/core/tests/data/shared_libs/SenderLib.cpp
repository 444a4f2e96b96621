// A second shared library whose worker thread sends to a window that another
// library registered.
#include "platform/afx.h"

#include <atomic>
#include <thread>

namespace {
std::thread g_worker;
}

extern "C" __attribute__((visibility("default"))) void SenderLibSend(HWND hwnd, UINT message, WPARAM wParam,
                                                                     LPARAM lParam, std::atomic<LRESULT>* result,
                                                                     std::atomic<bool>* sawWindow) {
  g_worker = std::thread([=] {
    *sawWindow = IsWindow(hwnd) != FALSE;
    *result = SendMessage(hwnd, message, wParam, lParam);
  });
}

extern "C" __attribute__((visibility("default"))) void SenderLibJoin() {
  if (g_worker.joinable()) g_worker.join();
}
