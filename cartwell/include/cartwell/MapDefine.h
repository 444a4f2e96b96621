// The map library's 256-colour palette and the random default colours of
// new layers.
#pragma once

#include "platform/Types.h"

class CMapDefine {
 public:
  CMapDefine();
  CMapDefine(const CMapDefine&) = default;
  CMapDefine& operator=(const CMapDefine&) = default;

  // An entry from 0 to 254 (never the last, FAFAFA). The library's own
  // generator runs the device C runtime's sequence from seed 1, so the
  // colours after every start are the same and no other rand() user is
  // disturbed; safe from any thread.
  COLORREF GetRandColor();
  COLORREF GetColor(int index) const { return (index >= 0 && index < 256) ? m_Colors[index] : 0; }

 private:
  COLORREF m_Colors[256];
};
