/*
 * Builds the HTML localisation report as an ordered list of text pieces. ComputeReportPoints
 * converts each pair's WGS 84 position through the calculated system and measures residuals
 * against the pair's known grid coordinates. ComputeReportStatistics reduces those residuals to
 * largest and RMS values, and LocalisationReportPieces assembles head, project table, parameter
 * tables, summary and point rows. Each table helper appends literals and printf-style rows to a
 * Piece, then takes its text. The pieces form a valid page only when joined in the returned order,
 * since tags opened in one piece are closed in later ones.
 */
#include "coordsys/ConvertControlLibraryReport.h"

#include <cmath>
#include <numbers>

#include "common/AngleText.h"
#include "platform/Numbers.h"

namespace {

// Angles held in radians are multiplied by this before formatting; for example, a value of pi/2
// becomes 90 degrees.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Degrees, minutes and seconds with their symbols, seconds to 6 decimals.
CString SymbolAngle(double degrees) { return AngleToString(degrees, ANGLE_FORMAT_SYMBOL_DMS, 6); }
// Parses an angle stored as text in a pair, converts it with ConvertAngleDMS to a value treated as
// radians, and shows it in degrees, minutes and seconds with symbols.
CString PackedTextAngle(const CString& packed) {
  return SymbolAngle(ConvertAngleDMS(_tstof(packed), TRUE) * kRadToDeg);
}
// Packed degrees with six decimals of seconds.
CString Packed(double radians) { return AngleToString(radians * kRadToDeg, ANGLE_FORMAT_PACKED_DMS, 6); }

// Types 1 to 4 have their own names; 0 or any other value gets the default label.
const char16_t* ProjectionName(int type) {
  switch (type) {
    case 1:
      return u"UTM投影";
    case 2:
      return u"横轴墨卡托投影";
    case 3:
      return u"倾斜赤平投影";
    case 4:
      return u"双赤平投影";
    default:
      return u"高斯投影";
  }
}

// A piece built from literals and formatted rows.
class Piece {
 public:
  // Returns the piece itself so literals and rows can be chained in one statement.
  Piece& operator<<(const char16_t* literal) {
    text_ += literal;
    return *this;
  }
  template <class... Args>
  Piece& Row(const char16_t* format, Args... args) {
    CString row;
    row.Format(format, args...);
    text_ += row;
    return *this;
  }
  // Moves the text out and leaves the piece empty, so a second Take returns an empty string.
  CString Take() { return std::exchange(text_, CString()); }

