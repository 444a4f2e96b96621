// The named earth ellipsoids the coordinate-system dialogs offer, in the
// order the lists show them; the last row is the user-defined entry.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/Collections.h"

using EllipsoidTable = CArray<CoordinateSystem_EllipsoidParameter, const CoordinateSystem_EllipsoidParameter&>;

// 46 rows: 45 named ellipsoids, then "自定义".
constexpr int kEllipsoidCount = 46;

// Empties table and fills it with the rows in order.
void BuildEllipsoidTable(EllipsoidTable& table);

// The row an ellipsoid is: same name, axis within 1e-6 m and inverse
// flattening within 1e-10; the last such row, or -1. A stored "Beijing54"
// is looked up as "北京54".
int FindEllipsoid(const EllipsoidTable& table, CoordinateSystem_EllipsoidParameter ellipsoid);

// The name a stored ellipsoid is shown under ("Beijing54" as "北京54").
CString ShownEllipsoidName(const CString& name);
