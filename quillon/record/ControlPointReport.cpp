/*
 * Builds the HTML report of a control-point measurement as a list of lines. ControlReportLines
 * orders the samples by plane distance from the given average and averages the nearest four or
 * fewer into a second mean. It then writes a grid table and a WGS84 table, each with the near
 * samples and that mean, followed by every sample's offsets from the mean, shown red when over a
 * limit. A statistics table and a verdict come last: usable from a 60% pass rate.
 * ControlReportFileName builds the file name from the point name and the UTC time.
 */
#include "record/ControlPointReport.h"

#include <algorithm>
#include <cmath>

#include "common/AngleText.h"

namespace {

CString F(const char16_t* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

CString S(const char16_t* format, const CString& v) {
  CString s;
  s.Format(format, v.GetString());
  return s;
}

CString I(const char16_t* format, int v) {
  CString s;
  s.Format(format, v);
  return s;
}

// Every angle in the report goes through this one call, so all share one format.
CString Angle(double degrees) { return AngleToString(degrees, 2, 6); }

// A sample, its label (empty when Labels is shorter than Samples) and its plane distance from the
// given average.
struct Sorted {
  CGPSPositionData fix;
  CString label;
  double distance;
};

// A coordinate table up to its point-name cell: the title, the two header
// rows (the second with the three column names twice) and the name.
void TableStart(std::vector<CString>& out, const char16_t* title, const char16_t* first, const char16_t* second,
                const char16_t* third, const CString& name) {
  out.push_back(title);
  out.push_back(u"<table width=\"934\" border=\"1\">");
  out.push_back(u"<tr>");
  out.push_back(u"<th width=\"91\" rowspan=\"2\" scope=\"col\">点名</th>");
  out.push_back(u"<th width=\"58\" rowspan=\"2\" align=\"center\" valign=\"middle\" nowrap scope=\"col\">序号</th>");
  out.push_back(u"<th colspan=\"3\" scope=\"col\">外业观测数据</th>");
  out.push_back(u"<th colspan=\"3\" scope=\"col\">坐标均值</th>");
  out.push_back(u"</tr>");
  out.push_back(u"<tr>");
  for (int k = 0; k < 2; ++k) {
    out.push_back(S(u"<td height=\"19\">%s</td>", first));
    out.push_back(S(u"<td>%s</td>", second));
    out.push_back(S(u"<td>%s</td>", third));
  }
  out.push_back(u"</tr>");
  out.push_back(u"<tr>");
  // The name cell spans four rows, matching at most four sample rows; its row stays open for the
  // first sample's cells.
  out.push_back(S(u"<th rowspan=\"4\" scope=\"row\">%s</th>", name));
}

// The label cell of a sample row; rows after the first open their own row.
void RowStart(std::vector<CString>& out, size_t index, const CString& label) {
  // The first sample shares the name's row, so it opens no row of its own.
  if (index == 0) {
    out.push_back(S(u"<td height=\"19\" width=\"58\">%s</td>", label));
  } else {
    out.push_back(u"<tr>");
    out.push_back(S(u"<td height=\"19\">%s</td>", label));
  }
}

// The end of a coordinate table; the name row stays closed without samples.
void TableEnd(std::vector<CString>& out, size_t rows) {
  // With samples, each row closes itself; with none, only the name row is open and is closed here.
  if (rows == 0) out.push_back(u"</tr>");
  out.push_back(u"</table>");
}

// A value equal to the limit still passes; d = 0.0251 against 0.025 is shown in red.
void DeltaCell(std::vector<CString>& out, double d, double limit) {
  if (std::fabs(d) <= limit)
    out.push_back(F(u"<td width=\"80\">%.3f</td>", d));
  else
    out.push_back(F(u"<td width=\"80\"><span class=\"STYLE4\">%.3f</span></td>", d));
}

}  // namespace

std::vector<CString> ControlReportLines(const ControlReportData& data) {
  const CGPSPositionData& avg = data.Average;
  // Distances are measured from the given average, not from the four-sample mean built below.
  const double xr = avg.Grid.x, yr = avg.Grid.y;
  std::vector<Sorted> sorted;
  for (size_t i = 0; i < data.Samples.size(); ++i) {
    const CGPSPositionData& s = data.Samples[i];
    sorted.push_back({s, i < data.Labels.size() ? data.Labels[i] : CString(),
                      std::sqrt((s.Grid.x - xr) * (s.Grid.x - xr) + (s.Grid.y - yr) * (s.Grid.y - yr))});
  }
  // Each position in turn takes every later sample that is strictly closer.
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = i + 1; j < sorted.size(); ++j)
      if (sorted[j].distance < sorted[i].distance) std::swap(sorted[i], sorted[j]);
  // Seven samples give near = 4; two give near = 2.
  const size_t n = sorted.size(), near = std::min<size_t>(n, 4);
  double x4 = 0, y4 = 0, h4 = 0, b4 = 0, l4 = 0, hh4 = 0;
  for (size_t i = 0; i < near; ++i) {
    x4 += sorted[i].fix.Grid.x;
    y4 += sorted[i].fix.Grid.y;
    h4 += sorted[i].fix.Grid.h;
    b4 += sorted[i].fix.CorrectedPosition.B;
    l4 += sorted[i].fix.CorrectedPosition.L;
    hh4 += sorted[i].fix.CorrectedPosition.H;
  }
  // With no sample the means stay 0 instead of dividing by zero.
  if (near > 0) {
    x4 /= near;
    y4 /= near;
    h4 /= near;
    b4 /= near;
    l4 /= near;
    hh4 /= near;
  }

