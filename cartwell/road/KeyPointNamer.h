// Names of an alignment's key points at element boundaries, numbered per
// kind of boundary ("ZH-01", "HY-01", ...). Internal to the road geometry.
#pragma once

#include "platform/CString.h"

namespace cartwell::road {

class KeyPointNamer {
 public:
  // Name of the boundary where an element of `type` follows one of
  // `previousType` (0: none, the alignment's start). Boundaries between two
  // elements of one kind have no name of their own in the road tradition:
  // tangent after tangent is an intersection point without curve ("JD"),
  // arc after arc a compound-curve point ("YY"), spiral after spiral "HH".
  CString Name(int type, int previousType);
  // Arc counter for the arcs' mid points.
  int NextArc() { return ++arcs_; }

 private:
  int counters_[9] = {};
  int arcs_ = 0;
};

}  // namespace cartwell::road
