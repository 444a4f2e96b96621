// The map view tests' frame: a frame without a window whose program folder
// is "\Prog", a view window of a chosen size over the frame's map manager,
// the message boxes recorded, and pixels read from the view's picture.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/DeviceRootFixture.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"

namespace viewtest {

class ViewTest : public DeviceRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh view window of that client size at (0, 0); the old one goes.
  CQuillonView* MakeView(int width, int height);
  void DestroyView();
  // Repaints the whole view now, after the map's drawing pass has ended.
  void Repaint();
  // A pixel of the view's picture.
  COLORREF Pixel(int x, int y);
  // Hands a fix to the view as the frame does.
  void SendFix(const CGPSPositionData& fix);

  std::unique_ptr<CMainFrame> frame_;
  CQuillonView* view_ = nullptr;  // deletes itself when its window goes
  std::unique_ptr<platform::testing::MessageBoxRecorder> boxes_;
};

// A fix of that quality at the plane point, dated 2020 unless given.
CGPSPositionData Fix(int quality, double x, double y, int utcYear = 2020);

}  // namespace viewtest
