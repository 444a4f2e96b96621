// Bitmap files made by ImageMagick at test time, loaded by CDibBitmap and
// compared pixel by pixel with ImageMagick's own decoding of the same file.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>

#include "common/DibBitmap.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;
using Bytes = std::vector<unsigned char>;

// Reads the whole file as bytes, giving an empty vector if it cannot be opened.
Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteAll(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// Little-endian store, matching the BMP header layout. For example, Put32(b, 14, 108) writes 6C 00
// 00 00 at bytes 14 to 17.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Converts the path through UTF-8 for CDibBitmap's CString interface.
CString Path(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// The real ImageMagick (not a stand-in that only converts PNGs).
bool HaveImageMagick() {
  return RunCommand("convert -version 2>/dev/null").find("ImageMagick") != std::string::npos;
}

class DibFiles : public ::testing::Test {
 protected:
  // A missing convert fails every test instead of skipping it.
  void SetUp() override {
    ASSERT_TRUE(HaveImageMagick()) << "ImageMagick's convert is missing: run scripts/install-deps.sh";
  }
  // Runs convert; args end with the output format ("BMP3:"), to which the
  // file name is joined.
  std::filesystem::path Make(const std::string& name, const std::string& args) {
    // The path is single-quoted and joined straight after the format prefix, giving for example
    // "BMP3:'…/mono_1.bmp'". A non-zero exit is reported, but the path is still returned.
    std::filesystem::path out = dir_ / name;
    int rc = -1;
    RunCommand("convert " + args + "'" + out.string() + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0) << args;
    return out;
  }
  // A picture with many colours, odd sizes; the seed keeps it the same.
  std::string Source(int w, int h) {
    // Generated once per size in the temporary directory and reused. The quoted path is returned
    // for splicing into convert arguments.
    std::filesystem::path src = dir_ / ("src" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    if (!std::filesystem::exists(src)) {
      int rc = -1;
      RunCommand("convert -seed 11 -size " + std::to_string(w) + "x" + std::to_string(h) + " plasma:fractal '" +
                     src.string() + "'",
                 &rc);
      EXPECT_EQ(rc, 0);
    }
    return "'" + src.string() + "'";
  }
  // ImageMagick's reading of a file as top-down RGB rows.
  QImage Reference(const std::filesystem::path& bmp) {
    // Width comes from offset 18 and height from offset 22 of the info header. Height is taken
    // absolute because a negative value means top-down rows. Output whose length is not w × h × 3
    // (105 bytes for 7x5) is refused, and a null image is returned, which ExpectSamePixels then
    // asserts against.
    const Bytes b = ReadAll(bmp);
    if (b.size() < 26) return QImage();
    const int w = static_cast<int>(b[18] | (b[19] << 8) | (b[20] << 16) | (b[21] << 24));
    const int h = std::abs(static_cast<int>(b[22] | (b[23] << 8) | (b[24] << 16) | (uint32_t(b[25]) << 24)));
    int rc = -1;
    std::string rgb = RunCommand("convert '" + bmp.string() + "' -depth 8 rgb:-", &rc);
    if (rc != 0 || rgb.size() != static_cast<size_t>(w) * h * 3) return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<size_t>(y) * w + x) * 3;
        img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
      }
    return img;
  }
  // biBitCount sits at offsets 28 and 29. A file too short to hold it gives -1.
  static int BitCount(const std::filesystem::path& bmp) {
    Bytes b = ReadAll(bmp);
    return b.size() >= 30 ? (b[28] | (b[29] << 8)) : -1;
  }
  // Compares only the low 24 bits, so alpha never counts. Every mismatch is counted, but only the
  // first five are printed.
  static void ExpectSamePixels(const CDibBitmap& dib, const QImage& ref, const std::string& what) {
    ASSERT_TRUE(dib.IsLoaded()) << what;
    ASSERT_FALSE(ref.isNull()) << what;
    const QImage* got = dib.GetSection()->GetImage();
    ASSERT_EQ(got->width(), ref.width()) << what;
    ASSERT_EQ(got->height(), ref.height()) << what;
    int bad = 0;
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x)
        if ((got->pixel(x, y) & 0xffffff) != (ref.pixel(x, y) & 0xffffff) && bad++ < 5)
          ADD_FAILURE() << what << " pixel " << x << "," << y << ": " << std::hex << got->pixel(x, y) << " vs "
                        << ref.pixel(x, y);
    EXPECT_EQ(bad, 0) << what;
  }

  TempDir dir_;
};

struct Kind {
  const char* name;
  int bits;
  const char* args;
};

