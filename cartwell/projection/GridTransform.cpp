/*
 * Converts between geodetic coordinates and the Stereo 70 and Stereo 30 plane grids, with normal
 * heights, using three binary grid files opened from one folder. A forward zone conversion runs
 * the GRS80 oblique stereographic projection, then a four-parameter Helmert step, then adds a
 * shift read by bicubic interpolation from the zone's grid. The inverse subtracts the shift,
 * applies the backward Helmert set and runs the inverse projection. Heights add or subtract a
 * value read the same way from the quasigeoid grid. Each object opens its own file handles when
 * built and closes them when destroyed.
 */
#include "cartwell/GridTransform.h"

#include <cmath>
#include <cstring>

#include "platform/DevicePath.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80InvF = 298.257222101;

// Stereo 70 constants of the oblique stereographic projection.
constexpr double kLat0Deg = 46.0;
constexpr double kLon0Deg = 25.0;
constexpr double kK0 = 0.99975;
// Added to both plane coordinates after projection and subtracted before the inverse.
constexpr double kFalse = 500000.0;

constexpr char kQuasigeoidName[] = "EGG97_QGRJ.GRD";
constexpr char kStereo70Name[] = "ETRS89_KRASOVSCHI42_2DJ.GRD";
constexpr char kStereo30Name[] = "ETRS89_Stereo30_2DJ.GRD";

// Four-parameter similarity as Helmert2D reads it: translations tE and tN in plane units, scale s
// in parts per million and rotation r in arc-seconds.
struct HelmertPar {
  double tE, tN, s, r;
};
constexpr HelmertPar kZone70Forward{119.7358, 31.8051, 0.11559991, -0.22739706};
constexpr HelmertPar kZone70Backward{-119.7358, -31.8051, -0.11559991, 0.22739706};
constexpr HelmertPar kZone30Forward{-32701.361, 13962.1632, 13.97707176, -1006.26886396};
constexpr HelmertPar kZone30Backward{32768.6284, -13802.2702, -13.97689927, 1006.26886393};

// Returns the GridFile with no handle assigned when the folder is empty or the file cannot be
// opened, sought to its end or sized. On success the handle stays open at the end of the file and
// size holds its byte length.
GridTransform::GridFile OpenGrid(const std::filesystem::path& folder, const char* name) {
  GridTransform::GridFile g;
  if (folder.empty()) return g;
  // Names are found case-insensitively, as on the controller.
  const std::u16string wide = (folder / name).u16string();
  const std::filesystem::path path = platform::MapDevicePath(std::u16string_view(wide));
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return g;
  if (std::fseek(fp, 0, SEEK_END) != 0) {
    std::fclose(fp);
    return g;
  }
  const long size = std::ftell(fp);
  if (size < 0) {
    std::fclose(fp);
    return g;
  }
  g.fp = fp;
  g.size = size;
  return g;
}

// Leaves fp null and size 0, so closing a second time does nothing.
void CloseGrid(GridTransform::GridFile& g) {
  if (g.fp) std::fclose(g.fp);
  g.fp = nullptr;
  g.size = 0;
}

// True for any value from 999 up to but not including 1000; Lookup refuses any window holding such
// a node.
bool Is999(double v) { return std::trunc(v) == 999.0; }

}  // namespace

// With no folder given, the grids are looked for in the program folder.
GridTransform::GridTransform() : folder_(platform::ProgramFolder()) { Open(); }

GridTransform::GridTransform(const std::filesystem::path& folder) : folder_(folder) { Open(); }

// A copy reopens the files from the same folder instead of sharing FILE handles, so each object
// closes only its own.
GridTransform::GridTransform(const GridTransform& other) : folder_(other.folder_) { Open(); }

// Closing before reopening releases the old handles. The self check keeps an object from closing
// the very handles it would then reopen.
GridTransform& GridTransform::operator=(const GridTransform& other) {
  if (this != &other) {
    Close();
    folder_ = other.folder_;
    Open();
  }
  return *this;
}

GridTransform::~GridTransform() { Close(); }

// Each grid opens or fails on its own; a conversion that needs a grid that did not open returns 0.
void GridTransform::Open() {
  quasigeoid_ = OpenGrid(folder_, kQuasigeoidName);
  stereo70_ = OpenGrid(folder_, kStereo70Name);
  stereo30_ = OpenGrid(folder_, kStereo30Name);
}

void GridTransform::Close() {
  CloseGrid(quasigeoid_);
  CloseGrid(stereo70_);
  CloseGrid(stereo30_);
}

