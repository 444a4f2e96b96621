// One grade-change point of a vertical profile with the curve that rounds
// it, the profile file ".VR", and the design elevation at a station.
#pragma once

#include "platform/afx.h"

struct VerCurveElement {
  int Sign = 0;  // +1 crest, -1 sag, 0 equal grades (set-up)
  double StartMileage = 0.0;
  double StartHeight = 0.0;
  double EndMileage = 0.0;
  double EndHeight = 0.0;
  double CenterMileage = 0.0;
  double CenterHeight = 0.0;
  double Mileage = 0.0;
  double Height = 0.0;
  double GradeIn = 0.0;   // percent when entered, a fraction once set up
  double GradeOut = 0.0;
  double Radius = 0.0;
  double LengthIn = 0.0;
  double LengthOut = 0.0;
  double Length = 0.0;
  int Method = 0;  // 0 circle, 1 parabola, 2 asymmetric parabola
};

using VerCurveProfile = CArray<VerCurveElement, const VerCurveElement&>;

// Copies the entered element into `element` and derives the curve's ends
// (and centre); never set up an element twice.
void InitVerCurveElement(VerCurveElement& element, VerCurveElement entered);

// The design elevation at a station from one set-up element: 1 with the
// station and a finite elevation written, 0 (nothing written) for an unknown
// method or values that give no number.
int CalculateVerCurveElevation(const VerCurveElement& element, double station, double& stationOut,
                               double& elevation);

// The element a station is evaluated with: the first whose end lies at or
// beyond the station, else the last; -1 for an empty profile.
int FindVerCurveElement(const VerCurveProfile& profile, double station);
// The lookup and the evaluation together; 0 when there is no elevation.
int CalculateProfileElevation(const VerCurveProfile& profile, double station, double& elevation);

// The ".VR" file of entered elements.
BOOL ReadVerCurveProfile(CString path, VerCurveProfile& profile);
BOOL SaveVerCurveProfile(CString path, const VerCurveProfile& profile);
