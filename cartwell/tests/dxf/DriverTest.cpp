// The import driver: the header pass, the group reader over dxflib, the
// progress messages and the error count.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <numbers>
#include <random>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/Message.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::TempDir;

struct Extents {
  BOOL ok;
  double minN, minE, maxN, maxE;
};

Extents Scan(const std::filesystem::path& p) {
  CDxfGroupReader reader;
  Extents e{FALSE, -1, -1, -1, -1};
  e.ok = reader.ScanExtents(PathText(p), e.minN, e.minE, e.maxN, e.maxE);
  return e;
}

TEST(DxfDriverTest, HeaderPassFindsTheExtents) {
  TempDir dir;
  const auto full = Write(dir / "a.dxf", Header(1.5, 2.5, 11.5, 12.5) + Entities(""));
  Extents e = Scan(full);
  EXPECT_TRUE(e.ok);
  EXPECT_EQ(e.minN, 2.5);
  EXPECT_EQ(e.minE, 1.5);
  EXPECT_EQ(e.maxN, 12.5);
  EXPECT_EQ(e.maxE, 11.5);

  // The last variable of the header, right before ENDSEC, still counts.
  const auto last = Write(dir / "b.dxf",
                          Groups({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$EXTMIN"}, {"10", "1"}, {"20", "2"},
                                  {"9", "$EXTMAX"}, {"10", "3"}, {"20", "4"}, {"0", "ENDSEC"}}) +
                              Entities(""));
  e = Scan(last);
  EXPECT_TRUE(e.ok);
  EXPECT_EQ(e.maxN, 4);
  EXPECT_EQ(e.maxE, 3);

  const struct {
    const char* name;
    std::string text;
  } refused[] = {
      {"empty header", Groups({{"0", "SECTION"}, {"2", "HEADER"}, {"0", "ENDSEC"}}) + Entities("")},
      {"no header", Entities(Groups({{"0", "POINT"}, {"10", "1"}, {"20", "2"}}))},
      {"only EXTMIN", Groups({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$EXTMIN"}, {"10", "1"}, {"20", "2"},
                              {"9", "$LIMMIN"}, {"0", "ENDSEC"}})},
      {"empty file", ""},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(Scan(Write(dir / "r.dxf", row.text)).ok);
  }
  Extents missing = Scan(dir / "missing.dxf");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.minN, -1) << "outputs untouched";
}

// Records every progress message.
struct ProgressLog {
  std::vector<std::pair<WPARAM, LPARAM>> messages;
  CString path;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 809) {
      if (l == 1) path = reinterpret_cast<const char16_t*>(w);
      messages.emplace_back(l == 1 ? 1000 : w, l);
    }
    return 0;
  }};
};

TEST(DxfDriverTest, SmallFileSendsOnlyTheTwoStartMessages) {
  TempDir dir;
  std::string text = Header() + Entities(Groups({{"0", "POINT"}, {"10", "1"}, {"20", "2"}, {"8", "0"}}));
  ASSERT_LT(text.size(), 1024u);
  const auto p = Write(dir / "small.dxf", text);
  CMap_DXF dxf;
  ProgressLog log;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  dxf.SetProgressHWND(log.window);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].second, 1);
  EXPECT_EQ(log.path, PathText(p));
  EXPECT_EQ(log.messages[1], (std::pair<WPARAM, LPARAM>{0, 0}));
}

TEST(DxfDriverTest, LargerFileReportsGrowingPercentages) {
  TempDir dir;
  std::string body;
  for (int i = 0; i < 4000; ++i)
    body += Groups({{"0", "LINE"}, {"8", "0"}, {"10", std::to_string(i)}, {"20", "0"}, {"11", "1"}, {"21", "1"}});
  const auto p = Write(dir / "big.dxf", Header() + Entities(body));
  CMap_DXF dxf;
  ProgressLog log;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  dxf.SetProgressHWND(log.window);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  ASSERT_GT(log.messages.size(), 3u);
  int last = 0;
  for (size_t i = 2; i < log.messages.size(); ++i) {
    EXPECT_GT(static_cast<int>(log.messages[i].first), last);
    last = static_cast<int>(log.messages[i].first);
  }
  EXPECT_EQ(last, 100);
  EXPECT_EQ(dxf.GetLength(), static_cast<int>(std::filesystem::file_size(p) / 1024));
  EXPECT_EQ(dxf.GetLoadPos(), dxf.GetLength());
}

TEST(DxfDriverTest, MalformedCodeLineFailsTheImportWithItsCount) {
  TempDir dir;
  const std::string body = Groups({{"0", "POINT"}, {"8", "0"}, {"1O", "1"}, {"20", "2"}, {"-5", "x"}, {"0", "POINT"},
                                   {"10", "3"}, {"20", "4"}});
  const auto p = Write(dir / "bad.dxf", Header() + Entities(body));
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dxf.Import());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "DXF Filter: There have been 2 errors. The drawing might be incomplete / incorrect.\n");
  EXPECT_TRUE(dxf.GetColorGroups().empty()) << "nothing remains of a failed import";
}