// The BitCount check proves convert really wrote the intended depth before the loader is judged.
// For example, width 13 at 4 bits needs 52 bits, padded to 8 bytes per row.
TEST_F(DibFiles, EveryUncompressedDepthMatchesImageMagickPixelForPixel) {
  const Kind kinds[] = {
      {"mono", 1, "-type bilevel BMP3:"},
      {"pal16", 4, "-type palette -colors 12 -compress none BMP3:"},
      {"pal256", 8, "-type palette -colors 200 -compress none BMP3:"},
      {"rgb24", 24, "-type truecolor BMP3:"},
      {"rgb32", 32, "-alpha set -define bmp3:alpha=true BMP3:"},
  };
  // Odd widths exercise the padding of every row to whole 32-bit words.
  for (int w : {1, 3, 13}) {
    for (const Kind& k : kinds) {
      const std::string name = std::string(k.name) + "_" + std::to_string(w) + ".bmp";
      std::filesystem::path out = Make(name, Source(w, 24) + " " + k.args);
      ASSERT_EQ(BitCount(out), k.bits) << name << ": the fixture is not what the test means";
      CDibBitmap dib;
      ASSERT_TRUE(dib.LoadFile(Path(out))) << name;
      EXPECT_EQ(dib.GetWidth(), w);
      EXPECT_EQ(dib.GetHeight(), 24);
      ExpectSamePixels(dib, Reference(out), name);
    }
  }
}

// Bits per row rounded up to a multiple of 32, in bytes. For example, 7×1 = 7 bits gives 4 bytes,
// 33×1 = 33 bits gives 8, 9×4 = 36 bits gives 8, and 3×16 = 48 bits gives 8.
TEST_F(DibFiles, RowsArePaddedToWholeWords) {
  EXPECT_EQ(CDibBitmap::RowBytes(3, 8), 4u);
  EXPECT_EQ(CDibBitmap::RowBytes(3, 24), 12u);
  EXPECT_EQ(CDibBitmap::RowBytes(7, 1), 4u);
  EXPECT_EQ(CDibBitmap::RowBytes(33, 1), 8u);
  EXPECT_EQ(CDibBitmap::RowBytes(9, 4), 8u);
  EXPECT_EQ(CDibBitmap::RowBytes(3, 16), 8u);
}

TEST_F(DibFiles, RefusedFilesLeaveNoBitmap) {
  std::filesystem::path good = Make("good.bmp", Source(7, 5) + " -type truecolor BMP3:");
  const Bytes base = ReadAll(good);
  // 7 pixels at 24 bits are 21 bytes, padded to 24. With 14 + 40 header bytes that makes 54 + 24 ×
  // 5 = 174.
  ASSERT_EQ(base.size(), 54u + 24 * 5);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> patch;
  };
  const std::vector<Case> cases = {
      {"type other than BM", [](Bytes& b) { b[1] = 'A'; }},
      {"V4 header size", [](Bytes& b) { Put32(b, 14, 108); }},
      {"pixel data one byte short", [](Bytes& b) { b.pop_back(); }},
      {"width 0", [](Bytes& b) { Put32(b, 18, 0); }},
      {"negative width", [](Bytes& b) { Put32(b, 18, static_cast<uint32_t>(-7)); }},
      {"height 0", [](Bytes& b) { Put32(b, 22, 0); }},
      {"height beyond the file", [](Bytes& b) { Put32(b, 22, 0x7fffffff); }},
      {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"bit count 2", [](Bytes& b) { Put16(b, 28, 2); }},
      {"bit count 48", [](Bytes& b) { Put16(b, 28, 48); }},
      {"RLE compression", [](Bytes& b) { Put32(b, 30, 1); }},
      {"bit fields", [](Bytes& b) { Put32(b, 30, 3); }},
      {"offset inside the headers", [](Bytes& b) { Put32(b, 10, 20); }},
      {"offset beyond the file", [](Bytes& b) { Put32(b, 10, 0xfffffff0u); }},
      {"file cut inside the header", [](Bytes& b) { b.resize(40); }},
  };
  // Each case patches a fresh copy of one header field: offset 10 is the pixel offset, 14 the
  // header size, 18 the width, 22 the height, 28 the bit count and 30 the compression. Loading the
  // good file first shows that a refused load also discards the earlier bitmap.
  for (const Case& c : cases) {
    Bytes b = base;
    c.patch(b);
    std::filesystem::path p = dir_ / "patched.bmp";
    WriteAll(p, b);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFile(Path(good)));
    EXPECT_FALSE(dib.LoadFile(Path(p))) << c.what;
    EXPECT_FALSE(dib.IsLoaded()) << c.what;
    EXPECT_EQ(dib.GetWidth(), 0) << c.what;
  }
}

