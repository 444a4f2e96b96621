// Framing, checksums, dispatch, GSV/GSA runs and position assembly edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "satwire/GPSParse_NMEA.h"

namespace {

// "$" + body + "*hh" + CR LF, with the right checksum.
std::string NmeaFramingNmea(const std::string& body, const char* end = "\r\n", char marker = '$') {
  // The checksum is the XOR of every byte between the marker and the star, so neither "$" nor "*"
  // enters it, and it is printed as two upper-case hex digits.
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return std::string(1, marker) + body + "*" + hex + end;
}

// Hands the whole string to Process as one block and returns its result, which the tests read as
// the id of the last sentence the call recognised, or 0 when there was none.
int NmeaFramingFeed(CGPSParse_NMEA& p, const std::string& bytes) {
  return p.Process(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Latitude 3015.1234 N reads as 30 + 15.1234/60 degrees and longitude 12030.5000 W as -(120 +
// 30.5/60). The sentence also gives quality 4, eight satellites used, altitude 50.0 with
// undulation -2.5, and differential age 1.8.
const std::string kGga = "GPGGA,123519.00,3015.1234,N,12030.5000,W,4,08,0.9,50.0,M,-2.5,M,1.8,0007";
const std::string kGsa = "GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1";

}  // namespace

// A GGA ends the call at once. The GSA after it waits as a complete line, and only the next call,
// even an empty one, reads it and replaces the ids of the call before.
TEST(NmeaFraming, GgaStopsTheCallAndTheRestWaits) {
  CGPSParse_NMEA p;
  EXPECT_EQ(NmeaFramingFeed(p, NmeaFramingNmea(kGga) + NmeaFramingNmea(kGsa)), 1);
  EXPECT_TRUE(p.IsHaving(1));
  EXPECT_FALSE(p.IsHaving(3));
  EXPECT_TRUE(p.IsHavingPosData());
  EXPECT_TRUE(p.HasCompleteLine());
  p.Process(nullptr, 0);
  EXPECT_TRUE(p.IsHaving(3));
  EXPECT_FALSE(p.IsHaving(1));
  EXPECT_FALSE(p.HasCompleteLine());
}

// Two fixes of a fast receiver in one block: each is handed over by its own
// call, for every GGA talker.
TEST(NmeaFraming, EveryGgaTalkerStopsTheCall) {
  // Both fixes arrive in one block with a GSA between them. The second fix differs only in
  // latitude, so each GetGPSData shows which of the two fixes it returned.
  for (const char* talker : {"GNGGA", "BDGGA"}) {
    SCOPED_TRACE(talker);
    CGPSParse_NMEA p;
    std::string first = kGga, second = kGga;
    first.replace(0, 5, talker);
    second.replace(0, 5, talker);
    second.replace(second.find("3015.1234"), 9, "3016.0000");
    NmeaFramingFeed(p, NmeaFramingNmea(first) + NmeaFramingNmea(kGsa) + NmeaFramingNmea(second));
    EXPECT_TRUE(p.IsHavingPosData());
    // The first GGA stopped the call, so the GSA behind it has not been read yet.
    EXPECT_FALSE(p.IsHaving(3));
    CGPSPositionData d;
    p.GetGPSData(d, 0);
    EXPECT_NEAR(d.Position.B, 30 + 15.1234 / 60, 1e-12);
    ASSERT_TRUE(p.HasCompleteLine());
    // This empty call reads the waiting GSA and then the second GGA, which stops the call again.
    p.Process(nullptr, 0);
    EXPECT_TRUE(p.IsHaving(3));
    p.GetGPSData(d, 0);
    EXPECT_NEAR(d.Position.B, 30 + 16.0 / 60, 1e-12);
  }
}

// IsHaving and IsHavingPosData describe only the latest call, so a block with no sentence resets
// them even though the fix before was good.
TEST(NmeaFraming, RecognisingNothingClearsTheIdsOfTheCallBefore) {
  CGPSParse_NMEA p;
  NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  EXPECT_TRUE(p.IsHavingPosData());
  EXPECT_EQ(NmeaFramingFeed(p, "no sentence here\r\n"), 0);
  EXPECT_FALSE(p.IsHavingPosData());
  EXPECT_FALSE(p.IsHaving(1));
}

// GSA comes first in each block so that both ids are seen in one call before the GGA stops it.
// Each of the three line-end styles must separate the two sentences.
TEST(NmeaFraming, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF", NmeaFramingNmea(kGsa) + NmeaFramingNmea(kGga)},
      {"CR only", NmeaFramingNmea(kGsa, "\r") + NmeaFramingNmea(kGga, "\r")},
      {"LF only", NmeaFramingNmea(kGsa, "\n") + NmeaFramingNmea(kGga, "\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGPSParse_NMEA p;
    NmeaFramingFeed(p, c.bytes);
    EXPECT_TRUE(p.IsHaving(3));
    EXPECT_TRUE(p.IsHaving(1));
  }
}

TEST(NmeaFraming, SentenceSplitAcrossBlocks) {
  CGPSParse_NMEA p;
  std::string s = NmeaFramingNmea(kGga);
  // Twenty bytes hold no line end, so they are only buffered and the call reports nothing.
  EXPECT_EQ(NmeaFramingFeed(p, s.substr(0, 20)), 0);
  EXPECT_FALSE(p.IsHavingPosData());
  // The rest completes the buffered line, and this call returns the GGA id.
  EXPECT_EQ(NmeaFramingFeed(p, s.substr(20)), 1);
  EXPECT_TRUE(p.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 1);
  EXPECT_NEAR(d.Position.B, 30 + 15.1234 / 60, 1e-12);
}

// Each case goes straight to ProcessSentence, which returns the id of an accepted sentence and 0
// for a rejected one.
TEST(NmeaFraming, Checksums) {
  std::string good = NmeaFramingNmea(kGsa);
  std::string lower = good;
  for (char& c : lower.substr(lower.find('*'))) (void)c;
  size_t star = lower.find('*');
  for (size_t i = star; i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  std::string corrupt = good;
  // Index 10 lies in the body before the star, so changing that byte breaks the checksum while the
  // framing stays intact.
  corrupt[10] = corrupt[10] == '3' ? '4' : '3';
  std::string noStar = "$" + kGsa + "\r\n";
  // Keeps the star and only the first of its two hex digits.
  std::string oneDigit = good.substr(0, star + 2) + "\r\n";
  // Drops the line end and puts a space after the hex digits, before a fresh CR LF.
  std::string trailing = good.substr(0, good.size() - 2) + " \r\n";
  struct Case {
    const char* name;
    std::string line;
    int id;
  } cases[] = {
      {"upper-case hex", good, 3},   {"lower-case hex", lower, 3}, {"corrupt", corrupt, 0},
      {"no star", noStar, 0},        {"one hex digit", oneDigit, 0}, {"text after checksum", trailing, 0},
      {"leading junk", "xx" + good, 3},
  };
  // The leading-junk case shows that bytes before the "$" do not prevent a match, while the
  // trailing case shows that any byte after the hex digits does.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGPSParse_NMEA p;
    std::string line = c.line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // ProcessSentence takes one line without its line end, which is why the end is stripped just
    // above.
    EXPECT_EQ(p.ProcessSentence(CString::FromAnsi(line)), c.id);
  }
}

// The corrupted GGA sits between the two sentences of a GPS GSV run. It must be skipped so that
// the run still completes, and the good GGA then closes the epoch with 4 + 1 = 5 satellites.
TEST(NmeaFraming, CorruptSentenceNeitherEndsNorJoinsARun) {
  CGPSParse_NMEA p;
  std::string gsv1 = NmeaFramingNmea("GPGSV,2,1,05,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
  std::string gsv2 = NmeaFramingNmea("GPGSV,2,2,05,33,40,100,30");
  std::string bad = NmeaFramingNmea(kGga);
  // Overwrites a digit of the time field, so the checksum no longer matches.
  bad[12] = 'X';
  NmeaFramingFeed(p, gsv1 + bad + gsv2 + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 5);
}

// One line feed lost: the GSV sentence and the GGA sentence arrive as one
// line. The GSV checksum is right up to its "*", but nothing may be read as
// a position from it.
TEST(NmeaFraming, TwoSentencesInOneLineAreRejected) {
  CGPSParse_NMEA p;
  // The empty line end glues this sentence to the GGA that follows, so the two form one line
  // containing two stars.
  std::string gsv = NmeaFramingNmea("GPGSV,3,1,11,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45", "");
  NmeaFramingFeed(p, gsv + NmeaFramingNmea(kGga));
  EXPECT_FALSE(p.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 0);
  // No fix was ever accepted, so the latitude keeps its default of zero.
  EXPECT_EQ(d.Position.B, 0.0);
  // The next good GGA is read as usual.
  NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  EXPECT_TRUE(p.IsHavingPosData());
}

TEST(NmeaFraming, HeaderDecidesTheIdNotTextFurtherIn) {
  // The id is taken from the sentence's own header, so a known header quoted later in the body
  // never counts.
  CGPSParse_NMEA p;
  // a checksum-valid sentence of no known kind that mentions a GGA header
  EXPECT_EQ(p.ProcessSentence(CString::FromAnsi(NmeaFramingNmea("GPTXT,01,01,02,$GPGGA seen", ""))), 0);
}

TEST(NmeaFraming, ZeroBytesAreDroppedNotTheRestOfTheBlock) {
  CGPSParse_NMEA p;
  std::string gsa = NmeaFramingNmea(kGsa);
  std::string gga = NmeaFramingNmea(kGga);
  // a NUL inside a sentence and one between two sentences
  std::string block = gsa.substr(0, 8) + std::string(1, '\0') + gsa.substr(8) + std::string(1, '\0') + gga;
  // The first NUL falls inside the GSA's fields and the second lies between the two sentences.
  // Both are dropped, and the call still reads the GSA and ends on the GGA.
  EXPECT_EQ(NmeaFramingFeed(p, block), 1);
  EXPECT_TRUE(p.IsHaving(3));
  EXPECT_TRUE(p.IsHaving(1));
}

TEST(NmeaFraming, PartialLineBeforeAZeroByteIsCompletedByTheNextBlock) {
  CGPSParse_NMEA p;
  std::string gga = NmeaFramingNmea(kGga);
  // Thirty bytes of the GGA end in a NUL. The NUL must neither close nor discard the partial line,
  // so the second block can complete it.
  std::string block1 = gga.substr(0, 30) + std::string(1, '\0');
  NmeaFramingFeed(p, block1);
  NmeaFramingFeed(p, gga.substr(30));
  EXPECT_TRUE(p.IsHavingPosData());
}

TEST(NmeaFraming, GarbageBeyond5000CharactersIsDropped) {
  CGPSParse_NMEA p;
  // 5001 bytes without a line end exceed the 5000 the buffer keeps, so they are thrown away.
  NmeaFramingFeed(p, std::string(5001, 'x'));
  // The next sentence is read from its own start marker.
  EXPECT_EQ(NmeaFramingFeed(p, NmeaFramingNmea(kGga)), 1);
  EXPECT_TRUE(p.IsHavingPosData());
  // 5000 characters are kept and glued to the next line's start
  CGPSParse_NMEA q;
  NmeaFramingFeed(q, std::string(5000, 'x'));
  // With exactly 5000 kept, the buffered text ends up before the "$" of the GGA on the same line.
  // The sentence is still found there, as in the leading-junk checksum case.
  EXPECT_EQ(NmeaFramingFeed(q, NmeaFramingNmea(kGga)), 1);
}

TEST(NmeaFraming, AtMost1000LinesPerCall) {
  CGPSParse_NMEA p;
  std::string block;
  // A block of 1005 lines: one call handles at most 1000, so five complete lines are left for the
  // next call.
  for (int i = 0; i < 1005; ++i) block += NmeaFramingNmea(kGsa);
  NmeaFramingFeed(p, block);
  EXPECT_TRUE(p.HasCompleteLine());
  // The empty call handles the five remaining lines.
  p.Process(nullptr, 0);
  EXPECT_FALSE(p.HasCompleteLine());
}

// ---- GSV and GSA runs -------------------------------------------------------------

TEST(NmeaSatellites, GsvGroupsOfTwoConstellationsThenGga) {
  // Three GPS sentences give 4 + 4 + 1 = 9 satellites and two GLONASS sentences give 4 + 2 = 6.
  // The GGA then closes the epoch, and only then do the groups become readable.
  CGPSParse_NMEA p;
  std::string log = NmeaFramingNmea("GPGSV,3,1,09,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
                    NmeaFramingNmea("GPGSV,3,2,09,15,40,083,46,17,17,308,41,19,07,344,39,22,22,228,45") +
                    NmeaFramingNmea("GPGSV,3,3,09,24,10,010,30") +
                    NmeaFramingNmea("GLGSV,2,1,06,65,40,083,46,66,17,308,41,72,07,344,39,73,22,228,45") +
                    NmeaFramingNmea("GLGSV,2,2,06,80,40,083,46,81,17,308,41") + NmeaFramingNmea(kGga);
  NmeaFramingFeed(p, log);
  EXPECT_TRUE(p.IsHavingSatData());
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 9);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Count, 6);
  // The GLONASS numbers in order are 65, 66, 72, 73, 80 and 81, so index 5 holds 81.
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Sat[5].Prn, 81);
}

TEST(NmeaSatellites, SbasGroupIsRenumbered) {
  CGPSParse_NMEA p;
  // Numbers 33 and 35 in a GPGSV are not filed as GPS. They go to the SBAS group, where 33 is
  // stored as 120.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGSV,1,1,02,33,40,083,46,35,17,308,41") + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  ASSERT_EQ(s.Systems[CGPSSatelliteData::SBAS].Count, 2);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::SBAS].Sat[0].Prn, 120);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 0);
}

TEST(NmeaSatellites, GngsvIsListedButNotStored) {
  CGPSParse_NMEA p;
  // GNGSV is recognised as id 14, but its satellites are filed under no group, so with no other
  // GSV there is no satellite record.
  NmeaFramingFeed(p, NmeaFramingNmea("GNGSV,1,1,02,03,40,083,46,05,17,308,41") + NmeaFramingNmea(kGga));
  EXPECT_TRUE(p.IsHaving(14));
  CGPSSatelliteData s;
  EXPECT_EQ(p.GetSatData(s), 0);
  EXPECT_EQ(s.Valid, 0);
}

TEST(NmeaSatellites, GsaJoinsAndReplaces) {
  CGPSParse_NMEA p;
  // The two GSA lists share no satellite, so they join. Only 01 and 02 count as GPS, which gives a
  // GPS used count of 2.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGSA,A,3,01,02,,,,,,,,,,,2.0,1.0,1.5") + NmeaFramingNmea("GPGSA,A,3,65,70,,,,,,,,,,,2.0,1.0,1.5") +
              NmeaFramingNmea("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].UsedCount, 2);
  // A third sentence repeating a listed satellite starts a new list.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGSA,A,3,01,02,,,,,,,,,,,2.0,1.0,1.5") + NmeaFramingNmea("GPGSA,A,3,02,,,,,,,,,,,,2.0,1.0,1.5") +
              NmeaFramingNmea("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + NmeaFramingNmea(kGga));
  // This time the second list repeats 02, so it replaces the first list instead of joining it and
  // leaves only 02 used. Satellite 02 is the second GPS entry, at index 1.
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].UsedCount, 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[1].Used, 1);
}

TEST(NmeaSatellites, GngsaIsRoutedByItsFirstSatellite) {
  CGPSParse_NMEA p;
  // These GNGSA lines carry no system field, so each line's first number decides where it goes: 07
  // goes to GPS, 70 to GLONASS, and 205 to BeiDou, where it matches satellite 05 of the BDGSV.
  NmeaFramingFeed(p, NmeaFramingNmea("GNGSA,A,3,07,,,,,,,,,,,,2.0,1.0,1.5") + NmeaFramingNmea("GNGSA,A,3,70,,,,,,,,,,,,2.1,1.1,1.6") +
              NmeaFramingNmea("GNGSA,A,3,205,,,,,,,,,,,,2.2,1.2,1.7") + NmeaFramingNmea("GPGSV,1,1,01,07,40,083,46") +
              NmeaFramingNmea("GLGSV,1,1,01,70,40,083,46") + NmeaFramingNmea("BDGSV,1,1,01,05,40,083,46") + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[0].Used, 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Sat[0].Used, 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::BEIDOU].Sat[0].Used, 1);
}

TEST(NmeaSatellites, GsaOfFortySatelliteFieldsKeeps32) {
  CGPSParse_NMEA p;
  // Forty satellite numbers, followed by the three dilutions.
  std::string body = "GPGSA,A,3";
  for (int i = 1; i <= 40; ++i) body += "," + std::to_string(i);
  body += ",2.0,1.0,1.5";
  std::string gsv;
  // Eight GSV sentences of four satellites each list numbers 1 to 32, with 32 in view.
  for (int g = 0; g < 8; ++g) {
    std::string b = "GPGSV,8," + std::to_string(g + 1) + ",32";
    for (int k = 1; k <= 4; ++k) b += "," + std::to_string(g * 4 + k) + ",40,083,46";
    gsv += NmeaFramingNmea(b);
  }
  // Although the GSA names 40 satellites, the record keeps 32, and each of them is flagged as
  // used.
  NmeaFramingFeed(p, NmeaFramingNmea(body) + gsv + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 32);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].UsedCount, 32);
}

