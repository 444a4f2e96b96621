// The buffered line reader and the area/perimeter of a vertex list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "cartwell/Geometry_AreaPerimeter.h"
#include "cartwell/TextFileReader.h"
#include "map_support/MapTestSupport.h"

namespace {
using maptest::Host;
using platform::testing::TempDir;

// ReadLine can fill capacity characters and then a terminator, so the buffer has one byte more
// than capacity. Reading stops when ReadLine returns false.
std::vector<std::string> ReadAll(CTextFileReader& r, int capacity) {
  std::vector<std::string> lines;
  std::vector<char> buffer(static_cast<size_t>(capacity) + 1);
  while (r.ReadLine(buffer.data(), capacity)) lines.emplace_back(buffer.data());
  return lines;
}

// CR and LF are removed, and a last line without a newline is still returned. A line longer than
// capacity comes back in pieces: 3000 bytes at capacity 1024 give 1024, 1024 and 3000-2048 = 952.
// Spaces and tabs are trimmed from both ends but kept inside a line. A NUL ends reading of the
// whole file, so "hidden" and "c" never appear.
TEST(TextFileReader, LinesAndPieces) {
  TempDir dir;
  struct Case {
    std::string bytes;
    int capacity;
    std::vector<size_t> lengths;  // of each result
    std::vector<std::string> texts;
  } cases[] = {
      {"", 1024, {}, {}},
      {"A\r\nB", 1024, {1, 1}, {"A", "B"}},
      {std::string(3000, 'x') + "\n", 1024, {1024, 1024, 952}, {}},
      {std::string(250, 'y'), 100, {100, 100, 50}, {}},
      {" \t \r\n\r\n\t lead  inner \t\r\n", 1024, {0, 0, 11}, {"", "", "lead  inner"}},
      {"a\nb" + std::string(1, '\0') + "hidden\nc", 1024, {1, 1}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    maptest::WriteFile(dir / "t.txt", c.bytes);
    CTextFileReader r;
    // Spaces around the path are trimmed by Open. Reading to the end closes the reader, as the
    // IsOpen check below shows.
    ASSERT_TRUE(r.Open(u"  " + Host(dir / "t.txt") + u" "));
    const auto lines = ReadAll(r, c.capacity);
    ASSERT_EQ(lines.size(), c.lengths.size()) << c.bytes.substr(0, 20);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), c.lengths[i]);
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(lines[i], c.texts[i]);
    EXPECT_FALSE(r.IsOpen());
  }
}

// The first line is 20 of the 200 bytes, so progress after it is 20/200 = 10 percent.
TEST(TextFileReader, ProgressAndPositions) {
  TempDir dir;
  std::string bytes = std::string(18, 'a') + "\r\n";  // 20 bytes
  while (bytes.size() < 200) bytes += std::string(8, 'b') + "\n";
  bytes.resize(200);
  maptest::WriteFile(dir / "p.txt", bytes);
  CTextFileReader r;
  ASSERT_TRUE(r.Open(Host(dir / "p.txt")));
  char line[1025];
  ASSERT_TRUE(r.ReadLine(line, 1024));
  EXPECT_EQ(r.GetProgress(), 10);
  while (r.ReadLine(line, 1024)) {
  }
  EXPECT_EQ(r.GetProgress(), 100);

  maptest::WriteFile(dir / "big.txt", std::string(50000, 'z'));
  CTextFileReader big;
  ASSERT_TRUE(big.Open(Host(dir / "big.txt")));
  ASSERT_TRUE(big.ReadLine(line, 1024));
  // The position counts bytes already read ahead into the buffer, not the 1024 bytes handed out.
  // The size is rounded down: 50000/1024 = 48.8, reported as 48.
  EXPECT_EQ(big.GetPositionKB(), 17);
  EXPECT_EQ(big.GetFileSizeKB(), 48);
  big.Close();  // text still buffered is dropped
  EXPECT_FALSE(big.ReadLine(line, 1024));
}

