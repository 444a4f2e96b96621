// Sentences that ride on the NMEA line: the maker's "@QV" sentences, the RTCM
// transformation parameters, NovAtel "#BESTPOSA", Trimble "$PTNL,BPQ" and the
// tilt sensor's "$SENSOR".
#include <cmath>
#include <cstring>

#include "parsers/ParseSupport.h"
#include "satwire/GPSParse_NMEA.h"

using namespace satwire;

// None of the sentence's fields are read: its arrival alone marks m_QVDOP current and restarts its
// age.
void CGPSParse_NMEA::GetQVDOP(CString /*line*/) {
  m_QVDOP.Valid = 1;
  m_QVDOP.Age = 0;
}

void CGPSParse_NMEA::GetQVRefStation(CString line) {
  // Fields 1 to 3 are latitude, longitude and height as plain numbers, and field 4 is the station
  // id with its checksum cut off. GetGPSData copies this station into the record's base only while
  // it is valid and its latitude is not zero, and prefers it to a Trimble base.
  std::vector<CString> f = CutFields(line, 5);
  m_RefStation.Latitude = ReadReal(f[1]);
  m_RefStation.Longitude = ReadReal(f[2]);
  m_RefStation.Height = ReadReal(f[3]);
  m_RefStation.StationID = BeforeStar(f[4]);
  // The receiver reports "no station" as the three texts "0".
  m_RefStation.Valid = (f[1] == u"0" && f[2] == u"0" && f[3] == u"0") ? 0 : 1;
  m_RefStation.Age = 0;
}

void CGPSParse_NMEA::GetQVSNR(CString line) {
  // Field 1 is the row count; a line with fewer than two fields has no count and leaves the table
  // as it was.
  if (CountFields(line) < 2) return;
  int count = ReadInt(CutFields(line, 2)[1]);
  m_SnrTable.Count = count;
  // A count outside 1 to 63 is recorded, but the rows and the valid flag of the previous sentence
  // stay in place.
  if (count < 1 || count > 63) return;
  // Rows past the new count are cleared, so nothing of an earlier, longer table survives.
  std::memset(m_SnrTable.Rows, 0, sizeof(m_SnrTable.Rows));
  // Each row takes four fields after the count: a satellite number and three SNR values. For a
  // count of 2 the line is cut to 10 fields; row 0 reads fields 2 to 5 and row 1 reads fields 6 to
  // 9.
  std::vector<CString> f = CutFields(line, 2 + 4 * count);
  for (int j = 0; j < count; ++j) {
    SnrEntry& row = m_SnrTable.Rows[j];
    row.Number = ReadInt(f[2 + 4 * j]);
    row.Snr1 = static_cast<float>(ReadReal(f[3 + 4 * j]));
    row.Snr2 = static_cast<float>(ReadReal(f[4 + 4 * j]));
    row.Snr3 = static_cast<float>(ReadReal(f[5 + 4 * j]));
  }
  m_SnrTable.Valid = 1;
  m_SnrTable.Age = 0;
}

void CGPSParse_NMEA::GetQvvcv(CString line) {
  // The nine fields after the id fill the 3-by-3 covariance row by row (xx, xy, xz, then yx and so
  // on). GetGPSData hands on the whole record while it is valid, and the GGA ageing drops it after
  // ten epochs without a new sentence.
  std::vector<CString> f = CutFields(line, 10);
  double* cells[9] = {&m_Covariance.Covxx, &m_Covariance.Covxy, &m_Covariance.Covxz,
                      &m_Covariance.Covyx, &m_Covariance.Covyy, &m_Covariance.Covyz,
                      &m_Covariance.Covzx, &m_Covariance.Covzy, &m_Covariance.Covzz};
  for (int i = 0; i < 9; ++i) *cells[i] = ReadReal(f[1 + i]);
  m_Covariance.Valid = 1;
  m_Covariance.Age = 0;
}

// Names are kept as 8-bit text (the bytes as received), zero-terminated.
static void CopyName(char (&dest)[32], const CString& text) {
  // Zeroing the buffer first supplies the terminator: at most 31 bytes are written, so byte 31
  // stays zero even for a longer name.
  std::memset(dest, 0, sizeof(dest));
  CString name = BeforeStar(text);
  for (int i = 0; i < name.GetLength() && i < 31; ++i) dest[i] = static_cast<char>(name[i] & 0xFF);
}

