// The JPEG picture: pixels as djpeg decodes them, grey as equal RGB,
// corrupt, truncated and four-component files refused, the loading switch,
// and drawing any source rectangle.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "map/JpegImage.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// Creates one QGuiApplication for the whole process, because QImage drawing needs one. It picks
// the offscreen platform only when QT_QPA_PLATFORM is unset, so a caller's choice stands. argc and
// argv are static because Qt keeps referring to them for as long as the application lives, and the
// application is never deleted.
void EnsureApp() {
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cartwell_raster";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

// Turns the path's UTF-8 spelling into the CString that CJpegImage takes, using
// platform::FromUtf8.
CString Host(const std::filesystem::path& p) { return CString(platform::FromUtf8(p.string()).c_str()); }

// ImageMagick's built-in rose in the requested form.
std::filesystem::path Fixture(const TempDir& dir, const std::string& name, const std::string& options) {
  const auto p = dir / name;
  int status = -1;
  // stderr is merged into the captured output so that a failing convert's message shows in the
  // expectation below. The path is returned even when convert fails, and the caller's later checks
  // then fail on it.
  const std::string out = RunCommand("convert rose: " + options + " '" + p.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << "ImageMagick's convert is needed: " << out;
  return p;
}

// djpeg's RGB rows of a file (grey expanded to RGB).
std::vector<unsigned char> Djpeg(const std::filesystem::path& p, int* w, int* h) {
  int status = -1;
  // djpeg -pnm writes a binary PNM: P5 (one byte per pixel) for greyscale and P6 (three bytes) for
  // colour, after a text header of magic, width, height and maxval.
  const std::string out = RunCommand("djpeg -pnm '" + p.string() + "'", &status);
  EXPECT_EQ(status, 0) << "djpeg (libjpeg-turbo-progs) is needed";
  std::istringstream in(out);
  std::string magic;
  int maxval = 0;
  in >> magic >> *w >> *h >> maxval;
  // Skips the single whitespace byte that ends the PNM header after maxval; without this, every
  // sample would be read one byte late.
  in.get();
  const int components = magic == "P5" ? 1 : 3;
  // One byte per sample: a 5 x 20 grey file gives 100 bytes and a colour one 300.
  std::vector<unsigned char> raw(static_cast<size_t>(*w) * *h * components);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  if (components == 3) return raw;
  std::vector<unsigned char> rgb;
  // Each grey byte becomes three equal bytes, the form the picture is expected to expose grey in.
  for (unsigned char g : raw) rgb.insert(rgb.end(), {g, g, g});
  return rgb;
}

// The picture decodes to djpeg's pixels, with one spare row; *decoded gets
// them.
void ExpectDjpegPixels(const std::filesystem::path& p, std::vector<unsigned char>* decoded = nullptr) {
  CJpegImage picture(Host(p));
  ASSERT_TRUE(picture.GetBitmap());
  int w = 0, h = 0;
  const std::vector<unsigned char> expected = Djpeg(p, &w, &h);
  ASSERT_EQ(picture.GetWidth(), w);
  ASSERT_EQ(picture.GetHeight(), h);
  const std::vector<unsigned char> pixels = picture.GetPixels();
  // For the 5 x 20 crop the buffer holds 5 * 21 * 3 = 315 bytes. The spare row is not compared,
  // because std::equal stops at the end of djpeg's 300.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * (h + 1) * 3) << "one spare row";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels.begin()));
  // Drops the spare row's w * 3 bytes, so *decoded holds exactly w * h * 3.
  if (decoded) decoded->assign(pixels.begin(), pixels.end() - static_cast<std::ptrdiff_t>(w) * 3);
}

// Each row makes its own fixture in the shared TempDir. The rows cover baseline, progressive,
// greyscale, an odd 5 x 20 crop and a large picture.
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
               {"narrow.jpg", "-crop 5x20+10+10 +repage"},
               {"large.jpg", "-resize 900x700! -quality 97"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const auto p = Fixture(dir, row.name, row.options);
    std::vector<unsigned char> pixels;
    ExpectDjpegPixels(p, &pixels);
    // A grey file must come out with R, G and B equal in every pixel.
    if (std::string(row.name) == "grey.jpg") {
      for (size_t i = 0; i < pixels.size(); i += 3) {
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
  // 10 x 40 is twice the 5 x 20 crop, which lets the second draw stretch by exactly 2.
  QImage image(10, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  // The arguments are the destination rectangle, then the source rectangle. With both equal, this
  // draw is 1:1.
  picture.Draw(&dc, CRect(0, 0, 5, 20), CRect(0, 0, 5, 20));
  const std::vector<unsigned char> pixels = picture.GetPixels();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 5; ++x) {
      // Row-major RGB with a row stride of 5 pixels: pixel (x, y) starts at byte (y * 5 + x) * 3.
      const unsigned char* px = &pixels[(static_cast<size_t>(y) * 5 + x) * 3];
      ASSERT_EQ(platform::QRgbToColor(image.pixel(x, y)), RGB(px[0], px[1], px[2])) << x << "," << y;
    }
  // Column 5 lies outside the 5-pixel-wide destination, so it must keep the white fill.
  EXPECT_EQ(image.pixel(5, 0), qRgb(255, 255, 255)) << "nothing beyond the destination";
  // Stretched twice as large: each source pixel covers a 2 x 2 block.
  picture.Draw(&dc, CRect(0, 0, 10, 40), CRect(0, 0, 5, 20));
  // At 2x, image pixel (5, 7) comes from source pixel (5 / 2, 7 / 2) = (2, 3), whose bytes start
  // at (3 * 5 + 2) * 3 = 51.
  const unsigned char* px = &pixels[(static_cast<size_t>(3) * 5 + 2) * 3];
  EXPECT_EQ(platform::QRgbToColor(image.pixel(5, 7)), RGB(px[0], px[1], px[2]));
}

// Three unreadable files, each drawn onto a white 4 x 4 image. Afterwards the good file must still
// load, showing that the failures leave nothing that blocks later loads.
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
  // The fixed seed makes the noise file the same on every run.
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
    // When libjpeg does produce a bitmap from the cut file, the white-pixel check is skipped as
    // well, since a bitmap would be drawn.
    if (std::string(name) == "truncated.jpg" && picture.GetBitmap()) continue;  // libjpeg pads a cut scan
    EXPECT_FALSE(picture.GetBitmap());
    // Pixel (1, 1) lies inside the 4 x 4 destination, so any drawing would have changed it.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255)) << "a failed picture draws nothing";
  }
  CJpegImage after(Host(good));
  EXPECT_TRUE(after.GetBitmap()) << "the next load works";
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second frame header after the scan: libjpeg fails only when it reads on
// to the end of the file, after every row was decoded into the picture.
std::string WithFrameHeaderAfterScan(const std::string& jpeg) {
  // Finds the first baseline frame marker (FF C0). The next two bytes give the segment length,
  // big-endian; the length counts those two bytes but not the marker.
  const size_t sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos || jpeg.size() < 4) return std::string();
  const size_t length = (static_cast<unsigned char>(jpeg[sof + 2]) << 8) | static_cast<unsigned char>(jpeg[sof + 3]);
  // Keeps everything before the last two bytes, which are the end-of-image marker in a well-formed
  // file. It then inserts a copy of the marker plus its segment (length + 2 bytes) and puts the
  // last two bytes back. For example, a length of 17 inserts 19 bytes.
  return jpeg.substr(0, jpeg.size() - 2) + jpeg.substr(sof, length + 2) + jpeg.substr(jpeg.size() - 2);
}

// Pictures are decoded one after another on the same thread: a load that
// failed at any stage leaves nothing behind for the next one.
TEST(JpegImageTest, AFailedLoadLeavesTheNextDecodeExact) {
  ASSERT_TRUE(platform::testing::HaveProgram("djpeg")) << "djpeg (libjpeg-turbo-progs) is needed";
  EnsureApp();
  TempDir dir;
  const auto baseline = Fixture(dir, "baseline.jpg", "-quality 85");
  const auto progressive = Fixture(dir, "progressive.jpg", "-interlace JPEG");
  const auto grey = Fixture(dir, "grey.jpg", "-colorspace Gray");
  Fixture(dir, "cmyk.jpg", "-colorspace CMYK");
  const std::string bytes = ReadBytes(baseline);
  std::mt19937 rng(11);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const std::string late = WithFrameHeaderAfterScan(bytes);
  // An empty result would mean baseline.jpg has no FF C0 marker.
  ASSERT_FALSE(late.empty());
  std::ofstream(dir / "header-only.jpg", std::ios::binary) << bytes.substr(0, 150);
  std::ofstream(dir / "random.jpg", std::ios::binary) << noise;
  // The stream is created and closed at once, so the file exists with zero bytes.
  std::ofstream(dir / "empty.jpg", std::ios::binary);
  std::ofstream(dir / "late-error.jpg", std::ios::binary) << late;
  const struct {
    const char* bad;
    std::filesystem::path next;
  } table[] = {{"header-only.jpg", baseline}, {"random.jpg", progressive}, {"empty.jpg", grey},
               {"cmyk.jpg", baseline},        {"late-error.jpg", grey},    {"late-error.jpg", progressive},
               {"late-error.jpg", baseline}};
  // Each row runs a failed load and then a good one on the same thread. late-error.jpg is followed
  // by each of the three kinds of file, so state left after a late failure would show in whichever
  // decode comes next.
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.bad) + " then " + row.next.filename().string());
    CJpegImage bad(Host(dir / row.bad));
    EXPECT_FALSE(bad.GetBitmap());
    EXPECT_TRUE(bad.GetPixels().empty());
    ExpectDjpegPixels(row.next);
  }
  // None of these failures switches loading off, unlike the allocation failure tested further
  // down.
  EXPECT_TRUE(CJpegImage::IsLoadingEnabled());
}

