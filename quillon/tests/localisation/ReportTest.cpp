// The localisation report: written after a run when asked for, opened with
// the document viewer, well formed for tidy and html5lib, its numbers those
// of a numpy recomputation from cct, its notes and units as the system holds.
#include <cmath>
#include <sstream>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "coordsys/ConvertControlLibraryReport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

using loctest::Num;
using platform::testing::MessageBoxRecorder;

class Report : public loctest::LocalisationFrame {
 protected:
  Report() : LocalisationFrame("loc_report") {}
};

// Appends every piece LocalisationReportPieces gives as UTF-8, so one find searches the whole
// page, even across the boundary between two pieces.
std::string Joined(const LocalisationReportInput& input) {
  std::string all;
  for (const CString& piece : LocalisationReportPieces(input)) all += piece.ToUtf8();
  return all;
}

TEST_F(Report, ARunsReportIsWellFormedAndHoldsTheRecomputedPoints) {
  // A missing peer tool returns at once, and the test then passes without checking anything.
  if (!loctest::RequirePeer("cct") || !loctest::RequirePeer("tidy") || !loctest::RequirePeer("python3")) return;
  // Truth: a plane step (rotation 0.0008, scale 1.00002, east shift -20) and a height surface with
  // constant 3 and north slope 0.01.
  loctest::Truth truth;
  truth.Plane = true;
  truth.Rotation = 0.0008;
  truth.Scale = 1.00002;
  truth.ShiftEast = -20.0;
  truth.Height = true;
  truth.A = 3.0;
  truth.BNorth = 0.01;
  const auto controls = loctest::Synthesise(truth, 6, 77, 0.02);
  std::vector<ControlCoordinateLibraryData> pairs;
  // Names run from 点1 to 点6. The fifth pair (i == 4) gets both flags 0 and the sixth only the
  // first flag, so the report shows one pair used for neither and one used for the plane alone.
  for (size_t i = 0; i < controls.size(); ++i)
    pairs.push_back(loctest::Pair(controls[i], CString::FromUtf8("点" + std::to_string(i + 1)), i != 4, i != 4 && i != 5));
  StorePairs(pairs);
  CoordinateSystem_ConvertCalculateParameter option;
  option.HeightFittingMode = 1;
  StoreOptions(option);
  frame_.m_strLastWorkFileName = u"Job1.PD";
  // Cleared so that the PumpUntil below can only succeed on this run's viewer note.
  std::filesystem::remove(loctest::OpenedDocuments());

  // Answering IDOK to the report question makes the run write Report.html and start the viewer.
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);  // the report, please
  CConvertControlLibraryDlg dlg;
  CoordinateSystem_Parameter calculated;
  std::vector<ControlCoordinateLibraryData> after;
  // 1034 is Calculate. The parameters and the refilled list are copied while the screen is still
  // open, before EndDialog.
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1034);
    calculated = dlg.m_CalculatePar;
    for (INT_PTR i = 0; i < dlg.m_ConvertControlLibrary.m_ControlList.GetSize(); ++i)
      after.push_back(dlg.m_ConvertControlLibrary.m_ControlList[i]);
    dlg.EndDialog(IDCANCEL);
  });
  const std::filesystem::path page = Project("Data") / "Report.html";
  ASSERT_TRUE(std::filesystem::exists(page));
  // The viewer starts without being waited for: its note comes when it comes.
  EXPECT_TRUE(uitest::PumpUntil(
      [] { return loctest::ReadBytes(loctest::OpenedDocuments()).find("Report.html") != std::string::npos; }));

  const std::string bytes = loctest::ReadBytes(page);
  // The page starts at byte 0 with this gb2312 header and CR LF line ends. The tail check takes 27
  // bytes: three closing tags of seven bytes, each followed by CR LF (3 × 9).
  EXPECT_EQ(bytes.find("<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"),
            0u);
  // Written whole: the tail is there.
  EXPECT_EQ(bytes.substr(bytes.size() - 27), "</Font>\r\n</body>\r\n</HTML>\r\n");

  int status = -1;
  // tidy exits 0 when clean, 1 on warnings and 2 on errors, so warnings pass but any Error: line
  // fails.
  const std::string tidy = platform::testing::RunCommand("tidy -q -e -raw '" + page.string() + "' 2>&1", &status);
  EXPECT_LT(status, 2) << tidy;
  EXPECT_EQ(tidy.find("Error:"), std::string::npos) << tidy;

  // The converter's own recomputation by cct: grid, plane and height steps.
  const CoordinateSystem_FourParameter& f = calculated.FourPar;
  const CoordinateSystem_HeightFittingParameter& h = calculated.HeightFittingPar;
  ASSERT_EQ(f.Use, 1);
  ASSERT_EQ(h.Use, 1);
  // Scale is folded into rotation; near the truth, Ck = 1.00002 and Ca = 0.0008 give c ≈ 1.0000197
  // and s ≈ 0.00080002.
  const double c = f.Ck * std::cos(f.Ca), s = f.Ck * std::sin(f.Ca);
  // cct works in east, north order. The pipeline runs tmerc on the Krassovsky ellipsoid (central
  // meridian 117, false easting 500000). An affine step then gives east' = Orgy + Cy + c(east −
  // Orgy) + s(north − Orgx) and north' = Orgx + Cx + c(north − Orgx) − s(east − Orgy). A second
  // affine step subtracts a0 + a1(north − x0) + a2(east − y0) from the height.
  const std::string pipe =
      "+proj=pipeline +step +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +a=6378245 +rf=298.3 +step +proj=affine +xoff=" +
      Num(f.Orgy + f.Cy - (s * f.Orgx + c * f.Orgy)) + " +yoff=" + Num(f.Orgx + f.Cx - (c * f.Orgx - s * f.Orgy)) +
      " +s11=" + Num(c) + " +s12=" + Num(s) + " +s21=" + Num(-s) + " +s22=" + Num(c) + " +step +proj=affine +zoff=" +
      Num(-h.a0 + h.a1 * h.x0 + h.a2 * h.y0) + " +s31=" + Num(-h.a2) + " +s32=" + Num(-h.a1);
  std::vector<std::string> wgs;
  for (const auto& c2 : controls) wgs.push_back(Num(c2.lon) + " " + Num(c2.lat) + " " + Num(c2.H) + " 0");
  const auto mapped = loctest::RunPeer("cct -d 10 " + pipe, wgs);
  // One mapped row per list entry, unused pairs included.
  ASSERT_EQ(mapped.size(), after.size());

  std::ostringstream py;
  // The page is decoded as GBK, a superset of the declared gb2312. Parsing without namespaces lets
  // findall take bare tag names, and num drops a trailing m before converting.
  py << "import html5lib, numpy as np\n"
        "doc=html5lib.parse(open('"
     << page.string()
     << "','rb').read().decode('gbk'),namespaceHTMLElements=False)\n"
        "tables=doc.findall('.//table')\n"
        "def cells(t): return [''.join(td.itertext()).strip() for td in t.iter('td')]\n"
        "def num(s): return float(s.rstrip('m'))\n"
        "calc=np.array([";
  // cct gives east, north, height; the rows are reordered to north, east, height, like the known
  // points and the report's cells.
  for (const auto& m : mapped) py << "[" << Num(m[1]) << "," << Num(m[0]) << "," << Num(m[2]) << "],";
  py << "])\nknown=np.array([";
  for (const auto& p : after)
    py << "[" << CString(p.North).ToUtf8() << "," << CString(p.East).ToUtf8() << "," << CString(p.Height).ToUtf8()
       << "],";
  py << "])\nnames=[";
  for (const auto& p : after) py << "'" << CString(p.Name).ToUtf8() << "',";
  // d is known minus computed: eh is its horizontal length, ev the signed height part and e3 the
  // 3D length. Inner tables alternate labels and values, so cells [1::2] are the values. The
  // summary rows are checked in order: horizontal max, the vertical value of largest magnitude
  // kept with its sign, then 3D max. Each comes with its RMS and the name of the point it belongs
  // to.
  py << "]\n"
        "d=known-calc;eh=np.hypot(d[:,0],d[:,1]);ev=d[:,2];e3=np.sqrt((d**2).sum(axis=1))\n"
        "print('tables', len(tables))\n"
        // The computed-point cells: the second inner table of each pair row.
        "inner=[t for t in tables if cells(t) and cells(t)[0]=='北坐标']\n"
        "print('rows', len(inner))\n"
        "got=np.array([[num(v) for v in cells(t)[1::2]] for t in inner])\n"
        "want=np.c_[calc,eh,ev,e3]\n"
        "print('points', np.abs(got-want).max())\n"
        "summary=[t for t in tables if t.find('caption') is not None and ''.join(t.find('caption').itertext()).strip()=='总结'][0]\n"
        "rows=[[''.join(c.itertext()).strip() for c in tr if c.tag in ('td','th')] for tr in summary.iter('tr')][1:]\n"
        "iv=int(np.argmax(np.abs(ev)))\n"
        "expect=[(eh.max(),np.sqrt((eh**2).mean()),names[int(np.argmax(eh))]),"
        "(ev[iv],np.sqrt((ev**2).mean()),names[iv]),(e3.max(),np.sqrt((e3**2).mean()),names[int(np.argmax(e3))])]\n"
        "for r,(mx,rms,nm) in zip(rows,expect):\n"
        "    print('summary', abs(num(r[1])-mx), abs(float(r[2])-rms), int(r[3]==nm))\n";
  const std::string out = loctest::RunPythonText(py.str());
  std::istringstream lines(out);
  std::string word;
  double a = 0, b = 0, d = 0;
  int summaries = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    in >> word;
    if (word == "rows") {
      in >> a;
      // One inner table per pair, the unused pair included.
      EXPECT_EQ(a, 6.0) << out;
    } else if (word == "points") {
      in >> a;
      // Rounding to three decimals moves a value by at most 0.0005; the 1e-9 absorbs float error.
      EXPECT_LE(a, 0.0005 + 1e-9) << out;  // printed to the millimetre
    } else if (word == "summary") {
      in >> a >> b >> d;
      EXPECT_LE(a, 0.0005 + 1e-9) << out;
      EXPECT_LE(b, 0.0005 + 1e-9) << out;
      EXPECT_EQ(d, 1.0) << out;
      ++summaries;
    }
  }
  // Exactly three summary rows are expected: horizontal, vertical and 3D.
  EXPECT_EQ(summaries, 3) << out;
  // The pair with neither flag has no type row; the one used for the plane alone says so.
  EXPECT_NE(Joined({calculated, u"Site", u"Job1.PD", {}, after}).find("<TD ALIGN=RIGHT>平面</TD>"), std::string::npos);
}

