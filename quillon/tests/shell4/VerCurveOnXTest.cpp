// A vertical profile entered wholly by pen on the running program under Xvfb
// at both controller screens: in a new project, 键入 → 放样竖曲线 → 新建, the
// profile's name and three grade-change points typed on the program's
// keyboard (a circular curve, an asymmetric parabola and a parabola, each
// chosen in 曲线类型 with taps on its list), 确定. The ".VR" file holds the
// three lines with the lengths and radius the entry computes, the list file
// the profile's entry. The profile opened again with 修改 lists its points
// from the file, and 验算 at a station inside the asymmetric parabola shows
// numpy's elevation of the curve that leaves the incoming grade and meets
// the outgoing one, tangent to both and with one slope where its two
// parabolas meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "XProgramSupport.h"
#include "platform/testing/Paths.h"

// A namespace of its own: the test program compiles its files in groups,
// where the plain names here would meet another file's.
namespace vercurve_on_x {
namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::ReadText;
using xprogram::Screen;

constexpr const char* kLibrary = "竖曲线库";  // the list and the profile dialog alike
constexpr const char* kPoint = "竖曲线增加";
constexpr const char* kCheck = "验算";
constexpr const char* kName = "vc";
const std::vector<std::string> kMethods{"圆曲线", "抛物线", "非对称抛物线"};

// One grade-change point as the surveyor types it: the texts go to the
// keyboard, the numbers to the expected file.
struct Point {
  int method;
  std::string mileage, height, radius, gradeIn, gradeOut, lengthIn, lengthOut;
};

// Grades falling, rising and falling again; the heights on the grade lines
// between the points.
const Point kPoints[] = {
    {0, "200", "50", "3000", "2", "-1", "", ""},
    {2, "600", "46", "", "-1", "1.5", "60", "90"},
    {1, "900", "50.5", "4000", "1.5", "-0.5", "", ""},
};
// Inside the asymmetric parabola (540 to 690), on its second piece.
constexpr const char* kStation = "650";

double Num(const std::string& s) { return s.empty() ? 0.0 : std::stod(s); }

// The line the profile file keeps for a point: the entry makes the lengths
// of a circle or parabola from its radius and the grade change, and the
// radius of an asymmetric parabola from its two lengths.
std::string ProfileLine(const Point& p) {
  const double in = Num(p.gradeIn), out = Num(p.gradeOut);
  const double change = std::fabs(in - out) / 100.0;
  double radius = Num(p.radius), length = 0, lengthIn = Num(p.lengthIn), lengthOut = Num(p.lengthOut);
  if (p.method == 2) {
    length = lengthIn + lengthOut;
    radius = length / change;
  } else {
    length = radius * change;
    lengthIn = lengthOut = length / 2.0;
  }
  char line[256];
  std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,\r\n", Num(p.mileage), Num(p.height),
                radius, in, out, length, lengthIn, lengthOut, p.method);
  return line;
}

// numpy's elevation at a station of an asymmetric vertical curve: two
// parabolas, the first leaving the incoming grade line at the curve's start
// (L1 before the change point), the second reaching the outgoing one at its
// end (L2 after), meeting at the change point's station with one height and
// one slope; the six coefficients solved from those six conditions.
const char* const kAsymmetric = R"(import sys
import numpy as np
xv, zv, g1, g2, l1, l2, x = map(float, sys.argv[1:])
g1 /= 100.0
g2 /= 100.0
L = l1 + l2
A = np.array([[1, 0, 0, 0, 0, 0],
              [0, 1, 0, 0, 0, 0],
              [0, 0, 0, 1, L, L * L],
              [0, 0, 0, 0, 1, 2 * L],
              [1, l1, l1 * l1, -1, -l1, -l1 * l1],
              [0, 1, 2 * l1, 0, -1, -2 * l1]], dtype=float)
b = np.array([zv - g1 * l1, g1, zv + g2 * l2, g2, 0, 0], dtype=float)
c = np.linalg.solve(A, b)
q = x - (xv - l1)
z = c[0] + c[1] * q + c[2] * q * q if q <= l1 else c[3] + c[4] * q + c[5] * q * q
print('%.3f' % z)
)";

class VerCurveOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    ASSERT_TRUE(xprogram::HaveNumpy()) << "numpy is needed (python3-numpy)";
  }

  // The newest window of that title: the list and the profile dialog share
  // theirs, and the report does not list windows in the order they came.
  static int Newest(const Screen& s, const std::string& title) {
    int newest = 0;
    for (const Item& i : s.items)
      if (i.kind == 'W' && i.text == title) newest = std::max(newest, i.window);
    return newest;
  }
  // A dialog's own control in the newest window of that title, once that
  // window takes input.
  std::optional<Item> In(const std::string& title, int id, int timeoutMs = 30000) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          const int window = Newest(s, title);
          const Item* w = s.Find([&](const Item& i) { return i.kind == 'W' && i.window == window; });
          if (!window || !w || !w->enabled || s.opening) return false;
          if (const Item* c = s.Find([&](const Item& i) {
                return i.kind == 'C' && i.window == window && i.parent == 0 && i.id == id && i.shown;
              }))
            found = *c;
          return found.has_value();
        },
        timeoutMs);
    return found;
  }
  bool WindowGone(int window) {
    return pt::PollUntil(
        [&] {
          const Screen s = Now();
          return !s.Find([&](const Item& i) { return i.kind == 'W' && i.window == window; });
        },
        30000);
  }
  // A box typed into on the keyboard, showing what was typed.
  void Type(const std::string& title, int id, const std::string& text) {
    ASSERT_TRUE(TypeInto(In(title, id), text)) << title << " " << id << ": " << Now().raw;
    ASSERT_TRUE(pt::PollUntil(
        [&] {
          const auto box = In(title, id, 1000);
          return box && box->text == text;
        },
        10000))
        << title << " " << id << " does not show " << text << ": " << Now().raw;
  }
  // 曲线类型 by taps: the combo's face opens its list, a tap on the row. The
  // list is a window of its own without a title, its rows of one height in
  // the combo's order.
  void ChooseMethod(int method) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto combo = In(kPoint, 1131);
      ASSERT_TRUE(combo) << Now().raw;
      if (combo->text == kMethods[method]) return;
      const Screen before = Now();
      Tap(combo);
      std::optional<Item> list;
      pt::PollUntil(
          [&] {
            const Screen s = Now();
            if (const Item* w = s.Find([&](const Item& i) {
                  return i.kind == 'W' && i.text.empty() && i.h > 0 &&
                         !before.Find([&](const Item& b) { return b.kind == 'W' && b.window == i.window; });
                }))
              list = *w;
            return list.has_value();
          },
          10000);
      if (!list) continue;
      const int rows = static_cast<int>(kMethods.size());
      x_->Click(list->cx(), list->y + (2 * method + 1) * list->h / (2 * rows));
      pt::PollUntil(
          [&] {
            const auto c = In(kPoint, 1131, 1000);
            return c && c->text == kMethods[method] &&
                   !Now().Find([&](const Item& i) { return i.kind == 'W' && i.window == list->window; });
          },
          5000);
    }
    const auto combo = In(kPoint, 1131);
    ASSERT_TRUE(combo && combo->text == kMethods[method]) << "曲线类型 not chosen: " << Now().raw;
  }
  // The rows of the profile dialog's point list, in order.
  std::vector<std::string> PointRows() {
    const Screen s = Now();
    const int window = Newest(s, kLibrary);
    std::vector<std::pair<int, std::string>> rows;
    for (const Item& i : s.items)
      if (i.kind == 'I' && i.window == window && i.id == 1128) rows.emplace_back(i.index, i.text);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> texts;
    for (const auto& r : rows) texts.push_back(r.second);
    return texts;
  }
  // The row the list of the profile dialog shows for a point.
  static std::string PointRow(int number, const std::string& line) {
    const std::vector<std::string> f = xprogram::Split(line.substr(0, line.size() - 3), ',');
    std::string row = std::to_string(number);
    for (int c : {0, 1, 2, 3, 4, 6, 7}) row += " | " + f[c];
    return row + " | " + kMethods[std::stoi(f[8])];
  }
};

