// A new power-line project on the running program under Xvfb at both
// controller screens, driven with real clicks: 电力勘测 from the icon menu,
// a power line chosen from the project's line library, and the data file's
// first 记录 → 地形点 goes through the recording dialog (its name box hidden)
// to the Daoheng store dialog and is stored with its DH row. A second point
// against another line lies on the other side. Then 既有线放样 from the menu
// bar, a line chosen and its cross-section line set, and a point left and
// one right of the line. Every Stakeout row's Distance is numpy's signed
// perpendicular offset (negative to the left of the line's direction)
// within 1 mm; the "里程,偏距" list, exported by pen, shows the signs, and
// the cross-section export puts each point on its side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "XProgramSupport.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using xprogram::Item;
using xprogram::ReadText;
using xprogram::Screen;
using xprogram::Split;
using xprogram::Sql;

// A line of a line library, north x and east y.
struct Line {
  std::string name;
  double sx, sy, ex, ey;
};

// numpy's signed offset of a point from a line: positive to the right of
// the direction start to end, north x and east y.
double NumpyOffset(const Line& l, double n, double e) {
  char command[512];
  std::snprintf(command, sizeof command,
                "/usr/bin/python3 -c 'import numpy as np; s = np.array([%.6f, %.6f]); u = np.array([%.6f, %.6f]) - s; "
                "w = np.array([%.6f, %.6f]) - s; print(repr(float(np.cross(u, w) / np.linalg.norm(u))))' 2>&1",
                l.sx, l.sy, l.ex, l.ey, n, e);
  return std::atof(pt::RunCommand(command).c_str());
}

fs::path FindNamed(const fs::path& root, const std::string& name) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().filename() == name) return it->path();
  return {};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The recorded log again and again, each pass a log's length of seconds
// later than the one before (checksums made anew), so that no two points
// stored in the run share a fix time, and with it a GPS ID.
const char* const kOnward = R"(import sys
TIME_FIELD = {'GGA': 1, 'RMC': 1, 'ZDA': 1, 'GBS': 1, 'GST': 1, 'GLL': 5}
lines = [l.rstrip('\r\n') for l in open(sys.argv[1], encoding='latin-1') if l.strip() and not l.startswith('#')]
def seconds(t):
    return int(t[0:2]) * 3600 + int(t[2:4]) * 60 + float(t[4:])
