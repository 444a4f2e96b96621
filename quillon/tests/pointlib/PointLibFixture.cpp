/*
 * Sets up each point library test in a fresh device folder. SetUp wipes and recreates the folder,
 * gives the frame a transverse Mercator system matching kGrid, points the project at the folder
 * and creates its data file; TearDown closes that file. Device and Write turn names into backslash
 * device paths, Sql reads the data file back through the sqlite3 shell, and GridOf gets reference
 * grid values from cs2cs, which Numbers parses.
 */
#include "PointLibFixture.h"

#include <fstream>
#include <sstream>

#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "support/UiHarness.h"

namespace pltest {

// Same values as the frame's system in SetUp: central meridian 114, false easting 500000, scale 1.
const char* const kGrid = "+proj=tmerc +lon_0=114 +k=1 +x_0=500000 +y_0=0 +ellps=WGS84";

void PointLibFrame::SetUp() {
  uitest::EnsureApp();
  dir_ = uitest::DeviceRoot() / folder_;
  // Removing the folder first means no test sees files left by an earlier run.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame_.ApplyCoordinateSystemParameter(cs);
  ASSERT_TRUE(frame_.m_Project.SetFolders(CString::FromUtf8("\\" + folder_ + "\\")));
  ASSERT_TRUE(frame_.m_PointManage.Create(Device("Data\\Proj.PD"), nullptr));
}

void PointLibFrame::TearDown() { frame_.m_PointManage.Close(); }

CString PointLibFrame::Device(const std::string& name) const {
  // For example, folder_ "pl" and name "Data\\Proj.PD" give "\\pl\\Data\\Proj.PD".
  return CString::FromUtf8("\\" + folder_ + "\\" + name);
}

CString PointLibFrame::Write(const std::string& name, const std::string& bytes) {
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
  return Device(name);
}

std::string PointLibFrame::Sql(const std::string& query) const { return Sql(dir_ / "Data" / "Proj.PD", query); }

std::string PointLibFrame::Sql(const std::filesystem::path& file, const std::string& query) const {
  EXPECT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell is missing";
  return platform::testing::RunCommand("sqlite3 '" + file.string() + "' \"" + query + "\"");
}

void GridOf(double lat, double lon, double& north, double& east) {
  EXPECT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing";
  std::ostringstream cmd;
  cmd.precision(15);
  // cs2cs takes longitude before latitude and prints easting before northing, hence the order here
  // and below. Precision 15 keeps the input from being rounded.
  cmd << "echo " << lon << " " << lat << " 0 | cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to " << kGrid;
  const std::vector<double> v = Numbers(platform::testing::RunCommand(cmd.str()));
  // With fewer than two numbers the assertion returns at once, leaving north and east unchanged.
  ASSERT_GE(v.size(), 2u);
  east = v[0];
  north = v[1];
}

std::vector<double> Numbers(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == '|' || c == ',') c = ' ';
  std::vector<double> v;
  std::istringstream in(t);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    // Only whole words count: "12.5" is kept, while "12.5m" and a lone "-" are skipped.
    if (end && *end == 0) v.push_back(d);
  }
  return v;
}

}  // namespace pltest
