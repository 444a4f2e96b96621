// Umbrella header: the platform's system library (threads, messages, serial
// ports, sockets, registry, modules, processes, device stand-ins).
#pragma once

#include "platform/Thread.h"
#include "platform/Message.h"
