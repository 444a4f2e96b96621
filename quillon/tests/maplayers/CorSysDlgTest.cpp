// The shapefile's ellipsoid and projection dialogs: the 46 rows of the
// shared table against PROJ, matching a stored ellipsoid, the texts they
// show and what OK hands back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "MapLayersSupport.h"
#include "common/AngleText.h"
#include "gis/MapShapeCorSysDlg.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

using maplayers::kScreens;

CString Text(CWnd* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s;
}
bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
void Type(CWnd* d, int id, const char16_t* text) { d->SetDlgItemText(id, text); }

struct ProjEllipsoid {
  double a = 0, rf = 0;
};

// "name a=... rf=..." or "b=..." lines of proj -le.
std::map<std::string, ProjEllipsoid> ProjList() {
  std::map<std::string, ProjEllipsoid> out;
  std::istringstream lines(maplayers::Run("proj -le"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, word;
    words >> name;
    ProjEllipsoid e;
    double b = 0;
    while (words >> word) {
      if (word.rfind("a=", 0) == 0) e.a = std::stod(word.substr(2));
      if (word.rfind("rf=", 0) == 0) e.rf = std::stod(word.substr(3));
      if (word.rfind("b=", 0) == 0) b = std::stod(word.substr(2));
    }
    // PROJ lists some ellipsoids by semi-minor axis only, so the reciprocal flattening is derived
    // as a/(a-b); for a = 100 and b = 99 that gives rf = 100. Spheres, where b equals a, keep rf
    // at 0.
    if (e.rf == 0 && b > 0 && e.a > b) e.rf = e.a / (e.a - b);
    // Lines with no a= value, such as headers, are dropped; a repeated name keeps the later line's
    // values.
    if (e.a > 0) out[name] = e;
  }
  return out;
}

// Rows are read from the open combo 1107 before the dialog closes, then checked against
// m_EllipsoidArray by index, so each row's Name must equal the text shown at the same position.
TEST(ShapeEllipsoidTable, RowsInOrderAgreeWithProj) {
  if (!platform::testing::HaveProgram("proj")) SKIP_OR_FAIL_UNDER_CI() << "proj (proj-bin) is needed";
  uitest::EnsureApp();
  CMapShapeCorSysDlg dlg;
  std::vector<CString> names;
  uitest::RunModal(dlg, [&] {
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(1107));
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString s;
      combo->GetLBText(i, s);
      names.push_back(s);
    }
    dlg.EndDialog(IDCANCEL);
  });
  // The table holds 46 rows and the combo shows each one, from 北京54 first to 自定义 last.
  ASSERT_EQ(names.size(), 46u);
  ASSERT_EQ(dlg.m_EllipsoidArray.GetSize(), 46);
  EXPECT_EQ(names.front(), CString(u"北京54"));
  EXPECT_EQ(names.back(), CString(u"自定义"));
  // Keys are the rows' own names in UTF-8, and values are PROJ ellipsoid ids; rows with no entry,
  // such as 北京54 and 自定义, are not compared.
  const std::map<std::string, std::string> toProj = {{"WGS-84", "WGS84"},        {"WGS-72", "WGS72"},
                                                     {"WGS-66", "WGS66"},        {"WGS-60", "WGS60"},
                                                     {"krassovsky", "krass"},    {"clarke-1880", "clrk80"},
                                                     {"International", "intl"},  {"bessel-1841", "bessel"},
                                                     {"MERIT-83", "MERIT"},      {"SGS85", "SGS85"},
                                                     {"GRS80", "GRS80"},         {"IAU76", "IAU76"},
                                                     {"Airy-1830", "airy"},      {"APL4.9", "APL4.9"},
                                                     {"NWL9D", "NWL9D"},         {"mod_airy", "mod_airy"},
                                                     {"andrae", "andrae"},       {"aust_SA", "aust_SA"},
                                                     {"GRS67", "GRS67"},         {"bessel_nam", "bess_nam"},
                                                     {"clarke66", "clrk66"},     {"CPM", "CPM"},
                                                     {"delamber", "delmbr"},     {"engelis", "engelis"},
                                                     {"everest30", "evrst30"},   {"everest48", "evrst48"},
                                                     {"everest56", "evrst56"},   {"everest69", "evrst69"},
                                                     {"everestSS", "evrstSS"},   {"fischer60", "fschr60"},
                                                     {"fischer60m", "fschr60m"}, {"fischer68", "fschr68"},
                                                     {"helmert", "helmert"},     {"hough", "hough"},
                                                     {"kaula", "kaula"},         {"lerch", "lerch"},
                                                     {"maupertius", "mprts"},    {"new_intl", "new_intl"},
                                                     {"plessis", "plessis"},     {"Southeast_asia", "SEasia"},
                                                     {"walbeck", "walbeck"}};
  const auto proj = ProjList();
  int compared = 0;
  for (INT_PTR i = 0; i < dlg.m_EllipsoidArray.GetSize(); ++i) {
    const CoordinateSystem_EllipsoidParameter& row = dlg.m_EllipsoidArray[i];
    EXPECT_EQ(row.Name, names[static_cast<size_t>(i)]);
    const auto p = toProj.find(row.Name.ToUtf8());
    if (p == toProj.end()) continue;
    // A mapped id that PROJ does not list stops the test instead of silently skipping the row.
    ASSERT_TRUE(proj.count(p->second)) << p->second;
    const ProjEllipsoid peer = proj.at(p->second);
    ++compared;
    // The relative tolerance of 1e-9 is about 6 mm on an axis near 6.4e6 m.
    EXPECT_NEAR(row.Axis / peer.a, 1.0, 1e-9) << p->first;
    if (p->first == "Airy-1830") {
      // A known difference: the tabled value is older than PROJ's.
      EXPECT_DOUBLE_EQ(row.ReciprocalofFlatRate, 299.324975315);
      EXPECT_NEAR(peer.rf, 299.3249646, 1e-7);
      continue;
    }
    EXPECT_NEAR(row.ReciprocalofFlatRate / peer.rf, 1.0, 1e-9) << p->first;
  }
  // 41 is the number of entries in toProj, so a mapped name that no row carries lowers the count.
  EXPECT_EQ(compared, 41);
}

