// The receiver manager with its correction source, wired as the frame wires
// it: source events go to the manager first, then to the registered dialog.
// With a folder, a program folder of its own for the source-table cache.
#pragma once

#include <filesystem>
#include <string>

#include "datalink/ExtendSourceContext.h"
#include "platform/Message.h"
#include "satwire/GPSManage.h"

struct SourceRig {
  explicit SourceRig(const std::string& folder = std::string());
  ~SourceRig();
  SourceRig(const SourceRig&) = delete;
  SourceRig& operator=(const SourceRig&) = delete;

  CGPSManage manage;
  HWND slot = nullptr;
  platform::MessageWindow relay;
  ExtendSourceContext context;
  std::filesystem::path programHost;
};
