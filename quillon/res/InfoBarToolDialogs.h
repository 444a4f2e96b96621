// Templates of the icon menu bar (201), the four tool columns at the right
// edge (30159, 30160, 30358, 30374), the coordinate readout (30161) and the
// two save-state bars (30229, 30308). The bars take their popups from menu
// 128, so they have no menus of their own.
#pragma once

#include "platform/Types.h"

#define IDD_INFOBAR_MENU 201
#define IDD_INFOBAR_RIGHT 30159
#define IDD_INFOBAR_RIGHT_STAKEOUT 30160
#define IDD_INFOBAR_COORDINATE 30161
#define IDD_INFOBAR_CONTINUE_SAVE 30229
#define IDD_INFOBAR_ENTITY_SAVE 30308
#define IDD_INFOBAR_RIGHT_ELECTRIC_TOOL 30358
#define IDD_INFOBAR_EXISTING_LINE_TOOL 30374

// Registers the eight templates (once; safe to call again).
void RegisterInfoBarToolDialogs();
