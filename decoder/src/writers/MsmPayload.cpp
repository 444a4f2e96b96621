// The record-1004 payload: per-system multi-signal blocks shaped like the
// full-resolution RTCM 3 observation messages. A block carries at most 64
// satellite-signal cells; a system with more is written as several blocks,
// satellites in ascending key, every block counted in the sub-head.
#include <cmath>
#include <cstring>

#include "epoch/EpochBuilder.h"
#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"

namespace {

constexpr double kC = 299792458.0;
constexpr double kMsPerMetre = 3.3356409519815205e-06;  // 1000 / c
constexpr double kModuloFactor = 0.003415696334829077;   // 1024 / 299792.458
// The split in WriteObservationPayload keeps each block within this many cells.
constexpr int kMaxCells = 64;

// Index into the writer's tables: GPS, GLONASS, BDS, Galileo, SBAS, QZSS.
enum { kGps, kGlonass, kBds, kGalileo, kSbas, kQzss };
// Written as the first 8 bits of each block, indexed by table: the BDS table (index 2) writes 6.
const int kSystemCode[6] = {1, 2, 6, 3, 4, 5};

struct IdRow {
  int code, id;
};
// Per table, pairs of signal code (type key modulo 100) and signal identifier; identifier n sets
// bit n − 1 of the 32-bit signal mask.
const std::vector<IdRow> kIdTables[6] = {
    {{0, 2}, {1, 3}, {2, 4}, {5, 30}, {6, 31}, {7, 32}, {10, 8}, {11, 9}, {12, 10}, {17, 15}, {18, 16}, {19, 17},
     {20, 22}, {21, 23}, {22, 24}},
    {{0, 2}, {1, 3}, {10, 8}, {11, 9}},
    {{0, 2}, {1, 3}, {2, 4}, {10, 14}, {11, 15}, {12, 16}, {20, 8}, {21, 9}, {22, 10}},
    {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {10, 14}, {11, 15}, {12, 16}, {20, 22}, {21, 23}, {22, 24}, {30, 8},
     {31, 9}, {32, 11}, {33, 10}, {34, 12}, {40, 18}, {41, 19}, {42, 20}},
    {{0, 2}, {20, 22}, {21, 23}, {22, 24}},
    {{0, 2}, {5, 30}, {6, 31}, {7, 32}, {8, 6}, {17, 15}, {18, 16}, {19, 17}, {20, 22}, {21, 23}, {22, 24}, {30, 9},
     {31, 10}, {32, 11}},
};

// A code not listed gives 0, which callers treat as no signal.
int IdentifierOf(int table, int code) {
  for (const IdRow& r : kIdTables[table])
    if (r.code == code) return r.id;
  return 0;
}

// Table of a type key: GPS 0-39, GLONASS 100-129, SBAS 200-229, BDS 300-329,
// Galileo 400-449, QZSS 500-539; -1 outside.
int TableOfKey(int key) {
  if (key >= 0 && key <= 39) return kGps;
  if (key >= 100 && key <= 129) return kGlonass;
  if (key >= 200 && key <= 229) return kSbas;
  if (key >= 300 && key <= 329) return kBds;
  if (key >= 400 && key <= 449) return kGalileo;
  if (key >= 500 && key <= 539) return kQzss;
  return -1;
}

// Number 40 gives 100, so signal code 11 becomes key 111 in the GLONASS range. The ranges do not
// overlap; other numbers give −1 and the satellite is skipped.
int OffsetFromNumber(int n) {
  if (n >= 120 && n <= 146) return 200;
  if (n >= 38 && n <= 62) return 100;
  if (n >= 161 && n <= 198) return 300;
  if (n >= 1281 && n <= 1286) return 500;
  if (n >= 1025 && n <= 1076) return 400;
  if (n >= 1 && n <= 33) return 0;
  return -1;
}

double Wavelength(int table, int code, int channel) {
  int band = code / 10;
  double f = 0.0;
  switch (table) {
    case kGlonass:
      if (band == 0) f = 1602e6 + channel * 0.5625e6;
      else if (band == 1) f = 1246e6 + channel * 0.4375e6;
      break;
    case kGalileo: {
      static const double v[] = {1575.42e6, 1207.14e6, 1176.45e6, 1278.75e6, 1191.795e6};
      if (band >= 0 && band < 5) f = v[band];
      break;
    }
    case kBds: {
      static const double v[] = {1561.098e6, 1207.14e6, 1268.52e6};
      if (band >= 0 && band < 3) f = v[band];
      break;
    }
    default: {
      static const double v[] = {1575.42e6, 1227.60e6, 1176.45e6, 1278.75e6};
      if (band >= 0 && band < 4) f = v[band];
      break;
    }
  }
  return f > 0.0 ? kC / f : 1.0;
}

int TruncInt(double v) { return decoder::Checked<int>(v); }

// Stores one byte per bit, most significant first: Put(5, 4) appends 0, 1, 0, 1.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>* bits) : bits_(bits) {}
  void Put(std::int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) bits_->push_back(static_cast<std::uint8_t>((value >> i) & 1));
  }

 private:
  std::vector<std::uint8_t>* bits_;
};

}  // namespace