TEST(NmeaSatellites, TenGgaEpochsWithoutGsvDropTheSatellites) {
  CGPSParse_NMEA p;
  NmeaFramingFeed(p, NmeaFramingNmea("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  // The first GGA plus these eight makes nine epochs since the GSV.
  for (int i = 0; i < 8; ++i) NmeaFramingFeed(p, NmeaFramingNmea(kGga));  // nine GGA in all
  EXPECT_EQ(p.GetSatData(s), 1);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  // Only two satellites were in view, but the GGA reports eight used, and the larger figure is
  // delivered.
  EXPECT_EQ(d.SatellitesTracked, 8);  // raised to the 8 used of GGA
  // After ten GGA epochs without a GSV, the satellite record is no longer handed out.
  NmeaFramingFeed(p, NmeaFramingNmea(kGga));                // the tenth
  EXPECT_EQ(p.GetSatData(s), 0);
}

// Ageing clears the blocks' valid flags: a stale group must not count as in
// view any longer.
TEST(NmeaSatellites, StaleGroupsDoNotCountInView) {
  CGPSParse_NMEA p;
  std::string gsv;
  // Three sentences list satellites 1 to 12.
  for (int g = 0; g < 3; ++g) {
    std::string b = "GPGSV,3," + std::to_string(g + 1) + ",12";
    for (int k = 1; k <= 4; ++k) b += "," + std::to_string(g * 4 + k) + ",40,083,46";
    gsv += NmeaFramingNmea(b);
  }
  NmeaFramingFeed(p, gsv + NmeaFramingNmea(kGga));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  // The twelve in view from the GSV exceed the eight used of the GGA.
  EXPECT_EQ(d.SatellitesTracked, 12);
  // Ten more GGA epochs with no GSV age the group out.
  for (int i = 0; i < 10; ++i) NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  CGPSPositionData later;
  p.GetGPSData(later, 0);
  EXPECT_EQ(later.SatellitesTracked, 8) << "only the GGA's used count remains";
}

// ---- position assembly -------------------------------------------------------------

TEST(NmeaPosition, GgaReading) {
  CGPSParse_NMEA p;
  NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  CGPSPositionData d;
  ASSERT_EQ(p.GetGPSData(d, 0), 1);
  // 30 + 15.1234/60 = 30.2520566... degrees.
  EXPECT_NEAR(d.Position.B, 30 + 15.1234 / 60, 1e-12);
  // A W hemisphere makes the longitude negative.
  EXPECT_NEAR(d.Position.L, -(120 + 30.5 / 60), 1e-12);
  // H is the altitude plus the undulation: 50.0 + (-2.5) = 47.5.
  EXPECT_NEAR(d.Position.H, 47.5, 1e-9);
  // The differential age of 1.8 is truncated to 1.
  EXPECT_EQ(d.PosDelay, 1);
  EXPECT_EQ(d.PosType, 4);
  EXPECT_TRUE(d.PosState == u"固定解");
  // The time field 123519.00 splits into 12 h, 35 min and 19.0 s.
  EXPECT_EQ(d.UTCTime.Hour, 12);
  EXPECT_EQ(d.UTCTime.Minute, 35);
  EXPECT_DOUBLE_EQ(d.UTCTime.Second, 19.0);
  EXPECT_NEAR(d.Undulation, -2.5, 1e-6);
}

TEST(NmeaPosition, QualityTexts) {
  struct Case {
    int q;
    const char16_t* text;
    int type;
  } cases[] = {{0, u"NONE", 0}, {1, u"单点解", 1}, {2, u"差分3D", 2}, {5, u"浮点解", 5},
               {7, u"基站", 7},  {8, u"超宽巷", 8}, {6, u"6", 99}};
  // Quality 6 has no text of its own: its number is used as the text, and PosType keeps the 99 set
  // before the read. The S hemisphere makes every latitude negative.
  for (const Case& c : cases) {
    CGPSParse_NMEA p;
    std::string gga = "GPGGA,123519,3015.1234,S,12030.5,E," + std::to_string(c.q) + ",08,0.9,50.0,M,0,M,,";
    NmeaFramingFeed(p, NmeaFramingNmea(gga));
    CGPSPositionData d;
    // Preset so that a PosType the read leaves untouched becomes visible.
    d.PosType = 99;
    p.GetGPSData(d, 0);
    EXPECT_TRUE(d.PosState == c.text) << c.q;
    EXPECT_EQ(d.PosType, c.type) << c.q;
    EXPECT_LT(d.Position.B, 0.0);
  }
}

TEST(NmeaPosition, ShortTimeFieldReadsAsMidnight) {
  CGPSParse_NMEA p;
  // The time field "123" is too short for hhmmss. Reading it yields 00:00:00, which replaces the
  // preset hour 5.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGGA,123,3015.1234,N,12030.5,E,1,08,0.9,50.0,M,0,M,,"));
  CGPSPositionData d;
  d.UTCTime.Hour = 5;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.UTCTime.Hour, 0);
  EXPECT_EQ(d.UTCTime.Minute, 0);
  EXPECT_EQ(d.UTCTime.Second, 0.0);
}

TEST(NmeaPosition, ZdaShowsAnOldGgaStale) {
  CGPSParse_NMEA p;
  NmeaFramingFeed(p, NmeaFramingNmea("GPGGA,120000.00,3015.1234,N,12030.5,E,1,08,0.9,50.0,M,0,M,,") +
              NmeaFramingNmea("GPZDA,120015.00,18,03,2020,00,00"));
  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 1);  // the GGA stopped the call
  // This call reads the ZDA, whose time lies 15 s after the fix.
  p.Process(nullptr, 0);
  CGPSPositionData d2;
  // The first read after the ZDA still fills the position but returns 0, and a later read copies
  // nothing.
  EXPECT_EQ(p.GetGPSData(d2, 0), 0);
  EXPECT_NEAR(d2.Position.B, 30 + 15.1234 / 60, 1e-9) << "filled, then found stale";
  CGPSPositionData d3;
  p.GetGPSData(d3, 0);
  EXPECT_EQ(d3.Position.B, 0.0) << "no longer copied";
}

