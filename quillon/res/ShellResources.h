// The shell's resources: the main menu 128 and the soft-key menus of the
// work types in Chinese and English, the
// document string 128, string 104 and the templates of the fifteen bars.
#pragma once

#include "platform/afx.h"

#define IDR_MAINFRAME 128
#define IDS_SOCKETS_INIT_FAILED 104
// The soft-key menu bars of the work types: recording, features, recording
// with an offset point (power-line survey) and recording in tower stakeout.
#define IDR_MENU_RECORD 141
#define IDR_MENU_FEATURE 229
#define IDR_MENU_RECORD_ELECTRIC 244
#define IDR_MENU_RECORD_TOWER 245
// The soft-key bar of a feature waiting on the map for its vertices.
#define IDR_MENU_FEATURE_MAP 202

// Registers everything below for the given language (2052 or 2057); the
// menus are registered in that language. Safe to call again.
void RegisterShellResources(UINT language = 2052);
// The bar, exit and about dialog templates alone.
void RegisterShellDialogTemplates();
