/*
 * Builds menus as trees of items held in each CMenu, fills them from templates, and shows them as
 * pop-ups. TrackPopupMenu first asks the owner window for each item's enabled, checked and text
 * state. It then hands the menu either to a runner installed through SetPopupMenuRunner or to
 * RunPopupMenu, which copies the tree into Qt actions and returns the chosen command id. The
 * installed runner is shared state, read and replaced only under g_runnerLock.
 */
#include "platform/Menu.h"

#include <QAction>
#include <mutex>

#include "PopupMenu.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Screen.h"

namespace platform {
namespace {
std::mutex g_runnerLock;
// Built on first use; callers take g_runnerLock around every read or replacement, since Runner()
// itself does not lock.
PopupMenuRunner& Runner() {
  static PopupMenuRunner r;
  return r;
}

void AddToPopup(PopupMenu* q, CMenu& menu) {
  for (CMenu::Item& item : menu.Items()) {
    if (item.flags & MF_SEPARATOR) {
      q->addSeparator();
      continue;
    }
    QString text = QStringOf(item.text.GetString());
    // "&&" stands for a literal ampersand, so it is parked as \x01 while the single '&' mnemonic
    // markers are removed, then put back: "Save && &Quit" becomes "Save & Quit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (item.popup) {
      PopupMenu* sub = q->AddSubMenu(text);
      sub->menuAction()->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      AddToPopup(sub, *item.popup);
      continue;
    }
    QAction* a = q->addAction(text);
    a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    a->setCheckable(item.flags & MF_CHECKED);
    a->setChecked(item.flags & MF_CHECKED);
    // This id is what RunPopupMenu returns; sub-menu rows carry no data and so can never be the
    // answer.
    a->setData(QVariant::fromValue(item.id));
  }
}
}  // namespace

UINT RunPopupMenu(CMenu& menu, POINT at, UINT flags, CWnd* owner) {
  PopupMenu q(owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr);
  AddToPopup(&q, menu);
  const QPoint where = q.Place(QPoint(at.x, at.y), flags);
  QAction* chosen = q.exec(where);
  // 0 when the pop-up is dismissed or the chosen action has no id.
  return chosen && chosen->data().isValid() ? chosen->data().toUInt() : 0;
}

// At a screen scale of 2 a row is 32 pixels and a separator 12.
int GetMenuRowHeight() { return 16 * GetScreenScale(); }

int GetMenuSeparatorHeight() { return 6 * GetScreenScale(); }

PopupMenuRunner SetPopupMenuRunner(PopupMenuRunner runner) {
  std::lock_guard<std::mutex> g(g_runnerLock);
  // The previous runner is handed back so a caller can restore it later.
  PopupMenuRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

void FillMenu(CMenu& menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    if (!m.popup.empty()) {
      auto sub = new CMenu;
      sub->CreatePopupMenu();
      FillMenu(*sub, m.popup);
      // The sub-menu goes in by its handle, which CreateMenu set to its own address; InsertMenu's
      // popup pointer then takes it over.
      menu.AppendMenu(MF_POPUP | m.flags, reinterpret_cast<UINT_PTR>(sub->m_hMenu), m.text);
    } else if (m.id == 0 && (!m.text || !*m.text)) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      menu.AppendMenu(MF_STRING | m.flags, m.id, m.text);
    }
  }
}

}  // namespace platform

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::CreateMenu() {
  items_.clear();
  // The handle is the object's own address, which is how a pop-up passed as a handle can be turned
  // back into its CMenu.
  m_hMenu = reinterpret_cast<HMENU>(this);
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::LoadMenu(UINT id) {
  const platform::MenuTemplate* t = platform::FindMenuTemplate(id);
  if (!t) return FALSE;
  CreateMenu();
  platform::FillMenu(*this, t->items);
  return TRUE;
}

BOOL CMenu::LoadMenu(const char16_t* name) {
  // Only integer resource ids are accepted; a named resource fails.
  if (!name || !IS_INTRESOURCE(name)) return FALSE;
  return LoadMenu(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
}

BOOL CMenu::DestroyMenu() {
  items_.clear();
  m_hMenu = nullptr;
  return TRUE;
}

BOOL CMenu::Attach(HMENU h) {
  m_hMenu = h;
  return h != nullptr;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const char16_t* text) {
  return InsertMenu(static_cast<UINT>(items_.size()), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char16_t* text) {
  // Inserting into a menu not yet created creates it, starting with no items.
  if (!m_hMenu) CreateMenu();
  Item item;
  // Only these five bits are kept, so MF_STRING and the by-position bit are not stored.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  item.text = text ? CString(text) : CString();
  if (flags & MF_POPUP) {
    // The pop-up becomes part of this menu (it was made for it).
    item.popup.reset(CMenu::FromHandle(reinterpret_cast<HMENU>(idOrPopup)));
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  size_t at = items_.size();
  if (flags & MF_BYPOSITION) {
    // A position past the end appends: inserting at 9 into 3 items puts the item at index 3.
    at = std::min<size_t>(position, items_.size());
  } else {
    // By command, the item goes before the first item of this level with that id, or at the end
    // when none matches; sub-menus are not searched.
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].id == position) {
        at = i;
        break;
      }
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const char16_t* text) {
  Item* it = Find(position, flags);
  if (!it) return FALSE;
  it->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  // For a pop-up the existing id and sub-menu are left as they are.
  if (!(flags & MF_POPUP)) it->id = static_cast<UINT>(idOrPopup);
  if (text) it->text = text;
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  for (size_t i = 0; i < items_.size(); ++i) {
    // By command, pop-up rows never match and only this level is searched; only the first match is
    // removed.
    bool hit = (flags & MF_BYPOSITION) ? i == position : items_[i].id == position && !items_[i].popup;
    if (hit) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return TRUE;
    }
  }
  return FALSE;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<size_t>(position)].popup.get();
}

// -1 while the menu has no handle, before CreateMenu or after DestroyMenu.
int CMenu::GetMenuItemCount() const { return m_hMenu ? static_cast<int>(items_.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= static_cast<int>(items_.size())) return static_cast<UINT>(-1);
  const Item& it = items_[static_cast<size_t>(position)];
  return it.popup ? static_cast<UINT>(-1) : it.id;
}

CMenu::Item* CMenu::Find(UINT item, UINT flags) {
  // By position looks only at this level; by command skips separators and pop-up rows and searches
  // sub-menus depth-first, returning the first match.
  if (flags & MF_BYPOSITION) return item < items_.size() ? &items_[item] : nullptr;
  for (Item& it : items_) {
    if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == item) return &it;
    if (it.popup)
      if (Item* sub = it.popup->Find(item, flags)) return sub;
  }
  return nullptr;
}