// A fix at 23:59:59 and a ZDA of 00:00:03 are 4 seconds apart, not a day.
TEST(NmeaPosition, StalenessWrapsAtMidnight) {
  struct Case {
    const char* gga;
    const char* zda;
    int valid;
  } cases[] = {{"235959.00", "000003.00", 1}, {"235950.00", "000005.00", 0}, {"000002.00", "235959.00", 1}};
  // The ZDA comes first here, so the GGA's own call does the comparison. 23:59:59 to 00:00:03 is 4
  // s and valid; 23:59:50 to 00:00:05 is 15 s and stale; 00:02 after 23:59:59 is 3 s across
  // midnight in the other direction.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gga) + " / " + c.zda);
    CGPSParse_NMEA p;
    NmeaFramingFeed(p, NmeaFramingNmea(std::string("GPZDA,") + c.zda + ",18,03,2020,00,00") +
                NmeaFramingNmea(std::string("GPGGA,") + c.gga + ",3015.1234,N,12030.5,E,1,08,0.9,50.0,M,0,M,,"));
    CGPSPositionData d;
    EXPECT_EQ(p.GetGPSData(d, 0), c.valid);
  }
}

TEST(NmeaPosition, GstIsHandedOutOnceAndGnssWins) {
  CGPSParse_NMEA p;
  // The GNGST errors win over the GPGST ones. The horizontal RMS is hypot(0.6, 0.8) = 1.0 and the
  // vertical is 1.5, where the GPGST would have given hypot(0.3, 0.4) = 0.5 and 0.9.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGST,123519.00,1.0,0.5,0.4,30,0.3,0.4,0.9") + NmeaFramingNmea("GNGST,123519.00,1.0,0.5,0.4,30,0.6,0.8,1.5") +
              NmeaFramingNmea(kGga));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_NEAR(d.HRMS, 1.0, 1e-6);
  EXPECT_NEAR(d.VRMS, 1.5, 1e-6);
  // The GST values are delivered only once, so the second read must leave this field alone.
  d.HRMS = 7.0;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.HRMS, 7.0);
}

