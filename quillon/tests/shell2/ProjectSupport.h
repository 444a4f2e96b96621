// The fixture of the frame's project and data-file tests: a frame in a folder
// of its own under the device root, projects created and opened through it
// with their dialogs answered as a user would, and the command-line oracles.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/MessageBoxRecorder.h"
#include "shell/MainFrame.h"
#include "support/ProjectAnswers.h"
#include "support/ViewRecorder.h"

namespace projecttest {

namespace fs = std::filesystem;

// Reaches the frame's protected parts.
class Frame : public CMainFrame {
 public:
  using CMainFrame::ApplyHotkeyModel;
  using CMainFrame::OnFrameCommand;
  using CMainFrame::OnUpdateFrameCommand;
};

using uitest::ViewRecorder;

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host path of a device path or of a path relative to the test folder.
  fs::path Host(const std::string& relative = "") const;
  static fs::path HostOf(const CString& devicePath);
  // A project created through the frame; its ".GSW" path.
  CString Create(const char16_t* name, uitest::ProjectCreationAnswers answers = {});
  // Opening through the frame; the receiver connection is cancelled when
  // the opening gets that far.
  BOOL Open(const CString& gsw, bool reachesReceiver = true);
  // A shell command's output; the test fails when it exits non-zero.
  std::string Shell(const std::string& command);
  static std::string ReadAll(const fs::path& p);
  std::string LogText() const;

  platform::testing::MessageBoxRecorder boxes;
  std::string folder_;
  CString root_;
  std::unique_ptr<Frame> frame_;
};

}  // namespace projecttest