// (name, a, rf, row selected, edits enabled)
struct Opening {
  const char16_t* name;
  double a, rf;
  const char16_t* shown;
  bool enabled;
};

TEST(ShapeEllipsoidDlg, StoredEllipsoidMatchesOnNameAndBothValues) {
  // The krassovsky pair shows the tolerances the dialog uses: an axis 5e-7 off still selects the
  // row, while an rf only 2e-10 off falls to 自定义 with both edits enabled. Matching also needs the
  // exact row name, as the WGS_1984 and Beijing54 cases show.
  const Opening cases[] = {
      {u"WGS-84", 6378137.0, 298.257223563, u"WGS-84", false},
      {u"WGS_1984", 6378137.0, 298.257223563, u"自定义", true},  // as a ".prj" names it
      {u"krassovsky", 6378245.0 + 5e-7, 298.3, u"krassovsky", false},
      {u"krassovsky", 6378245.0, 298.3 + 2e-10, u"自定义", true},
      {u"Beijing54", 6378245.0, 298.3, u"自定义", true},  // the name must be the row's own
  };
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas below take them
    uitest::EnsureApp(w, h);
    for (const Opening& c : cases) {
      CMapShapeCorSysDlg dlg;
      dlg.m_strCoordinateSystemName = u"Beijing_1954_GK_Zone_39";
      dlg.SetEllipsoid({c.name, c.a, c.rf});
      uitest::RunModal(dlg, [&] {
        EXPECT_EQ(uitest::ComboText(&dlg, 1107), CString(c.shown)) << CString(c.name);
        EXPECT_EQ(Enabled(&dlg, 1108), c.enabled);
        EXPECT_EQ(Enabled(&dlg, 1109), c.enabled);
        CString axis;
        // The axis box shows four decimals, so 6378245.0 + 5e-7 reads 6378245.0000.
        axis.Format(u"%.4f", c.a);
        EXPECT_EQ(Text(&dlg, 1108), axis);
        EXPECT_EQ(Text(&dlg, 1003), CString(u"Beijing_1954_GK_Zone_39"));
        // One screenshot per screen size, taken for the WGS-84 case only.
        if (c.name == std::u16string_view(u"WGS-84")) uitest::SaveScreenshot(&dlg, "corsys_" + std::to_string(w));
        dlg.EndDialog(IDCANCEL);
      });
    }
  }
}