// Below 64 the value is returned as is, negatives included. Example: 100 gives (100 + 64) / 2 =
// 82, 300 gives (300 + 768) / 8 = 133, and 67108864 or more gives 704.
int LockTimeIndicator(int t) {
  if (t < 64) return t;
  struct Step {
    int limit, add, div;
  };
  static const Step kSteps[] = {
      {128, 64, 2},           {256, 256, 4},          {512, 768, 8},           {1024, 2048, 16},
      {2048, 5120, 32},       {4096, 12288, 64},      {8192, 28672, 128},      {16384, 65536, 256},
      {32768, 147456, 512},   {65536, 327680, 1024},  {131072, 720896, 2048},  {262144, 1572864, 4096},
      {524288, 3407872, 8192}, {1048576, 7340032, 16384}, {2097152, 15728640, 32768},
      {4194304, 33554432, 65536}, {8388608, 71303168, 131072}, {16777216, 150994944, 262144},
      {33554432, 318767104, 524288}, {67108864, 671088640, 1048576},
  };
  for (const Step& s : kSteps)
    if (t < s.limit) return (t + s.add) / s.div;
  return 704;
}

void CGnssOutputWriter::WriteObservationPayload(const GnssEpoch& epoch, std::vector<std::uint8_t>* out) {
  // Three-byte sub-head; its third byte is patched with the block count at the end.
  size_t subHead = out->size();
  out->push_back(3);
  out->push_back(0);
  out->push_back(0);

  // Signal identifiers of each system from the observation types.
  for (int s = 0; s < 6; ++s) {
    // These maps are members, so each epoch starts them empty.
    m_msmSatellites[s].clear();
    m_msmSignals[s].clear();
  }
  ObservationTypeTable types;
  // With no type list, keys are built from observed values as signal code plus the offset of the
  // satellite's number range.
  if (epoch.typesGiven == 0) {
    for (const auto& [number, sat] : epoch.satellites) {
      if (number <= 0) continue;
      int offset = OffsetFromNumber(sat.satelliteNumber);
      if (offset < 0) continue;
      for (const ObservationValue& v : sat.values) types[v.signalCode + offset].insert(v.kind);
    }
  } else {
    types = epoch.observationTypes;
  }
  for (const auto& [key, kinds] : types) {
    // The loop stops at the first key above 799, so any key after it is not examined.
    if (key > 799) break;
    int table = TableOfKey(key);
    if (table < 0) continue;
    int id = IdentifierOf(table, key % 100);
    // Per table, signal code to identifier; EncodeSystem uses its size as the signal count and
    // each code's position as the cell column.
    if (id) m_msmSignals[table][key % 100] = id;
  }

  // Satellites and their cells.
  for (const auto& [number, sat] : epoch.satellites) {
    if (number == 0) continue;
    SatelliteId sid;
    IdentifySatellite(sat.satelliteNumber, &sid);
    int table, key = sid.prn;
    std::int8_t extended;
    switch (sid.system) {
      case 1: table = kGps, extended = 56; break;
      case 2: table = kGlonass, extended = sat.glonassChannel; break;
      case 3: table = kGalileo, extended = 52; break;
      case 4:
        table = kSbas, extended = 54;
        // SBAS is kept only for PRN 120 to 162 and keyed as PRN − 100.
        if (sid.prn < 120 || sid.prn > 162) continue;
        key = sid.prn - 100;
        break;
      case 5: table = kQzss, extended = 53; break;
      case 6: table = kBds, extended = 55; break;
      default: continue;
    }
    // Each key needs one of the 64 satellite-mask bits.
    if (key < 1 || key > 64) continue;
    MsmSatellite& m = m_msmSatellites[table][key];
    m.extendedInfo = extended;
    // 255 stays when the epoch has no angles for the satellite; PackBlock drops the angle fields
    // when every satellite has 255 in both.
    m.azimuthByte = 255;
    m.elevationByte = 255;
    auto info = epoch.satelliteInfo.find(sat.satelliteNumber);
    if (info != epoch.satelliteInfo.end()) {
      m.azimuthByte = static_cast<std::uint8_t>(decoder::Checked<std::int64_t>(info->second.azimuth * 28.64788975654116) & 0xFF);
      m.elevationByte =
          static_cast<std::uint8_t>(decoder::Checked<std::int64_t>(info->second.elevation * 114.59155902616465) & 0xFF);
    }
    for (const ObservationValue& v : sat.values) {
      bool known = false;
      // A code is accepted if any system's map holds it; codes missing from this system's map are
      // skipped later when counting and encoding.
      for (int s = 0; s < 6 && !known; ++s) known = m_msmSignals[s].count(v.signalCode) != 0;
      if (!known) continue;
      MsmCell& c = m.cells[v.signalCode];
      switch (v.kind) {
        // Values of one cell add up across kinds; kind 0 also sets the lock time to −1, which a
        // later kind 4 replaces.
        case 0: c.lockTime = -1.0; c.code += v.value; break;
        case 50: case 52: case 54: c.code += v.value; break;
        case 1: case 51: case 53: case 55: c.phase += v.value; break;
        case 2: c.doppler = v.value; break;
        case 3: c.strength = v.value; break;
        case 4: c.lockTime = v.value; break;
        default: break;
      }
    }
  }

  // Encode and pack, systems in the order GPS, BDS, GLONASS, Galileo, SBAS, QZSS.
  int blocks = 0;
  for (int table : {kGps, kBds, kGlonass, kGalileo, kSbas, kQzss}) {
    const MsmSignalIdMap& ids = m_msmSignals[table];
    MsmSystemRecord& rec = m_msmRecords[table];
    // Split the satellites so that each block holds at most 64 cells.
    std::vector<std::vector<int>> groups(1);
    int cellsInGroup = 0;
    for (const auto& [key, sat] : m_msmSatellites[table]) {
      if (table == kGlonass && sat.extendedInfo == -100) continue;
      int cells = 0;
      for (const auto& [code, cell] : sat.cells) cells += ids.count(code) ? 1 : 0;
      if (cells == 0) continue;
      if (cellsInGroup + cells > kMaxCells && !groups.back().empty()) {
        groups.emplace_back();
        cellsInGroup = 0;
      }
      groups.back().push_back(key);
      cellsInGroup += cells;
    }
    for (const std::vector<int>& keys : groups) {
      if (keys.empty()) continue;
      // One record per table is reused and reset for each group.
      EncodeSystem(table, keys, ids, &rec);
      if (rec.cellCount == 0 || rec.cellCount > kMaxCells) continue;
      PackBlock(kSystemCode[table], rec, out);
      ++blocks;
    }
  }
  (*out)[subHead + 2] = static_cast<std::uint8_t>(blocks);
}

