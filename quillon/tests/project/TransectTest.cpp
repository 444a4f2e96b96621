// Cross-section export: sections, centre points and the three layouts,
// byte for byte.
#include "SurveyFixture.h"

namespace {

struct Shot {
  const char16_t* name;
  double chainage, offset, height;
  int workMode = 15, subMode = 3;
};

class TransectTest : public SurveyTest {
 protected:
  void SetUp() override {
    SurveyTest::SetUp();
    std::filesystem::create_directories(Host("Proj/Out"));
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
  }
  // Survey points with their stakeout rows, stored at full precision.
  void Add(const std::vector<Shot>& shots) {
    ASSERT_TRUE(m_.BeginTransaction());
    for (const Shot& s : shots) {
      CString id;
      id.Format(u"T%d", ++serial_);
      PointData p = MakePoint(s.name, POINTTYPE_SURVEY, id);
      p.Height = s.height;
      ASSERT_TRUE(m_.AddPoint(p));
      CString sql;
      sql.Format(u"insert into Stakeout values(NULL,'%s',%d,'',0,0,0,%.9f,%.9f,%d,'',0,0,0,%.9f,0)", id, s.workMode,
                 s.chainage + 1000.0, s.offset, s.subMode, s.chainage);
      m_.m_DB.execDML(sql.ToAnsi().c_str());
    }
    ASSERT_TRUE(m_.CommitTransaction());
  }
  std::string Export(int fileType, int sortMode = 0, int dhMode = 0) {
    Point_Export_TransectPar par;
    par.FileType = fileType;
    par.SortMode = sortMode;
    par.DHMode = dhMode;
    m_.m_TransectPar = par;
    EXPECT_EQ(m_.ExportTransect(u"\\Proj\\Out\\road.hdm"), 1);
    return Read("Proj/Out/road.hdm");
  }
  int serial_ = 0;
  CPointManage m_;
};

TEST_F(TransectTest, WorkedExampleLeftLineByteForByte) {
  Add({{u"c", 100.0, 0.5, 10.5}, {u"l1", 100.0, -9, 9.1}, {u"l2", 100.0, -2, 10.2}, {u"l3", 100.0, -5, 10.0}});
  EXPECT_EQ(Export(0), "100.000\r\n3 -2.000 -0.300 -3.000 -0.200 -4.000 -0.900 \r\n1 0.500 0.000 \r\n");
  EXPECT_EQ(Read("Proj/Out/road.dmx"), "100.000 10.500\r\n");
  // Height differences to the centre; unsorted keeps the recorded order.
  EXPECT_EQ(Export(0, 1, 1), "100.000\r\n3 -9.000 -1.400 -2.000 -0.300 -5.000 -0.500 \r\n1 0.500 0.000 \r\n");
  EXPECT_EQ(Export(1), "100.000,9.000,9.100,2.000,10.200,5.000,10.000,\r\n,0.500,10.500,\r\n");
  EXPECT_EQ(Export(2), "BEGIN,100.000:1\r\n-9.000,9.100\r\n-5.000,10.000\r\n-2.000,10.200\r\n0.000,10.500\r\n"
                       "0.500,10.500\r\n");
}

TEST_F(TransectTest, SectionsByChainageWithinATenthOfAMillimetre) {
  // 100.00004 and 100.00009: one section; 100.0 and 100.0002: two. Order
  // of first appearance, not of chainage. A point of another stakeout kind
  // is not a cross-section point.
  Add({{u"a", 200.00004, -1, 1.0},
       {u"b", 200.00009, 2, 2.0},
       {u"c", 100.0, 0.0, 3.0},
       {u"d", 100.0002, 1, 4.0},
       {u"e", 150.0, 1, 5.0, 13, 1},
       {u"f", 150.0, 2, 6.0, 15, 2}});
  const std::string cass = Export(2);
  EXPECT_EQ(cass,
            "BEGIN,200.000:1\r\n-1.000,1.000\r\n0.000,1.000\r\n2.000,2.000\r\n"
            "BEGIN,100.000:2\r\n0.000,3.000\r\n0.000,3.000\r\n\r\n"
            "BEGIN,100.000:3\r\n0.000,4.000\r\n1.000,4.000\r\n"
            "BEGIN,150.000:4\r\n0.000,5.000\r\n1.000,5.000\r\n");
  // All-right section: the left line is empty, the centre stays on the right.
  EXPECT_EQ(Export(0),
            "200.000\r\n1 -1.000 0.000 \r\n1 2.000 1.000 \r\n"
            "100.000\r\n1 0.000 0.000 \r\n\r\n"
            "100.000\r\n\r\n1 1.000 0.000 \r\n"
            "150.000\r\n\r\n1 1.000 0.000 \r\n");
}

TEST_F(TransectTest, LongSidesAreWrittenWholeAndFailuresLeaveNoFiles) {
  std::vector<Shot> shots{{u"c", 10.0, 0.0, 0.0}};
  for (int i = 1; i <= 500; ++i) shots.push_back({u"p", 10.0, -0.5 * i, 0.25 * i});
  Add(shots);
  const std::string hdm = Export(0);
  ASSERT_GT(hdm.size(), 6000u);
  const size_t second = hdm.find("\r\n") + 2;
  const std::string left = hdm.substr(second, hdm.find("\r\n", second) - second);
  EXPECT_EQ(left.rfind("501 0.000 0.000 -0.500 0.250 ", 0), 0u);
  EXPECT_EQ(left.substr(left.size() - 13), "-0.500 0.250 ") << left.substr(left.size() - 40);
  size_t pairs = 0;
  for (char c : left) pairs += c == ' ';
  EXPECT_EQ(pairs, 1u + 2u * 501u);

  // The dmx file cannot be made (a folder of that name): nothing remains.
  std::filesystem::create_directories(Host("Proj/Out/bad.dmx"));
  EXPECT_EQ(m_.ExportTransect(u"\\Proj\\Out\\bad.hdm"), 0);
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/bad.hdm")));

  // No cross-section points; an empty path; a closed file.
  CPointManage other;
  ASSERT_TRUE(other.Create(u"\\Proj\\Data\\Empty.PD", nullptr));
  EXPECT_EQ(other.ExportTransect(u"\\Proj\\Out\\x.hdm"), 0);
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"无横断面测量数据，不能输出横断面文件!"}));
  EXPECT_EQ(other.ExportTransect(u"  "), 0);
  other.Close();
  EXPECT_EQ(other.ExportTransect(u"\\Proj\\Out\\x.hdm"), 0);
  EXPECT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/x.hdm")));
}

}  // namespace
