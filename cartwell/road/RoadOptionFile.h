// The settings file of a road design method: HEAD / <group> / Ver, Option /
// CalculateMode, Interval. Internal to the road geometry.
#pragma once

#include "cartwell/RoadDesign_CrossPoint.h"

namespace cartwell::road {

int ReadRoadOption(const CString& folder, const char16_t* group, Road_Calculate_Option& option);
int SaveRoadOption(const CString& folder, const char16_t* group, const Road_Calculate_Option& option);

}  // namespace cartwell::road
