// Dialog templates of the controller's own correction links: the NTRIP
// client with its caster settings and stream browser, the serial and UDP
// sources with their settings, the UDP correction service and the GGA
// call-back settings.
#pragma once

#include "platform/Types.h"

#define IDD_DATALINK_UDP_SETTING 30286
#define IDD_DATALINK_UDP 30287
#define IDD_DATALINK_SERIAL_SETTING 30288
#define IDD_DATALINK_SERIAL 30289
#define IDD_DATALINK_NTRIP_STREAM 30290
#define IDD_DATALINK_NTRIP_SETTING 30291
#define IDD_DATALINK_NTRIP 30292
#define IDD_DATALINK_UDPCORS 30367
#define IDD_DATALINK_GGA_CALLBACK 30369

// The delete picture beside the history lists.
#define IDB_HISTORY_DELETE 308

// Registers the templates with the platform; safe to call more than once.
void RegisterDataLinkDialogs();
