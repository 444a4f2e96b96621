// A frame with an open data file for the refresh tests: points written
// through the file's own writer, read back with the sqlite3 shell, the grid
// system also as a PROJ string, the log read through iconv.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointData.h"
#include "shell/MainFrame.h"
#include "support/ViewRecorder.h"

namespace refreshtest {

// The frame with its command table reachable.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
  using CMainFrame::OnUpdateFrameCommand;
};

using uitest::ViewRecorder;

// WGS-84 with a Gauss-Krueger plane on the meridian (degrees), false
// easting 500 km, the scale given; and the same plane for PROJ.
CoordinateSystem_Parameter GaussSystem(double meridianDeg, double scale);
std::string GaussProj(double meridianDeg, double scale);

class RefreshFrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string DataFile() const { return (dir_ / "Survey.PD").string(); }
  // The sqlite3 shell's answer to a query on the data file, columns
  // separated by a space.
  std::string Sql(const std::string& query) const;
  std::string Dump() const;
  // The project log as UTF-8 (iconv from the ANSI code page).
  std::string LogText() const;
  // Writes a point, with its fix when one is given (its UTC time names
  // the row, so each fix needs its own); the point's ID.
  int AddPoint(PointData point, const GPSCoordinateData* fix = nullptr);
  // Makes the named table refuse updates of one row (an abort trigger).
  void FailUpdatesOf(const std::string& table, const std::string& condition) const;

  platform::testing::TempDir dir_;
  std::unique_ptr<CommandFrame> frame_;
  std::unique_ptr<ViewRecorder> view_;
};

}  // namespace refreshtest
