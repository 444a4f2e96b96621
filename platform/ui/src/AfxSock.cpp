/*
 * Starts Winsock 1.1, using a scratch WSADATA when the caller passes none.
 */
#include "platform/AfxSock.h"

BOOL AfxSocketInit(WSADATA* data) {
  WSADATA local{};
  return WSAStartup(MAKEWORD(1, 1), data ? data : &local) == 0 ? TRUE : FALSE;
}