void CGnssOutputWriter::EncodeSystem(int table, const std::vector<int>& keys, const MsmSignalIdMap& ids,
                                     MsmSystemRecord* rec) {
  // The mask lists every identifier in the table's map, so signalCount and the mask columns match.
  rec->Reset();
  rec->signalCount = static_cast<int>(ids.size());
  for (const auto& [code, id] : ids) rec->signalMask[id - 1] = 1;
  int c = 0;
  for (int key : keys) {
    MsmSatellite& sat = m_msmSatellites[table].at(key);
    int N = 0, M = 0, R = 0;
    bool first = true;
    int cells = 0;
    for (auto& [code, cell] : sat.cells) {
      auto it = ids.find(code);
      if (it == ids.end()) continue;
      int i = static_cast<int>(std::distance(ids.begin(), it));
      // One row per satellite: with 3 signals, satellite c = 1 and column 2 use index 5; the mask
      // grows on demand.
      size_t index = static_cast<size_t>(c) * rec->signalCount + i;
      if (rec->cellMask.size() <= index) rec->cellMask.resize(index + 1, 0);
      rec->cellMask[index] = 1;
      ++rec->cellCount;
      ++cells;
      double lambda = Wavelength(table, code, sat.extendedInfo);
      if (first) {
        first = false;
        // The satellite's first cell fixes whole milliseconds N, 1/1024 ms steps M and the rough
        // rate R; its other fine values are relative to these, scaled by 2^29 for range.
        N = TruncInt(cell.code * kMsPerMetre);
        M = TruncInt((cell.code - N * 299792.458) * kModuloFactor);
        rec->roughIntegerMs.push_back(N);
        rec->roughModuloMs.push_back(M);
        rec->finePseudoranges.push_back(TruncInt((cell.code * kMsPerMetre - (M * 0.0009765625 + N)) * 536870912.0));
        R = TruncInt(cell.doppler * lambda);
        // A zero rough rate is written as 8192; 16384, 2097152 and 16384 below replace a zero
        // code, phase or rate.
        if (R == 0) R = 8192;
        rec->roughRates.push_back(R);
      } else if (cell.code == 0.0) {
        rec->finePseudoranges.push_back(16384);
      } else {
        rec->finePseudoranges.push_back(TruncInt((cell.code * kMsPerMetre - (M * 0.0009765625 + N)) * 536870912.0));
      }
      int lockValue = TruncInt(cell.lockTime);
      if (cell.phase == 0.0) {
        rec->finePhaseRanges.push_back(2097152);
      } else {
        // The offset persists per key and code and moves in 2000-cycle steps until P lies within
        // ±1171 m, each step resetting a lock value other than −1. Example: lambda 0.19 m, P =
        // 1500 m; one step removes 380 m, leaving 1120.
        double& offset = rec->phaseOffsets[key - 1][code];
        double P = (cell.phase - offset) * lambda - (M * 0.0009765625 + N) * 299792.458;
        // A bounded number of steps: a phase far off the range cannot loop long.
        for (int step = 0; P > 1171.0 && step < 1000000; ++step) {
          offset += 2000.0;
          P -= 2000.0 * lambda;
          if (lockValue != -1) lockValue = 0;
        }
        for (int step = 0; P < -1171.0 && step < 1000000; ++step) {
          offset -= 2000.0;
          P += 2000.0 * lambda;
          if (lockValue != -1) lockValue = 0;
        }
        // P converted to milliseconds and scaled by 2^31.
        rec->finePhaseRanges.push_back(TruncInt(2147483648.0 * P * kMsPerMetre));
      }
      rec->lockTimes.push_back(lockValue);
      // Sixteenths: 45.5 becomes 728.
      rec->strengths.push_back(TruncInt(cell.strength * 16));
      double D = cell.doppler * lambda;
      rec->fineRates.push_back(D == 0.0 ? 16384 : TruncInt((D - R) * 10000.0));
    }
    if (cells > 0) {
      // Only satellites with an encoded cell get a mask bit and a row; c becomes satelliteCount.
      rec->satelliteMask[key - 1] = 1;
      // Stored with 7 added, so GLONASS channel −7 becomes 0.
      rec->extendedInfos.push_back(sat.extendedInfo + 7);
      rec->azimuths.push_back(sat.azimuthByte);
      rec->elevations.push_back(sat.elevationByte);
      rec->satelliteKeys.push_back(key);
      ++c;
    }
  }
  rec->satelliteCount = c;
}

