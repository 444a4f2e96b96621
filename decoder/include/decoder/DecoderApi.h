// The one public header of the Decoder module: the records that cross its
// interface, its 23 exports and their pointer types.
//
// The module is loaded at run time (LoadLibrary(u"Decoder.DLL") finds
// libdecoder.so in the program folder) and bound by export name; callers hold
// the PFN_<Export> types below. Every export has C linkage; records that hold
// containers (std::map with int keys, std::vector, std::string) require caller
// and module to be built with the same toolchain, as the whole suite is.
//
// Threading: one decoder object serves one caller. AppendData,
// CopyTOGnssEpoch40, CopyRtcmv3TOGnssData and FreeDataPointer wait for the
// decoder's lock without limit; DeGpsData, SetDecoderNema0183 and
// SetDecoderBin try for 10 ms. The writers (Gen*) take no lock: a caller that
// decodes on one thread and writes on another keeps the two apart itself.
// The coordinate functions and the version queries touch no decoder state.
//
// Writers leave exactly their product in the output area handed out by
// GetGpsDataPointer and its length in the output length word; nothing is
// NUL-terminated. Copy the bytes out before the next writer call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CGnssDecoder;  // opaque: made by GetGpsDataPointer, freed by FreeDataPointer

// ---------------------------------------------------------------------------
// Sizes and fixed numbers

// GetDLLDescription writes at most this many bytes, terminator included.
inline constexpr int kDecoderDescriptionSize = 512;
// The writer's output area; a product that would not fit is refused whole.
inline constexpr int kWriterOutputSize = 256 * 1024;
// Entries of the leap-second table (Julian dates; the first 0.0 ends it).
inline constexpr int kLeapTableSize = 100;
// DataType of an RTCM 2.x stream.
inline constexpr int kDataTypeRtcm2 = 101;
// The plug-in type of the raw-file records (passed through from other streams).
inline constexpr int kDataTypeRawRecords = 8;

// Satellite number bases of the one number space for all systems.
inline constexpr int kGlonassBase = 37;
inline constexpr int kSbasBase = 100;
inline constexpr int kBdsBase = 160;
inline constexpr int kGalileoBase = 1024;
inline constexpr int kQzssBase = 1280;

// Observation kinds.
enum ObservationKind : int {
  kKindCode = 0,
  kKindPhase = 1,
  kKindDoppler = 2,
  kKindStrength = 3,
  kKindLockTime = 4,
  kKindSlipCounter = 5,
  kKindLossOfLock = 6,
  kKindCodeCorrection = 50,
  kKindPhaseCorrection = 51,
  kKindAge = 300,  // kept in the signal history only
};

// EpochSummary::EpochOptions bits.
inline constexpr int kOptionClockCorrection = 2;
inline constexpr int kOptionLossOfLock = 4;

// ---------------------------------------------------------------------------
// Time

// Calendar and GPS time; the calendar fields are in the scale of week and
// secondsOfWeek (no leap seconds applied).
struct GnssTime {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
  std::int32_t hour;
  std::int32_t minute;
  double second;
  std::int32_t dayOfYear;
  std::int32_t week;  // GPS week since 1980-01-06, not rolled over
  double secondsOfWeek;
};
static_assert(sizeof(GnssTime) == 48 && offsetof(GnssTime, second) == 24 && offsetof(GnssTime, week) == 36 &&
              offsetof(GnssTime, secondsOfWeek) == 40);

// ---------------------------------------------------------------------------
// Epochs

// Values of one signal: kind -> value.
using SignalValues = std::map<int, double>;
// Observation-type key (signal code + system offset) -> kinds seen.
using ObservationTypeTable = std::map<int, std::set<int>>;

struct SatelliteObservations {
  std::int32_t satelliteNumber = 0;
  std::int8_t glonassChannel = -100;  // -100: no channel known
  std::int32_t satelliteWord = 0;
  std::map<int, SignalValues> signals;  // signal code -> values
};

// Per-satellite record filled by the front ends; azimuth and elevation in radians.
struct SatelliteInfo {
  double azimuth;
  double elevation;
  std::uint8_t frontEnd[136];
};
static_assert(sizeof(SatelliteInfo) == 152);

// The working record the front ends fill (result pointer 0).
struct EpochStore {
  GnssTime time;
  std::uint8_t epochMarker;
  double clockOffset;  // metres
  double values[3];    // front ends' own, cleared on reset
  std::uint8_t epochExtra[8];
  std::map<int, double> epochValues;
  std::uint8_t reserved[16];
  std::map<int, SatelliteObservations> satellites;
  ObservationTypeTable observationTypes;
  std::map<int, SatelliteInfo> satelliteInfo;
};

