// The default factory creates whatever concrete classes the library holds;
// a class whose header is not part of the build yet yields null (the manager
// then reports the type as unavailable).
#include "satwire/GPSObjectFactory.h"

#include "satwire/EEPROMControl.h"
#include "satwire/GPSCommand.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSParse.h"

#if __has_include("satwire/GPSParse_NMEA.h")
#include "satwire/GPSParse_NMEA.h"
#define SATWIRE_HAVE_PARSE_NMEA 1
#endif
#if __has_include("satwire/GPSParse_Hemisphere.h")
#include "satwire/GPSParse_Hemisphere.h"
#define SATWIRE_HAVE_PARSE_HEMISPHERE 1
#endif
#if __has_include("satwire/GPSParse_Novatel.h")
#include "satwire/GPSParse_Novatel.h"
#define SATWIRE_HAVE_PARSE_NOVATEL 1
#endif
#if __has_include("satwire/GPSParse_Compass.h")
#include "satwire/GPSParse_Compass.h"
#define SATWIRE_HAVE_PARSE_COMPASS 1
#endif
#if __has_include("satwire/GPSExtendSource_Ntrip.h")
#include "satwire/GPSExtendSource_Ntrip.h"
#define SATWIRE_HAVE_SOURCE_NTRIP 1
#endif
#if __has_include("satwire/GPSExtendSource_UDP.h")
#include "satwire/GPSExtendSource_UDP.h"
#define SATWIRE_HAVE_SOURCE_UDP 1
#endif
#if __has_include("satwire/GPSExtendSource_SerialPort.h")
#include "satwire/GPSExtendSource_SerialPort.h"
#define SATWIRE_HAVE_SOURCE_SERIAL 1
#endif

CGPSObjectFactory::~CGPSObjectFactory() = default;

// Passes both arguments straight to CreateGPSCommand; what comes back, null included, is returned
// unchanged.
CGPSCommand* CGPSObjectFactory::CreateCommand(int receiverType, const CString& boardId) {
  return CreateGPSCommand(receiverType, boardId);
}

// Each case exists only when its header was found and its macro defined above; otherwise that kind
// falls to default and yields null. A non-null result is a fresh object made with new.
CGPSParse* CGPSObjectFactory::CreateParse(GPSParseKind kind) {
  switch (kind) {
#ifdef SATWIRE_HAVE_PARSE_NMEA
    case GPSParseKind::NMEA:
      return new CGPSParse_NMEA;
#endif
#ifdef SATWIRE_HAVE_PARSE_HEMISPHERE
    case GPSParseKind::Hemisphere:
      return new CGPSParse_Hemisphere;
#endif
#ifdef SATWIRE_HAVE_PARSE_NOVATEL
    case GPSParseKind::Novatel:
      return new CGPSParse_Novatel;
#endif
#ifdef SATWIRE_HAVE_PARSE_COMPASS
    case GPSParseKind::Compass:
      return new CGPSParse_Compass;
#endif
    default:
      return nullptr;
  }
}

// Types 1, 2 and 3 map to the Ntrip, UDP and serial-port sources when their headers are present.
// Any other value, or a type whose header is absent, returns null.
CGPSExtendSource* CGPSObjectFactory::CreateExtendSource(int type) {
  switch (type) {
#ifdef SATWIRE_HAVE_SOURCE_NTRIP
    case 1:
      return new CGPSExtendSource_Ntrip;
#endif
#ifdef SATWIRE_HAVE_SOURCE_UDP
    case 2:
      return new CGPSExtendSource_UDP;
#endif
#ifdef SATWIRE_HAVE_SOURCE_SERIAL
    case 3:
      return new CGPSExtendSource_SerialPort;
#endif
    default:
      (void)type;
      return nullptr;
  }
}

// Reads through a local EEPROM controller. A failed read returns an empty string rather than
// whatever the read left in id.
CString CGPSObjectFactory::ReadBoardID() {
  CEEPROMControl eeprom;
  CString id;
  if (!eeprom.GPSID_Read(id)) return CString();
  return id;
}
