// The splash picture and its title trailer, written by our trailer tool
// on pictures made by ImageMagick.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/UiHarness.h"
#include "common/SplashChecksum.h"
#include "common/SplashWnd.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;
using Bytes = std::vector<unsigned char>;

// The whole file is read as bytes; a file that cannot be opened gives an empty vector.
Bytes SplashWndReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void SplashWndWriteAll(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// The path is wrapped in single quotes for the shell, so it must not contain a single quote
// itself.
std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(SplashChecksum, TheLoopIsAReflectedCyclicCheckWithOurOwnConstants) {
  // With the usual start and final inversion the loop is CRC-32C, whose
  // check value is published.
  const unsigned char check[] = "123456789";
  // Starting from all ones and inverting at the end gives CRC-32C's check value, which ties
  // SplashChecksumFrom to that loop.
  EXPECT_EQ(SplashChecksumFrom(0xFFFFFFFFu, check, 9) ^ 0xFFFFFFFFu, 0xE3069283u);
  EXPECT_NE(kSplashPolynomial, 0xEDB88320u) << "not the common CRC-32";
  // Empty input returns kSplashStart unchanged, and the next line matches a direct run of the
  // loop, so SplashChecksum is the loop started at kSplashStart with no final inversion.
  EXPECT_EQ(CSplashWnd::SplashChecksum(check, 0), kSplashStart) << "empty input gives the start";
  EXPECT_EQ(CSplashWnd::SplashChecksum(check, 9), SplashChecksumFrom(kSplashStart, check, 9));
}

class Splash : public ::testing::Test {
 protected:
  // SUITE_PROGRAM_DIR points at this test's own temporary folder, so ShowSplash, called later with
  // no path, finds the Splash.dll written to SplashFile() there.
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_NE(RunCommand("convert -version 2>/dev/null").find("ImageMagick"), std::string::npos)
        << "ImageMagick's convert is missing: run scripts/install-deps.sh";
    setenv("SUITE_PROGRAM_DIR", dir_.path().c_str(), 1);
  }
  // A splash still open is destroyed and the events pumped so its removal completes; splashes are
  // then disabled and the environment and screen restored, so the next test starts clean.
  void TearDown() override {
    if (CSplashWnd* s = CSplashWnd::GetSplash()) s->DestroyWindow();
    uitest::Pump(20);
    CSplashWnd::SetEnabled(FALSE);
    unsetenv("SUITE_PROGRAM_DIR");
    uitest::UseScreen(480, 640);
  }
  // A picture of our own: coloured bands and a caption.
  std::filesystem::path Picture(int w, int h) {
    const std::filesystem::path p = dir_ / "picture.bmp";
    int rc = -1;
    std::string out = RunCommand("convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                                     " gradient:'#1060a0'-'#f0f0e0' -fill '#c03020' -draw 'rectangle 0,0 " +
                                     std::to_string(w - 1) + "," + std::to_string(h / 8) +
                                     "' -type truecolor BMP3:" + Q(p) + " 2>&1",
                                 &rc);
    EXPECT_EQ(rc, 0) << out;
    return p;
  }
  // The tool's stderr is merged into its output; the exit code is returned and the text is copied
  // only when out is given.
  int Tool(const std::string& args, std::string* out = nullptr) {
    int rc = -1;
    std::string text = RunCommand(std::string("'") + SPLASH_TRAILER_TOOL + "' " + args + " 2>&1", &rc);
    if (out) *out = text;
    return rc;
  }
  std::filesystem::path SplashFile() const { return dir_ / "Splash.dll"; }

  TempDir dir_;
};