const CMenu::Item* CMenu::Find(UINT item, UINT flags) const { return const_cast<CMenu*>(this)->Find(item, flags); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const Item* it = Find(item, flags);
  text = it ? it->text : CString();
  return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const Item* it = Find(item, flags);
  return it ? it->flags : static_cast<UINT>(-1);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  Item* it = Find(item, enable & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Only the grayed and disabled bits are replaced; the old ones are returned, or -1 when the item
  // is not found.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  Item* it = Find(item, check & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  // Each item from first to last is checked or cleared, taken by position or by command as flags
  // say.
  for (UINT i = first; i <= last; ++i) CheckMenuItem(i, (flags & MF_BYPOSITION) | (i == item ? MF_CHECKED : 0));
  return TRUE;
}

namespace {
// Menus ask their owner which commands are enabled or checked.
void UpdateCommandUI(CMenu& menu, CWnd* owner) {
  if (!owner) return;
  // The index counts separators and pop-ups too, so it is the item's position in its menu.
  UINT index = 0;
  for (CMenu::Item& item : menu.Items()) {
    if (item.popup) {
      UpdateCommandUI(*item.popup, owner);
    } else if (!(item.flags & MF_SEPARATOR)) {
      CCmdUI ui;
      ui.m_nID = item.id;
      ui.m_nIndex = index;
      ui.m_pMenu = &menu;
      if (ui.DoUpdate(owner)) {
        if (ui.m_bEnableChanged)
          item.flags = ui.m_bEnabled ? (item.flags & ~(MF_GRAYED | MF_DISABLED)) : (item.flags | MF_GRAYED);
        if (ui.m_bCheckChanged) item.flags = ui.m_nCheck ? (item.flags | MF_CHECKED) : (item.flags & ~MF_CHECKED);
        if (ui.m_bTextChanged) item.text = ui.m_strText;
      }
    }
    ++index;
  }
}
}  // namespace

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT) {
  UpdateCommandUI(*this, wnd);
  platform::PopupMenuRunner runner;
  {
    std::lock_guard<std::mutex> g(platform::g_runnerLock);
    runner = platform::Runner();
  }
  UINT id = runner ? runner(*this, POINT{x, y}, flags, wnd) : platform::RunPopupMenu(*this, POINT{x, y}, flags, wnd);
  // With TPM_RETURNCMD the id, 0 for none, is returned instead of being sent as a command.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  // Posted rather than sent, so the command is handled after the pop-up call returns.
  if (id && wnd && !(flags & TPM_NONOTIFY)) wnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}
