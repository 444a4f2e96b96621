// A test's child half: code that a test runs in a fresh process of its own
// test program (a window on another display, a process that must start
// clean). Started as "<program> --child=<name> [arguments]" the program
// runs that child instead of its tests, so ctest never lists it as a test.
//
//   TEST_CHILD(palette_sequence) { ...; return 0; }   // the exit code
//   RunCommand(ChildCommand("palette_sequence"));
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::testing {

using ChildMain = int (*)(int argc, char** argv);

// Registers a child under its name (TEST_CHILD does it at start-up).
bool RegisterChild(const char* name, ChildMain main);
// The running test program's own file.
std::string SelfExecutable();
// The shell command that starts the named child of this test program.
std::string ChildCommand(const std::string& name);
// When argv[1] is "--child=<name>": runs that child with the arguments
// behind it and returns true, its exit code in *code (2 for an unknown one).
bool RunChildIfAsked(int argc, char** argv, int* code);

// In a helper process a test forked (a server, a program, a line), before
// its exec: ends it with the test (`test`, the pid taken before the fork).
// A test that dies (a sanitizer's halt, a crash) runs no destructor, and a
// helper left behind keeps ctest's output pipe open until ctest's time-out.
void EndWithTheTest(pid_t test);

}  // namespace platform::testing

#define TEST_CHILD(name)                                                                          \
  static int TestChild_##name(int argc, char** argv);                                             \
  [[maybe_unused]] static const bool test_child_registered_##name =                               \
      ::platform::testing::RegisterChild(#name, &TestChild_##name);                               \
  static int TestChild_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
