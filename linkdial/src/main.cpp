// Linkdial: the radio modem configuration tool.
#include "LinkdialApp.h"

CLinkdialApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
