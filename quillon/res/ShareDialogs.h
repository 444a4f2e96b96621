// Dialog templates of sharing: the network file service's download,
// upload and account dialogs, the data share dialog, and the configuration
// set list, name and detail dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_DEVICE_MODESET 30335
#define IDD_DEVICE_MODESET_NAME 30336
#define IDD_DEVICE_MODESET_DETAIL 30337
#define IDD_NETFILE_DOWNLOAD 30387
#define IDD_NETFILE_UPLOAD 30388
#define IDD_NETFILE_NTRIPSET 30389
#define IDD_NET_DATASHARE 30390

// Registers the templates with the platform; safe to call more than once.
void RegisterShareDialogs();
