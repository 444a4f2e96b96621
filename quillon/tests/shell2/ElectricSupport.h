// What the power-line tests share: a frame with a project folder and an open
// data file in a device root of their own, at either screen size, and the
// sqlite3 shell on that file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "common/DeviceRootFixture.h"
#include "design/LineLibrary.h"
#include "shell/MainFrame.h"

namespace electrictest {

class ElectricFrameTest : public DeviceRootTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Tag() const { return "_" + std::to_string(GetParam().first); }
  // The data file's power-line format (0 Daoheng, 1 Siwei).
  void UseFormat(int modeSub);
  // A target power line from (0, 0) to (dx, dy) named L1 with stakes J1, J2;
  // a fix at (x, y) makes its guidance valid.
  void UseLine(double dx, double dy);
  void GuideFrom(double x, double y, double h);
  // The data file on the host and the sqlite3 shell's answer to a query
  // (rows joined by '\n', columns by '|'), its text turned from the file's
  // code page into UTF-8; status 0 on success.
  std::filesystem::path DataFile() const { return Host("Proj/Data/E.PD"); }
  std::string Sql(const std::string& query, int* status = nullptr) const;
  std::filesystem::path LastNamesFile() const { return Host("Proj/Config/dhLastPt.cfg"); }
  std::string LastNamesBytes() const;

  std::unique_ptr<CMainFrame> frame_;
  std::string oldProgramDir_;
};

}  // namespace electrictest
