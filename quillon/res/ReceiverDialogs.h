// Dialog templates of the receiver dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_DEVICE_BATTERY 30251

// Registers the templates with the platform; safe to call more than once.
void RegisterReceiverDialogs();