TEST(NmeaPosition, GstWithoutErrorFieldsChangesNothing) {
  CGPSParse_NMEA p;
  // All three error fields are empty, so HRMS keeps the 3.0 set before the read.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGST,123519.00,1.0,0.5,0.4,30,,,") + NmeaFramingNmea(kGga));
  CGPSPositionData d;
  d.HRMS = 3.0;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.HRMS, 3.0);
}

TEST(NmeaPosition, VtgCourseAndSpeed) {
  CGPSParse_NMEA p;
  // The course comes from the field marked M (12.5), not the one marked T. The speed comes from
  // the K field: 36.0 km/h / 3.6 = 10.0 m/s.
  NmeaFramingFeed(p, NmeaFramingNmea("GPVTG,0.0,T,12.5,M,19.4,N,36.0,K,A") + NmeaFramingNmea(kGga));
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_FLOAT_EQ(d.Direction, 12.5f);
  EXPECT_FLOAT_EQ(d.Velocity, 10.0f);
}

TEST(NmeaPosition, SensorAgesAfterSixEpochs) {
  CGPSParse_NMEA p;
  CGPSPositionData d;
  // Before any SENSOR sentence, the sensor block is invalid and all zero.
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Sensor.Valid, 0);
  EXPECT_EQ(d.Sensor.Pitch, 0.0);
  // The fifteen values map in order: value 1 to GyroX, 4 to Pitch, 12 to Magnetic2Z and 15 to
  // Sensor15.
  NmeaFramingFeed(p, NmeaFramingNmea("SENSOR,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"));
  // Each GGA adds one to the sensor age, and six epochs still count as valid.
  for (int i = 0; i < 6; ++i) NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Sensor.Valid, 1);
  EXPECT_EQ(d.Sensor.Age, 6);
  EXPECT_EQ(d.Sensor.GyroX, 1.0);
  EXPECT_EQ(d.Sensor.Pitch, 4.0);
  EXPECT_EQ(d.Sensor.Magnetic2Z, 12.0);
  EXPECT_EQ(d.Sensor.Sensor15, 15.0);
  // The seventh epoch makes the sensor data stale.
  NmeaFramingFeed(p, NmeaFramingNmea(kGga));
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Sensor.Valid, 0);
  EXPECT_EQ(d.Sensor.Pitch, 4.0) << "stale values still delivered";
}

