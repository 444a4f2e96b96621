// Dialog templates and the menu of the camera: the picture dialog, its
// settings and the soft-key menu.
#pragma once

#include "platform/Types.h"

#define IDD_CAMERA_SETTING 30318
#define IDD_CAMERA 30319
#define IDR_MENU_CAMERA 205
#define ID_CAMERA_SETTING 32903
#define ID_CAMERA_CANCEL 32904
#define ID_CAMERA_SNAP 32906

// Registers the templates and the menu; safe to call more than once.
void RegisterCameraDialogs();
