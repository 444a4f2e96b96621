// The store-condition checks and the epoch average: the checks' table of
// cases, then real receiver fixes averaged and held against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "RecordTestSupport.h"
#include "platform/testing/Paths.h"
#include "record/PositionSmooth.h"
#include "shell/FixFields.h"

namespace {

using platform::testing::RunCommand;

// Every epoch has 12 satellites, so only quality, the two RMS values, age and validity vary
// between cases.
CGPSPositionData Epoch(int quality, double hrms, double vrms, int age, int valid = 1) {
  CGPSPositionData e;
  e.Valid = valid;
  e.PosType = quality;
  e.SatellitesLocked = 12;
  e.HRMS = hrms;
  e.VRMS = vrms;
  e.PosDelay = age;
  return e;
}

// The limits default to HRMS 0.05, VRMS 0.1, age 5 and one epoch per average. pos is the required
// solution quality.
StoreCondition Condition(int pos, double hrms = 0.05, double vrms = 0.1, int age = 5, int smooth = 1) {
  StoreCondition c;
  c.PosState = pos;
  c.HRMS = hrms;
  c.VRMS = vrms;
  c.AgeOfDiff = age;
  c.SmoothNumber = smooth;
  return c;
}

// The table sets the quality ranking. A fixed requirement (4) refuses 5 and 1, float (5) also
// takes 4, differential (2) also takes 5, and single (1) takes 7. A requirement of 3 or 0 is
// refused. HRMS equal to the limit and 0.0499995 are both refused while 0.048 passes, so the
// comparison keeps a margin under the limit. An age equal to the limit passes and one more fails.
TEST(PositionSmooth, CheckLimitCases) {
  struct Case {
    const char* what;
    StoreCondition condition;
    CGPSPositionData epoch;
    BOOL pass;
    const char16_t* reason;
  } cases[] = {
      {"fixed required, float epoch", Condition(4), Epoch(5, 0.01, 0.01, 1), FALSE, u"未到固定解"},
      {"float required, fixed epoch", Condition(5), Epoch(4, 0.01, 0.01, 1), TRUE, u""},
      {"float required, differential epoch", Condition(5), Epoch(2, 0.01, 0.01, 1), FALSE, u"未到浮点解"},
      {"differential required, float epoch", Condition(2), Epoch(5, 0.01, 0.01, 1), TRUE, u""},
      {"differential required, single epoch", Condition(2), Epoch(1, 0.01, 0.01, 1), FALSE, u"未到差分解"},
      {"single required, base epoch", Condition(1), Epoch(7, 0.01, 0.01, 1), TRUE, u""},
      {"single required, quality 0", Condition(1), Epoch(0, 0.01, 0.01, 1), FALSE, u"未到单点解"},
      {"required 3", Condition(3), Epoch(4, 0.01, 0.01, 1), FALSE, u"状态超限"},
      {"required 0", Condition(0), Epoch(1, 0.01, 0.01, 1), FALSE, u"状态超限"},
      {"HRMS equal to the limit", Condition(4), Epoch(4, 0.05, 0.01, 1), FALSE, u"HRMS大于0.05"},
      {"HRMS within the margin", Condition(4), Epoch(4, 0.0499995, 0.01, 1), FALSE, u"HRMS大于0.05"},
      {"HRMS just inside", Condition(4), Epoch(4, 0.048, 0.01, 1), TRUE, u""},
      {"VRMS over", Condition(4), Epoch(4, 0.01, 0.2, 1), FALSE, u"VRMS大于0.10"},
      {"age equal to the limit", Condition(4), Epoch(4, 0.01, 0.01, 5), TRUE, u""},
      {"age over the limit", Condition(4), Epoch(4, 0.01, 0.01, 6), FALSE, u"延迟大于5"},
      {"state checked before HRMS", Condition(4), Epoch(1, 9.0, 9.0, 99), FALSE, u"未到固定解"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPositionSmooth s;
    s.SetStoreCondition(c.condition);
    // Preset so that a passing check can be shown to leave the reason untouched and the stored
    // message empty.
    CString reason = u"untouched";
    EXPECT_EQ(s.CheckLimit(c.epoch, reason), c.pass);
    if (c.pass) {
      EXPECT_EQ(reason, CString(u"untouched"));
      EXPECT_EQ(s.GetLimitMessage(), CString());
    } else {
      EXPECT_EQ(reason, CString(c.reason));
      EXPECT_EQ(s.GetLimitMessage(), CString(c.reason));
    }
  }
}

// A receiver without a position still sends epochs: quality 0, or no
// satellites used. None is averaged, with the check or without it, under a
// condition that would take any solution.
TEST(PositionSmooth, EpochsWithoutAPositionAreNeverKept) {
  CGPSPositionData lost = Epoch(0, 0.01, 0.01, 1);
  lost.SatellitesLocked = 0;
  CGPSPositionData noQuality = Epoch(0, 0.01, 0.01, 1);
  CGPSPositionData noSatellites = Epoch(1, 0.01, 0.01, 1);
  noSatellites.SatellitesLocked = 0;
  for (const CGPSPositionData& e : {lost, noQuality, noSatellites}) {
    for (int check : {0, 1}) {
      CPositionSmooth s;
      // Single quality and loose limits take any solution, so only the missing position can cause
      // the refusal.
      StoreCondition any = Condition(1, 100, 100, 999, 1);
      s.SetStoreCondition(any);
      s.Start(1);
      // On the pass with check 0 the limits are off, so these refusals do not come from the limit
      // check.
      EXPECT_FALSE(s.AddPosition(e, check)) << e.PosType << " " << e.SatellitesLocked << " " << check;
      EXPECT_EQ(s.GetCount(), 0);
      EXPECT_FALSE(s.IsFinished());
    }
  }
  // The same epoch with a single solution from four satellites is taken.
  CPositionSmooth s;
  s.SetStoreCondition(Condition(1, 100, 100, 999, 1));
  CGPSPositionData single = Epoch(1, 0.01, 0.01, 1);
  single.SatellitesLocked = 4;
  // No Start call comes before this AddPosition, and the epoch is still taken.
  EXPECT_TRUE(s.AddPosition(single, 1));
}

TEST(PositionSmooth, AddingAndAveragingCases) {
  // An invalid epoch is ignored even without the check.
  CPositionSmooth s;
  // Two epochs make each average.
  s.SetStoreCondition(Condition(4, 0.05, 0.1, 5, 2));
  s.Start(1);
  // An epoch with Valid 0 is refused even with the check off.
  EXPECT_FALSE(s.AddPosition(Epoch(4, 0.01, 0.01, 1, 0), 0));
  EXPECT_EQ(s.GetCount(), 0);
  // A refused epoch keeps its reason; the check off takes it.
  EXPECT_FALSE(s.AddPosition(Epoch(5, 0.01, 0.01, 1), 1));
  EXPECT_EQ(s.GetLimitMessage(), CString(u"未到固定解"));
  // A second argument of 0 turns the limit check off, so a float epoch is taken under a fixed
  // requirement.
  EXPECT_TRUE(s.AddPosition(Epoch(5, 0.01, 0.01, 1), 0));
  EXPECT_TRUE(s.IsCollecting());
  EXPECT_TRUE(s.AddPosition(Epoch(4, 0.03, 0.01, 2), 1));
  EXPECT_TRUE(s.IsFinished());
  EXPECT_FALSE(s.IsCollecting());
  // (0.01 + 0.03) / 2.
  EXPECT_DOUBLE_EQ(s.GetAveragePosition().HRMS, 0.02);
  EXPECT_EQ(s.GetAveragePosition().PosDelay, 2);  // 1.5 rounds up
  EXPECT_EQ(s.GetAveragePosition().PosType, 4);   // the last epoch's
  // Added after the average: kept, and the average made again.
  EXPECT_TRUE(s.AddPosition(Epoch(4, 0.04, 0.01, 2), 1));
  EXPECT_EQ(s.GetCount(), 3);
  EXPECT_EQ(s.GetAveragePosition().PosDelay, 2);
  // (0.01 + 0.03 + 0.04) / 3. Ages 1, 2 and 2 give 5/3, which rounds to 2.
  EXPECT_NEAR(s.GetAveragePosition().HRMS, 0.08 / 3, 1e-15);

  // Ages 1, 1, 2 average to 1.
  CPositionSmooth ages;
  ages.SetStoreCondition(Condition(1, 1, 1, 10, 3));
  // The return values are ignored. All three epochs pass this loose condition.
  for (int a : {1, 1, 2}) ages.AddPosition(Epoch(4, 0.01, 0.01, a), 1);
  EXPECT_EQ(ages.GetAveragePosition().PosDelay, 1);

  // SmoothNumber 1: the first epoch is the average. 0: every epoch averages.
  for (int n : {1, 0, -3}) {
    CPositionSmooth one;
    one.SetStoreCondition(Condition(4, 0.05, 0.1, 5, n));
    one.Start(1);
    CGPSPositionData e = Epoch(4, 0.01, 0.02, 3);
    e.Grid = xyhCoord{10, 20, 30};
    // n = 1, 0 and -3 each finish on this first epoch. A second epoch at x = 12 then averages with
    // it to 11.
    EXPECT_TRUE(one.AddPosition(e, 1));
    EXPECT_TRUE(one.IsFinished());
    EXPECT_EQ(one.GetAveragePosition().Grid.x, 10.0);
    e.Grid.x = 12;
    one.AddPosition(e, 1);
    EXPECT_EQ(one.GetAveragePosition().Grid.x, 11.0) << n;
  }

  // Empty list: no average.
  CPositionSmooth empty;
  empty.SetStoreCondition(Condition(4));
  EXPECT_FALSE(empty.ComputeAverage());
  // With no epoch, the average stays invalid.
  EXPECT_EQ(empty.GetAveragePosition().Valid, 0);
  EXPECT_FALSE(empty.Finish());
  EXPECT_FALSE(empty.IsFinished());

  // Start without clearing keeps the epochs; Reset keeps the condition.
  CPositionSmooth resume;
  resume.SetStoreCondition(Condition(4, 0.05, 0.1, 5, 3));
  resume.AddPosition(Epoch(4, 0.01, 0.01, 1), 1);
  resume.Start(0);
  EXPECT_EQ(resume.GetCount(), 1);
  // Point kind 1 is set so that Reset can be seen returning it to 0.
  resume.SetPointKind(1);
  resume.Reset();
  EXPECT_EQ(resume.GetCount(), 0);
  EXPECT_EQ(resume.GetPointKind(), 0);
  EXPECT_EQ(resume.GetStoreCondition().SmoothNumber, 3);
}

// Fields of each epoch as exact decimal text, one line each; numpy reads
// them back.
std::string Dump(const std::vector<CGPSPositionData>& fixes) {
  std::ostringstream out;
  // Seventeen significant digits bring each double back exactly. The two float fields use nine
  // digits, enough to bring a float back exactly, and seventeen resumes for the age.
  out << std::setprecision(17);
  // Each line has 22 columns: the 19 doubles, the two floats, then the age, matching the slices in
  // kNumpyMeans.
  for (CGPSPositionData f : fixes) {
    out << f.Position.B << ' ' << f.Position.L << ' ' << f.Position.H << ' ' << f.CorrectedPosition.B << ' '
        << f.CorrectedPosition.L << ' ' << f.CorrectedPosition.H << ' ' << f.Grid.x << ' ' << f.Grid.y << ' '
        << f.Grid.h << ' ' << f.HRMS << ' ' << f.VRMS << ' ' << f.PDOP << ' ' << f.HDOP << ' ' << f.VDOP << ' '
        << f.Base.DistancetoBase << ' ' << FixAntennaHeight(f) << ' ' << FixTiltOffsetX(f) << ' '
        << FixTiltOffsetY(f) << ' ' << FixTiltOffsetH(f) << ' ' << std::setprecision(9) << FixRunningDistance(f)
        << ' ' << FixStoredHorizontalDistance(f) << std::setprecision(17) << ' ' << f.PosDelay << '\n';
  }
  return out.str();
}

// The 19 double columns are averaged by np.mean. The two float columns are summed in row order in
// float32 and multiplied by a float32 reciprocal of n. The age mean is rounded half up with exact
// fractions: ages summing to 7 over 2 rows give floor(3.5 + 0.5) = 4.
constexpr const char* kNumpyMeans = R"(
import sys, numpy as np
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
d = np.array([[float(v) for v in r[:19]] for r in rows], dtype=np.float64)
f = np.array([[np.float32(float(v)) for v in r[19:21]] for r in rows], dtype=np.float32)
ages = [int(r[21]) for r in rows]
n = len(rows)
out = list(np.mean(d, axis=0))
k = np.float32(1) / np.float32(n)
for c in range(2):
    s = np.float32(0)
    for v in f[:, c]:
        s = np.float32(s + v)
    out.append(float(np.float32(s * k)))
from fractions import Fraction
import math
out.append(math.floor(Fraction(sum(ages), n) + Fraction(1, 2)))
print(' '.join(repr(float(v)) for v in out))
)";

// Each instance reads the shared receiver log named by its parameter.
class AverageAgainstNumpy : public DeviceRootTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AverageAgainstNumpy, MeansEqualNumpy) {
  const std::string bytes = recordtest::SharedLog(GetParam());
  ASSERT_FALSE(bytes.empty()) << "shared receiver log missing: " << GetParam();
  ASSERT_TRUE(platform::testing::HaveProgram("python3"));
  int status = -1;
  RunCommand("python3 -c 'import numpy'", &status);
  ASSERT_EQ(status, 0) << "numpy is needed (python3-numpy)";
  const auto fixes = recordtest::DecodeFixes(bytes);
  if (std::string(GetParam()) == "nmea-rtk.log") {
    // The RTK log must decode to exactly 122 fixes.
    EXPECT_EQ(fixes.size(), 122u);
  }
  ASSERT_GE(fixes.size(), 9u);
  platform::testing::TempDir dir;
  std::ofstream(dir / "mean.py") << kNumpyMeans;
  // The short log holds nine fixes: its longest average takes them all.
  for (int n : {1, 5, std::min<int>(120, static_cast<int>(fixes.size()))}) {
    SCOPED_TRACE(n);
    CPositionSmooth s;
    StoreCondition c;
    c.SmoothNumber = n;
    s.SetStoreCondition(c);
    s.Start(1);
    std::vector<CGPSPositionData> used;
    // The last n fixes of the log, so that N = 5 takes moving ones too.
    for (size_t i = fixes.size() - n; i < fixes.size(); ++i) {
      CGPSPositionData e = fixes[i];
      // Validity is forced and AddPosition runs with the check off under a default-built
      // condition, so every epoch must be taken.
      e.Valid = 1;
      // The frame's corrected and grid positions, made up from the fix.
      e.CorrectedPosition = BLHCoord{e.Position.B - 1e-6, e.Position.L + 2e-6, e.Position.H - 1.8};
      e.Grid = xyhCoord{e.Position.B * 110946.2571, (e.Position.L + 121.0) * 80123.4567 + 500000.0, e.Position.H - 1.8};
      // Fields a bare NMEA log leaves at 0, given values of their own.
      const double k = static_cast<double>(i);
      FixRunningDistance(e) = static_cast<float>(1234.5678 + e.Position.H * 0.37 + k / 3.0);
      FixStoredHorizontalDistance(e) = static_cast<float>(k * 0.731 + e.HRMS);
      FixAntennaHeight(e) = 1.8 + k * 1e-4;
      FixTiltOffsetX(e) = std::sin(k) * 0.01;
      FixTiltOffsetY(e) = std::cos(k) * 0.01;
      FixTiltOffsetH(e) = -0.001 * k;
      // Ages cycle from 0 to 3 to exercise the rounded mean. The last five of 122 fixes (i = 117
      // to 121) give 1, 2, 3, 0 and 1: a sum of 7 and a mean of 1.4, which rounds to 1.
      e.PosDelay = static_cast<int>(i % 4);
      ASSERT_TRUE(s.AddPosition(e, 0));
      used.push_back(e);
    }
    ASSERT_TRUE(s.IsFinished());
    std::ofstream(dir / "fixes.txt") << Dump(used);
    const auto want = recordtest::Numbers(
        RunCommand("python3 '" + (dir / "mean.py").string() + "' '" + (dir / "fixes.txt").string() + "'"));
    // The script prints 19 double means, two float means and the rounded age.
    ASSERT_EQ(want.size(), 22u);
    CGPSPositionData a = s.GetAveragePosition();
    const double got[19] = {a.Position.B, a.Position.L, a.Position.H, a.CorrectedPosition.B, a.CorrectedPosition.L,
                            a.CorrectedPosition.H, a.Grid.x, a.Grid.y, a.Grid.h, a.HRMS, a.VRMS, a.PDOP, a.HDOP,
                            a.VDOP, a.Base.DistancetoBase, FixAntennaHeight(a), FixTiltOffsetX(a),
                            FixTiltOffsetY(a), FixTiltOffsetH(a)};
    // Relative tolerance is 1e-12, with an absolute floor of 1e-12 for columns smaller than 1.
    for (int i = 0; i < 19; ++i)
      EXPECT_NEAR(got[i], want[i], 1e-12 * std::max(1.0, std::fabs(want[i]))) << "column " << i;
    // Float means are compared exactly, so the code's float accumulation must give the same bits
    // as the script's.
    EXPECT_EQ(FixRunningDistance(a), static_cast<float>(want[19]));
    EXPECT_EQ(FixStoredHorizontalDistance(a), static_cast<float>(want[20]));
    EXPECT_EQ(a.PosDelay, static_cast<int>(want[21]));
    // Fields that are not averaged come from the last epoch added.
    EXPECT_EQ(a.UTCTime.Second, used.back().UTCTime.Second);
    EXPECT_EQ(a.SatellitesLocked, used.back().SatellitesLocked);
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, AverageAgainstNumpy, ::testing::Values("nmea-rtk.log", "ublox-f9p-hpnmea.log"));

}  // namespace
