#include "map_support/MapViewMessages.inc"