TEST(NmeaPosition, SensorWithTwelveValues) {
  CGPSParse_NMEA p;
  // A SENSOR sentence gets id 400. Twelve values are enough, and the fields from the thirteenth on
  // stay zero.
  EXPECT_EQ(p.ProcessSentence(CString::FromAnsi(NmeaFramingNmea("SENSOR,1,2,3,4,5,6,7,8,9,10,11,12", ""))), 400);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Sensor.Valid, 1);
  EXPECT_EQ(d.Sensor.Sensor13, 0.0);
  EXPECT_EQ(d.Sensor.Magnetic2Z, 12.0);
}

// ---- satellite readers kept for the class's interface -----------------------------

namespace {
// Makes the protected per-sentence readers and their records reachable for the tests below.
struct SatParser : CGPSParse_NMEA {
  using CGPSParse_NMEA::GetGPGSA;
  using CGPSParse_NMEA::GetGPGSV;
  using CGPSParse_NMEA::m_GPGSA;
  using CGPSParse_NMEA::m_GPGSV;
};
// Builds one framed sentence with no line end.
CString Line(const std::string& body) {
  std::string s = NmeaFramingNmea(body, "");
  return CString::FromAnsi(s);
}
}  // namespace

TEST(NmeaSatellites, PerSentenceGsvReader) {
  SatParser p;
  // A run must start at sentence 1, so sentence 2 arriving first is not taken in.
  p.GetGPGSV(Line("GPGSV,3,2,10,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45"));
  EXPECT_EQ(p.m_GPGSV.TotalSentences, 3);
  EXPECT_EQ(p.m_GPGSV.Valid, 0) << "out of order: only the total is stored";
  // A run of sentence 1 followed by sentence 2 is accepted. Eight satellites are stored, and
  // LastSentence records how far the run got.
  p.GetGPGSV(Line("GPGSV,3,1,10,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45"));
  p.GetGPGSV(Line("GPGSV,3,2,10,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45"));
  EXPECT_EQ(p.m_GPGSV.Valid, 1);
  EXPECT_EQ(p.m_GPGSV.InView, 10);
  EXPECT_EQ(p.m_GPGSV.Sat[0].Prn, 1);
  EXPECT_EQ(p.m_GPGSV.Sat[7].Prn, 8);
  EXPECT_EQ(p.m_GPGSV.LastSentence, 2);
}