  std::vector<CString> out = {u"<head>",
                              u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
                              u"<title>GPS测量报告</title>",
                              u"<style type=\"text/css\">",
                              u"<!--",
                              u".STYLE4 {color: #FF0000}",
                              u".STYLE5 {color: #225AD9}",
                              u"-->",
                              u"</style>",
                              u"</head>",
                              u"",
                              u"<body>",
                              u"<h3 align=\"center\" class=\"STYLE5\">GPS控制点测量报告</h3>"};
  out.push_back(F(u"<p>天线高: %.2f米</p>", data.AntennaHeight));
  out.push_back(I(u"<p>观测时间: %d秒</p>", data.Seconds));

  // The first table shows grid coordinates; the second, below, shows WGS84 ones.
  TableStart(out, u"<p>GPS控制点平面坐标</p>", u"纵坐标X(m)", u"横坐标Y(m)", u"高程(m)", data.Name);
  for (size_t i = 0; i < near; ++i) {
    const CGPSPositionData& s = sorted[i].fix;
    RowStart(out, i, sorted[i].label);
    // Only the first row carries the mean cells, which span the rows below.
    if (i == 0) {
      for (double v : {s.Grid.x, s.Grid.y, s.Grid.h}) out.push_back(F(u"<td width=\"106\">%.3f </td>", v));
      for (double v : {x4, y4, h4}) out.push_back(F(u"<td width=\"106\" rowspan=\"4\">%.3f</td>", v));
    } else {
      for (double v : {s.Grid.x, s.Grid.y, s.Grid.h}) out.push_back(F(u"<td>%.3f </td>", v));
    }
    out.push_back(u"</tr>");
  }
  TableEnd(out, near);

  TableStart(out, u"<p>GPS控制点WGS84坐标</p>", u"纬度B", u"经度L", u"高程H(m)", data.Name);
  for (size_t i = 0; i < near; ++i) {
    const CGPSPositionData& s = sorted[i].fix;
    RowStart(out, i, sorted[i].label);
    if (i == 0) {
      out.push_back(S(u"<td width=\"106\">%s</td>", Angle(s.CorrectedPosition.B)));
      out.push_back(S(u"<td width=\"106\">%s</td>", Angle(s.CorrectedPosition.L)));
      out.push_back(F(u"<td width=\"106\">%.3f </td>", s.CorrectedPosition.H));
      out.push_back(S(u"<td width=\"106\" rowspan=\"4\">%s</td>", Angle(b4)));
      out.push_back(S(u"<td width=\"106\" rowspan=\"4\">%s</td>", Angle(l4)));
      out.push_back(F(u"<td width=\"106\" rowspan=\"4\">%.3f</td>", hh4));
    } else {
      out.push_back(S(u"<td>%s </td>", Angle(s.CorrectedPosition.B)));
      out.push_back(S(u"<td>%s </td>", Angle(s.CorrectedPosition.L)));
      out.push_back(F(u"<td>%.3f </td>", s.CorrectedPosition.H));
    }
    out.push_back(u"</tr>");
  }
  TableEnd(out, near);

