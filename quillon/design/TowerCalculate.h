// Towers of a power line: centre stakes from the spans, towers kept by their
// stake's position, orientation along the line and the footing corners.
#pragma once

#include <vector>

#include "design/LineLibrary.h"
#include "design/TowerLibrary.h"

// One stake per span end; a span that starts where the previous one ended
// shares that stake. Names from the point names, then "<line>_S"/"_E", then
// "Start"/"End"; the code is the stake's mileage "%.4f".
std::vector<SurveyCoord> BuildTowerStakes(const CArray<LineLibraryItem, LineLibraryItem>& lines);

// The towers for the stakes: an old tower whose centre lies within 1e-6 of a
// stake (the first in file order) is kept as it is, the others are new with
// the default footing size.
void MergeTowers(const std::vector<SurveyCoord>& stakes, const CArray<TowerLibraryItem, TowerLibraryItem>& old,
                 TowerSize defaults, CArray<TowerLibraryItem, TowerLibraryItem>& towers);

// Orientation (radians) of tower k: end towers back along their span, inner
// towers on the bisector less a quarter turn. Needs two towers at least.
double TowerAzimuth(const CArray<TowerLibraryItem, TowerLibraryItem>& towers, int k);

// What keeps a footing of this length and width from being computed: a
// length below 1e-6 m or too large to square (BadLength), or a length that
// does not exceed the width by more than 0.1 mm (WiderThanLong; a width
// below 1e-6 m is a square footing, whose length only has to exceed 0.1 mm).
enum class TowerFooting { Sound, BadLength, WiderThanLong };
TowerFooting CheckTowerFooting(double length, double width);

// Whether a tower's corners can be used as they stand: computed, of a
// footing CheckTowerFooting passes, with finite centre and corners. A tower
// file from elsewhere may hold a footing wider than long, whose corners are
// no numbers.
bool HasSoundFooting(const TowerLibraryItem& tower);

// The four corners from the centre, orientation, length and width. FALSE,
// and the tower untouched, when they would not be finite numbers (a footing
// wider than long, or one too large to compute with).
BOOL ComputeTowerCorners(TowerLibraryItem& tower);
