// xdic_survey_db_quillon IN OUT: Quillon's dictionary loads IN and its point
// manager creates the survey database OUT from it (one table per feature).
// Relative paths are taken from the current folder.
// Exit 0 on success, 1 when the load fails, 2 when the database fails, 3 on
// a wrong command line; every failure says why on stderr.
#include <cstdio>

#include "ToolPaths.h"
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

int main(int argc, char** argv) {
  const char* tool = "xdic_survey_db_quillon";
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", tool);
    return 3;
  }
  CEntityDictionary dictionary;
  if (!dictionary.Load(xdictool::ToolPath(argv[1]))) {
    xdictool::Complain(tool, "read", argv[1], xdictool::ReadFailure(argv[1]));
    return 1;
  }
  CPointManage points;
  if (!points.Create(xdictool::ToolPath(argv[2]), &dictionary)) {
    xdictool::Complain(tool, "create the survey database", argv[2],
                       xdictool::WriteFailure(argv[2], "the point manager could not create it"));
    return 2;
  }
  return 0;
}
