/*
 * Keeps string tables per resource language and answers each lookup from the current language
 * first, falling back to any other registered language.
 */
#include "platform/StringTable.h"

#include <mutex>

namespace platform {
namespace {
struct Tables {
  std::mutex lock;
  std::map<UINT, std::map<UINT, const char16_t*>> byLanguage;
  UINT language = LANG_ZH_CN;
};
Tables& Get() {
  static Tables t;
  return t;
}
}  // namespace

void RegisterStringTable(UINT language, const std::map<UINT, const char16_t*>& table) {
  auto& t = Get();
  std::lock_guard<std::mutex> g(t.lock);
  auto& dst = t.byLanguage[language];
  // Merges into any earlier table for this language, with later ids overwriting earlier ones. Only
  // the pointers are kept, so the strings must outlive every lookup.
  for (const auto& [id, text] : table) dst[id] = text;
}

void SetResourceLanguage(UINT language) {
  auto& t = Get();
  std::lock_guard<std::mutex> g(t.lock);
  t.language = language;
}

UINT GetResourceLanguage() {
  auto& t = Get();
  std::lock_guard<std::mutex> g(t.lock);
  return t.language;
}

const char16_t* FindResourceString(UINT id) {
  auto& t = Get();
  std::lock_guard<std::mutex> g(t.lock);
  auto lang = t.byLanguage.find(t.language);
  if (lang != t.byLanguage.end()) {
    auto it = lang->second.find(id);
    if (it != lang->second.end()) return it->second;
  }
  // Falls back in ascending language-code order, as std::map iterates, and returns nullptr if no
  // table has the id.
  for (const auto& [code, table] : t.byLanguage) {
    auto it = table.find(id);
    if (it != table.end()) return it->second;
  }
  return nullptr;
}

}  // namespace platform
