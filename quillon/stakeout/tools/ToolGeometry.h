// Plane geometry of the calculation tools: the intersection of two lines and
// the area and perimeter of a ring, with the result text of the area tool.
#pragma once

#include <vector>

#include "platform/afx.h"

namespace tools {

struct PlanePoint {
  double x = 0.0;  // north
  double y = 0.0;  // east
};

// The intersection of the unbounded lines through (x1, y1)-(x2, y2) and
// (x3, y3)-(x4, y4); FALSE for a line without length and for parallel lines.
BOOL CalcIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y);

// Forward intersection: the point to the left of A->B seen under alpha at A
// and beta at B (radians; the caller has checked 0 < alpha + beta < pi).
void CalcTwoAngles(double xA, double yA, double xB, double yB, double alpha, double beta, double& x, double& y);

// The meeting of the circles of radius l1 about A and l2 about B that lies
// left of A->B; FALSE when the lengths cannot meet (also for A = B).
BOOL CalcTwoDistances(double xA, double yA, double xB, double yB, double l1, double l2, double& x, double& y);

// The point at `length` from B, turned by `deflection` (radians, clockwise
// positive) from the prolongation of A->B.
void CalcDistanceAngle(double xA, double yA, double xB, double yB, double deflection, double length, double& x,
                       double& y);

// Area (m2) and perimeter (m) of the closed ring through the vertices; FALSE
// (results untouched) with fewer than two vertices.
BOOL CalcAreaPerimeter(const std::vector<PlanePoint>& vertices, double& area, double& perimeter);

// "周长:..\r\n面积:.. 平方米\r\n     .. 公顷, .. 亩".
CString AreaResultText(double area, double perimeter);

}  // namespace tools
