/*
 * Holds the working epoch and the per-satellite template. Maps the decoder's flat satellite
 * numbers to a system, a PRN and a three-character code, and from there to a per-system type-key
 * offset. Together with a signal code, a satellite number also gives a carrier wavelength.
 * TypeKeyOffset is built on IdentifySatellite.
 */
#include "epoch/EpochBuilder.h"

#include <cstdio>
#include <cstring>

CGnssEpochBuilder::CGnssEpochBuilder() {
  m_store.time.week = 0;
  m_store.time.secondsOfWeek = 0.0;
  m_store.epochMarker = 0;
  m_nav.words[0] = 0;
  ResetSatelliteTemplate(&m_template);
}

CGnssEpochBuilder::~CGnssEpochBuilder() = default;

void CGnssEpochBuilder::ResetSatelliteTemplate(SatelliteObservations* t) {
  t->signals.clear();
  t->satelliteNumber = 0;
  // -100 marks that no GLONASS channel is known.
  t->glonassChannel = -100;
  t->satelliteWord = 0;
}

int IdentifySatellite(int n, SatelliteId* id) {
  // A number in no range keeps system 0, PRN 0 and the code "XXX".
  SatelliteId r{0, 0, {'X', 'X', 'X', 0}};
  auto set = [&](int system, int prn, char letter, int shown) {
    r.system = static_cast<std::int16_t>(system);
    r.prn = static_cast<std::int16_t>(prn);
    // Letter and two digits (every shown number is 1..99), by hand: this runs per satellite and epoch.
    const int two = shown % 100;
    r.code[0] = letter;
    r.code[1] = static_cast<char>('0' + two / 10);
    r.code[2] = static_cast<char>('0' + two % 10);
    r.code[3] = 0;
  };
  // Examples: 45 gives system 2, PRN 8 and "R08"; 141 gives PRN 183, shown as "S83".
  if (n >= 1 && n <= 32) set(1, n, 'G', n);
  else if (n >= 38 && n <= 61) set(2, n - 37, 'R', n - 37);
  else if (n >= 120 && n <= 140) set(4, n, 'S', n - 100);
  else if (n >= 141 && n <= 145) set(4, n + 42, 'S', n + 42 - 100);
  else if (n >= 1281 && n <= 1285) set(5, n - 1280, 'J', n - 1280);
  else if (n >= 161 && n <= 197) set(6, n - 160, 'C', n - 160);
  else if (n >= 1025 && n <= 1075) set(3, n - 1024, 'E', n - 1024);
  *id = r;
  return 1;
}

int TypeKeyOffset(int n) {
  SatelliteId id;
  IdentifySatellite(n, &id);
  // GPS numbers and unknown numbers both use offset 0.
  switch (id.system) {
    case 2: return 100;
    case 3: return 400;
    case 4: return 200;
    case 5: return 500;
    case 6: return 300;
    default: return 0;
  }
}

double SignalWavelength(int n, int code, int channel) {
  constexpr double c = 299792458.0;
  // Codes outside 0 to 49 have no band and give 1.0.
  if (code < 0 || code >= 50) return 1.0;
  // The tens digit of the code is the band, e.g. code 11 is band 1.
  int band = code / 10;
  double f = 0.0;
  if (n >= 161 && n <= 197) {
    static const double kBds[] = {1561.098e6, 1207.14e6, 1268.52e6, 0, 0};
    f = kBds[band];
  } else if (n >= 1025 && n <= 1075) {
    static const double kGal[] = {1575.42e6, 1207.14e6, 1176.45e6, 1278.75e6, 1191.795e6};
    f = kGal[band];
  } else if (n >= 38 && n <= 61) {
    // GLONASS frequency depends on the channel: channel -4 on band 0 gives 1599.75 MHz, a
    // wavelength of about 0.1874 m.
    if (band == 0) f = 1602e6 + channel * 0.5625e6;
    else if (band == 1) f = 1246e6 + channel * 0.4375e6;
    else if (band == 2) f = 1202.025e6;
  } else {
    static const double kGps[] = {1575.42e6, 1227.60e6, 1176.45e6, 1278.75e6, 0};
    f = kGps[band];
  }
  // A zero frequency entry also gives 1.0; GPS band 0 at 1575.42 MHz gives about 0.1903 m.
  return f > 0.0 ? c / f : 1.0;
}
