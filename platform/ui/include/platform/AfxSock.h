// MFC's socket start-up: WSAStartup with version 1.1, FALSE when it fails.
#pragma once

#include "platform/Socket.h"

BOOL AfxSocketInit(WSADATA* data = nullptr);
