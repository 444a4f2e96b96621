/*
 * Builds key-point names from the pair of element types meeting at a boundary. One running counter
 * per table row numbers each kind separately from 01.
 */
#include "road/KeyPointNamer.h"

namespace cartwell::road {

CString KeyPointNamer::Name(int type, int previousType) {
  if (previousType == 0) return CString(u"QD");
  struct Row {
    int type, previous;
    const char16_t* format;
  };
  static const Row kRows[9] = {
      {2, 3, u"YZ-%02d"}, {2, 4, u"HZ-%02d"}, {3, 2, u"ZY-%02d"}, {3, 4, u"HY-%02d"}, {4, 2, u"ZH-%02d"},
      {4, 3, u"YH-%02d"}, {2, 2, u"JD-%02d"}, {3, 3, u"YY-%02d"}, {4, 4, u"HH-%02d"},
  };
  for (int i = 0; i < 9; ++i) {
    if (kRows[i].type == type && kRows[i].previous == previousType) {
      CString name;
      // Pairs not in the table return an empty name and advance no counter; the start name QD is
      // never numbered.
      name.Format(kRows[i].format, ++counters_[i]);
      return name;
    }
  }
  return CString();
}

}  // namespace cartwell::road
