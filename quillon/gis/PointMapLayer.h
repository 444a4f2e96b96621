// The survey-point map layer of the main program, in the smallest form the
// preview windows need: an overlay that owns no data until points are
// loaded into it, so that it draws nothing and has no range.
#pragma once

#include "cartwell/MapLayer.h"

class CPointMapLayer : public CMapLayer {
 public:
  CPointMapLayer();
  ~CPointMapLayer() override;
};
