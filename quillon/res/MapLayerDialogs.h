// Dialog templates of the background map's layer management: the layer
// manager, the shapefile, colour, extent and coordinate-system dialogs, the
// point and drawing layer settings and the loading progress window.
#pragma once

#include "platform/Types.h"

#define IDD_MAP_MANAGE 30285
#define IDD_MAP_SHAPE_CONFIG 30284
#define IDD_MAP_SHAPE_COLOR_CONFIG 148
#define IDD_MAP_SHAPE_RANGE 583
#define IDD_MAP_SHAPE_CORSYS 581
#define IDD_MAP_SHAPE_CORSYS_PROJECTION 582
#define IDD_MAP_DAT_CONFIG 236
#define IDD_MAP_DXF_CONFIG 569
#define IDD_MAP_PROGRESS 296

// 11 format pictures of 32 x 32, white transparent, one per layer Format.
#define IDB_MAP_LAYER_FORMATS 306

// Registers the templates; safe to call more than once.
void RegisterMapLayerDialogs();