times = [seconds(l.split(',')[TIME_FIELD[l[3:6]]]) for l in lines if l[3:6] in TIME_FIELD]
period = round(max(times) - min(times)) + 1
with open(sys.argv[2], 'w', encoding='latin-1', newline='') as out:
    for k in range(int(sys.argv[3])):
        for l in lines:
            body = l[1:].split('*')[0]
            fields = body.split(',')
            i = TIME_FIELD.get(fields[0][2:5])
            if i is not None and i < len(fields) and fields[i]:
                t = seconds(fields[i]) + k * period
                fields[i] = '%02d%02d%05.2f' % (int(t // 3600) % 24, int(t % 3600 // 60), t % 60)
            body = ','.join(fields)
            check = 0
            for c in body.encode('latin-1'):
                check ^= c
            out.write('$%s*%02X\r\n' % (body, check))
)";

class PowerLineOnX : public xprogram::XProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(XProgramTest::SetUp());
    ASSERT_TRUE(xprogram::HaveNumpy()) << "numpy is needed (python3-numpy)";
    int status = -1;
    std::ofstream(dir_ / "onward.py") << kOnward;
    const fs::path onward = dir_ / "onward.log";
    const std::string out = pt::RunCommand("/usr/bin/python3 '" + (dir_ / "onward.py").string() + "' '" +
                                               log_.string() + "' '" + onward.string() + "' 40 2>&1",
                                           &status);
    ASSERT_EQ(status, 0) << out;
    log_ = onward;
  }

  // The live grid position as the coordinate readout shows it.
  bool Readout(double& x, double& y) {
    bool found = false;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          const auto cell = [&](const char* prefix) -> const Item* {
            return s.Find([&](const Item& i) {
              return i.kind == 'C' && i.parent == 30161 && i.shown && i.text.rfind(prefix, 0) == 0 &&
                     i.text.size() > std::strlen(prefix) + 3;
            });
          };
          const Item* cx = cell("x:");
          const Item* cy = cell("y:");
          if (!cx || !cy) return false;
          x = std::atof(cx->text.c_str() + 2);
          y = std::atof(cy->text.c_str() + 2);
          found = x != 0.0 && y != 0.0;
          return found;
        },
        30000);
    return found;
  }
  static void WriteLibrary(const fs::path& file, const std::vector<Line>& lines) {
    std::ofstream out(file, std::ios::binary);
    char row[256];
    for (const Line& l : lines) {
      std::snprintf(row, sizeof row, "%s,%.4f,%.4f,20.0000,%.4f,%.4f,20.0000,0.0000,%s_S,%s_E,\r\n", l.name.c_str(),
                    l.sx, l.sy, l.ex, l.ey, l.name.c_str(), l.name.c_str());
      out << row;
    }
  }
  std::optional<Item> SoftKey(const std::string& text) {
    return Wait([&](const Item& i) {
      return i.kind == 'B' && i.shown && i.name.rfind("softkey", 0) == 0 && i.text == text;
    });
  }
  // The stakeout column's target button, the line's row, 确定 (again, on a
  // tap the busy machine lost, after the box that asks for a line).
  void ChooseLine(const std::string& name) {
    Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 30160 && i.id == 1000 && i.shown; }));
    const std::string cell = "| " + name + " |";
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto row = Row(cell);
      ASSERT_TRUE(row) << "the line is not in the library: " << Now().raw;
      Tap(row);
      Tap(Control("线段库", IDOK));
      if (Gone("线段库", 5000)) return;
      const Screen s = Now();
      if (const Item* ok = s.Find([&](const Item& i) { return i.kind == 'B' && i.shown && i.window == s.Window("Warning"); }))
        x_->Click(ok->cx(), ok->cy());
    }
    FAIL() << "the line was not taken: " << Now().raw;
  }
  // 记录 → 地形点: the recording dialog's 确定 once its epochs are in, 是 to
  // the questions about the fix and the antenna height; then, in power-line
  // survey, the Daoheng store dialog's 确定. The newest survey point's name.
  std::string RecordTopographicPoint(bool powerLine) {
    Tap(Wait([](const Item& i) { return i.kind == 'B' && i.name == "softkey0" && i.shown; }));
    Tap(MenuItem("地形点"));
    std::string refused;
    const std::string before = Now().point ? Now().point->text + "#" + std::to_string(Now().point->id) : "";
    bool dhSeen = false;
    const bool stored = pt::PollUntil(
        [&] {
          const Screen s = Now();
          // The boxes: 是 to a question; a box with 确定 alone is a refusal.
          if (const int box = s.Window("Warning")) {
            const Item* yes = s.Find([&](const Item& i) {
              return i.kind == 'B' && i.shown && i.window == box && (i.text.rfind("是", 0) == 0 || i.text == "Yes");
            });
            if (yes) {
              x_->Click(yes->cx(), yes->cy());
              return false;
            }
            // Its text, from the report's label line.
            const std::string label = "\nL " + std::to_string(box) + " ";
            const size_t at = s.raw.find(label);
            refused = at == std::string::npos
                          ? "a box: " + s.raw
                          : s.raw.substr(at + label.size(), s.raw.find('\n', at + 1) - at - label.size());
            return true;
          }
          if (s.Active("道亨点存储")) {
            dhSeen = true;
            if (const Item* ok = s.Find([&](const Item& i) {
                  return i.kind == 'C' && i.window == s.Window("道亨点存储") && i.parent == 0 && i.id == IDOK &&
                         i.shown && i.enabled;
                }))
              x_->Click(ok->cx(), ok->cy());
            return false;
          }
          // The recording dialog: the window with the quality list.
          if (const Item* list = s.Find([](const Item& i) { return i.kind == 'C' && i.id == 1071 && i.shown; })) {
            const Item* ok = s.Find([&](const Item& i) {
              return i.kind == 'C' && i.window == list->window && i.parent == 0 && i.id == IDOK && i.shown &&
                     i.enabled;
            });
            const Item* window = s.Find([&](const Item& i) { return i.kind == 'W' && i.window == list->window; });
            if (ok && window && window->enabled) x_->Click(ok->cx(), ok->cy());
            return false;
          }
          return s.point && s.point->text + "#" + std::to_string(s.point->id) != before;
        },
        60000);
    EXPECT_TRUE(refused.empty()) << "refused: " << refused;
    EXPECT_TRUE(stored && refused.empty()) << "no point stored: " << Now().raw;
    EXPECT_EQ(dhSeen, powerLine);
    return stored && refused.empty() && Now().point ? Now().point->text : std::string();
  }
  // A file exported through a dialog's 导出: the chooser's first folder, the
  // name typed on the keyboard, its 确定 and the box that tells it is done.
  void ExportInto(const std::string& dialog, const std::string& name, const std::string& done) {
    Tap(Control(dialog, IDOK));
    ASSERT_TRUE(Control("确定", IDC_FILE_NAME)) << "no file chooser: " << Now().raw;
    const auto folder = Wait([&](const Item& i) { return i.kind == 'I' && i.id == IDC_DIR_TREE; });
    ASSERT_TRUE(folder) << "no folder in the chooser: " << Now().raw;
    Tap(folder);
    ASSERT_TRUE(TypeInto(Control("确定", IDC_FILE_NAME), name)) << Now().raw;
    Tap(Control("确定", IDOK));
    ASSERT_TRUE(pt::PollUntil([&] { return Now().Window("Prompt") != 0; }, 30000)) << "no message box: " << Now().raw;
    const Screen box = Now();
    const int window = box.Window("Prompt");
    EXPECT_NE(box.raw.find("\nL " + std::to_string(window) + " " + done + "\n"), std::string::npos) << box.raw;
    const Item* ok = box.Find([&](const Item& i) { return i.kind == 'B' && i.window == window && i.shown; });
    ASSERT_NE(ok, nullptr) << box.raw;
    x_->Click(ok->cx(), ok->cy());
    ASSERT_TRUE(Gone("Prompt")) << Now().raw;
    Tap(Control(dialog, IDCANCEL));
    ASSERT_TRUE(Gone(dialog)) << Now().raw;
  }
  void OpenBarPopup(int index, const std::string& text) {
    const std::string name = "commandbar" + std::to_string(index);
    const auto button = Wait([&](const Item& i) {
      return i.kind == 'B' && i.shown && (i.name == name || i.name == "commandbarmore");
    });
    ASSERT_TRUE(button) << "no menu bar: " << Now().raw;
    Tap(button);
    if (button->name == "commandbarmore") Tap(MenuItem(text));
  }
};

