// Templates of the top bar (30157), the general readout bar (130) and the
// attribute-collection readout bar (30314), and the general bars' item
// menu 225 in Chinese and English.
#pragma once

#include "platform/Types.h"

#define IDR_MENU_INFOBAR_GENERAL 225

// The three templates and the Chinese menu, once.
void RegisterInfoBarTopDialogs();
// The item menu again in the language (2052 or 2057).
void RegisterInfoBarTopMenus(UINT language);
