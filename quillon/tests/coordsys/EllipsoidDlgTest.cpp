// The ellipsoid table against PROJ's own list and EPSG, and the ellipsoid
// page driven as the user drives it at both screens.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CoordsysFixture.h"
#include "coordsys/CoordinateSystemDatumDlg.h"
#include "coordsys/EllipsoidTable.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using cstest::Text;
using platform::testing::MessageBoxRecorder;

// Each pair is a width then a height; the tests that loop over them set the 480 by 640 screen
// again at their end, so later tests do not inherit the small one.
const std::pair<int, int> kEllipsoidDlgScreens[] = {{480, 640}, {240, 320}};

// Semi-major axis and reciprocal flattening; both stay zero when Epsg finds no ELLIPSOID element,
// and rf stays zero when a line's third token is neither "rf=" nor "b=".
struct ProjEllipsoid {
  double a = 0, rf = 0;
};

// PROJ's ellipsoids by name; rf from a / (a - b) where PROJ gives b.
std::map<std::string, ProjEllipsoid> ProjList() {
  std::map<std::string, ProjEllipsoid> out;
  // Each line of "proj -le" is read as name, axis and one more token; lines too short or whose
  // second token lacks the "a=" prefix are skipped, which drops anything that is not an ellipsoid
  // row.
  std::istringstream in(platform::testing::RunCommand("proj -le"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, a, second;
    if (!(ls >> name >> a >> second) || a.rfind("a=", 0) != 0) continue;
    ProjEllipsoid e{std::stod(a.substr(2)), 0};
    if (second.rfind("rf=", 0) == 0) e.rf = std::stod(second.substr(3));
    // With only b given, rf comes from a / (a - b): a = 6378137 and b = 6356752.314 give a - b =
    // 21384.686, so rf is about 298.257.
    if (second.rfind("b=", 0) == 0) e.rf = e.a / (e.a - std::stod(second.substr(2)));
    // A name seen twice keeps the values of its last line.
    out[name] = e;
  }
  return out;
}

// "ELLIPSOID["name",a,rf," of projinfo's WKT.
ProjEllipsoid Epsg(int code) {
  const std::string wkt = platform::testing::RunCommand("projinfo -k ellipsoid EPSG:" + std::to_string(code) +
                                                        " -o WKT2_2019 -q");
  const size_t at = wkt.find("ELLIPSOID[");
  if (at == std::string::npos) return {};
  // The name is quoted, so the numbers start two characters past the closing quote and comma; the
  // stream then reads a, swallows the comma into sep and reads rf.
  const size_t comma = wkt.find("\",", at);
  std::istringstream ls(wkt.substr(comma + 2));
  ProjEllipsoid e;
  char sep = 0;
  ls >> e.a >> sep >> e.rf;
  return e;
}

TEST(EllipsoidTable, RowsAgreeWithProjAndEpsg) {
  GEO_REQUIRE_PEER("proj");
  GEO_REQUIRE_PEER("projinfo");
  EllipsoidTable table;
  BuildEllipsoidTable(table);
  // The row count is fixed, and the last row is the user-defined entry that the dialog tests
  // choose as kEllipsoidCount - 1.
  ASSERT_EQ(table.GetSize(), kEllipsoidCount);
  EXPECT_EQ(table[kEllipsoidCount - 1].Name, CString(u"自定义"));
  const std::map<std::string, std::string> toProj = {
      {"WGS-84", "WGS84"},     {"WGS-72", "WGS72"},       {"WGS-66", "WGS66"},       {"WGS-60", "WGS60"},
      {"krassovsky", "krass"}, {"clarke-1880", "clrk80"}, {"International", "intl"}, {"bessel-1841", "bessel"},
      {"MERIT-83", "MERIT"},   {"SGS85", "SGS85"},        {"GRS80", "GRS80"},        {"IAU76", "IAU76"},
      {"APL4.9", "APL4.9"},    {"NWL9D", "NWL9D"},        {"mod_airy", "mod_airy"},  {"andrae", "andrae"},
      {"aust_SA", "aust_SA"},  {"GRS67", "GRS67"},        {"bessel_nam", "bess_nam"}, {"clarke66", "clrk66"},
      {"CPM", "CPM"},          {"delamber", "delmbr"},    {"engelis", "engelis"},    {"everest30", "evrst30"},
      {"everest48", "evrst48"}, {"everest56", "evrst56"}, {"everest69", "evrst69"},  {"everestSS", "evrstSS"},
      {"fischer60", "fschr60"}, {"fischer60m", "fschr60m"}, {"fischer68", "fschr68"}, {"helmert", "helmert"},
      {"hough", "hough"},      {"kaula", "kaula"},        {"lerch", "lerch"},        {"maupertius", "mprts"},
      {"new_intl", "new_intl"}, {"plessis", "plessis"},   {"Southeast_asia", "SEasia"}, {"walbeck", "walbeck"}};
  // These three names have no entry in PROJ's list, so they are checked against EPSG codes through
  // projinfo instead.
  const std::map<std::string, int> toEpsg = {{"北京54", 7024}, {"国家80", 7049}, {"国家2000", 1024}};
  const auto proj = ProjList();
  int compared = 0;
  // Rows named in neither map are skipped and not counted.
  for (INT_PTR i = 0; i < table.GetSize(); ++i) {
    const std::string name = table[i].Name.ToUtf8();
    ProjEllipsoid peer;
    if (auto p = toProj.find(name); p != toProj.end()) {
      ASSERT_TRUE(proj.count(p->second)) << p->second << " missing from proj -le";
      peer = proj.at(p->second);
    } else if (auto e = toEpsg.find(name); e != toEpsg.end()) {
      peer = Epsg(e->second);
    } else {
      continue;
    }
    // The axis must agree within 1e-6 and rf within 1e-10; the error output names the row.
    EXPECT_NEAR(table[i].Axis, peer.a, 1e-6) << name;
    EXPECT_NEAR(table[i].ReciprocalofFlatRate, peer.rf, 1e-10) << name;
    ++compared;
  }
  // The two maps hold 40 and 3 names, so 43 means every mapped name was found in the table exactly
  // once.
  EXPECT_EQ(compared, 43);
  // Kept as the lists have always passed them on, apart from PROJ.
  const auto airy = proj.at("airy");
  // Row 15 keeps its own rf, which differs from PROJ's "airy" by more than 1e-6, and row 44, named
  // "sphere", still carries an rf of 298.257.
  EXPECT_DOUBLE_EQ(table[15].ReciprocalofFlatRate, 299.324975315);
  EXPECT_GT(std::fabs(table[15].ReciprocalofFlatRate - airy.rf), 1e-6);
  EXPECT_EQ(table[44].Name, CString(u"sphere"));
  EXPECT_DOUBLE_EQ(table[44].ReciprocalofFlatRate, 298.257);
}

// FindEllipsoid returns a row index or -1; the name must match exactly, with case counting, and
// both values within a tolerance: offsets of 5e-7 on the axis and 5e-11 on rf still match row 7,
// but 2e-6 or 2e-10 do not.
TEST(EllipsoidTable, MatchNeedsNameAndBothValues) {
  EllipsoidTable table;
  BuildEllipsoidTable(table);
  EXPECT_EQ(FindEllipsoid(table, {u"Beijing54", 6378245.0, 298.3}), 0);
  EXPECT_EQ(FindEllipsoid(table, {u"krassovsky", 6378245.0 + 5e-7, 298.3 + 5e-11}), 7);
  EXPECT_EQ(FindEllipsoid(table, {u"krassovsky", 6378245.0 + 2e-6, 298.3}), -1);
  EXPECT_EQ(FindEllipsoid(table, {u"krassovsky", 6378245.0, 298.3 + 2e-10}), -1);
  EXPECT_EQ(FindEllipsoid(table, {u"Krassovsky", 6378245.0, 298.3}), -1);
  // The user-defined row matches only its own default values.
  EXPECT_EQ(FindEllipsoid(table, {u"自定义", 6378245.0, 298.3}), kEllipsoidCount - 1);
}

// Opens the page on an ellipsoid and hands it to act inside its loop.
INT_PTR RunDatum(CoordinateSystem_EllipsoidParameter e, const std::function<void(CCoordinateSystemDatumDlg&)>& act,
                 CoordinateSystem_EllipsoidParameter* out = nullptr, BOOL readOnly = FALSE) {
  // The parameter is copied in before the dialog runs and read back after it ends whatever button
  // closed it, so a cancelled run shows whether anything was stored.
  CCoordinateSystemDatumDlg dlg;
  dlg.m_Parameter = e;
  dlg.m_bReadOnly = readOnly;
  const INT_PTR r = uitest::RunModal(dlg, [&] { act(dlg); });
  if (out) *out = dlg.m_Parameter;
  return r;
}

// Compared with FALSE because IsWindowEnabled gives a BOOL rather than a bool.
bool EllipsoidDlgEnabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// A known name with the row's exact values opens on that row, shows the row's name in the combo,
// locks both value boxes and lists every table row.
TEST(DatumDlg, Beijing54OpensOnItsRowWithTheBoxesLockedAtBothScreens) {
  for (const auto& screen : kEllipsoidDlgScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CoordinateSystem_EllipsoidParameter out;
    const INT_PTR r = RunDatum(
        {u"Beijing54", 6378245.0, 298.3},
        [&](CCoordinateSystemDatumDlg& d) {
          EXPECT_EQ(uitest::ComboText(&d, 1107), CString(u"北京54"));
          EXPECT_EQ(Text(&d, 1108), CString(u"6378245.0"));
          EXPECT_EQ(Text(&d, 1109), CString(u"298.3"));
          EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1108));
          EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1109));
          EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1107))->GetCount(), kEllipsoidCount);
          uitest::SaveScreenshot(&d, "datum_" + std::to_string(w));
          uitest::Click(&d, IDOK);
        },
        &out);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(out.Name, CString(u"北京54"));
    EXPECT_DOUBLE_EQ(out.Axis, 6378245.0);
  }
  uitest::UseScreen(480, 640);
}

