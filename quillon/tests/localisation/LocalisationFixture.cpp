#include "LocalisationFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "common/AngleText.h"
#include "coordsys/ConvertControlLibrary.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "support/UiHarness.h"

namespace loctest {

CoordinateSystem_Parameter SiteSystem() {
  CoordinateSystem_Parameter cs;
  cs.Name = u"site";
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"Krassovsky", 6378245.0, 298.3};
  cs.ProjectPar.Type = 0;
  // Central meridian, scale 1 and false easting 500000 must match the tmerc step in Pipeline, or
  // the pairs will not fit this system.
  cs.ProjectPar.CentralMeridian = 117.0 * kDeg;
  cs.ProjectPar.TK = 1.0;
  cs.ProjectPar.Ty = 500000.0;
  return cs;
}

std::string Num(double v) {
  char b[64];
  // %.17g prints enough digits to round-trip a double, so cct gets exactly the value given; for
  // example, 0.1 becomes 0.10000000000000001.
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

std::string Pipeline(const Truth& t) {
  std::string s = "+proj=pipeline";
  if (t.Seven.Use) {
    const CoordinateSystem_SevenParameter& p = t.Seven;
    s += " +step +proj=cart +ellps=WGS84";
    // Mode 1 chains exact rotations, dividing the radian angles by kArcSec because helmert takes
    // arcseconds, and passes K times 1e6 as parts per million.
    if (p.Mode == 1) {
      // R = R1(RX) R2(RY) R3(RZ), each rotation exact, RZ first.
      s += " +step +proj=helmert +rz=" + Num(p.RZ / kArcSec) + " +exact +convention=coordinate_frame" +
           " +step +proj=helmert +ry=" + Num(p.RY / kArcSec) + " +exact +convention=coordinate_frame" +
           " +step +proj=helmert +rx=" + Num(p.RX / kArcSec) + " +exact +convention=coordinate_frame" +
           " +step +proj=helmert +x=" + Num(p.DX) + " +y=" + Num(p.DY) + " +z=" + Num(p.DZ) +
           " +s=" + Num(p.K * 1e6) + " +convention=coordinate_frame";
    } else {
      // Other modes use the linearised small-angle matrix, with scale 1+K on the diagonal and
      // rotations entered in radians.
      const double k = 1.0 + p.K;
      s += " +step +proj=affine +xoff=" + Num(p.DX) + " +yoff=" + Num(p.DY) + " +zoff=" + Num(p.DZ) +
           " +s11=" + Num(k) + " +s12=" + Num(p.RZ) + " +s13=" + Num(-p.RY) + " +s21=" + Num(-p.RZ) +
           " +s22=" + Num(k) + " +s23=" + Num(p.RX) + " +s31=" + Num(p.RY) + " +s32=" + Num(-p.RX) +
           " +s33=" + Num(k);
    }
    // The datum step ends in Cartesian coordinates on the local ellipsoid, so they are turned back
    // into geodetic ones before projecting. Without Seven.Use, the WGS 84 lon/lat go straight into
    // tmerc.
    s += " +step +inv +proj=cart +a=6378245 +rf=298.3";
  }
  s += " +step +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +a=6378245 +rf=298.3";
  if (t.Plane) {
    // (east, north) -> scale and rotate about the origin, then shift.
    const double c = t.Scale * std::cos(t.Rotation), n = t.Scale * std::sin(t.Rotation);
    // With x as east, the affine gives east' = ShiftEast + c·E + n·N and north' = ShiftNorth − n·E
    // + c·N. Rotation 0 and scale 1 reduce this to a pure shift.
    s += " +step +proj=affine +xoff=" + Num(t.ShiftEast) + " +yoff=" + Num(t.ShiftNorth) + " +s11=" + Num(c) +
         " +s12=" + Num(n) + " +s21=" + Num(-n) + " +s22=" + Num(c);
  }
  if (t.Height)
    s += " +step +proj=affine +zoff=" + Num(t.A) + " +s31=" + Num(t.CEast * 1e-3) + " +s32=" + Num(t.BNorth * 1e-3);
  return s;
}

std::vector<std::vector<double>> RunPeer(const std::string& command, const std::vector<std::string>& lines) {
  platform::testing::TempDir dir;
  const auto in = dir / "in.txt";
  {
    std::ofstream f(in);
    for (const auto& l : lines) f << l << '\n';
  }
  // The peer reads the temporary file on stdin. The single quotes cover spaces in the path but not
  // quotes inside it.
  std::istringstream out(platform::testing::RunCommand(command + " < '" + in.string() + "'"));
  std::vector<std::vector<double>> rows;
  for (std::string line; std::getline(out, line);) {
    std::istringstream words(line);
    std::vector<double> row;
    for (std::string w; words >> w;) {
      char* end = nullptr;
      const double v = std::strtod(w.c_str(), &end);
      // A token is kept only if strtod consumes all of it. Lines with no number are dropped, so
      // rows can fall out of line with the inputs if a peer prints text.
      if (end && *end == 0) row.push_back(v);
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

std::string RunPythonText(const std::string& script) {
  platform::testing::TempDir dir;
  const auto py = dir / "s.py";
  WriteBytes(py, script);
  // Debian's interpreter carries numpy and html5lib; run away from the checkout.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  return platform::testing::RunCommand("cd '" + dir.path().string() + "' && " + python + " '" + py.string() + "'");
}

std::vector<std::vector<double>> RunPython(const std::string& script) {
  platform::testing::TempDir dir;
  const auto py = dir / "s.py";
  WriteBytes(py, script);
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  return RunPeer("cd '" + dir.path().string() + "' && " + python + " '" + py.string() + "'", {});
}

bool RequirePeer(const std::string& name) {
  const bool have = platform::testing::HaveProgram(name);
  // EXPECT rather than ASSERT records the failure and still returns false, so the caller can
  // return early.
  EXPECT_TRUE(have) << "peer program '" << name << "' is missing: run scripts/install-deps.sh";
  return have;
}

std::vector<Control> Synthesise(const Truth& truth, int n, unsigned seed, double noise) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(36.0, 36.35), lon(116.8, 117.25), H(20.0, 300.0);
  // A normal distribution needs a positive sigma, so 1 is used when noise is zero; it is then
  // never drawn.
  std::normal_distribution<double> e(0.0, noise > 0 ? noise : 1.0);
  std::vector<Control> v;
  std::vector<std::string> in;
  for (int i = 0; i < n; ++i) {
    Control c;
    c.lat = lat(gen);
    c.lon = lon(gen);
    c.H = H(gen);
    v.push_back(c);
    // cct takes lon lat h t per line, and "-d 10" prints ten decimals.
    in.push_back(Num(c.lon) + " " + Num(c.lat) + " " + Num(c.H) + " 0");
  }
  const auto out = RunPeer("cct -d 10 " + Pipeline(truth), in);
  EXPECT_EQ(out.size(), v.size()) << Pipeline(truth);
  // Noise is drawn only after every point has been placed, so a given seed gives the same points
  // with or without noise.
  for (size_t i = 0; i < v.size() && i < out.size(); ++i) {
    // cct prints east, north, height, so east goes to y and north to x.
    v[i].y = out[i][0] + (noise > 0 ? e(gen) : 0.0);
    v[i].x = out[i][1] + (noise > 0 ? e(gen) : 0.0);
    v[i].h = out[i][2] + (noise > 0 ? e(gen) : 0.0);
  }
  return v;
}

ControlCoordinateLibraryData Pair(const Control& c, const CString& name, int useH, int useV) {
  ControlCoordinateLibraryData d;
  d.Name = name;
  d.North.Format(u"%.10f", c.x);
  d.East.Format(u"%.10f", c.y);
  d.Height.Format(u"%.10f", c.h);
  d.Latitude = AngleToString(c.lat, ANGLE_FORMAT_PACKED_DMS, 12);
  d.Longitude = AngleToString(c.lon, ANGLE_FORMAT_PACKED_DMS, 12);
  d.Altitude.Format(u"%.10f", c.H);
  d.UseH = useH;
  d.UseV = useV;
  return d;
}

CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::filesystem::path OpenedDocuments() { return uitest::DeviceRoot() / "loc_bin" / "opened.txt"; }

void LocalisationFrame::SetUp() {
  uitest::EnsureApp();
  // Documents the program opens go to a stand-in viewer that notes them.
  static const bool viewer = [] {
    const std::filesystem::path bin = uitest::DeviceRoot() / "loc_bin";
    WriteBytes(bin / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + OpenedDocuments().string() + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    return true;
  }();
  (void)viewer;
  dir_ = uitest::DeviceRoot() / folder_;
  // Removing the folder first means each test starts without files from an earlier run.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  ProjectInfo info;
  info.Name = u"Site";
  ASSERT_TRUE(frame_.m_Project.Create(Device(""), info));
  frame_.m_CoordinateSystem.SetCoordinateSystemPar(SiteSystem());
  frame_.m_CoordinateSystem.SetFileName(Device("Site\\Site.SP"));
  ASSERT_TRUE(frame_.m_CoordinateSystem.Save());
  frame_.ApplyCoordinateSystemParameter(SiteSystem());
}

CString LocalisationFrame::Device(const std::string& relative) const {
  // Device("a\\b") gives "\\folder\\a\\b", and an empty argument gives "\\folder".
  return CString::FromUtf8("\\" + folder_ + (relative.empty() ? "" : "\\" + relative));
}

void LocalisationFrame::StorePairs(const std::vector<ControlCoordinateLibraryData>& pairs) {
  CConvertControlLibrary library;
  for (const auto& p : pairs) library.m_ControlList.Add(p);
  // WriteControlFile is expected to return 1 on success.
  ASSERT_EQ(library.WriteControlFile(Device("Site\\Config\\ConvertPoint.CP")), 1);
}

void LocalisationFrame::StoreOptions(const CoordinateSystem_ConvertCalculateParameter& option) {
  CConvertControlLibrary library;
  library.m_strPath = Device("Site\\Config");
  library.SetConvertCalculatePar(option);
}

}  // namespace loctest
