// The two sentence parsers fed blocks as the port delivers them: checksums,
// unit letters, line ends, blocks split anywhere and text that never ends.
#include <gtest/gtest.h>

#include "LaserTestSupport.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerParser.h"

namespace {

using lasertest::Generate;

// The return value is ParseData's, which the tests below treat as whether the block produced a
// sentence.
BOOL Feed(CLaserRangerParser& p, const std::string& bytes) {
  return p.ParseData(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The size is asserted first so that the four indexes are in range. The order is horizontal
// distance, azimuth, inclination, slope distance.
void ExpectHv(const LaserRangerData& d, const std::vector<double>& hv) {
  ASSERT_EQ(4u, hv.size());
  EXPECT_EQ(1, d.HvValid);
  EXPECT_NEAR(hv[0], d.HorizontalDistance, 1e-9);
  EXPECT_NEAR(hv[1], d.Azimuth, 1e-9);
  EXPECT_NEAR(hv[2], d.Inclination, 1e-9);
  EXPECT_NEAR(hv[3], d.SlopeDistance, 1e-9);
}

TEST(LaserParser, PltitUnitsAreCaseSensitiveAndOnlyConvertTheirOwnValue) {
  struct Case {
    const char* sentence;
    double hd, sd;
  };
  // Upper-case M, F and Y keep metres or multiply by 0.3048 or 0.9144, each for its own distance
  // only. The lower-case f and y in the third case leave 10 and 3 unchanged.
  for (const Case& c : {Case{"pltit-hv:10.5:M:45.25:-3.5:12.25:F", 10.5, 12.25 * 0.3048},
                        Case{"pltit-hv:10:Y:1:2:3:M", 9.144, 3.0},
                        Case{"pltit-hv:10:f:1:2:3:y", 10.0, 3.0},
                        Case{"pltit-hv:7:F:359.9:89.5:8:Y", 7 * 0.3048, 8 * 0.9144}}) {
    SCOPED_TRACE(c.sentence);
    const auto g = Generate({c.sentence});
    CLaserRangerParser_PLTIT p;
    ASSERT_TRUE(Feed(p, g.wire));
    EXPECT_TRUE(p.HasSentence(2));
    EXPECT_FALSE(p.HasSentence(3));
    ExpectHv(p.GetData(), g.hv);
    // A tighter tolerance than ExpectHv, to pin the conversion factors exactly.
    EXPECT_NEAR(c.hd, p.GetData().HorizontalDistance, 1e-12);
    EXPECT_NEAR(c.sd, p.GetData().SlopeDistance, 1e-12);
  }
}

// A rejected sentence returns false and clears the kind flags of the feed, but the stored values
// from the good block stay as they were.
TEST(LaserParser, BadChecksumOrNoStarChangesNothing) {
  const auto good = Generate({"pltit-hv:10:M:20:30:40:M"});
  for (const char* bad : {"badsum/pltit-hv:99:M:99:99:99:M", "nostar/pltit-hv:99:M:99:99:99:M",
                          "badsum/pltit-ht:5:M", "badsum/la1ka:100:M:1:2"}) {
    SCOPED_TRACE(bad);
    CLaserRangerParser_PLTIT p;
    ASSERT_TRUE(Feed(p, good.wire));
    EXPECT_FALSE(Feed(p, Generate({bad}).wire));
    EXPECT_FALSE(p.HasSentence(2));
    ExpectHv(p.GetData(), good.hv);
    EXPECT_EQ(0, p.GetData().HtValid);
  }
}

TEST(LaserParser, OneBlockOfVectorAndHeightReportsBothAndTheIdAlone) {
  const auto g = Generate({"pltit-id:TP360B:2.1.7", "pltit-hv:12.5:M:180:-1.25:12.6:M", "pltit-ht:2.5:F"});
  CLaserRangerParser_PLTIT p;
  ASSERT_TRUE(Feed(p, g.wire));
  // One block can report several kinds: 1 for the id, 2 for the vector and 3 for the height, while
  // kind 0 stays unset.
  EXPECT_TRUE(p.HasSentence(1) && p.HasSentence(2) && p.HasSentence(3));
  EXPECT_FALSE(p.HasSentence(0));
  ExpectHv(p.GetData(), g.hv);
  EXPECT_EQ(1, p.GetData().HtValid);
  EXPECT_NEAR(g.ht.at(0), p.GetData().Height, 1e-9);
  EXPECT_EQ(CString(u"TP360B"), p.GetData().IdType);
  EXPECT_EQ(CString(u"2.1.7"), p.GetData().IdVersion);
  // The next block's kinds replace these; the record keeps its values.
  ASSERT_TRUE(Feed(p, Generate({"pltit-id:X:1"}).wire));
  EXPECT_TRUE(p.HasSentence(1));
  EXPECT_FALSE(p.HasSentence(2));
  ExpectHv(p.GetData(), g.hv);
}

TEST(LaserParser, SplitSentencesWaitForTheirLineEndAndCrAloneEndsALine) {
  const auto g = Generate({"cr/pltit-hv:3:M:4:5:6:M", "la1ka:100:M:0:90"});
  // Cuts at 1, 8, 15 and so on split the block at many offsets. Each split must parse the same as
  // the whole block.
  for (size_t cut = 1; cut < g.wire.size(); cut += 7) {
    SCOPED_TRACE(cut);
    CLaserRangerParser_PLTIT p;
    Feed(p, g.wire.substr(0, cut));
    Feed(p, g.wire.substr(cut));
    EXPECT_EQ(1, p.GetData().HvValid);
    EXPECT_DOUBLE_EQ(3.0, p.GetData().HorizontalDistance);
  }
  CLaserRangerParser_PLTIT p;
  // A sentence without a line end waits pending and reports nothing. A lone "\r" then ends it and
  // the height is reported.
  EXPECT_FALSE(Feed(p, Generate({"noend/pltit-ht:1:M"}).wire));
  EXPECT_TRUE(Feed(p, "\r"));
  EXPECT_TRUE(p.HasSentence(3));
}

TEST(LaserParser, TextWithoutLineEndIsDroppedPastAThousandCharacters) {
  CLaserRangerParser_PLTIT p;
  const std::string half(1000, 'x');
  // 1000 pending characters are kept; the 1001st pushes past the limit and all of them are
  // dropped.
  EXPECT_FALSE(Feed(p, half));
  EXPECT_EQ(1000, p.GetPending().GetLength()) << "1,000 characters still wait";
  EXPECT_FALSE(Feed(p, "x"));
  EXPECT_EQ(0, p.GetPending().GetLength());
  // After 2,000 characters a sentence still parses.
  EXPECT_FALSE(Feed(p, std::string(2000, 'y')));
  EXPECT_TRUE(Feed(p, Generate({"pltit-ht:1:M"}).wire));
}

TEST(LaserParser, AtMostAThousandAndOneLinesOfABlockAreHandled) {
  std::string block;
  for (int i = 0; i < 1001; ++i) block += "junk\n";
  block += Generate({"pltit-ht:1:M"}).wire;
  CLaserRangerParser_PLTIT p;
  // The block handles at most 1001 lines. The 1002nd line stays pending, and even an empty feed
  // then parses it.
  EXPECT_FALSE(Feed(p, block)) << "the sentence is line 1,002";
  EXPECT_TRUE(Feed(p, "")) << "it waits in the pending text for the next block";
}

TEST(LaserParser, La1kaSlopeToHorizontalAndUpperCasedUnits) {
  struct Case {
    const char* sentence;
    double hd;
  };
  // The horizontal distance is the slope times the sine of the last field: sin 90 = 1 gives 100
  // and sin 0 gives 0. The lower-case y case gives 50 × 0.9144 × sin 120 ≈ 39.59, so lower-case
  // units are converted here, unlike in the PLTIT parser.
  for (const Case& c : {Case{"la1ka:100:M:10:90", 100.0}, Case{"la1ka:100:M:10:0", 0.0},
                        Case{"la1ka:100:f:10:90", 30.48}, Case{"la1ka:50:y:10:120", 50 * 0.9144 * 0.8660254037844387},
                        Case{"cr/la1ka:12.5:M:270.5:93.25", -1}}) {
    SCOPED_TRACE(c.sentence);
    const auto g = Generate({c.sentence});
    CLaserRangerParser_LA1KA p;
    ASSERT_TRUE(Feed(p, g.wire));
    EXPECT_TRUE(p.HasSentence(2));
    ExpectHv(p.GetData(), g.hv);
    // The -1 case skips the distance check and only verifies that the fields are read.
    if (c.hd >= 0) { EXPECT_NEAR(c.hd, p.GetData().HorizontalDistance, 1e-9); }
  }
}

TEST(LaserParser, La1kaNeedsItsWordAndFieldsOneThreeAndSix) {
  CLaserRangerParser_LA1KA p;
  // A "$PLTIT" sentence and "$LA1KA" ones lacking a field, all with good sums.
  const auto g = Generate({"pltit-hv:1:M:2:3:4:M", "la1ka::M:10:90", "la1ka:100:M::90", "la1ka:100:M:10:"});
  // No sentence in this block has the $LA1KA word with fields one, three and six all present, so
  // nothing is reported and the vector stays invalid.
  EXPECT_FALSE(Feed(p, g.wire));
  EXPECT_EQ(0, p.GetData().HvValid);
  // Noise in front of the sentence is cut off.
  EXPECT_TRUE(Feed(p, "noise" + Generate({"la1ka:5:M:1:90"}).wire));
}

// A sentence with a good checksum whose angles are no angles, or whose
// distances are no numbers, is not a reading: nothing changes.
TEST(LaserParser, ValuesThatCannotBeReadingsChangeNothing) {
  const auto good = Generate({"pltit-hv:10:M:20:30:40:M", "pltit-ht:2:M"});
  // (A number too large for a double reads as infinite.)
  for (const char* bad : {"pltit-hv:10:M:1e20:30:40:M", "pltit-hv:10:M:1e400:30:40:M", "pltit-hv:10:M:-360.5:30:40:M",
                          "pltit-hv:10:M:20:1e30:40:M", "pltit-hv:10:M:20:-1e999:40:M", "pltit-hv:1e400:M:20:30:40:M",
                          "pltit-hv:10:M:20:30:1e400:F", "pltit-ht:1e999:M", "pltit-ht:-1e400:Y"}) {
    SCOPED_TRACE(bad);
    CLaserRangerParser_PLTIT p;
    ASSERT_TRUE(Feed(p, good.wire));
    EXPECT_FALSE(Feed(p, Generate({bad}).wire));
    ExpectHv(p.GetData(), good.hv);
    EXPECT_DOUBLE_EQ(good.ht.at(0), p.GetData().Height);
  }
  const auto goodLa = Generate({"la1ka:100:M:10:90"});
  for (const char* bad :
       {"la1ka:100:M:1e20:90", "la1ka:100:M:-1e400:90", "la1ka:100:M:10:1e30", "la1ka:100:M:10:-1e300",
        "la1ka:1e400:F:10:90", "la1ka:100:M:361:90"}) {
    SCOPED_TRACE(bad);
    CLaserRangerParser_LA1KA p;
    ASSERT_TRUE(Feed(p, goodLa.wire));
    EXPECT_FALSE(Feed(p, Generate({bad}).wire));
    ExpectHv(p.GetData(), goodLa.hv);
  }
  // The ends of the range are readings.
  const auto edge = Generate({"pltit-hv:10:M:360:-90:40:M"});
  CLaserRangerParser_PLTIT p;
  EXPECT_TRUE(Feed(p, edge.wire));
  ExpectHv(p.GetData(), edge.hv);
  const auto edgeLa = Generate({"la1ka:100:M:-360:360"});
  CLaserRangerParser_LA1KA la;
  EXPECT_TRUE(Feed(la, edgeLa.wire));
  ExpectHv(la.GetData(), edgeLa.hv);
}

TEST(LaserParser, SentenceCheck) {
  // The body between "$" and "*" is checked against the two hex digits: 'A' (0x41) XOR 'B' (0x42)
  // is 0x03. An empty body sums to 00, and a missing sum fails.
  EXPECT_FALSE(CLaserRangerParser::CheckSentence(u"$"));
  EXPECT_FALSE(CLaserRangerParser::CheckSentence(u"$AB"));
  EXPECT_TRUE(CLaserRangerParser::CheckSentence(u"$AB*03"));
  EXPECT_TRUE(CLaserRangerParser::CheckSentence(u"$*00"));
  EXPECT_FALSE(CLaserRangerParser::CheckSentence(u"$AB*"));
  EXPECT_FALSE(CLaserRangerParser::CheckSentence(u"$AB*04"));
}

TEST(LaserRangerDevice, ConfigChoosesTheParserAndUseOffParsesNothing) {
  const auto hv = Generate({"pltit-hv:1:M:2:3:4:M"}).wire;
  const auto la = Generate({"la1ka:100:M:10:90"}).wire;
  CLaserRanger ranger;
  const BYTE* b = reinterpret_cast<const BYTE*>(hv.data());
  // A default configuration does not parse, so this first feed must return false.
  EXPECT_FALSE(ranger.ParseData(b, static_cast<long>(hv.size())));
  LaserRangerPar par;
  par.IsUse = 1;
  ranger.SetConfig(par);
  EXPECT_TRUE(ranger.ParseData(b, static_cast<long>(hv.size())));
  EXPECT_TRUE(ranger.HasSentence(2));
  par.InstrumentType = 1;
  // Type 1 builds a new parser that reads $LA1KA. Type 2 leaves no parser, and turning use off
  // also leaves none.
  ranger.SetConfig(par);
  EXPECT_EQ(0, ranger.GetMeasurement().HvValid) << "a new parser starts empty";
  EXPECT_TRUE(ranger.ParseData(reinterpret_cast<const BYTE*>(la.data()), static_cast<long>(la.size())));
  par.InstrumentType = 2;
  ranger.SetConfig(par);
  EXPECT_EQ(nullptr, ranger.GetParser());
  par.InstrumentType = 0;
  par.IsUse = 0;
  ranger.SetConfig(par);
  EXPECT_EQ(nullptr, ranger.GetParser());
  EXPECT_FALSE(ranger.HasSentence(2));
  // With use off and no parser, opening the device fails.
  EXPECT_FALSE(ranger.Open());
}

}  // namespace
