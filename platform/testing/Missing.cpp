/*
 * A missing tool fails the test when the CI variable is set and skips it otherwise.
 */
#include "platform/testing/Missing.h"

#include <cstdlib>

namespace platform::testing {

bool UnderCi() { return std::getenv("CI") != nullptr; }

::testing::TestPartResult::Type MissingResult() {
  return UnderCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

}  // namespace platform::testing
