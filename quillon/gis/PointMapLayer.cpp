#include "gis/PointMapLayer.h"

CPointMapLayer::CPointMapLayer() {}

CPointMapLayer::~CPointMapLayer() {}
