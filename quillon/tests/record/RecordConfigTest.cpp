// "Record.cfg": the built-in table, the written element order and number
// texts (checked by xmllint too), and the forward reader's rules.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "RecordTestSupport.h"
#include "platform/testing/Paths.h"
#include "record/RecordConfig.h"

namespace {

using platform::testing::RunCommand;

// Each test gets a Program folder under the test root. Write puts the UTF-8 declaration and CRLF
// before the body, in binary mode so the bytes land as given.
class RecordConfigTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    std::filesystem::create_directories(Host("Program"));
  }
  std::filesystem::path File() const { return Host("Program/Record.cfg"); }
  void Write(const std::string& body) {
    std::ofstream(File(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" << body;
  }
};

// Compares with exact == on the thirteen fields named here. Values such as 0.0123 still match
// after a round trip through four-decimal text.
bool Same(const StoreCondition& a, const StoreCondition& b) {
  return a.PosState == b.PosState && a.HRMS == b.HRMS && a.VRMS == b.VRMS && a.AgeOfDiff == b.AgeOfDiff &&
         a.LimitPlane == b.LimitPlane && a.LimitHight == b.LimitHight && a.SmoothNumber == b.SmoothNumber &&
         a.AutoMode == b.AutoMode && a.StepLength == b.StepLength && a.SmoothCount == b.SmoothCount &&
         a.SmoothInterval == b.SmoothInterval && a.RepeatCount == b.RepeatCount && a.FixedDeleay == b.FixedDeleay;
}

// Control is the strict kind, with tighter limits and 30 epochs. It alone is checked for
// SmoothCount, SmoothInterval, RepeatCount and FixedDeleay. Quick requires a float solution (5)
// and GIS a differential one (2).
TEST_F(RecordConfigTest, BuiltInTable) {
  CRecordConfig c;
  struct Row {
    StoreCondition s;
    int pos;
    double hrms, vrms;
    int age;
    double plane, height;
    int smooth;
  } rows[] = {{c.GetStoreCondition_Continum(), 4, 0.05, 0.1, 5, 0.05, 0.1, 1},
              {c.GetStoreCondition_LandForm(), 4, 0.05, 0.1, 5, 0.05, 0.1, 1},
              {c.GetStoreCondition_Control(), 4, 0.03, 0.05, 5, 0.02, 0.03, 30},
              {c.GetStoreCondition_Quick(), 5, 0.2, 0.3, 30, 0.2, 0.3, 1},
              {c.GetStoreCondition_GIS(), 2, 0.3, 0.5, 10, 0.3, 0.5, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.s.PosState, r.pos);
    EXPECT_EQ(r.s.HRMS, r.hrms);
    EXPECT_EQ(r.s.VRMS, r.vrms);
    EXPECT_EQ(r.s.AgeOfDiff, r.age);
    EXPECT_EQ(r.s.LimitPlane, r.plane);
    EXPECT_EQ(r.s.LimitHight, r.height);
    EXPECT_EQ(r.s.SmoothNumber, r.smooth);
    EXPECT_EQ(r.s.AutoMode, 0);
    EXPECT_EQ(r.s.StepLength, 5.0);
  }
  const StoreCondition k = c.GetStoreCondition_Control();
  EXPECT_EQ(k.SmoothCount, 10);
  EXPECT_EQ(k.SmoothInterval, 2);
  EXPECT_EQ(k.RepeatCount, 2);
  EXPECT_EQ(k.FixedDeleay, 15);
  EXPECT_EQ(c.GetPointNameAddStep(), 1);
}

// Load on an empty folder creates no file. The first setter writes the whole file, and a fresh
// object reads back the step with the built-in conditions intact.
TEST_F(RecordConfigTest, FreshFolderRunsOnBuiltInsAndFirstSetterWritesTheFile) {
  CRecordConfig c;
  c.Load(u"\\Program");
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(c.SetPointNameAddStep(3));
  ASSERT_TRUE(std::filesystem::exists(File()));
  CRecordConfig again;
  again.Load(u"\\Program");
  EXPECT_EQ(again.GetPointNameAddStep(), 3);
  EXPECT_TRUE(Same(again.GetStoreCondition_Control(), CRecordConfig().GetStoreCondition_Control()));
}

TEST_F(RecordConfigTest, WrittenFileHasTheGoldenOrderAndFourDecimals) {
  CRecordConfig c;
  c.Load(u"\\Program");
  ASSERT_TRUE(c.SaveFile());
  const std::string text = recordtest::ReadHostFile(File());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  std::vector<std::string> order;
  const std::regex open("<([A-Za-z_]+)>");
  // The pattern takes opening tags only: closing tags start with '/' and the declaration with '?'.
  for (std::sregex_iterator i(text.begin(), text.end(), open), e; i != e; ++i) order.push_back((*i)[1]);
  // LimitPlane, LimitHight and the four extra Option children appear only under
  // StoreCondition_Control.
  auto kind = [](const std::string& name, bool control) {
    std::vector<std::string> v{name, "Limit", "PosState", "HRMS", "VRMS", "AgeOfDiff"};
    if (control) v.insert(v.end(), {"LimitPlane", "LimitHight"});
    v.insert(v.end(), {"Option", "SmoothNumber", "AutoMode", "StepLength"});
    if (control) v.insert(v.end(), {"SmoothCount", "SmoothInterval", "RepeatCount", "FixedDeleay"});
    return v;
  };
  // Ver follows StoreCondition and comes before the five kinds. PointNameAddStep is last.
  std::vector<std::string> golden{"HEAD", "StoreCondition", "Ver"};
  for (auto [name, control] : {std::pair{"StoreCondition_Continum", false}, {"StoreCondition_LandForm", false},
                               {"StoreCondition_Control", true}, {"StoreCondition_Quick", false},
                               {"StoreCondition_GIS", false}}) {
    auto v = kind(name, control);
    golden.insert(golden.end(), v.begin(), v.end());
  }
  golden.push_back("PointNameAddStep");
  EXPECT_EQ(order, golden);
  EXPECT_NE(text.find("<Ver>1.0.1.1</Ver>"), std::string::npos);
  for (const char* v : {"0.0500", "0.1000", "0.0300", "0.0200", "0.2000", "0.3000", "0.5000", "5.0000"})
    EXPECT_NE(text.find(std::string(">") + v + "<"), std::string::npos) << v;
  // Every double has four decimals.
  const std::regex number(">(-?[0-9]+\\.[0-9]*)<");
  for (std::sregex_iterator i(text.begin(), text.end(), number), e; i != e; ++i)
    EXPECT_EQ((*i)[1].str().size() - (*i)[1].str().find('.'), 5u) << (*i)[1];

  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint is needed (libxml2-utils)";
  int status = -1;
  RunCommand("xmllint --noout '" + File().string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
}

TEST_F(RecordConfigTest, ReaderEdgeCases) {
  const StoreCondition def = CRecordConfig().GetStoreCondition_LandForm();
  struct Case {
    const char* what;
    std::string body;
    BOOL loaded;
    double continumHrms, landformHrms, quickPlane;
    int quickSmoothCount, landformPos, step;
  } cases[] = {
      {"only the topographic element",
       "<HEAD><StoreCondition><Ver>1.0.1.1</Ver><StoreCondition_LandForm><Limit><PosState>5</PosState>"
       "<HRMS>0.0100</HRMS></Limit></StoreCondition_LandForm></StoreCondition></HEAD>",
       TRUE, 0.05, 0.01, 0.2, StoreCondition().SmoothCount, 5, 1},
      {"continuous after topographic",
       "<HEAD><StoreCondition><Ver>1.0.1.1</Ver><StoreCondition_LandForm><Limit><HRMS>0.0200</HRMS></Limit>"
       "</StoreCondition_LandForm><StoreCondition_Continum><Limit><HRMS>0.0300</HRMS></Limit>"
       "</StoreCondition_Continum><PointNameAddStep>4</PointNameAddStep></StoreCondition></HEAD>",
       TRUE, 0.03, 0.05, 0.2, StoreCondition().SmoothCount, 4, 4},
      {"control-only children under quick",
       "<HEAD><StoreCondition><StoreCondition_Quick><Limit><LimitPlane>9.0</LimitPlane></Limit><Option>"
       "<SmoothCount>77</SmoothCount></Option></StoreCondition_Quick></StoreCondition></HEAD>",
       TRUE, 0.05, 0.05, 0.2, StoreCondition().SmoothCount, 4, 1},
      {"no StoreCondition element", "<HEAD><Other/></HEAD>", FALSE, 0.05, 0.05, 0.2, StoreCondition().SmoothCount,
       4, 1},
      {"not XML", "<HEAD><StoreCondition>", FALSE, 0.05, 0.05, 0.2, StoreCondition().SmoothCount, 4, 1},
  };
  // Elements may come in any order, and any element left out keeps its built-in value.
  // Control-only children under Quick are ignored, leaving LimitPlane at 0.2. A missing
  // StoreCondition or truncated XML makes LoadFile return FALSE with every value built-in. Control
  // and GIS never appear, so they stay built-in in every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.body);
    CRecordConfig config;
    config.Load(u"\\Program");
    EXPECT_EQ(config.LoadFile(), c.loaded);
    EXPECT_EQ(config.GetStoreCondition_Continum().HRMS, c.continumHrms);
    EXPECT_EQ(config.GetStoreCondition_LandForm().HRMS, c.landformHrms);
    EXPECT_EQ(config.GetStoreCondition_LandForm().PosState, c.landformPos);
    EXPECT_EQ(config.GetStoreCondition_LandForm().VRMS, def.VRMS);
    EXPECT_EQ(config.GetStoreCondition_Quick().LimitPlane, c.quickPlane);
    EXPECT_EQ(config.GetStoreCondition_Quick().SmoothCount, c.quickSmoothCount);
    EXPECT_EQ(config.GetPointNameAddStep(), c.step);
    EXPECT_TRUE(Same(config.GetStoreCondition_Control(), CRecordConfig().GetStoreCondition_Control()));
    EXPECT_TRUE(Same(config.GetStoreCondition_GIS(), CRecordConfig().GetStoreCondition_GIS()));
  }
}

TEST_F(RecordConfigTest, SettersRoundTripEveryField) {
  CRecordConfig c;
  c.Load(u"\\Program");
  // All thirteen values differ from Control's built-ins, so any field that fails to round-trip
  // fails Same.
  StoreCondition k{5, 0.0123, 0.0456, 7, 0.011, 0.022, 12, 1, 2.5, 4, 3, 6, 20};
  EXPECT_TRUE(c.SetStoreCondition_Control(k));
  StoreCondition q = c.GetStoreCondition_Quick();
  q.HRMS = 0.25;
  // The second setter saves the whole file again, and Control's new values must survive it.
  EXPECT_TRUE(c.SetStoreCondition_Quick(q));
  CRecordConfig again;
  again.Load(u"\\Program");
  EXPECT_TRUE(Same(again.GetStoreCondition_Control(), k));
  EXPECT_EQ(again.GetStoreCondition_Quick().HRMS, 0.25);
}

// The failed save leaves the value set in memory.
TEST_F(RecordConfigTest, SaveIntoMissingFolderFailsAndKeepsTheValues) {
  CRecordConfig c;
  c.Load(u"\\Nowhere");
  StoreCondition q = c.GetStoreCondition_Quick();
  q.AgeOfDiff = 99;
  EXPECT_FALSE(c.SetStoreCondition_Quick(q));
  EXPECT_EQ(c.GetStoreCondition_Quick().AgeOfDiff, 99);
}

}  // namespace
