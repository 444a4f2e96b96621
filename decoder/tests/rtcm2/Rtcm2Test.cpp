// RTCM 2.x: framing rules on encoded streams, and real correction streams
// against gpsd's decoded JSON and RTKLIB's convbin.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>
#include <iterator>
#include <regex>
#include <sstream>

#include "rtcm2/Rtcm2Feed.h"
#include "support/Peers.h"
#include "support/RinexReader.h"

namespace {

using namespace rtcm2test;

// Each entry packs scale (1 bit), UDRE (2), satellite id (5), correction (16), a range-rate
// correction fixed at -3 (8) and IOD (8), 40 bits in all. The three entries of Type1Stream
// therefore fill exactly five 24-bit data words, and each message is 2 + 5 = 7 words long.
std::vector<std::uint32_t> Type1(const std::vector<std::array<int, 5>>& sats) {
  Packer p;
  for (auto [scale, udre, id, prc, iod] : sats) {
    p.Put(scale, 1);
    p.Put(udre, 2);
    p.Put(id, 5);
    p.Put(prc, 16);
    p.Put(-3, 8);
    p.Put(iod, 8);
  }
  return p.Words();
}

// Message i gets z-count 100+i, sequence (firstSequence+i) mod 8 with the 3-bit field wrapping,
// and a first-entry correction of -175-i. Each message can thus be told apart by its z-count and
// its first correction; message 5, for example, carries -180.
std::vector<std::vector<std::uint32_t>> Type1Stream(int count, int firstSequence) {
  std::vector<std::vector<std::uint32_t>> messages;
  for (int i = 0; i < count; ++i)
    messages.push_back(Message(1, 688, 100 + i, (firstSequence + i) % 8, 6,
                               Type1({{{0, 1, 5, -175 - i, 92}, {1, 0, 0, 40, 16}, {0, 2, 31, 1000, 7}}})));
  return messages;
}

TEST(Rtcm2, CleanStreamTrustedFromTheThirdPreamble) {
  CGnssDecoder d;
  // Appending in 7-byte pieces splits the 5-byte words across appends, so framing is exercised on
  // partial input carried from pass to pass.
  const auto got = DecodeAll(d, Encode(Type1Stream(6, 0)), 7);
  // Message 0 aligns, 1 is framed, 2 is dispatched at the next preamble,
  // then each one at its last word.
  ASSERT_EQ(got.size(), 4u);
  // Messages 0 and 1 are spent before dispatching starts, so the first result is message 2
  // (z-count 102) and the fourth is message 5.
  EXPECT_EQ(got[0].ZCount, 102);
  EXPECT_EQ(got[3].ZCount, 105);
  EXPECT_EQ(got[3].Sequence, 5);
  EXPECT_EQ(got[3].StationId, 688);
  EXPECT_EQ(got[3].Health, 6);
  ASSERT_EQ(got[3].Type1Count, 3);
  EXPECT_EQ(got[3].Type1[0].SatelliteId, 5);
  EXPECT_EQ(got[3].Type1[0].Udre, 1);
  // Entry 0 has scale bit 0, so its steps are 0.02 m and 0.002 m/s. Entry 1 has scale bit 1, and
  // its steps are sixteen times larger.
  EXPECT_DOUBLE_EQ(got[3].Type1[0].Prc, -180 * 0.02);
  EXPECT_DOUBLE_EQ(got[3].Type1[0].Rrc, -3 * 0.002);
  EXPECT_EQ(got[3].Type1[0].Iod, 92);
  EXPECT_DOUBLE_EQ(got[3].Type1[1].Prc, 40 * 0.32);  // scale bit: 0.32 m
  EXPECT_DOUBLE_EQ(got[3].Type1[1].Rrc, -3 * 0.032);
  EXPECT_EQ(got[3].Type1[2].SatelliteId, 31);
  EXPECT_EQ(d.m_status.DataType, kDataTypeRtcm2);
}

TEST(Rtcm2, ForeignBytesBetweenMessagesArePassedOverAndCounted) {
  std::string clean = Encode(Type1Stream(6, 0));
  std::string noisy;
  // A CR, LF and 0xFF go in after every byte whose index is 4 modulo 9, so the noise lands inside
  // words as well as between messages. The same four messages must still come out.
  for (size_t i = 0; i < clean.size(); ++i) {
    noisy.push_back(clean[i]);
    if (i % 9 == 4) noisy += "\x0d\x0a\xff";
  }
  CGnssDecoder d;
  EXPECT_EQ(DecodeAll(d, noisy, 13).size(), 4u);
}

TEST(Rtcm2, RecognitionNeedsFiftyBytes) {
  const std::string stream = Encode(Type1Stream(6, 0));
  CGnssDecoder d;
  // 49 bytes are nine whole 5-byte words and part of a tenth. Recognition must wait for the
  // fiftieth byte, which completes ten words.
  d.Append(reinterpret_cast<const unsigned char*>(stream.data()), 49);
  EXPECT_EQ(d.DetectRtcm2(), 0);
  d.Append(reinterpret_cast<const unsigned char*>(stream.data() + 49), static_cast<int>(stream.size() - 49));
  EXPECT_EQ(d.DetectRtcm2(), 1);
  EXPECT_STREQ(d.m_status.StatusText, "RTCM2.X Type");
  EXPECT_EQ(d.m_binary->GetSize(), stream.size());  // recognition only peeks
}

// Bytes arriving one at a time are each examined once by recognition, not
// once per pass, and recognise the stream where one block would, with the
// same status text about what came before.
TEST(Rtcm2, RecognitionGoesOnFromWhereTheLastPassStopped) {
  std::string noise;
  // The 3000 noise bytes are deterministic and placed before the messages. Each lies in
  // 0x40..0x7F, so its top two bits are 01 like those of the 6-of-8 stream bytes.
  for (int i = 0; i < 3000; ++i) noise.push_back(static_cast<char>(0x40 + (i * 37 + i / 7) % 64));
  const std::string stream = noise + Encode(Type1Stream(6, 0));
  CGnssDecoder whole, single;
  whole.Append(reinterpret_cast<const unsigned char*>(stream.data()), static_cast<int>(stream.size()));
  ASSERT_EQ(whole.DetectRtcm2(), 1);
  size_t at = 0;
  int found = 0;
  // Bytes go in one per pass, stopping at the first pass that recognises the stream. The
  // examined-byte counter must then equal that of the single-block run, so no byte is scanned
  // twice.
  while (at < stream.size() && !found) {
    single.Append(reinterpret_cast<const unsigned char*>(stream.data() + at++), 1);
    single.m_status.StatusCode = 0;  // as every decoding pass starts
    found = single.DetectRtcm2();
  }
  EXPECT_EQ(found, 1);
  EXPECT_LE(single.m_rtcm2BytesExamined, stream.size());
  EXPECT_EQ(single.m_rtcm2BytesExamined, whole.m_rtcm2BytesExamined);

  // Without a frame, what the earlier bytes set of the status is there
  // again after a pass over the new ones, as after a scan of them all.
  CGnssDecoder parts, once;
  // Messages with sequence 0 and 1 are followed by one with sequence 7 and then 100 noise bytes,
  // so recognition meets a sequence gap and finds no frame.
  auto gap = Type1Stream(2, 0);
  gap.push_back(Type1Stream(8, 0)[7]);  // sequence 7 after 1
  const std::string damaged = Encode(gap) + noise.substr(0, 100);
  once.Append(reinterpret_cast<const unsigned char*>(damaged.data()), static_cast<int>(damaged.size()));
  EXPECT_EQ(once.DetectRtcm2(), 0);
  ASSERT_EQ(once.m_status.StatusCode, 1) << "the sequence gap sets the status";
  // The bytes go in as 40-byte pieces, with the status code cleared and the text overwritten
  // before each pass. After the last pass the decoder must have restored the status that the
  // single scan left.
  for (size_t i = 0; i < damaged.size(); i += 40) {
    parts.Append(reinterpret_cast<const unsigned char*>(damaged.data() + i),
                 static_cast<int>(std::min<size_t>(40, damaged.size() - i)));
    parts.m_status.StatusCode = 0;
    std::strcpy(parts.m_status.StatusText, "other");
    EXPECT_EQ(parts.DetectRtcm2(), 0);
  }
  EXPECT_EQ(parts.m_status.StatusCode, once.m_status.StatusCode);
  EXPECT_STREQ(parts.m_status.StatusText, once.m_status.StatusText);
  EXPECT_EQ(parts.m_status.OffendingByteCount, once.m_status.OffendingByteCount);
}

TEST(Rtcm2, SequenceGapDropsTheMessage) {
  auto messages = Type1Stream(6, 0);
  // Type1Stream(8, 0)[7] has z-count 107 and sequence 7, which breaks the run 0..5.
  messages.push_back(Type1Stream(8, 0)[7]);  // sequence 7 after 5
  // The stream up to the late message's second header word (5 bytes a word).
  const size_t words = 6 * messages[0].size() + 2;
  const std::string stream = Encode(messages).substr(0, words * 5);
  CGnssDecoder d;
  const auto got = DecodeAll(d, stream, 50);
  // Messages 2 to 5 are dispatched, and the late message is refused on its sequence number.
  EXPECT_EQ(got.size(), 4u);
  EXPECT_STREQ(d.m_status.StatusText, "Sequence error ");
  EXPECT_EQ(d.m_status.OffendingByteCount, 15);
  EXPECT_EQ(d.m_rtcm2.state, 2);
}

// One damaged-message case: which data word gets flipped, and the word count and entry count the
// decoded result must then report.
struct DamageCase {
  const char* name;
  int badDataWord;  // 1-based
  int expectedWords;
  int expectedEntries;
};

TEST(Rtcm2, DamagedMessageDecodedUpToItsFirstBadWord) {
  const DamageCase cases[] = {
      {"fifth word bad", 5, 4, 2},   // four words: two whole entries
      {"fourth word bad", 4, 2, 1},  // three words round down to two
      {"second word bad", 2, 0, 0},  // one word: no entries
  };
  for (const auto& c : cases) {
    auto messages = Type1Stream(5, 0);
    Packer p;
    // Six 40-bit entries take 240 bits, or ten data words, so the bad word of every case falls
    // inside this message.
    for (int s = 0; s < 6; ++s) {
      p.Put(0, 1), p.Put(0, 2), p.Put(s + 1, 5), p.Put(100 * s, 16), p.Put(0, 8), p.Put(s, 8);
    }
    messages.push_back(Message(1, 688, 200, 5, 6, p.Words()));
    // The damaged message has sequence 5, which continues the run 0..4, and this sequence-6
    // message follows on from it.
    messages.push_back(Type1Stream(7, 0)[6]);
    CGnssDecoder d;
    // The pair selects message 5 and word 1 + badDataWord, because words 0 and 1 are the header.
    // For the first case that is word 6, the fifth data word.
    const auto got = DecodeAll(d, Encode(messages, {{5, 1 + c.badDataWord}}), 64);
    ASSERT_GE(got.size(), 4u) << c.name;
    // Messages 0 and 1 are not dispatched, so the fourth result is the damaged message.
    const Rtcm2Result& r = got[3];
    EXPECT_EQ(r.ZCount, 200) << c.name;
    EXPECT_EQ(r.WordCount, c.expectedWords) << c.name;
    EXPECT_EQ(r.Type1Count, c.expectedEntries) << c.name;
  }
}

TEST(Rtcm2, StationCoordinatesZeroWhenAWordIsBad) {
  Packer p;
  // The three 32-bit fields take 96 bits, or four data words. -386929751 in 0.01 m steps gives the
  // expected X of -3869297.51 m.
  p.Put(-386929751, 32), p.Put(343657133, 32), p.Put(371736938, 32);
  // A value of 0 leaves the stream intact. A value of 2 flips the second data word, which holds
  // bits 24-47 and so only X and Y bits, yet Z must also come out zero.
  for (int bad : {0, 2}) {
    auto messages = Type1Stream(5, 0);
    messages.push_back(Message(3, 688, 200, 5, 6, p.Words()));
    messages.push_back(Type1Stream(7, 0)[6]);
    CGnssDecoder d;
    const auto got = DecodeAll(d, Encode(messages, bad ? std::vector<std::pair<int, int>>{{5, 1 + bad}}
                                                       : std::vector<std::pair<int, int>>{}),
                               64);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3].MessageType, 3);
    EXPECT_DOUBLE_EQ(got[3].X, bad ? 0.0 : -3869297.51);
    EXPECT_DOUBLE_EQ(got[3].Z, bad ? 0.0 : 3717369.38);
  }
}

