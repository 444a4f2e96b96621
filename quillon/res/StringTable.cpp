/*
 * Registers the degree, minute and second unit symbols for two languages: typographic marks in
 * Chinese, the letters d, m and s in English.
 */
#include "res/StringTable.h"

#include <map>

#include "platform/StringTable.h"

void RegisterQuillonStrings() {
  static const std::map<UINT, const char16_t*> chinese = {
      {IDS_ANGLE_DEGREE, u"°"},
      {IDS_ANGLE_MINUTE, u"′"},
      {IDS_ANGLE_SECOND, u"″"},
  };
  static const std::map<UINT, const char16_t*> english = {
      {IDS_ANGLE_DEGREE, u"d"},
      {IDS_ANGLE_MINUTE, u"m"},
      {IDS_ANGLE_SECOND, u"s"},
  };
  platform::RegisterStringTable(LANG_ZH_CN, chinese);
  platform::RegisterStringTable(LANG_EN_GB, english);
}