void CGPSParse_NMEA::GetQVRTCM1021(CString line) {
  // The counters come from fields 1 and 3, and the names they count from fields 2 and 4. The
  // remaining fields are scaled by fixed factors into the stored values; for example, a DX field
  // of 1500 gives 1.5. Has1021 tells GetGPSData to copy these parameters into the record.
  std::vector<CString> f = CutFields(line, 26);
  Rtcm1021Params& p = m_Transform.Params1021;
  p.SourceNameCounter = static_cast<std::uint8_t>(ReadInt(f[1]));
  p.TargetNameCounter = static_cast<std::uint8_t>(ReadInt(f[3]));
  CopyName(p.SourceName, f[2]);
  CopyName(p.TargetName, f[4]);
  p.SystemId = static_cast<std::uint8_t>(ReadInt(f[5]));
  p.UtilizedTransformation = static_cast<std::uint16_t>(ReadInt(f[6]));
  p.PlateNumber = static_cast<std::uint8_t>(ReadInt(f[7]));
  p.ComputationIndicator = static_cast<std::uint8_t>(ReadInt(f[8]));
  p.HeightIndicator = static_cast<std::uint8_t>(ReadInt(f[9]));
  p.LatOrigin = ReadReal(f[10]) * 2.0;
  p.LonOrigin = ReadReal(f[11]) * 2.0;
  p.LatExtension = ReadReal(f[12]) * 2.0;
  p.LonExtension = ReadReal(f[13]) * 2.0;
  p.DX = ReadReal(f[14]) * 0.001;
  p.DY = ReadReal(f[15]) * 0.001;
  p.DZ = ReadReal(f[16]) * 0.001;
  p.R1 = ReadReal(f[17]) * 0.00002;
  p.R2 = ReadReal(f[18]) * 0.00002;
  p.R3 = ReadReal(f[19]) * 0.00002;
  p.DS = ReadReal(f[20]) * 0.00001;
  p.AddAs = ReadReal(f[21]) * 0.001;
  p.AddBs = ReadReal(f[22]) * 0.001;
  p.AddAt = ReadReal(f[23]) * 0.001;
  p.AddBt = ReadReal(f[24]) * 0.001;
  m_Transform.Has1021 = 1;
}

void CGPSParse_NMEA::GetQVRTCM1023(CString line) {
  // Field map: 1 to 3 are the system and shift flags, 4 to 10 the grid origin, spacing and mean
  // offsets, 11 onward sixteen residual triples, and 62 to 66 interpolation, quality and Mjd.
  std::vector<CString> f = CutFields(line, 70);
  Rtcm1023Grid& g = m_Transform.Grid1023;
  g.SystemId = static_cast<std::uint8_t>(ReadInt(f[1]));
  g.HorizontalShift = static_cast<std::uint8_t>(ReadInt(f[2]));
  g.VerticalShift = static_cast<std::uint8_t>(ReadInt(f[3]));
  g.LatOrigin = ReadReal(f[4]) * 0.5;
  g.LonOrigin = ReadReal(f[5]) * 0.5;
  g.LatSpacing = ReadReal(f[6]) * 0.5;
  g.LonSpacing = ReadReal(f[7]) * 0.5;
  g.MeanDLat = ReadReal(f[8]) * 0.001;
  g.MeanDLon = ReadReal(f[9]) * 0.001;
  g.MeanDH = ReadReal(f[10]) * 0.01;
  // The residuals carry RTCM's own resolution: 0.00003" for the angles.
  for (int i = 0; i < 16; ++i) {
    // Node i reads three consecutive fields starting at 11 + 3i: node 1 reads fields 14, 15 and
    // 16, and node 15 ends at field 58.
    g.DLat[i] = ReadReal(f[11 + 3 * i]) * 0.00003;
    g.DLon[i] = ReadReal(f[12 + 3 * i]) * 0.00003;
    g.DH[i] = ReadReal(f[13 + 3 * i]) * 0.001;
  }
  g.HorizontalInterpolation = static_cast<std::uint8_t>(ReadInt(f[62]));
  g.VerticalInterpolation = static_cast<std::uint8_t>(ReadInt(f[63]));
  g.HorizontalQuality = static_cast<std::uint8_t>(ReadInt(f[64]));
  g.VerticalQuality = static_cast<std::uint8_t>(ReadInt(f[65]));
  g.Mjd = static_cast<std::uint16_t>(ReadInt(f[66]));
  m_Transform.Has1023 = 1;
}

int CGPSParse_NMEA::GetBestPosType(CString positionType, CString timeStatus) {
  // A FREEWHEELING time status makes the code 0 whatever the position type is, and so does a type
  // text missing from the table. PSRDIFF and WAAS share code 17.
  if (timeStatus == u"FREEWHEELING") return 0;
  static const struct {
    const char16_t* text;
    int code;
  } kTypes[] = {{u"NONE", 0},         {u"FIXEDPOS", 1},     {u"FIXEDHEIGHT", 2},     {u"SINGLE", 16},
                {u"PSRDIFF", 17},     {u"WAAS", 17},        {u"OMNISTAR", 20},       {u"L1_FLOAT", 32},
                {u"IONOFREE_FLOAT", 33}, {u"NARROW_FLOAT", 34}, {u"L1_INT", 48},     {u"WIDE_INT", 49},
                {u"NARROW_INT", 50},  {u"OMNISTAR_HP", 64}, {u"OMNISTAR_XP", 65}};
  for (const auto& t : kTypes)
    if (positionType == t.text) return t.code;
  return 0;
}

