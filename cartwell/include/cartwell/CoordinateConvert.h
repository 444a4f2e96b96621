// The conversion pipeline of one coordinate system: WGS 84 <-> local grid
// through the datum shift, the projection, the plane and height adjustments
// and the geoid. One converter serves one thread at a time; it keeps all of
// its state in the object.
#pragma once

#include "cartwell/CoordinateProject.h"
#include "cartwell/CoordinateRecord.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/GeoidFileConvert.h"

// Each private adjustment step comes as a forward and a Back member reading the same parameter
// record, so changing a record through its setter affects both directions of every chain that uses
// it.
class CCoordinateConvert {
 public:
  CCoordinateConvert();
  ~CCoordinateConvert();

  void InitializeParameter();

  // An ellipsoid is given either as semi-major axis a and inverse flattening rf, as BLH2XYZ takes
  // them, or as a whole record; source and destination are stored apart.
  void SetSouceEllipsoid(double a, double rf);
  void SetSouceEllipsoid(CoordinateSystem_EllipsoidParameter par);
  CoordinateSystem_EllipsoidParameter GetSouceEllipsoid() const { return m_SourceEllipsoid; }
  void SetDestinationEllipsoid(double a, double rf);
  void SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter par);
  CoordinateSystem_EllipsoidParameter GetDestinationEllipsoid() const { return m_DestEllipsoid; }
  // Both SetProjection forms are defined out of line, while the later record setters are inline
  // assignments; GetProjection returns the stored m_ProjectPar, not anything read from m_Project.
  void SetProjection(int Type, double Tx, double Ty, double CentralMeridian, double TK,
                     double Parallel1, double Parallel2, double ReferenceLatitude,
                     double ProjectionHeight);
  void SetProjection(CoordinateSystem_ProjectParameter par);
  CoordinateSystem_ProjectParameter GetProjection() const { return m_ProjectPar; }
  void SetSevenParameter(int Use, double DX, double DY, double DZ, double RX, double RY, double RZ,
                         double K);
  // The record form copies the whole record as given, with no check here; the long form takes Use
  // first and the scale term K last.
  void SetSevenParameter(CoordinateSystem_SevenParameter par) { m_SevenPar = par; }
  CoordinateSystem_SevenParameter GetSevenParameter() const { return m_SevenPar; }
  void SetFourParameter(int Use, double Cx, double Cy, double Ca, double Ck, double Orgx,
                        double Orgy);
  void SetFourParameter(CoordinateSystem_FourParameter par) { m_FourPar = par; }
  CoordinateSystem_FourParameter GetFourParameter() const { return m_FourPar; }
  void SetVerticalBalancingPar(int Use, int Mode, double Orgx, double Orgy, double DH,
                               double NorthSlope, double EastSlope);
  void SetVerticalBalancingPar(CoordinateSystem_VerticalBalancingParameter par) {
    m_VerticalPar = par;
  }
  CoordinateSystem_VerticalBalancingParameter GetVerticalBalancingPar() const {
    return m_VerticalPar;
  }
  void SetHeightFittingPar(int Use, double a0, double a1, double a2, double a3, double a4,
                           double a5, double x0, double y0);
  void SetHeightFittingPar(CoordinateSystem_HeightFittingParameter par) { m_HeightFittingPar = par; }
  CoordinateSystem_HeightFittingParameter GetHeightFittingPar() const { return m_HeightFittingPar; }
  void SetCorrectPar(int Use, double Dx, double Dy, double Dh);
  void SetCorrectPar(CoordinateSystem_CorrectParameter par) { m_CorrectPar = par; }
  CoordinateSystem_CorrectParameter GetCorrectPar() const { return m_CorrectPar; }
  void SetGeoidPar(int Use, int Mode, CString GeoidFile);
  // The record form is an inline copy, so a new path changes only m_GeoidPar; m_Geoid and the
  // cache fields below are left as they were.
  void SetGeoidPar(CoordinateSystem_GeoidPar par) { m_GeoidPar = par; }
  CoordinateSystem_GeoidPar GetGeoidPar() const { return m_GeoidPar; }
  // Tests a geoid file without keeping it: 1 usable, 0 not.
  int SetGeoidFile(CString path);

  // Main chains. The record forms of BLHToxyh / xyhToBLH take and give degrees.
  void BLHToxyh(double B, double L, double H, double& x, double& y, double& h);
  void BLHToxyh(BLHCoord blh, xyhCoord& xyh);
  // The main chains are not const, while every private step except GeoidUndulation is const or
  // static, so a chain may change members such as the geoid cache.
  void xyhToBLH(double x, double y, double h, double& B, double& L, double& H);
  void xyhToBLH(xyhCoord xyh, BLHCoord& blh);
  void XYZToxyh(double X, double Y, double Z, double& x, double& y, double& h);
  void XYZToxyh(XYZCoord xyz, xyhCoord& xyh);
  void xyhToXYZ(double x, double y, double h, double& X, double& Y, double& Z);
  void xyhToXYZ(xyhCoord xyh, XYZCoord& xyz);
  void XYZToBLH(double X, double Y, double Z, double& B, double& L, double& H);
  void XYZToBLH(XYZCoord xyz, BLHCoord& blh);
  void BLHToXYZ(double B, double L, double H, double& X, double& Y, double& Z);
  void BLHToXYZ(BLHCoord blh, XYZCoord& xyz);
  void BLHToBLH(double B, double L, double H, double& B2, double& L2, double& H2);
  void BLHToBLH(BLHCoord blh, BLHCoord& blh2);
  // XYZToXYZ changes its arguments in place, so a caller that needs the input afterwards must copy
  // it first.
  void XYZToXYZ(double& X, double& Y, double& Z);
  void XYZToXYZ(XYZCoord& xyz);
  void xyhToxyh(double x, double y, double h, double& x2, double& y2, double& h2);
  void xyhToxyh(xyhCoord xyh, xyhCoord& xyh2);
  // BLH2xyh is the only conversion here that returns a flag; the void chains give no sign of a
  // failed projection, which CCoordinateProject reports through its bool returns and zero outputs.
  bool BLH2xyh(double B, double L, double H, double& x, double& y, double& h);
  void xyh2BLH(double x, double y, double h, double& B, double& L, double& H);
  void XYZToxyh_2(double X, double Y, double Z, double& x, double& y, double& h);
  void XYZToxyh_2(XYZCoord xyz, xyhCoord& xyh);
  void xyhToXYZ_2(double x, double y, double h, double& X, double& Y, double& Z);
  void xyhToXYZ_2(xyhCoord xyh, XYZCoord& xyz);
  void xyhToBLH_2(double x, double y, double h, double& B, double& L, double& H);
  void xyhToBLH_2(xyhCoord xyh, BLHCoord& blh);

  // Geodetic <-> earth-centred on the ellipsoid a, 1/f (radians).
  static void BLH2XYZ(double B, double L, double H, double& X, double& Y, double& Z, double a,
                      double rf);

 private:
  friend struct CoordinateConvertTest;  // the tests reach the private steps
  // XYZ2BLH and BLH2XYZ are static and take the ellipsoid as arguments, so they use no member
  // state and each caller picks the source or destination ellipsoid.
  static void XYZ2BLH(double X, double Y, double Z, double& B, double& L, double& H, double a,
                      double rf);
  void XYZ2XYZ(double& X, double& Y, double& Z) const;
  void XYZ2XYZBack(double& X, double& Y, double& Z) const;
  void xyh2xyh(double& x, double& y, double& h) const;
  void xyh2xyhBack(double& x, double& y, double& h) const;
  void xyh2xyh_ByFourPar(double& x, double& y, double& h) const;
  void xyh2xyh_ByFourParBack(double& x, double& y, double& h) const;
  void xyh2xyh_ByCorrectPar(double& x, double& y, double& h) const;
  void xyh2xyh_ByCorrectParBack(double& x, double& y, double& h) const;
  double xyh2xyh_ByHeightFittingPar_XYtoE(double x, double y) const;
  // The height steps take x and y by value and h by reference: only the height changes, and the
  // plane position is an input to the correction.
  void xyh2xyh_ByHeightFittingPar(double x, double y, double& h) const;
  void xyh2xyh_ByHeightFittingParBack(double x, double y, double& h) const;
  void xyh2xyh_ByVerticalBalancingPar(double x, double y, double& h) const;
  void xyh2xyh_ByVerticalBalancingParBack(double x, double y, double& h) const;
  // Undulation at B, L (radians) when the geoid record is on and usable.
  bool GeoidUndulation(double B, double L, double& N);

  CoordinateSystem_EllipsoidParameter m_SourceEllipsoid;
  CoordinateSystem_EllipsoidParameter m_DestEllipsoid;
  CoordinateSystem_ProjectParameter m_ProjectPar;
  CCoordinateProject m_Project;
  CoordinateSystem_VerticalBalancingParameter m_VerticalPar;
  CoordinateSystem_HeightFittingParameter m_HeightFittingPar;
  CoordinateSystem_CorrectParameter m_CorrectPar;
  CoordinateSystem_FourParameter m_FourPar;
  CoordinateSystem_SevenParameter m_SevenPar;
  CoordinateSystem_GeoidPar m_GeoidPar;
  CGeoidFileConvert m_Geoid;
  // The geoid file m_Geoid holds, by path, size and modification time; looked
  // at again at most every kGeoidRecheckNs, so a query costs no file access.
  static constexpr long long kGeoidRecheckNs = 100'000'000;
  // kGeoidRecheckNs is 100,000,000 ns, that is 0.1 s, so a query within a tenth of a second of the
  // last check reuses m_Geoid without looking at the file.
  bool m_GeoidLoaded = false;
  CString m_GeoidLoadedPath;
  // m_GeoidSize starts at -1, a size no file reports, so the first comparison with a real file
  // cannot match; the two time fields start at 0.
  long long m_GeoidSize = -1, m_GeoidModified = 0, m_GeoidCheckedAt = 0;
};
