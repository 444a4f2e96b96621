// The shell's resources: the main menu 128 in Chinese and English, the
// document string 128, string 104 and the templates of the fifteen bars.
#pragma once

#include "platform/afx.h"

#define IDR_MAINFRAME 128
#define IDS_SOCKETS_INIT_FAILED 104

// Registers everything below for the given language (2052 or 2057); the
// menu is registered in that language. Safe to call again.
void RegisterShellResources(UINT language = 2052);
// The bar, exit and about dialog templates alone.
void RegisterShellDialogTemplates();
