// What a test needs from outside the project: a peer program it compares
// with, or the recorded receiver data in ../shared/data. On a developer's
// machine without them the test is skipped and says what it looked for;
// under CI (the environment variable CI set) it fails instead, so that a
// missing install step or data folder cannot pass as skips.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace platform::testing {

// True when the environment variable CI is set.
bool UnderCi();
// A skip outside CI, a fatal failure under it.
::testing::TestPartResult::Type MissingResult();

}  // namespace platform::testing

// Ends the test (or its SetUp) as skipped, failed under CI; the reason is
// streamed as into GTEST_SKIP():
//   if (!HaveProgram("convbin")) SKIP_OR_FAIL_UNDER_CI() << "convbin (package rtklib) is needed";
#define SKIP_OR_FAIL_UNDER_CI() return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "", ::platform::testing::MissingResult())

// The same unless the file or folder exists; the message names the path.
#define REQUIRE_DATA(where)                                                                       \
  GTEST_AMBIGUOUS_ELSE_BLOCKER_                                                                  \
  if (const ::std::filesystem::path suite_required_path_ = (where);                               \
      ::std::filesystem::exists(suite_required_path_)) {                                         \
  } else                                                                                         \
    SKIP_OR_FAIL_UNDER_CI() << "the data " << suite_required_path_ << " is absent"
