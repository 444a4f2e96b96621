// Dialog templates of the shared controls and dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_KEYBOARD 30343

// Registers the templates with the platform; safe to call more than once.
void RegisterCommonDialogs();
