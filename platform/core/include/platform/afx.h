// Umbrella header: the platform layer's core (no window system).
#pragma once

#include "platform/Types.h"
#include "platform/CodePage.h"
#include "platform/CString.h"
#include "platform/Numbers.h"
#include "platform/Collections.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/Time.h"
#include "platform/Exception.h"
#include "platform/Handle.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/kernel.h"