// Tiles are decoded on drawing threads at the same time as on the user
// interface thread.
TEST(JpegImageTest, ThreadsDecodingAtOnceGetExactPixels) {
  ASSERT_TRUE(platform::testing::HaveProgram("djpeg")) << "djpeg (libjpeg-turbo-progs) is needed";
  EnsureApp();
  TempDir dir;
  const std::filesystem::path files[] = {Fixture(dir, "baseline.jpg", "-quality 85"),
                                         Fixture(dir, "progressive.jpg", "-interlace JPEG"),
                                         Fixture(dir, "grey.jpg", "-colorspace Gray")};
  // 2000 identical bytes, which do not form a JPEG.
  std::ofstream(dir / "random.jpg", std::ios::binary) << std::string(2000, '\x5a');
  std::vector<std::vector<unsigned char>> expected;
  for (const auto& p : files) {
    int w = 0, h = 0;
    expected.push_back(Djpeg(p, &w, &h));
  }
  // Atomic because all four threads increment it.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        // (t + i) % 3 rotates through the files, so at a given step the threads decode different
        // files; for example, at i = 0 thread 1 decodes the progressive file.
        const size_t which = static_cast<size_t>(t + i) % 3;
        // i = 0, 5, ..., 25: six failing loads per thread, run while other threads decode good
        // files.
        if (i % 5 == 0) {
          CJpegImage bad(Host(dir / "random.jpg"));
          if (bad.GetBitmap()) ++wrong;
        }
        CJpegImage picture(Host(files[which]));
        const std::vector<unsigned char> pixels = picture.GetPixels();
        // The size check keeps std::equal inside pixels. pixels is longer than expected by its
        // spare row.
        if (pixels.size() < expected[which].size() ||
            !std::equal(expected[which].begin(), expected[which].end(), pixels.begin()))
          ++wrong;
      }
    });
  // Every thread is joined before the counter is read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Host paths are still found case-insensitively and cleaned of "." and