// One (signal, kind, value) entry of a handed-out epoch; also the MSM item of
// an Rtcm3Message.
struct ObservationValue {
  std::int16_t signalCode;  // code within the system
  std::int16_t kind;
  std::uint8_t reserved[4];
  double value;
};
static_assert(sizeof(ObservationValue) == 16 && offsetof(ObservationValue, value) == 8);

struct SatelliteEpochData {
  std::int32_t satelliteNumber = 0;
  std::int8_t glonassChannel = -100;
  std::int32_t satelliteWord = 0;
  std::vector<ObservationValue> values;  // ascending code, then kind
};

// The flat copy of an EpochStore handed out (result pointer 7) and read by
// the writers.
struct GnssEpoch {
  GnssTime time;
  double clockOffset;  // metres
  std::uint8_t epochExtra[8];
  std::uint8_t reserved[4];
  std::map<int, double> epochValues;
  std::map<int, SatelliteEpochData> satellites;
  std::map<int, SatelliteInfo> satelliteInfo;
  ObservationTypeTable observationTypes;
  std::int32_t typesGiven;   // 0: consumers derive the types from the values
  std::int32_t resultCount;  // cleared by DeGpsData on every call
};

// The decoder's result block (result pointer 5).
struct EpochSummary {
  std::int32_t GpsWeek;
  std::int32_t WeekRollover;
  std::int32_t Year;
  std::int32_t DayOfWeek;
  std::int32_t EpochOptions;  // kOptionLossOfLock | kOptionClockCorrection
  std::int8_t GlonassChannels[24];  // slots 1 to 24
  std::uint8_t reserved[16];
};
static_assert(sizeof(EpochSummary) == 60 && offsetof(EpochSummary, EpochOptions) == 16 &&
              offsetof(EpochSummary, GlonassChannels) == 20);

// ---------------------------------------------------------------------------
// Broadcast ephemerides and the writers' inputs

// GPS, Galileo, BDS or QZSS broadcast ephemeris; units as broadcast.
struct GnssEphemeris {
  GnssTime clockTime;
  std::int32_t satellite;  // system-based number
  double toe;
  double toc;
  double week;
  double af2;
  double af1;
  double af0;
  double m0;
  double deltaN;
  double e;
  double sqrtA;
  double omega0;
  double omegaDot;
  double i0;
  double idot;
  double omega;
  double cuc;
  double cus;
  double crc;
  double crs;
  double cic;
  double cis;
  double tgd;
  double iodc;
  double iode;
  double transmissionTime;
  std::int32_t health;
  double tgd2;
  double accuracy;
  std::int32_t galileoSignal;
  std::int32_t galileoClockFlag;
  std::int32_t extraCode;
};

// GLONASS broadcast ephemeris; positions m, velocities m/s, accelerations m/s^2.
struct GlonassEphemeris {
  std::uint8_t frontEnd[8];
  std::uint8_t slot;  // 1 to 24, or slot + 37
  GnssTime epochTime;
  double tauN;
  double gammaN;
  double frameTime;
  double x;
  double vx;
  double ax;
  double health;
  double y;
  double vy;
  double ay;
  double frequencyNumber;
  double z;
  double vz;
  double az;
  double age;
};
static_assert(offsetof(GlonassEphemeris, epochTime) == 16);

// Event for GenEphMark and raw record 1999; week and seconds 0 mean no time.
struct EventMark {
  GnssTime time;
  std::int32_t eventFlag;  // 2 start of kinematic data, 3 new site occupation
  double approxX;
  double approxY;
  double approxZ;
  char markerName[64];
  double antennaHeight;
  std::int32_t markNumber;
};

