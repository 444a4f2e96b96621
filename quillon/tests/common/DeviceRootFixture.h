// A fresh device root for each test, with "\Application Data" present.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/Paths.h"

class DeviceRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saves the previous SUITE_DEVICE_ROOT so TearDown can restore it; an unset variable is stored
    // as empty and is unset again afterwards.
    old_ = std::getenv("SUITE_DEVICE_ROOT") ? std::getenv("SUITE_DEVICE_ROOT") : "";
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    // Tests that write under "Application Data" expect the folder to exist already.
    std::filesystem::create_directories(root_.path() / "Application Data");
  }
  void TearDown() override {
    if (old_.empty())
      unsetenv("SUITE_DEVICE_ROOT");
    else
      setenv("SUITE_DEVICE_ROOT", old_.c_str(), 1);
  }
  // Maps a path relative to the temporary root onto the host file system.
  std::filesystem::path Host(const std::string& relative) const { return root_.path() / relative; }

  platform::testing::TempDir root_;
  std::string old_;
};
