// The localisation's three files: the control-point lines ("ConvertPoint.CP"
// and ".COT"), the options ("Convert.cfg") and the one-point correction
// ("CorrectPoint.CP"), byte for byte and read back with their edge cases.
#include <string>
#include <vector>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibrary.h"
#include "coordsys/ConvertCorrect.h"
#include "platform/testing/Paths.h"

namespace {

using loctest::ReadBytes;
using loctest::WriteBytes;

// Fixture for reading and writing the localisation files. The base class is given "loc_files", and
// Project, Device and Config paths come from it.
class ControlFiles : public loctest::LocalisationFrame {
 protected:
  ControlFiles() : LocalisationFrame("loc_files") {}
  // The pairs a control-point file with these bytes reads as.
  std::vector<ControlCoordinateLibraryData> ReadAs(const std::string& bytes, int* result = nullptr) {
    // Written through the Project path and read through the Device path "Site\\in.COT"; the test
    // relies on both naming the same file.
    WriteBytes(Project("in.COT"), bytes);
    // A fresh library for each call, because reading appends to m_ControlList, as the import-twice
    // test shows.
    CConvertControlLibrary library;
    const int r = library.ReadControlFile(Device("Site\\in.COT"));
    if (result) *result = r;
    // The pairs are copied out because the library and its list are destroyed when the function
    // returns.
    return std::vector<ControlCoordinateLibraryData>(library.m_ControlList.GetData(),
                                                     library.m_ControlList.GetData() + library.m_ControlList.GetSize());
  }
};

// The name and Spare are non-ASCII to exercise the GBK encoding. Latitude and longitude carry 18
// decimals to show they are kept as text. The residuals have more decimals than the file keeps.
ControlCoordinateLibraryData Sample() {
  ControlCoordinateLibraryData d;
  d.Name = u"控制点";
  d.North = u"3987654.3210";
  d.East = u"512345.6789";
  d.Height = u"45.1200";
  d.Spare = u"G北";
  d.Latitude = u"36.123456789012345678";
  d.Longitude = u"117.081234567890123456";
  d.Altitude = u"51.3300";
  d.ResidualH = 0.01234;
  d.ResidualV = -0.00456;
  d.UseH = 1;
  d.UseV = 0;
  return d;
}

// The expected line has eleven fields, each followed by a comma, then CRLF, and no Spare field.
// The residuals are rounded to four decimals (0.01234 gives 0.0123 and -0.00456 gives -0.0046),
// and UseH 1 and UseV 0 become Y and N.
const std::string kSampleLine =
    "\xBF\xD8\xD6\xC6\xB5\xE3,3987654.3210,512345.6789,45.1200,36.123456789012345678,117.081234567890123456,"
    "51.3300,0.0123,-0.0046,Y,N,\r\n";

TEST_F(ControlFiles, ControlLinesAreWrittenInGbkExactly) {
  CConvertControlLibrary library;
  library.SetPath(Device("Site\\Config"));
  library.m_ControlList.Add(Sample());
  ControlCoordinateLibraryData second = Sample();
  second.Name = u"K2";
  second.UseH = 0;
  second.UseV = 1;
  library.m_ControlList.Add(second);
  // ControlPointSave writes ConvertPoint.CP into the folder given to SetPath and returns 1 on
  // success.
  ASSERT_EQ(library.ControlPointSave(), 1);
  const std::string bytes = ReadBytes(Config("ConvertPoint.CP"));
  std::string secondLine = kSampleLine;
  // The name's encoded bytes take the first six bytes of the sample line; they are replaced by
  // "K2".
  secondLine.replace(0, 6, "K2");
  // The second pair has UseH 0 and UseV 1, so its flags read N,Y.
  secondLine.replace(secondLine.find("Y,N,"), 4, "N,Y,");
  EXPECT_EQ(bytes, kSampleLine + secondLine);

  // A CSV reader of another implementation sees the same eleven fields.
  if (!loctest::RequirePeer("python3")) return;
  // Python's csv module reads the file as GBK. The trailing comma adds an empty twelfth field,
  // hence the count 12 and the final "|".
  const std::string fields = loctest::RunPythonText(
      "import csv\nfor row in csv.reader(open('" + Config("ConvertPoint.CP").string() +
      "', encoding='gbk', newline='')):\n    print(len(row), '|'.join(row))\n");
  EXPECT_EQ(fields,
            "12 控制点|3987654.3210|512345.6789|45.1200|36.123456789012345678|117.081234567890123456|51.3300|0.0123|"
            "-0.0046|Y|N|\n"
            "12 K2|3987654.3210|512345.6789|45.1200|36.123456789012345678|117.081234567890123456|51.3300|0.0123|"
            "-0.0046|N|Y|\n");
}

TEST_F(ControlFiles, ReadingFollowsTheLineAndFieldRules) {
  const std::string a = "A,1,2,3,36.1,117.1,10,0.5,0.25,Y,Y,";
  const std::string b = "B,4,5,6,36.2,117.2,20,0.0,0.0,N,Y,";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<const char16_t*> names;
  } cases[] = {
      {"CR LF", a + "\r\n" + b + "\r\n", {u"A", u"B"}},
      {"LF only", a + "\n" + b + "\n", {u"A", u"B"}},
      {"CR only", a + "\r" + b + "\r", {u"A", u"B"}},
      {"last line without its end", a + "\r\n" + b, {u"A", u"B"}},
      {"short lines skipped", "x,y\r\nabcd\r\n" + a + "\r\n\r\n", {u"A"}},
      {"fewer than seven fields", "C,1,2,3,4,5\r\n" + a + "\r\n", {u"A"}},
      {"empty file", "", {}},
  };
  // Every case writes its own file and reads it with a fresh library. The result is 1 even for an
  // empty file or when lines are skipped.
  for (const Case& c : cases) {
    int result = 0;
    const auto pairs = ReadAs(c.bytes, &result);
    EXPECT_EQ(result, 1) << c.what;
    std::vector<CString> names;
    for (const auto& p : pairs) names.push_back(p.Name);
    EXPECT_EQ(names, std::vector<CString>(c.names.begin(), c.names.end())) << c.what;
  }
  // Field order as read: the second field is North, the seventh Altitude, the eighth and ninth the
  // residuals, and Y sets a flag to 1.
  const auto read = ReadAs(a + "\r\n");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].North, CString(u"1"));
  EXPECT_EQ(read[0].Altitude, CString(u"10"));
  EXPECT_DOUBLE_EQ(read[0].ResidualH, 0.5);
  EXPECT_DOUBLE_EQ(read[0].ResidualV, 0.25);
  EXPECT_EQ(read[0].UseH, 1);
  EXPECT_EQ(read[0].UseV, 1);
}

