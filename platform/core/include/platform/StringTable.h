// String resources: each program registers its string tables (language 2052
// Chinese, 2057 English); LoadString looks the id up in the current language
// and falls back to the other.
#pragma once

#include <map>

#include "platform/Types.h"

#define LANG_ZH_CN 2052u
#define LANG_EN_GB 2057u

namespace platform {

void RegisterStringTable(UINT language, const std::map<UINT, const char16_t*>& table);
void SetResourceLanguage(UINT language);
UINT GetResourceLanguage();
// Null when the id is in no table.
const char16_t* FindResourceString(UINT id);

}  // namespace platform
