// The receiver manager of the maker's receivers on a socat pty, wired as the
// frame wires it: the receiver's bytes go to the manager first, then to the
// registered receiver-data window (1912); the store says receiver type 0;
// progress dialogs find the manager; on request the manager ticks every
// 100 ms, so that its command queue runs.
// With a folder, a program folder of its own for the source-table cache.
#pragma once

#include <QTimer>

#include <filesystem>
#include <string>

#include "datalink/ReceiverLinkContext.h"
#include "platform/Message.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"

struct ReceiverRig {
  explicit ReceiverRig(const std::string& folder = "ReceiverRig");
  ~ReceiverRig();
  ReceiverRig(const ReceiverRig&) = delete;
  ReceiverRig& operator=(const ReceiverRig&) = delete;

  // Opens the manager's port; the scripted receiver is best started after.
  bool Open();
  // The manager's tick every 100 ms, its start-up commands taken as sent.
  void StartTicking();

  bool ok = false;
  platform::testing::PtyPair pair;
  CGPSManage manage;
  CGPSConfig config;
  HWND slot = nullptr;
  CGPSPositionData position;
  platform::MessageWindow relay;
  ReceiverLinkContext context;
  std::filesystem::path programHost;
  QTimer tick;
};
