// An id that is both an icon and a bitmap: each kind finds its own file; a
// program's resource folder beside it; a missing picture said once.
#include <gtest/gtest.h>

#include <regex>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "platform/Gdi.h"
#include "platform/Resource.h"
#include "src/ResourceFiles.h"
#include "support/UiTest.h"

namespace {

void WriteSolid(const QString& path, QRgb colour) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(colour);
  ASSERT_TRUE(img.save(path));
}

QRgb IconCentre(HICON icon) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(0xff000000u);
  CDC dc;
  EXPECT_TRUE(dc.AttachImage(&image));
  dc.DrawIcon(0, 0, icon);
  return image.pixel(16, 16) | 0xff000000u;
}

TEST(ResourceKinds, IconAndBitmapOfOneIdResolveToTheirOwnFiles) {
  uitest::EnsureApp();
  const QString dir =
      QDir::temp().filePath(QStringLiteral("platform_ui_kinds_%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(dir + "/icons");
  QDir().mkpath(dir + "/bitmaps");
  // 9101 is both kinds; 9102 exists only as a plain file, as older folders hold them.
  WriteSolid(dir + "/icons/9101.png", 0xffff0000u);
  WriteSolid(dir + "/bitmaps/9101.png", 0xff0000ffu);
  WriteSolid(dir + "/9101.png", 0xff00ff00u);
  WriteSolid(dir + "/9102.png", 0xffffff00u);
  platform::AddResourceFolder(dir.toStdString());

  const std::string icon = platform::FindIconFile(9101);
  const std::string bitmap = platform::FindBitmapFile(9101);
  EXPECT_EQ(icon, (dir + "/icons/9101.png").toStdString());
  EXPECT_EQ(bitmap, (dir + "/bitmaps/9101.png").toStdString());
  EXPECT_NE(icon, bitmap);
  EXPECT_EQ(platform::FindResourceFile(9101), (dir + "/9101.png").toStdString());
  // Plain files still serve both kinds.
  EXPECT_EQ(platform::FindIconFile(9102), (dir + "/9102.png").toStdString());
  EXPECT_EQ(platform::FindBitmapFile(9102), (dir + "/9102.png").toStdString());
  EXPECT_EQ(platform::FindIconFile(9103), "");
  EXPECT_EQ(platform::FindBitmapFile(9103), "");

  // Loaded through the ordinary calls, each shows its own picture.
  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmap(9101));
  ASSERT_NE(bmp.GetImage(), nullptr);
  EXPECT_EQ(bmp.GetImage()->pixel(8, 8) | 0xff000000u, 0xff0000ffu);
  HICON h = LoadIconResource(9101, 32, 32);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(IconCentre(h), 0xffff0000u);
  DestroyIcon(h);
  CBitmap plain;
  ASSERT_TRUE(plain.LoadBitmap(9102));
  EXPECT_EQ(plain.GetImage()->pixel(8, 8) | 0xff000000u, 0xffffff00u);
  QDir(dir).removeRecursively();
}

// A program registers "<program>-res" beside itself; a missing picture is
// said once on standard error, with its kind and id.
TEST(ResourceKinds, AProgramsFolderIsFoundBesideItAndAMissingPictureIsSaidOnce) {
  uitest::EnsureApp();
  const QString dir =
      QDir::temp().filePath(QStringLiteral("platform_ui_program_%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(dir + "/tool-res/icons");
  WriteSolid(dir + "/tool-res/icons/9201.png", 0xff00ff00u);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::AddProgramResources("absent", dir.toStdString()));
  EXPECT_TRUE(platform::AddProgramResources("tool", dir.toStdString()));
  EXPECT_EQ(platform::FindIconFile(9201), (dir + "/tool-res/icons/9201.png").toStdString());
  HICON none = LoadIconResource(9299, 32, 32);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(platform::FindIconFile(9299), "");
  EXPECT_EQ(platform::FindBitmapFile(9299), "");
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(said.find("absent-res"), std::string::npos) << said;
  const auto count = [&](const std::string& pattern) {
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(said.begin(), said.end(), re), std::sregex_iterator());
  };
  EXPECT_EQ(count("icon 9299"), 1) << said;
  EXPECT_EQ(count("bitmap 9299"), 1) << said;
  EXPECT_EQ(count("9201"), 0) << said;
  QDir(dir).removeRecursively();
}

}  // namespace