// A pair's latitude and longitude must be angles (at most 90° and 360°),
// its coordinates numbers: a line with anything else is skipped.
TEST_F(ControlFiles, LinesWhoseValuesCannotBeCoordinatesAreSkipped) {
  const auto pairs = ReadAs(
      "A,1,2,3,36.1,117.1,10,0,0,Y,Y,\r\n"
      "B,1,2,3,1e30,117.1,10,0,0,Y,Y,\r\n"
      "C,1,2,3,36.1,1e400,10,0,0,Y,Y,\r\n"
      "D,1,2,3,-1e999,117.1,10\r\n"
      "E,1,2,3,90.0001,117.1,10\r\n"
      "F,1,2,3,-36.1,-360.0001,10\r\n"
      "G,1e400,2,3,36.1,117.1,10\r\n"
      "H,1,2,3,36.1,117.1,-1e400\r\n"
      "I,1,2,3,-90,-360,10\r\n"
      "J,1,2,3,90,359.5959999,10\r\n"
      "K,1,2,1e400,36.1,117.1,10\r\n"
      "L,x,y,z,inf,nan,h\r\n");
  std::vector<CString> names;
  for (const auto& p : pairs) names.push_back(p.Name);
  // A text that is no number at all reads as 0, as ever; one too large for
  // a double reads as infinite.
  EXPECT_EQ(names, (std::vector<CString>{u"A", u"I", u"J", u"L"}));
}

