/*
 * Helpers shared by the layer tests, built so that files made on the host can be handed to dialogs
 * under their device path. DeviceFolder gives each test an empty folder that it removes again when
 * it goes. MakeShapefile writes the shapefile into such a folder through Run, which also reads the
 * ".shc" fixture script's result. ColourAnswer replaces the colour chooser only while it lives and
 * puts the previous handler back, so answers nested in inner scopes unwind in order. Middle reads
 * a control's colour from a grab of its rendered widget.
 */
#include "MapLayersSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <fstream>

#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace maplayers {

const std::pair<int, int> kScreens[2] = {{480, 640}, {240, 320}};

// Removing the folder before creating it means each test starts empty, even when an earlier run
// ended before the destructor could clean up.
DeviceFolder::DeviceFolder(const std::string& name) {
  uitest::EnsureApp();
  host = uitest::DeviceRoot() / "maplayers" / name;
  std::filesystem::remove_all(host);
  std::filesystem::create_directories(host);
  // The device path ends in a backslash so Device(file) can append a bare name: "shape" gives
  // \maplayers\shape\, and Device("land.shp") gives \maplayers\shape\land.shp.
  device = CString(u"\\maplayers\\") + CString::FromUtf8(name) + u"\\";
}

DeviceFolder::~DeviceFolder() {
  // Uses the error_code overload, so a removal that fails inside the destructor is ignored instead
  // of throwing.
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
}

std::string Run(const std::string& command) {
  int status = -1;
  // " 2>&1" merges stderr into the captured text, so a tool's error message appears in the failure
  // output. EXPECT rather than ASSERT lets the caller still receive the output.
  const std::string out = platform::testing::RunCommand(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

void MakeShapefile(const std::filesystem::path& shp, int colourField) {
  // A file made before goes with all its companions.
  std::error_code ec;
  // Deletes every name that starts with the stem and a dot (land.shp, land.dbf, land.prj, land.shc
  // and so on), so nothing from an earlier call survives beside the new set. With the error_code,
  // a missing folder just skips the loop.
  for (const auto& entry : std::filesystem::directory_iterator(shp.parent_path(), ec))
    if (entry.path().filename().string().rfind(shp.stem().string() + ".", 0) == 0)
      std::filesystem::remove(entry.path());
  const std::filesystem::path csv = shp.parent_path() / (shp.stem().string() + "_src.csv");
  {
    std::ofstream out(csv);
    out << "id;wkt;名称;val\n";
    const char* names[] = {"AB", "O'Neil", "林地"};
    for (int i = 0; i < 3; ++i) {
      // Square i has its corner at east 39500000+100i and north 3400000+50i, and spans 60 east by
      // 40 north. For i=1 that is east 39500100..39500160 and north 3400050..3400090. The val
      // column is 1.5i, giving 0, 1.5 and 3.
      const int e = 39500000 + 100 * i, n = 3400000 + 50 * i;
      // The ring repeats its first vertex at the end to close the polygon.
      out << i + 1 << ";POLYGON ((" << e << " " << n << "," << e << " " << n + 40 << "," << e + 60 << " " << n + 40
          << "," << e + 60 << " " << n << "," << e << " " << n << "));" << names[i] << ";" << 1.5 * i << "\n";
    }
  }
  // GEOM_POSSIBLE_NAMES=wkt makes the CSV driver read the wkt column as the geometry, and
  // KEEP_GEOM_COLUMNS=NO leaves it out of the attributes. AUTODETECT_TYPE gives id and val numeric
  // types. ENCODING=CP936 sets how the text fields are encoded in the written layer.
  Run("ogr2ogr -q -f 'ESRI Shapefile' -a_srs EPSG:2415 '" + shp.string() + "' '" + csv.string() +
      "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO -oo AUTODETECT_TYPE=YES -lco ENCODING=CP936");
  std::filesystem::remove(csv);
  // The default of -2 makes no ".shc". Any value of -1 or more is passed to the fixture script as
  // the colouring field.
  if (colourField >= -1) {
    std::filesystem::path shc = shp;
    shc.replace_extension(".shc");
    Run("python3 '" + (platform::testing::SourceDir() / "cartwell/tests/map_shapes/shc_fixture.py").string() + "' '" +
        shc.string() + "' " + std::to_string(colourField));
  }
}

ColourAnswer::ColourAnswer(COLORREF colour, BOOL ok) {
  // The handler captures this and counts every request. It records CC_RGBINIT as a preset colour.
  // Only when ok is set does it write colour into rgbResult, and it returns ok, so ok=FALSE
  // behaves like pressing cancel.
  previous_ = platform::SetColorDialogHandler([this, colour, ok](CHOOSECOLOR& cc) {
    ++asked;
    if (cc.Flags & CC_RGBINIT) preset = true;
    if (ok) cc.rgbResult = colour;
    return ok;
  });
}

// Restoring previous_ only unwinds correctly if ColourAnswer objects are destroyed in the reverse
// order of their creation.
ColourAnswer::~ColourAnswer() { platform::SetColorDialogHandler(previous_); }

QRgb Middle(CWnd* control) {
  // grab() renders the widget as it is now. The middle is found by integer halving: a 50×20
  // control gives pixel (25, 10).
  const QImage picture = control->GetWidget()->grab().toImage();
  return picture.pixel(picture.width() / 2, picture.height() / 2);
}

}  // namespace maplayers
