// Stepping a power-line name whose trailing number is longer than a machine
// word holds: the digits are added as text, so a name of any length steps
// as a short one does (leading zeros dropped, a negative result signed).
#include <gtest/gtest.h>

#include <climits>

#include "ElectricSupport.h"

namespace {

using electrictest::ElectricFrameTest;

class ElectricNameDigits : public ElectricFrameTest {};

TEST_P(ElectricNameDigits, ATrailingNumberOfAnyLengthStepsExactly) {
  const struct {
    const char16_t* name;
    int step;
    const char16_t* advanced;
  } cases[] = {
      // Ordinary names, leading zeros and carries.
      {u"J9", 1, u"J10"},
      {u"J009", 1, u"J10"},
      {u"J0999", 1, u"J1000"},
      {u"J000", 0, u"J0"},
      {u"J007", 0, u"J7"},
      // Nineteen and more digits: past what a long holds.
      {u"J9223372036854775807", 1, u"J9223372036854775808"},
      {u"9999999999999999999", 1, u"10000000000000000000"},
      {u"J99999999999999999999", 2, u"J100000000000000000001"},
      {u"杆12345678901234567890123", 7, u"杆12345678901234567890130"},
      {u"J0000000000000000000000000005", 1, u"J6"},
      {u"J00000000000000000000000000000", 2147483647, u"J2147483647"},
      {u"J99999999999999999999999999999", 2147483647, u"J100000000000000000002147483646"},
      // A negative step, as the name's number minus its size.
      {u"J10", -1, u"J9"},
      {u"J5", -7, u"J-2"},
      {u"J0", -1, u"J-1"},
      {u"J5", -5, u"J0"},
      {u"J10000000000000000000", -1, u"J9999999999999999999"},
      {u"J100000000000000000000000", -2147483647, u"J99999999999997852516353"},
      {u"J3", INT_MIN, u"J-2147483645"},
      {u"J2147483648", INT_MIN, u"J0"},
      {u"J2147483649", INT_MIN, u"J1"},
      // No trailing digits: the step itself is appended.
      {u"PT", 2, u"PT2"},
      {u"PT", -3, u"PT-3"},
  };
  for (const auto& c : cases) {
    CString name = c.name;
    EXPECT_TRUE(frame_->AdvancePointName(name, c.step));
    EXPECT_EQ(name, CString(c.advanced)) << CString(c.name).ToUtf8() << " by " << c.step;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ElectricNameDigits, testing::Values(std::make_pair(480, 640)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
