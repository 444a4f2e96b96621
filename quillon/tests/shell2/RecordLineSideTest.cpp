// Points stored left and right of a line keep their side: for every task
// whose target is a line (line stakeout, existing-line stakeout with its
// cross-section line, the computed line, the power line) the Stakeout row's
// Distance is the signed offset from the line, negative to the left of its
// direction, as numpy computes it from the stored north and east. The
// "里程,偏距" list writes the sign, and the cross-section export puts each
// point on its own side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RecordSupport.h"
#include "design/LineLibrary.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "stakeout/StakeoutTask_Line.h"
#include "support/UiHarness.h"

namespace record_line_side {

using platform::testing::RunCommand;

constexpr double kX0 = 3512000.0, kY0 = 512000.0;
// A line across the grid's axes, from the south-east to the north-west.
const LineLibraryItem kLine{u"L3", 1000.0, xyhCoord{kX0 - 40.0, kY0 + 25.0, 18.0},
                            xyhCoord{kX0 + 60.0, kY0 - 15.0, 22.0}, -1, u"J1", u"J2"};
// The existing-line stakeout's cross-section line: the normal to the line
// through a point of it, at the cross-section's mileage.
const LineLibraryItem kSection{u"", 1030.0, xyhCoord{kX0 - 12.0 - 40.0, kY0 + 13.8 - 100.0, 19.0},
                               xyhCoord{kX0 - 12.0 + 40.0, kY0 + 13.8 + 100.0, 19.0}, -1, u"", u""};

enum class Task { Line, ExistingLine, ComputedLine, PowerLine };
struct Case {
  Task task;
  const char* name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// numpy's signed offsets of points from a line (positive to the right of
// its direction, north x and east y) and their distances from a second line.
const char* const kOracle = R"(import sys
import numpy as np
def ends(text):
    v = [float(t) for t in text.split(',')]
    return np.array(v[:2]), np.array(v[2:])
s, e = ends(sys.argv[1])
a, b = ends(sys.argv[2])
for text in sys.argv[3:]:
    p = np.array([float(t) for t in text.split(',')])
    u, w = e - s, p - s
    offset = np.cross(u, w) / np.linalg.norm(u)
    section = abs(np.cross(b - a, p - a)) / np.linalg.norm(b - a)
    print(repr(float(offset)), repr(float(section)))
)";

class RecordLineSideTest : public rectest::RecordTest, public ::testing::WithParamInterface<Case> {
 protected:
  // A point `offset` metres across the line (negative: to the left) at
  // `along` metres from its start.
  static xyhCoord Across(double along, double offset) {
    const double dx = kLine.End.x - kLine.Start.x, dy = kLine.End.y - kLine.Start.y;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    // The right of (ux, uy) with north x and east y is (-uy, ux).
    return xyhCoord{kLine.Start.x + ux * along - uy * offset, kLine.Start.y + uy * along + ux * offset, 20.0};
  }
  // numpy's offset and cross-section distance of each point given as "n,e".
  std::vector<std::pair<double, double>> Oracle(const std::vector<std::string>& points) {
    std::ofstream(dir_ / "oracle.py") << kOracle;
    char line[256], section[256];
    std::snprintf(line, sizeof line, "%.6f,%.6f,%.6f,%.6f", kLine.Start.x, kLine.Start.y, kLine.End.x, kLine.End.y);
    std::snprintf(section, sizeof section, "%.6f,%.6f,%.6f,%.6f", kSection.Start.x, kSection.Start.y,
                  kSection.End.x, kSection.End.y);
    std::string command = "/usr/bin/python3 '" + (dir_ / "oracle.py").string() + "' '" + line + "' '" + section + "'";
    for (const std::string& p : points) command += " '" + p + "'";
    int rc = -1;
    const std::string out = RunCommand(command + " 2>&1", &rc);
    EXPECT_EQ(rc, 0) << out;
    std::vector<std::pair<double, double>> values;
    std::istringstream in(out);
    for (double offset, distance; in >> offset >> distance;) values.emplace_back(offset, distance);
    return values;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string HostFile(const CString& device) const { return platform::MapDevicePath(device.str()).string(); }

  platform::testing::TempDir dir_;
};

TEST_P(RecordLineSideTest, DistanceIsTheSignedOffsetEverywhereItIsRead) {
  const Case c = GetParam();
  int rc = -1;
  RunCommand("/usr/bin/python3 -c 'import numpy' 2>&1", &rc);
  if (rc != 0) SKIP_OR_FAIL_UNDER_CI() << "python3-numpy is needed";

  switch (c.task) {
    case Task::Line:
      frame_->m_nWorkType = WORK_LINE_STAKEOUT;
      frame_->m_LineStakeout.SetTarget(kLine);
      break;
    case Task::ExistingLine:
      frame_->m_nWorkType = WORK_LINE_STAKEOUT;
      frame_->m_nWorkKind = 1;
      frame_->m_LineStakeout.SetTarget(kLine);
      frame_->m_LineStakeout.SetAuxiliaryLine(kSection);
      break;
    case Task::ComputedLine:
      frame_->m_nWorkType = WORK_COMPUTED_LINE_STAKEOUT;
      frame_->m_ComputedLineStakeout.SetTarget(kLine);
      break;
    case Task::PowerLine: {
      frame_->m_nWorkType = WORK_ELECTRIC_SURVEY;
      DataOption option = frame_->m_Project.GetDataOption();
      option.Mode = 1;
      option.Mode_Sub = 0;
      frame_->m_Project.SetDataOption(option);
      frame_->m_ElectricLine.SetTarget(kLine);
      break;
    }
  }
  OpenReceiver();
  // Left, right, and right again nearer the line: the cross-section's
  // centre point is the nearest, and lies on its own side.
  const struct {
    double along, offset;
    const char16_t* name;
  } stores[] = {{30.0, -4.0, u"A1"}, {30.5, 2.5, u"A2"}, {29.5, 0.75, u"A3"}};
  int second = 10;
  for (const auto& s : stores) {
    const xyhCoord at = Across(s.along, s.offset);
    frame_->m_CurrentPosition = rectest::Fix(at.x, at.y, at.h, second++);
    if (c.task == Task::PowerLine) {
      const CString name(s.name);
      uitest::OnNextDialog<CRecordElectricSavePtDHDlg>([name](CRecordElectricSavePtDHDlg& d) {
        uitest::ChooseCombo(&d, 1015, CRecordElectricSavePtDHDlg::kZStake);
        d.GetDlgItem(1016)->SetWindowText(name);
        uitest::Click(&d, IDOK);
      });
    }
    platform::testing::MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  }

  // The "里程,偏距" list and the cross-section export of the data file.
  const CString list = frame_->m_Project.GetDataPath() + u"\\side.txt";
  const CString section = frame_->m_Project.GetDataPath() + u"\\side.hdm";
  ASSERT_TRUE(frame_->m_PointManage.ExportNameXYHMileage(list));
  platform::testing::MessageBoxRecorder boxes;
  const int exported = frame_->m_PointManage.ExportTransect(section);
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();

  std::vector<std::string> points;
  for (const std::string& row : Lines(Sql("select North || ',' || East from Point order by ID;"))) points.push_back(row);
  ASSERT_EQ(points.size(), 3u);
  const auto want = Oracle(points);
  ASSERT_EQ(want.size(), 3u);
  const std::vector<std::string> rows =
      Lines(Sql("select WorkMode, Target, Distance, Sub_WorkMode, Sub_Distance, Sub_Mileage from Stakeout order by ID;"));
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> listed = Lines(ReadAll(HostFile(list)));
  ASSERT_EQ(listed.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    double distance = 0, subDistance = 0, subMileage = 0;
    int workMode = 0, subMode = 0;
    char target[16] = {};
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%d|%15[^|]|%lf|%d|%lf|%lf", &workMode, target, &distance, &subMode,
                          &subDistance, &subMileage),
              6)
        << rows[i];
    EXPECT_STREQ(target, "L3");
    EXPECT_NEAR(distance, want[i].first, 1e-4) << "Distance";
    EXPECT_EQ(distance < 0, stores[i].offset < 0) << "the side";
    if (c.task == Task::ExistingLine) {
      EXPECT_EQ(subMode, 1);
      EXPECT_NEAR(subDistance, want[i].second, 1e-4) << "Sub_Distance: the distance from the cross-section line";
      EXPECT_NEAR(subMileage, kSection.StartMileage, 1e-9);
    }
    // The list's last field is the Distance as it stands.
    char offset[32];
    std::snprintf(offset, sizeof offset, ",%.3f", want[i].first);
    EXPECT_EQ(listed[i].substr(listed[i].rfind(',')), offset) << listed[i];
  }

  if (c.task != Task::ExistingLine) {
    EXPECT_EQ(exported, 0) << "only the existing-line stakeout measures cross-sections";
    return;
  }
  // One section at the cross-section line's mileage: the left line holds
  // the point left of the line, the right line the two right of it, the
  // nearest first; heights relative to the centre point (the nearest).
  ASSERT_EQ(exported, 1) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  const std::vector<std::string> hdm = Lines(ReadAll(HostFile(section)));
  ASSERT_EQ(hdm.size(), 3u);
  EXPECT_EQ(hdm[0], "1030.000");
  char left[64], right[64];
  std::snprintf(left, sizeof left, "1 %.3f 0.000 ", want[0].first);
  std::snprintf(right, sizeof right, "2 %.3f 0.000 %.3f 0.000 ", want[2].first, want[1].first - want[2].first);
  EXPECT_EQ(hdm[1], left);
  EXPECT_EQ(hdm[2], right);
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordLineSideTest,
                         ::testing::Values(Case{Task::Line, "LineStakeout"}, Case{Task::ExistingLine, "ExistingLine"},
                                           Case{Task::ComputedLine, "ComputedLine"},
                                           Case{Task::PowerLine, "PowerLine"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace record_line_side