// Input of GenSthHeader, laid out by byte position.
struct RawHeaderInput {
  std::uint8_t ident[8];          // 0
  std::uint8_t unused8[8];        // 8
  double value16;                 // 16, written x 100000
  std::uint8_t bytes24[2];        // 24
  std::uint8_t unused26[6];       // 26
  std::uint8_t bytes32[4];        // 32
  char text36[21];                // 36
  char text57[21];                // 57
  char text78[21];                // 78
  char text99[21];                // 99
  char text120[61];               // 120
  char text181[21];               // 181
  char text202[21];               // 202
  std::uint8_t unused223;         // 223
  double value224;                // 224
  double value232;                // 232
  std::uint8_t byte240;           // 240
  std::uint8_t unused241[7];      // 241
  double values248[11];           // 248 .. 328
  std::uint8_t items336[21 * 8];  // 336
  std::uint8_t items504[21 * 8];  // 504
  std::uint8_t tail672[16];       // 672
};
static_assert(sizeof(RawHeaderInput) == 688 && offsetof(RawHeaderInput, text36) == 36 &&
              offsetof(RawHeaderInput, text202) == 202 && offsetof(RawHeaderInput, value224) == 224 &&
              offsetof(RawHeaderInput, byte240) == 240 && offsetof(RawHeaderInput, values248) == 248 &&
              offsetof(RawHeaderInput, items336) == 336 && offsetof(RawHeaderInput, tail672) == 672);

// Ephemeris block (result pointer 2): 32-bit words 0, 11, 12 and 13 are
// cleared before each decoding pass; the containers hold what front ends deliver.
struct NavBlock {
  std::int32_t words[16];
  std::vector<GnssEphemeris> received;
  std::map<int, GnssEphemeris> gps;
  std::map<int, GlonassEphemeris> glonass;
  std::map<int, GnssEphemeris> bds;
  std::map<int, GnssEphemeris> galileo;
  std::vector<GlonassEphemeris> receivedGlonass;
};

// ---------------------------------------------------------------------------
// Decoding status and result pointers

struct DecodeStatus {
  std::int32_t DataType;       // 0 none, 101 RTCM 2.x, else a plug-in TypeId
  std::int32_t ResultKind;     // 0, -1 dropped, 1 epoch, 4 NMEA, 14 RTCM 2.x
  std::int32_t PatternIndex;
  std::int32_t StatusCode;     // 0, 1 verify/framing, 3 no sync, 4 bytes in front
  char StatusText[50];
  std::uint8_t OffendingBytes[50];
  std::int32_t OffendingByteCount;
  std::int32_t SkipCount;
};
static_assert(sizeof(DecodeStatus) == 124 && offsetof(DecodeStatus, StatusText) == 16 &&
              offsetof(DecodeStatus, OffendingBytes) == 66 && offsetof(DecodeStatus, OffendingByteCount) == 116 &&
              offsetof(DecodeStatus, SkipCount) == 120);

struct NmeaResult;

// Filled by DeGpsData in the caller's record and handed to every plug-in decode.
struct DecodeResultPointers {
  EpochStore* Store;          // 0: the working epoch plug-ins fill
  std::int32_t* ResultCount;  // 1: cleared before each pass
  NavBlock* Nav;              // 2
  std::int32_t* DataKind;     // 3: 4 while RTCM 2.x decodes; Rtcm2Result follows
  DecodeStatus* Status;       // 4
  EpochSummary* Summary;      // 5
  NmeaResult* Nmea;           // 6
  GnssEpoch* Epoch;           // 7: the copy of the last completed epoch
};

// ---------------------------------------------------------------------------
// RTCM 2.x results; the record lies 3528 bytes after the DataKind word.

struct Rtcm2Correction {  // types 1 and 9
  std::uint8_t ScaleFactor;
  std::uint8_t SatelliteId;
  std::uint8_t Udre;
  std::uint8_t Iod;
  std::uint8_t reserved[4];
  double Prc;  // m
  double Rrc;  // m/s
};
struct Rtcm2Ionosphere {  // type 15
  std::uint8_t SatelliteId;
  std::uint8_t Glonass;
  std::uint8_t reserved[6];
  double Delay;
  double Rate;
};
struct Rtcm2Phase {  // type 18
  std::int32_t MultipleMessage;
  std::int32_t PCode;
  std::int32_t Glonass;
  std::int32_t SatelliteId;  // 0 read as 32
  double QualityBound;       // cycles
  std::int32_t LossOfContinuity;
  std::int32_t reserved;
  double Phase;  // cycles
};
struct Rtcm2Range {  // type 19
  std::int32_t MultipleMessage;
  std::int32_t PCode;
  std::int32_t Glonass;
  std::int32_t SatelliteId;
  double QualityBound;    // m
  double MultipathBound;  // m
  double Pseudorange;     // m
};
struct Rtcm2PhaseCorrection {  // type 20
  std::int32_t MultipleMessage;
  std::int32_t PCode;
  std::int32_t Glonass;
  std::int32_t SatelliteId;
  double QualityBound;
  std::int32_t LossOfContinuity;
  std::int32_t Iod;
  double Correction;  // cycles
};
struct Rtcm2RangeCorrection {  // type 21
  std::int32_t Bit29;
  std::int32_t Bit28;
  std::int32_t Bit27;
  std::int32_t SatelliteId;
  std::int32_t Bit21;
  std::int32_t reserved0;
  double QualityBound;
  double MultipathBound;
  std::int32_t Iod;
  std::int32_t reserved1;
  double Prc;
  double Rrc;
};
struct Rtcm2GlonassCorrection {  // type 31
  std::uint8_t ScaleFactor;
  std::uint8_t SatelliteId;
  std::uint8_t Udre;
  std::uint8_t ChangeOfEphemeris;
  std::uint8_t TimeOfDay;
  std::uint8_t reserved[3];
  double Prc;
  double Rrc;
};
struct Rtcm2Type59Entry {
  std::uint8_t ScaleFactor;
  std::uint8_t Field6;
  std::uint8_t Field2;
  std::uint8_t Field7;
  std::uint8_t reserved[4];
  double Correction;
  double Rate;
};