TEST(Rtcm2, EntriesStopAtTheRoomOfTheirBlock) {
  // 31 data words hold 18 type-1 entries; the block has room for 16.
  Packer p;
  // Ids wrap through s % 32 to fit 5 bits. The 18 entries are 720 bits, exactly 30 words, and the
  // resize below adds a zero 31st word.
  for (int s = 0; s < 18; ++s) p.Put(0, 1), p.Put(0, 2), p.Put(s % 32, 5), p.Put(s, 16), p.Put(0, 8), p.Put(s, 8);
  auto messages = Type1Stream(5, 0);
  auto words = p.Words();
  words.resize(31);
  // Type 9 uses the type-1 entry layout, so its entries are expected in Type1.
  messages.push_back(Message(9, 688, 200, 5, 6, words));
  messages.push_back(Type1Stream(7, 0)[6]);
  CGnssDecoder d;
  const auto got = DecodeAll(d, Encode(messages), 64);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[3].Type1Count, 16);
  EXPECT_EQ(d.m_correction.Rtcm2.X, 0.0);  // the next block is untouched
}

// ---------------------------------------------------------------------------
// gpsd's decoded JSON

struct ChkMessage {
  // Fields of one gpsd RTCM2 line. The z-count here is in seconds, and any field the line lacks
  // stays 0.
  int type = 0, station = 0, seq = 0, health = 0;
  double zcount = 0, x = 0, y = 0, z = 0;
  // One map per satellite object, keyed ident, udre, iod, tod, prc and rrc.
  std::vector<std::map<std::string, double>> sats;
};

