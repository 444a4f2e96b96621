/*
 * Checks the RTCM 2 decoder by feeding it one byte at a time with streams built by a separate
 * Python encoder, or taken from a recording. Each complete frame is captured as a Decoded snapshot
 * of type, station, z-count and position. Type3Frames and hand-built JSON control lead bits, bit
 * flips, sequence gaps and word counts, so tests can reach word sync, frame sync,
 * resynchronisation and damaged words. Results are compared with fixed values, with gpsdecode's
 * output, or with gpsd's check file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "satwire/RTCM23Decoder.h"

using platform::testing::HaveProgram;
using platform::testing::RunCommand;
using platform::testing::TempDir;

namespace {

// One snapshot per frame the decoder finished; x, y and z are the decoder's position in metres.
struct Decoded {
  int type;
  int station;
  float zcount;
  int hasPosition;
  double x, y, z;
};

// New_Byte returns nonzero when a byte completes a frame; the decoder's fields are copied right
// then, before later bytes change them.
std::vector<Decoded> Decode(CRTCM23Decoder& d, const std::string& bytes) {
  std::vector<Decoded> out;
  for (unsigned char c : bytes) {
    if (d.New_Byte(c))
      out.push_back({d.m_nMessageType, d.GetStationID(), d.GetZCount(), d.m_bBasePosition, d.m_dX, d.m_dY, d.m_dZ});
  }
  return out;
}

// Runs the independent encoder of the tests on a JSON description.
std::string Encode(const std::string& json) {
  // One directory for every call; each call rewrites in.json before running the encoder.
  static TempDir dir;
  std::ofstream(dir / "in.json") << json;
  int status = 0;
  std::string out = RunCommand("python3 " + std::string(TEST_DATA_DIR) + "/rtcm2_encode.py < " +
                                   (dir / "in.json").string(),
                               &status);
  // On failure the encoder output is printed, which then holds its error text.
  EXPECT_EQ(status, 0) << out;
  return out;
}

// skipSeqAt advances the number an extra step at that frame: with firstSeq 0 and skipSeqAt 6 the
// numbers run 0..5, then 7, 0, 1, so frame 6 is one ahead of what the decoder expects. z-count
// runs 1000 + i, station is 321.
std::string Type3Frames(int count, int firstSeq, long long x, long long y, long long z, int leadBits = 0,
                        const std::string& flips = "[]", int skipSeqAt = -1) {
  std::ostringstream j;
  j << "{\"lead_bits\":" << leadBits << ",\"flip\":" << flips << ",\"frames\":[";
  int seq = firstSeq;
  for (int i = 0; i < count; ++i) {
    if (i == skipSeqAt) seq = (seq + 1) % 8;
    j << (i ? "," : "") << "{\"type\":3,\"station\":321,\"zcount\":" << 1000 + i << ",\"seq\":" << seq
      << ",\"health\":1,\"xyz\":[" << x << "," << y << "," << z << "]}";
    seq = (seq + 1) % 8;
  }
  j << "]}";
  return j.str();
}

}  // namespace

TEST(RTCM23Decoder, ParityOfKnownWords) {
  // A word that fails and the all-zero register.
  EXPECT_EQ(CRTCM23Decoder::Parity_ok(0), 0u);
  EXPECT_EQ(CRTCM23Decoder::Parity_ok(0x3fffffffu), 0u);
}

// i*37 mod 256 walks through byte values, and any in 0x40..0x7f gets its top bit set; for example
// i = 2 gives 0x4a, sent as 0xca. No frame may finish and the decoder must stay in state 0.
TEST(RTCM23Decoder, BytesOutsideTheSixOfEightRangeAreIgnored) {
  CRTCM23Decoder d;
  for (int i = 0; i < 2000; ++i) {
    BYTE b = static_cast<BYTE>((i * 37) & 0xff);
    if (b >= 0x40 && b <= 0x7f) b ^= 0x80;
    EXPECT_EQ(d.New_Byte(b), 0);
  }
  EXPECT_EQ(d.GetState(), 0);
}

// Positions are in hundredths: -200000000 decodes as -2000000.0 m. Twelve frames carry z-counts
// 1000..1011.
TEST(RTCM23Decoder, Type3AtMinusTwoThousandKilometres) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // Word boundaries fall inside bytes (3 lead bits), and about half the words
  // go out with D30* = 1 (complemented data).
  std::string bytes = Encode(Type3Frames(12, 5, -200000000, 412345678, 398765432, 3));
  CRTCM23Decoder d;
  auto frames = Decode(d, bytes);
  // Word sync takes six good words and frame sync three boundaries, so the
  // first frames go by undecoded; every later one is decoded.
  ASSERT_GE(frames.size(), 6u);
  EXPECT_GE(frames.front().zcount, 1002.0f) << "decoded before frame sync was confirmed";
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    EXPECT_EQ(f.type, 3);
    EXPECT_EQ(f.station, 321);
    EXPECT_EQ(f.hasPosition, 1);
    EXPECT_DOUBLE_EQ(f.x, -2000000.0);
    EXPECT_DOUBLE_EQ(f.y, 4123456.78);
    EXPECT_DOUBLE_EQ(f.z, 3987654.32);
    if (i) {
      EXPECT_FLOAT_EQ(f.zcount, frames[i - 1].zcount + 1) << "the raw count, not seconds";
    }
  }
  EXPECT_FLOAT_EQ(frames.back().zcount, 1011.0f);
  EXPECT_EQ(d.GetState(), 4);
}

TEST(RTCM23Decoder, SameFramesAsGpsdecode) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  if (!HaveProgram("gpsdecode")) FAIL() << "gpsdecode (gpsd-tools) is missing";
  // z is the largest signed 32-bit value, the edge of the position field's range.
  std::string bytes = Encode(Type3Frames(12, 0, 123456789, -987654321, 2147483647, 1));
  TempDir dir;
  std::ofstream(dir / "s.rtcm2", std::ios::binary) << bytes;
  std::string json = RunCommand("gpsdecode < " + (dir / "s.rtcm2").string());
  // Captures z-count, x, y and z of each type-3 record in gpsdecode's JSON output.
  std::regex rx("\"type\":3.*?\"zcount\":([0-9.]+).*?\"x\":(-?[0-9.]+),\"y\":(-?[0-9.]+),\"z\":(-?[0-9.]+)");
  std::vector<std::vector<double>> peer;
  for (std::sregex_iterator it(json.begin(), json.end(), rx), end; it != end; ++it)
    peer.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  ASSERT_FALSE(peer.empty()) << json;
  CRTCM23Decoder d;
  auto ours = Decode(d, bytes);
  ASSERT_GE(ours.size(), 6u);
  int matched = 0;
  for (const auto& f : ours) {
    for (const auto& p : peer) {
      // gpsd scales the count to seconds (0.6 s units).
      if (std::abs(f.zcount * 0.6 - p[0]) > 1e-3) continue;
      ++matched;
      // 0.005 allows for gpsd printing positions to the centimetre.
      EXPECT_NEAR(f.x, p[1], 0.005);
      EXPECT_NEAR(f.y, p[2], 0.005);
      EXPECT_NEAR(f.z, p[3], 0.005);
    }
  }
  EXPECT_GE(matched, 5);
}

TEST(RTCM23Decoder, SequenceGapDropsToPreambleSearchAndRecovers) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // Frame 6 skips a sequence number.
  std::string bytes = Encode(Type3Frames(14, 0, 100, 200, 300, 0, "[]", 6));
  CRTCM23Decoder d;
  std::vector<int> decodedAt;
  // Assumes every frame is encoded to the same number of bytes, so a byte index divided by this
  // gives the frame index.
  int frameBytes = static_cast<int>(bytes.size() / 14);
  for (size_t i = 0; i < bytes.size(); ++i)
    if (d.New_Byte(static_cast<BYTE>(bytes[i]))) decodedAt.push_back(static_cast<int>(i) / frameBytes);
  // Frames 3..5 decode; the gap refuses frames until the expected number comes
  // round again (8 frames later), so nothing more within this stream.
  ASSERT_FALSE(decodedAt.empty());
  for (int f : decodedAt) EXPECT_LT(f, 7) << "a frame after the gap was decoded";
}

TEST(RTCM23Decoder, DamagedDataWordKeepsTheOldPosition) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // Eight good frames at one position, then one with a damaged third data
  // word (frame word 4) at another position, then good frames at that one.
  std::ostringstream j;
  // The flip entry damages frame 8 of the twelve.
  j << "{\"lead_bits\":0,\"flip\":[[8,4,7]],\"frames\":[";
  for (int i = 0; i < 12; ++i) {
    // Non-zero high bits: an all-zero word counts as failed.
    long long x = i < 8 ? 1234567811 : 1234567822;
    j << (i ? "," : "") << "{\"type\":3,\"station\":1,\"zcount\":" << i << ",\"seq\":" << i % 8
      << ",\"xyz\":[" << x << ",0,0]}";
  }
  j << "]}";
  CRTCM23Decoder d;
  auto frames = Decode(d, Encode(j.str()));
  bool sawDamaged = false;
  for (const auto& f : frames) {
    int z = static_cast<int>(f.zcount);
    if (z < 8) {
      EXPECT_DOUBLE_EQ(f.x, 12345678.11);
    } else if (z == 8) {
      sawDamaged = true;
      EXPECT_DOUBLE_EQ(f.x, 12345678.11) << "a damaged type 3 gives no position";
    } else {
      EXPECT_DOUBLE_EQ(f.x, 12345678.22);
    }
  }
  EXPECT_TRUE(sawDamaged) << "the damaged frame still ends with a result";
  EXPECT_DOUBLE_EQ(frames.back().x, 12345678.22);
}

TEST(RTCM23Decoder, ShortType3FrameGivesNoPosition) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // Type 3 frames announcing only two data words.
  std::ostringstream j;
  j << "{\"frames\":[";
  for (int i = 0; i < 6; ++i)
    j << (i ? "," : "") << "{\"type\":3,\"station\":9,\"seq\":" << i << ",\"words\":[1193046, 6636321]}";
  j << "]}";
  CRTCM23Decoder d;
  auto frames = Decode(d, Encode(j.str()));
  ASSERT_FALSE(frames.empty());
  // Frames still complete, but none sets the position flag.
  for (const auto& f : frames) EXPECT_EQ(f.hasPosition, 0);
}

TEST(RTCM23Decoder, FramesWithoutDataWordsGiveNoResultInFrameSync) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  // Frame sync on type 3 frames, then frames that announce no data words.
  std::ostringstream j;
  j << "{\"frames\":[";
  for (int i = 0; i < 16; ++i) {
    j << (i ? "," : "") << "{\"station\":2,\"seq\":" << i % 8;
    if (i < 8)
      j << ",\"type\":3,\"xyz\":[1234567890,1234567890,1234567890]}";
    else
      j << ",\"type\":6}";
  }
  j << "]}";
  CRTCM23Decoder d;
  auto frames = Decode(d, Encode(j.str()));
  ASSERT_FALSE(frames.empty());
  // Once frame sync holds, the type-6 frames finish no frame at all, and the decoder keeps state 4
  // afterwards.
  for (const auto& f : frames) EXPECT_EQ(f.type, 3);
  EXPECT_EQ(d.GetState(), 4);
}

TEST(RTCM23Decoder, TenBadWordsReturnToWordSearch) {
  if (!HaveProgram("python3")) FAIL() << "python3 is missing";
  std::string good = Encode(Type3Frames(5, 0, 1, 2, 3));
  CRTCM23Decoder d;
  Decode(d, good);
  // Five good frames take the decoder to state 3 or beyond before the bad words start.
  ASSERT_GE(d.GetState(), 3);
  // Sixty bytes of 0x40 (all-zero six-bit groups): ten zero words fail.
  Decode(d, std::string(60, '\x40'));
  EXPECT_EQ(d.GetState(), 0);
  // Initialize clears the base position flag and sets the expected sequence back to -1.
  d.Initialize();
  EXPECT_EQ(d.m_bBasePosition, 0);
  EXPECT_EQ(d.GetSequence(), -1);
}

// gpsd's recording of a real station, checked against gpsd's own decoded output of the same file.
TEST(RTCM23Decoder, RealStationRecording) {
  std::filesystem::path data = platform::testing::SharedData();
  REQUIRE_DATA(data / "gpsd" / "naujoks-rtcm2.log");
  std::ifstream in(data / "gpsd" / "naujoks-rtcm2.log", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream chk(data / "gpsd" / "naujoks-rtcm2.log.chk");
  std::string json((std::istreambuf_iterator<char>(chk)), std::istreambuf_iterator<char>());
  std::regex rx("\"type\":3,.*?\"zcount\":([0-9.]+).*?\"x\":(-?[0-9.]+),\"y\":(-?[0-9.]+),\"z\":(-?[0-9.]+)");
  std::vector<std::vector<double>> peer;
  for (std::sregex_iterator it(json.begin(), json.end(), rx), end; it != end; ++it)
    peer.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  ASSERT_FALSE(peer.empty());
  CRTCM23Decoder d;
  auto frames = Decode(d, bytes);
  int matched = 0;
  for (const auto& f : frames) {
    if (f.type != 3) continue;
    // Every type-3 frame from the real station must carry a position.
    EXPECT_EQ(f.hasPosition, 1);
    for (const auto& p : peer) {
      if (std::abs(f.zcount * 0.6 - p[0]) > 1e-3) continue;
      ++matched;
      EXPECT_NEAR(f.x, p[1], 0.005);
      EXPECT_NEAR(f.y, p[2], 0.005);
      EXPECT_NEAR(f.z, p[3], 0.005);
    }
  }
  // Each type-3 entry in the check file is matched at least once by z-count.
  EXPECT_EQ(matched, static_cast<int>(peer.size())) << "every type 3 frame gpsd decodes, we decode too";
  // All but the frames spent on synchronising.
  EXPECT_GE(frames.size() + 3, static_cast<size_t>(std::count(json.begin(), json.end(), '\n')));
}
