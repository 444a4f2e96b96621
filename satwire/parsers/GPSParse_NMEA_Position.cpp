// Position side of the NMEA parser: GGA, ZDA, GST and VTG readers, the ageing
// driven by GGA, and the assembly of the position record.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "parsers/ParseSupport.h"
#include "satwire/GPSParse_NMEA.h"

using namespace satwire;

namespace {

void ReadTime(const CString& field, TimeData& t) { ReadTimeField(field, t.Hour, t.Minute, t.Second); }

int SecondsOfDay(const TimeData& t) { return static_cast<int>(t.Hour * 3600 + t.Minute * 60 + t.Second); }

// Difference a - b of two times of day, taken across midnight the short way.
int DayDifference(int a, int b) {
  int d = (a - b) % 86400;
  if (d > 43200) d -= 86400;
  if (d <= -43200) d += 86400;
  return d;
}

// Metres per second in a knot.
constexpr double kKnot = 1852.0 / 3600.0;
// A date is carried from the fix before only across a gap shorter than
// this (seconds): any longer, and the receiver may have been silent for a
// day as well.
constexpr int kCarryDateSeconds = 600;

}  // namespace

void CGPSParse_NMEA::GetGPGGA(CString line) {
  std::vector<CString> f = CutFields(line, 18);
  ReadTime(f[1], m_GGA.Time);
  TimeData named;
  m_GgaTimeKnown = ReadTimeOfDay(f[1], named) ? 1 : 0;
  m_GGA.Quality = ReadInt(f[6]);

  m_GGA.Latitude = f[2].GetLength() < 3 ? 0.0 : ReadDegreesMinutes(f[2], 2);
  m_GGA.LatHemisphere = static_cast<char>(f[3].IsEmpty() ? 0 : f[3][0]);
  if (m_GGA.LatHemisphere == 'S') m_GGA.Latitude = -m_GGA.Latitude;
  m_GGA.Longitude = f[4].GetLength() < 4 ? 0.0 : ReadDegreesMinutes(f[4], 3);
  m_GGA.LonHemisphere = static_cast<char>(f[5].IsEmpty() ? 0 : f[5][0]);
  if (m_GGA.LonHemisphere == 'W') m_GGA.Longitude = -m_GGA.Longitude;

  m_GGA.Undulation = static_cast<float>(ReadReal(f[11]));
  m_GGA.Height = ReadReal(f[9]) + static_cast<double>(m_GGA.Undulation);
  m_GGA.SatellitesUsed = ReadInt(f[7]);
  m_GGA.HDOP = static_cast<float>(ReadReal(f[8]));
  m_GGA.StationID = BeforeStar(f[14]);
  m_GGA.DiffAge = ReadInt(f[13]);
  m_GGA.Valid = 1;
  m_GGA.Age = 0;
  // A VTG read since the epoch began is this fix's.
  if (m_VTG.Valid && m_VtgPending) {
    m_VtgEpoch = m_GGA.Time;
    m_VtgPending = 0;
  }

  AgeStoredSentences();
}

// The GGA sentence is the epoch clock: everything that is not refreshed is
// dropped after a fixed number of epochs.
void CGPSParse_NMEA::AgeStoredSentences() {
  for (GSVData* b : {&m_GPGSV, &m_GLGSV, &m_BDGSV, &m_SBASGSV}) {
    if (++b->Age > 9) {
      b->Valid = 0;
      b->Age = 0;
      b->TotalSentences = 0;
      b->LastSentence = 0;
    }
  }
  for (GSAData* g : {&m_GPGSA, &m_GNGSA, &m_BDGSA})
    if (++g->Age > 9) g->Valid = 0;
  if (++m_ZDA.Age > 9) m_ZDA.Valid = 0;
  if (++m_RMC.Age > 9) m_RMC.Valid = 0;
  if (++m_GPGST.Age > 9) m_GPGST.Valid = 0;
  if (++m_GNGST.Age > 9) m_GNGST.Valid = 0;
  if (++m_Sensor.Age > 6) m_Sensor.Valid = 0;
  if (++m_Covariance.Age > 9) m_Covariance.Valid = 0;
}

