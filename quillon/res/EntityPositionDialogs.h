// Dialog templates and soft-key menus of feature positioning: the point and
// line/area positioning screens, the vertex list, the collection condition,
// mode and settings dialogs, and the several-shot offset dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_ENTITY_POSITION_POINT 30294
#define IDD_ENTITY_POINTS 30300
#define IDD_ENTITY_POSITION_MULTIZENITH 30301
#define IDD_ENTITY_POSITION_MULTIZENITH_NEW 30302
#define IDD_ENTITY_POSITION_LINEPLANE 30304
#define IDD_ENTITY_POSITION_CONDITION 30306
#define IDD_ENTITY_POSITION_MODE 30307
#define IDD_ENTITY_POSITION_MULTIZENITH_MAP 30311
#define IDD_ENTITY_POSITION_SETTING 30330

#define IDR_MENU_ENTITY_POINTS_LINE 200
#define IDR_MENU_ENTITY_MULTIZENITH 201
#define IDR_MENU_ENTITY_POSITION_POINT 227
#define IDR_MENU_ENTITY_POSITION_LINEPLANE 228
#define IDR_MENU_ENTITY_POINTS_VIEW 230
#define IDR_MENU_ENTITY_POINTS_POINT 232

// Point positioning (menu 227): the offset constructions and the condition.
#define ID_ENTITY_POINT_OFFSET_1PT 32849
#define ID_ENTITY_POINT_OFFSET_2PT_LINE_ANGLE 32850
#define ID_ENTITY_POINT_OFFSET_2PT_2ANGLE 32851
#define ID_ENTITY_POINT_OFFSET_2PT_2LINE 32852
#define ID_ENTITY_POINT_OFFSET_4PT 32853
#define ID_ENTITY_POINT_CONDITION 32856
// Line and area positioning (menu 228).
#define ID_ENTITY_LINE_OFFSET_1PT 32885
#define ID_ENTITY_LINE_OFFSET_2PT_LINE_ANGLE 32886
#define ID_ENTITY_LINE_OFFSET_2PT_2ANGLE 32887
#define ID_ENTITY_LINE_OFFSET_2PT_2LINE 32888
#define ID_ENTITY_LINE_OFFSET_4PT 32889
#define ID_ENTITY_LINE_CONDITION 32890
#define ID_ENTITY_LINE_MODE 32891
#define ID_ENTITY_LINE_MULTI_VERTEX 32892
#define ID_ENTITY_LINE_NEW_VERTEX 32893
// Vertex list (menus 230, 232, 200).
#define ID_ENTITY_POINTS_CONTINUE 32865
#define ID_ENTITY_POINTS_CLOSE 32866
#define ID_ENTITY_POINTS_DETAIL 32867
#define ID_ENTITY_POINTS_VIEW_CLOSE 32868
// Several shots (menu 201).
#define ID_ENTITY_MULTIZENITH_MAP 32899
#define ID_ENTITY_MULTIZENITH_FINISH 32900

// Registers the templates and the Chinese menus; safe to call more than once.
void RegisterEntityPositionDialogs();
// The menus again in a language (LANG_ZH_CN or LANG_EN_GB).
void RegisterEntityPositionMenus(UINT language);
