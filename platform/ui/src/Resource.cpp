// Registries of the resource tables, resource folders and dialog units.
#include "platform/Resource.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "ResourceFiles.h"
#include "platform/Screen.h"

namespace platform {
namespace {
// One mutex guards the dialog and menu templates by id, the resource folders in search order, and
// the (kind, id) pairs already reported missing. Reg builds it on first use.
struct Registry {
  std::mutex lock;
  std::map<UINT, DlgTemplate> dialogs;
  std::map<UINT, MenuTemplate> menus;
  std::vector<std::string> folders;
  std::set<std::pair<std::string, UINT>> reportedMissing;
};
Registry& Reg() {
  static Registry r;
  return r;
}

// Registration functions announced and not yet run, under a lock of their own apart from Reg's.
struct Tables {
  std::mutex lock;
  std::vector<void (*)()> pending;
};
Tables& AnnouncedTables() {
  static Tables t;
  return t;
}
}  // namespace

ResourceTable::ResourceTable(void (*registerTables)()) {
  // A null function is ignored; the others wait in pending until RegisterAllResourceTables runs
  // them.
  if (!registerTables) return;
  std::lock_guard<std::mutex> g(AnnouncedTables().lock);
  AnnouncedTables().pending.push_back(registerTables);
}

void RegisterAllResourceTables() {
  // Taken out first: a registration function may look templates up itself.
  std::vector<void (*)()> run;
  {
    std::lock_guard<std::mutex> g(AnnouncedTables().lock);
    run.swap(AnnouncedTables().pending);
  }
  // Each announced function runs once, outside both locks, because it has been removed from
  // pending. Tables announced later wait for the next call.
  for (auto f : run) f();
}

std::vector<UINT> RegisteredDialogTemplates() {
  std::lock_guard<std::mutex> g(Reg().lock);
  std::vector<UINT> ids;
  for (const auto& [id, t] : Reg().dialogs) ids.push_back(id);
  return ids;
}

void RegisterDialogTemplate(const DlgTemplate& t) {
  std::lock_guard<std::mutex> g(Reg().lock);
  Reg().dialogs[t.id] = t;
}

void RegisterDialogTemplates(std::initializer_list<DlgTemplate> ts) {
  for (const auto& t : ts) RegisterDialogTemplate(t);
}

namespace {
const DlgTemplate* FindRegistered(UINT id) {
  std::lock_guard<std::mutex> g(Reg().lock);
  auto it = Reg().dialogs.find(id);
  return it == Reg().dialogs.end() ? nullptr : &it->second;
}
}  // namespace

const DlgTemplate* FindDialogTemplate(UINT id) {
  if (const DlgTemplate* t = FindRegistered(id)) return t;
  // Pending tables are run only on a miss, and then the id is looked up again; an id that is still
  // absent gives null.
  RegisterAllResourceTables();
  return FindRegistered(id);
}

void RegisterMenuTemplate(const MenuTemplate& t) {
  std::lock_guard<std::mutex> g(Reg().lock);
  Reg().menus[t.id] = t;
}

const MenuTemplate* FindMenuTemplate(UINT id) {
  std::lock_guard<std::mutex> g(Reg().lock);
  auto it = Reg().menus.find(id);
  return it == Reg().menus.end() ? nullptr : &it->second;
}

std::vector<UINT> RegisteredMenuTemplates() {
  std::lock_guard<std::mutex> g(Reg().lock);
  std::vector<UINT> ids;
  for (const auto& [id, t] : Reg().menus) ids.push_back(id);
  return ids;
}

void AddResourceFolder(const std::string& utf8Path) {
  std::lock_guard<std::mutex> g(Reg().lock);
  Reg().folders.push_back(utf8Path);
}

void ClearResourceFolders() {
  std::lock_guard<std::mutex> g(Reg().lock);
  Reg().folders.clear();
}

namespace {
std::string FindIn(const std::vector<std::string>& folders, const char* sub, UINT id) {
  static const char* const kExt[] = {".png", ".bmp", ".ico"};
  for (const std::string& folder : folders) {
    for (const char* ext : kExt) {
      // Folder "/a-res", sub "icons/" and id 12 try /a-res/icons/12.png, then .bmp, then .ico,
      // then the next folder. The first existing file wins, and none gives an empty string.
      std::string path = folder + "/" + sub + std::to_string(id) + ext;
      if (QFileInfo::exists(QString::fromStdString(path))) return path;
    }
  }
  return std::string();
}

// An id may name an icon and a bitmap at once: each kind's own folder first.
// A missing picture is said once, so a program that lacks a file shows it.
std::string FindKindFile(const char* sub, const char* kind, UINT id) {
  std::lock_guard<std::mutex> g(Reg().lock);
  std::string path = FindIn(Reg().folders, sub, id);
  if (path.empty()) path = FindIn(Reg().folders, "", id);
  // emplace reports a (kind, id) pair as new only the first time, so each missing picture is
  // printed once per process.
  if (path.empty() && Reg().reportedMissing.emplace(kind, id).second) {
    std::string where;
    for (const std::string& f : Reg().folders) where += (where.empty() ? "" : ", ") + f;
    std::fprintf(stderr, "resources: no file for %s %u (looked in %s)\n", kind, id,
                 where.empty() ? "no registered folder" : where.c_str());
  }
  return path;
}
}  // namespace

std::string FindResourceFile(UINT id) {
  std::lock_guard<std::mutex> g(Reg().lock);
  // Only the plain "<id>" files are searched, and a miss is not reported.
  return FindIn(Reg().folders, "", id);
}

std::string FindIconFile(UINT id) { return FindKindFile("icons/", "icon", id); }

std::string FindBitmapFile(UINT id) { return FindKindFile("bitmaps/", "bitmap", id); }

BOOL AddProgramResources(const std::string& program, const std::string& programFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = programFolder;
  // With no folder given, the running executable's directory is read from /proc/self/exe, so
  // program "notes" run from /usr/bin uses /usr/bin/notes-res. A failed read leaves error set and
  // fails below.
  if (folder.empty()) folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  const fs::path res = folder / (program + "-res");
  if (error || !fs::is_directory(res, error)) {
    std::fprintf(stderr, "resources: %s has no resource folder %s\n", program.c_str(), res.c_str());
    return FALSE;
  }
  AddResourceFolder(res.string());
  return TRUE;
}

SIZE DialogBaseUnits(const char16_t* face, int points) {
  QFontMetrics fm(FontFromLogFont(DialogLogFont(face, points)));
  // Windows' rule: the average width of the 52 Latin letters, rounded, and the cell height.
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // w / 26 is twice the average width of the 52 letters, and +1 then /2 rounds it: w = 390 gives
  // 15, then 8, for an average of 7.5. Both results are at least 1.
  int cx = (w / 26 + 1) / 2;
  int cy = fm.ascent() + fm.descent();
  return SIZE{cx > 0 ? cx : 1, cy > 0 ? cy : 1};
}

RECT MapDialogUnits(const RECT& r, SIZE base) {
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height,
  // rounded half away from zero: x 10 with base 7 gives 17.5, so 18.
  return RECT{MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
              MulDiv(r.bottom, base.cy, 8)};
}

}  // namespace platform

namespace platform {
RECT DialogItemRect(const DlgTemplate& t, const DlgItem& item) {
  SIZE base = DialogBaseUnits(t.fontFace, t.fontPoints);
  // The edges are mapped one by one, so the width in pixels can differ by one from a mapped cx: x
  // 1 and cx 2 with base 7 give edges 2 and 5, a width of 3, while cx alone maps to 4.
  return MapDialogUnits(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
}
}  // namespace platform
