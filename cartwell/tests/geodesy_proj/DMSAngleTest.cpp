/*
 * Checks ConvertDMSAngle both ways: flag 1 reads a packed degrees.minutesseconds number into
 * radians, and flag 0 packs radians back. When packing, seconds that round to 60 carry into the
 * minute, and minutes into the degree. A case table, round trips of packed values, and huge or NaN
 * inputs are covered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cartwell/ConvertDMSAngle.h"

namespace {
// Degrees to radians, with pi written to 17 digits.
constexpr double kDMSAngleDeg = 3.141592653589793 / 180.0;
}

TEST(ConvertDMSAngle, Table) {
  // Each row holds the input, the direction flag, the expected result and an absolute tolerance,
  // where 0 means exact. For example, 120.153045 packs 120°15'30.45", which is 120 + 0.25 +
  // 0.0084583 = 120.2584583 degrees before the radian factor.
  struct Row {
    double in;
    int fromDMS;
    double expected;
    double tol;
  } rows[] = {
      {120.153045, 1, (120.0 + 15.0 / 60 + 30.45 / 3600) * kDMSAngleDeg, 1e-13},
      {30.3, 1, 30.5 * kDMSAngleDeg, 1e-13},
      {-45.3, 1, -45.5 * kDMSAngleDeg, 1e-13},
      {30.75, 1, 31.25 * kDMSAngleDeg, 1e-13},  // minutes are not checked against 60
      {(120.0 + 15.0 / 60 + 30.45 / 3600) * kDMSAngleDeg, 0, 120.153045, 1e-12},
      {45.5 * kDMSAngleDeg, 0, 45.3, 0.0},
      {-45.5 * kDMSAngleDeg, 0, -45.3, 0.0},
      {30.0 * kDMSAngleDeg, 0, 30.0, 0.0},
      {(10.0 + 59.99995 / 3600) * kDMSAngleDeg, 0, 10.01, 0.0},   // 59.9999" carries a minute
      {(10.0 + 59.9999 / 60 + 0.0 / 3600) * kDMSAngleDeg, 0, 10.5959994, 1e-12},
      {(59.0 + 59.0 / 60 + 59.99995 / 3600) * kDMSAngleDeg, 0, 60.0, 0.0},  // and a degree
      {0.0, 1, 0.0, 0.0},
      {0.0, 0, 0.0, 0.0},
      {1e-9, 1, 0.0, 0.0},
      {-1e-9, 0, 0.0, 0.0},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(ConvertDMSAngle(r.in, r.fromDMS), r.expected, r.tol)
        << r.in << " flag " << r.fromDMS;
}

TEST(ConvertDMSAngle, RoundTripsPackedValues) {
  // Unpacking then packing must return the packed number to within 1e-9, including negative values
  // and 0.0001.
  for (double dms : {0.0001, 12.3456789, 89.5959, 179.0001, -33.1215}) {
    EXPECT_NEAR(ConvertDMSAngle(ConvertDMSAngle(dms, 1), 0), dms, 1e-9) << dms;
  }
}

// Angles too large for the rounding text come back unrounded, never from a
// buffer that was not written.
TEST(ConvertDMSAngle, AbsurdAnglesStayDefined) {
  // The packed result of a huge angle must stay finite and within a relative 1e-6 of the angle in
  // degrees.
  for (double rad : {1e51, -1e51, 1e300}) {
    const double packed = ConvertDMSAngle(rad, 0);
    EXPECT_TRUE(std::isfinite(packed)) << rad;
    EXPECT_NEAR(packed / (rad / kDMSAngleDeg), 1.0, 1e-6) << rad;
  }
  EXPECT_TRUE(std::isnan(ConvertDMSAngle(std::nan(""), 0)) || ConvertDMSAngle(std::nan(""), 0) == 0.0);
}