// Hex encoding keeps tabs, CRs and other bytes exact in the compared text, so only the newline
// between entries acts as a separator.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The lines the reader hands out equal those of a Python model of its
// chunk, NUL, piece and trim rules, on hand-made and random files.
TEST(TextFileReader, AgreesWithAPythonModel) {
  TempDir dir;
  const std::string model = std::string(SUITE_SOURCE_DIR) + "/cartwell/tests/map_core/reader_model.py";
  std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"crlf", "A\r\nB\r\n"},
      {"cr_only", "A\rB\rC"},
      {"no_last_lf", "one\ntwo"},
      {"long3000", std::string(3000, 'x') + "\n" + std::string(1024, 'y') + "\nz\n"},
      {"blanks", " \t \r\n\r\n\t lead  inner \t\r\n"},
      {"nul_mid", "a\nb" + std::string(1, '\0') + "hidden\n" + std::string(20000, 'q') + "\nafter\n"},
  };
  std::string big;
  while (big.size() < 50000) big += "PT" + std::to_string(big.size()) + ",1.5,2.5,3\r\n";
  files.emplace_back("big50000", big.substr(0, 50000));
  // The fixed seed makes the random files the same on every run.
  std::mt19937 rng(7);
  const std::string alphabet = "ab ,\t\r\n\n\n";
  for (int k = 0; k < 4; ++k) {
    std::string bytes;
    const size_t size = 40000 + rng() % 30000;
    while (bytes.size() < size) {
      if (rng() % 97 == 0) bytes += std::string(rng() % 2500, 'L');  // long lines across pieces and chunks
      bytes += alphabet[rng() % alphabet.size()];
      // Only the last random file can hold a NUL byte.
      if (k == 3 && rng() % 20000 == 0) bytes += '\0';
    }
    files.emplace_back("random" + std::to_string(k), bytes);
  }
  // A single model run is given every file and capacity pair, and its output is compared as one
  // string. Each pair's lines end with "--".
  std::string command = "/usr/bin/python3 '" + model + "'", got;
  for (const auto& [name, bytes] : files) {
    maptest::WriteFile(dir / name, bytes);
    for (int capacity : {1024, 100}) {
      command += " '" + (dir / name).string() + "' " + std::to_string(capacity);
      CTextFileReader r;
      ASSERT_TRUE(r.Open(Host(dir / name)));
      for (const std::string& line : ReadAll(r, capacity)) got += Hex(line) + "\n";
      got += "--\n";
    }
  }
  int status = 0;
  const std::string expected = platform::testing::RunCommand(command, &status);
  ASSERT_EQ(status, 0) << "the Python model did not run";
  // Hex digits never include '-', so the dash count is 2 per separator times 2 capacities times
  // the number of files. This proves that every pair was read.
  ASSERT_EQ(std::count(got.begin(), got.end(), '-'), 2 * 2 * static_cast<long>(files.size()));
  EXPECT_EQ(got, expected);
}

// Trimming in place: the text moves to the front and every byte it leaves
// behind up to the old end is NUL; bytes past the old end stay.
TEST(TextFileReader, TrimLineInPlace) {
  // Leading and trailing spaces, tabs, CRs and LFs are removed. Whitespace-only input and empty
  // input both trim to an empty string, and TrimLine returns true for both.
  const struct {
    std::string in, out;
  } cases[] = {{" \t a b \t\r\n", "a b"}, {"plain", "plain"}, {" \t\r\n", ""}, {"", ""}, {"\tx", "x"}};
  CTextFileReader r;
  for (const auto& c : cases) {
    std::string buffer = c.in + '\0' + "TAIL";
    ASSERT_TRUE(r.TrimLine(buffer.data()));
    EXPECT_EQ(std::string(buffer.c_str()), c.out);
    EXPECT_EQ(buffer.substr(c.out.size(), c.in.size() - c.out.size()), std::string(c.in.size() - c.out.size(), '\0'));
    EXPECT_EQ(buffer.substr(c.in.size() + 1), "TAIL");
  }
  EXPECT_FALSE(r.TrimLine(nullptr));
}

// A whitespace-only path and a missing file are both refused. ReadLine then returns false,
// including when it is given a null buffer.
TEST(TextFileReader, Refusals) {
  CTextFileReader r;
  EXPECT_FALSE(r.Open(u"   "));
  EXPECT_FALSE(r.Open(u"/no/such/file.txt"));
  EXPECT_FALSE(r.IsOpen());
  char line[8];
  EXPECT_FALSE(r.ReadLine(line, 7));
  EXPECT_FALSE(r.ReadLine(nullptr, 7));
}