TEST(NmeaSatellites, GsaFieldPositions) {
  SatParser p;
  // The fields are mode, fix type, twelve satellite slots, then PDOP, HDOP and VDOP. Three numbers
  // are filled, so Count is 3.
  p.GetGPGSA(Line("GPGSA,A,3,04,05,09,,,,,,,,,,2.5,1.3,2.1"));
  EXPECT_EQ(p.m_GPGSA.Count, 3);
  EXPECT_FLOAT_EQ(p.m_GPGSA.PDOP, 2.5f);
  // three fields: nothing changes
  p.GetGPGSA(Line("GPGSA,A,3"));
  EXPECT_EQ(p.m_GPGSA.Count, 3);
  // one field more after VDOP: the dilutions are the last three fields
  p.GetGPGSA(Line("GPGSA,A,3,04,05,09,,,,,,,,,,2.5,1.3,2.1,1"));
  EXPECT_FLOAT_EQ(p.m_GPGSA.PDOP, 1.3f);
  EXPECT_FLOAT_EQ(p.m_GPGSA.HDOP, 2.1f);
  EXPECT_FLOAT_EQ(p.m_GPGSA.VDOP, 1.0f);
  EXPECT_EQ(p.m_GPGSA.Prn[3], 2) << "the PDOP field joins the satellite numbers";
}