// Reference proves each file is a bitmap ImageMagick itself reads, so the refusal comes from the
// loader's limits and not from a broken file.
TEST_F(DibFiles, ImageMagicksV5AndCompressedFilesAreRefused) {
  struct Case {
    const char* name;
    const char* args;
  };
  for (const Case& c : {Case{"v5.bmp", "-type truecolor BMP:"}, Case{"rle8.bmp", "-type palette -colors 20 -compress rle BMP3:"},
                        Case{"bitfields16.bmp", "-define bmp:subtype=RGB555 BMP3:"}}) {
    std::filesystem::path out = Make(c.name, Source(7, 5) + " " + c.args);
    ASSERT_FALSE(Reference(out).isNull()) << c.name << " is a valid bitmap for ImageMagick";
    CDibBitmap dib;
    EXPECT_FALSE(dib.LoadFile(Path(out))) << c.name;
  }
}

// The file-size field at offset 2 is overwritten with 60, 0 and 0xffffffff. The pixels still
// match, so that field does not decide how much is read.
TEST_F(DibFiles, SizesComeFromTheHeaderNotFromTheStatedFileSize) {
  std::filesystem::path good = Make("size.bmp", Source(7, 5) + " -type palette -colors 200 -compress none BMP3:");
  const QImage ref = Reference(good);
  for (uint32_t stated : {60u, 0u, 0xffffffffu}) {
    Bytes b = ReadAll(good);
    Put32(b, 2, stated);
    std::filesystem::path p = dir_ / "stated.bmp";
    WriteAll(p, b);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFile(Path(p))) << stated;
    ExpectSamePixels(dib, ref, "stated size " + std::to_string(stated));
  }
}

// Appends 108 stray bytes and compares against ImageMagick's reading of the untouched file.
TEST_F(DibFiles, BytesAfterThePixelsAreIgnored) {
  std::filesystem::path good = Make("tail.bmp", Source(13, 4) + " -type truecolor BMP3:");
  Bytes b = ReadAll(good);
  b.insert(b.end(), 108, 'Z');
  std::filesystem::path p = dir_ / "tail_plus.bmp";
  WriteAll(p, b);
  CDibBitmap dib;
  ASSERT_TRUE(dib.LoadFile(Path(p)));
  ExpectSamePixels(dib, Reference(good), "trailing bytes");
}

TEST_F(DibFiles, TopDownRowsAreShownTheRightWayUp) {
  std::filesystem::path good = Make("up.bmp", Source(7, 5) + " -type truecolor BMP3:");
  Bytes b = ReadAll(good);
  // At 7 wide and 24 bits each row takes 24 bytes, starting after the 54 header bytes. Row y of
  // the copy takes row 4 − y of the original, and a height of −5 marks the rows as stored
  // top-down.
  const size_t row = 24, off = 54;
  Bytes flipped = b;
  for (size_t y = 0; y < 5; ++y) std::memcpy(&flipped[off + y * row], &b[off + (4 - y) * row], row);
  Put32(flipped, 22, static_cast<uint32_t>(-5));
  std::filesystem::path p = dir_ / "down.bmp";
  WriteAll(p, flipped);
  CDibBitmap dib;
  ASSERT_TRUE(dib.LoadFile(Path(p)));
  EXPECT_EQ(dib.GetHeight(), 5);
  ExpectSamePixels(dib, Reference(good), "top-down");
  ExpectSamePixels(dib, Reference(p), "top-down as ImageMagick reads it");
}

