// The device's restart (KernelIoControl with IOCTL_HAL_REBOOT), a stand-in
// like the board and EEPROM drivers: the request is appended as a line to
// "Devices/reboot.log" in the device root, and only when the environment
// variable SUITE_REBOOT_COMMAND is set is that command run (through
// /bin/sh; a Linux controller would set e.g. "systemctl reboot").
#pragma once

#include "platform/Types.h"

#define IOCTL_HAL_REBOOT 0x0101003Cu
#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50L
#endif

// FALSE with ERROR_NOT_SUPPORTED for any other code, with ERROR_WRITE_FAULT
// when the log cannot be written.
BOOL KernelIoControl(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned);
