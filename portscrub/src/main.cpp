// Portscrub: the Bluetooth serial-port binding cleaner.
#include "PortscrubApp.h"

CPortscrubApp theApp;

int main(int argc, char** argv) {
  // The icons sit beside the program.
  platform::AddProgramResources("portscrub");
  return AfxWinMain(argc, argv);
}