// Seven fields are enough. The missing residuals read as 0, and only an upper-case Y sets a flag,
// so y and n both read as clear.
TEST_F(ControlFiles, SevenFieldsAndLowerCaseFlagsReadAsClear) {
  const auto seven = ReadAs("S,1,2,3,36.1,117.1,10\r\nL,1,2,3,36.1,117.1,10,1.5,2.5,y,n,\r\n");
  ASSERT_EQ(seven.size(), 2u);
  // The line end stays out of the last text.
  EXPECT_EQ(seven[0].Altitude, CString(u"10"));
  EXPECT_EQ(seven[0].ResidualH, 0.0);
  EXPECT_EQ(seven[0].ResidualV, 0.0);
  EXPECT_EQ(seven[0].UseH + seven[0].UseV, 0);
  EXPECT_EQ(seven[1].ResidualV, 2.5);
  EXPECT_EQ(seven[1].UseH + seven[1].UseV, 0);
}

// An empty path and a missing file both return 0. ControlPointRead with no ConvertPoint.CP in the
// set folder also returns 0 and leaves the list empty.
TEST_F(ControlFiles, MissingFilesAndPathsReadAsNothing) {
  CConvertControlLibrary library;
  EXPECT_EQ(library.ReadControlFile(u""), 0);
  EXPECT_EQ(library.ReadControlFile(Device("Site\\none.COT")), 0);
  library.SetPath(Device("Site\\Config"));
  EXPECT_EQ(library.ControlPointRead(), 0);
  EXPECT_EQ(library.m_ControlList.GetSize(), 0);
  // The defaults stay when "Convert.cfg" is missing.
  const CoordinateSystem_ConvertCalculateParameter p = library.GetConvertCalculatePar();
  EXPECT_EQ(p.ConvertMode, 0);
  EXPECT_EQ(p.HeightFittingMode, 3);
  EXPECT_EQ(p.Mode_SevenPar, 0);
  EXPECT_EQ(p.Mode_FourPar, 0);
  EXPECT_EQ(p.LimitH, 0.1);
  EXPECT_EQ(p.LimitV, 0.1);
}

// Reading appends without checking for duplicates: two lines read twice gives four pairs.
TEST_F(ControlFiles, ImportingTheSameFileTwiceDoublesItsPairs) {
  WriteBytes(Project("two.COT"), kSampleLine + kSampleLine);
  CConvertControlLibrary library;
  ASSERT_EQ(library.ReadControlFile(Device("Site\\two.COT")), 1);
  ASSERT_EQ(library.ReadControlFile(Device("Site\\two.COT")), 1);
  EXPECT_EQ(library.m_ControlList.GetSize(), 4);
}

// WriteControlFile leaves Spare out, so it reads back empty while the latitude text round-trips
// exactly. The correction file, by contrast, keeps Spare.
TEST_F(ControlFiles, TheWgs84NameIsLostInControlFilesAndKeptInTheCorrection) {
  CConvertControlLibrary library;
  library.m_ControlList.Add(Sample());
  ASSERT_EQ(library.WriteControlFile(Device("Site\\one.COT")), 1);
  CConvertControlLibrary back;
  ASSERT_EQ(back.ReadControlFile(Device("Site\\one.COT")), 1);
  ASSERT_EQ(back.m_ControlList.GetSize(), 1);
  EXPECT_EQ(back.m_ControlList[0].Spare, CString());
  EXPECT_EQ(back.m_ControlList[0].Latitude, Sample().Latitude);

  CConvertCorrect correct;
  correct.SetPath(Device("Site\\Config"));
  // No CorrectPoint.CP has been written yet, so IsValid reports 0.
  EXPECT_EQ(correct.IsValid(), 0);
  correct.SetData(Sample());
  ASSERT_EQ(correct.Save(), 1);
  // The correction line is "[CORRECT]" followed by twelve fields, with Spare as the fifth, in the
  // same comma-and-CRLF form as the control lines.
  EXPECT_EQ(ReadBytes(Config("CorrectPoint.CP")),
            "[CORRECT]\xBF\xD8\xD6\xC6\xB5\xE3,3987654.3210,512345.6789,45.1200,G\xB1\xB1,36.123456789012345678,"
            "117.081234567890123456,51.3300,0.0123,-0.0046,Y,N,\r\n");
  CConvertCorrect reread;
  reread.SetPath(Device("Site\\Config"));
  ASSERT_EQ(reread.IsValid(), 1);
  EXPECT_EQ(reread.GetData().Spare, CString(u"G北"));
  EXPECT_EQ(reread.GetData().Altitude, CString(u"51.3300"));
  EXPECT_EQ(reread.GetData().UseH, 1);
  EXPECT_EQ(reread.GetData().UseV, 0);
}

