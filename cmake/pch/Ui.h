// Core.h and the window layer's header, for the libraries and programs built
// on the window layer.
#pragma once

#include "Core.h"

#include "platform/ui.h"