// Takes the first match in the text; the quote before the key keeps "x" from matching a key that
// merely ends in x. Only plain decimals with an optional minus sign are read, and an absent key
// gives 0.
double Number(const std::string& line, const std::string& key) {
  std::smatch m;
  if (std::regex_search(line, m, std::regex("\"" + key + "\":(-?[0-9.]+)"))) return std::stod(m[1]);
  return 0;
}

std::vector<ChkMessage> ReadChk(const std::string& path) {
  std::vector<ChkMessage> out;
  std::ifstream in(path);
  std::string line;
  // A satellite object runs from {"ident": up to the first closing brace, so it must contain no
  // nested object.
  const std::regex sat("\\{\"ident\":[^}]*\\}");
  while (std::getline(in, line)) {
    // Lines of any other class are skipped.
    if (line.find("\"class\":\"RTCM2\"") == std::string::npos) continue;
    ChkMessage m;
    m.type = static_cast<int>(Number(line, "type"));
    m.station = static_cast<int>(Number(line, "station_id"));
    m.seq = static_cast<int>(Number(line, "seqnum"));
    m.health = static_cast<int>(Number(line, "station_health"));
    m.zcount = Number(line, "zcount");
    m.x = Number(line, "x"), m.y = Number(line, "y"), m.z = Number(line, "z");
    for (std::sregex_iterator it(line.begin(), line.end(), sat), end; it != end; ++it) {
      const std::string s = it->str();
      m.sats.push_back({{"ident", Number(s, "ident")}, {"udre", Number(s, "udre")}, {"iod", Number(s, "iod")},
                        {"tod", Number(s, "tod")}, {"prc", Number(s, "prc")}, {"rrc", Number(s, "rrc")}});
    }
    out.push_back(m);
  }
  return out;
}