void CGnssOutputWriter::PackBlock(int systemCode, const MsmSystemRecord& rec, std::vector<std::uint8_t>* out) {
  std::vector<std::uint8_t> bits;
  bits.reserve(sizeof m_bits);
  BitWriter w(&bits);
  w.Put(systemCode, 8);
  for (int i = 0; i < 64; ++i) w.Put(rec.satelliteMask[i], 1);
  for (int i = 0; i < 32; ++i) w.Put(rec.signalMask[i], 1);
  size_t maskBits = static_cast<size_t>(rec.satelliteCount) * rec.signalCount;
  // satelliteCount × signalCount bits; positions never set are written as 0.
  for (size_t i = 0; i < maskBits; ++i) w.Put(i < rec.cellMask.size() ? rec.cellMask[i] : 0, 1);
  bool lockFlag = false;
  // Lock indicators are written only if some cell's lock value is not −1.
  for (int v : rec.lockTimes) lockFlag |= v != -1;
  bool angleFlag = false;
  for (size_t i = 0; i < rec.azimuths.size(); ++i) angleFlag |= rec.azimuths[i] != 255 || rec.elevations[i] != 255;
  w.Put(lockFlag, 1);
  w.Put(angleFlag, 1);
  if (angleFlag) {
    for (int v : rec.azimuths) w.Put(v, 8);
    for (int v : rec.elevations) w.Put(v, 8);
  }
  for (int v : rec.roughIntegerMs) w.Put(v, 8);
  // Extended info goes out only for code 2, the GLONASS table.
  if (systemCode == 2)
    for (int v : rec.extendedInfos) w.Put(v, 4);
  for (int v : rec.roughModuloMs) w.Put(v, 10);
  for (int v : rec.roughRates) w.Put(v, 14);
  for (int v : rec.finePseudoranges) w.Put(v, 20);
  for (int v : rec.finePhaseRanges) w.Put(v, 24);
  if (lockFlag)
    for (int v : rec.lockTimes) w.Put(LockTimeIndicator(v), 10);
  for (int v : rec.strengths) w.Put(v, 10);
  for (int v : rec.fineRates) w.Put(v, 15);
  while (bits.size() % 8) bits.push_back(0);
  // Keep the writer's own bit cells as the scratch of record.
  std::memcpy(m_bits, bits.data(), std::min(bits.size(), sizeof m_bits));
  // Padding above makes the division exact; the length field counts payload bytes plus 2.
  size_t bytes = bits.size() / 8;
  decoder::RecordBuffer b(out);
  b.U16(static_cast<std::uint16_t>(bytes + 2));
  for (size_t i = 0; i < bytes; ++i) {
    std::uint8_t v = 0;
    // Eight bits per byte, first bit highest.
    for (int k = 0; k < 8; ++k) v = static_cast<std::uint8_t>((v << 1) | bits[i * 8 + k]);
    b.U8(v);
  }
}
