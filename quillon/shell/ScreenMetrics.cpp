// The screen metrics that the shared controls read; they live with those
// controls so that every program linking them has them.
#include "shell/FrameServices.h"

// The large-screen set until the frame fills the table.
int g_ScreenMetrics[7] = {36, 2, 2, 128, 128, 64, 64};

void FillScreenMetrics(int width, int height) {
  static const int kSmall[7] = {24, 1, 1, 64, 64, 32, 32};
  static const int kLarge[7] = {36, 2, 2, 128, 128, 64, 64};
  const int* set = (width < 241 || height < 321) ? kSmall : kLarge;
  for (int i = 0; i < 7; ++i) g_ScreenMetrics[i] = set[i];
}
