// The correction-age bars at both display factors: how many, which colour,
// and the empty box when the blink is off or the corrections are old.
#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Bars {
  int count = 0;
  COLORREF colour = kWhite;
  bool boxDrawn = false;
};

// Draws the indicator on grey with a white brush selected and reads back
// the bars at the foot of each slot.
Bars Draw(CQuillonView& view, int k, double age, int blink) {
  // Memory DC and bitmap are sized 60k by 20k so everything the indicator draws, out to column
  // 38k, lands inside them at either factor.
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&mem, 60 * k, 20 * k);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  // Grey is the untouched colour. The box checks can then tell the white brush fill from the
  // background, and the bar loop can tell a bar from an empty slot.
  mem.FillSolidRect(0, 0, 60 * k, 20 * k, kGrey);
  CBrush white(kWhite);
  CBrush* oldBrush = mem.SelectObject(&white);
  view.DrawDiffAgeIndicator(&mem, age, blink);
  Bars out;
  // The pen-less box leaves out its last column and row.
  out.boxDrawn = mem.GetPixel(38 * k - 2, 2 * k) == kWhite && mem.GetPixel(18 * k, k) == kWhite &&
                 mem.GetPixel(17 * k, 2 * k) == kGrey && mem.GetPixel(38 * k - 1, 2 * k) == kGrey &&
                 mem.GetPixel(30 * k, 16 * k - 2) != kGrey;
  // Slots start at 18k and are 4k wide; each is sampled k pixels in, on the bottom row 16k - 1.
  // The loop stops at the first pixel that is neither pure green nor pure red, so count is the run
  // of bars from the left. At k = 2 the third slot is read at (54, 31).
  for (int i = 0; i < 5; ++i) {
    const COLORREF c = mem.GetPixel(18 * k + 4 * k * i + k, 16 * k - 1);
    if (c != RGB(0, 255, 0) && c != RGB(255, 0, 0)) break;
    ++out.count;
    // colour ends as the last bar's colour; with no bar it keeps its kWhite default.
    out.colour = c;
  }
  // Restores the old brush and bitmap before returning, so neither object is still selected into
  // mem when its destructor runs.
  mem.SelectObject(oldBrush);
  mem.SelectObject(oldBitmap);
  return out;
}

class ViewAgeIndicatorTest : public ViewTest {};

TEST_F(ViewAgeIndicatorTest, BarsFollowTheAgeAndTheBlinkAtBothFactors) {
  struct Case {
    double age;
    int blink;
    int count;
    COLORREF colour;
  };
  // Ages up to 1 give five green bars and 3 gives four; 4 and 5 give three red, 9 gives one red,
  // and 10 or more give none. With blink 0 there are no bars whatever the age.
  const Case cases[] = {
      {0, 1, 5, RGB(0, 255, 0)}, {1, 1, 5, RGB(0, 255, 0)},  {3, 1, 4, RGB(0, 255, 0)},
      {4, 1, 3, RGB(255, 0, 0)}, {5, 1, 3, RGB(255, 0, 0)},  {9, 1, 1, RGB(255, 0, 0)},
      {10, 1, 0, kWhite},        {30, 1, 0, kWhite},         {3, 0, 0, kWhite},
      {0, 0, 0, kWhite},
  };
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    // The factor k is 2 on the 480-wide screen and 1 on the 240-wide one.
    const int k = screen.first > 240 ? 2 : 1;
    MakeView(screen.first, screen.second / 2);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "k " << k << " age " << c.age << " blink " << c.blink);
      const Bars bars = Draw(*view_, k, c.age, c.blink);
      // The empty box is expected in every case, including those with no bars.
      EXPECT_TRUE(bars.boxDrawn);
      EXPECT_EQ(bars.count, c.count);
      // Colour is compared only when bars exist, since with none it stays at the kWhite default.
      if (c.count) {
        EXPECT_EQ(bars.colour, c.colour);
      }
    }
  }
}

TEST_F(ViewAgeIndicatorTest, BarHeightsGrowByAStepOfOneAndAHalfOrSixPixels) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    const int k = screen.first > 240 ? 2 : 1;
    MakeView(screen.first, screen.second / 2);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&mem, 60 * k, 20 * k);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 60 * k, 20 * k, kGrey);
    view_->DrawDiffAgeIndicator(&mem, 0, 1);
    // Height step per bar is 1.5k², which is 1.5 pixels at k = 1 and 6 pixels at k = 2.
    const double s = 0.1 * 15 * k * k;
    for (int i = 1; i <= 5; ++i) {
      const int x = 18 * k + 4 * k * (i - 1) + k;
      // Bar i's top is 16k - i*s rounded to nearest: at k = 1, bar 3 gives 16 - 4.5 + 0.5 = 12; at
      // k = 2, bar 5 gives 32 - 30 = 2.
      const int top = static_cast<int>(16 * k - i * s + 0.5);
      SCOPED_TRACE(testing::Message() << "k " << k << " bar " << i);
      EXPECT_EQ(mem.GetPixel(x, top), RGB(0, 255, 0));
      EXPECT_EQ(mem.GetPixel(x, 16 * k - 1), RGB(0, 255, 0));
      // The pixel above a bar is checked only when the top lies below row k + 1; at k = 2, bar 5's
      // top of 2 skips the check.
      if (top > k + 1) {
        EXPECT_NE(mem.GetPixel(x, top - 1), RGB(0, 255, 0));
      }
      // 2k + 1 pixels wide.
      EXPECT_EQ(mem.GetPixel(x - k + 2 * k, 16 * k - 1), RGB(0, 255, 0));
      // Bars span from x - k to x + k, so the column one past that must not be green.
      EXPECT_NE(mem.GetPixel(x - k + 2 * k + 1, 16 * k - 1), RGB(0, 255, 0));
    }
    // Without a device context nothing happens.
    view_->DrawDiffAgeIndicator(nullptr, 0, 1);
    mem.SelectObject(old);
  }
}

}  // namespace
}  // namespace viewtest
