// The sharing tests' loopback file service and their drivers of the network
// file dialogs, compiled into this program too: the localisation screen's
// shared import and export run against the same service.
#include "sharing/FileService.cpp"
#include "sharing/SharingFixture.cpp"