void ExpectSame(const ChkMessage& want, const Rtcm2Result& got, const std::string& where) {
  EXPECT_EQ(got.StationId, want.station) << where;
  // ZCount counts 0.6 s steps, so 1000 becomes 600 s; it must agree with gpsd's seconds within
  // 0.05 s.
  EXPECT_NEAR(got.ZCount * 0.6, want.zcount, 0.05) << where;
  EXPECT_EQ(got.Health, want.health) << where;
  if (want.type == 3) {
    EXPECT_NEAR(got.X, want.x, 0.005) << where;
    EXPECT_NEAR(got.Y, want.y, 0.005) << where;
    EXPECT_NEAR(got.Z, want.z, 0.005) << where;
  }
  // Types 1 and 9 fill Type1 and type 31 fills Type31. For GLONASS the time of day is compared
  // where GPS compares the IOD.
  if (want.type == 1 || want.type == 9 || want.type == 31) {
    const bool glonass = want.type == 31;
    const int count = glonass ? got.Type31Count : got.Type1Count;
    ASSERT_EQ(count, static_cast<int>(want.sats.size())) << where;
    for (int i = 0; i < count; ++i) {
      const auto& s = want.sats[i];
      const int id = glonass ? got.Type31[i].SatelliteId : got.Type1[i].SatelliteId;
      // A satellite id of 0 is compared as 32, the number gpsd reports for it.
      EXPECT_EQ(id == 0 ? 32 : id, s.at("ident")) << where << " entry " << i;
      EXPECT_EQ(glonass ? got.Type31[i].Udre : got.Type1[i].Udre, s.at("udre")) << where;
      if (glonass) EXPECT_EQ(got.Type31[i].TimeOfDay, s.at("tod")) << where;
      else EXPECT_EQ(got.Type1[i].Iod, s.at("iod")) << where;
      EXPECT_NEAR(glonass ? got.Type31[i].Prc : got.Type1[i].Prc, s.at("prc"), 0.0005) << where;
      EXPECT_NEAR(glonass ? got.Type31[i].Rrc : got.Type1[i].Rrc, s.at("rrc"), 0.0005) << where;
    }
  }
}