// The lines are read ahead in blocks of 8192 groups. A bad code line on
// either side of a block's end reads as it does group by group: its value
// comes with it and one more line is skipped, so the next value is taken for
// a code; every value here is no code ("-1", a name), which makes that a
// second error, after which codes and values pair again.
TEST(DxfDriverTest, BadCodeLinesAroundTheReadAheadBlocksCountOnce) {
  TempDir dir;
  const std::string head = Header() + Groups({{"0", "SECTION"}, {"2", "ENTITIES"}});
  const int before = static_cast<int>(std::count(head.begin(), head.end(), '\n') / 2);
  for (int step : {8190, 8191, 8192, 8193, 16384}) {
    SCOPED_TRACE(step);
    std::string body;
    for (int g = before; g < 20000; ++g) {
      const int k = (g - before) % 4;
      const char* code = k == 0 ? "0" : k == 1 ? "8" : k == 2 ? "10" : "20";
      const char* value = k == 0 ? "POINT" : k == 1 ? "L" : "-1";
      body += Groups({{g == step ? "1O" : code, value}});
    }
    const auto p = Write(dir / "blocks.dxf", head + body + Groups({{"0", "ENDSEC"}, {"0", "EOF"}}));
    CMap_DXF dxf;
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    ASSERT_TRUE(dxf.Open());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dxf.Import());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DXF Filter: There have been 2 errors. The drawing might be incomplete / incorrect.\n");
    CMap_DXF callbacks;
    CDxfGroupReader stepper;
    int errors = 0;
    while (stepper.ReadGroup(PathText(p), &callbacks, &errors)) {
    }
    EXPECT_EQ(errors, 2);
  }
}

// Stopping from the progress window ends the import after the group being
// processed; the drawing imports whole the next time.
TEST(DxfDriverTest, StopEndsTheImportAndTheNextImportReadsEverything) {
  TempDir dir;
  std::string body;
  for (int i = 0; i < 20000; ++i)
    body += Groups({{"0", "LINE"}, {"8", "0"}, {"10", std::to_string(i)}, {"20", "0"}, {"11", "1"}, {"21", "1"}});
  const auto p = Write(dir / "stop.dxf", Header() + Entities(body));
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  bool stopped = false;
  platform::MessageWindow window{[&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 809 && l == 0 && w >= 10 && !stopped) {
      stopped = true;
      dxf.StopLoading();
    }
    return 0;
  }};
  dxf.SetProgressHWND(window);
  auto lines = [&] {
    size_t n = 0;
    for (const auto& g : dxf.GetColorGroups()) n += g->Lines().size();
    return n;
  };
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  EXPECT_TRUE(stopped);
  EXPECT_GT(lines(), 0u);
  EXPECT_LT(lines(), 20000u);
  EXPECT_LT(dxf.GetLoadPos(), dxf.GetLength());
  dxf.SetProgressHWND(nullptr);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  EXPECT_EQ(lines(), 20000u);
  EXPECT_EQ(dxf.GetLoadPos(), dxf.GetLength());
}