// The axis 6378245.5 is 0.5 off krassovsky's 6378245.0, far beyond the match tolerance, so the
// page falls to the user-defined row with editable boxes and stores that row's name.
TEST(DatumDlg, ANamedEllipsoidWithOtherValuesIsUserDefined) {
  CoordinateSystem_EllipsoidParameter out;
  RunDatum(
      {u"krassovsky", 6378245.5, 298.25},
      [&](CCoordinateSystemDatumDlg& d) {
        EXPECT_EQ(uitest::ComboText(&d, 1107), CString(u"自定义"));
        EXPECT_EQ(Text(&d, 1108), CString(u"6378245.5"));
        EXPECT_EQ(Text(&d, 1109), CString(u"298.25"));
        EXPECT_TRUE(EllipsoidDlgEnabled(&d, 1108));
        EXPECT_TRUE(cstest::TypeOnKeyboard(&d, 1108, u"6378000.125"));
        uitest::Click(&d, IDOK);
      },
      &out);
  EXPECT_EQ(out.Name, CString(u"自定义"));
  EXPECT_DOUBLE_EQ(out.Axis, 6378000.125);
  EXPECT_DOUBLE_EQ(out.ReciprocalofFlatRate, 298.25);
}

// Choosing row 18 writes its numbers into the boxes with four decimals for the axis and ten for
// rf, and those texts are what OK stores.
TEST(DatumDlg, ChoosingARowShowsItUntrimmedAndStoresTheTexts) {
  CoordinateSystem_EllipsoidParameter out;
  RunDatum(
      {u"WGS-84", 6378137.0, 298.257223563},
      [&](CCoordinateSystemDatumDlg& d) {
        uitest::ChooseCombo(&d, 1107, 18);  // mod_airy
        EXPECT_EQ(Text(&d, 1108), CString(u"6377340.1890"));
        EXPECT_EQ(Text(&d, 1109), CString(u"299.3249373655"));
        EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1109));
        uitest::Click(&d, IDOK);
      },
      &out);
  EXPECT_EQ(out.Name, CString(u"mod_airy"));
  EXPECT_DOUBLE_EQ(out.ReciprocalofFlatRate, 299.3249373655);
}

