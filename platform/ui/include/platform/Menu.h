// Menus from tables, pop-up menus, the soft-key bar at the bottom of the
// screen, and the shell calls of the controller as their nearest equivalents.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Resource.h"
#include "platform/Wnd.h"

#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

class CMenu : public CObject {
 public:
  CMenu();
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU h) { return reinterpret_cast<CMenu*>(h); }

  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(const char16_t* name);
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL Attach(HMENU h);
  HMENU Detach();
  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const char16_t* text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags) { return RemoveMenu(position, flags); }
  CMenu* GetSubMenu(int position) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  UINT EnableMenuItem(UINT item, UINT enable);
  UINT CheckMenuItem(UINT item, UINT check);
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
  // Shows the menu at a screen point; the chosen command goes to wnd as
  // WM_COMMAND, or is returned with TPM_RETURNCMD.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr);

  struct Item {
    UINT id = 0;
    CString text;
    UINT flags = 0;
    std::unique_ptr<CMenu> popup;
  };
  std::vector<Item>& Items() { return items_; }
  const std::vector<Item>& Items() const { return items_; }

 private:
  Item* Find(UINT item, UINT flags);
  const Item* Find(UINT item, UINT flags) const;
  std::vector<Item> items_;
  bool owned_ = false;
};

namespace platform {
// Who answers a pop-up menu: by default the pop-up on the screen
// (RunPopupMenu); tests install one that picks a command. Returns the
// chosen id, 0 for none.
using PopupMenuRunner = std::function<UINT(CMenu& menu, POINT at, UINT flags, CWnd* owner)>;
PopupMenuRunner SetPopupMenuRunner(PopupMenuRunner runner);
// The pop-up on the screen, run modally until a row is chosen (its id) or
// it is closed without one (0): a tap outside it, on its owner, or Escape.
// Each command row's QAction carries the row's id as its data.
UINT RunPopupMenu(CMenu& menu, POINT at, UINT flags, CWnd* owner);
// Heights of a pop-up's rows and separators: they scale with the screen, as
// the caption bar and the command bar do.
int GetMenuRowHeight();
int GetMenuSeparatorHeight();
// Fills a menu from a table.
void FillMenu(CMenu& menu, const std::vector<MenuItem>& items);
}  // namespace platform

// ---------------------------------------------------------------- shell

#define SHCMBF_EMPTYBAR 0x0001u
#define SHCMBF_HIDDEN 0x0002u
#define SHCMBF_HIDESIPBUTTON 0x0004u
#define SHCMBF_COLORBK 0x0008u
#define SHCMBF_HMENU 0x0010u
struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The menu a soft-key bar shows.
CMenu* SHGetMenuBarMenu(HWND bar);

#define SHFS_SHOWTASKBAR 0x0001u
#define SHFS_HIDETASKBAR 0x0002u
#define SHFS_SHOWSIPBUTTON 0x0004u
#define SHFS_HIDESIPBUTTON 0x0008u
#define SHFS_SHOWSTARTICON 0x0010u
#define SHFS_HIDESTARTICON 0x0020u
BOOL SHFullScreen(HWND wnd, DWORD state);

#define SHIDIM_FLAGS 0x0001u
#define SHIDIF_DONEBUTTON 0x0001u
#define SHIDIF_SIZEDLG 0x0002u
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004u
#define SHIDIF_SIPDOWN 0x0008u
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010u
#define SHIDIF_EMPTYMENU 0x0020u
struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;
BOOL SHInitDialog(SHINITDLGINFO* info);
BOOL SHInitExtraControls();
BOOL SHDoneButton(HWND wnd, DWORD state);

// The shell's input panel (platform/InputPanel.h): a soft keyboard docked
// at the foot of the screen whose keys reach the focused control.
#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u
enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
struct SIPINFO {
  DWORD cbSize;
  DWORD fdwFlags;
  RECT rcVisibleDesktop;
  RECT rcSipRect;
  DWORD dwImDataSize;
  void* pvImData;
};
// SIPF_ON raises the panel, SIPF_OFF lowers it.
BOOL SipShowIM(DWORD flags);
// SIPF_ON while the panel is shown (always SIPF_DOCKED); its rectangle (at
// the foot while it is down), and the part of the work area it leaves free.
BOOL SipGetInfo(SIPINFO* info);
// SIP_UP raises the panel, SIP_DOWN and SIP_FORCEDOWN lower it.
BOOL SHSipPreference(HWND wnd, SIPSTATE state);
