// Dialog templates and soft-key menus of collecting a feature: the type
// choice, attribute entry with its row host and the eight row kinds, and
// the missing-value prompt.
#pragma once

#include "platform/Types.h"

#define IDD_ENTITY_ATTRIBUTE_PART 189
#define IDD_ENTITY_ATTRIBUTE_MENU 544
#define IDD_ENTITY_ATTRIBUTE_TEXT 546
#define IDD_ENTITY_ATTRIBUTE_NUMERIC 547
#define IDD_ENTITY_ATTRIBUTE_DATE 548
#define IDD_ENTITY_ATTRIBUTE_TIME 549
#define IDD_ENTITY_ATTRIBUTE_FILE 550
#define IDD_ENTITY_ATTRIBUTE_SEPARATOR 551
#define IDD_ENTITY 30295
#define IDD_ENTITY_ATTRIBUTE 30296
#define IDD_ENTITY_PROMPT 30298
#define IDD_ENTITY_ATTRIBUTE_STEPMENU 30305

#define IDR_MENU_ENTITY_ATTRIBUTE_NEW 184
#define IDR_MENU_ENTITY_ATTRIBUTE_UPDATE 199
#define IDR_MENU_ENTITY_CHOOSE 246

// The type icons: 64-pixel drawings, and 128-pixel ones for the large screen.
#define IDI_ENTITY_POINT 193
#define IDI_ENTITY_LINE 191
#define IDI_ENTITY_AREA 192
#define IDI_ENTITY_POINT_LARGE 245
#define IDI_ENTITY_LINE_LARGE 247
#define IDI_ENTITY_AREA_LARGE 246

// Attribute entry (menus 184 and 199).
#define ID_ENTITY_ATTRIBUTE_STATE 32843
#define ID_ENTITY_ATTRIBUTE_POSITION 32844
#define ID_ENTITY_ATTRIBUTE_MAP 32845
#define ID_ENTITY_ATTRIBUTE_SAVE 32846
#define ID_ENTITY_ATTRIBUTE_CANCEL 32848
#define ID_ENTITY_ATTRIBUTE_FINISH 32861
#define ID_ENTITY_ATTRIBUTE_REPOSITION 32862
// Type choice (menu 246).
#define ID_ENTITY_CHOOSE_SELECT 32934
#define ID_ENTITY_CHOOSE_CLOSE 32935

// Registers the templates and the Chinese menus; safe to call more than once.
void RegisterEntityDialogs();
// The menus again in a language (LANG_ZH_CN or LANG_EN_GB).
void RegisterEntityMenus(UINT language);
