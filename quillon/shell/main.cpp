// Quillon: the field program.
#include "shell/QuillonApp.h"

CQuillonApp theApp;

int main(int argc, char** argv) {
  // The icons and bitmaps sit beside the program.
  platform::AddProgramResources("quillon");
  return AfxWinMain(argc, argv);
}