struct Rtcm2Result {
  std::int32_t MessageType;
  std::int32_t StationId;
  std::int32_t Sequence;  // -1 until a header was read
  std::int32_t WordCount;
  std::int32_t Health;
  std::int32_t ZCount;
  std::int32_t Type1Count;
  std::int32_t reserved28;
  Rtcm2Correction Type1[16];
  double X, Y, Z;  // types 3 and 32
  std::int32_t Type15Count;
  std::int32_t reserved444;
  Rtcm2Ionosphere Type15[12];
  std::int32_t Type18Count;
  std::int32_t Type18Frequency;
  double Type18Time;
  Rtcm2Phase Type18[24];
  std::int32_t Type19Count;
  std::int32_t Type19Frequency;
  double Type19Time;
  std::int32_t Type19Smoothing;
  std::int32_t reserved1732;
  Rtcm2Range Type19[24];
  std::int32_t Type20Count;
  std::int32_t Type20Frequency;
  double Type20Time;
  Rtcm2PhaseCorrection Type20[24];
  std::int32_t Type21Count;
  std::int32_t reserved3676;
  double Type21Time;
  std::int32_t Type21Frequency;
  std::int32_t Type21Smoothing;
  Rtcm2RangeCorrection Type21[24];
  double Type22[4];
  std::int32_t Type31Count;
  std::int32_t reserved5268;
  Rtcm2GlonassCorrection Type31[16];
  std::int32_t Type59Count;
  std::int32_t Type59SubType;
  std::int32_t Type59Field6;
  std::int32_t Type59Field4;
  std::int32_t Type59Field1;
  std::int32_t reserved5676;
  Rtcm2Type59Entry Type59[16];
};
static_assert(offsetof(Rtcm2Result, Type1) == 32 && offsetof(Rtcm2Result, X) == 416 &&
              offsetof(Rtcm2Result, Type15Count) == 440 && offsetof(Rtcm2Result, Type15) == 448 &&
              offsetof(Rtcm2Result, Type18Count) == 736 && offsetof(Rtcm2Result, Type18Time) == 744 &&
              offsetof(Rtcm2Result, Type18) == 752 && offsetof(Rtcm2Result, Type19Count) == 1712 &&
              offsetof(Rtcm2Result, Type19Smoothing) == 1728 && offsetof(Rtcm2Result, Type19) == 1736 &&
              offsetof(Rtcm2Result, Type20Count) == 2696 && offsetof(Rtcm2Result, Type20) == 2712 &&
              offsetof(Rtcm2Result, Type21Count) == 3672 && offsetof(Rtcm2Result, Type21Time) == 3680 &&
              offsetof(Rtcm2Result, Type21Frequency) == 3688 && offsetof(Rtcm2Result, Type21) == 3696 &&
              offsetof(Rtcm2Result, Type22) == 5232 && offsetof(Rtcm2Result, Type31Count) == 5264 &&
              offsetof(Rtcm2Result, Type31) == 5272 && offsetof(Rtcm2Result, Type59Count) == 5656 &&
              offsetof(Rtcm2Result, Type59SubType) == 5660 && offsetof(Rtcm2Result, Type59Field1) == 5672 &&
              offsetof(Rtcm2Result, Type59) == 5680 && sizeof(Rtcm2Result) == 6064);