// Input that is no DXF drawing, or only part of one: refused by the header
// pass, or imported in part, or failed with nothing left behind; never a
// crash (the suite also runs under AddressSanitizer).
TEST(DxfDriverTest, BadInputIsRefusedOrPartialNeverACrash) {
  TempDir dir;
  std::string whole;
  for (int i = 0; i < 300; ++i)
    whole += Groups({{"0", "LINE"}, {"8", "0"}, {"10", std::to_string(i)}, {"20", "0"}, {"11", "1"}, {"21", "1"}});
  whole = Header() + Entities(whole);
  const size_t entitiesAt = whole.find("ENTITIES");
  std::mt19937 rng(20261212);
  std::string noise(65536, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a", 22) + std::string(1, '\0');
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>(rng() % 7 == 0 ? 0 : rng());
  enum Expect { Refused, Partial, Failed, Ends };
  struct Row {
    const char* name;
    std::string text;
    Expect expect;
  } rows[] = {
      {"cut inside the header", whole.substr(0, 60), Refused},
      {"cut after the header", whole.substr(0, entitiesAt), Partial},
      {"cut inside a line's groups", whole.substr(0, entitiesAt + 2000), Partial},
      {"cut inside a value line", whole.substr(0, whole.find("\n", entitiesAt + 3001) - 2), Partial},
      {"binary DXF", binary, Refused},
      {"random bytes", noise, Refused},
      {"one line of 1 MB", std::string(1 << 20, 'A'), Refused},
      {"a 1 MB line among the entities", Header() + Entities(Groups({{"0", "TEXT"}, {"1", std::string(1 << 20, 'x')}})),
       Failed},
      // Pieces of digits are codes: it may import or fail.
      {"a 1 MB code line among the entities", Header() + Entities(Groups({{std::string(1 << 20, '7'), "x"}})), Ends},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto p = Write(dir / "bad.dxf", row.text);
    CMap_DXF dxf;
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    EXPECT_EQ(dxf.Open(), row.expect != Refused);
    // The import is tried even after a refusal: it must end all the same.
    testing::internal::CaptureStderr();
    const BOOL imported = dxf.Import();
    const std::string err = testing::internal::GetCapturedStderr();
    if (row.expect == Failed) { EXPECT_FALSE(imported); }
    if (row.expect == Partial) {
      EXPECT_TRUE(imported) << err;
      size_t lines = 0;
      for (const auto& g : dxf.GetColorGroups()) lines += g->Lines().size();
      EXPECT_LT(lines, 300u);
    }
    if (!imported) { EXPECT_TRUE(dxf.GetColorGroups().empty()); }
  }
}

// dxflib allocates three or four doubles per vertex, knot or point as soon
// as it reads the count: counts that are negative or that the file cannot
// hold fail the import as a malformed group, read in turn or by the parsing
// threads, instead of reaching the library.
TEST(DxfDriverTest, CountsTheFileCannotHoldFailTheImport) {
  TempDir dir;
  struct Row {
    const char* entity;
    const char* code;
    const char* count;
    bool sound;
  } rows[] = {
      {"LWPOLYLINE", "90", "2", true},
      {"LWPOLYLINE", "90", "1073741825", false},  // four times it wraps to 4
      {"LWPOLYLINE", "90", "536870913", false},   // 17 GB
      {"LWPOLYLINE", "90", "-3221225471", false},  // the library's int sees 2^30 + 1
      {"LWPOLYLINE", "90", "99999999999999999999", false},
      {"SPLINE", "73", "1073741825", false},
      {"SPLINE", "72", "-1", false},
      {"SPLINE", "74", "4000000", false},
      {"LEADER", "76", "2147483647", false},
      {"LEADER", "76", " 3", true},
  };
  for (const Row& row : rows) {
    for (int parsers : {0, 2}) {
      SCOPED_TRACE(std::string(row.entity) + " " + row.code + " " + row.count + " parsers " + std::to_string(parsers));
      CDxfGroupReader::SetImportShape(parsers, 16);
      const auto p = Write(dir / "count.dxf", Header() + Entities(Groups({{"0", row.entity},
                                                                         {"8", "0"},
                                                                         {row.code, row.count},
                                                                         {"10", "1"},
                                                                         {"20", "2"},
                                                                         {"10", "5"},
                                                                         {"20", "5"},
                                                                         {"10", "9"},
                                                                         {"20", "1"},
                                                                         {"0", "POINT"},
                                                                         {"8", "0"},
                                                                         {"10", "3"},
                                                                         {"20", "4"}})));
      CMap_DXF dxf;
      MapConfigItem item;
      item.FullPathName = PathText(p);
      dxf.SetMapItem(item);
      ASSERT_TRUE(dxf.Open());
      testing::internal::CaptureStderr();
      EXPECT_EQ(dxf.Import(), row.sound);
      const std::string err = testing::internal::GetCapturedStderr();
      if (!row.sound) {
        EXPECT_EQ(err, "DXF Filter: There have been 1 errors. The drawing might be incomplete / incorrect.\n");
      }
      EXPECT_EQ(dxf.GetColorGroups().empty(), !row.sound);
    }
  }
  CDxfGroupReader::SetImportShape(-1, 0);
}

TEST(DxfDriverTest, CodeLinesOfDigitsAndOnePointAreValid) {
  TempDir dir;
  // "10.0" is code 10; a comma is the decimal point of a value.
  const std::string body = Groups({{"0", "POINT"}, {"8", "0"}, {"10.0", "1,5"}, {"20", "2"}});
  const auto p = Write(dir / "codes.dxf", Header() + Entities(body));
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  ASSERT_EQ(dxf.GetColorGroups().size(), 1u);
  ASSERT_EQ(dxf.GetColorGroups()[0]->Points().size(), 1u);
  EXPECT_EQ(dxf.GetColorGroups()[0]->Points()[0]->GetPoint(), CVector(2, 1.5));
}

TEST(DxfDriverTest, RealsIgnoreTheUsersLocale) {
  // dxflib reads reals with the global C++ locale; the library never sets it.
  EXPECT_EQ(std::locale().name(), "C");
  const char* old = std::setlocale(LC_ALL, "de_DE.UTF-8");
  TempDir dir;
  const auto p = Write(dir / "locale.dxf",
                       Header() + Entities(Groups({{"0", "POINT"}, {"8", "0"}, {"10", "1.25"}, {"20", "2.5"}})));
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(p);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  std::setlocale(LC_ALL, old ? old : "C");
  ASSERT_EQ(dxf.GetColorGroups().size(), 1u);
  EXPECT_EQ(dxf.GetColorGroups()[0]->Points()[0]->GetPoint(), CVector(2.5, 1.25));
}

}  // namespace
