/*
 * Gives the built-in service unless the environment variable holds a well-formed host and port.
 */
#include "datalink/UDPCorsDefaults.h"

#include <cstdlib>
#include <string>

void UdpCorsDefaultService(CString& address, int& port) {
  address = kUdpCorsDefaultAddress;
  port = kUdpCorsDefaultPort;
  const char* env = std::getenv("SUITE_UDP_CORS_SERVICE");
  if (!env || !*env) return;
  const std::string text(env);
  const auto colon = text.rfind(':');
  // Splits at the last colon, so "h:9000" gives host h and port 9000. An empty host or a bad port
  // keeps both defaults.
  if (colon == std::string::npos || colon == 0) return;
  const int value = std::atoi(text.c_str() + colon + 1);
  if (value <= 0 || value > 65535) return;
  address = CString::FromUtf8(text.substr(0, colon));
  port = value;
}
