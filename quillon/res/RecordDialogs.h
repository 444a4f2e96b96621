// Dialog templates of point recording: the record settings, the remark
// presets and the recording dialog.
#pragma once

#include "platform/Types.h"

#define IDD_RECORD_CONTINUM_SETTING 206
#define IDD_RECORD_SETTING 215
#define IDD_RECORD_LANDFORM_SETTING 216
#define IDD_RECORD_CONTROL_SETTING 217
#define IDD_RECORD_QUICK_SETTING 30186
#define IDD_RECORD_POSITION 30187
#define IDD_RECORD_REMARK 30324
#define IDD_RECORD_REMARK_NEW 30325
#define IDD_RECORD_CONTROL_RECORD_SETTING 30382

void RegisterRecordDialogs();
