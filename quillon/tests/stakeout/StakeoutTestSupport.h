// Fixes, views, canvases and the voice log shared by the stakeout tests.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

#include "cartwell/MapConvert.h"
#include "common/LoggingSoundOutput.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "project/PointData.h"
#include "platform/ui.h"
#include "satwire/GPSPositionData.h"

namespace {

// A valid fix with PosType 4 at grid (x, y, h), stamped with local time hour:minute:second and a
// speed that defaults to 0.
[[maybe_unused]] CGPSPositionData Fix(double x, double y, double h, int hour, int minute, double second, float speed = 0.0f) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = 4;
  f.Grid = xyhCoord{x, y, h};
  f.LocalTime = TimeData{hour, minute, second};
  f.Velocity = speed;
  return f;
}

// Takes north before east; height and code are optional.
[[maybe_unused]] PointData Point(const char16_t* name, double n, double e, double h = 0.0, const char16_t* code = u"") {
  PointData p;
  p.NAME = name;
  p.CODE = code;
  p.North = n;
  p.East = e;
  p.Height = h;
  return p;
}

// A 480 x 640 view at 0.01 m per pixel whose bottom-left corner is (0, 0).
[[maybe_unused]] CMapConvert View(double scale = 0.01) {
  CMapConvert v;
  v.SetClientRect(CRect(0, 0, 480, 640));
  v.SetScale(scale);
  v.SetStartCor(xyhCoord{0, 0, 0});
  return v;
}

// The file names the voice prompts played, compared with the codes expected.
class Voice {
 public:
  // Sends every sound the shared player makes to this object's log until it is destroyed; the
  // destructor sets the output to null, so two overlapping Voice objects would detach each other.
  Voice() : log_(std::make_shared<CLoggingSoundOutput>(0)) { CSoundPlayer::Instance().SetOutput(log_); }
  ~Voice() { CSoundPlayer::Instance().SetOutput(nullptr); }
  std::vector<CString> Names(size_t expected) {
    // Waits up to 5000 for the expected number of entries, then returns whatever was logged, so a
    // shortfall appears as a shorter vector in the comparison.
    log_->WaitFor(expected, 5000);
    std::vector<CString> names;
    for (const auto& e : log_->Entries()) names.push_back(e.strName);
    return names;
  }
  std::vector<int> Codes(size_t expected) {
    log_->WaitFor(expected, 5000);
    std::vector<int> codes;
    for (const auto& e : log_->Entries())
      for (int c = 0; c <= 10; ++c)
        if (!CVoicePrompt::PromptFile(c).IsEmpty() && e.strName == CVoicePrompt::PromptFile(c)) codes.push_back(c);
    return codes;
  }
  void Clear() { log_->Clear(); }

 private:
  std::shared_ptr<CLoggingSoundOutput> log_;
};

struct Canvas {
  // The image is declared before dc, so it exists when the DC attaches to it; the destructor
  // deletes the DC before the image is destroyed.
  Canvas() : image(480, 640, QImage::Format_RGB32) {
    image.fill(0xffffffffu);
    dc.AttachImage(&image);
  }
  ~Canvas() { dc.DeleteDC(); }
  QImage image;
  CDC dc;
};

}  // namespace