static_assert(sizeof(Rtcm2Phase) == 40 && sizeof(Rtcm2Range) == 40 && sizeof(Rtcm2PhaseCorrection) == 40 &&
              sizeof(Rtcm2RangeCorrection) == 64 && sizeof(Rtcm2Correction) == 24);

// The DataKind word and the RTCM 2.x results 3528 bytes after it.
struct CorrectionArea {
  std::int32_t DataKind;
  std::uint8_t frontEnd[3524];
  Rtcm2Result Rtcm2;
};
static_assert(offsetof(CorrectionArea, Rtcm2) == 3528);

// ---------------------------------------------------------------------------
// RTCM 3 hand-over

// A legacy (1004/1012/1104/4001/4044) satellite record, 120 bytes.
struct Rtcm3LegacySatellite {
  std::int32_t satellite;  // number within the system
  std::uint8_t unused4[12];
  std::int32_t word;  // 1012: GLONASS channel + 7
  std::uint8_t unused20[4];
  double phase[3];     // kind 1 of frequencies 1..3
  double code[3];      // kind 0
  double strength[3];  // kind 3, -1.0 when absent
  double lockTime[3];  // kind 4
};
static_assert(sizeof(Rtcm3LegacySatellite) == 120 && offsetof(Rtcm3LegacySatellite, word) == 16 &&
              offsetof(Rtcm3LegacySatellite, phase) == 24 && offsetof(Rtcm3LegacySatellite, lockTime) == 96);

struct Rtcm3MsmSatellite {
  std::int8_t glonassChannel = -100;
  std::vector<ObservationValue> items;
};

// The decoded message body; the fields the library reads, in order.
struct Rtcm3Body {
  std::uint8_t unused0[8];
  std::int32_t messageNumber;
  std::uint8_t unused12[60];
  std::int32_t frequencyPresent[3];
  std::uint8_t unused84[8];
  std::int32_t epochMs;  // legacy messages
  std::uint8_t unused96[12];
  std::int32_t satelliteCount;  // legacy messages
  std::uint8_t unused112[12];
  const Rtcm3LegacySatellite* firstSatellite;
  const Rtcm3LegacySatellite* endSatellite;
  std::uint8_t unused132[2268];
  std::int32_t glonassDay;  // MSM of GLONASS
  double epochSeconds;      // MSM
  std::uint8_t unused2416[204];
  std::map<int, Rtcm3MsmSatellite> msmSatellites;  // number within the system
};

struct Rtcm3Message {
  EpochStore* epoch;  // written by the library on every call
  std::uint8_t unused[8];
  const Rtcm3Body* body;
};

// ---------------------------------------------------------------------------
// NMEA 0183 results

struct NmeaTime {
  std::int32_t Hour;
  std::int32_t Minute;
  double Second;
};
struct NmeaGga {
  NmeaTime Time;
  double Latitude;
  double Longitude;
  double Altitude;
  char NorthSouth;
  char EastWest;
  std::int32_t Quality;
  std::int32_t SatelliteCount;
  double Hdop;
  double GeoidSeparation;
  double DifferentialAge;
  char StationId[20];
};
struct NmeaGsa {
  char Mode;
  std::int32_t FixType;
  double Pdop;
  double Hdop;
  double Vdop;
  std::int32_t UsedCount;
  std::vector<std::int32_t> UsedSatellites;
};
struct NmeaSatellite {
  std::int32_t Prn;
  std::int32_t Elevation;
  std::int32_t Azimuth;
  double Snr;
};
struct NmeaGsv {
  std::int32_t InView;
  std::vector<NmeaSatellite> Satellites;
};
struct NmeaZda {
  std::int32_t Year;
  std::int32_t Month;
  std::int32_t Day;
  NmeaTime Time;
};
struct NmeaGst {
  NmeaTime Time;
  double RmsRange;
  double SigmaMajor;
  double SigmaMinor;
  double Orientation;
  double SigmaLatitude;
  double SigmaLongitude;
  double SigmaAltitude;
};
struct NmeaVtg {
  double TrackTrue;
  double TrackMagnetic;
  double SpeedKnots;
  double SpeedKmh;
};
struct NmeaRmc {
  NmeaTime Time;
  std::int32_t Year;
  std::int32_t Month;
  std::int32_t Day;
  char DataStatus;
  double Latitude;
  char NorthSouth;
  double Longitude;
  char EastWest;
  double SpeedKnots;
  double Course;
};
struct NmeaGll {
  NmeaTime Time;
  double Latitude;
  char NorthSouth;
  double Longitude;
  char EastWest;
};
struct NmeaResult {
  std::uint32_t SentenceFlags;  // kinds dispatched in the last pass
  NmeaGga Gga;
  NmeaGsa Gsa;
  NmeaGsv Gsv;
  NmeaZda Zda;
  NmeaGst Gst;
  NmeaVtg Vtg;
  NmeaRmc Rmc;
  NmeaGll Gll;
  std::vector<std::string> ProprietaryFields;  // XXX, PTNL, SIC: all fields
};

