// Dialog templates and soft-key menus of the stored features: the export
// dialog with its format and DXF label dialogs, the map query, and the
// feature list with its detail view.
#pragma once

#include "platform/Types.h"

#define IDD_ENTITY_SHOW 30297
#define IDD_ENTITY_SHOW_DETAIL 30299
#define IDD_ENTITY_SELECT 30303
#define IDD_ENTITY_EXPORT_DEFINE_ITEM 30315
#define IDD_ENTITY_EXPORT 30316
#define IDD_DXF_EXPORT_NAME 30381

#define IDR_MENU_ENTITY_SHOW_DETAIL 231
#define IDR_MENU_ENTITY_SELECT 242
#define IDR_MENU_ENTITY_SELECT_EDIT 243

// The feature list's row pictures (point, line, area) and the detail
// view's (one per attribute kind), 16 pixels each.
#define IDB_ENTITY_TYPES 197
#define IDB_ATTRIBUTE_TYPES 198

#define ID_ENTITY_DETAIL_POSITION 32869
#define ID_ENTITY_DETAIL_CLOSE 32871
#define ID_ENTITY_SELECT_STAKEOUT 32914
#define ID_ENTITY_SELECT_CLOSE 32915
#define ID_ENTITY_SELECT_UPDATE 32919
#define ID_ENTITY_SELECT_DELETE 32920

// Registers the templates and the Chinese menus; safe to call more than once.
void RegisterFeatureDialogs();
// The menus again in a language (LANG_ZH_CN or LANG_EN_GB).
void RegisterFeatureMenus(UINT language);
