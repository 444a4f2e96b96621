// One map layer's settings, as the layer list file "\MapLayer.cfg" keeps them
// (all fields but Reload). Colours are COLORREF values kept as signed 32-bit
// integers, so that -1 survives a round trip.
#pragma once

#include <cstdint>

#include "platform/CString.h"

struct MapConfigItem {
  CString LayerName;
  CString FullPathName;
  CString DictionaryPathName;
  int32_t Format = 0;  // 1 pyramid, 2 Shapefile, 3 DXF, 4 TAB, 5 point list, 6 tiles; 7..9 overlays
  int32_t Style = 0;   // 1 points, 2 lines, 3 areas
  int32_t Size = 1;
  int32_t clrOutLine = 0;
  int32_t clrFill = 0;
  int32_t clrText = 0;
  int32_t DisplayField = -1;
  int32_t Visible = 1;
  int32_t Search = 0;
  int32_t Select = 0;
  int32_t SemiTransparence = 0;
  int32_t Edit = 0;
  int32_t MapDataType = 0;
  int32_t Reload = 0;  // never saved: Load opens the layer again
};
