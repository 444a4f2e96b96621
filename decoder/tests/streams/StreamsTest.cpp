// Recognition and framing over the recorded receiver files with the test
// plug-ins: each file is recognised as its type and the frames handed out
// are those a checksum-checking scan finds, in order; raw-file records pass
// through.
#include <unistd.h>
#include <gtest/gtest.h>

#include <random>

#include "streams/StreamSupport.h"
#include "support/Peers.h"

namespace {

using namespace streamtest;

struct FileCase {
  const char* file;
  int type;
  Format (*format)();
};

std::string Joined(const std::vector<std::string>& frames) {
  std::string all;
  for (const auto& f : frames) all += f;
  return all;
}

TEST(Streams, EachFileRecognisedAndFramedLikeAChecksumScan) {
  const FileCase cases[] = {{"rtklib/ubx_20080526.ubx", 60, UbxFormat},
                            {"rtklib/oemv_200911218.gps", 70, Oem4Format},
                            {"rtklib/cres_20080526.bin", 80, BinFormat}};
  for (const auto& c : cases) {
    REQUIRE_DATA(Shared(c.file));
    const std::string bytes = ReadFile(Shared(c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    const auto want = ScanFrames(bytes, c.format());
    for (size_t chunk : {size_t{1000}, size_t{4096}}) {
      PluginDecoder d;
      ASSERT_TRUE(d.Ready());
      std::string got;
      d.Feed(bytes, chunk, [&](const DecodeResultPointers& r, const std::string& text) {
        EXPECT_EQ(r.Status->DataType, c.type) << c.file;
        got += text;
      });
      EXPECT_EQ(got.size(), Joined(want).size()) << c.file << " chunk " << chunk;
      EXPECT_TRUE(got == Joined(want)) << c.file << " chunk " << chunk;
    }
  }
}

// Frames of one message id: OEM4 id at bytes 4-5, $BIN block id at 4-5.
int CountId(const std::vector<std::string>& frames, int id) {
  int n = 0;
  for (const auto& f : frames)
    if ((static_cast<unsigned char>(f[4]) | (static_cast<unsigned char>(f[5]) << 8)) == id) ++n;
  return n;
}

int ConvbinEpochs(const std::string& format, const std::string& file) {
  const std::string out = testing::TempDir() + "epochs_" + std::to_string(::getpid()) + ".obs";
  decodertest::RunCommand("convbin -r " + format + " -v 3.02 -o " + out + " " + file + " 2>/dev/null");
  const std::string text = ReadFile(out);
  int n = 0;
  for (size_t at = 0; (at = text.find("\n>", at)) != std::string::npos; ++at) ++n;
  return n;
}

TEST(Streams, MeasurementFramesMatchConvbinEpochs) {
  ASSERT_TRUE(decodertest::HavePeer("convbin")) << "convbin (package rtklib) is needed";
  const std::string oem = Shared("rtklib/oemv_200911218.gps");
  const std::string bin = Shared("rtklib/cres_20080526.bin");
  REQUIRE_DATA(oem);
  REQUIRE_DATA(bin);
  EXPECT_EQ(CountId(ScanFrames(ReadFile(oem), Oem4Format()), 140), ConvbinEpochs("nov", oem));  // RANGECMP
  EXPECT_EQ(CountId(ScanFrames(ReadFile(bin), BinFormat()), 96), ConvbinEpochs("hemis", bin));
}

TEST(Streams, ConcatenationWithNoiseRecognisesEachTypeInTurn) {
  std::mt19937 random(7);
  std::string noise(5000, '\0');
  std::string all;
  const std::pair<const char*, int> files[] = {{"rtklib/testglo.rtcm3", 40},
                                               {"rtklib/ubx_20080526.ubx", 60},
                                               {"rtklib/oemv_200911218.gps", 70},
                                               {"rtklib/cres_20080526.bin", 80},
                                               {"rtklib/testglo.rtcm2", kDataTypeRtcm2}};
  std::vector<int> expected;
  for (auto [file, type] : files) {
    REQUIRE_DATA(Shared(file));
    for (char& ch : noise) ch = static_cast<char>(random());
    all += noise + ReadFile(Shared(file));
    expected.push_back(type);
  }
  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  std::vector<int> seen;
  d.Feed(all, 4096, [&](const DecodeResultPointers& r, const std::string&) {
    if (r.Status->DataType != 0 && (seen.empty() || seen.back() != r.Status->DataType))
      seen.push_back(r.Status->DataType);
  });
  EXPECT_EQ(seen, expected);
}

TEST(Streams, RawRecordsInAnotherStreamPassThrough) {
  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  ASSERT_NE(d.Dll().SetDecoderSthMark(d.Decoder(), 1), nullptr);
  // Records made by the raw-file writer: a bare head (1995), then notes (1998).
  std::vector<std::string> records;
  for (int i = 0; i < 6; ++i) {
    const std::string note = "note " + std::to_string(i);
    ASSERT_EQ(d.Dll().GenSthCmd(d.Decoder(), i == 0 ? 1995 : 1998, note.c_str(), nullptr), 1);
    records.push_back(d.Output());
  }
  REQUIRE_DATA(Shared("rtklib/testglo.rtcm3"));
  const auto frames = ScanFrames(ReadFile(Shared("rtklib/testglo.rtcm3")), Rtcm3Format());
  ASSERT_GT(frames.size(), 20u);
  // A record first: it goes to the pass-through queue during recognition.
  std::string stream;
  for (int i = 0; i < 20; ++i) stream += (i < 6 ? records[i] : std::string()) + frames[i];
  std::string text;
  d.Feed(stream, 333, [&](const DecodeResultPointers& r, const std::string& t) {
    EXPECT_EQ(r.Status->DataType, 40);
    text += t;
  });
  // Each record was decoded once by the type-8 plug-in, the frames in order.
  std::string rest = text;
  for (const auto& record : records) {
    const size_t at = rest.find(record);
    ASSERT_NE(at, std::string::npos);
    rest.erase(at, record.size());
    EXPECT_EQ(rest.find(record), std::string::npos);
  }
  EXPECT_TRUE(rest == Joined(std::vector<std::string>(frames.begin(), frames.begin() + 20)));
}

// A u-blox frame around a payload, with its checksum.
std::string UbxFrame(int cls, int id, const std::string& payload, size_t announced) {
  std::string f = "\xB5\x62";
  f += static_cast<char>(cls);
  f += static_cast<char>(id);
  f += static_cast<char>(announced & 0xFF);
  f += static_cast<char>(announced >> 8);
  f += payload;
  unsigned char a = 0, b = 0;
  for (size_t i = 2; i < f.size(); ++i) a = static_cast<unsigned char>(a + f[i]), b = static_cast<unsigned char>(b + a);
  return f + static_cast<char>(a) + static_cast<char>(b);
}

TEST(Streams, CutFrameWaitsWithoutTouchingAnything) {
  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  // Raw measurement frames: each completes an epoch and ends its pass.
  const std::string first = UbxFrame(2, 0x10, std::string(8, '\0'), 8);
  std::string payload(32, '\0');
  payload[6] = 1;  // one satellite
  const std::string second = UbxFrame(2, 0x10, payload, 32);
  std::vector<std::string> texts;
  d.Feed(first + second.substr(0, 30), 4096, [&](const DecodeResultPointers&, const std::string& t) {
    texts.push_back(t);
  });
  // The cut frame is still buffered, whole, and no pass reported it.
  EXPECT_EQ(d.Dll().AppendData(d.Decoder(), nullptr, 0), 30);  // the binary queue's size
  int length = 12345;
  DecodeResultPointers results{};
  EXPECT_EQ(d.Dll().DeGpsData(d.Decoder(), 0, &length, &results), 0);
  EXPECT_EQ(length, 12345);
  d.Feed(second.substr(30), 4096, [&](const DecodeResultPointers&, const std::string& t) { texts.push_back(t); });
  std::string all;
  for (const auto& t : texts) all += t;
  EXPECT_TRUE(all == first + second);
}

TEST(Streams, OverlongFrameRejectedAndTheNextOneDecodes) {
  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  const std::string good = UbxFrame(2, 0x10, std::string(8, '\0'), 8);
  const std::string huge = UbxFrame(2, 0x10, std::string(4992, 'x'), 4992);  // 5000 bytes in all
  std::string flipped = good;
  flipped[8] ^= 1;
  // A rejected frame reports "Verify error "; the rest of it, in front of
  // the next good frame, is then reported as bytes in front.
  bool rejected = false;
  std::string text;
  d.Feed(good + huge + flipped + good, 7000, [&](const DecodeResultPointers& r, const std::string& t) {
    rejected |= r.Status->StatusCode == 1 || r.Status->StatusCode == 4;
    text += t;
  });
  EXPECT_TRUE(rejected);
  EXPECT_TRUE(text == good + good);
}

TEST(Streams, SixtyFourMebibytesAppendedAtOnceDecode) {
  REQUIRE_DATA(Shared("rtklib/testglo.rtcm3"));
  const auto frames = ScanFrames(ReadFile(Shared("rtklib/testglo.rtcm3")), Rtcm3Format());
  ASSERT_FALSE(frames.empty());
  const std::string one = Joined(frames);
  std::string big;
  big.reserve(64u << 20);
  size_t copies = 0;
  for (; big.size() + one.size() <= (64u << 20); ++copies) big += one;
  PluginDecoder d;
  ASSERT_TRUE(d.Ready());
  size_t decoded = 0;
  d.Feed(big, big.size(), [&](const DecodeResultPointers&, const std::string& t) { decoded += !t.empty(); });
  EXPECT_EQ(decoded, copies * frames.size());
}

}  // namespace
