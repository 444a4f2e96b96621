// Dialog templates of the receiver modem's network link: the link page, the
// caster, base, TCP, relay and access point pages, and the mount point
// retrieval.
#pragma once

#include "platform/Types.h"

#define IDD_NETWORK_LINK 139
#define IDD_NETWORK_APN 211
#define IDD_NETWORK_NTRIP 212
#define IDD_NETWORK_MOUNTPOINT 30195
#define IDD_NETWORK_CORS 30256
#define IDD_NETWORK_PPP 30267
#define IDD_NETWORK_ZHD 30366

// Registers the templates with the platform; safe to call more than once.
void RegisterNetworkLinkDialogs();
