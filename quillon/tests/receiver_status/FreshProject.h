// An empty project of the frame in a fresh folder of the device root.
#pragma once

#include <filesystem>
#include <string>

#include "project/Project.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

// The folder "\<name>" emptied and the project created in it.
inline bool FreshProject(CMainFrame& frame, const std::u16string& name) {
  const std::filesystem::path folder = uitest::DeviceRoot() / CString(name.c_str()).ToUtf8();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ProjectInfo info;
  info.Name = name.c_str();
  return frame.m_Project.Create((u"\\" + name).c_str(), info);
}