 private:
  CString text_;
};

// Horizontal rule closing each section of the page.
const char16_t* const kRule = u"<HR WIDTH=\"100%\">";
// Narrow table for the four-parameter, height fitting, seven-parameter and vertical tables.
const char16_t* const kNarrowTable =
    u"<TABLE WIDTH=\"60%\" cellpadding=\"1%\" cellspacing=\"1%\" style=\"font-size:20px\">\r\n";
// Full-width table for the ellipsoid and projection tables.
const char16_t* const kWideTable =
    u"<TABLE WIDTH=\"100%\" cellpadding=\"1%\" cellspacing=\"1%\" style=\"font-size:20px\">\r\n";
// Bordered table nested in each of the three cells of a point row.
const char16_t* const kCellTable =
    u"<TABLE WIDTH=\"100%\" border=\"1\"  cellpadding=\"1%\" cellspacing=\"1%\">\r\n";

// Opens the page, its body and an outer FONT element that stay open until the last piece closes
// them.
CString Head(const LocalisationReportInput& in) {
  Piece p;
  // The character set is declared so that a desktop viewer shows the text.
  p << u"<HTML>\r\n" << u"<HEAD>\r\n"
    << u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    << u"<TITLE>GPS 参数报告</TITLE>\r\n" << u"</HEAD>\r\n" << u"<body>\r\n"
    << u"<FONT FACE=\"System\" SIZE=10>\r\n" << u"<CENTER>\r\n"
    << u"<FONT SIZE= +3><b>GPS 参数报告</b></Font>" << u"</CENTER>\r\n";
  p.Row(u"<P> <center><I><b><FONT SIZE= +1><P>项目: %s</P></b></I></FONT></center> <P>", in.ProjectName.GetString());
  return p.Take();
}

// Four columns per row, label then value twice. The date and time cell prints hour, minute and
// second first, then year, month and day.
CString ProjectTable(const LocalisationReportInput& in) {
  const CoordinateSystem_Parameter& cs = in.System;
  const SYSTEMTIME& t = in.Time;
  Piece p;
  p << u"<table border=0 width=100% cellspacing=0 style=\"font-size:20px\" >\r\n";
  p << u"<TR>\r\n" << u"<TD width= 25%><B>工程名称</B></TD>\r\n";
  p.Row(u"<TD width=25%>%s</TD>\r\n", in.WorkFileName.GetString());
  p << u"<TD width=25%><B>日期和时间</B></TD>\r\n";
  p.Row(u"<TD width=25%>%02d:%02d:%02d %04d/%d/%d</TD>\r\n", t.wHour, t.wMinute, t.wSecond, t.wYear, t.wMonth,
        t.wDay);
  p << u"</TR>\r\n";
  p << u"<TR>\r\n" << u"<TD width=25%><B>坐标系统</B></TD>\r\n";
  p.Row(u"<TD width=25% >%s</TD>\r\n", cs.Name.GetString());
  p << u"<TD width=25%><B>区域</B></TD>\r\n";
  p.Row(u"<TD>%s</TD>\r\n", cs.EllipsoidPar.Name.GetString());
  p << u"</TR>\r\n";
  p << u"<TR>\r\n" << u"<TD width=25%><B>项目基准</B></TD>\r\n";
  p.Row(u"<TD>%s</TD>\r\n", cs.EllipsoidPar.Name.GetString());
  // Empty label and value cells keep every row at four columns.
  p << u"<TD width=25%><B></B></TD>\r\n" << u"<TD width=25%></TD>\r\n" << u"</TR>\r\n";
  p << u"<TR>\r\n" << u"<TD width=25%><B>垂直基准</B></TD>\r\n" << u"<TD width=25%></TD>\r\n"
    << u"<TD width=25%><B>大地水准面模型</B></TD>\r\n" << u"<TD width=25%>没有选择</TD>\r\n" << u"</TR>\r\n";
  // The three unit rows always show metres; no unit setting is read.
  for (const char16_t* unit : {u"坐标单位", u"距离单位", u"高程单位"}) {
    p << u"<TR>\r\n";
    p.Row(u"<TD width=25%><B>%s</B></TD>\r\n", unit);
    p << u"<TD width=25%>米</TD>\r\n" << u"<TD width=25%><B></B></TD>\r\n" << u"<TD width=25%></TD>\r\n"
      << u"</TR>\r\n";
  }
  // Closes the table and adds the rule that separates it from the ellipsoid section.
  p << u"</Table>" << u"<P>\r\n" << kRule;
  return p.Take();
}

CString EllipsoidTable(const CoordinateSystem_Parameter& cs) {
  Piece p;
  p << u"<FONT SIZE = +2><b>椭球参数</b></font><br><br>\r\n" << kWideTable;
  p.Row(u"<TR><TD><B>椭球名称</B></TD>    <TD ALIGN=RIGHT>%s </TD>   </TR>\r\n", cs.EllipsoidPar.Name.GetString());
  p.Row(u"<TR><TD><B>长半轴</B></TD>    <TD ALIGN=RIGHT>%.4fm</TD>   </TR>\r\n", cs.EllipsoidPar.Axis);
  p.Row(u"<TR><TD><B>扁率倒数</B></TD>    <TD ALIGN=RIGHT>%.4fm</TD>   </TR>\r\n", cs.EllipsoidPar.ReciprocalofFlatRate);
  p << u"</TABLE> <P>\r\n" << kRule;
  return p.Take();
}

CString ProjectionTable(const CoordinateSystem_ProjectParameter& pr) {
  Piece p;
  p << u"<FONT SIZE = +2><b>投影参数</b></font><br><br>\r\n" << kWideTable;
  // Central meridian and the three latitudes go through Packed, from radians to packed degrees
  // with six decimals of seconds.
  p.Row(u"<TR><TD><B>投影方式</B></TD>    <TD ALIGN=RIGHT>%s</TD>   </TR>\r\n", ProjectionName(pr.Type));
  p.Row(u"<TR><TD><B>中央子午线</B></TD>    <TD ALIGN=RIGHT>%s</TD>   </TR>\r\n", Packed(pr.CentralMeridian).GetString());
  // Offsets, scale and projection height use the default %f format, six decimals.
  p.Row(u"<TR><TD><B>北加常数</B></TD>    <TD ALIGN=RIGHT>%f</TD>   </TR>\r\n", pr.Tx);
  p.Row(u"<TR><TD><B>东加常数</B></TD>    <TD ALIGN=RIGHT>%f</TD>   </TR>\r\n", pr.Ty);
  p.Row(u"<TR><TD><B>投影比例尺</B></TD> <TD ALIGN=RIGHT>%f</TD>      </TR>\r\n", pr.TK);
  p.Row(u"<TR><TD><B>投影高</B></TD> <TD ALIGN=RIGHT>%f</TD>      </TR>\r\n", pr.ProjectionHeight);
  p.Row(u"<TR><TD><B>基准纬度</B></TD>       <TD ALIGN=RIGHT>%s</TD> </TR>\r\n", Packed(pr.ReferenceLatitude).GetString());
  p.Row(u"<TR><TD><B>平行圈纬度1</B></TD> <TD ALIGN=RIGHT>%s</TD>      </TR>\r\n", Packed(pr.Parallel1).GetString());
  p.Row(u"<TR><TD><B>平行圈纬度2</B></TD>       <TD ALIGN=RIGHT>%s</TD> </TR>\r\n", Packed(pr.Parallel2).GetString());
  p << u"</TABLE> <P>\r\n" << kRule;
  return p.Take();
}

CString FourTable(const CoordinateSystem_FourParameter& f) {
  Piece p;
  p << u"<FONT SIZE = +2><b>四参数</b></font><br><br>\r\n";
  // Without Use, a single line replaces the table; the rule is added in both cases.
  if (f.Use) {
    p << kNarrowTable;
    p.Row(u"<TR><TD><B>北平移</B></TD>    <TD ALIGN=RIGHT>%.3fm</TD>   </TR>\r\n", f.Cx);
    p.Row(u"<TR><TD><B>东平移</B></TD>    <TD ALIGN=RIGHT>%.3fm</TD>   </TR>\r\n", f.Cy);
    p.Row(u"<TR><TD><B>旋转角</B></TD>    <TD ALIGN=RIGHT>%s</TD>   </TR>\r\n",
          SymbolAngle(f.Ca * kRadToDeg).GetString());
    // Scale is printed to 10 decimals so small departures from 1 stay visible.
    p.Row(u"<TR><TD><B>比例尺</B></TD> <TD ALIGN=RIGHT>%.10f</TD>      </TR>\r\n", f.Ck);
    p.Row(u"<TR><TD><B>北原点</B></TD> <TD ALIGN=RIGHT>%.3fm</TD>      </TR>\r\n", f.Orgx);
    p.Row(u"<TR><TD><B>东原点</B></TD> <TD ALIGN=RIGHT>%.3f</TD>      </TR>\r\n", f.Orgy);
    p << u"</TABLE> <P>\r\n";
  } else {
    p << u"<FONT SIZE = +1>不要求四参数计算</FONT><P>\r\n";
  }
  p << kRule;
  return p.Take();
}

CString HeightFittingTable(const CoordinateSystem_HeightFittingParameter& f) {
  Piece p;
  p << u"<FONT SIZE = +2><b>高程拟合参数</b></font><br><br>\r\n";
  if (f.Use) {
    p << kNarrowTable;
    const double a[6] = {f.a0, f.a1, f.a2, f.a3, f.a4, f.a5};
    // Labels follow the loop index, so row A0 shows a0 and row A5 shows a5.
    for (int i = 0; i < 6; ++i) p.Row(u"<TR><TD><B>A%d</B></TD>    <TD ALIGN=RIGHT>%.10f</TD>   </TR>\r\n", i, a[i]);
    p.Row(u"<TR><TD><B>X0</B></TD>    <TD ALIGN=RIGHT>%.10f</TD>   </TR>\r\n", f.x0);
    p.Row(u"<TR><TD><B>Y0</B></TD>    <TD ALIGN=RIGHT>%.10f</TD>   </TR>\r\n", f.y0);
    p << u"</TABLE> <P>\r\n";
  } else {
    p << u"<FONT SIZE = +1>不要求高程拟合参数计算</FONT>\r\n<P>\r\n";
  }
  p << kRule;
  return p.Take();
}

CString SevenTable(const CoordinateSystem_SevenParameter& s) {
  Piece p;
  p << u"<FONT SIZE = +2><b>七参数</b></font><br><br>\r\n";
  if (s.Use) {
    p << kNarrowTable;
    // Mode 1 selects one model label; any other value shows the other label.
    p.Row(u"<TR><TD><B>模型</B></TD> <TD ALIGN=RIGHT>%s</TD>      </TR>\r\n", s.Mode == 1 ? u"布尔莎严密算法" : u"布尔莎");
    p.Row(u"<TR><TD><B>△X</B></TD> <TD ALIGN=RIGHT>%.3fm</TD>      </TR>\r\n", s.DX);
    p.Row(u"<TR><TD><B>△Y</B></TD> <TD ALIGN=RIGHT>%.3fm</TD>      </TR>\r\n", s.DY);
    p.Row(u"<TR><TD><B>△Z</B></TD> <TD ALIGN=RIGHT>%.3fm</TD>      </TR>\r\n", s.DZ);
    // Rotations are stored in radians and shown as degrees, minutes and seconds.
    p.Row(u"<TR><TD><B>△α</B></TD> <TD ALIGN=RIGHT>%s</TD>      </TR>\r\n", SymbolAngle(s.RX * kRadToDeg).GetString());
    p.Row(u"<TR><TD><B>△β</B></TD> <TD ALIGN=RIGHT>%s</TD>      </TR>\r\n", SymbolAngle(s.RY * kRadToDeg).GetString());
    p.Row(u"<TR><TD><B>△γ</B></TD> <TD ALIGN=RIGHT>%s</TD>      </TR>\r\n", SymbolAngle(s.RZ * kRadToDeg).GetString());
    // The scale difference is a ratio: shown in parts per million.
    p.Row(u"<TR><TD><B>比例尺(ppm)</B></TD>       <TD ALIGN=RIGHT>%f</TD> </TR>\r\n", s.K * 1000000.0);
    p << u"</TABLE> <P>\r\n";
  } else {
    p << u"<FONT SIZE = +1>不要求七参数计算</FONT>\r\n<P>\r\n";
  }
  p << kRule;
  return p.Take();
}

CString VerticalTable(const CoordinateSystem_VerticalBalancingParameter& v) {
  Piece p;
  p << u"<FONT SIZE = +2><b>垂直平差参数</b></font><br><br>\r\n";
  // Same pattern as the other parameter tables: a table when Use is set, otherwise one line, then
  // the rule.
  if (v.Use) {
    p << kNarrowTable;
    p.Row(u"<TR><TD><B>平差常数</B></TD>    <TD ALIGN=RIGHT>%.4fm</TD>   </TR>\r\n", v.DH);
    // The slopes are held in parts per million already.
    p.Row(u"<TR><TD><B>北斜坡</B></TD> <TD ALIGN=RIGHT>%fppm</TD>      </TR>\r\n", v.NorthSlope);
    p.Row(u"<TR><TD><B>东斜坡</B></TD> <TD ALIGN=RIGHT>%fppm</TD>      </TR>\r\n", v.EastSlope);
    p.Row(u"<TR><TD><B>原点北坐标</B></TD>    <TD ALIGN=RIGHT>%.3fm</TD>   </TR>\r\n", v.Orgx);
    p.Row(u"<TR><TD><B>原点东坐标</B></TD>    <TD ALIGN=RIGHT>%.3fm</TD>   </TR>\r\n", v.Orgy);
    p << u"</TABLE> <P>\r\n";
  } else {
    p << u"<FONT SIZE = +1>不要求垂直平差参数计算</FONT>\r\n<P>\r\n";
  }
  p << kRule;
  return p.Take();
}

// One row per statistic: the largest residual with a metre suffix, the RMS, and the name of the
// pair that gave the largest. The vertical largest keeps its sign.
CString Summary(const LocalisationReportStatistic& h, const LocalisationReportStatistic& v,
                const LocalisationReportStatistic& s) {
  Piece p;
  p << u"<FONT SIZE = +2><b>GPS 和已知坐标的残差差异</b></font><br><br>\r\n"
    << u"<TABLE BORDER WIDTH=\"100%\" cellpadding=\"1%\" cellspacing=\"1%\" style=\"font-size:20px\">\r\n"
    << u"<CAPTION><FONT SIZE = +1><b>总结</b></font><br><br></CAPTION>\r\n"
    << u"<TR><TH>                             <TH>最大错误                            <TH>均方根误差</TH>             "
       u"      <TH>点 </TR>\r\n";
  p.Row(u"<TR><TH ALIGN=LEFT>水平        <TD ALIGN=CENTER>%.3fm <TD ALIGN=CENTER>%.3f</TD> <TD "
        u"ALIGN=CENTER>%s<A HREF=\"#\"></A> </TR>\r\n",
        h.Largest, h.Rms, h.Name.GetString());
  p.Row(u"<TR><TH ALIGN=LEFT>垂直          <TD ALIGN=CENTER>%.3fm <TD ALIGN=CENTER>%.3f</TD> <TD "
        u"ALIGN=CENTER>%s<A HREF=\"#\"></A> </TR>\r\n",
        v.Largest, v.Rms, v.Name.GetString());
  p.Row(u"<TR><TH ALIGN=LEFT>三维 <TD ALIGN=CENTER>%.3fm   <TD ALIGN=CENTER>%.3f</TD>   <TD "
        u"ALIGN=CENTER>%s<A HREF=\"#\"></A>     </TR>\r\n",
        s.Largest, s.Rms, s.Name.GetString());
  p << u"</TABLE> <P>\r\n";
  return p.Take();
}

// Opens the outer point table; PointRow adds its rows and a separate piece closes it.
CString PointTableHead() {
  Piece p;
  p << u"<TABLE BORDER WIDTH=\"100%\" border=\"1\"  cellpadding=\"1%\" cellspacing=\"1%\" style=\"font-size:20px\">"
    << u"<CAPTION><FONT SIZE = +1><b>点残差</b></font><br><br></CAPTION>"
    << u"<TR ALIGN=CENTER><TH>GPS 点</TH> <TH>计算的点</TH> <TH>控制点</TH></TR>\r\n";
  return p.Take();
}

// One outer row with three nested tables. The first holds the pair's WGS 84 values, the second the
// computed grid position and residuals, and the third the known grid values and use type.
// Altitude, north, east and height are printed as the stored text.
CString PointRow(const ControlCoordinateLibraryData& d, const LocalisationReportPoint& c) {
  Piece p;
  p << u"<TR><TD VALIGN=TOP> " << kCellTable;
  p.Row(u"<TR><TD><B>点</B></TD>      <TD ALIGN=RIGHT>%s\r\n", d.Name.GetString());
  p << u"</TD></TR>\r\n";
  p.Row(u"<TR><TD><B>纬度</B></TD>   <TD ALIGN=RIGHT>%s</TD></TR>\r\n", PackedTextAngle(d.Latitude).GetString());
  p.Row(u"<TR><TD><B>经度</B></TD>  <TD ALIGN=RIGHT>%s</TD></TR>\r\n", PackedTextAngle(d.Longitude).GetString());
  p.Row(u"<TR><TD><B>高度</B></TD>     <TD ALIGN=RIGHT>%sm</TD></TR>\r\n", d.Altitude.GetString());
  p << u"</TABLE> </TD>\r\n";

  p << u"<TD VALIGN=TOP> " << kCellTable;
  p.Row(u"<TR><TD><B>北坐标</B></TD>   <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.x);
  p.Row(u"<TR><TD><B>东坐标</B></TD>  <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.y);
  p.Row(u"<TR><TD><B>高程</B></TD>     <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.h);
  p.Row(u"<TR><TD><B>水平误差</B></TD>   <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.ErrorH);
  p.Row(u"<TR><TD><B>垂直误差</B></TD>  <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.ErrorV);
  p.Row(u"<TR><TD><B>3D错误</B></TD>     <TD ALIGN=RIGHT>%.3fm</TD></TR>\r\n", c.Error3D);
  p << u"</TABLE> </TD>\r\n";

  p << u"<TD VALIGN=TOP> " << kCellTable;
  p.Row(u"<TR><TD><B>点</B></TD>      <TD ALIGN=RIGHT>%s\r\n", d.Name.GetString());
  p << u"</TD></TR>\r\n";
  p.Row(u"<TR><TD><B>北坐标</B></TD>   <TD ALIGN=RIGHT>%sm</TD></TR>\r\n", d.North.GetString());
  p.Row(u"<TR><TD><B>东坐标</B></TD>   <TD ALIGN=RIGHT>%sm</TD></TR>\r\n", d.East.GetString());
  p.Row(u"<TR><TD><B>高程</B></TD>   <TD ALIGN=RIGHT>%sm</TD></TR>\r\n", d.Height.GetString());
  // The type row appears only when at least one use flag is set; a pair with neither flag has no
  // type row.
  if (d.UseH && d.UseV)
    p << u"<TR><TD><B>类型</B></TD>  <TD ALIGN=RIGHT>平面和高程</TD></TR>\r\n";
  else if (d.UseH)
    p << u"<TR><TD><B>类型</B></TD>  <TD ALIGN=RIGHT>平面</TD></TR>\r\n";
  else if (d.UseV)
    p << u"<TR><TD><B>类型</B></TD>  <TD ALIGN=RIGHT>高程</TD></TR>\r\n";
  // The quality row is fixed text for every pair.
  p << u"<TR><TD><B>点质量</B></TD>     <TD ALIGN=RIGHT>控制质量</TD></TR>\r\n" << u"</TABLE> </TD></TR>\r\n";
  return p.Take();
}

}  // namespace

// Configures one converter with every parameter group of the calculated system, then returns one
// point per pair, in the pairs' order. LocalisationReportPieces and ComputeReportStatistics rely
// on that order when they index in.Pairs with a point's index.
std::vector<LocalisationReportPoint> ComputeReportPoints(const LocalisationReportInput& in) {
  const CoordinateSystem_Parameter& cs = in.System;
  CCoordinateConvert convert;
  convert.InitializeParameter();
  convert.SetDestinationEllipsoid(cs.EllipsoidPar);
  convert.SetProjection(cs.ProjectPar);
  convert.SetFourParameter(cs.FourPar);
  convert.SetSevenParameter(cs.SevenPar);
  convert.SetHeightFittingPar(cs.HeightFittingPar);
  convert.SetVerticalBalancingPar(cs.VerticalPar);
  convert.SetCorrectPar(cs.CorrectPar);
  convert.SetGeoidPar(cs.GeoidPar.Use, cs.GeoidPar.Mode, cs.GeoidPar.GeoidFile);
  std::vector<LocalisationReportPoint> points;
  for (const ControlCoordinateLibraryData& d : in.Pairs) {
    LocalisationReportPoint c;
    // Latitude and longitude text go through ConvertAngleDMS; altitude is parsed as a plain
    // number.
    convert.BLHToxyh(ConvertAngleDMS(_tstof(d.Latitude), TRUE), ConvertAngleDMS(_tstof(d.Longitude), TRUE),
                     _tstof(d.Altitude), c.x, c.y, c.h);
    // Residuals are known minus computed. For example, dx 0.03, dy 0.04 and dh -0.12 give ErrorH
    // 0.05, ErrorV -0.12 and Error3D 0.13.
    const double dx = _tstof(d.North) - c.x, dy = _tstof(d.East) - c.y, dh = _tstof(d.Height) - c.h;
    c.ErrorH = std::sqrt(dx * dx + dy * dy);
    c.ErrorV = dh;
    c.Error3D = std::sqrt(dh * dh + dy * dy + dx * dx);
    points.push_back(c);
  }
  return points;
}

// Resets all three outputs, tracks the largest residual of each kind with the pair's name, then
// sets the RMS of each kind over all points.
void ComputeReportStatistics(const LocalisationReportInput& in, const std::vector<LocalisationReportPoint>& points,
                             LocalisationReportStatistic& horizontal, LocalisationReportStatistic& vertical,
                             LocalisationReportStatistic& spatial) {
  horizontal = vertical = spatial = LocalisationReportStatistic{};
  double sumH = 0.0, sumV = 0.0, sum3 = 0.0;
  for (size_t i = 0; i < points.size() && i < in.Pairs.size(); ++i) {
    const LocalisationReportPoint& c = points[i];
    const CString& name = in.Pairs[i].Name;
    // Comparison is strict and starts from 0, so ties keep the first pair, and residuals of
    // exactly 0 never record a name.
    if (c.ErrorH > horizontal.Largest) horizontal.Largest = c.ErrorH, horizontal.Name = name;
    // Compared by magnitude but stored with sign: with -0.05 and then 0.03, Largest stays -0.05.
    if (std::fabs(c.ErrorV) > std::fabs(vertical.Largest)) vertical.Largest = c.ErrorV, vertical.Name = name;
    if (c.Error3D > spatial.Largest) spatial.Largest = c.Error3D, spatial.Name = name;
    sumH += c.ErrorH * c.ErrorH;
    sumV += c.ErrorV * c.ErrorV;
    sum3 += c.Error3D * c.Error3D;
  }
  // With no points, everything stays zero and the names stay empty, so no division by zero occurs.
  if (points.empty()) return;
  const double n = static_cast<double>(points.size());
  // For example, ErrorH values 3 and 4 give sqrt((9 + 16) / 2), about 3.536.
  horizontal.Rms = std::sqrt(sumH / n);
  vertical.Rms = std::sqrt(sumV / n);
  spatial.Rms = std::sqrt(sum3 / n);
}

// Points are computed once and shared by the summary statistics and the point rows, so both
// describe the same residuals.
std::vector<CString> LocalisationReportPieces(const LocalisationReportInput& in) {
  const std::vector<LocalisationReportPoint> points = ComputeReportPoints(in);
  LocalisationReportStatistic h, v, s;
  ComputeReportStatistics(in, points, h, v, s);
  std::vector<CString> pieces = {Head(in),
                                 ProjectTable(in),
                                 EllipsoidTable(in.System),
                                 ProjectionTable(in.System.ProjectPar),
                                 FourTable(in.System.FourPar),
                                 HeightFittingTable(in.System.HeightFittingPar),
                                 SevenTable(in.System.SevenPar),
                                 VerticalTable(in.System.VerticalPar),
                                 Summary(h, v, s),
                                 PointTableHead()};
  // Each row pairs a point with the pair at the same index; the two lists have equal length
  // because the points come from in.Pairs.
  for (size_t i = 0; i < points.size(); ++i) pieces.push_back(PointRow(in.Pairs[i], points[i]));
  // Closes the outer point table opened by PointTableHead.
  pieces.push_back(u"</TABLE>\r\n");
  // Closes the FONT, body and HTML elements opened by Head.
  pieces.push_back(u"</Font>\r\n</body>\r\n</HTML>\r\n");
  return pieces;
}
