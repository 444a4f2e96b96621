// The main of every test program: its tests, or one of its children
// (platform/testing/Child.h) when started with --child=<name>.
#include <gtest/gtest.h>

#include "platform/testing/Child.h"

int main(int argc, char** argv) {
  int code = 0;
  if (platform::testing::RunChildIfAsked(argc, argv, &code)) return code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