// ".." parts, as every other file of the suite is.
TEST(JpegImageTest, HostPathsAreMappedAsElsewhere) {
  EnsureApp();
  TempDir dir;
  // The mixed-case directory and file names mean the lower- and upper-case spellings below match
  // only if lookup ignores case.
  std::filesystem::create_directories(dir / "Tiles");
  const auto p = Fixture(dir, "Tiles/Good.jpg", "");
  const std::string root = dir.path().string();
  // The spellings cover the exact path, other letter case, a "." part, a ".." part and doubled
  // separators.
  for (const std::string& spelling : {root + "/Tiles/Good.jpg", root + "/tiles/GOOD.JPG", root + "/Tiles/./Good.jpg",
                                     root + "/Tiles/../Tiles/Good.jpg", root + "//Tiles//Good.jpg"}) {
    SCOPED_TRACE(spelling);
    CJpegImage picture(CString(platform::FromUtf8(spelling).c_str()));
    EXPECT_TRUE(picture.GetBitmap());
  }
}

TEST(JpegImageTest, AllocationFailureStopsLoadingUntilARelease) {
  EnsureApp();
  TempDir dir;
  const auto good = Fixture(dir, "good.jpg", "");
  CJpegImage loaded(Host(good));
  ASSERT_TRUE(loaded.GetBitmap());
  // Only the next load's allocation is made to fail, and that failure switches loading off for
  // every later picture.
  CJpegImage::FailNextAllocation();
  CJpegImage failed(Host(good));
  EXPECT_FALSE(failed.GetBitmap());
  EXPECT_FALSE(CJpegImage::IsLoadingEnabled());
  // The recorder starts after the failure, so it sees only messages from loads made while loading
  // is off.
  platform::testing::MessageBoxRecorder boxes;
  CJpegImage skipped(Host(good));
  // A missing file warns when loading is on, as MissingFileIsReportedOnce shows; here it must stay
  // silent.
  CJpegImage missing(Host(dir / "missing-while-off.jpg"));
  EXPECT_FALSE(skipped.GetBitmap());
  EXPECT_TRUE(boxes.Shown().empty()) << "no message while loading is off";
  // Releasing a different, still-loaded picture turns loading back on.
  loaded.Release();
  EXPECT_TRUE(CJpegImage::IsLoadingEnabled());
  CJpegImage again(Host(good));
  EXPECT_TRUE(again.GetBitmap());
}