// Choosing the user-defined row after row 9 keeps row 9's numbers in the boxes, so they can be
// edited from there, and unlocks both boxes.
TEST(DatumDlg, UserDefinedAfterARowKeepsItsNumbersForEditing) {
  CoordinateSystem_EllipsoidParameter out;
  RunDatum(
      {u"北京54", 6378245.0, 298.3},
      [&](CCoordinateSystemDatumDlg& d) {
        uitest::ChooseCombo(&d, 1107, 9);  // International
        uitest::ChooseCombo(&d, 1107, kEllipsoidCount - 1);
        EXPECT_EQ(Text(&d, 1108), CString(u"6378388.0000"));
        EXPECT_EQ(Text(&d, 1109), CString(u"297.0000000000"));
        EXPECT_TRUE(EllipsoidDlgEnabled(&d, 1108));
        EXPECT_TRUE(EllipsoidDlgEnabled(&d, 1109));
        uitest::Click(&d, IDOK);
      },
      &out);
  EXPECT_EQ(out.Name, CString(u"自定义"));
  EXPECT_DOUBLE_EQ(out.Axis, 6378388.0);
  EXPECT_DOUBLE_EQ(out.ReciprocalofFlatRate, 297.0);
}

// Zero, a non-number and 0.009, which is under 0.01, each raise one warning box on OK while the
// page stays open; the Cancel that follows leaves rf at its starting 298.0.
TEST(DatumDlg, ValuesBelowOneHundredthAreRefusedAndNothingStored) {
  for (const char16_t* bad : {u"0", u"abc", u"0.009"}) {
    MessageBoxRecorder boxes;
    CoordinateSystem_EllipsoidParameter out;
    const INT_PTR r = RunDatum(
        {u"x", 6378000.0, 298.0},
        [&](CCoordinateSystemDatumDlg& d) {
          d.SetDlgItemText(1109, bad);
          uitest::Click(&d, IDOK);
          EXPECT_TRUE(d.IsWindowVisible());
          uitest::Click(&d, IDCANCEL);
        },
        &out);
    EXPECT_EQ(r, IDCANCEL);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"椭球参数错误，请重新设置!"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(out.ReciprocalofFlatRate, 298.0);
  }
}

// With readOnly set, the combo and both value boxes are disabled, and no output is asked for.
TEST(DatumDlg, ViewOnlyLocksTheListAndTheBoxes) {
  RunDatum(
      {u"x", 6378000.0, 298.0},
      [&](CCoordinateSystemDatumDlg& d) {
        EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1107));
        EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1108));
        EXPECT_FALSE(EllipsoidDlgEnabled(&d, 1109));
        uitest::Click(&d, IDCANCEL);
      },
      nullptr, TRUE);
}

}  // namespace
