// What the localisation tests share: a frame with a project ("Site") on a
// Krassovsky Gauss-Krueger grid (central meridian 117 E, false easting
// 500 km), control pairs made by PROJ's cct from known parameters, and the
// peers (cct, cs2cs, numpy, xmllint, tidy) that check the results.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cartwell/CoordinateCalculate.h"
#include "shell/MainFrame.h"

namespace loctest {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcSec = kDeg / 3600.0;

// The project's system before localisation.
CoordinateSystem_Parameter SiteSystem();

// The known parameters fixture pairs are made with.
struct Truth {
  CoordinateSystem_SevenParameter Seven;  // Use 0: no datum step
  // Similarity on the grid (north, east): rotation (rad), scale, shifts.
  bool Plane = false;
  double Rotation = 0.0, Scale = 1.0, ShiftNorth = 0.0, ShiftEast = 0.0;
  // Known height = grid height + a + b north_km + c east_km.
  bool Height = false;
  double A = 0.0, BNorth = 0.0, CEast = 0.0;
};

// The cct pipeline from WGS 84 (lon lat h) to the local (east north h).
std::string Pipeline(const Truth& truth);

struct Control {
  double lat = 0, lon = 0, H = 0;  // WGS 84, degrees, metres
  double x = 0, y = 0, h = 0;      // local north, east, height
};

// n WGS 84 points over about 40 km and their local coordinates by cct;
// noise (metres, seeded) is added to x, y and h when given.
std::vector<Control> Synthesise(const Truth& truth, int n, unsigned seed, double noise = 0.0);

// A pair record: local texts "%.10f", packed B and L with 12 decimals of
// seconds, "%.10f" H.
ControlCoordinateLibraryData Pair(const Control& c, const CString& name, int useH = 1, int useV = 1);

// Rows of numbers a peer prints for the input lines.
std::vector<std::vector<double>> RunPeer(const std::string& command, const std::vector<std::string>& lines);
// Rows of numbers a Python 3 script (numpy, html5lib) prints.
std::vector<std::vector<double>> RunPython(const std::string& script);
std::string RunPythonText(const std::string& script);
std::string Num(double v);
// Fails the test when the program is missing.
bool RequirePeer(const std::string& name);

// The text of a dialog's control.
CString Text(CWnd* dialog, int id);

// The file the stand-in document viewer appends each opened path to.
std::filesystem::path OpenedDocuments();

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// A frame with the project "Site" open under its own device folder and the
// site system in the frame's coordinate-system object (plain, saved).
class LocalisationFrame : public ::testing::Test {
 protected:
  explicit LocalisationFrame(const char* folder) : folder_(folder) {}
  void SetUp() override;

  // Host paths of the project folder and its Config and Data folders.
  std::filesystem::path Project(const std::string& name = "") const { return dir_ / "Site" / name; }
  std::filesystem::path Config(const std::string& name) const { return Project("Config") / name; }
  CString Device(const std::string& relative) const;
  // Writes "ConvertPoint.CP" with these pairs.
  void StorePairs(const std::vector<ControlCoordinateLibraryData>& pairs);
  void StoreOptions(const CoordinateSystem_ConvertCalculateParameter& option);

  CMainFrame frame_;
  std::filesystem::path dir_;
  std::string folder_;
};

}  // namespace loctest