TEST(Rtcm2, GpsdLogsAgreeWithGpsdMessageByMessage) {
  const std::string data = decodertest::SharedData() + "/gpsd/";
  for (const char* name : {"naujoks-rtcm2.log", "rtcm2.log"}) {
    REQUIRE_DATA(data + name);
    REQUIRE_DATA(data + name + ".chk");
    const auto want = ReadChk(data + name + std::string(".chk"));
    const std::string log = ReadLog(data + name);
    ASSERT_FALSE(want.empty()) << name;
    ASSERT_FALSE(log.empty()) << name;
    // Decoding must give the same messages one byte at a time, in 97-byte pieces that cut words at
    // varying places, and as the whole log at once.
    for (size_t chunk : {size_t{1}, size_t{97}, log.size()}) {
      CGnssDecoder d;
      const auto got = DecodeAll(d, log, chunk);
      // gpsd's output is ours from the first message gpsd reported on (we
      // gain trust a few messages earlier), less none after it.
      auto same = [](const ChkMessage& w, const Rtcm2Result& g) {
        return w.type == g.MessageType && w.seq == g.Sequence && std::fabs(w.zcount - g.ZCount * 0.6) < 0.05;
      };
      size_t first = 0;
      while (first < got.size() && !same(want[0], got[first])) ++first;
      ASSERT_LT(first, got.size()) << name << ": gpsd's first message not decoded";
      // At most six of our messages may come before gpsd's first one. After it, the counts and the
      // order must match exactly.
      EXPECT_LE(first, 6u) << name;
      ASSERT_EQ(got.size() - first, want.size()) << name << " chunk " << chunk;
      for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_TRUE(same(want[i], got[first + i])) << name << " #" << i;
        ExpectSame(want[i], got[first + i], std::string(name) + " #" + std::to_string(i));
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// RTKLIB's convbin on the same GPS+GLONASS session

// Header values of a RINEX file: the numbers before the label.
std::vector<double> HeaderValues(const std::string& text, const std::string& label) {
  std::vector<double> values;
  const size_t at = text.find(label);
  // An absent label gives no values, which the callers' size checks then reject.
  if (at == std::string::npos) return values;
  // RINEX header labels start at column 61, so the first 60 characters of the label's line hold
  // the values. On the first line rfind gives npos, which wraps to 0 through the +1.
  std::istringstream s(text.substr(text.rfind('\n', at) + 1, 60));
  for (double v; s >> v;) values.push_back(v);
  return values;
}

TEST(Rtcm2, TestgloAgreesWithConvbin) {
  ASSERT_TRUE(decodertest::HavePeer("convbin")) << "convbin (package rtklib) is needed";
  const std::string file = decodertest::SharedData() + "/rtklib/testglo.rtcm2";
  REQUIRE_DATA(file);
  // The process id keeps concurrent test processes from writing the same output file.
  const std::string out = testing::TempDir() + "testglo_rtcm2_" + std::to_string(::getpid()) + ".obs";
  // RTCM 2 times only count within the hour, so -tr supplies the date and hour. Every epoch looked
  // up below is in hour 23 of that day.
  decodertest::RunCommand("convbin -r rtcm2 -tr 2009/12/18 23:20 -v 2.11 -o " + out + " " + file + " 2>/dev/null");
  std::ifstream rinex(out);
  const std::string text((std::istreambuf_iterator<char>(rinex)), std::istreambuf_iterator<char>());
  const auto want = decodertest::ReadRinex(text);
  ASSERT_GT(want.size(), 500u) << "convbin wrote no observations";
  const auto xyz = HeaderValues(text, "APPROX POSITION XYZ");
  const auto hen = HeaderValues(text, "ANTENNA: DELTA H/E/N");
  ASSERT_EQ(xyz.size(), 3u);
  ASSERT_EQ(hen.size(), 3u);

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CGnssDecoder d;
  const auto got = DecodeAll(d, bytes, 4096);
  constexpr int kLeap2009 = 15;  // GPS - UTC; GLONASS time is UTC + 3 h
  int compared = 0, missing = 0, types3 = 0, types22 = 0;
  // Looks up one decoded value in convbin's observations by epoch time and satellite name (G or R
  // plus two digits), and counts it as compared or missing.
  auto check = [&](int second, bool glonass, int id, const std::string& type, double value, double tolerance) {
    char sat[4];
    std::snprintf(sat, sizeof sat, "%c%02d", glonass ? 'R' : 'G', id);
    // GLONASS seconds are shifted by 15 before wrapping into the hour. For example, GLONASS 3590
    // gives (3590 + 15) % 3600 = 5, keyed as 23:00:05.000.
    const int inHour = (second + (glonass ? kLeap2009 : 0)) % 3600;
    char time[32];
    std::snprintf(time, sizeof time, "2009-12-18 23:%02d:%06.3f", inHour / 60, inHour % 60 + 0.0);
    auto epoch = want.find({time, sat});
    // When the epoch is absent, a default iterator stands in. The epoch test comes first below, so
    // that iterator is never compared or read.
    auto it = epoch == want.end() ? decltype(epoch->second.end()){} : epoch->second.find(type);
    if (epoch == want.end() || it == epoch->second.end()) {
      ++missing;
      return;
    }
    ++compared;
    EXPECT_NEAR(value, it->second.value, tolerance) << sat << " " << type << " at " << second;
  };
  for (const auto& g : got) {
    if (g.MessageType == 19) {
      for (int i = 0; i < g.Type19Count; ++i) {
        const auto& e = g.Type19[i];
        // The message's z-count in seconds plus the measurement time offset, rounded to whole
        // seconds, gives the second of the hour.
        const int second = static_cast<int>(std::lround(g.ZCount * 0.6 + g.Type19Time));
        // Frequency 0 sends pseudoranges to C1 and any other frequency to P2; they must agree
        // within 2 cm.
        check(second, e.Glonass, e.SatelliteId, g.Type19Frequency == 0 ? "C1" : "P2", e.Pseudorange, 0.02);
      }
    } else if (g.MessageType == 18) {
      // Carrier phases must agree within 1/256 cycle.
      for (int i = 0; i < g.Type18Count; ++i) {
        const auto& e = g.Type18[i];
        const int second = static_cast<int>(std::lround(g.ZCount * 0.6 + g.Type18Time));
        // RTKLIB counts carrier phase with the opposite sign.
        check(second, e.Glonass, e.SatelliteId, g.Type18Frequency == 0 ? "L1" : "L2", -e.Phase, 1.0 / 256);
      }
    } else if (g.MessageType == 3) {
      ++types3;
      // Each station coordinate must match the header's approximate position within 5 mm.
      EXPECT_NEAR(g.X, xyz[0], 0.005);
      EXPECT_NEAR(g.Y, xyz[1], 0.005);
      EXPECT_NEAR(g.Z, xyz[2], 0.005);
    } else if (g.MessageType == 22) {
      ++types22;
      // convbin writes the type 22 ECEF offsets (cm) turned into up/east/north.
      const double lon = std::atan2(xyz[1], xyz[0]);
      // Latitude uses the WGS 84 eccentricity squared and treats the station as lying on the
      // ellipsoid.
      const double lat = std::atan2(xyz[2], std::hypot(xyz[0], xyz[1]) * (1 - 0.00669437999014));
      const double dx = g.Type22[0] / 100, dy = g.Type22[1] / 100, dz = g.Type22[2] / 100;
      // These rotate the ECEF offset, in metres, onto the local east, north and up axes at that
      // longitude and latitude.
      const double east = -std::sin(lon) * dx + std::cos(lon) * dy;
      const double north = -std::sin(lat) * std::cos(lon) * dx - std::sin(lat) * std::sin(lon) * dy + std::cos(lat) * dz;
      const double up = std::cos(lat) * std::cos(lon) * dx + std::cos(lat) * std::sin(lon) * dy + std::sin(lat) * dz;
      EXPECT_NEAR(up, hen[0], 0.00006);
      EXPECT_NEAR(east, hen[1], 0.00006);
      EXPECT_NEAR(north, hen[2], 0.00006);
    }
  }
  EXPECT_GT(types3, 0);
  EXPECT_GT(types22, 0);
  // Zero missing means every value decoded after trust was gained has a counterpart in convbin's
  // file.
  EXPECT_EQ(missing, 0);
  // All but the observations sent before trust was gained.
  size_t values = 0;
  for (const auto& [key, types] : want) values += types.size();
  // At least 95 % of convbin's values must be matched; with 1000 values that is 950, since the
  // integer division rounds down.
  EXPECT_GE(compared, static_cast<int>(values) * 95 / 100) << compared << " of " << values;
}