TEST_F(ControlFiles, CorrectionFileNeedsAllTwelveFields) {
  struct Case {
    const char* what;
    std::string bytes;
    int valid;
  } cases[] = {
      {"complete without line end", "[CORRECT]K,1,2,3,G,36.1,117.1,10,0,0,Y,Y,", 1},
      {"twelve fields, no trailing comma", "[CORRECT]K,1,2,3,G,36.1,117.1,10,0,0,Y,Y\r\n", 1},
      {"eleven fields", "[CORRECT]K,1,2,3,G,36.1,117.1,10,0,0,Y\r\n", 0},
      {"no marker", "K,1,2,3,G,36.1,117.1,10,0,0,Y,Y,\r\n", 0},
      {"too short", "[C]\r\n", 0},
      {"latitude no angle", "[CORRECT]K,1,2,3,G,1e30,117.1,10,0,0,Y,Y,\r\n", 0},
      {"height not finite", "[CORRECT]K,1,2,3,G,36.1,117.1,1e400,0,0,Y,Y,\r\n", 0},
  };
  // Each case rewrites the file and uses a new CConvertCorrect, so no earlier read leaks into the
  // next.
  for (const Case& c : cases) {
    WriteBytes(Config("CorrectPoint.CP"), c.bytes);
    CConvertCorrect correct;
    correct.SetPath(Device("Site\\Config"));
    EXPECT_EQ(correct.IsValid(), c.valid) << c.what;
    if (c.valid) {
      EXPECT_EQ(correct.GetData().Spare, CString(u"G")) << c.what;
    }
  }
  // Fields read before the missing one stay.
  WriteBytes(Config("CorrectPoint.CP"), "[CORRECT]K,1,2\r\n");
  CConvertCorrect partial;
  partial.SetPath(Device("Site\\Config"));
  EXPECT_EQ(partial.IsValid(), 0);
  // "[CORRECT]K,1,2" gets as far as East before running out, and East keeps the 2 read before the
  // failure.
  EXPECT_EQ(partial.GetData().East, CString(u"2"));
}

