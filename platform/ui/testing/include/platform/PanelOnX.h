// The shell's input panel of a program running under Xvfb, used as a pen
// user does: taps on its button and on its keys, found where the window
// layer puts them at the same screen size (measured offscreen).
#pragma once

#include <map>
#include <string>

#include "platform/Types.h"

namespace platform::testing {

class XSession;

// Where the panel's keys lie inside it, for each of its two layers, and
// where its button lies on the screen; measured offscreen at the screen in
// use (the offscreen application must be up).
struct PanelLayout {
  std::map<std::string, RECT> letters, symbols;  // by key name, panel coordinates
  SIZE panel{};
  RECT button{};  // screen coordinates
};
PanelLayout MeasureInputPanel();

class PanelOnX {
 public:
  PanelOnX(XSession& x, PanelLayout layout) : x_(x), layout_(std::move(layout)) {}
  // Waits for the shell's button, or for the panel, to be shown (or gone).
  bool WaitButton(bool shown, int timeoutMs = 10000);
  bool WaitPanel(bool shown, int timeoutMs = 10000);
  // A tap on the button (it raises the panel, or lowers it).
  void TapButton();
  // Raises or lowers the panel by its button, unless it is so already.
  bool Raise();
  bool Lower();
  // Taps the keys that type the text: Shift before a capital, the symbols
  // layer for a character only it has, and back.
  bool Type(const std::string& text);
  // Taps a key by name ("backspace", "enter", ...) `times` times.
  bool Tap(const std::string& key, int times = 1);
  // The panel's window on the screen ("" while it is down).
  std::string PanelWindow();

 private:
  bool TapIn(const std::map<std::string, RECT>& layer, const std::string& key);
  void Click(long x, long y);
  XSession& x_;
  PanelLayout layout_;
  bool symbols_ = false;
  long lastX_ = -1, lastY_ = -1;
};

}  // namespace platform::testing
