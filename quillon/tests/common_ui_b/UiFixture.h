// The Qt application and loop helpers of these tests, screens of both
// controller sizes, and pictures written to the build folder.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace uib {

// QApplication (offscreen), the window layer, the program's icons and a
// 480 x 640 screen with the frame's metrics for it.
void EnsureApp();
void UseScreen(int width, int height);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void Pump(int ms = 30);
// A pen tap (press and release) at the middle of a widget.
void Tap(QWidget* w);
// <build folder>/screenshots/<name>.png; returns the path.
std::string SaveScreenshot(QWidget* w, const std::string& name);

}  // namespace uib
