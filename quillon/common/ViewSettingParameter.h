// The map display settings of the survey points: what labels them and
// which of them are shown. Copied by value.
#pragma once

#include "platform/afx.h"

struct ViewSettingParameter {
  int Content = 0;       // label: 0 the point's name, 1 its code
  int Type = 0;          // shown: 0 all, 1 codes containing Code, 2 the last LastPtCount
  CString Code;          // searched for in the codes (case-sensitive) when Type is 1
  int LastPtCount = 10;  // 0..100, used when Type is 2
};
