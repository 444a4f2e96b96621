// A large tile: the icon centred at the top, the caption in a 45-pixel strip
// at the bottom (the icon menu bar over the map, the calculation tools).
#pragma once

#include "common/IconButton.h"

class CIconButton_Big : public CIconButton {
  DECLARE_DYNAMIC(CIconButton_Big)
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};