void CGPSParse_NMEA::GetGPZDA(CString line) {
  std::vector<CString> f = CutFields(line, 9);
  ReadTime(f[1], m_ZDA.Time);
  m_ZDA.Date.Day = ReadInt(f[2]);
  m_ZDA.Date.Month = ReadInt(f[3]);
  m_ZDA.Date.Year = ReadInt(f[4]);
  m_ZDA.Valid = 1;
  m_ZDA.Age = 0;
}

// RMC field map: 1 time, 2 status (A valid, V no fix), 3-6 position,
// 7 speed, 8 course, 9 date ddmmyy. What dates a fix is kept, with the
// speed and course of its second (-1 when the fields are empty), and only
// from an RMC the receiver vouches for (status A) that names a real day: a
// receiver without a fix may send a clock it has not set yet (1980-01-05,
// say), and only with a time of day to carry the date from. Such an RMC
// leaves the last good one in place, which keeps dating the fixes after it
// until it ages out as ZDA does.
void CGPSParse_NMEA::GetGPRMC(CString line) {
  std::vector<CString> f = CutFields(BeforeStar(line), 10);
  DateData date;
  TimeData time;
  if (f[2] != u"A" || !ReadRmcDate(f[9], date) || !ReadTimeOfDay(f[1], time)) return;
  m_RMC.Time = time;
  m_RMC.Status = 'A';
  m_RMC.Date = date;
  m_RMC.Speed = f[7].IsEmpty() ? -1.0f : static_cast<float>(ReadReal(f[7]));
  m_RMC.Course = f[8].IsEmpty() ? -1.0f : static_cast<float>(ReadReal(f[8]));
  m_RMC.Valid = 1;
  m_RMC.Age = 0;
}

static void ReadGst(const CString& line, GSTData& gst) {
  // The checksum is not a field: a sentence with empty error fields has none.
  std::vector<CString> f = CutFields(BeforeStar(line), 9);
  ReadTimeField(f[1], gst.Time.Hour, gst.Time.Minute, gst.Time.Second);
  if (f[6].IsEmpty() && f[7].IsEmpty() && f[8].IsEmpty()) return;
  gst.RMS = static_cast<float>(ReadReal(f[2]));
  gst.SemiMajor = static_cast<float>(ReadReal(f[3]));
  gst.SemiMinor = static_cast<float>(ReadReal(f[4]));
  gst.Orientation = static_cast<float>(ReadReal(f[5]));
  gst.LatError = static_cast<float>(ReadReal(f[6]));
  gst.LonError = static_cast<float>(ReadReal(f[7]));
  gst.AltError = static_cast<float>(ReadReal(f[8]));
  gst.Valid = 1;
  gst.Age = 0;
}

void CGPSParse_NMEA::GetGPGST(CString line) { ReadGst(line, m_GPGST); }

void CGPSParse_NMEA::GetGNGST(CString line) { ReadGst(line, m_GNGST); }

void CGPSParse_NMEA::GetGPVTG(CString line) {
  std::vector<CString> f = CutFields(line, 10);
  m_VTG.TrueCourse = static_cast<float>(ReadReal(f[1]));
  m_VTG.MagneticCourse = static_cast<float>(ReadReal(f[3]));
  m_VTG.SpeedKnots = static_cast<float>(ReadReal(f[5]));
  m_VTG.SpeedKmh = static_cast<float>(ReadReal(f[7]));
  m_VTG.Valid = 1;
  m_VTG.Age = 0;
  // Its epoch: the next GGA's when a sentence of a new second came since
  // the last GGA (or no GGA came yet), else the last GGA's (a receiver that
  // sends VTG after its GGA).
  m_VtgPending = !m_GGA.Valid || (m_LastTimedValid && !SameTimeOfDay(m_LastTimed, m_GGA.Time)) ? 1 : 0;
  if (!m_VtgPending) m_VtgEpoch = m_GGA.Time;
}

int CGPSParse_NMEA::GetDateOfFix(const TimeData& fixTime, DateData& date) const {
  if (!m_RMC.Valid || m_RMC.Status != 'A' || m_RMC.Date.Year == 0 || !SameTimeOfDay(m_RMC.Time, fixTime)) return 0;
  date = m_RMC.Date;
  return 1;
}

