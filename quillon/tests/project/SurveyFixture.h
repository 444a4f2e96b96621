// A fresh device root and data file for each survey-database test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"

// Base fixture. SetUp points SUITE_DEVICE_ROOT at a new temporary directory and creates Proj/Data
// inside it, so device paths such as \Proj\Data\Proj.PD resolve there. Subclasses call
// SurveyTest::SetUp first.
class SurveyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final argument 1 overwrites any value left over in the environment.
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    std::filesystem::create_directories(root_.path() / "Proj" / "Data");
  }
  void TearDown() override { unsetenv("SUITE_DEVICE_ROOT"); }

 public:
  std::filesystem::path Host(const std::string& relative) const { return root_.path() / relative; }
  // The single quotes keep spaces in the path intact for the shell, but the path must not itself
  // contain a single quote.
  std::string Quoted(const std::string& relative) const { return "'" + Host(relative).string() + "'"; }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Runs a peer; a missing peer fails the test with its package name.
  std::string Peer(const std::string& program, const std::string& package, const std::string& args,
                   int* status) const {
    // A missing program only records a failure, and the command still runs. Redirecting with 2>&1
    // makes error text part of the returned string.
    EXPECT_TRUE(platform::testing::HaveProgram(program)) << program << " (package " << package << ") is missing";
    return platform::testing::RunCommand(program + " " + args + " 2>&1", status);
  }

  platform::testing::TempDir root_;
  // Records message boxes so tests can check Shown() and Texts().
  platform::testing::MessageBoxRecorder boxes_;
};

// A receiver fix with every stored field set.
inline GPSCoordinateData MakeFix(int second, double latitude = 30.5, double longitude = 114.25) {
  // The row key comes from GPSRowID over the UTC date and time, so fixes built with different
  // second values get different keys. The 0.35 fraction also exercises fractional seconds.
  GPSCoordinateData g;
  CGPSPositionData& p = g.Position;
  p.Valid = 1;
  p.UTCDate = {2014, 12, 5};
  p.UTCTime = {3, 12, second + 0.35};
  p.LocalDate = {2014, 12, 5};
  p.LocalTime = {11, 12, second + 0.35};
  p.Position = {latitude, longitude, 25.125};
  p.Undulation = -10.5;
  p.SatellitesLocked = 12;
  p.SatellitesTracked = 20;
  p.HRMS = 0.012;
  p.VRMS = 0.021;
  p.PDOP = 1.5;
  p.HDOP = 0.9;
  p.VDOP = 1.2;
  p.PosState = u"固定解";
  p.PosType = 4;
  p.PosDelay = 1;
  p.Velocity = 0.25f;
  p.Direction = 45.5f;
  p.Base.StationID = u"BASE'1";
  p.Base.BLH = {30.4, 114.2, 20.0};
  p.Base.DistancetoBase = 1234.5678;
  p.CompensationType = 2;
  p.Sensor.Pitch = 3.0;
  p.Sensor.Roll = 4.0;
  p.Sensor.Yaw = 123.25;
  p.Sensor.CorrectX = 0.01;
  p.Sensor.CorrectY = -0.02;
  p.Sensor.CorrectH = 0.03;
  g.ID = CPointManage::GPSRowID(p.UTCDate, p.UTCTime);
  g.Sub_Index = 1;
  g.Sub_Total = 1;
  g.RecordMode = 0;
  g.InstrumentID = u"SN-001";
  g.Antenna.MeasureMode = 1;
  g.Antenna.MeasureHeight = 1.8;
  g.Antenna.AntennaHeight = 1.8765;
  g.BaseChangeCorrect_Latitude = 1e-7;
  return g;
}

// gpsId defaults to empty, which is stored as '' in GPSID. The fixed coordinates make the
// statement text predictable.
inline PointData MakePoint(const CString& name, int type, const CString& gpsId = CString()) {
  PointData p;
  p.NAME = name;
  p.CODE = u"树";
  p.Latitude = 30.5;
  p.Longitude = 114.25;
  p.Altitude = 25.125;
  p.North = 3378000.1234;
  p.East = 524000.5678;
  p.Height = 35.625;
  p.CoordinateType = 1;
  p.PointType = type;
  p.GPSID = gpsId;
  return p;
}
