// xdic_copy_quillon IN OUT: Quillon's dictionary loads IN and saves OUT.
// Exit 0 on success, 1 when the load fails, 2 when the save fails.
#include "gis/EntityDictionary.h"

int main(int argc, char** argv) {
  if (argc != 3) return 3;
  CEntityDictionary dictionary;
  if (!dictionary.Load(CString::FromUtf8(argv[1]))) return 1;
  return dictionary.Save(CString::FromUtf8(argv[2])) ? 0 : 2;
}
