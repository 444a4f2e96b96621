// Quillon: the field program.
#include <clocale>

#include "shell/QuillonApp.h"

CQuillonApp theApp;

int main(int argc, char** argv) {
  const int result = AfxWinMain(argc, argv);
  return result;
}