// Refuses a missing handle, a negative offset or a read past the recorded size, and value is 0 on
// every refusal. Each read seeks first, so callers need not track the shared file position.
bool GridTransform::ReadGridDouble(const GridFile& file, long long offset, double& value) {
  value = 0.0;
  if (!file.fp || offset < 0 || offset + 8 > file.size) return false;
  if (std::fseek(file.fp, static_cast<long>(offset), SEEK_SET) != 0) return false;
  unsigned char bytes[8];
  if (std::fread(bytes, 1, 8, file.fp) != 8) return false;
  // The files are little-endian, as is every host this runs on.
  std::memcpy(&value, bytes, 8);
  return true;
}

// Evaluates a bicubic Hermite patch on the unit square between the inner four nodes of a 4 x 4
// window, given mono[k * 4 + l] = x^k y^l. Corner slopes come from three nodes each: one-sided
// differences along x and y, and central cross differences for fxy. Example: if all sixteen z
// equal c, every slope is 0 and the result is c.
double GridTransform::BicubicInterpolate(const double mono[16], const double z[4][4]) {
  // Corner values f, derivatives fx, fy and fxy in node units; corner (i, j)
  // is x = i, y = j, i.e. z[1 + j][1 + i].
  auto fx = [&](int r, int c) {
    // At c == 1 this is the forward three-point difference over columns 1 to 3, and at c == 2 the
    // backward one over columns 2 to 0; fy does the same over rows.
    return c == 1 ? (-z[r][3] + 4.0 * z[r][2] - 3.0 * z[r][1]) / 2.0
                  : (3.0 * z[r][2] - 4.0 * z[r][1] + z[r][0]) / 2.0;
  };
  auto fy = [&](int r, int c) {
    return r == 1 ? (-z[3][c] + 4.0 * z[2][c] - 3.0 * z[1][c]) / 2.0
                  : (3.0 * z[2][c] - 4.0 * z[1][c] + z[0][c]) / 2.0;
  };
  auto fxy = [&](int r, int c) {
    return (z[r - 1][c - 1] + z[r + 1][c + 1] - z[r - 1][c + 1] - z[r + 1][c - 1]) / 4.0;
  };
  // F[i][j] with i over (f(0,.), f(1,.), fx(0,.), fx(1,.)) and j over
  // (y = 0, y = 1, fy at y = 0, fy at y = 1).
  double F[4][4];
  for (int i = 0; i < 2; ++i) {
    const int c = 1 + i;
    F[i][0] = z[1][c];
    F[i][1] = z[2][c];
    F[i][2] = fy(1, c);
    F[i][3] = fy(2, c);
    F[2 + i][0] = fx(1, c);
    F[2 + i][1] = fx(2, c);
    F[2 + i][2] = fxy(1, c);
    F[2 + i][3] = fxy(2, c);
  }
  // Cubic Hermite basis: row k gives the coefficient of t^k from (f(0), f(1), f'(0), f'(1)); for
  // example, row 0 makes the constant term f(0).
  static constexpr double M[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {-3, 3, -2, -1}, {2, -2, 1, 1}};
  double MF[4][4];
  // MF = M F. The next loop forms (M F M^T)[k][l], the coefficient of x^k y^l, and sums it against
  // the monomials.
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int i = 0; i < 4; ++i) s += M[k][i] * F[i][j];
      MF[k][j] = s;
    }
  double value = 0.0;
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l) {
      double a = 0.0;
      for (int j = 0; j < 4; ++j) a += MF[k][j] * M[l][j];
      value += a * mono[k * 4 + l];
    }
  return value;
}