TEST_P(VerCurveOnX, AProfileTypedByPenIsFiledAndItsCheckGivesTheCurvesElevation) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const std::string& size = size_;
  const fs::path folder = data_.parent_path();
  std::string expected;
  for (const Point& p : kPoints) expected += ProfileLine(p);

  // ---- 键入 → 放样竖曲线 → 新建, the name on the keyboard.
  OpenBarPopup(7, "键入");
  Tap(MenuItem("放样竖曲线"));
  const auto create = In(kLibrary, 1044);
  ASSERT_TRUE(create) << "no vertical-curve library: " << Now().raw;
  const int list = create->window;
  Tap(create);
  ASSERT_TRUE(pt::PollUntil([&] { return Newest(Now(), kLibrary) > list; }, 30000)) << "no profile: " << Now().raw;
  const int profile = Newest(Now(), kLibrary);
  ASSERT_NO_FATAL_FAILURE(Type(kLibrary, 1140, kName));

  // ---- 增加, three times: the type, every box its keyboard, 确定.
  for (size_t n = 0; n < std::size(kPoints); ++n) {
    const Point& p = kPoints[n];
    SCOPED_TRACE(p.mileage);
    Tap(In(kLibrary, 1062));
    const auto mileage = In(kPoint, 1136);
    ASSERT_TRUE(mileage) << "no point entry: " << Now().raw;
    const int entry = mileage->window;
    ASSERT_NO_FATAL_FAILURE(ChooseMethod(p.method));
    // The type enables the radius or the two lengths, not both.
    for (const auto& [id, on] :
         {std::pair{1010, p.method != 2}, std::pair{1019, p.method == 2}, std::pair{1144, p.method == 2}}) {
      const auto box = In(kPoint, id);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->enabled, on) << id;
    }
    const std::pair<int, std::string> boxes[] = {{1136, p.mileage},  {1074, p.height},   {1010, p.radius},
                                                 {1020, p.gradeIn},  {1137, p.gradeOut}, {1019, p.lengthIn},
                                                 {1144, p.lengthOut}};
    for (const auto& [id, text] : boxes)
      if (!text.empty()) ASSERT_NO_FATAL_FAILURE(Type(kPoint, id, text));
    if (n == 1) x_->Screenshot("vercurve_x_point_" + size);
    Tap(In(kPoint, IDOK));
    ASSERT_TRUE(WindowGone(entry)) << Now().raw;
    ASSERT_TRUE(pt::PollUntil([&] { return PointRows().size() == n + 1; }, 10000)) << Now().raw;
  }
  x_->Screenshot("vercurve_x_profile_" + size);
  Tap(In(kLibrary, IDOK));
  ASSERT_TRUE(WindowGone(profile)) << Now().raw;

  // ---- The profile file, byte for byte; the list file's entry.
  const fs::path file = folder / (std::string(kName) + ".VR");
  ASSERT_TRUE(fs::exists(file)) << "no profile file in " << folder;
  EXPECT_EQ(ReadText(file), expected);
  const fs::path listFile = folder / "VerCurveLibrary.VCR";
  const std::string entry = ReadText(listFile);
  const std::vector<std::string> fields = xprogram::Split(entry, ',');
  ASSERT_EQ(fields.size(), 4u) << entry;
  EXPECT_EQ(fields[0], kName);
  {
    // The device path of the profile file, under the device root.
    std::string relative = fields[1];
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code ec;
    EXPECT_TRUE(relative.rfind("/", 0) == 0 && fs::equivalent(device_ / relative.substr(1), file, ec))
        << fields[1] << " is not " << file;
  }
  EXPECT_EQ(fields[2], "0");
  EXPECT_EQ(fields[3], "\r\n");

  // ---- 修改 on its row: the points read back from the file.
  const auto row = Wait([&](const Item& i) {
    return i.kind == 'I' && i.window == list && i.id == 1233 && i.text.find("| vc |") != std::string::npos;
  });
  ASSERT_TRUE(row) << "the profile is not listed: " << Now().raw;
  int edit = 0;
  for (int attempt = 0; attempt < 3 && !edit; ++attempt) {
    Tap(row);
    Tap(In(kLibrary, 1031));
    pt::PollUntil([&] { return (edit = Newest(Now(), kLibrary)) > profile; }, 5000);
    if (edit <= profile) edit = 0;
  }
  ASSERT_TRUE(edit) << "修改 opened nothing: " << Now().raw;
  const auto name = In(kLibrary, 1140);
  ASSERT_TRUE(name) << Now().raw;
  EXPECT_EQ(name->text, kName);
  std::vector<std::string> want;
  for (size_t n = 0; n < std::size(kPoints); ++n)
    want.push_back(PointRow(static_cast<int>(n) + 1, ProfileLine(kPoints[n])));
  EXPECT_TRUE(pt::PollUntil([&] { return PointRows() == want; }, 10000))
      << "rows:\n"
      << testing::PrintToString(PointRows()) << "\nwant:\n"
      << testing::PrintToString(want);

  // ---- 验算: the station typed, 计算, numpy's elevation.
  Tap(In(kLibrary, 1139));
  ASSERT_NO_FATAL_FAILURE(Type(kCheck, 1019, kStation));
  const Point& asymmetric = kPoints[1];
  std::ofstream(dir_ / "asymmetric.py") << kAsymmetric;
  std::string numpy =
      pt::RunCommand("/usr/bin/python3 '" + (dir_ / "asymmetric.py").string() + "' " + asymmetric.mileage + " " +
                     asymmetric.height + " " + asymmetric.gradeIn + " " + asymmetric.gradeOut + " " +
                     asymmetric.lengthIn + " " + asymmetric.lengthOut + " " + kStation + " 2>&1");
  while (!numpy.empty() && numpy.back() == '\n') numpy.pop_back();
  ASSERT_FALSE(numpy.empty());
  Tap(In(kCheck, IDOK));
  std::string shown;
  EXPECT_TRUE(pt::PollUntil(
      [&] {
        const auto height = In(kCheck, 1074, 1000);
        shown = height ? height->text : "";
        return shown == numpy;
      },
      10000))
      << "验算 shows " << shown << ", numpy " << numpy;
  x_->Screenshot("vercurve_x_check_" + size);
  Tap(In(kCheck, IDCANCEL));
  ASSERT_TRUE(Gone(kCheck)) << Now().raw;
  // 取消 keeps the file and the list as they are; 关闭 writes the list again.
  Tap(In(kLibrary, IDCANCEL));
  ASSERT_TRUE(WindowGone(edit)) << Now().raw;
  Tap(In(kLibrary, IDCANCEL));
  ASSERT_TRUE(Gone(kLibrary)) << Now().raw;
  EXPECT_EQ(ReadText(file), expected);
  EXPECT_EQ(ReadText(listFile), entry);
}

INSTANTIATE_TEST_SUITE_P(Screens, VerCurveOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace vercurve_on_x