int CGPSParse_NMEA::GetGPSData(CGPSPositionData& data, int mode) {
  // The caller's record holds the fix before this one, if any: the day a
  // fix that nothing else dates is carried from.
  const DateData previousDate = data.UTCDate;
  const TimeData previousTime = data.UTCTime;
  data.Valid = 1;

  for (const GSAData* g : {&m_GPGSA, &m_GNGSA, &m_BDGSA}) {
    if (!g->Valid) continue;
    data.PDOP = g->PDOP;
    data.HDOP = g->HDOP;
    data.VDOP = g->VDOP;
  }

  // Satellites in view: only blocks that are still current count.
  auto inView = [](const GSVData& b) { return b.Valid ? b.InView : 0; };
  if (m_SeparateGsvGroups == 1)
    data.SatellitesTracked = inView(m_GPGSV) + inView(m_GLGSV) + inView(m_BDGSV);
  else
    data.SatellitesTracked = inView(m_GPGSV);

  if (m_BestPos.Valid) {
    data.Position.B = m_BestPos.Latitude;
    data.Position.L = m_BestPos.Longitude;
    data.Position.H = m_BestPos.Height;
    data.UTCDate = m_BestPos.Date;
    data.UTCTime = m_BestPos.Time;
    data.HRMS = std::sqrt(m_BestPos.LatSigma * m_BestPos.LatSigma + m_BestPos.LonSigma * m_BestPos.LonSigma);
    data.VRMS = m_BestPos.HeightSigma;
    data.PosState = NovatelSolnStatus(m_BestPos.PositionType);
    data.PosType = NovatelPosType(m_BestPos.PositionType);
    WholeSeconds(m_BestPos.DiffAge, data.PosDelay);
    data.SatellitesTracked = m_BestPos.SatellitesTracked;
    data.SatellitesLocked = m_BestPos.SatellitesUsed;
  } else if (m_GGA.Valid) {
    data.SatellitesLocked = m_GGA.SatellitesUsed;
    data.UTCTime = m_GGA.Time;
    data.Position.B = m_GGA.Latitude;
    data.Position.L = m_GGA.Longitude;
    data.Position.H = m_GGA.Height;
    data.HDOP = m_GGA.HDOP;
    data.PosDelay = m_GGA.DiffAge;
    data.Undulation = m_GGA.Undulation;
    ApplyGgaQuality(m_GGA.Quality, data, true);
  }

  // An integer solution the receiver has not verified is shown as float.
  if (mode == 1 && m_BestPos.Valid && data.PosType == 4 && m_BestPos.PositionType == 50 &&
      (m_BestPos.ExtSolutionStatus & 1) == 0) {
    data.PosType = 5;
    data.PosState = u"浮点解";
  }

  if (data.SatellitesTracked < data.SatellitesLocked) data.SatellitesTracked = data.SatellitesLocked;

  // A fix keeps its own time: ZDA may come after GGA in the receiver's cycle
  // and then holds the previous second. ZDA gives only the date. A
  // "#BESTPOSA" position carries its own date and time.
  if (m_ZDA.Valid && !m_BestPos.Valid) {
    if (m_GGA.Valid) {
      data.UTCDate = FixDateFromZda(m_ZDA.Date, m_ZDA.Time, m_GGA.Time);
    } else {
      data.UTCDate = m_ZDA.Date;
      data.UTCTime = m_ZDA.Time;
    }
  }

  // Without ZDA the date comes from the latest good RMC (the fix's own
  // second's when it has come, read ahead by Process): many receivers stamp
  // RMC with the second before their GGA, and a receiver's RMC may reach the
  // port in a read after its GGA was handed over, so the one at hand is
  // often of an earlier second. Its date is carried to the fix's time of day
  // as ZDA's is: an RMC of 23:59:59 dates a fix of 00:00:00 with the next
  // day. An RMC more than 10 seconds from the fix (the bound ZDA is held to
  // below), or a GGA whose time field was empty, is no neighbour to carry
  // from.
  bool dated = m_ZDA.Valid || m_BestPos.Valid;
  if (!dated && m_GGA.Valid && m_RMC.Valid && m_RMC.Status == 'A' && m_RMC.Date.Year != 0 &&
      std::abs(DayDifference(SecondsOfDay(m_RMC.Time), SecondsOfDay(m_GGA.Time))) <= 10) {
    data.UTCDate = FixDateFromZda(m_RMC.Date, m_RMC.Time, m_GGA.Time);
    dated = true;
  }
  // Nothing of its own dates the fix: it takes the day of the fix before,
  // carried across midnight as the RMC's is, when that fix was dated and
  // lies close before it; otherwise it is undated rather than given a day
  // that may be the one before.
  if (!dated && m_GGA.Valid) {
    const bool near = previousDate.Year != 0 && m_GgaTimeKnown &&
                      std::abs(DayDifference(SecondsOfDay(m_GGA.Time), SecondsOfDay(previousTime))) <= kCarryDateSeconds;
    data.UTCDate = near ? FixDateFromZda(previousDate, previousTime, m_GGA.Time) : DateData{};
  }

  // Staleness, compared as times of day across midnight.
  const int z = m_ZDA.Valid ? SecondsOfDay(m_ZDA.Time) : 0;
  const int g = SecondsOfDay(m_GGA.Time);
  const int b = SecondsOfDay(m_BestPos.Time);
  if (m_ZDA.Valid && DayDifference(z, g) > 10) m_GGA.Valid = 0;
  const int latest = (m_ZDA.Valid && DayDifference(z, g) > 0) ? z : g;
  if (DayDifference(latest, b) > 10) m_BestPos.Valid = 0;

  for (GSTData* gst : {&m_GPGST, &m_GNGST}) {
    if (!gst->Valid) continue;
    data.HRMS = std::sqrt(static_cast<double>(gst->LatError) * gst->LatError +
                          static_cast<double>(gst->LonError) * gst->LonError);
    data.VRMS = gst->AltError;
    gst->Valid = 0;  // each GST sentence is handed out once
  }

  // Speed and course only of the fix's own epoch: its VTG, else the RMC of
  // its second. The record keeps the caller's values otherwise.
  if (m_VTG.Valid && !m_VtgPending && SameTimeOfDay(m_VtgEpoch, data.UTCTime)) {
    data.Direction = std::fabs(m_VTG.TrueCourse) > 1e-6 ? m_VTG.TrueCourse : m_VTG.MagneticCourse;
    float metresPerHour = m_VTG.SpeedKmh * 1000.0f;
    data.Velocity = metresPerHour / 3600.0f;
  } else if (m_GGA.Valid && !m_BestPos.Valid && m_RMC.Valid && m_RMC.Speed >= 0.0f &&
             SameTimeOfDay(m_RMC.Time, data.UTCTime)) {
    data.Velocity = static_cast<float>(m_RMC.Speed * kKnot);
    data.Direction = m_RMC.Course >= 0.0f ? m_RMC.Course : 0.0f;
  }

  if (m_RefStation.Valid) {
    if (std::fabs(m_RefStation.Latitude) > 1e-6) {
      data.Base.Valid = 1;
      data.Base.StationID = m_RefStation.StationID;
      data.Base.BLH.B = m_RefStation.Latitude;
      data.Base.BLH.L = m_RefStation.Longitude;
      data.Base.BLH.H = m_RefStation.Height;
    }
  } else if (m_PtnlBase.Valid && std::fabs(m_PtnlBase.Latitude) > 1e-6) {
    data.Base.Valid = 1;
    data.Base.StationID.Empty();
    data.Base.BLH.B = m_PtnlBase.Latitude;
    data.Base.BLH.L = m_PtnlBase.Longitude;
    data.Base.BLH.H = m_PtnlBase.Height;
  }

  data.Sensor = m_Sensor;

  if (m_Transform.Has1021) {
    data.Transform.Has1021 = m_Transform.Has1021;
    data.Transform.Params1021 = m_Transform.Params1021;
  }
  if (m_Transform.Has1023) {
    data.Transform.Has1023 = m_Transform.Has1023;
    data.Transform.Grid1023 = m_Transform.Grid1023;
  }

  if (m_Covariance.Valid) data.Covariance = m_Covariance;

  return (m_GGA.Valid || m_BestPos.Valid) ? 1 : 0;
}
