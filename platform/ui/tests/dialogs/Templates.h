// Dialog templates the layer's tests build. Dialog 30252 is the exit
// prompt's design table, here only as a fixture of the layer.
#pragma once

#include "platform/Resource.h"

namespace uitest {

enum : UINT {
  kExitDialog = 30252,
  kAllControlsDialog = 9000,
  kDdxDialog = 9100,
  kPlainDialog = 9200,
  kPageDialog = 9300,
  kTabDialog = 9301,
};

void RegisterTestTemplates();

}  // namespace uitest
