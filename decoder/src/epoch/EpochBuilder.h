// The decoder's data part: the working epoch, the handed-out copy, the
// navigation block, the satellite template and the signal history.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "decoder/DecoderApi.h"

// Result of IdentifySatellite.
struct SatelliteId {
  std::int16_t system;  // 0 none, 1 GPS, 2 GLONASS, 3 Galileo, 4 SBAS, 5 QZSS, 6 BDS
  std::int16_t prn;
  char code[4];  // "G01", "XXX"
};

// Records further front ends deliver; stored and cleared only.
struct SecondFrontEndBlock {
  std::vector<GnssEphemeris> lists[2];
  std::map<int, GnssEphemeris> maps[6];
  std::vector<GlonassEphemeris> moreLists[2];
  std::map<int, double> values;
};

class CGnssEpochBuilder {
 public:
  CGnssEpochBuilder();
  virtual ~CGnssEpochBuilder();
  CGnssEpochBuilder(const CGnssEpochBuilder&) = delete;
  CGnssEpochBuilder& operator=(const CGnssEpochBuilder&) = delete;

  // Merges the kinds of the working epoch into its type table. 1.
  int RegisterObservationTypes();
  // Compares lock times and slip counters with the signal history and sets
  // kind 6 on a loss of lock; SBAS is skipped. 0.
  int TrackLossOfLock();
  // Adds kinds 50/51 for a receiver clock offset of 0.2 m or more.
  void CorrectClockOffset(EpochSummary* summary);
  void ResetEpochStore();
  int ResetSignalHistory();
  static void ResetSatelliteTemplate(SatelliteObservations* t);
  // The flat copy of source into m_epoch; channels still unknown come from
  // the summary's table. 1.
  int CopyEpoch(const EpochStore& source, const EpochSummary& summary);

  SatelliteId m_scratchId{};
  std::int32_t m_preStore[3] = {0, 0, 0};
  EpochStore m_store{};
  NavBlock m_nav{};
  SecondFrontEndBlock m_second;
  SatelliteObservations m_template;
  std::map<int, SatelliteObservations> m_signalHistory;
  CorrectionArea m_correction{};
  GnssEpoch m_epoch{};
};

// Satellite number -> system, PRN and code text.
int IdentifySatellite(int satelliteNumber, SatelliteId* id);
// System offset of observation-type keys for a satellite number.
int TypeKeyOffset(int satelliteNumber);
// Carrier wavelength (m) of a signal code for a satellite; 1.0 outside a band.
double SignalWavelength(int satelliteNumber, int signalCode, int glonassChannel);
