// xdic_copy_quillon IN OUT: Quillon's dictionary loads IN and saves OUT.
// Relative paths are taken from the current folder.
// Exit 0 on success, 1 when the load fails, 2 when the save fails, 3 on a
// wrong command line; every failure says why on stderr.
#include <cstdio>

#include "ToolPaths.h"
#include "gis/EntityDictionary.h"

int main(int argc, char** argv) {
  const char* tool = "xdic_copy_quillon";
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", tool);
    return 3;
  }
  CEntityDictionary dictionary;
  if (!dictionary.Load(xdictool::ToolPath(argv[1]))) {
    xdictool::Complain(tool, "read", argv[1], xdictool::ReadFailure(argv[1]));
    return 1;
  }
  if (!dictionary.Save(xdictool::ToolPath(argv[2]))) {
    xdictool::Complain(tool, "write", argv[2], xdictool::WriteFailure(argv[2], xdictool::kSaveFailure));
    return 2;
  }
  return 0;
}
