// Umbrella header: the platform's system library (threads, messages, serial
// ports, sockets, registry, modules, processes, device stand-ins).
#pragma once

#include "platform/Thread.h"
#include "platform/Message.h"
#include "platform/Serial.h"
#include "platform/Registry.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "platform/Device.h"
#include "platform/HalReboot.h"
#include "platform/SystemMessage.h"

namespace platform {
// Makes CreateFile know "COMn:", "EEP1:" and "NEU1:". Runs once, before main,
// in every program that includes this header; calling it again does nothing.
bool RegisterKernelDevices();
inline const bool kKernelDevicesRegistered = RegisterKernelDevices();
}  // namespace platform