// Files ImageMagick does not write but reads: 16-bit BI_RGB (5-5-5) and a
// colour table shorter than the bit count allows.
TEST_F(DibFiles, SixteenBitAndShortColourTablesMatchImageMagick) {
  const int w = 5, h = 3;
  {
    // 5 pixels at 16 bits are 10 bytes, padded to 12. Compression stays 0 (BI_RGB), so the pixels
    // are read as 5-5-5.
    const size_t row = CDibBitmap::RowBytes(w, 16);
    Bytes b(54 + row * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    Put16(b, 26, 1);
    Put16(b, 28, 16);
    unsigned v = 0x1234;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A fixed linear congruential sequence masked to 15 bits keeps the unused top bit clear
        // and makes the file the same every run.
        v = (v * 1103515245u + 12345u) & 0x7fff;
        Put16(b, 54 + y * row + x * 2, v);
      }
    std::filesystem::path p = dir_ / "rgb555.bmp";
    WriteAll(p, b);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFile(Path(p)));
    ExpectSamePixels(dib, Reference(p), "16-bit 5-5-5");
  }
  {
    const size_t row = CDibBitmap::RowBytes(w, 4);
    // The colour table follows the 54 header bytes, with three 4-byte entries in blue, green, red,
    // reserved order.
    const size_t off = 54 + 3 * 4;
    Bytes b(off + row * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(off));
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    Put16(b, 26, 1);
    Put16(b, 28, 4);
    Put32(b, 46, 3);  // three colours used
    const unsigned char table[12] = {0x10, 0x20, 0x30, 0, 0xff, 0x00, 0x80, 0, 0x00, 0xc0, 0xff, 0};
    std::memcpy(&b[54], table, sizeof table);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int index = (x + y) % 3;
        // Two indices per byte, even x in the high nibble. Row 0 has indices 0,1,2,0,1, giving
        // bytes 0x01, 0x20 and 0x10.
        b[off + y * row + x / 2] |= static_cast<unsigned char>(x % 2 ? index : index << 4);
      }
    std::filesystem::path p = dir_ / "pal3.bmp";
    WriteAll(p, b);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFile(Path(p)));
    EXPECT_EQ(dib.GetColorCount(), 3);
    ExpectSamePixels(dib, Reference(p), "4-bit with three colours");
    // More colours than the bit count allows is refused.
    Put32(b, 46, 17);
    WriteAll(p, b);
    // The same dib, already holding the three-colour bitmap, must now refuse the file.
    EXPECT_FALSE(dib.LoadFile(Path(p)));
  }
}

TEST_F(DibFiles, DrawCopiesAndStretchesTheWholeBitmap) {
  std::filesystem::path good = Make("draw.bmp", Source(7, 5) + " -type truecolor BMP3:");
  const QImage ref = Reference(good);
  QImage target(20, 14, QImage::Format_RGB32);
  target.fill(0xff0000ffu);
  CDC dc;
  ASSERT_TRUE(dc.AttachImage(&target));

  CDibBitmap dib;
  // With nothing loaded, Draw fails and leaves every target pixel blue.
  EXPECT_FALSE(dib.Draw(&dc, 0, 0, 7, 5));
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) ASSERT_EQ(target.pixel(x, y), 0xff0000ffu) << "drawn without a bitmap";

  ASSERT_TRUE(dib.LoadFile(Path(good)));
  ASSERT_TRUE(dib.Draw(&dc, 1, 2, 7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(target.pixel(x + 1, y + 2) & 0xffffff, ref.pixel(x, y) & 0xffffff);
  // (0,0) and (8,7) lie just outside the 7x5 copy at (1,2), whose last pixel is (7,6).
  EXPECT_EQ(target.pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(target.pixel(8, 7), 0xff0000ffu);

  // Drawing into 14x10 doubles the bitmap, so each target pixel equals source pixel (x/2, y/2).
  ASSERT_TRUE(dib.Draw(&dc, 0, 0, 14, 10));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x)
      EXPECT_EQ(target.pixel(x, y) & 0xffffff, ref.pixel(x / 2, y / 2) & 0xffffff) << x << "," << y;
  dc.DeleteDC();
}

}  // namespace

namespace {

// A 3x2 top-down 24-bit image needs rows of 9 bytes padded to 12, so 24 bytes in all. 23 bytes or
// null bits are refused. Bytes are stored blue, green, red, so 0, 0, 255 reads back as 0xff0000.
TEST(DibCreate, PixelsShorterThanTheHeaderPromisesAreRefused) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const unsigned char bits[24] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,   // red, green, blue, padding
                                  255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
  CDibBitmap dib;
  EXPECT_FALSE(dib.Create(&info, bits, 23));
  EXPECT_FALSE(dib.IsLoaded());
  EXPECT_FALSE(dib.Create(&info, nullptr, 24));
  ASSERT_TRUE(dib.Create(&info, bits, 24));
  const QImage* img = dib.GetSection()->GetImage();
  EXPECT_EQ(img->pixel(0, 0) & 0xffffff, 0xff0000u);
  EXPECT_EQ(img->pixel(1, 0) & 0xffffff, 0x00ff00u);
  EXPECT_EQ(img->pixel(2, 0) & 0xffffff, 0x0000ffu);
  EXPECT_EQ(img->pixel(2, 1) & 0xffffff, 0x808080u);
  // Free returns the object to the unloaded state, with width 0.
  dib.Free();
  EXPECT_FALSE(dib.IsLoaded());
  EXPECT_EQ(dib.GetWidth(), 0);
}

}  // namespace
