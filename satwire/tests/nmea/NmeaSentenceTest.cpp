// The sentences the tests write as a receiver's are byte for byte what real
// receivers sent: every checksummed line of recorded logs, rebuilt from its
// body by the tests' one sentence helper, is the line the log holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/testing/Missing.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"

TEST(NmeaSentence, RebuildsEveryLineOfRecordedLogs) {
  for (const char* log : {"ublox-zed-f9p-nmea.log", "gps-360.log", "telit-he910.log"}) {
    SCOPED_TRACE(log);
    const auto path = platform::testing::SharedData() / "gpsd" / log;
    REQUIRE_DATA(path);
    std::ifstream in(path, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
      // A sentence with its checksum; the log's comments and binary
      // messages are left out.
      if (!line.empty() && line.back() == '\r') line.pop_back();  // some logs end their lines in LF alone
      const size_t star = line.rfind('*');
      if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) continue;
      EXPECT_EQ(platform::testing::NmeaSentence(line.substr(1, star - 1)), line + "\r\n");
      ++lines;
    }
    EXPECT_GT(lines, 40) << "the log holds too few sentences to tell";
  }
}

TEST(NmeaSentence, TakesTheMarkerOfAReceiversOwnSentence) {
  // The marker is not part of what the checksum covers.
  EXPECT_EQ(platform::testing::NmeaSentence("QVVCV,1,2", '@'), "@QVVCV,1,2*47\r\n");
  EXPECT_EQ(platform::testing::NmeaSentence("QVVCV,1,2"), "$QVVCV,1,2*47\r\n");
}
