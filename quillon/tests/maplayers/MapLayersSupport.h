// Helpers of the layer management tests: a folder of the device with its
// device path, shapefiles made by ogr2ogr, a ".shc" beside them, answers
// to the colour chooser and the two screens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ColorDialog.h"
#include "platform/ui.h"

namespace maplayers {

// Both controller screens.
extern const std::pair<int, int> kScreens[2];

// A fresh folder <device root>/maplayers/<name>, and its device path.
struct DeviceFolder {
  explicit DeviceFolder(const std::string& name);
  ~DeviceFolder();
  std::filesystem::path host;
  CString device;  // with a trailing backslash
  CString Device(const std::string& file) const { return device + CString::FromUtf8(file); }
};

// A polygon shapefile of three squares with the fields id, 名称 (CP936)
// and val, in Beijing 1954 / Gauss-Krueger 117E, made by ogr2ogr; with a
// ".shc" whose colouring field is colourField when that is -1 or more.
void MakeShapefile(const std::filesystem::path& shp, int colourField = -2);
// The command's output, failing the test when it does not exit with 0.
std::string Run(const std::string& command);

// Answers the colour chooser with colour (or cancels) while it lives and
// counts the requests and whether any came with a preset colour.
class ColourAnswer {
 public:
  explicit ColourAnswer(COLORREF colour, BOOL ok = TRUE);
  ~ColourAnswer();
  int asked = 0;
  bool preset = false;

 private:
  platform::ColorDialogHandler previous_;
};

// Pixel of a control's picture at its middle.
QRgb Middle(CWnd* control);

}  // namespace maplayers
