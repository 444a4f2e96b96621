// Portscrub: the Bluetooth serial-port binding cleaner.
#include "PortscrubApp.h"

CPortscrubApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
