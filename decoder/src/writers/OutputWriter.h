// Turns epochs, ephemerides and header data into file content in its own
// output area; performs no file input or output. Every producing call
// empties the area first and leaves exactly its product (nothing is
// NUL-terminated); calls that produce nothing leave area and length alone. A
// product that would not fit the area is refused whole: result 0, length 0.
// No lock: the writer exports run on the caller's thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "decoder/DecoderApi.h"

// One satellite-signal cell of a multi-signal block.
struct MsmCell {
  double code = 0.0;
  double phase = 0.0;
  double doppler = 0.0;
  double strength = 0.0;
  double lockTime = 0.0;
};

struct MsmSatellite {
  std::map<int, MsmCell> cells;  // signal code -> cell
  std::int8_t extendedInfo = 0;
  std::uint8_t azimuthByte = 255;
  std::uint8_t elevationByte = 255;
};

using MsmSatelliteMap = std::map<int, MsmSatellite>;  // satellite key -> satellite
using MsmSignalIdMap = std::map<int, int>;            // signal code -> identifier 1..32

// The values of one system block. A block carries at most 64 cells; more
// satellite-signal combinations are split over several blocks.
struct MsmSystemRecord {
  std::map<int, double> phaseOffsets[64];  // per satellite key; kept across epochs
  std::uint8_t satelliteMask[64] = {};
  std::uint8_t signalMask[32] = {};
  std::vector<std::uint8_t> cellMask;  // satellite index x signal count + signal index
  int satelliteCount = 0;
  int signalCount = 0;
  int cellCount = 0;
  std::vector<int> azimuths, elevations, extendedInfos, roughIntegerMs, roughModuloMs, roughRates;
  std::vector<int> finePseudoranges, finePhaseRanges, lockTimes, strengths, fineRates;
  std::vector<int> spare;
  std::vector<int> satelliteKeys;  // key of each satellite entry, in order

  void Reset();
};

class CGnssOutputWriter {
 public:
  CGnssOutputWriter();
  virtual ~CGnssOutputWriter();
  CGnssOutputWriter(const CGnssOutputWriter&) = delete;
  CGnssOutputWriter& operator=(const CGnssOutputWriter&) = delete;

  char* OutputArea() { return m_output; }
  int* OutputLength() { return &m_length; }

  // Replaces the area's content with product; 0 (and length 0) when it does not fit.
  int Commit(const std::string& product);
  int Commit(const std::vector<std::uint8_t>& product);

  // Navigation files.
  int NavigationHeader(int kind, const double* ionAlpha, const double* ionBeta, const char* const* comments,
                       const char* runBy, int buildDate);
  int NavigationRecord(int type, const GnssEphemeris* eph, const GlonassEphemeris* glo);

  // Raw file.
  int RawHeader(const RawHeaderInput* info);
  int RawRecord(int type, const void* data, const int* variant);
  // The 1001 record of an epoch; variant 2/4 "@SBEF", others "@STNJ".
  int RawObservation(const GnssEpoch* epoch, int variant);
  // GenEph type 6: a 1002 and/or 1003 record, "@STNJ".
  int RawEphemerides(const GnssEphemeris* eph, const GlonassEphemeris* glo);
  // The 1999 record of an event.
  void AppendEventRecord(const EventMark& mark, std::vector<std::uint8_t>* out);
  // The record-1004 payload appended to a record whose 20-byte head is in out.
  void WriteObservationPayload(const GnssEpoch& epoch, std::vector<std::uint8_t>* out);
  // One system block of the satellites with the given keys (at most 64 cells).
  void EncodeSystem(int table, const std::vector<int>& keys, const MsmSignalIdMap& ids, MsmSystemRecord* rec);
  void PackBlock(int systemCode, const MsmSystemRecord& rec, std::vector<std::uint8_t>* out);

  // RINEX observation files.
  int ObservationHeader(int version, const ObservationTypeTable* types, const char* markerName,
                        const char* markerNumber, const char* runBy, const char* receiverNumber,
                        const char* receiverType, const char* receiverVersion, const char* antennaNumber,
                        const char* antennaType, double approxX, double approxY, double approxZ, double deltaH,
                        double deltaE, double deltaN, double interval, const GnssTime& firstObs,
                        const GnssTime& lastObs, const char* const* comments, int timeSystem, int buildDate);
  int ObservationOutput(int version, const ObservationTypeTable* types, const GnssEpoch* epoch, int options);
  int EventMarkOutput(int kind, const EventMark* mark);

  char m_output[kWriterOutputSize];
  int m_length = 0;
  char m_text[1024] = {};
  char m_numbers[4][64] = {};
  int m_options[8] = {};
  int m_typeCounts[9] = {};
  std::uint8_t m_bits[16384] = {};
  // Multi-signal conversion tables, systems in the order GPS, GLONASS, BDS,
  // Galileo, SBAS, QZSS (system codes 1, 2, 6, 3, 4, 5).
  MsmSatelliteMap m_msmSatellites[6];
  MsmSignalIdMap m_msmSignals[6];
  MsmSystemRecord m_msmRecords[6];
  // 2.10 observation types the last 2.10 header chose (code keys), in order.
  std::vector<int> m_types210;
};

// The lock-time indicator with extended range and resolution (milliseconds in).
int LockTimeIndicator(int lockTimeMs);