// ---------------------------------------------------------------------------
// Transformation parameters (RTCM 3 messages 1021/1022 .. 1027)

// 1021/1022; byte-compatible with satwire's Rtcm1021Params (pivot 0 there).
struct HelmertBlock {
  std::uint8_t SourceNameLength;
  std::uint8_t TargetNameLength;
  char SourceName[32];
  char TargetName[32];
  std::uint8_t SystemId;
  std::uint16_t UsedMessages;  // 1 grid, 2 plane grid, 4 projection, 8 Lambert, 16 oblique Mercator
  std::uint8_t PlateNumber;
  std::uint8_t ComputationIndicator;  // 0, 3 linearised; 1 strict
  std::uint8_t HeightIndicator;
  double AreaLat;  // arc seconds
  double AreaLon;  // 0 switches the area check off
  double AreaLatExtent;
  double AreaLonExtent;
  double Dx, Dy, Dz;  // m
  double Rx, Ry, Rz;  // arc seconds
  double ScalePpm;
  double SourceAxisA, SourceAxisB;  // added to 6370000 / 6350000 m
  double TargetAxisA, TargetAxisB;
  std::uint8_t reserved[8];
  double PivotX, PivotY, PivotZ;
};
static_assert(sizeof(HelmertBlock) == 232 && offsetof(HelmertBlock, AreaLat) == 80 &&
              offsetof(HelmertBlock, PivotX) == 208);

// 1023 (and the same shape for 1024); byte-compatible with satwire's Rtcm1023Grid.
struct ResidualGridBlock {
  std::uint8_t SystemId;
  std::uint8_t HorizontalShift;
  std::uint8_t VerticalShift;
  double GridLat, GridLon;  // arc seconds
  double GridLatSpacing, GridLonSpacing;
  double MeanLat, MeanLon;  // arc seconds
  double MeanHeight;        // m
  double LatResidual[16];   // row by row from the north-west node
  double LonResidual[16];
  double HeightResidual[16];
  std::uint8_t HorizontalInterpolation;
  std::uint8_t VerticalInterpolation;
  std::uint8_t HorizontalQuality;
  std::uint8_t VerticalQuality;
  std::uint16_t Mjd;
};
static_assert(sizeof(ResidualGridBlock) == 456);

struct ProjectionBlock {  // 1025
  std::uint8_t SystemId;
  std::uint8_t ProjectionType;  // 1 TM, 2 TM south-orientated
  double OriginLat;             // degrees
  double CentralMeridian;       // degrees
  double ScaleCorrection;       // ppm
  double FalseEasting;
  double FalseNorthing;
};
struct LambertBlock {  // 1026, not interpreted
  std::uint8_t SystemId;
  std::uint8_t ProjectionType;
  double values[6];
};
struct ObliqueMercatorBlock {  // 1027, not interpreted
  std::uint8_t SystemId;
  std::uint8_t ProjectionType;
  double values[7];
};

struct TransformParameter {
  HelmertBlock Helmert;
  ResidualGridBlock Grid;
  ResidualGridBlock PlaneGrid;
  ProjectionBlock Projection;
  LambertBlock Lambert;
  ObliqueMercatorBlock ObliqueMercator;
};
static_assert(sizeof(ProjectionBlock) == 48 && sizeof(LambertBlock) == 56 && sizeof(ObliqueMercatorBlock) == 64);
static_assert(sizeof(TransformParameter) == 1312 && offsetof(TransformParameter, Grid) == 232 &&
              offsetof(TransformParameter, Projection) == 1144);

// Transform result codes.
enum TransformResult : int {
  kTransformOk = 0,
  kTransformRefused = 1,          // strict-formula indicator 2, or an unsupported block asked for
  kTransformBadParameters = 2,    // no target axes, or a zero area extent
  kTransformGridSystemId = 3,
  kTransformProjectionSystemId = 5,
  kTransformOutsideArea = 8,      // warning: done without grid correction
  kTransformOutsideGrid = 9,      // warning: done without grid correction
  kTransformBadIndicator = 16,
  kTransformBadProjection = 18,
};

