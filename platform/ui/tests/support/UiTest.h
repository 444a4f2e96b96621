// Helpers for the window layer's tests: one Qt application for the
// program, pumping the loop until a condition holds, icon fixtures and
// pictures written to the build folder.
#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <utility>

class CWnd;
class QWidget;

namespace uitest {

// Creates the QApplication (offscreen when no platform is set), sets the
// platform up and a 480 x 640 screen; safe to call from every test.
void EnsureApp();
// Runs the Qt loop until done() is true or the time is up; true when done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the loop for a short while.
void Pump(int ms = 20);
// A folder of our own icon pictures (ids 128, 209, 211, 222), registered as
// a resource folder.
std::string IconFolder();
// Saves a widget's picture as <build folder>/screenshots/<name>.png and
// returns the path.
std::string SaveScreenshot(QWidget* w, const std::string& name);
// The selection an edit box or an editable combo's box reports to the
// program (EM_GETSEL, CB_GETEDITSEL): start and end; equal for a caret.
std::pair<int, int> ShownSelection(CWnd* box);

}  // namespace uitest