// The picture is kept byte for byte and 108 bytes are appended after it. As the later tests treat
// them, these are a title field of up to 100 bytes followed by 8 checksum digits at the very end.
TEST_F(Splash, TheToolsTrailerChecksOutAndGivesTheTitle) {
  ASSERT_EQ(Tool(Q(Picture(48, 64)) + " '野外测量 Field 1' " + Q(SplashFile())), 0);
  const Bytes file = SplashWndReadAll(SplashFile());
  const Bytes picture = SplashWndReadAll(dir_ / "picture.bmp");
  ASSERT_EQ(file.size(), picture.size() + 108);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), file.begin()));

  EXPECT_TRUE(CSplashWnd::CheckSplashFile(CString::FromUtf8(SplashFile().string())));
  EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"野外测量 Field 1"));
  std::string out;
  EXPECT_EQ(Tool("--check " + Q(SplashFile()), &out), 0);
  EXPECT_EQ(out, "野外测量 Field 1\n");

  // Writing again replaces the trailer instead of adding a second one.
  ASSERT_EQ(Tool(Q(SplashFile()) + " 'Second' " + Q(SplashFile())), 0);
  EXPECT_EQ(SplashWndReadAll(SplashFile()).size(), picture.size() + 108);
  EXPECT_TRUE(CSplashWnd::CheckSplashFile(CString::FromUtf8(SplashFile().string())));
  EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"Second"));

  // A title longer than 100 bytes of GBK is refused by the tool.
  EXPECT_NE(Tool(Q(Picture(8, 8)) + " '" + std::string(51, 'x') + std::string("标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题标题") +
                 "' " + Q(dir_ / "long.dll")),
            0);
}

TEST_F(Splash, DigitsInEitherCaseMatchAndAlteredFilesDoNot) {
  ASSERT_EQ(Tool(Q(Picture(16, 16)) + " 'Case' " + Q(SplashFile())), 0);
  Bytes file = SplashWndReadAll(SplashFile());
  // Only the last 8 bytes, the checksum digits, are lowercased; the file must still check out with
  // the same title.
  for (size_t i = file.size() - 8; i < file.size(); ++i) file[i] = static_cast<unsigned char>(std::tolower(file[i]));
  SplashWndWriteAll(SplashFile(), file);
  ASSERT_TRUE(CSplashWnd::CheckSplashFile(CString::FromUtf8(SplashFile().string())));
  EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"Case"));

  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
  };
  // Each case starts from a fresh copy of the lowercased file. The first trailer byte is a title
  // byte, size minus 20 falls in the title field's padding, 107 bytes is one short of a trailer,
  // and an empty vector means no file is written at all.
  const std::vector<Case> cases = {
      {"a title byte", [](Bytes& b) { b[b.size() - 108] ^= 1; }},
      {"a padding byte", [](Bytes& b) { b[b.size() - 20] = ' '; }},
      {"a digit", [](Bytes& b) { b[b.size() - 1] = b[b.size() - 1] == '0' ? '1' : '0'; }},
      {"107 bytes in all", [](Bytes& b) { b.assign(b.end() - 107, b.end()); }},
      {"no file at all", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    Bytes altered = file;
    c.change(altered);
    const std::filesystem::path p = dir_ / "altered.dll";
    std::filesystem::remove(p);
    if (!altered.empty()) SplashWndWriteAll(p, altered);
    EXPECT_FALSE(CSplashWnd::CheckSplashFile(CString::FromUtf8(p.string()))) << c.what;
    // A failed check keeps the title from the last file that passed, so "Case" must survive every
    // altered file.
    EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"Case")) << c.what << " changed the title";
  }
  // A path of blanks names no file and must be refused.
  EXPECT_FALSE(CSplashWnd::CheckSplashFile(CString(u"   ")));
}

