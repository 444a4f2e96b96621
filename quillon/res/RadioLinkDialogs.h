// Dialog templates of the receiver's data link: the link page and its modal
// form, the external port, the internal radio and its defaults, the link
// status and the controller's NTRIP server upload.
#pragma once

#include "platform/Types.h"

#define IDD_RADIO_UHF 138
#define IDD_DATALINK_EXTERNAL 141
#define IDD_DATALINK_PAGE 209
#define IDD_DATALINK_STATUS 30231
#define IDD_DATALINK_MODAL 30338
#define IDD_RADIO_UHF_DEFAULT 30370
#define IDD_DATALINK_NTRIP_UPLOAD 30384

// Registers the templates with the platform; safe to call more than once.
void RegisterRadioLinkDialogs();
