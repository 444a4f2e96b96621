// The point record of map windows and map layers; also what point recording
// hands the view (WM_VIEW_COMMAND action 4) for a stored point.
#pragma once

#include "platform/afx.h"

struct MapPointItem {
  int ID = 0;  // the Point row's ID in the survey-point layer
  CString Name;
  CString Code;
  double x = 0.0;  // north, m
  double y = 0.0;  // east, m
  double h = 0.0;
  int ClientX = 0;  // last computed position in the window, pixels
  int ClientY = 0;
};