TEST(NmeaSatellites, SatelliteNumberZeroNeverReachesTheRecord) {
  CGPSParse_NMEA p;
  CStringArray lines;
  // GetSatInfo works on a list of whole lines. This entry has satellite 0, an empty number slot
  // and satellite 7.
  lines.Add(CString(u"$GPGSV,1,1,03,00,40,083,46,,17,308,41,07,07,344,39*00"));
  CArray<SatInfo, const SatInfo&> sats;
  EXPECT_EQ(p.GetSatInfo(&lines, &sats), 1);
  EXPECT_EQ(sats.GetSize(), 2) << "the empty slot is skipped, number 0 is kept";
  // Through the normal feed path, the same sentence leaves only satellite 7 in the GPS group.
  NmeaFramingFeed(p, NmeaFramingNmea("GPGSV,1,1,03,00,40,083,46,,17,308,41,07,07,344,39") + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 1);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Sat[0].Prn, 7);
}

TEST(NmeaSatellites, GroupOf36SatellitesGives32) {
  CGPSParse_NMEA p;
  std::string gsv;
  // Nine sentences list 36 satellites.
  for (int g = 0; g < 9; ++g) {
    std::string b = "GPGSV,9," + std::to_string(g + 1) + ",36";
    for (int k = 1; k <= 4; ++k) b += "," + std::to_string(g * 4 + k) + ",40,083,46";
    gsv += NmeaFramingNmea(b);
  }
  NmeaFramingFeed(p, gsv + NmeaFramingNmea(kGga));
  CGPSSatelliteData s;
  p.GetSatData(s);
  // The record holds at most 32 satellites, while SatellitesTracked keeps the full in-view count
  // of 36.
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 32);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.SatellitesTracked, 36);
}

