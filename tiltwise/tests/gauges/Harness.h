// The Qt application of the gauge tests, pumping, pictures and the test
// dialog that hosts the five controls.
#pragma once

#include <QImage>
#include <functional>
#include <string>

class QWidget;

namespace gaugetest {

void EnsureApp(int width = 480, int height = 640);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
std::string Screenshot(QWidget* w, const std::string& name);

// A dialog with a static for the compass and one for each bar.
constexpr unsigned kGaugeDialog = 7301;
constexpr int kCompassId = 1001;
constexpr int kLeftBarId = 1002;
constexpr int kRightBarId = 1003;
void RegisterGaugeTemplate();

}  // namespace gaugetest