// The 48-byte header holds six doubles: q0, q1, p0, p1, dq and dp. After it come the nodes, each
// of `values` doubles, stored row by row, with rows along p and columns along q. Returns false for
// a missing file, an unreadable or non-finite header, a non-positive step, an empty range, a point
// within one step of an edge, a window past the end of the file or a no-data node.
bool GridTransform::Lookup(const GridFile& file, double q, double p, int values,
                           double out[2]) const {
  if (!file.fp) return false;
  double h[6];
  for (int i = 0; i < 6; ++i)
    if (!ReadGridDouble(file, 8LL * i, h[i])) return false;
  const double q0 = h[0], q1 = h[1], p0 = h[2], p1 = h[3], dq = h[4], dp = h[5];
  for (double v : h)
    if (!std::isfinite(v)) return false;
  if (!(dq > 0.0) || !(dp > 0.0) || !(q1 > q0) || !(p1 > p0)) return false;
  // Adds 0.5 before truncating to absorb rounding in the count of nodes along q: q0 = 0, q1 = 10
  // and dq = 1 give trunc(11.5) = 11 columns.
  const double columns = std::trunc((q1 - q0) / dq + 1.5);
  const double nodeSize = 8.0 * values;
  // The header must describe at least one 4 x 4 window inside the file.
  if (columns < 4.0 || 48.0 + columns * 4.0 * nodeSize > static_cast<double>(file.size))
    return false;
  // The window reaches one node before the cell and two after it, so the point must stay more than
  // one step inside every edge.
  if (!(q > q0 + dq && q < q1 - dq && p > p0 + dp && p < p1 - dp)) return false;

  const double fi = std::trunc((q - q0) / dq);
  const double fj = std::trunc((p - p0) / dp);
  // Makes sure columns i - 1 to i + 2 exist within a row and that a row exists before the cell.
  if (fi < 1.0 || fi + 2.0 > columns - 1.0 || fj < 1.0) return false;
  // The last row of the window must lie inside the file.
  if (48.0 + ((fj + 2.0) * columns + fi + 2.0 + 1.0) * nodeSize > static_cast<double>(file.size))
    return false;
  const long long C = static_cast<long long>(columns);
  const long long i = static_cast<long long>(fi), j = static_cast<long long>(fj);
  // Offsets within the cell in node units. Example: q = q0 + 3.25 dq gives fi = 3 and x = 0.25.
  const double x = (q - (q0 + fi * dq)) / dq;
  const double y = (p - (p0 + fj * dp)) / dp;

  // The monomials are built once and reused for every value at the node.
  double mono[16];
  double xp = 1.0;
  for (int k = 0; k < 4; ++k) {
    double yp = 1.0;
    for (int l = 0; l < 4; ++l) {
      mono[k * 4 + l] = xp * yp;
      yp *= y;
    }
    xp *= x;
  }
  const long long size = 8LL * values;
  for (int v = 0; v < values; ++v) {
    double z[4][4];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        // Window row r, column c is node (j - 1 + r, i - 1 + c). Each node takes 8 * values bytes,
        // and value v sits 8 * v bytes into it.
        const long long node = (j - 1 + r) * C + (i - 1 + c);
        if (!ReadGridDouble(file, 48 + size * node + 8LL * v, z[r][c])) return false;
        if (Is999(z[r][c])) return false;
      }
    out[v] = BicubicInterpolate(mono, z);
  }
  return true;
}

// Shift grids hold two values per node, the easting correction and then the northing correction,
// indexed by easting along q and northing along p. Returns 1 with both set, or 0 leaving them
// untouched.
int GridTransform::InterpolateShiftGrid(double easting, double northing, const GridFile& file,
                                        double& easting_correction,
                                        double& northing_correction) const {
  double out[2];
  if (!Lookup(file, easting, northing, 2, out)) return 0;
  easting_correction = out[0];
  northing_correction = out[1];
  return 1;
}

// The quasigeoid grid holds one value per node, indexed by longitude along q and latitude along p.
// The units are those the callers pass, which are degrees from the zone conversions.
int GridTransform::InterpolateHeightGrid(double B, double L, const GridFile& file,
                                         double& zeta) const {
  double out[2];
  if (!Lookup(file, L, B, 1, out)) return 0;
  zeta = out[0];
  return 1;
}

// Example: H = 100.0 with zeta = 35.2 gives h = 64.8. On failure h is left as it was.
int GridTransform::EllipsoidalToNormalHeight(double B, double L, double H, double& h) const {
  double zeta = 0.0;
  if (!InterpolateHeightGrid(B, L, quasigeoid_, zeta)) return 0;
  h = H - zeta;
  return 1;
}

int GridTransform::NormalToEllipsoidalHeight(double B, double L, double h, double& H) const {
  double zeta = 0.0;
  if (!InterpolateHeightGrid(B, L, quasigeoid_, zeta)) return 0;
  H = h + zeta;
  return 1;
}

// Rotates (easting, northing) counter-clockwise by r arc-seconds (648000 arc-seconds make pi
// radians), scales by 1 + s * 1e-6, then adds (tE, tN). Example: s = 2 gives k = 1.000002.
void GridTransform::Helmert2D(double tE, double tN, double s, double r, double& easting,
                              double& northing) {
  const double k = 1.0 + s * 1.0e-6;
  const double theta = r * kPi / 648000.0;
  const double c = std::cos(theta), sn = std::sin(theta);
  const double e = easting, n = northing;
  easting = tE + k * (e * c - n * sn);
  northing = tN + k * (n * c + e * sn);
}

