/*
 * Measures the input panel's key layout offscreen once, then works the same panel on an X server
 * by clicking at those measured positions. MeasureInputPanel focuses a text box in a throwaway
 * window so the panel rises, and records the panel's size, the key rectangles of its letters layer
 * and its symbols layer, and the rectangle of the button that raises it. PanelOnX finds the panel
 * on X by matching that size, adds the window's position to a key's centre, and clicks through the
 * XSession. symbols_ records which layer it takes to be shown: Type flips it when it switches
 * layers, but Tap never does.
 */
#include "platform/PanelOnX.h"

#include <QApplication>
#include <QWidget>
#include <cctype>

#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/InputPanel.h"
#include "platform/XSession.h"
#include "platform/ui.h"

namespace platform::testing {
namespace {

// Every key name the panel may have in the layer shown.
std::map<std::string, RECT> KeysShown() {
  std::map<std::string, RECT> keys;
  std::vector<std::string> names = {"shift", "symbols", "backspace", "enter", "space", "\u00B0"};
  // 0x21 to 0x7E runs from '!' to '~' and so covers every printable ASCII character except the
  // space, which has its own name in the list above.
  for (char c = 0x21; c < 0x7F; ++c) names.emplace_back(1, c);
  for (const std::string& name : names)
    if (QWidget* key = InputPanelKey(name)) {
      const QRect g = key->geometry();
      // Right and bottom are left plus width and top plus height: a key at (10,40) sized 30x20
      // becomes {10,40,40,60}.
      keys[name] = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
  return keys;
}

// Integer division rounds down for these non-negative values: {0,0,31,21} gives (15,10).
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

PanelLayout MeasureInputPanel() {
  PanelLayout layout;
  StartInputPanel();
  // A window with a box in front, as the panel shows only over one.
  CWnd window;
  window.CreateEx(0, nullptr, u"measure", WS_POPUP | WS_VISIBLE, GetWorkArea(), nullptr, 0);
  CEdit box;
  box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{2, 2, 60, 20}, &window, 1);
  window.SetActiveWindow();
  box.SetFocus();
  ShowInputPanel(true);
  // If the panel never rises, the size and both key maps stay as default-constructed, but the
  // button is still measured below.
  if (PumpUiUntil([] { return InputPanelUp(); })) {
    QWidget* panel = InputPanelWindow();
    layout.panel = SIZE{panel->width(), panel->height()};
    layout.letters = KeysShown();
    // The first tap switches to the symbols layer for measuring. The second switches back, so the
    // panel is left showing letters, the layer PanelOnX starts from.
    TapCentre(InputPanelKey("symbols"));
    layout.symbols = KeysShown();
    TapCentre(InputPanelKey("symbols"));
  }
  ShowInputPanel(false);
  window.DestroyWindow();
  layout.button = InputPanelButtonRect();
  return layout;
}

// The panel is told from other shell windows by its size alone. The first match wins, and an empty
// string means it is not shown.
std::string PanelOnX::PanelWindow() {
  for (const std::string& w : x_.ShellWindows()) {
    const RECT g = x_.Geometry(w);
    if (g.right - g.left == layout_.panel.cx && g.bottom - g.top == layout_.panel.cy) return w;
  }
  return std::string();
}

bool PanelOnX::WaitButton(bool shown, int timeoutMs) {
  return PollUntil(
      [&] {
        bool found = false;
        for (const std::string& w : x_.ShellWindows()) {
          const RECT g = x_.Geometry(w);
          // found stays true once any shell window has exactly the button's rectangle, so the wait
          // ends when its presence equals shown.
          found = found || (g.left == layout_.button.left && g.top == layout_.button.top &&
                            g.right == layout_.button.right && g.bottom == layout_.button.bottom);
        }
        return found == shown;
      },
      timeoutMs);
}

bool PanelOnX::WaitPanel(bool shown, int timeoutMs) {
  return PollUntil([&] { return PanelWindow().empty() != shown; }, timeoutMs);
}

// xdotool's synchronous move to where the pointer already is waits for a
// motion that never comes: a tap at the point of the last one lands two
// pixels aside (within the key).
void PanelOnX::Click(long x, long y) {
  // Two taps at (100,200) land at (100,200) and then (102,200). A third lands at (100,200) again,
  // since the last tap is now at 102.
  if (x == lastX_ && y == lastY_) x += 2;
  lastX_ = x;
  lastY_ = y;
  x_.Click(x, y);
}

void PanelOnX::TapButton() {
  const POINT c = Centre(layout_.button);
  Click(c.x, c.y);
}

bool PanelOnX::Raise() {
  // If the panel is already up, this returns at once without tapping, because a tap on the button
  // would lower it.
  if (!PanelWindow().empty()) return true;
  if (!WaitButton(true)) return false;
  TapButton();
  return WaitPanel(true);
}

bool PanelOnX::Lower() {
  if (PanelWindow().empty()) return true;
  TapButton();
  return WaitPanel(false);
}

// Returns false without clicking when the key is not in the given layer or the panel is not shown.
// The click lands at the panel window's origin plus the key's measured centre.
bool PanelOnX::TapIn(const std::map<std::string, RECT>& layer, const std::string& key) {
  const auto found = layer.find(key);
  const std::string panel = PanelWindow();
  if (found == layer.end() || panel.empty()) return false;
  const RECT g = x_.Geometry(panel);
  const POINT c = Centre(found->second);
  Click(g.left + c.x, g.top + c.y);
  return true;
}

bool PanelOnX::Tap(const std::string& key, int times) {
  // Stops at the first tap that fails. A count of zero or less taps nothing and returns true.
  for (int i = 0; i < times; ++i)
    if (!TapIn(symbols_ ? layout_.symbols : layout_.letters, key)) return false;
  return true;
}

bool PanelOnX::Type(const std::string& text) {
  for (char c : text) {
    const std::string key(1, c);
    const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const auto& shown = symbols_ ? layout_.symbols : layout_.letters;
    const auto& other = symbols_ ? layout_.letters : layout_.symbols;
    bool ok = false;
    // A character takes one of three paths: it is on the layer shown, it is on the other layer
    // (switch first), or it is an upper-case letter whose lower case is on the letters layer
    // (switch to letters if needed, then shift and the letter).
    if (shown.count(key)) {
      ok = TapIn(shown, key);
    } else if (other.count(key)) {
      ok = TapIn(shown, "symbols");
      symbols_ = !symbols_;
      ok = ok && TapIn(other, key);
    } else if (std::isupper(static_cast<unsigned char>(c)) && layout_.letters.count(lower)) {
      if (symbols_) {
        ok = TapIn(layout_.symbols, "symbols");
        symbols_ = false;
      } else {
        ok = true;
      }
      // For 'A' with symbols shown, this taps "symbols", then "shift", then "a".
      ok = ok && TapIn(layout_.letters, "shift") && TapIn(layout_.letters, lower);
    }
    // A character that none of the three paths covers leaves ok false, so typing stops there,
    // after the earlier characters have already been typed. Empty text returns true.
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform::testing
