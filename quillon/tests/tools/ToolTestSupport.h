// What the tool tests share: answering the point entry dialog, numbers out
// of a peer's text, and a frame with the project's grid and an open data
// file whose rows Python's sqlite3 reads back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "shell/MainFrame.h"

namespace tooltest {

// Taps the point button and answers the point entry dialog with the name
// and three values as typed (x, y, h or latitude, longitude, height), or
// cancels it.
void EnterPoint(CWnd* tool, int button, const char16_t* name, double a, double b, double c, bool ok = true);

// The whitespace-separated words of the text that are whole numbers.
std::vector<double> Numbers(const std::string& text);

// PROJ's definition of the grid the fixture's frame uses.
extern const char* const kGrid;

// Confirms every library point editor that opens while it lives, as the
// user does when a computed point is shown for review before storing.
class ReviewAnswers {
 public:
  ReviewAnswers();
  ~ReviewAnswers();
  ReviewAnswers(const ReviewAnswers&) = delete;
  ReviewAnswers& operator=(const ReviewAnswers&) = delete;
  int Reviewed() const { return reviewed_; }

 private:
  void* timer_;
  int reviewed_ = 0;
};

// A frame on a Gauss-Krueger grid (CGCS2000, central meridian 117 E) with
// the data file "\<folder>\Proj.PD" open.
class FrameWithDataFile : public ::testing::Test {
 protected:
  explicit FrameWithDataFile(const char* folder) : folder_(folder) {}
  void SetUp() override;
  void TearDown() override;
  // The Point table's rows (the given columns joined by ","), one a line.
  std::string Rows(const std::string& columns);

  CMainFrame frame_;
  std::filesystem::path dir_;
  std::string folder_;
  std::unique_ptr<ReviewAnswers> reviews_;
};

}  // namespace tooltest