namespace {

// Constants of the double projection. The first step maps the ellipsoid to a conformal sphere of
// radius R, and the second projects stereographically from that sphere. n and c turn geodetic into
// conformal longitude and latitude, and chi0 is the conformal latitude of the origin.
struct StereoConstants {
  double e, es, R, n, c, chi0, lat0, lon0;
};

// R is the geometric mean of the meridian and prime vertical radii at lat0. The constants are
// rebuilt from a and invF on every projection call.
StereoConstants MakeStereo(double a, double invF) {
  StereoConstants k;
  const double b = a * (1.0 - 1.0 / invF);
  k.es = (a * a - b * b) / (a * a);
  k.e = std::sqrt(k.es);
  k.lat0 = kLat0Deg * kPi / 180.0;
  k.lon0 = kLon0Deg * kPi / 180.0;
  const double s0 = std::sin(k.lat0), c0 = std::cos(k.lat0);
  const double w = 1.0 - k.es * s0 * s0;
  const double rho0 = a * (1.0 - k.es) / std::pow(w, 1.5);
  const double nu0 = a / std::sqrt(w);
  k.R = std::sqrt(rho0 * nu0);
  k.n = std::sqrt(1.0 + k.es * c0 * c0 * c0 * c0 / (1.0 - k.es));
  const double w1 = std::pow(((1.0 + s0) / (1.0 - s0)) *
                                 std::pow((1.0 - k.e * s0) / (1.0 + k.e * s0), k.e),
                             k.n);
  const double s1 = (w1 - 1.0) / (w1 + 1.0);
  k.c = (k.n + s0) * (1.0 - s1) / ((k.n - s0) * (1.0 + s1));
  k.chi0 = std::asin((k.c * w1 - 1.0) / (k.c * w1 + 1.0));
  return k;
}

}  // namespace

void GridTransform::Stereo_BLtoxy(double a, double inverseFlattening, double B, double L,
                                  double& northing, double& easting) {
  const StereoConstants k = MakeStereo(a, inverseFlattening);
  // Conformal longitude: the difference from the central meridian is scaled by n.
  const double Lam = k.n * (L - k.lon0) + k.lon0;
  const double s = std::sin(B);
  const double w = k.c * std::pow(((1.0 + s) / (1.0 - s)) *
                                      std::pow((1.0 - k.e * s) / (1.0 + k.e * s), k.e),
                                  k.n);
  const double chi = std::asin((w - 1.0) / (w + 1.0));
  const double dl = Lam - k.lon0;
  // Equals 1 plus the cosine of the spherical distance from the origin, so it nears 0 only for the
  // point opposite the origin.
  const double bp = 1.0 + std::sin(chi) * std::sin(k.chi0) +
                    std::cos(chi) * std::cos(k.chi0) * std::cos(dl);
  const double twoRk = 2.0 * k.R * kK0;
  easting = kFalse + twoRk * std::cos(chi) * std::sin(dl) / bp;
  northing = kFalse + twoRk *
                          (std::sin(chi) * std::cos(k.chi0) -
                           std::cos(chi) * std::sin(k.chi0) * std::cos(dl)) /
                          bp;
}

void GridTransform::Stereo_xytoBL(double a, double inverseFlattening, double northing,
                                  double easting, double& B, double& L) {
  const StereoConstants k = MakeStereo(a, inverseFlattening);
  const double dE = easting - kFalse, dN = northing - kFalse;
  const double twoRk = 2.0 * k.R * kK0;
  // Closed-form spherical inverse: ii and jj give the conformal longitude difference, and chi the
  // conformal latitude, from the plane offsets.
  const double g = twoRk * std::tan(kPi / 4.0 - k.chi0 / 2.0);
  const double hh = 2.0 * twoRk * std::tan(k.chi0) + g;
  const double ii = std::atan(dE / (hh + dN));
  const double jj = std::atan(dE / (g - dN)) - ii;
  const double chi = k.chi0 + 2.0 * std::atan((dN - dE * std::tan(jj / 2.0)) / twoRk);
  const double Lam = jj + 2.0 * ii + k.lon0;
  // Undoes the scaling by n applied in the forward direction.
  L = k.lon0 + (Lam - k.lon0) / k.n;
  const double sc = std::sin(chi);
  // Isometric latitude of the point. phi starts from the spherical value, and the loop refines it
  // with Newton steps toward psi for at most 50 rounds, also stopping when a step is not finite.
  const double psi = std::log((1.0 + sc) / (k.c * (1.0 - sc))) / (2.0 * k.n);
  double phi = 2.0 * std::atan(std::exp(psi)) - kPi / 2.0;
  for (int i = 0; i < 50; ++i) {
    const double s = std::sin(phi);
    const double psii = std::log(std::tan(phi / 2.0 + kPi / 4.0) *
                                 std::pow((1.0 - k.e * s) / (1.0 + k.e * s), k.e / 2.0));
    const double change = -(psii - psi) * std::cos(phi) * (1.0 - k.es * s * s) / (1.0 - k.es);
    phi += change;
    // Stop once an update moves the latitude by less than a whole arc-second.
    if (std::trunc(change * 648000.0 / kPi) == 0.0 || !std::isfinite(change)) break;
  }
  B = phi;
}