  out.push_back(u"<p>采集数据</p>");
  out.push_back(u"<table width=\"200\" border=\"1\">");
  out.push_back(u"<tr>");
  out.push_back(u"<th scope=\"col\">序号  </th>");
  out.push_back(u"<th scope=\"col\">Δx  </th>");
  out.push_back(u"<th scope=\"col\">Δy  </th>");
  out.push_back(u"<th scope=\"col\">Δh  </th>");
  out.push_back(u"</tr>");
  double sum = 0, planeMax = 0, heightMax = 0;
  int passed = 0;
  // Unlike the tables, this lists every sample, in its original order, each measured from the
  // four-sample mean.
  for (size_t i = 0; i < data.Samples.size(); ++i) {
    const CGPSPositionData& s = data.Samples[i];
    const double dx = s.Grid.x - x4, dy = s.Grid.y - y4, dh = s.Grid.h - h4;
    out.push_back(u"<tr>");
    out.push_back(S(u"<td>%s</td>", i < data.Labels.size() ? data.Labels[i] : CString()));
    DeltaCell(out, dx, data.LimitPlane);
    DeltaCell(out, dy, data.LimitPlane);
    DeltaCell(out, dh, data.LimitHight);
    out.push_back(u"</tr>");
    // A sample passes only when all three offsets are within their limits.
    if (std::fabs(dx) <= data.LimitPlane && std::fabs(dy) <= data.LimitPlane && std::fabs(dh) <= data.LimitHight)
      ++passed;
    // Only the plane offsets add to the sum; height is left out of the error.
    sum += dx * dx + dy * dy;
    planeMax = std::max(planeMax, std::sqrt(dx * dx + dy * dy));
    heightMax = std::max(heightMax, std::fabs(dh));
  }
  out.push_back(u"</table>");

  // The totals count every sample, not only the near four.
  const int total = static_cast<int>(n);
  // Without a sample (Stop before the first one) there is no rate: 0.
  const int rate = total > 0 ? passed * 100 / total : 0;
  // The sum is divided by AveragedEpochs, not by the sample count, then turned into millimetres:
  // 0.0004 m² over 4 epochs gives sqrt(0.0001) × 1000 = 10 mm.
  const double rms = data.AveragedEpochs > 0 ? std::sqrt(sum / data.AveragedEpochs) * 1000 : 0.0;
  out.push_back(u"<p>统计</p>");
  out.push_back(u"<table width=\"200\" border=\"1\">");
  // Millimetre values are cut, not rounded: 12.9 shows as 12.
  const std::pair<const char16_t*, int> rows[] = {{u"中误差(mm)", static_cast<int>(rms)},
                                                  {u"Δ平面max(mm)", static_cast<int>(planeMax * 1000)},
                                                  {u"Δ高程max(mm)", static_cast<int>(heightMax * 1000)},
                                                  {u"采集总数", total},
                                                  {u"合格点数", passed},
                                                  {u"超限点数", total - passed},
                                                  {u"合格率(%)", rate}};
  for (size_t r = 0; r < 7; ++r) {
    out.push_back(u"<tr>");
    out.push_back(S(u"<th scope=\"row\">%s</th>", rows[r].first));
    out.push_back(I(u"<td>%d</td>", rows[r].second));
    if (r >= 3) out.push_back(u"</tr>");
  }
  out.push_back(u"</table>");
  // The rate is integer-divided: 5 of 9 gives 55 (not usable), 6 of 10 gives 60 (usable).
  if (rate < 60)
    out.push_back(u"<p>结论：<span class=\"STYLE4\">该采集点不可用。</span></p>");
  else
    out.push_back(u"<p>结论：该采集点可用。</p>");
  out.push_back(u"<p>&nbsp;</p>");
  out.push_back(u"<p>&nbsp; </p>");
  out.push_back(u"</body>");
  out.push_back(u"</html>");
  return out;
}

// The name gets the same character screening as picture prefixes, without trimming.
CString ControlReportFileName(const CString& name, const TimeData& utc) {
  CString safe = name;
  for (int i = 0; i < safe.GetLength(); ++i) {
    const char16_t c = safe[i];
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
        c == u'>' || c == u'|')
      safe.SetAt(i, u'_');
  }
  CString file;
  // Seconds are cut: "P1" at 12:03:05.9 gives "P1_120305.html".
  file.Format(u"%s_%02d%02d%02d.html", safe.GetString(), utc.Hour, utc.Minute, static_cast<int>(utc.Second));
  return file;
}
