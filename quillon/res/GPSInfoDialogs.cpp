// The receiver status dialog's pages: the sky plot (109), a child page
// without controls that draws everything itself.
#include "res/GPSInfoDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate SkyplotTemplate() {
  return DlgTemplate{IDD_GPSINFO_SKYPLOT, u"卫星分布", 136, 125, u"System", 10, WS_CHILD, {}};
}

}  // namespace

void RegisterGPSInfoDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({SkyplotTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kGPSInfoDialogsTables(RegisterGPSInfoDialogs);