TEST(ShapeEllipsoidDlg, ChoosingRowsAndTypingOwnValues) {
  uitest::EnsureApp(480, 640);
  CMapShapeCorSysDlg dlg;
  dlg.SetEllipsoid({u"WGS-84", 6378137.0, 298.257223563});
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    // Choosing a table row fills both boxes from that row and locks them.
    uitest::ChooseCombo(&dlg, 1107, 10);  // bessel-1841
    EXPECT_EQ(Text(&dlg, 1108), CString(u"6377397.155"));
    EXPECT_EQ(Text(&dlg, 1109), CString(u"299.1528128000"));
    EXPECT_FALSE(Enabled(&dlg, 1108));
    // Index 45 is the last row; it unlocks the edits without clearing what the previous row wrote.
    uitest::ChooseCombo(&dlg, 1107, 45);  // 自定义 keeps the texts
    EXPECT_TRUE(Enabled(&dlg, 1108));
    EXPECT_EQ(Text(&dlg, 1108), CString(u"6377397.155"));
    Type(&dlg, 1108, u"6378000.5");
    Type(&dlg, 1109, u"abc");  // not a number: 0
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.GetEllipsoid().Name, CString(u"自定义"));
  EXPECT_DOUBLE_EQ(dlg.GetEllipsoid().Axis, 6378000.5);
  // OK hands back 自定义 with the typed axis, and 0 for the unparsable rf text.
  EXPECT_DOUBLE_EQ(dlg.GetEllipsoid().ReciprocalofFlatRate, 0.0);
}

TEST(ShapeProjectionDlg, KindsScaleAndAngleTexts) {
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas below take them
    uitest::EnsureApp(w, h);
    CoordinateSystem_ProjectParameter p;
    // Type is one less than the combo index: Type -1 shows index 0 (无投影), and index 3, chosen
    // below, comes back as Type 2.
    p.Type = -1;
    p.CentralMeridian = ConvertAngleDMS(117.30, TRUE);
    // ReferenceLongitude has no box among those typed here, and it must pass through OK unchanged.
    p.ReferenceLongitude = 0.25;
    CMapShapeCorSysProjectionDlg dlg;
    dlg.SetProjection(p);
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_EQ(uitest::ComboText(&dlg, 1110), CString(u"无投影"));
      // With no projection, every parameter box from 1111 to 1118 is disabled.
      for (int id = 1111; id <= 1118; ++id) EXPECT_FALSE(Enabled(&dlg, id)) << id;
      // The central meridian shows as packed degrees-minutes-seconds text with ten decimals.
      EXPECT_EQ(Text(&dlg, 1111), CString(u"117.3000000000"));
      uitest::ChooseCombo(&dlg, 1110, 2);  // UTM
      // Each kind fills its own scale factor in 1114: 0.9996 for UTM, and 1 for Gauss below.
      EXPECT_EQ(Text(&dlg, 1114), CString(u"0.9996"));
      EXPECT_TRUE(Enabled(&dlg, 1111));
      EXPECT_FALSE(Enabled(&dlg, 1116)) << "reference latitude from transverse Mercator on";
      uitest::ChooseCombo(&dlg, 1110, 1);  // Gauss
      EXPECT_EQ(Text(&dlg, 1114), CString(u"1"));
      uitest::ChooseCombo(&dlg, 1110, 3);  // transverse Mercator
      EXPECT_TRUE(Enabled(&dlg, 1116));
      Type(&dlg, 1111, u"117.0000000000");
      Type(&dlg, 1112, u"100.5");
      Type(&dlg, 1113, u"500000");
      // In packed form, 30.3000 is 30°30′, which OK returns as 30.5° in radians, as checked
      // further down.
      Type(&dlg, 1116, u"30.3000");
      uitest::SaveScreenshot(&dlg, "corsys_projection_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    const CoordinateSystem_ProjectParameter out = dlg.GetProjection();
    EXPECT_EQ(out.Type, 2);
    EXPECT_NEAR(out.CentralMeridian, 117.0 * M_PI / 180, 1e-12);
    EXPECT_DOUBLE_EQ(out.Tx, 100.5);
    EXPECT_DOUBLE_EQ(out.Ty, 500000.0);
    // The scale is never typed, so the 1 left in the box after the later kinds were chosen is what
    // OK returns.
    EXPECT_DOUBLE_EQ(out.TK, 1.0);
    EXPECT_NEAR(out.ReferenceLatitude, 30.5 * M_PI / 180, 1e-12);
    EXPECT_DOUBLE_EQ(out.ReferenceLongitude, 0.25) << "left alone";
  }
}

