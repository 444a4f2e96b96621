/*
 * Keeps a constant table of ellipsoids, each a name, a semi-major axis and an inverse flattening,
 * and copies it into the dialogs' EllipsoidTable arrays. FindEllipsoid matches a stored ellipsoid
 * against a table that BuildEllipsoidTable has filled, comparing the name and both figures within
 * tolerances. ShownEllipsoidName maps the one legacy name, so lookup and display agree on it.
 */
#include "coordsys/EllipsoidTable.h"

#include <cmath>

namespace {

// One constant row; name points at a string literal that lasts for the whole run.
struct Row {
  const char16_t* name;
  double axis;
  double rf;
};

// Axes in metres, inverse flattenings. "delamber"'s axis and "plessis"'
// inverse flattening are the published ones (a = 6376428.0 m; a / (a - b)
// with b = 6355863.0 m). "sphere" keeps the flattened figure the lists
// have always passed on.
constexpr Row kRows[] = {
    {u"北京54", 6378245.0, 298.3},
    {u"国家80", 6378140.0, 298.257},
    {u"国家2000", 6378137.0, 298.257222101},
    {u"WGS-84", 6378137.0, 298.257223563},
    {u"WGS-72", 6378135.0, 298.26},
    {u"WGS-66", 6378145.0, 298.25},
    {u"WGS-60", 6378165.0, 298.3},
    {u"krassovsky", 6378245.0, 298.3},
    {u"clarke-1880", 6378249.145, 293.4663},
    {u"International", 6378388.0, 297.0},
    {u"bessel-1841", 6377397.155, 299.1528128},
    {u"MERIT-83", 6378137.0, 298.257},
    {u"SGS85", 6378136.0, 298.257},
    {u"GRS80", 6378137.0, 298.257222101},
    {u"IAU76", 6378140.0, 298.257},
    {u"Airy-1830", 6377563.396, 299.324975315},
    {u"APL4.9", 6378137.0, 298.25},
    {u"NWL9D", 6378145.0, 298.25},
    {u"mod_airy", 6377340.189, 299.32493736548},
    {u"andrae", 6377104.43, 300.0},
    {u"aust_SA", 6378160.0, 298.25},
    {u"GRS67", 6378160.0, 298.247167427},
    {u"bessel_nam", 6377483.865, 299.1528128},
    {u"clarke66", 6378206.4, 294.9786982139},
    {u"CPM", 6375738.7, 334.29},
    {u"delamber", 6376428.0, 311.5},
    {u"engelis", 6378136.05, 298.2566},
    {u"everest30", 6377276.345, 300.8017},
    {u"everest48", 6377304.063, 300.8017},
    {u"everest56", 6377301.243, 300.8017},
    {u"everest69", 6377295.664, 300.8017},
    {u"everestSS", 6377298.556, 300.8017},
    {u"fischer60", 6378166.0, 298.3},
    {u"fischer60m", 6378155.0, 298.3},
    {u"fischer68", 6378150.0, 298.3},
    {u"helmert", 6378200.0, 298.3},
    {u"hough", 6378270.0, 297.0},
    {u"kaula", 6378163.0, 298.24},
    {u"lerch", 6378139.0, 298.257},
    {u"maupertius", 6397300.0, 191.0},
    {u"new_intl", 6378157.5, 298.24961539},
    {u"plessis", 6376523.0, 308.6409970958},
    {u"Southeast_asia", 6378155.0, 298.3000002409},
    {u"walbeck", 6376896.0, 302.7800001817},
    {u"sphere", 6370997.0, 298.257},
    {u"自定义", 6378245.0, 298.3},
};
// Ties the row list to the header's kEllipsoidCount: adding or removing a row without changing the
// count fails to compile.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kEllipsoidCount);

}  // namespace

void BuildEllipsoidTable(EllipsoidTable& table) {
  table.RemoveAll();
  for (const Row& r : kRows) table.Add(CoordinateSystem_EllipsoidParameter{r.name, r.axis, r.rf});
}

// Only the exact text "Beijing54" is mapped; every other name passes through unchanged.
CString ShownEllipsoidName(const CString& name) { return name == _T("Beijing54") ? CString(u"北京54") : name; }

int FindEllipsoid(const EllipsoidTable& table, CoordinateSystem_EllipsoidParameter ellipsoid) {
  const CString name = ShownEllipsoidName(ellipsoid.Name);
  // The loop does not stop at the first hit, so if two equal rows were present the later index
  // would win. Rows that share figures but not names, such as krassovsky beside 北京54, never match
  // each other.
  int found = -1;
  for (INT_PTR i = 0; i < table.GetSize(); ++i) {
    const CoordinateSystem_EllipsoidParameter& row = table[i];
    // Worked tolerances: an axis of 6378137.0000005 still matches WGS-84 (difference 5e-7 < 1e-6),
    // but 6378137.00001 does not. GRS80 (298.257222101) and WGS-84 (298.257223563) differ by about
    // 1.46e-6 in inverse flattening, so they never match each other even apart from the name.
    if (row.Name == name && std::fabs(row.Axis - ellipsoid.Axis) < 1e-6 &&
        std::fabs(row.ReciprocalofFlatRate - ellipsoid.ReciprocalofFlatRate) < 1e-10)
      found = static_cast<int>(i);
  }
  return found;
}