void CGPSParse_NMEA::GetBestposa(CString line) {
  // Fields used: 4 time status, 5 GPS week, 6 seconds of week, 10 position type, 11 to 14 position
  // and height terms, 16 to 18 sigmas, 20 differential age, 22 and 23 satellite counts, and 27 the
  // extended status in hex.
  std::vector<CString> f = CutFields(line, 30);
  const unsigned short week = static_cast<unsigned short>(ReadInt(f[5]));
  const double seconds = ReadReal(f[6]);
  // The log carries GPS time; the record's date and time are UTC.
  m_BestPos.GPSWeek = week;
  m_BestPos.GPSSecond = seconds;
  GpsToUtcDateTime(week, seconds, m_BestPos.Date, m_BestPos.Time);
  m_BestPos.PositionType = GetBestPosType(f[10], f[4]);
  m_BestPos.Latitude = ReadReal(f[11]);
  m_BestPos.Longitude = ReadReal(f[12]);
  // Field 14 is added to the height in field 13, the same kind of sum GetGPGGA forms from its
  // fields 9 and 11.
  m_BestPos.Height = ReadReal(f[13]) + ReadReal(f[14]);
  m_BestPos.LatSigma = ReadReal(f[16]);
  m_BestPos.LonSigma = ReadReal(f[17]);
  m_BestPos.HeightSigma = ReadReal(f[18]);
  // The fraction is dropped: an age of 2.7 is kept as 2.0.
  m_BestPos.DiffAge = static_cast<float>(std::trunc(ReadReal(f[20])));
  m_BestPos.SatellitesTracked = ReadInt(f[22]);
  m_BestPos.SatellitesUsed = ReadInt(f[23]);
  // GetGPSData tests bit 0 of this value; when the bit is clear, it shows a NARROW_INT solution as
  // float.
  m_BestPos.ExtSolutionStatus = static_cast<int>(ReadHex(f[27]));
  m_BestPos.Valid = 1;
  m_BestPos.Age = 0;
  // After a BESTPOSA log, GetGPSData sums the satellites in view over the GSV blocks as separate
  // groups, until a GSV reader clears the flag.
  m_SeparateGsvGroups = 1;
}

void CGPSParse_NMEA::GetTrimble_PTNL(CString line) {
  std::vector<CString> f = CutFields(line, 11);
  if (f[1] != u"BPQ") return;
  // Latitude is ddmm.mmmm: "3030.5000" gives 30 + 30.5 / 60 = 30.5083 degrees. Longitude uses
  // three degree digits.
  double lat = ReadInt(f[4].Left(2)) + ReadReal(f[4].Mid(2)) / 60.0;
  if (f[5] == u"S") lat = -lat;
  double lon = ReadInt(f[6].Left(3)) + ReadReal(f[6].Mid(3)) / 60.0;
  if (f[7] == u"W") lon = -lon;
  m_PtnlBase.Latitude = lat;
  m_PtnlBase.Longitude = lon;
  // The first three characters of field 8 are skipped before the height is read.
  m_PtnlBase.Height = ReadReal(f[8].Mid(3));
  // Field 10 decides validity. Even when it is valid, GetGPSData ignores this base while a
  // reference station from GetQVRefStation is valid.
  m_PtnlBase.Valid = ReadInt(f[10]) != 0 ? 1 : 0;
  m_PtnlBase.Age = 0;
}

int CGPSParse_NMEA::GetPoseSensor(CString line) {
  std::vector<CString> f = CutFields(line, 16);
  // Fifteen fields in order: gyro x, y and z, then pitch, roll and rot, then two magnetic triples
  // and three further values.
  m_Sensor.GyroX = ReadReal(f[1]);
  m_Sensor.GyroY = ReadReal(f[2]);
  m_Sensor.GyroZ = ReadReal(f[3]);
  m_Sensor.Pitch = ReadReal(f[4]);
  m_Sensor.Roll = ReadReal(f[5]);
  m_Sensor.Rot = ReadReal(f[6]);
  m_Sensor.MagneticX = ReadReal(f[7]);
  m_Sensor.MagneticY = ReadReal(f[8]);
  m_Sensor.MagneticZ = ReadReal(f[9]);
  m_Sensor.Magnetic2X = ReadReal(f[10]);
  m_Sensor.Magnetic2Y = ReadReal(f[11]);
  m_Sensor.Magnetic2Z = ReadReal(f[12]);
  m_Sensor.Sensor13 = ReadReal(f[13]);
  m_Sensor.Sensor14 = ReadReal(f[14]);
  m_Sensor.Sensor15 = ReadReal(f[15]);
  // AgeStoredSentences drops the sensor after seven GGA epochs without a new sentence, sooner than
  // the other records.
  m_Sensor.Valid = 1;
  m_Sensor.Age = 0;
  return 1;
}
