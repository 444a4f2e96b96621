// Edge cases of the binary parsers: framing, bounds, decoders and records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "parsers/ParseSupport.h"
#include "satwire/GPSParse_Compass.h"
#include "satwire/GPSParse_Crescent.h"
#include "satwire/GPSParse_Hemisphere.h"
#include "satwire/GPSParse_Novatel.h"

namespace {

using Bytes = std::vector<BYTE>;

// Writes the raw bytes of v at offset off in host byte order, first growing b with zero bytes when
// it is too short. Passing off == b.size() therefore appends, which is how the builders below add
// checksums.
template <typename T>
void Put(Bytes& b, size_t off, T v) {
  if (b.size() < off + sizeof(T)) b.resize(off + sizeof(T));
  std::memcpy(b.data() + off, &v, sizeof(T));
}

// Builds one complete binary frame. The 28-byte header carries the three sync bytes, the header
// length, the message id at 4, the body length at 8, the week at 14 and the milliseconds at 16.
// The body and a 4-byte CRC follow. Tests that need a bad CRC flip bits of the last byte after
// building.
Bytes OemFrame(unsigned id, const Bytes& body, unsigned week = 2000, int ms = 100000000) {
  Bytes f(28, 0);
  f[0] = 0xAA;
  f[1] = 0x44;
  f[2] = 0x12;
  f[3] = 28;
  Put<std::uint16_t>(f, 4, static_cast<std::uint16_t>(id));
  Put<std::uint16_t>(f, 8, static_cast<std::uint16_t>(body.size()));
  Put<std::uint16_t>(f, 14, static_cast<std::uint16_t>(week));
  Put<std::int32_t>(f, 16, ms);
  f.insert(f.end(), body.begin(), body.end());
  // The CRC covers the header and body built so far, so it must be appended last. Put at f.size()
  // extends the frame by four bytes.
  Put<std::uint32_t>(f, f.size(), static_cast<std::uint32_t>(satwire::NovatelBlockCrc32(f.size(), f.data())));
  return f;
}

// Builds a 72-byte position body. The solution type is at 4, latitude at 8, longitude at 16, a
// height double at 24, a float at 32 that the parser adds to it, floats at 40 to 48, station text
// at 52 and the differential age at 56. Bytes 64 and 65 are counts.
Bytes BestPosBody(int type, double lat = 30.5, std::uint32_t msgId = 0) {
  (void)msgId;
  // With these defaults the parser reports H as 20.0 + (-5.0) = 15.0, PosDelay as 2 (from 2.7) and
  // SatellitesLocked as 15, as PsrposAloneIsNoNewPositionButIsDelivered checks.
  Bytes b(72, 0);
  Put<std::uint32_t>(b, 4, static_cast<std::uint32_t>(type));
  Put<double>(b, 8, lat);
  Put<double>(b, 16, 114.25);
  Put<double>(b, 24, 20.0);
  Put<float>(b, 32, -5.0f);
  Put<float>(b, 40, 0.03f);
  Put<float>(b, 44, 0.04f);
  Put<float>(b, 48, 0.05f);
  std::memcpy(b.data() + 52, "AB12", 4);
  Put<float>(b, 56, 2.7f);
  b[64] = 20;
  b[65] = 15;
  return b;
}

// Builds a range body: an observation count at 0, then 44-byte entries starting at 4. Each entry
// holds the PRN at +0, C/No at +32, lock time at +36 and the channel status word at +40. A nonzero
// count overrides the real number of entries, so a body can claim more entries than it holds.
Bytes RangeBody(const std::vector<std::tuple<int, float, float, std::uint32_t>>& obs, std::uint32_t count = 0) {
  Bytes b(4, 0);
  Put<std::uint32_t>(b, 0, count ? count : static_cast<std::uint32_t>(obs.size()));
  for (size_t i = 0; i < obs.size(); ++i) {
    // Entry i starts at 4 + 44*i. For example, two entries make a 92-byte body.
    size_t o = 4 + 44 * i;
    Put<std::uint16_t>(b, o, static_cast<std::uint16_t>(std::get<0>(obs[i])));
    Put<float>(b, o + 32, std::get<1>(obs[i]));
    Put<float>(b, o + 36, std::get<2>(obs[i]));
    Put<std::uint32_t>(b, o + 40, std::get<3>(obs[i]));
  }
  return b;
}

// Packs a channel status word: state in the low bits, system from bit 16, signal from bit 21. For
// example, Status(4, 1, 0) = 4 | (1 << 16) = 0x10004.
std::uint32_t Status(int state, int system, int signal) {
  return static_cast<std::uint32_t>(state | (system << 16) | (signal << 21));
}

template <typename P>
int Feed(P& p, const Bytes& b) {
  // Hands the whole buffer to Process in a single call and returns its result, which the tests
  // compare with 0 and 1.
  return p.Process(b.data(), static_cast<int>(b.size()));
}

// Joins several frames, or garbage and frames, so that one Process call has to walk across all of
// them.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Builds a "$BIN" block: id at 4, data length at 6, the data, a 16-bit sum of the data bytes, then
// CR LF. A sumOverride of 0 or more replaces the real sum, which produces a checksum failure on
// purpose.
Bytes BinBlock(unsigned id, const Bytes& data, int sumOverride = -1) {
  Bytes b{'$', 'B', 'I', 'N'};
  Put<std::uint16_t>(b, 4, static_cast<std::uint16_t>(id));
  Put<std::uint16_t>(b, 6, static_cast<std::uint16_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (BYTE c : data) sum += c;
  // The sum is masked to 16 bits. For example, 200 bytes of value 200 sum to 40000, which still
  // fits.
  Put<std::uint16_t>(b, b.size(), static_cast<std::uint16_t>(sumOverride >= 0 ? sumOverride : sum & 0xFFFF));
  b.push_back('\r');
  b.push_back('\n');
  return b;
}

// Builds 52 bytes of position data: byte 0 set to 2, week at 2, GPS seconds at 4, latitude at 12,
// longitude at 20, a height float at 28, a float at 44 and the mode word at 48. PositionAndTime
// shows that mode 7 comes back as the state text "7".
Bytes Bin1Data(int mode, double lat = 31.5, unsigned week = 1500, double secs = 0.0) {
  Bytes d(52, 0);
  d[0] = 2;
  Put<std::uint16_t>(d, 2, static_cast<std::uint16_t>(week));
  Put<double>(d, 4, secs);
  Put<double>(d, 12, lat);
  Put<double>(d, 20, 121.5);
  Put<float>(d, 28, 10.0f);
  Put<float>(d, 44, 0.5f);
  Put<std::uint16_t>(d, 48, static_cast<std::uint16_t>(mode));
  return d;
}

// Re-exports these members as public so tests can inspect decoded logs directly, without a getter.
struct Novatel : CGPSParse_Novatel {
  using CGPSParse_Novatel::m_Range;
  using CGPSParse_Novatel::m_Time;
};
// Same idea for the Compass parser's reference-station and satellite-message state.
struct Compass : CGPSParse_Compass {
  using CGPSParse_Compass::m_RefStation;
  using CGPSParse_Compass::m_SatMsg;
};

}  // namespace

// ---- NovAtel ----------------------------------------------------------------------

TEST(NovatelParser, PositionTypes) {
  // Each case is a solution type fed in, paired with the PosType and state text expected back.
  struct Case {
    int type, posType;
    const char16_t* text;
  } cases[] = {{49, 5, u"固定解"}, {50, 4, u"固定解"}, {1, 7, u"基站"}, {2, 1, u"基站"}, {19, 1, u"?"},
               {18, 1, u"SBAS差分解"}, {0, 0, u"无效解"}};
  for (const Case& c : cases) {
    // A fresh parser per case, so no earlier decode can leak into the next case.
    CGPSParse_Novatel p;
    Feed(p, OemFrame(42, BestPosBody(c.type)));
    CGPSPositionData d;
    ASSERT_EQ(p.GetGPSData(d, 0), 1);
    EXPECT_EQ(d.PosType, c.posType) << c.type;
    EXPECT_TRUE(d.PosState == c.text) << c.type;
  }
  // The Compass subclass maps solution type 20 and status 64 to "?", while the NovAtel parser
  // gives 64 a text. The two mappings are meant to differ.
  CGPSParse_Compass cp;
  Feed(cp, OemFrame(42, BestPosBody(20)));
  CGPSPositionData d;
  cp.GetGPSData(d, 0);
  EXPECT_TRUE(d.PosState == u"?");
  EXPECT_EQ(d.PosType, 1);
  EXPECT_TRUE(cp.GetSolnStatus(64) == u"?");
  EXPECT_TRUE(CGPSParse_Novatel().GetSolnStatus(64) == u"差分解");
}

TEST(NovatelParser, PsrposAloneIsNoNewPositionButIsDelivered) {
  CGPSParse_Novatel p;
  // Process returns 1 for the decoded log, yet IsHavingPosData stays false for this id. GetGPSData
  // still copies the values.
  EXPECT_EQ(Feed(p, OemFrame(47, BestPosBody(16, 12.25))), 1);
  EXPECT_FALSE(p.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(p.GetGPSData(d, 0), 1);
  EXPECT_EQ(d.Position.B, 12.25);
  EXPECT_NEAR(d.Position.H, 15.0, 1e-9);
  EXPECT_EQ(d.PosDelay, 2);
  EXPECT_EQ(d.SatellitesLocked, 15);
}

TEST(NovatelParser, UnknownIdsAreDeletedUnchecked) {
  CGPSParse_Novatel p;
  // A frame with an id the parser does not know is dropped without checking its CRC. Scanning then
  // continues to the next frame in the same buffer.
  Bytes unknown = OemFrame(999, Bytes(10, 7));
  unknown.back() ^= 0xFF;  // bad CRC does not matter
  EXPECT_EQ(Feed(p, Cat({unknown, OemFrame(42, BestPosBody(16))})), 1);
  EXPECT_FALSE(p.IsHaving(999));
  EXPECT_TRUE(p.IsHavingPosData());
  // BESTVEL is unknown to the Compass parser
  CGPSParse_Compass c;
  // Velocity body of 44 bytes. The NovAtel parser reads a double at 16 as Velocity, while the
  // Compass parser rejects the whole frame and returns 0.
  Bytes vel(44, 0);
  EXPECT_EQ(Feed(c, OemFrame(99, vel)), 0);
  EXPECT_FALSE(c.IsHaving(99));
  CGPSParse_Novatel n;
  Put<double>(vel, 16, 3.5);
  Feed(n, OemFrame(99, vel));
  CGPSPositionData d;
  n.GetGPSData(d, 0);
  EXPECT_FLOAT_EQ(d.Velocity, 3.5f);
}

TEST(NovatelParser, RangeSignalsAndBounds) {
  Novatel p;
  // Two entries, but the count claims 96. The second entry's status puts it in system 1.
  Feed(p, OemFrame(43, RangeBody({{5, 150.0f, 12.9f, Status(4, 0, 0)}, {42, 44.0f, 3.0f, Status(4, 1, 0)}}, 96)));
  ASSERT_EQ(p.m_Range.Valid, 1);
  EXPECT_EQ(p.m_Range.ObservationCount, 2) << "a count beyond the body is bounded by it";
  // A C/No of 150.0 is above 100, so it is stored as 0.
  EXPECT_EQ(p.m_Range.Observations[0].CNo, 0.0) << "C/No above 100 is stored as 0";
  // A lock time of 12.9 is kept as 12.0, so the fraction is dropped.
  EXPECT_EQ(p.m_Range.Observations[0].LockTime, 12.0);
  EXPECT_EQ(p.m_Range.Observations[1].System, 1);

  // SATVIS2 GLONASS identifier 5 takes the signals of PRN 42, system 1
  Bytes vis2(16 + 40, 0);
  // Body layout: a value at 0, the entry count at 12, and 40-byte entries from 16 holding the
  // identifier, elevation at +8 and azimuth at +16.
  Put<std::uint32_t>(vis2, 0, 1);
  Put<std::uint32_t>(vis2, 12, 40);  // announces more entries than the body holds
  Put<std::uint16_t>(vis2, 16, 5);
  Put<double>(vis2, 24, 35.0);
  Put<double>(vis2, 32, 120.0);
  // The parse succeeds although the count announces 40 entries and only one fits.
  EXPECT_EQ(Feed(p, OemFrame(1043, vis2)), 1);
  EXPECT_TRUE(p.IsHavingSatData());
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  const SatelliteGroup& glo = s.Systems[CGPSSatelliteData::GLONASS];
  ASSERT_EQ(glo.Count, 1);
  EXPECT_EQ(glo.Sat[0].Prn, 5);
  // The SNR comes from the range observation of PRN 42 (44.0), decoded earlier by the same parser
  // object. That is why the range frame must be fed first.
  EXPECT_FLOAT_EQ(glo.Sat[0].SNR1, 44.0f);
  EXPECT_EQ(glo.Sat[0].Used, 1);
  EXPECT_EQ(glo.Sat[0].Elevation, 35);
}

TEST(NovatelParser, SatvisPlacement) {
  CGPSParse_Novatel p;
  // Count at 8, then 40-byte entries from 12: PRN at +0, elevation double at +8, azimuth double at
  // +16.
  Bytes vis(12 + 40 * 4, 0);
  Put<std::uint32_t>(vis, 8, 4);
  // Each PRN lands in a different group or is dropped: 7 in group 0, 45 in group 1, 130 in group
  // 2, and 35 in none.
  const int prns[] = {7, 35, 45, 130};
  for (int i = 0; i < 4; ++i) {
    Put<std::uint16_t>(vis, 12 + 40 * i, static_cast<std::uint16_t>(prns[i]));
    Put<double>(vis, 20 + 40 * i, 20.0);
    Put<double>(vis, 28 + 40 * i, 90.0);
  }
  Feed(p, OemFrame(48, vis));
  CGPSSatelliteData s;
  ASSERT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(s.Systems[0].Count, 1);
  EXPECT_EQ(s.Systems[1].Count, 1) << "PRN 35 dropped, 45 in GLONASS";
  EXPECT_EQ(s.Systems[1].Sat[0].Prn, 45);
  EXPECT_EQ(s.Systems[2].Count, 1);
}

TEST(NovatelParser, ReferenceStation) {
  // Builds a reference-station body: status at 0, X/Y/Z doubles at 4, 12 and 20, health at 28,
  // station type at 32 and id text at 39.
  auto ref = [](std::uint32_t status, std::uint32_t health, double x, double y, double z) {
    Bytes b(48, 0);
    Put<std::uint32_t>(b, 0, status);
    Put<double>(b, 4, x);
    Put<double>(b, 12, y);
    Put<double>(b, 20, z);
    Put<std::uint32_t>(b, 28, health);
    Put<std::uint32_t>(b, 32, 3);
    std::memcpy(b.data() + 39, "RB123", 5);
    return b;
  };
  // Earth-centred coordinates. The expected latitude is computed through the same WGS84_XYZToBLH
  // conversion, so the two must match exactly.
  const double X = -2267750.0, Y = 5009154.0, Z = 3221290.0;
  {
    CGPSParse_Novatel p;
    Feed(p, OemFrame(175, ref(0, 0, X, Y, Z)));
    CGPSPositionData d;
    p.GetGPSData(d, 0);
    EXPECT_EQ(d.Base.Valid, 1);
    EXPECT_TRUE(d.Base.StationID == u"RB123");
    EXPECT_EQ(d.Base.StationType, 3);
    BLHCoord blh = WGS84_XYZToBLH(X, Y, Z);
    EXPECT_DOUBLE_EQ(d.Base.BLH.B, blh.B);
  }
  // A nonzero status or nonzero health must clear a Valid flag that was preset to 1.
  for (auto [status, health] : {std::pair{1u, 0u}, std::pair{0u, 6u}}) {
    CGPSParse_Novatel p;
    Feed(p, OemFrame(175, ref(status, health, X, Y, Z)));
    CGPSPositionData d;
    d.Base.Valid = 1;
    p.GetGPSData(d, 0);
    EXPECT_EQ(d.Base.Valid, 0);
  }
  CGPSParse_Novatel p;
  Feed(p, OemFrame(175, ref(0, 0, 0, 0, 0)));
  CGPSPositionData d;
  // All-zero coordinates leave Base invalid and do not overwrite BLH, so the preset 9.0 survives.
  d.Base.BLH.B = 9.0;
  p.GetGPSData(d, 0);
  EXPECT_EQ(d.Base.Valid, 0);
  EXPECT_EQ(d.Base.BLH.B, 9.0);
  // the Compass boards put the station id at offset 36 whatever the length
  Compass c;
  Bytes b = ref(0, 0, X, Y, Z);
  // Writing at 36 overlaps the first two bytes of the id at 39. The text read back shows which
  // offset the parser used.
  std::memcpy(b.data() + 36, "CMP01", 5);
  Feed(c, OemFrame(175, b));
  EXPECT_TRUE(c.m_RefStation.StationId == u"CMP01");
}

TEST(NovatelParser, TimeLogAndDops) {
  Novatel p;
  Bytes t(44, 0);
  // Year at 28, month at 32, day at 33 and milliseconds at 36. 12345 ms is kept as Second 12.0, so
  // whole seconds only.
  Put<std::uint32_t>(t, 28, 2020);
  t[32] = 3;
  t[33] = 18;
  Put<std::uint32_t>(t, 36, 12345);
  Bytes dop(28, 0);
  // Floats 2.5 at 4 and 1.5 at 8. The expected VDOP of 2.0 equals sqrt(2.5*2.5 - 1.5*1.5).
  Put<float>(dop, 4, 2.5f);
  Put<float>(dop, 8, 1.5f);
  Feed(p, Cat({OemFrame(101, t), OemFrame(174, dop)}));
  EXPECT_EQ(p.m_Time.Second, 12.0);
  EXPECT_EQ(p.m_Time.Year, 2020);
  CGPSPositionData d;
  p.GetGPSData(d, 0);
  EXPECT_DOUBLE_EQ(d.VDOP, 2.0);
}

TEST(NovatelParser, OversizeAndShortFrames) {
  CGPSParse_Novatel p;
  // A 10300-byte body is too large to be kept, so the frame is not decoded. The position frame
  // after it in the same buffer still is.
  Bytes big = OemFrame(43, Bytes(10300, 0));
  EXPECT_EQ(Feed(p, Cat({big, OemFrame(42, BestPosBody(16))})), 1);
  EXPECT_FALSE(p.IsHaving(43));
  EXPECT_TRUE(p.IsHavingPosData());
  // a position log too short for its fields is not decoded
  CGPSParse_Novatel q;
  // A 20-byte body for the position id is shorter than the 72 bytes the fields need. Process
  // returns 0 and GetGPSData has nothing to deliver.
  EXPECT_EQ(Feed(q, OemFrame(42, Bytes(20, 1))), 0);
  CGPSPositionData d;
  EXPECT_EQ(q.GetGPSData(d, 0), 0);
}

// ---- Compass ------------------------------------------------------------------------

TEST(CompassParser, SatelliteMessage) {
  Compass p;
  CGPSSatelliteData s;
  // Before any data has been fed, GetSatData already returns 1 with Valid set.
  EXPECT_EQ(p.GetSatData(s), 1);
  EXPECT_EQ(s.Valid, 1);
  // A 6-byte header, with the count at 0 and flags at 5. Each 12-byte entry holds the PRN at 0, a
  // signed azimuth at 1, elevation at 3, FieldA from 4 and FieldC from 8.
  Bytes b(6, 0);
  b[0] = 40;  // more than the body holds
  b[5] = 5;   // FieldA and FieldC: 12-byte entries
  auto entry = [&](int prn, int az, int el) {
    Bytes e(12, 0);
    e[0] = static_cast<BYTE>(prn);
    Put<std::int16_t>(e, 1, static_cast<std::int16_t>(az));
    e[3] = static_cast<BYTE>(el);
    e[4] = 0xA1;
    e[8] = 0xC1;
    b.insert(b.end(), e.begin(), e.end());
  };
  // PRN 150 goes to group 4 and 130 to group 2. PRN 7 is kept in the message but not shown,
  // because its azimuth is -1.
  entry(150, 200, 30);
  entry(7, -1, 30);
  entry(130, 10, 10);
  EXPECT_EQ(Feed(p, OemFrame(911, b)), 1);
  EXPECT_TRUE(p.IsHavingSatData());
  // Three entries are stored although byte 0 claims 40, so the count is bounded by the body
  // length.
  EXPECT_EQ(p.m_SatMsg.SatelliteCount, 3);
  EXPECT_EQ(p.m_SatMsg.Entries[0].FieldA[0], 0xA1);
  EXPECT_EQ(p.m_SatMsg.Entries[0].FieldC[0], 0xC1);
  EXPECT_EQ(p.m_SatMsg.Entries[1].Azimuth, -1);
  p.GetSatData(s);
  EXPECT_EQ(s.Systems[4].Count, 1);
  EXPECT_EQ(s.Systems[4].Sat[0].Prn, 150);
  EXPECT_EQ(s.Systems[0].Count, 0) << "azimuth -1 skipped";
  EXPECT_EQ(s.Systems[2].Count, 1);
}

// ---- Hemisphere --------------------------------------------------------------------

TEST(HemisphereParser, Framing) {
  CGPSParse_Hemisphere h;
  // The Hemisphere parser reports parse type 0; the Crescent parser reports 1.
  EXPECT_EQ(h.GetParseType(), 0);
  Bytes block = BinBlock(2, Bytes(16, 1));
  // The cut after 6 bytes falls inside the header. The first call returns 0 and the second call
  // completes the block.
  Bytes first(block.begin(), block.begin() + 6), rest(block.begin() + 6, block.end());
  EXPECT_EQ(Feed(h, first), 0);
  EXPECT_EQ(Feed(h, rest), 1);
  EXPECT_TRUE(h.IsHaving(2));
  // An empty call returns 0 and clears the flag set by the previous call, so the flags only
  // describe the latest call.
  EXPECT_EQ(h.Process(nullptr, 0), 0);
  EXPECT_FALSE(h.IsHaving(2));
  // garbage, an id above 300, a sum of 40000
  Bytes big(200, 200);  // 200 * 200 = 40000
  // The two garbage bytes are skipped and id 301 is refused. Id 66 is accepted with a checksum of
  // 40000.
  EXPECT_EQ(Feed(h, Cat({Bytes{'x', 'y'}, BinBlock(301, Bytes(20, 0)), BinBlock(66, big)})), 1);
  EXPECT_FALSE(h.IsHaving(301));
  EXPECT_TRUE(h.IsHaving(66));
  // A partial "$BIN" prefix alone decodes nothing.
  EXPECT_EQ(Feed(h, Bytes{'$', 'B', 'I'}), 0);
}

TEST(HemisphereParser, ReceiverInformationReply) {
  CGPSParse_Hemisphere h;
  // The reply is split across two calls. IsHaving(100) is true after each call.
  std::string a = "$>JI,123,A,B,C,D,E,1.2Qg", b = "1x1b\r\n";
  EXPECT_EQ(Feed(h, Bytes(a.begin(), a.end())), 1);
  EXPECT_TRUE(h.IsHaving(100));
  EXPECT_EQ(Feed(h, Bytes(b.begin(), b.end())), 1);
  EXPECT_TRUE(h.IsHaving(100));
  // Field 7 is accumulated across both calls and includes the CR but not the LF.
  EXPECT_TRUE(h.GetInfoText(7) == u"1.2Qg1x1b\r");
  // no terminator within 200 bytes: the bytes looked at are consumed
  std::string endless = "$>JI," + std::string(400, 'z');
  CGPSParse_Hemisphere q;
  Feed(q, Bytes(endless.begin(), endless.end()));
  // The block after the unterminated reply is still found and decoded by the next call.
  Bytes after = BinBlock(1, Bin1Data(6));
  EXPECT_EQ(Feed(q, after), 1);
  EXPECT_TRUE(q.IsHavingPosData());
}

TEST(HemisphereParser, PositionAndTime) {
  CGPSParse_Hemisphere h;
  DateData d;
  TimeData t;
  // Week 1500 at 0 s gives 2008-10-05 00:00:00.
  h.GetDateTime(1500, 0.0, d, t);
  EXPECT_EQ(d.Year, 2008);
  EXPECT_EQ(d.Month, 10);
  EXPECT_EQ(d.Day, 5);
  EXPECT_EQ(t.Second, 0.0) << "no half-second offset";
  // Week 1503 is three weeks later (Oct 26). Adding 518399.6 s, which is 5 days 23:59:59.6, gives
  // Oct 31, second 59.6.
  h.GetDateTime(1503, 518399.6, d, t);
  EXPECT_EQ(d.Day, 31);
  EXPECT_NEAR(t.Second, 59.6, 1e-9);

  CGPSPositionData rec;
  // The preset PosType survives, so this block leaves PosType alone.
  rec.PosType = 9;
  Feed(h, BinBlock(1, Bin1Data(7)));
  EXPECT_EQ(h.GetGPSData(rec, 0), 1);
  EXPECT_TRUE(rec.PosState == u"7");
  EXPECT_EQ(rec.PosType, 9);
  EXPECT_EQ(rec.GPSWeek, 1500);
  // UTC: 14 leap seconds in 2008
  EXPECT_EQ(rec.UTCDate.Day, 4);
  // 00:00:00 on Oct 5 minus 14 s is 23:59:46 on Oct 4.
  EXPECT_EQ(rec.UTCTime.Hour, 23);
  EXPECT_EQ(rec.UTCTime.Second, 46.0);
  // Base block: a double at 0 and the station number as uint16 at 20, which comes back as the text
  // "77".
  Bytes base(72, 0);
  Put<double>(base, 0, 31.0);
  Put<std::uint16_t>(base, 20, 77);
  Feed(h, BinBlock(5, base));
  h.GetGPSData(rec, 0);
  EXPECT_TRUE(rec.Base.StationID == u"77");
}

TEST(HemisphereParser, Satellites) {
  CGPSParse_Hemisphere h;
  CGPSSatelliteData s;
  EXPECT_EQ(h.GetSatData(s), 1);
  // With nothing decoded yet, GetSatData still returns 1 and every group is empty.
  for (const auto& g : s.Systems) EXPECT_EQ(g.Count, 0);

  // GLONASS slot 33 gives 97: not listed; a raw value 0 gives level 0
  Bytes m69(300, 0);
  // Bytes 8, 10 and 32 are set. The test expects the first GLONASS entry to have PRN 67 and no
  // entry to have PRN 97.
  m69[8] = 3;
  m69[8 + 2] = 1;
  m69[8 + 24] = 33;
  Feed(h, BinBlock(69, m69));
  // BeiDou page 0 then page 1
  Bytes m39(412, 0);
  // Page 0: byte 8 is 32 and the uint16 at 16 is 1000. Page 1 reuses the same bytes but sets byte
  // 7 to 1 and byte 8 to 9.
  m39[8] = 32;
  Put<std::uint16_t>(m39, 8 + 8, 1000);
  Feed(h, BinBlock(39, m39));
  Bytes p1 = m39;
  p1[7] = 1;
  p1[8] = 9;  // not in the table
  Feed(h, BinBlock(39, p1));
  h.GetSatData(s);
  const SatelliteGroup& glo = s.Systems[CGPSSatelliteData::GLONASS];
  ASSERT_GE(glo.Count, 1);
  EXPECT_EQ(glo.Sat[0].Prn, 67);
  EXPECT_EQ(glo.Sat[0].Used, 1);
  EXPECT_EQ(glo.Sat[0].SNR1, 0.0f);
  for (int i = 0; i < glo.Count; ++i) EXPECT_NE(glo.Sat[i].Prn, 97);
  const SatelliteGroup& bds = s.Systems[CGPSSatelliteData::BEIDOU];
  ASSERT_EQ(bds.Count, 1);
  EXPECT_EQ(bds.Sat[0].Prn, 232);
  // The expected SNR1 is 10*log10(1000*4096/80000*1000) = 10*log10(51200), about 47.1 dB.
  EXPECT_FLOAT_EQ(bds.Sat[0].SNR1, static_cast<float>(10.0 * std::log10(1000.0 * 4096 / 80000 * 1000)));
  EXPECT_EQ(bds.Sat[0].SNR2, 0.0f);

  // message 209 replaces everything; in use is 1; at most 32 per group
  Bytes m209(332, 0);
  for (int i = 0; i < 40; ++i) {
    // Low 6 bits hold PRN i+1, bit 9 is set, and bit 15 is set for odd i. There are 40 entries of
    // 8 bytes from offset 12, with 45 at +2.
    std::uint16_t word = static_cast<std::uint16_t>((i % 60 + 1) | (0 << 6) | (1 << 9) | (i % 2 ? 0x8000 : 0));
    Put<std::uint16_t>(m209, 12 + 8 * i, word);
    m209[12 + 8 * i + 2] = 45;
  }
  Feed(h, BinBlock(209, m209));
  EXPECT_TRUE(h.IsHavingSatData());
  h.GetSatData(s);
  // Group 0 is capped at 32 of the 40 entries. The odd i among the first 32 give 16 in use,
  // including Sat[1].
  EXPECT_EQ(s.Systems[0].Count, 32);
  EXPECT_EQ(s.Systems[0].Sat[1].Used, 1);
  EXPECT_EQ(s.Systems[0].UsedCount, 16);
  // Groups filled earlier by messages 69 and 39 are now empty, because this message replaces every
  // group.
  EXPECT_EQ(s.Systems[1].Count, 0);
  EXPECT_EQ(s.Systems[4].Count, 0);
}

// ---- Crescent -----------------------------------------------------------------------

TEST(CrescentParser, MessageSetAndCounters) {
  CGPSParse_Crescent c;
  EXPECT_EQ(c.GetParseType(), 1);
  // Block 3 is not decoded by the Crescent parser, so Process returns 0.
  EXPECT_EQ(Feed(c, BinBlock(3, Bytes(116, 0))), 0);
  EXPECT_FALSE(c.IsHaving(3));

  CGPSPositionData d;
  // With no data, GetGPSData returns 0 but still fills Valid = 1 and the state text "NONE".
  EXPECT_EQ(c.GetGPSData(d, 0), 0);
  EXPECT_EQ(d.Valid, 1);
  EXPECT_TRUE(d.PosState == u"NONE");

  // Byte 0 is 0x0F and byte 4 is 0x07; uint16 values 12 at 10 and 20 at 12. These come back as
  // HDOP 1.2, VDOP 2.0, 4 tracked and 3 locked.
  Bytes m2(16, 0);
  m2[0] = 0x0F;
  m2[4] = 0x07;
  Put<std::uint16_t>(m2, 10, 12);
  Put<std::uint16_t>(m2, 12, 20);
  // The first three blocks are counted but not decoded, so HDOP stays 0.
  for (int i = 0; i < 3; ++i) Feed(c, BinBlock(2, m2));
  c.GetGPSData(d, 0);
  EXPECT_EQ(d.HDOP, 0.0) << "only every fourth block is decoded";
  Feed(c, BinBlock(2, m2));
  c.GetGPSData(d, 0);
  EXPECT_NEAR(d.HDOP, 1.2, 1e-9);
  EXPECT_NEAR(d.VDOP, 2.0, 1e-9);
  EXPECT_EQ(d.SatellitesTracked, 4);
  EXPECT_EQ(d.SatellitesLocked, 3);
  // The test expects VDOP 88.0 after the next decoded block, which is all zeros and only 14 bytes
  // long.
  for (int i = 0; i < 4; ++i) Feed(c, BinBlock(2, Bytes(14, 0)));
  c.GetGPSData(d, 0);
  EXPECT_EQ(d.VDOP, 88.0);

  Bytes m99(304, 0);
  // Bytes 13, 14 and 20 of the first entry are set. 0xFB is read back unsigned as elevation 251.
  m99[12 + 1] = 14;
  m99[12 + 2] = 4;
  m99[12 + 8] = 0xFB;
  // Five blocks leave group 0 empty; the sixth one fills it.
  for (int i = 0; i < 5; ++i) Feed(c, BinBlock(99, m99));
  CGPSSatelliteData s;
  c.GetSatData(s);
  EXPECT_EQ(s.Systems[0].Count, 0);
  Feed(c, BinBlock(99, m99));
  c.GetSatData(s);
  ASSERT_EQ(s.Systems[0].Count, 1);
  EXPECT_EQ(s.Systems[0].UsedCount, 1);
  EXPECT_EQ(s.Systems[0].Sat[0].Elevation, 251);

  // Block 96 needs no counter: the first one returns 1.
  EXPECT_EQ(Feed(c, BinBlock(96, Bytes(40, 0))), 1);
  EXPECT_TRUE(c.IsHaving(96));
}

TEST(CrescentParser, BadChecksumSetsNothing) {
  CGPSParse_Crescent c;
  Bytes good = BinBlock(1, Bin1Data(6, 40.0));
  // Same data with latitude 41.0 but a checksum forced to 1.
  Bytes bad = BinBlock(1, Bin1Data(6, 41.0), 1);
  EXPECT_EQ(Feed(c, bad), 0);
  EXPECT_FALSE(c.IsHavingPosData());
  CGPSPositionData d;
  EXPECT_EQ(c.GetGPSData(d, 0), 0);
  Feed(c, good);
  // A bad block after a good one keeps the good one's latitude 40.0 and state text.
  Feed(c, bad);
  c.GetGPSData(d, 0);
  EXPECT_EQ(d.Position.B, 40.0);
  EXPECT_TRUE(d.PosState == u"固定解");
}

// Received floats that no int can hold (a frame with a good CRC): the
// satellite or the field is invalid, never a conversion out of range.
TEST(OemParsers, HostileNumbersMakeTheSatelliteOrFieldInvalid) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  Bytes vis(12 + 40 * 5, 0);
  Put<std::uint32_t>(vis, 8, 5);
  // Entries 0 to 3 carry an angle out of any int's range, NaN or infinity. Only entry 4, PRN 3 + 4
  // = 7, has usable angles.
  const double angles[][2] = {{1e10, 90.0}, {20.0, -1e10}, {nan, 10.0}, {30.0, inf}, {45.0, 120.0}};
  for (int i = 0; i < 5; ++i) {
    Put<std::uint16_t>(vis, 12 + 40 * i, static_cast<std::uint16_t>(3 + i));
    Put<double>(vis, 20 + 40 * i, angles[i][0]);
    Put<double>(vis, 28 + 40 * i, angles[i][1]);
  }
  Bytes pos = BestPosBody(50);
  // A differential age of 1e10 s must leave a preset PosDelay untouched.
  Put<float>(pos, 56, 1e10f);

  CGPSParse_Novatel novatel;
  CGPSParse_Compass compass;
  // Both parsers run through the same base pointer, so each is fed the same two frames.
  for (CGPSParse* p : {static_cast<CGPSParse*>(&novatel), static_cast<CGPSParse*>(&compass)}) {
    SCOPED_TRACE(p == &novatel ? "NovAtel" : "Compass");
    Bytes frames = OemFrame(48, vis);
    const Bytes best = OemFrame(42, pos);
    frames.insert(frames.end(), best.begin(), best.end());
    p->Process(frames.data(), static_cast<int>(frames.size()));
    if (p == &novatel) {  // the Compass parser shows its satellites from SATMSG
      CGPSSatelliteData s;
      ASSERT_EQ(p->GetSatData(s), 1);
      ASSERT_EQ(s.Systems[0].Count, 1) << "only the satellite with sound angles is shown";
      EXPECT_EQ(s.Systems[0].Sat[0].Prn, 7);
      EXPECT_EQ(s.Systems[0].Sat[0].Elevation, 45);
      EXPECT_EQ(s.Systems[0].Sat[0].Azimuth, 120);
    }
    CGPSPositionData d;
    d.PosDelay = 99;
    p->GetGPSData(d, 0);
    EXPECT_NEAR(d.Position.B, 30.5, 1e-12);
    EXPECT_EQ(d.PosDelay, 99) << "an age of 1e10 s is not a differential age";
  }
}
