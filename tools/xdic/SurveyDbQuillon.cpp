// xdic_survey_db_quillon IN OUT: Quillon's dictionary loads IN and its point
// manager creates the survey database OUT from it (one table per feature).
// Exit 0 on success, 1 when the load fails, 2 when the database fails.
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

int main(int argc, char** argv) {
  if (argc != 3) return 3;
  CEntityDictionary dictionary;
  if (!dictionary.Load(CString::FromUtf8(argv[1]))) return 1;
  CPointManage points;
  return points.Create(CString::FromUtf8(argv[2]), &dictionary) ? 0 : 2;
}
