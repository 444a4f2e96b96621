/*
 * One process-wide FrameLink, created on first use and shared by every caller.
 */
#include "common/FrameLink.h"

FrameLink& TheFrameLink() {
  static FrameLink link;
  return link;
}