// Each point is given height 99; the table results show that area and perimeter depend only on x
// and y.
double Area(const std::vector<std::pair<double, double>>& pts, double* perimeter = nullptr) {
  CGeometry_AreaPerimeter g;
  for (auto [x, y] : pts) g.Add(xyhCoord{x, y, 99});
  if (perimeter) *perimeter = g.GetPerimeter();
  return g.GetArea();
}

// Area is absolute, so either winding gives 100. Perimeter is the open path, without the closing
// edge: the square gives 30, the 3-4 triangle gives 3+5 = 8, and repeating the first point gives
// 40. The crossed ring's two halves cancel to area 0.
TEST(AreaPerimeter, Table) {
  struct Case {
    std::vector<std::pair<double, double>> pts;
    double area, perimeter;
  } cases[] = {
      {{}, 0, 0},
      {{{1, 1}}, 0, 0},
      {{{0, 0}, {0, 10}}, 0, 10},
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100, 30},
      {{{10, 0}, {10, 10}, {0, 10}, {0, 0}}, 100, 30},
      {{{0, 0}, {3, 0}, {0, 4}}, 6, 8},
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, 2 * std::sqrt(8.0) + 2},
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 100, 40},
  };
  for (const Case& c : cases) {
    double p = -1;
    EXPECT_DOUBLE_EQ(Area(c.pts, &p), c.area);
    EXPECT_DOUBLE_EQ(p, c.perimeter);
  }
}

// GEOS (through OGR's SQLite dialect) agrees on random rings.
TEST(AreaPerimeter, AgreesWithGeos) {
  // Without ogrinfo the test fails rather than being skipped.
  if (!platform::testing::HaveProgram("ogrinfo")) FAIL() << "ogrinfo (gdal-bin) is needed";
  TempDir dir;
  maptest::WriteFile(dir / "e.geojson", "{\"type\":\"FeatureCollection\",\"features\":[]}");
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-500, 500);
  std::vector<std::vector<std::pair<double, double>>> rings;
  rings.push_back({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  for (int n : {3, 4, 5, 8, 12}) {
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < n; ++i) r.emplace_back(u(rng), u(rng));
    rings.push_back(r);
  }
  std::ostringstream sql;
  // Seventeen significant digits let each double round-trip through the SQL text.
  sql.precision(17);
  sql << "SELECT ";
  for (size_t k = 0; k < rings.size(); ++k) {
    std::ostringstream poly, line;
    poly.precision(17);
    line.precision(17);
    for (size_t i = 0; i < rings[k].size(); ++i) {
      poly << (i ? "," : "") << rings[k][i].first << " " << rings[k][i].second;
      line << (i ? "," : "") << rings[k][i].first << " " << rings[k][i].second;
    }
    // The polygon ring is closed by repeating the first point, while the linestring is left open,
    // matching the open-path perimeter.
    poly << "," << rings[k][0].first << " " << rings[k][0].second;
    sql << (k ? "," : "") << "ST_Area(ST_GeomFromText('POLYGON((" << poly.str() << "))')) AS a" << k
        << ",ST_Length(ST_GeomFromText('LINESTRING(" << line.str() << ")')) AS l" << k;
  }
  int status = -1;
  const std::string out = platform::testing::RunCommand(
      "ogrinfo -q -dialect SQLite -sql \"" + sql.str() + "\" '" + (dir / "e.geojson").string() + "'", &status);
  ASSERT_EQ(status, 0) << out;
  for (size_t k = 0; k < rings.size(); ++k) {
    auto value = [&](const std::string& name) {
      // Each result is read from an output line of the form "  aK (Real) = value". A missing name
      // yields -1 so that the comparison fails.
      const size_t at = out.find("  " + name + " (Real) = ");
      EXPECT_NE(at, std::string::npos) << name << "\n" << out;
      return at == std::string::npos ? -1.0 : std::stod(out.substr(out.find('=', at) + 1));
    };
    double perimeter = 0;
    const double area = Area(rings[k], &perimeter);
    // The tolerance is relative, at 1e-6, with a floor of 1 for small values.
    EXPECT_NEAR(area, value("a" + std::to_string(k)), 1e-6 * std::max(1.0, area)) << k;
    EXPECT_NEAR(perimeter, value("l" + std::to_string(k)), 1e-6 * std::max(1.0, perimeter)) << k;
  }
}

}  // namespace