// The 96 x 128 picture fills the 480 x 640 screen at a scale of 5. At (240, 20) the source point
// is (48, 4), inside the red band; at (5, 635) it is (1, 127), the bottom row. The splash must
// ignore a tap and close by itself 3.9 to 5.5 s after being shown.
TEST_F(Splash, ShowsThePictureFullScreenForFourSeconds) {
  ASSERT_EQ(Tool(Q(Picture(96, 128)) + " 'Quillon' " + Q(SplashFile())), 0);
  CSplashWnd::SetEnabled(FALSE);
  CSplashWnd::ShowSplash(nullptr);
  EXPECT_EQ(CSplashWnd::GetSplash(), nullptr) << "disabled";

  CSplashWnd::SetEnabled(TRUE);
  QElapsedTimer shown;
  shown.start();
  CSplashWnd::ShowSplash(nullptr);
  CSplashWnd* splash = CSplashWnd::GetSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"Quillon"));
  CSplashWnd::ShowSplash(nullptr);
  // ShowSplash while a splash is already up returns it unchanged and creates no second window.
  EXPECT_EQ(CSplashWnd::GetSplash(), splash) << "a second call shows nothing more";

  CRect r;
  splash->GetWindowRect(&r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.Width(), 480);
  EXPECT_EQ(r.Height(), 640);
  EXPECT_TRUE(splash->IsWindowVisible());
  uitest::Pump(50);
  QImage pic = splash->GetWidget()->grab().toImage();
  uitest::SaveScreenshot(splash->GetWidget(), "splash_480x640");
  // The picture is stretched five times: its top band is red, its bottom
  // row nearly the gradient's end colour.
  EXPECT_EQ(pic.pixel(240, 20) & 0xffffff, 0xc03020u);
  EXPECT_EQ(pic.pixel(5, 635) & 0xffffff, QImage(QString::fromStdString((dir_ / "picture.bmp").string())).pixel(1, 127) & 0xffffff);

  // A tap does not close it early.
  uitest::Tap(splash->GetWidget());
  uitest::Pump(50);
  EXPECT_EQ(CSplashWnd::GetSplash(), splash);
  ASSERT_TRUE(uitest::PumpUntil([] { return CSplashWnd::GetSplash() == nullptr; }, 6000));
  EXPECT_GE(shown.elapsed(), 3900);
  EXPECT_LE(shown.elapsed(), 5500);
}

// At 240 x 320 the window matches the small screen. Destroying it clears GetSplash, so the later
// ShowSplash calls start with no splash open.
TEST_F(Splash, SmallScreenPictureAndBrokenPictures) {
  uitest::UseScreen(240, 320);
  ASSERT_EQ(Tool(Q(Picture(96, 128)) + " 'Small' " + Q(SplashFile())), 0);
  CSplashWnd::SetEnabled(TRUE);
  CSplashWnd::ShowSplash(nullptr);
  CSplashWnd* splash = CSplashWnd::GetSplash();
  ASSERT_NE(splash, nullptr);
  CRect r;
  splash->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 240);
  EXPECT_EQ(r.Height(), 320);
  uitest::Pump(50);
  uitest::SaveScreenshot(splash->GetWidget(), "splash_240x320");
  splash->DestroyWindow();
  uitest::Pump(20);
  EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);

  // A valid trailer on a broken picture: the title is taken, nothing shown.
  Bytes file = SplashWndReadAll(SplashFile());
  // The file read here is the previous Splash.dll with its trailer; damaging its header and
  // rewriting it with a new trailer gives a valid checksum on a picture that cannot be read.
  file[15] = 'X';  // the info header's size field
  SplashWndWriteAll(dir_ / "broken.bmp", file);
  ASSERT_EQ(Tool(Q(dir_ / "broken.bmp") + " 'Only the title' " + Q(SplashFile())), 0);
  CSplashWnd::ShowSplash(nullptr);
  EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
  EXPECT_EQ(CSplashWnd::GetTitleText(), CString(u"Only the title"));

  // An all-blank title checks out; the frame trims it to nothing.
  ASSERT_EQ(Tool(Q(Picture(8, 8)) + " '     ' " + Q(SplashFile())), 0);
  CSplashWnd::ShowSplash(nullptr);
  ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
  CString title = CSplashWnd::GetTitleText();
  EXPECT_EQ(title, CString(u"     "));
  EXPECT_TRUE(title.Trim().IsEmpty());
}

}  // namespace
