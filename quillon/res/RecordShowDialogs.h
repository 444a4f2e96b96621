// Dialog templates of the record views (the record list, detail and edit
// dialogs, the power-line record views) and the power-line dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_RECORD_SHOW 30180
#define IDD_RECORD_SHOW_DETAIL 30181
#define IDD_RECORD_SHOW_EDIT 30182
#define IDD_RECORD_ELECTRIC_SAVE_DH 30272
#define IDD_WORK_ELECTRIC_SURVEY_SET 30273
#define IDD_RECORD_SHOW_DH 30276
#define IDD_RECORD_SHOW_SW 30277
#define IDD_RECORD_ELECTRIC_SAVE_SW 30278
#define IDD_WORK_ELECTRIC_J_POINT_LIB 30362

void RegisterRecordShowDialogs();
