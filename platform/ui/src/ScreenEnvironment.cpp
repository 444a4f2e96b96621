#include "platform/ScreenEnvironment.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Screen.h"

namespace platform {

void ApplyScreenEnvironment() {
  const char* value = std::getenv("SUITE_SCREEN");
  if (!value) return;
  int width = 0, height = 0;
  char tail = 0;
  // Exactly "<w>x<h>", both within what a controller or a desktop shows.
  if (std::sscanf(value, "%dx%d%c", &width, &height, &tail) != 2) return;
  if (width < 120 || height < 120 || width > 4096 || height > 4096) return;
  SetScreenSize(width, height);
}

}  // namespace platform