// The options are written as XML with every element present and in order, checked with xmllint
// when it is available. The file is then read back, and afterwards a file holding only some
// elements is read.
TEST_F(ControlFiles, OptionsFileIsWellFormedAndReadsBackPartially) {
  CConvertControlLibrary library;
  library.SetPath(Device("Site\\Config"));
  CoordinateSystem_ConvertCalculateParameter p;
  p.ConvertMode = 1;
  p.HeightFittingMode = 2;
  p.Mode_SevenPar = 1;
  p.Mode_FourPar = 1;
  p.LimitH = 0.02;
  p.LimitV = 0.035;
  library.SetConvertCalculatePar(p);
  const std::string cfg = ReadBytes(Config("Convert.cfg"));
  for (const char* element :
       {"<Ver>1.0.1.1</Ver>", "<ConvertMode>1</ConvertMode>", "<HeightFittingMode>2</HeightFittingMode>",
        "<Mode_SevenPar>1</Mode_SevenPar>", "<Mode_FourPar>1</Mode_FourPar>", "<LimitH>0.0200</LimitH>",
        "<LimitV>0.0350</LimitV>"})
    EXPECT_NE(cfg.find(element), std::string::npos) << element;
  // ConvertMode must come before HeightFittingMode, and Mode_FourPar before LimitH.
  EXPECT_LT(cfg.find("<ConvertMode>"), cfg.find("<HeightFittingMode>"));
  EXPECT_LT(cfg.find("<Mode_FourPar>"), cfg.find("<LimitH>"));
  if (loctest::RequirePeer("xmllint")) {
    int status = -1;
    platform::testing::RunCommand("xmllint --noout '" + Config("Convert.cfg").string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
  CConvertControlLibrary back;
  back.SetPath(Device("Site\\Config"));
  // "0.0350" must parse to exactly 0.035.
  EXPECT_EQ(back.GetConvertCalculatePar().LimitV, 0.035);
  EXPECT_EQ(back.GetConvertCalculatePar().Mode_FourPar, 1);

  // Only the elements present change their option.
  WriteBytes(Config("Convert.cfg"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><ConvertConfig><Ver>9</Ver><Option>"
             "<HeightFittingMode>1</HeightFittingMode><LimitV>0.5</LimitV></Option></ConvertConfig></HEAD>\r\n");
  // A fresh library reads the partial file. The absent ConvertMode and LimitH keep their defaults
  // of 0 and 0.1, and Ver 9 does not stop the read.
  CConvertControlLibrary some;
  some.SetPath(Device("Site\\Config"));
  const CoordinateSystem_ConvertCalculateParameter q = some.GetConvertCalculatePar();
  EXPECT_EQ(q.ConvertMode, 0);
  EXPECT_EQ(q.HeightFittingMode, 1);
  EXPECT_EQ(q.LimitH, 0.1);
  EXPECT_EQ(q.LimitV, 0.5);
  // Without its head the file is refused.
  WriteBytes(Config("Convert.cfg"), "<?xml version=\"1.0\"?>\r\n<ConvertConfig/>\r\n");
  // ConfigRead returns 0 when the file lacks its HEAD wrapper.
  EXPECT_EQ(some.ConfigRead(), 0);
}

TEST_F(ControlFiles, DamagedAndHugeFilesLoadOnlyTheirValidLines) {
  const std::string good = "G,1,2,3,36.1,117.1,10,0,0,Y,Y,\r\n";
  // Truncated in the middle of its second line: that line has five fields.
  EXPECT_EQ(ReadAs(good + "H,1,2,3,36").size(), 1u);
  // Bytes of every value, with NULs, a lone lead byte of GBK and long lines.
  std::string binary;
  // 131 is odd, so every 256 consecutive values of i produce each byte value once. The 4096 bytes
  // therefore hold every byte sixteen times, including NUL, CR, LF and commas.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  // A line of 5000 commas, then a line holding only the byte 0x81.
  binary += std::string(5000, ',') + "\r\n\x81";
  const auto mixed = ReadAs(good + binary + "\r\n" + good);
  // Some of the binary lines may pass the field checks, so only the count's lower bound and the
  // good first and last pairs are checked.
  EXPECT_GE(mixed.size(), 2u);
  EXPECT_EQ(mixed.front().Name, CString(u"G"));
  EXPECT_EQ(mixed.back().Name, CString(u"G"));
  // One line more than the reader takes.
  std::string huge;
  huge.reserve(100001 * good.size());
  for (int i = 0; i < 100001; ++i) huge += good;
  // Only 100000 lines are taken: the 100001st good line is dropped.
  EXPECT_EQ(ReadAs(huge).size(), 100000u);
  std::string crOnly;
  // The same cap applies when lines end with CR alone.
  for (int i = 0; i < 100001; ++i) crOnly += "G,1,2,3,36.1,117.1,10\r";
  EXPECT_EQ(ReadAs(crOnly).size(), 100000u);
}

// A name of 1500 two-byte characters makes a line of over 3000 bytes, which must be written and
// read back without being cut.
TEST_F(ControlFiles, LongLinesAreWrittenAndReadWhole) {
  ControlCoordinateLibraryData d = Sample();
  d.Name = CString(std::u16string(1500, u'名'));  // 3,000 bytes in GBK
  CConvertControlLibrary library;
  library.m_ControlList.Add(d);
  ASSERT_EQ(library.WriteControlFile(Device("Site\\long.COT")), 1);
  const std::string bytes = ReadBytes(Project("long.COT"));
  // The long line still ends with CRLF, so it was written to its end.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto back = ReadAs(bytes);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Name, d.Name);
  EXPECT_EQ(back[0].Altitude, d.Altitude);
  // UseV 0 reads back, so the fields after the long name land in their places.
  EXPECT_EQ(back[0].UseV, 0);
}

}  // namespace
