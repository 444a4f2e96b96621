// The map layer classes by layer format. Each layer class registers itself
// from its own source file:
//
//   CARTWELL_REGISTER_MAP_LAYER(5, CMapLayer_DAT);
//
// The map manager creates layers only for formats 1 to 6; a format whose
// class is not registered is refused.
#pragma once

#include "cartwell/MapLayer.h"

using MapLayerCreator = CMapLayer* (*)();

// Registers the class of one format (1..6); false for any other format. A
// later registration of the same format replaces the earlier; a null
// creator removes it.
bool RegisterMapLayerClass(int format, MapLayerCreator create);
// A new layer of the format, or null when the format has no class.
CMapLayer* CreateMapLayer(int format);
bool IsMapLayerFormatKnown(int format);
// The creator registered for a format, or null (tests put it back after
// registering a stand-in).
MapLayerCreator GetMapLayerClass(int format);

#define CARTWELL_MAP_LAYER_CONCAT2(a, b) a##b
#define CARTWELL_MAP_LAYER_CONCAT(a, b) CARTWELL_MAP_LAYER_CONCAT2(a, b)
#define CARTWELL_REGISTER_MAP_LAYER(format, Class)                                                      \
  [[maybe_unused]] static const bool CARTWELL_MAP_LAYER_CONCAT(s_registered_map_layer_, __LINE__) =                     \
      RegisterMapLayerClass((format), []() -> CMapLayer* { return new Class(); })
