// Test harness of the shared controls: the Qt application, the program's
// icons and templates, and driving the on-screen keyboard while it is open.
#pragma once

#include <functional>
#include <string>

class CInputDlg;
class QWidget;

namespace commonui {

void EnsureApp(int width = 480, int height = 640);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
void Pump(int ms = 20);
// Runs f on the next keyboard that opens (from inside its modal loop).
void OnNextKeyboard(std::function<void(CInputDlg&)> f);
std::string Screenshot(QWidget* w, const std::string& name);
// Pen input as the controller's screen gives it: press and release, and a
// double tap (press, release, double-click, release).
void Tap(QWidget* w, int x, int y);
void DoubleTap(QWidget* w, int x, int y);

}  // namespace commonui