TEST_F(Report, ASystemWithoutPartsGetsTheFourNotesAndUnitsAreAsHeld) {
  LocalisationReportInput input;
  input.System = loctest::SiteSystem();
  input.System.ProjectPar.Type = 7;
  input.ProjectName = u"Site";
  // Each note is matched byte for byte; only the first keeps its <P> on the same line.
  std::string page = Joined(input);
  for (const char* note :
       {"<FONT SIZE = +1>不要求四参数计算</FONT><P>\r\n", "<FONT SIZE = +1>不要求高程拟合参数计算</FONT>\r\n<P>\r\n",
        "<FONT SIZE = +1>不要求七参数计算</FONT>\r\n<P>\r\n", "<FONT SIZE = +1>不要求垂直平差参数计算</FONT>\r\n<P>\r\n"})
    EXPECT_NE(page.find(note), std::string::npos) << note;
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>高斯投影</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TR><TD><B>中央子午线</B></TD>    <TD ALIGN=RIGHT>117.0000000000</TD>"), std::string::npos);
  // No pairs: nothing but zeros and no names in the summary.
  EXPECT_NE(page.find("水平        <TD ALIGN=CENTER>0.000m <TD ALIGN=CENTER>0.000</TD> <TD ALIGN=CENTER><A"),
            std::string::npos);

  // The slopes 2.5 and -3.75 must appear unchanged, with a ppm suffix.
  input.System.VerticalPar = {1, 1, 4000000.0, 500000.0, 1.25, 2.5, -3.75};
  // Mode 0, with only RZ rotated (10 arc seconds) and K = 4.5e-6. The page shows K multiplied by
  // one million under a ppm label, and RZ in degrees, minutes and seconds.
  input.System.SevenPar = {1, 0, 1.0, 2.0, 3.0, 0.0, 0.0, 10.0 * loctest::kArcSec, 4.5e-6};
  page = Joined(input);
  // Slopes are held in ppm and printed so; the seven-parameter scale is a ratio.
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>2.500000ppm</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>-3.750000ppm</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TR><TD><B>比例尺(ppm)</B></TD>       <TD ALIGN=RIGHT>4.500000</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>000°00′10.000000″</TD>"), std::string::npos);
  EXPECT_NE(page.find("<TD ALIGN=RIGHT>布尔莎</TD>"), std::string::npos);
}

// Shifts alone, 7 north and -3 east, with the same shifts given in the input's CorrectPar.
TEST_F(Report, TheShiftCorrectionTakesPartInTheComputedPoints) {
  if (!loctest::RequirePeer("cct")) return;
  loctest::Truth truth;
  truth.Plane = true;
  truth.ShiftNorth = 7.0;
  truth.ShiftEast = -3.0;
  const auto controls = loctest::Synthesise(truth, 1, 4);
  LocalisationReportInput input;
  input.System = loctest::SiteSystem();
  input.System.CorrectPar = {1, 7.0, -3.0, 0.0};
  input.Pairs.push_back(loctest::Pair(controls[0], u"K"));
  const auto points = ComputeReportPoints(input);
  ASSERT_EQ(points.size(), 1u);
  // Left out, the shift would show as an error near hypot(7, 3) ≈ 7.6 m.
  EXPECT_LT(points[0].ErrorH, 1e-6);
  LocalisationReportStatistic hs, vs, ss;
  ComputeReportStatistics(input, points, hs, vs, ss);
  EXPECT_LT(hs.Rms, 1e-6);
}

}  // namespace
