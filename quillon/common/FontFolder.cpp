/*
 * Registers the font files found directly in a device folder with Qt's font database and counts
 * those it accepts. Subfolders are not entered.
 */
#include "common/FontFolder.h"

#include <QFontDatabase>
#include <QString>
#include <filesystem>

#include "platform/DevicePath.h"

int RegisterFontFolder(const CString& folder) {
  namespace fs = std::filesystem;
  const fs::path dir = platform::MapDevicePath(folder.GetString());
  std::error_code ec;
  int added = 0;
  // A missing or unreadable folder sets ec and gives an empty loop, so the result stays 0.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (QFontDatabase::addApplicationFont(QString::fromStdString(entry.path().string())) >= 0) ++added;
  }
  return added;
}
