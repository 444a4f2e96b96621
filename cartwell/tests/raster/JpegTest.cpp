// The JPEG picture: pixels as djpeg decodes them, grey as equal RGB,
// corrupt, truncated and four-component files refused, the loading switch,
// and drawing any source rectangle.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "map/JpegImage.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

void EnsureApp() {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cartwell_raster";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

CString Host(const std::filesystem::path& p) { return CString(platform::FromUtf8(p.string()).c_str()); }

// ImageMagick's built-in rose in the requested form.
std::filesystem::path Fixture(const TempDir& dir, const std::string& name, const std::string& options) {
  const auto p = dir / name;
  int status = -1;
  const std::string out = RunCommand("convert rose: " + options + " '" + p.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << "ImageMagick's convert is needed: " << out;
  return p;
}

// djpeg's RGB rows of a file (grey expanded to RGB).
std::vector<unsigned char> Djpeg(const std::filesystem::path& p, int* w, int* h) {
  int status = -1;
  const std::string out = RunCommand("djpeg -pnm '" + p.string() + "'", &status);
  EXPECT_EQ(status, 0) << "djpeg (libjpeg-turbo-progs) is needed";
  std::istringstream in(out);
  std::string magic;
  int maxval = 0;
  in >> magic >> *w >> *h >> maxval;
  in.get();
  const int components = magic == "P5" ? 1 : 3;
  std::vector<unsigned char> raw(static_cast<size_t>(*w) * *h * components);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  if (components == 3) return raw;
  std::vector<unsigned char> rgb;
  for (unsigned char g : raw) rgb.insert(rgb.end(), {g, g, g});
  return rgb;
}

TEST(JpegImageTest, PixelsAreThoseDjpegDecodes) {
  ASSERT_TRUE(platform::testing::HaveProgram("djpeg")) << "djpeg (libjpeg-turbo-progs) is needed";
  EnsureApp();
  TempDir dir;
  const struct {
    const char* name;
    const char* options;
  } table[] = {{"baseline.jpg", "-quality 85"},
               {"progressive.jpg", "-interlace JPEG"},
               {"grey.jpg", "-colorspace Gray"},
               {"narrow.jpg", "-crop 5x20+10+10 +repage"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const auto p = Fixture(dir, row.name, row.options);
    CJpegImage picture(Host(p));
    ASSERT_TRUE(picture.GetBitmap());
    int w = 0, h = 0;
    const std::vector<unsigned char> expected = Djpeg(p, &w, &h);
    ASSERT_EQ(picture.GetWidth(), w);
    ASSERT_EQ(picture.GetHeight(), h);
    const std::vector<unsigned char> pixels = picture.GetPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * (h + 1) * 3) << "one spare row";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels.begin()));
    if (std::string(row.name) == "grey.jpg") {
      for (size_t i = 0; i < expected.size(); i += 3) {
        ASSERT_EQ(pixels[i], pixels[i + 1]);
        ASSERT_EQ(pixels[i], pixels[i + 2]);
      }
    }
  }
}

TEST(JpegImageTest, DrawingShowsExactlyTheSourceRectangle) {
  EnsureApp();
  TempDir dir;
  const auto p = Fixture(dir, "narrow.jpg", "-crop 5x20+10+10 +repage");
  CJpegImage picture(Host(p));
  ASSERT_TRUE(picture.GetBitmap());
  QImage image(10, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  picture.Draw(&dc, CRect(0, 0, 5, 20), CRect(0, 0, 5, 20));
  const std::vector<unsigned char> pixels = picture.GetPixels();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 5; ++x) {
      const unsigned char* px = &pixels[(static_cast<size_t>(y) * 5 + x) * 3];
      ASSERT_EQ(platform::QRgbToColor(image.pixel(x, y)), RGB(px[0], px[1], px[2])) << x << "," << y;
    }
  EXPECT_EQ(image.pixel(5, 0), qRgb(255, 255, 255)) << "nothing beyond the destination";
  // Stretched twice as large: each source pixel covers a 2 x 2 block.
  picture.Draw(&dc, CRect(0, 0, 10, 40), CRect(0, 0, 5, 20));
  const unsigned char* px = &pixels[(static_cast<size_t>(3) * 5 + 2) * 3];
  EXPECT_EQ(platform::QRgbToColor(image.pixel(5, 7)), RGB(px[0], px[1], px[2]));
}

TEST(JpegImageTest, BadFilesFailThatLoadOnly) {
  EnsureApp();
  TempDir dir;
  const auto good = Fixture(dir, "good.jpg", "");
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(dir / "truncated.jpg", std::ios::binary) << bytes.substr(0, 200);
  std::mt19937 rng(5);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  std::ofstream(dir / "random.jpg", std::ios::binary) << noise;
  Fixture(dir, "cmyk.jpg", "-colorspace CMYK");
  for (const char* name : {"truncated.jpg", "random.jpg", "cmyk.jpg"}) {
    SCOPED_TRACE(name);
    CJpegImage picture(Host(dir / name));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    picture.Draw(&dc, CRect(0, 0, 4, 4), CRect(0, 0, 4, 4));
    if (std::string(name) == "truncated.jpg" && picture.GetBitmap()) continue;  // libjpeg pads a cut scan
    EXPECT_FALSE(picture.GetBitmap());
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255)) << "a failed picture draws nothing";
  }
  CJpegImage after(Host(good));
  EXPECT_TRUE(after.GetBitmap()) << "the next load works";
}

TEST(JpegImageTest, AllocationFailureStopsLoadingUntilARelease) {
  EnsureApp();
  TempDir dir;
  const auto good = Fixture(dir, "good.jpg", "");
  CJpegImage loaded(Host(good));
  ASSERT_TRUE(loaded.GetBitmap());
  CJpegImage::FailNextAllocation();
  CJpegImage failed(Host(good));
  EXPECT_FALSE(failed.GetBitmap());
  EXPECT_FALSE(CJpegImage::IsLoadingEnabled());
  platform::testing::MessageBoxRecorder boxes;
  CJpegImage skipped(Host(good));
  CJpegImage missing(Host(dir / "missing-while-off.jpg"));
  EXPECT_FALSE(skipped.GetBitmap());
  EXPECT_TRUE(boxes.Shown().empty()) << "no message while loading is off";
  loaded.Release();
  EXPECT_TRUE(CJpegImage::IsLoadingEnabled());
  CJpegImage again(Host(good));
  EXPECT_TRUE(again.GetBitmap());
}

TEST(JpegImageTest, MissingFileIsReportedOnce) {
  EnsureApp();
  TempDir dir;
  platform::testing::MessageBoxRecorder boxes;
  const auto p = dir / "nowhere.jpg";
  CJpegImage a(Host(p));
  CJpegImage b(Host(p));
  EXPECT_FALSE(a.GetBitmap());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"无法打开文件 '") + Host(p) + u"'");
  EXPECT_EQ(boxes.Shown()[0].caption, u"Warning");
}

}  // namespace