// Takes B and L in degrees and returns 0 for any zone other than 30 or 70. If the shift lookup
// fails, it returns 0 with easting and northing already holding the bare projected values, because
// the projection writes straight into them.
int GridTransform::ZoneBLtoxy(double B, double L, int zone, double& easting, double& northing) {
  if (zone != 30 && zone != 70) return 0;
  Stereo_BLtoxy(kGrs80A, kGrs80InvF, B * kPi / 180.0, L * kPi / 180.0, northing, easting);
  const HelmertPar& p = zone == 70 ? kZone70Forward : kZone30Forward;
  double e = easting, n = northing;
  Helmert2D(p.tE, p.tN, p.s, p.r, e, n);
  double de = 0.0, dn = 0.0;
  if (!InterpolateShiftGrid(e, n, zone == 70 ? stereo70_ : stereo30_, de, dn)) return 0;
  easting = e + de;
  northing = n + dn;
  return 1;
}

// Reads the shift at the given grid coordinates and subtracts it, applies the zone's backward
// Helmert set, then runs the stereographic inverse; B and L come back in degrees. Returns 0 for an
// unknown zone or a point outside the grid's usable area, leaving B and L untouched.
int GridTransform::ZonexytoBL(double easting, double northing, int zone, double& B, double& L) {
  if (zone != 30 && zone != 70) return 0;
  double de = 0.0, dn = 0.0;
  if (!InterpolateShiftGrid(easting, northing, zone == 70 ? stereo70_ : stereo30_, de, dn))
    return 0;
  double e = easting - de, n = northing - dn;
  const HelmertPar& p = zone == 70 ? kZone70Backward : kZone30Backward;
  Helmert2D(p.tE, p.tN, p.s, p.r, e, n);
  double b = 0.0, l = 0.0;
  Stereo_xytoBL(kGrs80A, kGrs80InvF, n, e, b, l);
  B = b * 180.0 / kPi;
  L = l * 180.0 / kPi;
  return 1;
}

// B and L in degrees and H ellipsoidal. Easting and northing are written even when the height step
// that follows fails.
int GridTransform::ZoneBLHtoxyh(double B, double L, double H, int zone, double& easting,
                                double& northing, double& h) {
  if (!ZoneBLtoxy(B, L, zone, easting, northing)) return 0;
  // Without a quasigeoid value the height cannot be given: report failure
  // rather than a height off by the whole quasigeoid.
  return EllipsoidalToNormalHeight(B, L, H, h);
}

// B and L are written before the height lookup, so they hold values even when the method returns
// 0.
int GridTransform::ZonexyhtoBLH(double easting, double northing, double h, int zone, double& B,
                                double& L, double& H) {
  if (!ZonexytoBL(easting, northing, zone, B, L)) return 0;
  return NormalToEllipsoidalHeight(B, L, h, H);
}

// x receives the northing and y the easting, because they are passed as (y, x) to the (easting,
// northing) parameters; the Stereo70 form does the same.
int GridTransform::Stereo30_BLHtoxyh(double B, double L, double H, double& x, double& y,
                                     double& h) {
  return ZoneBLHtoxyh(B, L, H, 30, y, x, h);
}

int GridTransform::Stereo70_BLHtoxyh(double B, double L, double H, double& x, double& y,
                                     double& h) {
  return ZoneBLHtoxyh(B, L, H, 70, y, x, h);
}

// x is the northing and y the easting, passed on in swapped order; the Stereo70 form does the
// same.
int GridTransform::Stereo30_xyhtoBLH(double x, double y, double h, double& B, double& L,
                                     double& H) {
  return ZonexyhtoBLH(y, x, h, 30, B, L, H);
}

int GridTransform::Stereo70_xyhtoBLH(double x, double y, double h, double& B, double& L,
                                     double& H) {
  return ZonexyhtoBLH(y, x, h, 70, B, L, H);
}
