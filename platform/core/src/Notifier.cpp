/*
 * Routes message boxes to a replaceable handler. With no handler set, it prints the box on stderr
 * and returns the box's default button. The handler is swapped under a mutex, and MessageBox
 * copies it under that mutex before calling it outside the lock, so a handler may itself replace
 * the handler or show another box. The framework variants take their caption from the registered
 * title source and their text from the string table.
 */
#include "platform/Notifier.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/AppTitle.h"
#include "platform/StringTable.h"

namespace platform {
namespace {
std::mutex g_lock;
MessageBoxHandler& Handler() {
  static MessageBoxHandler h;
  return h;
}
std::atomic<AppTitleSource> g_titleSource{nullptr};
}  // namespace

void SetAppTitleSource(AppTitleSource source) { g_titleSource = source; }

// Returns the handler it replaces so a caller can put it back later.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> g(g_lock);
  MessageBoxHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

int DefaultMessageBoxAnswer(UINT type) {
  UINT buttons = type & MB_TYPEMASK;
  // Index of the default button from the MB_DEFBUTTON bits: 0 for the first button, 1 for the
  // second, 2 for the third. For MB_YESNOCANCEL with MB_DEFBUTTON2, def is 1 and the answer is
  // IDNO.
  UINT def = (type & MB_DEFMASK) >> 8;
  switch (buttons) {
    case MB_OKCANCEL:
      return def == 1 ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE:
      return def == 1 ? IDRETRY : (def == 2 ? IDIGNORE : IDABORT);
    case MB_YESNOCANCEL:
      return def == 1 ? IDNO : (def == 2 ? IDCANCEL : IDYES);
    case MB_YESNO:
      return def == 1 ? IDNO : IDYES;
    case MB_RETRYCANCEL:
      return def == 1 ? IDCANCEL : IDRETRY;
    default:
      return IDOK;
  }
}

}  // namespace platform

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
  platform::MessageBoxHandler h;
  {
    std::lock_guard<std::mutex> g(platform::g_lock);
    h = platform::Handler();
  }
  platform::MessageBoxRequest req{owner, CString(text), CString(caption ? caption : u"Error"), type};
  if (h) return h(req);
  // No window system: say it on stderr and take the default button.
  std::fprintf(stderr, "[%s] %s\n", req.caption.ToUtf8().c_str(), req.text.ToUtf8().c_str());
  return platform::DefaultMessageBoxAnswer(type);
}

// The framework's box: the application's title is its caption.
int AfxMessageBox(const char16_t* text, UINT type, UINT) {
  // A null source or a null title leaves the caption null, so MessageBox falls back to "Error".
  const platform::AppTitleSource source = platform::g_titleSource;
  return MessageBox(nullptr, text, source ? source() : nullptr, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  const char16_t* text = platform::FindResourceString(textId);
  return AfxMessageBox(text ? text : u"", type, helpId);
}
