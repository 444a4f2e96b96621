// The "$SENSOR" reader: its checksum against real receivers' sentences and
// a table of edge cases, and line assembly over odd byte blocks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "common/BuildPoseSensorData.h"
#include "receiver/SensorSentenceReader.h"

namespace {

// The NMEA checksum computed here, independently of the reader.
std::string WithSum(const std::string& body) {
  unsigned c = 0;
  for (size_t i = 1; i < body.size(); ++i) c ^= static_cast<unsigned char>(body[i]);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", c);
  return body + "*" + hex;
}

const std::string kBody = "$SENSOR,1.5,2.5,3.5,4.25,-5.75,6,7,8,9,10,11,12,13,14,15";

int Feed(CSensorSentenceReader& r, const std::string& bytes) {
  return r.Intake(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(SensorSentence, ChecksumTable) {
  const std::string good = WithSum(kBody);
  std::string lower = WithSum("$SENSOR,0,0,0,1,2,3,4,5,6,7,8,9,1,2,4");
  ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(lower[lower.size() - 1])) ||
              std::isalpha(static_cast<unsigned char>(lower[lower.size() - 2])))
      << "the case needs a letter among its digits: " << lower;
  const std::string upper = lower;
  for (size_t i = lower.size() - 2; i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {good, true},
      {upper, true},
      {lower, false},                             // lower-case hex letters
      {kBody, false},                             // no '*'
      {good.substr(0, good.size() - 1), false},   // one digit only
      {"$", false},
      {"", false},
      {"$S*53", true},                            // 'S' alone
      {"$S*5", false},
      {good.substr(0, 10) + "9" + good.substr(11), false},  // a changed character
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.ok, CheckSensorSentence(CString::FromUtf8(c.text)) != FALSE) << c.text;
}

// Every sentence a real receiver wrote carries the sum the reader computes;
// a wrong digit is refused.
TEST(SensorSentence, ChecksumAgreesWithRealReceivers) {
  for (const char* log : {"ublox-zed-f9p-nmea.log", "bu353-glonass.log", "beidou-bd.log"}) {
    const auto path = platform::testing::SharedData() / "gpsd" / log;
    REQUIRE_DATA(path);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t star = line.rfind('*');
      if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) continue;
      EXPECT_TRUE(CheckSensorSentence(CString::FromUtf8(line))) << log << ": " << line;
      std::string bad = line;
      bad[star + 2] = bad[star + 2] == '0' ? '1' : '0';
      EXPECT_FALSE(CheckSensorSentence(CString::FromUtf8(bad))) << bad;
      ++checked;
    }
    EXPECT_GT(checked, 10) << log;
  }
}

TEST(SensorSentence, FieldsGoToTheirMembersByName) {
  CSensorSentenceReader r;
  EXPECT_EQ(1, Feed(r, WithSum(kBody) + "\r\n"));
  const PoseSensorData& s = r.m_Sample;
  EXPECT_DOUBLE_EQ(1.5, s.GyroX);
  EXPECT_DOUBLE_EQ(3.5, s.GyroZ);
  EXPECT_DOUBLE_EQ(4.25, s.Pitch);
  EXPECT_DOUBLE_EQ(-5.75, s.Roll);
  EXPECT_DOUBLE_EQ(6, s.Rot);
  EXPECT_DOUBLE_EQ(7, s.MagneticX);
  EXPECT_DOUBLE_EQ(9, s.MagneticZ);
  EXPECT_DOUBLE_EQ(10, s.Magnetic2X);
  EXPECT_DOUBLE_EQ(12, s.Magnetic2Z);
  EXPECT_DOUBLE_EQ(13, s.Sensor13);
  EXPECT_DOUBLE_EQ(15, s.Sensor15) << "the *hh after the last field is not part of it";
  // A short sentence is stored with its missing values 0.
  EXPECT_EQ(1, Feed(r, WithSum("$SENSOR,1,2,3,4,5") + "\n"));
  EXPECT_DOUBLE_EQ(5, r.m_Sample.Roll);
  EXPECT_DOUBLE_EQ(0, r.m_Sample.Rot);
  EXPECT_DOUBLE_EQ(0, r.m_Sample.Sensor15);
}

TEST(SensorSentence, LinesAssembleOverBlocksAndOtherTextIsIgnored) {
  const std::string s1 = WithSum(kBody);
  const std::string s2 = WithSum("$SENSOR,0,0,0,1,2,3,4,5,6,7,8,9,10,11,12");
  CSensorSentenceReader r;
  // Split in the middle of a sentence.
  EXPECT_EQ(0, Feed(r, s1.substr(0, 20)));
  EXPECT_EQ(1, Feed(r, s1.substr(20) + "\r\n"));
  // Two in one block, LF alone and CR LF.
  EXPECT_EQ(2, Feed(r, s1 + "\n" + s2 + "\r\n"));
  EXPECT_DOUBLE_EQ(1, r.m_Sample.Pitch);
  // Text before the '$' is dropped; text after a CR is dropped.
  EXPECT_EQ(1, Feed(r, "noise" + s1 + "\rtrailing,9,9\n"));
  EXPECT_DOUBLE_EQ(4.25, r.m_Sample.Pitch);
  // Other sentences, lines without '$', bad sums: nothing stored.
  EXPECT_EQ(0, Feed(r, WithSum("$YAW,1,2,3") + "\r\nno dollar here\r\n" + kBody + "*00\r\n"));
  EXPECT_EQ(1, r.m_nBadChecksum);
  EXPECT_FALSE(r.ProcessLine(u"no dollar"));
  EXPECT_TRUE(r.ProcessLine(u"$GPGGA,1*00"));
  // NUL bytes inside a block are dropped, not the end of the block.
  std::string withNul = s2 + "\r\n";
  withNul.insert(5, 1, '\0');
  EXPECT_EQ(1, Feed(r, withNul));
}

TEST(SensorSentence, TextWithoutALineFeedIsCapped) {
  CSensorSentenceReader r;
  EXPECT_EQ(0, Feed(r, std::string(20000, 'x')));
  EXPECT_EQ(CSensorSentenceReader::kMaxPending, r.m_strBuffer.GetLength());
  EXPECT_EQ(1, Feed(r, "\n" + WithSum(kBody) + "\n"));
}

TEST(SensorSentence, SampleFromAStoredFixKeepsBothHeadings) {
  SensorRecord rec{};
  rec.Hour = 10;
  rec.Minute = 11;
  rec.Second = 12.5;
  rec.Pitch = 1;
  rec.Magnetic2Z = 2;
  rec.Yaw = 33.5;
  rec.Yaw2 = 34.5;
  const PoseSensorData s = PoseSensorSampleFromFix(rec);
  EXPECT_EQ(13, s.Second);
  EXPECT_DOUBLE_EQ(1, s.Pitch);
  EXPECT_DOUBLE_EQ(2, s.Magnetic2Z);
  EXPECT_DOUBLE_EQ(33.5, s.Yaw);
  EXPECT_DOUBLE_EQ(34.5, s.Yaw2);
}

}  // namespace
