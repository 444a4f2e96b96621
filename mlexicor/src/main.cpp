// MLexicor: the data dictionary editor.
#include <filesystem>

#include "LexicorApp.h"

CLexicorApp theApp;

int main(int argc, char** argv) {
  // The icons and bitmaps sit beside the program.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) platform::AddResourceFolder((self.parent_path() / "mlexicor-res").string());
  return AfxWinMain(argc, argv);
}
