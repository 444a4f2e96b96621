// The four stakeout readout bars (point 208, line 30191, curve 30192, road
// 30193) and their item menus in Chinese (2052) and English (2057).
#pragma once

#include "platform/Types.h"

#define IDD_INFOBAR_STAKEOUT_POINT 208
#define IDD_INFOBAR_STAKEOUT_LINE 30191
#define IDD_INFOBAR_STAKEOUT_CURVE 30192
#define IDD_INFOBAR_STAKEOUT_ROAD 30193

// Item menus: point stakeout (169), its road form (248), curve stakeout
// (222), line stakeout (181), its road form (247), geophysical pegs (249)
// and road stakeout (221).
#define IDR_MENU_STAKEOUT_POINT_ITEMS 169
#define IDR_MENU_STAKEOUT_CURVE_ITEMS 222
#define IDR_MENU_STAKEOUT_POINT_ROAD_ITEMS 248
#define IDR_MENU_STAKEOUT_LINE_ITEMS 181
#define IDR_MENU_STAKEOUT_LINE_ROAD_ITEMS 247
#define IDR_MENU_STAKEOUT_GEOLOGY_ITEMS 249
#define IDR_MENU_STAKEOUT_ROAD_ITEMS 221

// The item commands of the stakeout bars' menus.
#define ID_STAKEOUT_ITEM_TARGET 32980
#define ID_STAKEOUT_ITEM_DISTANCE 32870
#define ID_STAKEOUT_ITEM_AZIMUTH 32871
#define ID_STAKEOUT_ITEM_NORTH 32872
#define ID_STAKEOUT_ITEM_EAST 32873
#define ID_STAKEOUT_ITEM_UP 32874
#define ID_STAKEOUT_ITEM_TIME_TO_GO 32875
#define ID_STAKEOUT_ITEM_MILEAGE 32978
#define ID_STAKEOUT_ITEM_OFFSET 32879
#define ID_STAKEOUT_ITEM_START_DISTANCE 32880
#define ID_STAKEOUT_ITEM_END_DISTANCE 32881
#define ID_STAKEOUT_ITEM_ROAD_MILEAGE 32942
#define ID_STAKEOUT_ITEM_ROAD_OFFSET 32943
#define ID_STAKEOUT_ITEM_DESIGN_HEIGHT 32964
#define ID_STAKEOUT_ITEM_POINT_DISTANCE 32965
#define ID_STAKEOUT_ITEM_POINT_AZIMUTH 32966
#define ID_STAKEOUT_ITEM_POINT_NORTH 32967
#define ID_STAKEOUT_ITEM_POINT_EAST 32968
#define ID_STAKEOUT_ITEM_POINT_UP 32951
#define ID_STAKEOUT_ITEM_POINT_TIME_TO_GO 32969
#define ID_STAKEOUT_ITEM_SECTION_DISTANCE 32995

// The four templates (language-free) and the Chinese menus, once.
void RegisterInfoBarStakeoutDialogs();
// The menus again in a language (LANG_ZH_CN or LANG_EN_GB).
void RegisterInfoBarStakeoutMenus(UINT language);
