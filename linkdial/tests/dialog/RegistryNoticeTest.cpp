// Linkdial started as its application starts it, on a registry file it
// cannot read: the user is told once, as the dialog comes up, which file was
// set aside and under which name it was kept.
#include <gtest/gtest.h>

#include "LinkdialApp.h"
#include "LinkdialDlg.h"
#include "platform/RegistryNotice.h"

namespace {

TEST(LinkdialStart, AnUnreadableRegistryIsToldOnceNamingTheCopyKept) {
  platform::testing::ExpectOneNoticeAsTheDialogStarts<CLinkdialApp, CLinkdialDlg>("linkdial", 1018);  // 退出
}

}  // namespace
