// Projection types 8 and 9: ETRS89 to the Stereo 30 and Stereo 70 national
// grids with normal heights, through an oblique stereographic projection, a
// plane similarity and grid-file corrections read from the program folder.
#pragma once

#include <cstdio>
#include <filesystem>

class GridTransform {
 public:
  // One open grid file; a null handle reads every value as 0.0.
  struct GridFile {
    std::FILE* fp = nullptr;
    long long size = 0;
  };

  // Opens the three grid files in the running program's folder.
  GridTransform();
  // Opens them in the given folder instead.
  explicit GridTransform(const std::filesystem::path& folder);
  // A copy opens its own handles on the same files.
  GridTransform(const GridTransform& other);
  GridTransform& operator=(const GridTransform& other);
  ~GridTransform();

  void Close();

  // B, L in degrees; x northing, y easting (metres); 1 done, 0 failed.
  int Stereo30_BLHtoxyh(double B, double L, double H, double& x, double& y, double& h);
  int Stereo70_BLHtoxyh(double B, double L, double H, double& x, double& y, double& h);
  int Stereo30_xyhtoBLH(double x, double y, double h, double& B, double& L, double& H);
  int Stereo70_xyhtoBLH(double x, double y, double h, double& B, double& L, double& H);

  int ZoneBLHtoxyh(double B, double L, double H, int zone, double& easting, double& northing,
                   double& h);
  int ZonexyhtoBLH(double easting, double northing, double h, int zone, double& B, double& L,
                   double& H);
  int ZoneBLtoxy(double B, double L, int zone, double& easting, double& northing);
  int ZonexytoBL(double easting, double northing, int zone, double& B, double& L);

  // Oblique stereographic projection with the Stereo 70 constants; radians.
  static void Stereo_BLtoxy(double a, double inverseFlattening, double B, double L,
                            double& northing, double& easting);
  static void Stereo_xytoBL(double a, double inverseFlattening, double northing, double easting,
                            double& B, double& L);
  // Plane similarity: s in ppm, r in arc-seconds.
  static void Helmert2D(double tE, double tN, double s, double r, double& easting,
                        double& northing);

  // 1 with both corrections, 0 when the position or the file cannot serve.
  int InterpolateShiftGrid(double easting, double northing, const GridFile& file,
                           double& easting_correction, double& northing_correction) const;
  // 1 with the quasigeoid height zeta, 0 when the lookup fails.
  int InterpolateHeightGrid(double B, double L, const GridFile& file, double& zeta) const;
  // Heights: 1 done, 0 when the quasigeoid has no value there.
  int EllipsoidalToNormalHeight(double B, double L, double H, double& h) const;
  int NormalToEllipsoidalHeight(double B, double L, double h, double& H) const;

  // mono[k * 4 + l] = x^k * y^l; z[r][c] the 4 x 4 window (rows from the south).
  static double BicubicInterpolate(const double mono[16], const double z[4][4]);
  // The double at the offset; false when the file is closed or too short.
  static bool ReadGridDouble(const GridFile& file, long long offset, double& value);

  const GridFile& QuasigeoidFile() const { return quasigeoid_; }
  const GridFile& Stereo70ShiftFile() const { return stereo70_; }
  const GridFile& Stereo30ShiftFile() const { return stereo30_; }

 private:
  void Open();
  // Reads the header and the 4 x 4 window(s) at (q, p); values per node 1 or 2.
  bool Lookup(const GridFile& file, double q, double p, int values, double out[2]) const;

  std::filesystem::path folder_;
  GridFile quasigeoid_;
  GridFile stereo70_;
  GridFile stereo30_;
};