// ---------------------------------------------------------------------------
// Plug-ins

struct DecoderPluginDesc;
using PluginGetFrameLength = int (*)(void* userData, int patternIndex, const unsigned char* header);
using PluginVerifyFrame = int (*)(void* userData, int patternIndex, const unsigned char* frame, int size,
                                  char* text20);
using PluginRelease = void (*)(void* userData);
using PluginDecodeFrame = int (*)(const unsigned char* frame, int size, int patternIndex, char* text,
                                  int* textLength, int* frameCounter, DecodeResultPointers* results,
                                  const double* leapTable, void* userData);

struct DecoderPluginDesc {
  char Version[40];
  std::uint8_t SyncPatterns[50][10];
  std::uint8_t SyncLength[50];  // the list ends at the first 0
  std::uint8_t HeaderLength[50];
  std::int8_t LengthAdjust[50];
  std::uint8_t KeepTail;
  char Name[53];
  std::int32_t TypeId;  // 8: raw-file records
  char DateText[256];
  PluginGetFrameLength GetFrameLength;
  PluginVerifyFrame VerifyFrame;
  PluginRelease Release;
  PluginDecodeFrame DecodeFrame;
  void* Module;  // when set, freed at decoder destruction
  void* UserData;
};
static_assert(offsetof(DecoderPluginDesc, SyncPatterns) == 40 && offsetof(DecoderPluginDesc, SyncLength) == 540 &&
              offsetof(DecoderPluginDesc, HeaderLength) == 590 && offsetof(DecoderPluginDesc, LengthAdjust) == 640 &&
              offsetof(DecoderPluginDesc, KeepTail) == 690 && offsetof(DecoderPluginDesc, Name) == 691 &&
              offsetof(DecoderPluginDesc, TypeId) == 744 && offsetof(DecoderPluginDesc, DateText) == 748 &&
              offsetof(DecoderPluginDesc, GetFrameLength) >= 1004);

// The export each plug-in offers.
using PFN_JudgementType = void (*)(DecoderPluginDesc* desc);

// ---------------------------------------------------------------------------
// The 23 exports

extern "C" {

// Creates a decoder; each non-null out pointer receives its status block,
// result block, writer output area and writer output length. 1, or 0 with
// *decoder null when it cannot be created.
int GetGpsDataPointer(CGnssDecoder** decoder, int unused, DecodeStatus** status, EpochSummary** summary,
                      char** outputArea, int** outputLength);
// Destroys the decoder (null accepted); waits for its lock. 1.
int FreeDataPointer(CGnssDecoder* decoder);
// Appends received bytes (-1 clears, -2 asks for the size); the binary queue's size.
int AppendData(CGnssDecoder* decoder, const unsigned char* bytes, int length);
// One decoding pass; 0 when nothing was decoded or the lock was busy.
int DeGpsData(CGnssDecoder* decoder, std::intptr_t textBuffer, int* textLength, DecodeResultPointers* results);
void SetDecoderNema0183(CGnssDecoder* decoder, int on);
void SetDecoderBin(CGnssDecoder* decoder, int on);
// Non-null on success.
void* SetDecoderSthMark(CGnssDecoder* decoder, int on);
// Copies source into the decoder's GnssEpoch; *out (if given) receives its address. 1.
int CopyTOGnssEpoch40(CGnssDecoder* decoder, EpochStore* source, GnssEpoch** out);
// Command -1 resets the epoch, -2 completes it, else the GPS week of the message. 1.
int CopyRtcmv3TOGnssData(CGnssDecoder* decoder, int command, Rtcm3Message* message);
// timeSystem 1 GPS, 6 BDS; any other stores 0. 1.
int GetLeapSec(CGnssDecoder* decoder, const int* week, const double* secondsOfWeek, int timeSystem,
               int* leapSeconds);
// 20140318 when flag is not 0, else the build date number yyyymmdd.
int GetDLLVer(CGnssDecoder* ignored, int flag);
// Writes the version text; the number of characters written.
int GetDLLVerS(CGnssDecoder* ignored, char* buffer);
// One description line (at most kDecoderDescriptionSize bytes); n + 3 for
// index 0, n + 2 for 1 .. n + 1, -1 otherwise (n plug-ins).
int GetDLLDescription(CGnssDecoder* decoder, char* buffer, int index);
// WGS84 geodetic (radians, metres) to earth-centred and back. 1.
int BLHTOXYZ(CGnssDecoder* ignored, const double* B, const double* L, const double* H, double* X, double* Y,
             double* Z);
int XYZTOBLH(CGnssDecoder* ignored, const double* X, const double* Y, const double* Z, double* B, double* L,
             double* H);
// Datum and projection transformation of one point; a TransformResult.
int Transform(CGnssDecoder* ignored, const TransformParameter* param, double d1, double d2, double d3,
              double* out1, double* out2, double* out3, double* out4, double* out5);
// kind 0 GPS, 1 GLONASS, 2 BDS, 3 Galileo (2.10), 4 mixed 3.02.
int GenEphHeader(CGnssDecoder* decoder, int kind, const double* ionAlpha, const double* ionBeta,
                 const char* const* comments, const char* runBy);
int GenEph(CGnssDecoder* decoder, int type, const GnssEphemeris* ephemeris, const GlonassEphemeris* glonass);
int GenEphMark(CGnssDecoder* decoder, int kind, const EventMark* mark);
// version 0 RINEX 2.10, 1 RINEX 3.02; timeSystem 0 GPS .. 4 BDT. Pass the
// same type table to every GenObs of the file.
int GenObsHeader(CGnssDecoder* decoder, int version, const ObservationTypeTable* observationTypes,
                 const char* markerName, const char* markerNumber, const char* runBy, const char* receiverNumber,
                 const char* receiverType, const char* receiverVersion, const char* antennaNumber,
                 const char* antennaType, double approxX, double approxY, double approxZ, double antennaDeltaH,
                 double antennaDeltaE, double antennaDeltaN, double interval, GnssTime firstObs, GnssTime lastObs,
                 const char* const* comments, int timeSystem);
// version 0/1 RINEX text, 2 to 5 the raw observation record.
int GenObs(CGnssDecoder* decoder, int version, const ObservationTypeTable* observationTypes, const GnssEpoch* epoch,
           int options);
int GenSthHeader(CGnssDecoder* decoder, const RawHeaderInput* info);
int GenSthCmd(CGnssDecoder* decoder, int type, const void* data, const int* variant);

}  // extern "C"

