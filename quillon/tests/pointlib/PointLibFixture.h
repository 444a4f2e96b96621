// What the point library tests share: a frame on a Gauss-Krueger grid
// (WGS 84, central meridian 114 E) with a project's folders and its data
// file open, text fixtures, and the peers that read the results back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/MainFrame.h"

namespace pltest {

// PROJ's definition of the fixture's grid.
extern const char* const kGrid;

class PointLibFrame : public ::testing::Test {
 protected:
  explicit PointLibFrame(const char* folder) : folder_(folder) {}
  void SetUp() override;
  void TearDown() override;

  // A file in the project folder: written with these bytes; its device path.
  CString Write(const std::string& name, const std::string& bytes);
  CString Device(const std::string& name) const;
  std::filesystem::path Host(const std::string& name) const { return dir_ / name; }
  // The rows of an SQL query on the data file through the sqlite3 shell,
  // fields joined by "|", one row a line.
  std::string Sql(const std::string& query) const;
  std::string Sql(const std::filesystem::path& file, const std::string& query) const;

  CMainFrame frame_;
  std::filesystem::path dir_;
  std::string folder_;
};

// Plane coordinates (north, east) of a geodetic point by cs2cs.
void GridOf(double lat, double lon, double& north, double& east);

// The whitespace- or "|"-separated numbers of a text.
std::vector<double> Numbers(const std::string& text);

}  // namespace pltest