// A header that claims a picture of more than four million pixels (here a
// few hundred bytes claiming 4096 x 2048) is refused as a damaged file, at
// once: loading stays on and the next picture loads. 2048 x 2048 loads.
TEST(JpegImageTest, PicturesOfMoreThanFourMillionPixelsAreRefused) {
  EnsureApp();
  TempDir dir;
  std::string bytes = ReadBytes(Fixture(dir, "good.jpg", ""));
  const size_t sof = bytes.find("\xff\xc0");
  ASSERT_NE(sof, std::string::npos);
  const char claimed[4] = {'\x08', '\x00', '\x10', '\x00'};  // height 2048, width 4096
  // After the marker come the length (2 bytes) and precision (1 byte), so sof + 5 starts the
  // big-endian height and sof + 7 the width. 4096 * 2048 = 8,388,608 pixels.
  bytes.replace(sof + 5, 4, claimed, 4);
  std::ofstream(dir / "claims.jpg", std::ios::binary) << bytes;
  CJpegImage refused(Host(dir / "claims.jpg"));
  EXPECT_FALSE(refused.GetBitmap());
  // Refusing a damaged header does not switch loading off, unlike an allocation failure.
  EXPECT_TRUE(CJpegImage::IsLoadingEnabled());
  int status = -1;
  // xc: makes a solid-colour canvas of 2048 * 2048 = 4,194,304 pixels, which must still load.
  const std::string out =
      RunCommand("convert -size 2048x2048 xc:'#2060d0' '" + (dir / "largest.jpg").string() + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << "ImageMagick's convert is needed: " << out;
  CJpegImage largest(Host(dir / "largest.jpg"));
  ASSERT_TRUE(largest.GetBitmap());
  EXPECT_EQ(largest.GetWidth(), 2048);
  EXPECT_EQ(largest.GetHeight(), 2048);
}

TEST(JpegImageTest, MissingFileIsReportedOnce) {
  EnsureApp();
  TempDir dir;
  platform::testing::MessageBoxRecorder boxes;
  const auto p = dir / "nowhere.jpg";
  CJpegImage a(Host(p));
  // A second load of the same missing path must add no message.
  CJpegImage b(Host(p));
  EXPECT_FALSE(a.GetBitmap());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  // The text is a fixed prefix, then the host path, then a closing quote.
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"无法打开文件 '") + Host(p) + u"'");
  EXPECT_EQ(boxes.Shown()[0].caption, u"Warning");
}

}  // namespace
