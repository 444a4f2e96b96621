// Umbrella header: the platform's window layer on Qt 6 Widgets.
#pragma once

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/WinUser.h"
#include "platform/Wnd.h"
#include "platform/afx.h"
