// The symbol fonts the build packs: installed from the archive beside the
// program they carry the nine faces, and a face drawn by name is that face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <set>

#include "SymbolFonts.h"
#include "common/FontFolder.h"
#include "platform/Gdi.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;

namespace {

// Resolves the running test binary through /proc/self/exe and climbs two directories before adding
// "bin", so a binary at build/tests/SymbolFontsTest gives build/bin, where the packed font archive
// is expected.
fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin"; }

// Creates a QApplication only when none exists yet; argc and argv are static because QApplication
// keeps references to them for as long as it lives.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "mlexicor_installer";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Draws the text at 25 points (CreatePointFont takes tenths of a point, so 250) onto a white 80x80
// image through the CDC wrapper, then selects the previous font back before the image is returned.
QImage Glyph(const char16_t* face, const char16_t* text) {
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  CFont font;
  font.CreatePointFont(250, face, &dc);
  CFont* old = dc.SelectObject(&font);
  dc.TextOut(10, 10, CString(text));
  dc.SelectObject(old);
  return image;
}

}  // namespace

TEST(SymbolFonts, ArchiveBesideTheProgramInstallsTheNineFaces) {
  fs::path giz = BinDir() / "PlexaroIcon.giz";
  ASSERT_TRUE(fs::exists(giz)) << giz << " is missing: build the target mlexicor_symbol_fonts";
  ASSERT_TRUE(platform::testing::HaveProgram("fc-query")) << "fc-query (package fontconfig) is missing";
  platform::testing::TempDir dir;
  CGzipHolder holder;
  const CString fonts = CString::FromUtf8((dir / "Windows" / "Fonts").string());
  // The fonts go into a Windows/Fonts folder under the temporary directory, and the call must
  // report 1.
  ASSERT_EQ(InstallSymbolFonts(holder, CString::FromUtf8(giz.string()), fonts), 1);
  std::set<std::string> families;
  for (const auto& entry : fs::directory_iterator(dir / "Windows" / "Fonts")) {
    int status = -1;
    // Each installed file is queried on its own; fc-query prints one family per line, and the
    // trailing newline is cut so the names compare equal to the expected set.
    std::string out =
        platform::testing::RunCommand("fc-query -f '%{family}\\n' '" + entry.path().string() + "'", &status);
    EXPECT_EQ(status, 0) << out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    families.insert(out);
  }
  const std::set<std::string> expected = {
      "Plexaro Default Symbol",       "Plexaro Electricity Symbol", "Plexaro Environment Symbol",
      "Plexaro Traffic Symbol",       "Plexaro Plant Symbol",       "Plexaro Communication Symbol",
      "Plexaro Arrowhead Symbol",     "Plexaro Currency Symbol",    "Plexaro Especial Symbol"};
  // A set is compared, so two files naming the same family count once; the nine names must all be
  // present and nothing else.
  EXPECT_EQ(families, expected);

  EnsureApp();
  // The Qt application must exist before the folder is registered; 9 is the number of faces it
  // registers.
  EXPECT_EQ(RegisterFontFolder(fonts), 9);
  // The same code drawn in the symbol face and in the fallback differ.
  QImage symbol = Glyph(u"Plexaro Default Symbol", u"A");
  // An unknown face name makes the platform substitute its fallback font, which gives the
  // reference image for the comparison.
  QImage fallback = Glyph(u"No Such Face", u"A");
  QImage blank(80, 80, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // A white image would mean nothing was drawn at all.
  EXPECT_NE(symbol, blank);
  EXPECT_NE(symbol, fallback);
}
