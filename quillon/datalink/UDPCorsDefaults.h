// The correction service the controller reaches by default over UDP, and its
// default account. SUITE_UDP_CORS_SERVICE ("host:port") points the default
// at another service on a test host.
#pragma once

#include "platform/afx.h"

constexpr const char16_t* kUdpCorsDefaultAddress = u"192.0.2.80";
constexpr int kUdpCorsDefaultPort = 1234;
constexpr const char16_t* kUdpCorsDefaultUser = u"guest";
constexpr const char16_t* kUdpCorsDefaultPassword = u"guest";

// The default service address and port, with the test host's override.
void UdpCorsDefaultService(CString& address, int& port);
