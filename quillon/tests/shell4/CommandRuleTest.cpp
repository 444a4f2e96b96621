// The menus' update rules: every command's rule over every combination of
// the conditions it names (the others at assorted values), the conditions
// as the frame takes them when a menu opens, and a soft-key menu greying
// and checking its items as it opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "CommandSupport.h"
#include "platform/Menu.h"
#include "project/Project.h"
#include "shell/CommandRules.h"
#include "support/UiHarness.h"

namespace {

using cmdtest::CommandFrameTest;

// The conditions as dimensions with the values worth trying.
enum Dim { PROJECT, DATAFILE, RECEIVER, TYPE, WORKTYPE, MODE, TILT, COMP, NETCONV, WMODE, DIFF, LINK, LAST, TOWER, MLEX,
           LINKDIAL, JOLTER, DIM_COUNT };
// There is one row of values per dimension, in the enum's order, so kValues[d] belongs to Dim d.
// The 17 rows match DIM_COUNT, so a new dimension needs both an enum entry and a row.
const std::vector<std::vector<int>> kValues = {
    {0, 1}, {0, 1}, {0, 1}, {0, 1, 2, 3, 4}, {0, 1, 12, 13, 14, 15, 16, 17, 20, 21}, {0, 1, 2}, {0, 1}, {0, 1, 2},
    {0, 1}, {0, 1, 2}, {0, 3, 7}, {0, 1, 2, 3, 4, 5}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};

// Fills each field from its dimension's slot; v must hold DIM_COUNT values, as the sweep builds
// it.
CommandConditions Make(const std::vector<int>& v) {
  CommandConditions c;
  c.project = v[PROJECT];
  c.dataFile = v[DATAFILE];
  c.receiver = v[RECEIVER];
  c.receiverType = v[TYPE];
  c.workType = v[WORKTYPE];
  c.dataMode = v[MODE];
  c.tiltSensor = v[TILT];
  c.compensation = v[COMP];
  c.networkConversion = v[NETCONV];
  c.workingMode = v[WMODE];
  c.differentialType = v[DIFF];
  c.dataLinkType = v[LINK];
  c.lastReceiver = v[LAST];
  c.towerPointPending = v[TOWER];
  c.dictionaryEditor = v[MLEX];
  c.radioTool = v[LINKDIAL];
  c.boardReset = v[JOLTER];
  return c;
}

using Pred = std::function<bool(const CommandConditions&)>;
// The rule as the test restates it: dims are the conditions swept through all their values,
// enabled is the expected answer, and checkedInWorkType is the work type that sets the mark.
struct Rule {
  UINT id;
  std::vector<Dim> dims;  // what the rule reads
  Pred enabled;
  int checkedInWorkType;  // -1: no check mark
};

bool PR(const CommandConditions& c) { return c.project && c.receiver; }
bool P(const CommandConditions& c) { return c.project; }
bool Always(const CommandConditions&) { return true; }

// A condition the predicate reads but dims omits is still compared, but only at random values. So
// dims should name every condition its predicate uses.
std::vector<Rule> Rules() {
  const std::vector<Dim> pr = {PROJECT, RECEIVER};
  std::vector<Rule> rules = {
      {32804, pr, PR, -1},
      {32870, {PROJECT, RECEIVER, TYPE}, [](auto& c) { return PR(c) && c.receiverType == 0; }, -1},
      {32845, {}, Always, -1},
      {32837, {}, Always, -1},
      {32866, {PROJECT, DATAFILE}, [](auto& c) { return c.project && c.dataFile; }, -1},
      {32868, {PROJECT, DATAFILE}, [](auto& c) { return c.project && c.dataFile; }, -1},
      {32864, {PROJECT}, P, -1},
      {32865, {PROJECT}, P, -1},
      {32927, {PROJECT}, P, -1},
      {32928, {PROJECT, MODE}, [](auto& c) { return c.project && c.dataMode != 2; }, -1},
      {32808, {PROJECT, MODE}, [](auto& c) { return c.project && c.dataMode == 0; }, -1},
      {32860, {RECEIVER}, [](auto& c) { return c.receiver; }, -1},
      {32782, {RECEIVER, LINK, DIFF},
       [](auto& c) {
         // Link types 1, 2, 4 and 5 enable the item unless the differential type is 7. For
         // example, link 3 with differential 0 is grey, and link 4 with differential 3 is enabled.
         return c.receiver && (c.dataLinkType == 1 || c.dataLinkType == 2 || c.dataLinkType == 4 ||
                               c.dataLinkType == 5) &&
                c.differentialType != 7;
       },
       -1},
      {32947, {LAST}, [](auto& c) { return c.lastReceiver; }, -1},
      {32799, {}, Always, -1},
      {32842, pr, PR, -1},
      {32800, {PROJECT, RECEIVER, DIFF}, [](auto& c) { return PR(c) && c.differentialType != 7; }, -1},
      {32986, {PROJECT}, P, -1},
      {32924, {RECEIVER, TYPE},
       [](auto& c) { return c.receiver && (c.receiverType == 0 || c.receiverType == 2 || c.receiverType == 3); }, -1},
      {32848, {}, Always, -1},
      {32849, {}, Always, -1},
      {32796, {PROJECT, WMODE, NETCONV},
       [](auto& c) { return c.project && c.workingMode == 2 && !c.networkConversion; }, -1},
      {32985, {}, Always, -1},
      {33022, {TILT, COMP}, [](auto& c) { return c.tiltSensor && (c.compensation == 1 || c.compensation == 2); }, -1},
      {33026, {TILT, COMP}, [](auto& c) { return c.tiltSensor && c.compensation == 2; }, -1},
      {33025, {TILT, COMP}, [](auto& c) { return c.tiltSensor && c.compensation == 2; }, -1},
      {32829, {PROJECT, RECEIVER, WORKTYPE}, PR, 1},
      {32817, {PROJECT, RECEIVER, WORKTYPE}, PR, 12},
      {32818, {PROJECT, RECEIVER, WORKTYPE}, PR, 13},
      {32949, {PROJECT, RECEIVER, WORKTYPE}, PR, 21},
      {32819, {PROJECT, RECEIVER, WORKTYPE}, PR, 14},
      {32820, {PROJECT, RECEIVER, WORKTYPE}, PR, 15},
      {32993, pr, PR, -1},
      {32773, {PROJECT, RECEIVER, WORKTYPE}, PR, 16},
      {32774, {PROJECT, RECEIVER, WORKTYPE}, PR, 17},
      {32788, {PROJECT, RECEIVER, MODE, WORKTYPE}, [](auto& c) { return PR(c) && c.dataMode == 2; }, 20},
      {32781, {}, Always, -1},
      {32933, {WORKTYPE}, [](auto& c) { return c.workType == 16; }, -1},
      {32777, {PROJECT, DATAFILE, TOWER}, [](auto& c) { return c.project && c.dataFile && c.towerPointPending; }, -1},
      {32847, {NETCONV}, [](auto& c) { return !c.networkConversion; }, -1},
      {32816, {PROJECT}, P, -1},
      {32872, {PROJECT}, P, -1},
      {32786, {PROJECT}, P, -1},
      {32780, {PROJECT}, P, -1},
      {32983, {}, Always, -1},
      {32987, {}, Always, -1},
      {32838, {PROJECT}, P, -1},
      {32839, {PROJECT}, P, -1},
      {32840, {PROJECT}, P, -1},
      {32841, {PROJECT}, P, -1},
      {32989, {TYPE}, [](auto& c) { return c.receiverType == 0; }, -1},
      {32930, {MODE, MLEX}, [](auto& c) { return c.dataMode == 2 && c.dictionaryEditor; }, -1},
      {32977, {LINKDIAL}, [](auto& c) { return c.radioTool; }, -1},
      {33005, {}, Always, -1},
      {33007, {MODE, JOLTER}, [](auto& c) { return c.dataMode != 2 && c.boardReset; }, -1},
      {33032, {}, Always, -1},
      {33058, {}, Always, -1},
      {33029, {}, Always, -1},
      {32881, {}, Always, -1},
      {32882, {}, Always, -1},
      {32984, {}, Always, -1},
      {32806, {}, Always, -1},
  };
  // Groups of ids sharing one rule are appended here rather than listed one by one.
  for (UINT id : {32873u, 32874u, 32875u, 32876u})
    rules.push_back({id, {PROJECT, DATAFILE, RECEIVER}, [](auto& c) { return c.project && c.dataFile && c.receiver; },
                     -1});
  for (UINT id : {32981u, 32982u, 32937u, 32938u, 32939u, 32945u}) rules.push_back({id, {PROJECT}, P, -1});
  for (UINT id : {32956u, 32850u, 32778u, 32822u, 32900u, 32901u, 32902u, 32979u, 32793u, 32911u, 32897u, 32898u,
                  32899u})
    rules.push_back({id, {}, Always, -1});
  return rules;
}

// Each rule is swept over every combination of the values of its named dimensions. The fixed seed
// gives the other dimensions the same assortment on every run.
TEST(CommandRule, EveryRuleOverEveryCombinationOfTheConditionsItNames) {
  std::mt19937 random(79);
  for (const Rule& rule : Rules()) {
    SCOPED_TRACE(testing::Message() << "command " << rule.id);
    // There is one digit per named dimension, each an index into that dimension's row of kValues.
    std::vector<size_t> index(rule.dims.size(), 0);
    int combinations = 0;
    for (;;) {
      // Three assortments of the conditions the rule does not name.
      for (int round = 0; round < 3; ++round) {
        // All dimensions get random values first, then the named ones are overwritten with the
        // current combination.
        std::vector<int> v(DIM_COUNT);
        for (int d = 0; d < DIM_COUNT; ++d) v[d] = kValues[d][random() % kValues[d].size()];
        for (size_t k = 0; k < rule.dims.size(); ++k) v[rule.dims[k]] = kValues[rule.dims[k]][index[k]];
        const CommandConditions c = Make(v);
        const CommandState s = CommandRule(rule.id, c);
        ASSERT_EQ(s.enabled, rule.enabled(c)) << "combination " << combinations;
        // A rule without a mark must report -1. A rule with one reports 1 only in its work type
        // and 0 otherwise; for example, 32817 gives 1 at work type 12 and 0 at 13.
        if (rule.checkedInWorkType < 0)
          ASSERT_EQ(s.check, -1) << "a rule without a check mark leaves it alone";
        else
          ASSERT_EQ(s.check, c.workType == rule.checkedInWorkType ? 1 : 0) << "work type " << c.workType;
      }
      ++combinations;
      size_t k = 0;
      while (k < index.size() && ++index[k] == kValues[rule.dims[k]].size()) index[k++] = 0;
      // k reaching the digit count means every combination was tried. A rule with no named
      // dimensions stops after its first combination, with three random assortments. 32782, with
      // 2, 6 and 3 values, runs 36 combinations.
      if (k == index.size()) break;
    }
  }
}

// 32806 is always enabled yet has no companion, so it comes back null.
TEST(CommandRule, CompanionProgramsByCommand) {
  EXPECT_EQ(CString(CompanionProgramOf(32930)), CString(u"MLexicor.exe"));
  EXPECT_EQ(CString(CompanionProgramOf(32977)), CString(u"Linkdial.exe"));
  EXPECT_EQ(CString(CompanionProgramOf(33005)), CString(u"Portscrub.exe"));
  EXPECT_EQ(CString(CompanionProgramOf(33007)), CString(u"Jolter.exe"));
  EXPECT_EQ(CompanionProgramOf(32806), nullptr);
}

// The frame's own state, read as a menu asks for an item.
class CommandUpdateTest : public CommandFrameTest {
 protected:
  struct Item {
    bool enabled;
    int check;
  };
  // Runs the frame's update for one id. A handler that leaves enable untouched counts as enabled,
  // and an untouched check mark as -1, matching the rules' -1 for no mark.
  Item Ask(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(ui.DoUpdate(frame_));
    return Item{ui.m_bEnableChanged ? ui.m_bEnabled != FALSE : true, ui.m_bCheckChanged ? ui.m_nCheck : -1};
  }
};

TEST_F(CommandUpdateTest, TheFrameReadsItsConditionsWhenTheMenuAsks) {
  MakeFrame(false);
  // No project: the project-bound items are grey, the tools are not.
  EXPECT_FALSE(Ask(32864).enabled);
  EXPECT_FALSE(Ask(32866).enabled);
  // 32850 and 32847 need no project; 32847 turns grey only under network conversion.
  EXPECT_TRUE(Ask(32850).enabled);
  EXPECT_TRUE(Ask(32847).enabled);
  CreateProject(0);
  EXPECT_TRUE(Ask(32864).enabled);
  EXPECT_TRUE(Ask(32866).enabled);
  EXPECT_TRUE(Ask(32808).enabled);
  // 32873 needs a data file and a receiver as well as the project.
  EXPECT_FALSE(Ask(32873).enabled) << "no receiver";
  // Attribute collection: no cross-sections, no import.
  DataOption data = frame_->m_Project.GetDataOption();
  // Data mode 2 fails both 32928 (any mode but 2) and 32808 (mode 0 only).
  data.Mode = 2;
  frame_->m_Project.SetDataOption(data);
  EXPECT_FALSE(Ask(32928).enabled);
  EXPECT_FALSE(Ask(32808).enabled);
  // The network conversion greys the coordinate system and the station
  // calibration, whatever the working mode.
  frame_->m_bUdpCoordinateService = TRUE;
  EXPECT_FALSE(Ask(32847).enabled);
  EXPECT_FALSE(Ask(32796).enabled);
  frame_->m_bUdpCoordinateService = FALSE;
  EXPECT_TRUE(Ask(32847).enabled);
  // The tilt sensor and the project's compensation.
  frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  // With the sensor present and compensation 1, 33022 (1 or 2) is enabled while 33026 (2 only)
  // stays grey.
  WorkOption option = frame_->m_Project.GetWorkOption();
  option.CompensationType = 1;
  frame_->m_Project.SetWorkOption(option);
  EXPECT_TRUE(Ask(33022).enabled);
  EXPECT_FALSE(Ask(33026).enabled);
  // The pending tower point.
  EXPECT_FALSE(Ask(32777).enabled);
  // The pending tower point is the last condition 32777 needs, since the project and the data file
  // are already there.
  frame_->m_bTowerPointPending = TRUE;
  EXPECT_TRUE(Ask(32777).enabled);
  // Work types carry their check marks; an id without a handler is grey.
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  // 32817's mark is set in this work type. 32829 has a mark for another type, so it reports 0;
  // 32993 has no mark, so it reports -1.
  EXPECT_EQ(Ask(32817).check, 1);
  EXPECT_EQ(Ask(32829).check, 0);
  EXPECT_EQ(Ask(32993).check, -1);
  // 32770 falls under no rule, and the frame greys it.
  EXPECT_FALSE(Ask(32770).enabled);
}

TEST_F(CommandUpdateTest, CompanionProgramsAreGreyWithoutTheirFiles) {
  MakeFrame(false);
  // Per the checks below, this project starts in data mode 2. The dictionary editor, which needs
  // that mode, turns on once its file exists, while board reset waits for mode 0.
  CreateProject(2);
  EXPECT_FALSE(Ask(32930).enabled);
  EXPECT_FALSE(Ask(32977).enabled);
  EXPECT_FALSE(Ask(33007).enabled);
  EXPECT_TRUE(Ask(33005).enabled) << "the port cleaner is never tested for";
  for (const char* name : {"MLexicor.exe", "Linkdial.exe", "Jolter.exe"}) {
    // Each companion appears as an executable script in the program directory, which is enough for
    // the frame to count it as present.
    std::ofstream(ProgramDir() / name) << "#!/bin/sh\n";
    std::filesystem::permissions(ProgramDir() / name, std::filesystem::perms::owner_all);
  }
  EXPECT_TRUE(Ask(32930).enabled);
  EXPECT_TRUE(Ask(32977).enabled);
  EXPECT_FALSE(Ask(33007).enabled) << "no board reset in attribute collection";
  DataOption data = frame_->m_Project.GetDataOption();
  data.Mode = 0;
  frame_->m_Project.SetDataOption(data);
  EXPECT_TRUE(Ask(33007).enabled);
  EXPECT_FALSE(Ask(32930).enabled) << "the dictionary editor only in attribute collection";
}

// A soft-key menu asks the frame as it opens: the record menu of point
// survey without a receiver offers nothing to record, and the choice made
// reaches the command table.
TEST_F(CommandUpdateTest, ASoftKeyMenuGreysAndChecksItsItemsAsItOpens) {
  cmdtest::Frame& f = MakeFrame(true);
  CreateProject(0);
  f.SetWorkType(WORK_POINT_SURVEY, 0);
  ASSERT_GT(f.m_arrMenuBar.GetSize(), 0);
  // The last entry of m_arrMenuBar is the bar whose soft keys are pressed.
  CWnd* bar = CWnd::FromHandle(f.m_arrMenuBar[f.m_arrMenuBar.GetSize() - 1].hWnd);
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<UINT, UINT>> seen;  // id, flags
  // Collects every leaf item with the flags its update gave it, descending into popups.
  std::function<void(const CMenu&)> walk = [&](const CMenu& menu) {
    for (const CMenu::Item& item : menu.Items()) {
      if (item.popup)
        walk(*item.popup);
      else
        seen.emplace_back(item.id, item.flags);
    }
  };
  // The runner is swapped so an opening menu is walked instead of shown, and returning 0 picks no
  // item. The previous runner is put back after the pump.
  platform::PopupMenuRunner previous = platform::SetPopupMenuRunner([&](CMenu& menu, POINT, UINT, CWnd*) -> UINT {
    walk(menu);
    return 0;
  });
  // Both soft keys are pressed where they exist, since either may open the record menu.
  for (int key = 0; key < 2; ++key) {
    auto* button = bar->GetWidget()->findChild<QAbstractButton*>(QStringLiteral("softkey%1").arg(key));
    if (button) button->click();
  }
  uitest::Pump(50);
  platform::SetPopupMenuRunner(previous);
  bool sawRecord = false;
  for (const auto& [id, flags] : seen) {
    // Every item in the record id range must be grey, since no receiver was opened.
    if (id >= ID_RECORD_LANDFORM_POINT && id <= ID_RECORD_CONTINUE_POINT) {
      sawRecord = true;
      EXPECT_TRUE(flags & MF_GRAYED) << "record item " << id << " without a receiver";
    }
  }
  EXPECT_TRUE(sawRecord) << "the record menu opened";
}

}  // namespace
