// Portscrub started as its application starts it, on a registry file it
// cannot read: the user is told once, as the dialog comes up, which file was
// set aside and under which name it was kept.
#include <gtest/gtest.h>

#include "PortscrubApp.h"
#include "PortscrubDlg.h"
#include "platform/RegistryNotice.h"

namespace {

TEST(PortscrubStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  platform::testing::ExpectOneNoticeAsTheDialogStarts<CPortscrubApp, CPortscrubDlg>("portscrub", 1001);
}

}  // namespace