// A u-blox F9P epoch (NMEA 4.10): each constellation's GSV group comes once per
// signal, the first signal's group first, each line ending with its signal id.
TEST(NmeaSatellites, LaterSignalsOfARecordedEpochFillTheirOwnLevels) {
  const std::string epoch =
      "$GPGSV,3,1,12,05,06,110,19,10,24,284,34,13,37,124,29,15,63,083,11,1*60\r\n"
      "$GPGSV,3,2,12,16,11,248,10,20,52,273,34,21,79,231,30,24,07,045,,1*64\r\n"
      "$GPGSV,3,3,12,26,04,276,,27,15,218,31,29,24,004,13,30,00,159,,1*69\r\n"
      "$GPGSV,3,1,12,05,06,110,,10,24,284,,13,37,124,,15,63,083,,6*63\r\n"
      "$GPGSV,3,2,12,16,11,248,,20,52,273,,21,79,231,,24,07,045,,6*66\r\n"
      "$GPGSV,3,3,12,26,04,276,,27,15,218,29,29,24,004,,30,00,159,,6*65\r\n"
      "$GLGSV,3,1,10,65,53,144,,66,58,305,32,67,06,313,,72,09,137,,1*7A\r\n"
      "$GLGSV,3,2,10,73,06,174,,74,05,132,,81,64,223,35,82,13,214,33,1*7F\r\n"
      "$GLGSV,3,3,10,87,14,030,17,88,62,024,,1*74\r\n"
      "$GLGSV,3,1,10,65,53,144,,66,58,305,32,67,06,313,,72,09,137,,3*78\r\n"
      "$GLGSV,3,2,10,73,06,174,,74,05,132,,81,64,223,35,82,13,214,34,3*7A\r\n"
      "$GLGSV,3,3,10,87,14,030,,88,62,024,,3*70\r\n"
      "$GAGSV,3,1,09,02,00,179,,04,09,322,,07,11,134,11,11,09,227,,7*74\r\n"
      "$GAGSV,3,2,09,12,61,237,31,18,50,265,32,19,63,342,,26,11,044,,7*7B\r\n"
      "$GAGSV,3,3,09,33,62,034,08,7*41\r\n"
      "$GAGSV,3,1,09,02,00,179,,04,09,322,,07,11,134,,11,09,227,,2*71\r\n"
      "$GAGSV,3,2,09,12,61,237,35,18,50,265,31,19,63,342,,26,11,044,,2*79\r\n"
      "$GAGSV,3,3,09,33,62,034,,2*4C\r\n"
      "$GBGSV,3,1,10,01,29,321,,03,12,292,,04,37,345,,08,49,229,27,1*7D\r\n"
      "$GBGSV,3,2,10,10,00,282,,12,66,330,23,13,23,233,17,19,28,123,16,1*7F\r\n"
      "$GBGSV,3,3,10,21,41,301,35,22,82,135,17,1*7E\r\n"
      "$GBGSV,3,1,10,01,29,321,,03,12,292,,04,37,345,,08,49,229,,*49\r\n"
      "$GBGSV,3,2,10,10,00,282,,12,66,330,,13,23,233,,19,28,123,,*4E\r\n"
      "$GBGSV,3,3,10,21,41,301,,22,82,135,,*4F\r\n"
      "$GNGGA,003956.00,4552.65403,S,17030.00668,E,1,12,0.64,14.2,M,1.8,M,,*56\r\n";
  CGPSParse_NMEA p;
  NmeaFramingFeed(p, epoch);
  p.Process(nullptr, 0);
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  // Looks up a satellite in one group and fails the test if the number appears twice, which would
  // mean a later signal's group was appended instead of merged.
  auto find = [&](int group, int prn) -> const SatInfo* {
    const SatelliteGroup& g = s.Systems[group];
    const SatInfo* hit = nullptr;
    for (int i = 0; i < g.Count; ++i)
      if (g.Sat[i].Prn == prn) {
        EXPECT_EQ(hit, nullptr) << "satellite " << prn << " listed twice";
        hit = &g.Sat[i];
      }
    return hit;
  };
  // prn, first level, second level (L2C, G2), as the sentences give them;
  // gpsd reports the same first levels for this epoch.
  struct Row {
    int group, prn;
    float snr1, snr2;
  };
  // For GPS 27, signal 1 gives 31 and signal 6 gives 29. GPS 10 has no level for signal 6, so its
  // second level stays 0. The second BeiDou group has an empty signal id, so every BeiDou row
  // expects no second level.
  const Row rows[] = {
      {CGPSSatelliteData::GPS, 10, 34, 0},     {CGPSSatelliteData::GPS, 27, 31, 29},
      {CGPSSatelliteData::GPS, 5, 19, 0},      {CGPSSatelliteData::GLONASS, 82, 33, 34},
      {CGPSSatelliteData::GLONASS, 87, 17, 0}, {CGPSSatelliteData::GLONASS, 66, 32, 32},
      {CGPSSatelliteData::BEIDOU, 8, 27, 0},   {CGPSSatelliteData::BEIDOU, 22, 17, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.prn);
    const SatInfo* sat = find(r.group, r.prn);
    ASSERT_NE(sat, nullptr);
    EXPECT_FLOAT_EQ(sat->SNR1, r.snr1);
    EXPECT_FLOAT_EQ(sat->SNR2, r.snr2);
    EXPECT_FLOAT_EQ(sat->SNR3, 0);
  }
  // Two GPS groups of twelve still give twelve satellites, because the second signal merges into
  // the first.
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GPS].Count, 12);
  EXPECT_EQ(s.Systems[CGPSSatelliteData::GLONASS].Count, 10);
  // The signal id after a short last line is no satellite, and a group with
  // an empty signal id leaves the first signal's levels alone.
  EXPECT_EQ(s.Systems[CGPSSatelliteData::BEIDOU].Count, 10);
}