TEST_P(PowerLineOnX, FirstTopographicPointAndEveryLineRowKeepTheirSide) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(1));
  const std::string& size = size_;
  EXPECT_EQ(Sql(data_, "select count(*) from Point;"), "0");

  // ---- The lines, about where the receiver stands: running north, 5 m
  // east (the receiver on their left) and 6 m west (on their right); the
  // stakeout lines 4 m east and 3 m west.
  double x0 = 0, y0 = 0;
  ASSERT_TRUE(Readout(x0, y0)) << "no grid readout: " << Now().raw;
  const Line powerLeft{"PL", x0 - 200.0, y0 + 5.0, x0 + 200.0, y0 + 5.0};
  const Line powerRight{"PR", x0 - 200.0, y0 - 6.0, x0 + 200.0, y0 - 6.0};
  const Line stakeLeft{"SL", x0 - 200.0, y0 + 4.0, x0 + 200.0, y0 + 4.0};
  const Line stakeRight{"SR", x0 - 200.0, y0 - 3.0, x0 + 200.0, y0 - 3.0};
  const fs::path dataFolder = data_.parent_path();
  WriteLibrary(dataFolder / "ElectricLineLibrary.SL", {powerLeft, powerRight});
  WriteLibrary(dataFolder / "LineLibrary.SL", {stakeLeft, stakeRight});

  // ---- 电力勘测 from the icon menu, the line, the first 地形点.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("电力勘测"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 16; }, 10000)) << Now().raw;
  ASSERT_NO_FATAL_FAILURE(ChooseLine("PL"));
  const std::string first = RecordTopographicPoint(true);
  ASSERT_FALSE(first.empty());
  x_->Screenshot("powerline_x_first_" + size);
  EXPECT_EQ(Sql(data_, "select p.NAME, d.Name, d.Type_Note, d.StartJ, d.EndJ, s.WorkMode, s.Target from Point p "
                       "join Electric_Data_DH d on d.GPS_ID=p.GPSID join Stakeout s on s.GPSID=p.GPSID;"),
            first + "|" + first + "|辅助点|PL_S|PL_E|16|PL");
  ASSERT_NO_FATAL_FAILURE(ChooseLine("PR"));
  ASSERT_FALSE(RecordTopographicPoint(true).empty());

  // ---- 既有线放样 from the menu bar, the line, its cross-section line, a
  // point on either side.
  Tap(SoftKey("返回"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 0; }, 10000)) << Now().raw;
  ASSERT_NO_FATAL_FAILURE(OpenBarPopup(4, "测量"));
  Tap(MenuItem("既有线放样"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 13; }, 10000)) << Now().raw;
  for (const Line* line : {&stakeLeft, &stakeRight}) {
    ASSERT_NO_FATAL_FAILURE(ChooseLine(line->name));
    Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 30374 && i.id == 1179 && i.shown; }));
    ASSERT_FALSE(RecordTopographicPoint(false).empty());
  }
  x_->Screenshot("powerline_x_stakeout_" + size);

  // ---- The rows against numpy.
  const std::vector<std::string> rows =
      Lines(Sql(data_, "select p.NAME, p.North, p.East, s.WorkMode, s.Target, s.Distance, s.Sub_WorkMode, "
                       "s.Sub_Mileage from Point p join Stakeout s on s.GPSID=p.GPSID order by p.ID;"));
  ASSERT_EQ(rows.size(), 4u) << Sql(data_, "select * from Stakeout;");
  const Line* lines[4] = {&powerLeft, &powerRight, &stakeLeft, &stakeRight};
  // The lists print each row's own Distance, to the millimetre: they are
  // held against it, and it against numpy within the millimetre.
  std::vector<double> offsets;
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i]);
    const std::vector<std::string> f = Split(rows[i], '|');
    ASSERT_EQ(f.size(), 8u);
    const double want = NumpyOffset(*lines[i], std::stod(f[1]), std::stod(f[2]));
    EXPECT_EQ(f[3], i < 2 ? "16" : "13");
    EXPECT_EQ(f[4], lines[i]->name);
    EXPECT_NEAR(std::stod(f[5]), want, 1e-3) << "Distance";
    EXPECT_EQ(want < 0, i % 2 == 0) << "the receiver's side of the line";
    if (i >= 2) {
      EXPECT_EQ(f[6], "1") << "a cross-section point";
      EXPECT_NEAR(std::stod(f[7]), 400.0, 1e-6) << "the cross-section line's mileage";
    }
    offsets.push_back(std::stod(f[5]));
    names.push_back(f[0]);
  }

  // ---- The "里程,偏距" list: back on the main screen, 项目 → 数据文件, its
  // last file type.
  Tap(SoftKey("返回"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 0; }, 10000)) << Now().raw;
  ASSERT_NO_FATAL_FAILURE(OpenBarPopup(1, "项目"));
  Tap(MenuItem("数据文件"));
  const auto types = Control("数据输出", 1215);
  ASSERT_TRUE(types) << "no export dialog: " << Now().raw;
  const int shownBefore = Now().Windows();
  Tap(types);
  ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() > shownBefore; }, 10000)) << "the type list did not open";
  x_->Key("End");
  x_->Key("Return");
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const auto c = Control("数据输出", 1215, -1, 1000);
        return c && c->text == "点名,坐标x,坐标y,坐标h,里程,偏距";
      },
      10000))
      << Now().raw;
  ASSERT_NO_FATAL_FAILURE(ExportInto("数据输出", "side", "输出文件完成!"));
  const fs::path list = FindNamed(device_, "side.txt");
  ASSERT_FALSE(list.empty()) << "no list under " << device_;
  const std::vector<std::string> listed = Lines(ReadText(list));
  ASSERT_EQ(listed.size(), 4u) << ReadText(list);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(listed[i]);
    const std::vector<std::string> f = Split(listed[i], ',');
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0], names[i]);
    EXPECT_NEAR(std::stod(f[5]), offsets[i], 5.1e-4);
    EXPECT_EQ(f[5][0] == '-', offsets[i] < 0) << "the sign";
  }

  // ---- The cross-section export: 项目 → 断面文件; one section at the
  // cross-section line, the left point on the left line, the right one on
  // the right line.
  ASSERT_NO_FATAL_FAILURE(OpenBarPopup(1, "项目"));
  Tap(MenuItem("断面文件"));
  ASSERT_TRUE(Control("横断面输出", IDOK)) << "no cross-section export: " << Now().raw;
  ASSERT_NO_FATAL_FAILURE(ExportInto("横断面输出", "cut", "输出断面文件完成!"));
  const fs::path hdm = FindNamed(device_, "cut.hdm");
  ASSERT_FALSE(hdm.empty()) << "no cross-section file under " << device_;
  const std::vector<std::string> section = Lines(ReadText(hdm));
  ASSERT_EQ(section.size(), 3u) << ReadText(hdm);
  EXPECT_EQ(section[0], "400.000");
  const std::vector<double> left = xprogram::Numbers(section[1]), right = xprogram::Numbers(section[2]);
  ASSERT_EQ(left.size(), 3u) << section[1];
  ASSERT_EQ(right.size(), 3u) << section[2];
  EXPECT_EQ(left[0], 1.0);
  EXPECT_NEAR(left[1], offsets[2], 5.1e-4) << "the point left of the line, on the left";
  EXPECT_EQ(right[0], 1.0);
  EXPECT_NEAR(right[1], offsets[3], 5.1e-4) << "the point right of the line, on the right";
  x_->Screenshot("powerline_x_exported_" + size);
}

INSTANTIATE_TEST_SUITE_P(Screens, PowerLineOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