// The angle boxes write packed degrees rounded once to the six decimals of
// seconds they show, carrying 60″ and 60′; what OK reads back shows again
// as it was.
TEST(ShapeProjectionDlg, AnglesRoundToTheirDigitsAndReadBackUnchanged) {
  uitest::EnsureApp(480, 640);
  struct Case {
    double degrees;
    const char16_t* shown;
  } const cases[] = {
      {117.0 + 59.0 / 60 + 59.99995 / 3600, u"117.5959999950"},
      {12.0 + 0.99991 / 3600, u"12.0000999910"},
      {45.0 + 59.0 / 60 + 59.9999997 / 3600, u"46.0000000000"},
      {-(33.0 + 5.0 / 60 + 59.9999996 / 3600), u"-33.0600000000"},
      {359.0 + 58.0 / 60, u"359.5800000000"},
      {0.0, u"0.0000000000"},
  };
  // These are the four angle boxes; each is given the same value through the four fields set
  // below.
  const int ids[] = {1111, 1116, 1117, 1118};
  for (const Case& c : cases) {
    CoordinateSystem_ProjectParameter p;
    p.Type = 2;
    p.CentralMeridian = p.ReferenceLatitude = p.Parallel1 = p.Parallel2 = c.degrees * M_PI / 180;
    CMapShapeCorSysProjectionDlg dlg;
    dlg.SetProjection(p);
    std::vector<CString> first, again;
    uitest::RunModal(dlg, [&] {
      for (int id : ids) first.push_back(Text(&dlg, id));
      uitest::Click(&dlg, IDOK);
    });
    CMapShapeCorSysProjectionDlg back;
    // Feeding what OK returned into a fresh dialog checks that the rounded value shows the same
    // text again rather than rounding a second time.
    back.SetProjection(dlg.GetProjection());
    uitest::RunModal(back, [&] {
      for (int id : ids) again.push_back(Text(&back, id));
      uitest::Click(&back, IDCANCEL);
    });
    EXPECT_EQ(first, std::vector<CString>(4, c.shown)) << CString(c.shown).ToUtf8();
    EXPECT_EQ(again, first) << CString(c.shown).ToUtf8();
    // The value OK returned equals the shown text parsed back as packed DMS, to within 1e-15
    // radians.
    EXPECT_NEAR(dlg.GetProjection().CentralMeridian, StringToAngle(c.shown, ANGLE_FORMAT_PACKED_DMS) * M_PI / 180,
                1e-15)
        << CString(c.shown).ToUtf8();
  }
}

}  // namespace
