// Shared pieces of the raster tests: the Qt application, views on a QImage,
// shell peers and the fixtures they build (a tile database from GDAL's
// MBTiles, an image pyramid cut from a GeoTIFF).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cartwell/MapConvert.h"
#include "platform/CodePage.h"
#include "platform/Gdi.h"
#include "platform/testing/Paths.h"

namespace rastertest {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

inline void EnsureApp() {
  if (!QCoreApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cartwell_raster";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

inline CString Host(const fs::path& p) { return CString(platform::FromUtf8(p.string()).c_str()); }

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a peer; the test fails with its output when it fails.
inline std::string Peer(const std::string& command) {
  int status = -1;
  const std::string out = RunCommand(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

inline void RequirePeers(std::initializer_list<const char*> names) {
  for (const char* name : names)
    ASSERT_TRUE(platform::testing::HaveProgram(name)) << name << " is needed (gdal-bin, sqlite3, imagemagick, proj-bin)";
}

// A view of w x h pixels on a white image, centred on a grid point.
struct View {
  CMapConvert convert;
  QImage image;
  CDC dc;
  View(int w, int h) : image(w, h, QImage::Format_RGB32) {
    EnsureApp();
    convert.SetClientRect(CRect(0, 0, w, h));
    image.fill(Qt::white);
    dc.AttachImage(&image);
  }
  void Centre(double north, double east, double metresPerPixel) {
    convert.SetScale(metresPerPixel);
    const CRect r = convert.GetClientRect();
    convert.SetStartCor(xyhCoord{north - r.Height() / 2.0 * metresPerPixel, east - r.Width() / 2.0 * metresPerPixel, 0});
  }
  void Clear() { image.fill(Qt::white); }
  COLORREF At(int x, int y) const { return platform::QRgbToColor(image.pixel(x, y)); }
  void Save(const std::string& name) const {
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QString::fromStdString("screenshots/" + name));
  }
};

// The numbers of a peer's output, in order.
inline std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

// ImageMagick's normalised RMSE between two pictures.
inline double Rmse(const fs::path& a, const fs::path& b) {
  int status = -1;
  const std::string out = RunCommand("compare -metric RMSE " + Quote(a) + " " + Quote(b) + " null: 2>&1", &status);
  const size_t open = out.find('(');
  EXPECT_NE(open, std::string::npos) << out;
  return open == std::string::npos ? 1.0 : std::atof(out.c_str() + open + 1);
}

// A 1024 x 768 picture with smooth colours, sharp shapes and a diagonal.
inline fs::path SourcePicture(const fs::path& dir, int w = 1024, int h = 768) {
  const fs::path png = dir / "picture.png";
  std::ostringstream cmd;
  cmd << "convert -size " << w << "x" << h << " gradient:'#c04020-#2060d0' -fill '#f0e040' -draw 'circle " << w / 2
      << "," << h / 2 << " " << w / 2 << "," << h / 4 << "' -fill '#208020' -draw 'rectangle 40,40 " << w / 3 << ","
      << h / 4 << "' -fill black -draw 'line 0,0 " << w - 1 << "," << h - 1
      << "' -alpha off -depth 8 PNG24:" << Quote(png);
  Peer(cmd.str());
  return png;
}

}  // namespace rastertest
