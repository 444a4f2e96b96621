// The keys of the shell's input panel: two layers (letters and digits;
// symbols and digits), Shift for one capital, backspace, Enter and space.
// A key tapped reaches the focused control as the key a keyboard would
// send, with its character; the panel itself never takes the focus.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace platform {

class PanelKey;

class PanelKeyboard : public QWidget {
 public:
  // A window of the shell's: no frame, no activation, on top.
  PanelKeyboard();
  // Lays the keys out for the panel's width and height (five rows of ten
  // columns) in the screen's font.
  void Relayout(int width, int height);
  // The panel's height at the screen in use.
  static int HeightForScreen();
  // A key of the layer shown now, by name (see platform::InputPanelKey).
  QWidget* Key(const std::string& name) const;
  bool Symbols() const { return symbols_; }
  bool Shifted() const { return shifted_; }

 private:
  void Build();
  void Press(PanelKey* key);
  void ShowLayer();
  std::vector<PanelKey*> keys_;
  bool symbols_ = false;
  bool shifted_ = false;
};

// Sends a key with its character to the focused control, press and
// release, as the device's keyboard driver does.
void TypeOnFocusedControl(int qtKey, const QString& text);

}  // namespace platform
