/*
 * Checks that the position, satellite, configuration and pose records start from fixed defaults,
 * and that copying them duplicates fixed-size blocks byte for byte while their CString members
 * become independent of the source. Each test sets a few fields deep inside nested blocks, copies
 * the record, then changes the source to show that the copy did not follow.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "satwire/GPSConfig.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"
#include "satwire/PoseSensorData.h"

// A default position record has no fix and the state text NONE, and every nested block is marked
// invalid or empty; local and UTC date and time are compared with each other, so only their
// agreement is required.
TEST(PositionRecord, DefaultsAreDefined) {
  CGPSPositionData d;
  EXPECT_EQ(d.Valid, 0);
  EXPECT_EQ(d.PosState, CString(_T("NONE")));
  EXPECT_EQ(d.PosType, 0);
  EXPECT_EQ(d.Base.Valid, 0);
  EXPECT_TRUE(d.Base.StationID.IsEmpty());
  EXPECT_EQ(d.LocalDate.Year, d.UTCDate.Year);
  EXPECT_EQ(d.LocalTime.Second, d.UTCTime.Second);
  EXPECT_EQ(d.GPSWeek, 0);
  EXPECT_EQ(d.Sensor.Valid, 0);
  EXPECT_EQ(d.Transform.Has1021, 0);
  EXPECT_EQ(d.Covariance.Valid, 0);
  EXPECT_EQ(d.QualityBlock.Count, 0);
}

// Fields are set at the far ends of arrays (DH[15], Reserved[7]) and inside a char buffer, so a
// block that was only partly copied would show up in memcmp.
TEST(PositionRecord, CopyCarriesPlainBlocksAndIndependentTexts) {
  CGPSPositionData a;
  a.PosState = _T("FIXED");
  a.Base.StationID = _T("0007");
  a.Sensor.Valid = 1;
  a.Sensor.Magnetic2Z = -12.5;
  a.Transform.Has1023 = 1;
  a.Transform.Grid1023.DH[15] = 0.042;
  std::strcpy(a.Transform.Params1021.SourceName, "ITRF2014");
  a.Covariance.Covzz = 3.25;
  a.QualityBlock.Reserved[7] = 0xAB;

  CGPSPositionData b(a);
  CGPSPositionData c;
  c = a;
  // The copy-constructed record and the assigned record are checked in the same way.
  for (const CGPSPositionData* copy : {&b, &c}) {
    EXPECT_EQ(std::memcmp(&copy->Sensor, &a.Sensor, sizeof(SensorRecord)), 0);
    EXPECT_EQ(std::memcmp(&copy->Transform, &a.Transform, sizeof(RtcmTransformBlock)), 0);
    EXPECT_EQ(std::memcmp(&copy->Covariance, &a.Covariance, sizeof(CovarianceBlock)), 0);
    EXPECT_EQ(copy->QualityBlock.Reserved[7], 0xAB);
    EXPECT_EQ(copy->PosState, CString(_T("FIXED")));
    EXPECT_EQ(copy->Base.StationID, CString(_T("0007")));
  }
  // Changing the source texts after copying must not reach either copy; this fails if the texts
  // share storage.
  a.PosState = _T("X");
  a.Base.StationID = _T("Y");
  EXPECT_EQ(b.PosState, CString(_T("FIXED")));
  EXPECT_EQ(c.Base.StationID, CString(_T("0007")));

  const CGPSPositionData& same = c;
  c = same;  // self-assignment leaves it whole
  EXPECT_EQ(c.PosState, CString(_T("FIXED")));
}

// The OR of Prn, Used, Elevation and Azimuth is 0 only when all four are 0, so one check covers
// each fresh entry.
TEST(SatelliteRecord, InitializeAndCopy) {
  CGPSSatelliteData s;
  for (const auto& g : s.Systems) {
    EXPECT_EQ(g.Count, 0);
    EXPECT_EQ(g.UsedCount, 0);
    for (const auto& e : g.Sat) EXPECT_EQ(e.Prn | e.Used | e.Elevation | e.Azimuth, 0);
  }
  s.Valid = 1;
  auto& bd = s.Systems[CGPSSatelliteData::BEIDOU];
  bd.Count = 12;
  bd.UsedCount = 9;
  bd.Sat[11].Prn = 214;
  bd.Sat[11].SNR3 = 41.5f;
  CGPSSatelliteData t(s);
  // The BEIDOU enumerator selects Systems[4], as these index-based reads of the copy show.
  EXPECT_EQ(t.Systems[4].Count, 12);
  EXPECT_EQ(t.Systems[4].UsedCount, 9);
  EXPECT_EQ(t.Systems[4].Sat[11].Prn, 214);
  EXPECT_FLOAT_EQ(t.Systems[4].Sat[11].SNR3, 41.5f);
  // Initialize clears Valid and the per-system counts of a copied record.
  t.Initialize();
  EXPECT_EQ(t.Valid, 0);
  EXPECT_EQ(t.Systems[4].Count, 0);
}

// Texts at several nesting depths, one of them non-ASCII, must survive later changes to the
// source; the UHF frequency checks a plain array carried by the same copy.
TEST(ConfigRecords, WorkingModeCopyIsIndependent) {
  Config_WorkingMode a;
  a.Static.PointName = _T("点A01");
  a.DataLink.Network.APN.Name = _T("cment");
  a.DataLink.ExtendSource.NtripPar.MountPoint = _T("RTCM32");
  a.Base.BaseSiteID = _T("B1");
  a.SBAS.Sat1Prn = _T("129");
  a.DataLink.UHF.FrequencyofChannel[7] = 417.05;
  Config_WorkingMode b = a;
  a.Static.PointName = _T("x");
  a.DataLink.Network.APN.Name = _T("x");
  a.DataLink.ExtendSource.NtripPar.MountPoint = _T("x");
  EXPECT_EQ(b.Static.PointName, CString(_T("点A01")));
  EXPECT_EQ(b.DataLink.Network.APN.Name, CString(_T("cment")));
  EXPECT_EQ(b.DataLink.ExtendSource.NtripPar.MountPoint, CString(_T("RTCM32")));
  EXPECT_EQ(b.Base.BaseSiteID, CString(_T("B1")));
  EXPECT_EQ(b.SBAS.Sat1Prn, CString(_T("129")));
  EXPECT_DOUBLE_EQ(b.DataLink.UHF.FrequencyofChannel[7], 417.05);
}

// A default pose record starts with TurnFlag 1 and PoleElevation 90, while the hour and the second
// yaw start at zero.
TEST(PoseSensor, Defaults) {
  PoseSensorData p;
  EXPECT_EQ(p.TurnFlag, 1);
  EXPECT_DOUBLE_EQ(p.PoleElevation, 90.0);
  EXPECT_EQ(p.Hour, 0);
  EXPECT_DOUBLE_EQ(p.Yaw2, 0.0);
}
