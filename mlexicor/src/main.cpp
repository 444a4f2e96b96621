// MLexicor: the data dictionary editor.
#include "LexicorApp.h"

CLexicorApp theApp;

int main(int argc, char** argv) {
  // The icons and bitmaps sit beside the program.
  platform::AddProgramResources("mlexicor");
  return AfxWinMain(argc, argv);
}