// Pointer types for binding by name.
using PFN_GetGpsDataPointer = decltype(&GetGpsDataPointer);
using PFN_FreeDataPointer = decltype(&FreeDataPointer);
using PFN_AppendData = decltype(&AppendData);
using PFN_DeGpsData = decltype(&DeGpsData);
using PFN_SetDecoderNema0183 = decltype(&SetDecoderNema0183);
using PFN_SetDecoderBin = decltype(&SetDecoderBin);
using PFN_SetDecoderSthMark = decltype(&SetDecoderSthMark);
using PFN_CopyTOGnssEpoch40 = decltype(&CopyTOGnssEpoch40);
using PFN_CopyRtcmv3TOGnssData = decltype(&CopyRtcmv3TOGnssData);
using PFN_GetLeapSec = decltype(&GetLeapSec);
using PFN_GetDLLVer = decltype(&GetDLLVer);
using PFN_GetDLLVerS = decltype(&GetDLLVerS);
using PFN_GetDLLDescription = decltype(&GetDLLDescription);
using PFN_BLHTOXYZ = decltype(&BLHTOXYZ);
using PFN_XYZTOBLH = decltype(&XYZTOBLH);
using PFN_Transform = decltype(&Transform);
using PFN_GenEphHeader = decltype(&GenEphHeader);
using PFN_GenEph = decltype(&GenEph);
using PFN_GenEphMark = decltype(&GenEphMark);
using PFN_GenObsHeader = decltype(&GenObsHeader);
using PFN_GenObs = decltype(&GenObs);
using PFN_GenSthHeader = decltype(&GenSthHeader);
using PFN_GenSthCmd = decltype(&GenSthCmd);

// The export names, in the order the main program binds them (GetDLLVerS last).
inline constexpr const char* kDecoderExportNames[23] = {
    "DeGpsData",         "AppendData",        "GetGpsDataPointer", "CopyRtcmv3TOGnssData", "FreeDataPointer",
    "GetDLLDescription", "GetDLLVer",         "BLHTOXYZ",          "XYZTOBLH",             "SetDecoderNema0183",
    "SetDecoderBin",     "SetDecoderSthMark", "CopyTOGnssEpoch40", "GetLeapSec",           "GenEphHeader",
    "GenObsHeader",      "GenObs",            "GenEph",            "GenEphMark",           "GenSthHeader",
    "GenSthCmd",         "Transform",         "GetDLLVerS"};
