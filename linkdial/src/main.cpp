// Linkdial: the radio modem configuration tool.
#include "LinkdialApp.h"

CLinkdialApp theApp;

int main(int argc, char** argv) {
  // The icons sit beside the program.
  platform::AddProgramResources("linkdial");
  return AfxWinMain(argc, argv);
}
