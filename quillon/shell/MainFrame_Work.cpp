// Work types and the soft-key menu bars they push.
#include "shell/MainFrame.h"

#include <iterator>

#include "platform/Menu.h"
#include "project/PointData.h"
#include "project/Project.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "shell/SoftKeyMenuBar.h"

namespace {

// What SetWorkType does with one bar.
enum BarState : char { SHOWN = 'S', HIDDEN = 'H', KEPT = 'K' };

// One row of the bar states: the work type, its kind (-1 any kind, -2 any
// kind not listed in another row of the type) and the states of the twelve
// bars in the order of WorkBars().
struct BarRow {
  int type;
  int kind;
  const char* states;
};

// Columns: 201, 30157, 130, 30159, 30160, 30358, 30374, 208, 30191, 30192,
// 30193, 30314. The last row is every other type.
constexpr BarRow kBarRows[] = {
    {0, -1, "SHSHHHHHHHHH"},  {1, -1, "HSSSHKKHHHHH"},  {11, -1, "HSHHHHHSHHHH"}, {12, -1, "HSHHSHHSHHHH"},
    {13, 1, "HSHHSHSHSHHH"},  {13, -2, "HSHHSHHHSHHH"}, {14, -1, "HSHHSHHHHSHH"}, {15, 2, "HSHHSHHSHHHH"},
    {15, 3, "HSHHSHHHSHHH"},  {15, -2, "HSHHSHHHHHSH"}, {16, -1, "HSHHSSKHSHHH"}, {17, 0, "HSSHSHKHHHHH"},
    {17, 1, "HSHHSHKSHHHH"},  {17, 2, "HSHHSHKHSHHH"},  {17, -2, "HSKHSHKKKHHH"}, {20, -1, "HSHKHKKHHHHS"},
    {21, -1, "HSHHSHHHSHHH"}, {22, -1, "HSHHHHHHSHHH"}, {-1, -1, "HSHHSHHKKKKH"},
};

const char* BarStatesOf(int type, int kind) {
  // A row for the exact kind wins over the type's row for the other kinds.
  for (const BarRow& row : kBarRows)
    if (row.type == type && row.kind == kind) return row.states;
  for (const BarRow& row : kBarRows)
    if (row.type == type && row.kind < 0) return row.states;
  return kBarRows[std::size(kBarRows) - 1].states;
}

BOOL IsShown(CControlBar* bar) { return bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE) != 0; }

// The twelve bars of the bar states, in their columns' order.
std::vector<CControlBar*> WorkBars(CMainFrame& f) {
  auto bar = [](auto& b) { return static_cast<CControlBar*>(&b); };
  return {bar(f.m_wndMenuBar),          bar(f.m_wndTopBar),           bar(f.m_wndGeneralBar),
          bar(f.m_wndRightBar),         bar(f.m_wndRightStakeoutBar), bar(f.m_wndRightElectricToolBar),
          bar(f.m_wndExistingLineToolBar), bar(f.m_wndStakeoutPointBar), bar(f.m_wndStakeoutLineBar),
          bar(f.m_wndStakeoutCurveBar),  bar(f.m_wndStakeoutRoadBar),  bar(f.m_wndGIS_InformationBar)};
}

// A soft-key bar covers the command bar's menu while it is up, as the
// controller's shell lays the newest menu bar over the others; the command
// bar shows again once no soft-key bar is left.
void LayOutSoftKeyBars(CMainFrame& f) {
  HWND newest = nullptr;
  for (INT_PTR i = f.m_arrMenuBar.GetSize() - 1; i >= 0 && !newest; --i)
    if (f.m_arrMenuBar[i].hWnd && ::IsWindow(f.m_arrMenuBar[i].hWnd)) newest = f.m_arrMenuBar[i].hWnd;
  f.m_hCommandBar = newest;
  if (f.m_wndCommandBar.GetSafeHwnd() && IsShown(&f.m_wndCommandBar) != (newest == nullptr))
    f.ShowControlBar(&f.m_wndCommandBar, newest == nullptr, FALSE);
  if (f.GetSafeHwnd()) f.RecalcLayout();
}

}  // namespace

SHMENUBARINFO SoftKeyMenuBarInfo(HWND parent, UINT menuId) {
  SHMENUBARINFO info{};
  // The controller's structure is 36 bytes long; the shell reads no more.
  info.cbSize = 36;
  info.hwndParent = parent;
  info.dwFlags = SHCMBF_HIDESIPBUTTON | SHCMBF_HMENU;
  info.nToolBarId = menuId;
  info.hInstRes = AfxGetInstanceHandle();
  return info;
}

int CMainFrame::SetWorkType(int type, int kind) {
  m_arrWorkTypeHistory.Add(type);
  m_arrWorkKindHistory.Add(kind);
  m_nPrevWorkType = m_nWorkType;
  m_nPrevWorkKind = m_nWorkKind;
  m_nWorkType = type;
  m_nWorkKind = kind;

  const std::vector<CControlBar*> bars = WorkBars(*this);
  if (type == WORK_MAIN_SCREEN) {
    RemoveMenuBar();
  } else {
    if (m_nPrevWorkType != WORK_MAIN_SCREEN) RemoveMenuBar();
    UINT menu = IDR_MENU_RECORD;
    if (m_Project.GetDataOption().Mode == 2)
      menu = IDR_MENU_FEATURE;
    else if (type == WORK_ELECTRIC_SURVEY)
      menu = IDR_MENU_RECORD_ELECTRIC;
    else if (type == WORK_TOWER_STAKEOUT)
      menu = IDR_MENU_RECORD_TOWER;
    CreateMenuBar(menu);
    if (!IsShown(bars[1])) {
      ShowControlBar(bars[1], TRUE, FALSE);
      m_wndTopBar.SetCompensationIcon(m_Project.GetWorkOption().CompensationType);
    }
  }
  const char* states = BarStatesOf(type, kind);
  for (size_t i = 0; i < bars.size(); ++i) {
    if (type != WORK_MAIN_SCREEN && i == 1) continue;  // the top bar, shown above
    if (states[i] == KEPT || !bars[i]->GetSafeHwnd()) continue;
    const BOOL show = states[i] == SHOWN;
    if (IsShown(bars[i]) != show) ShowControlBar(bars[i], show, FALSE);
  }
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_WORK_TYPE_CHANGED);
  return 1;
}

int CMainFrame::PreviousWorkType() {
  const INT_PTR n = m_arrWorkTypeHistory.GetSize();
  if (n == 0) return 0;
  // One entry: re-apply it; more: go back to the one before the last. The
  // switch appends the pair again.
  const INT_PTR take = n == 1 ? 0 : n - 2;
  const int type = m_arrWorkTypeHistory[take];
  const int kind = m_arrWorkKindHistory[take];
  const INT_PTR drop = n == 1 ? 1 : 2;
  m_arrWorkTypeHistory.RemoveAt(n - drop, drop);
  m_arrWorkKindHistory.RemoveAt(n - drop, drop);
  return SetWorkType(type, kind);
}

int CMainFrame::CreateMenuBar(UINT menuId) {
  SHMENUBARINFO info = SoftKeyMenuBarInfo(GetSafeHwnd(), menuId);
  if (SHCreateMenuBar(&info) && info.hwndMB) {
    m_arrMenuBar.Add(MenuBarEntry{menuId, info.hwndMB});
    LayOutSoftKeyBars(*this);
  }
  return 1;
}

BOOL CMainFrame::RemoveMenuBar() {
  while (m_arrMenuBar.GetSize() > 0) {
    const MenuBarEntry entry = m_arrMenuBar[m_arrMenuBar.GetSize() - 1];
    m_arrMenuBar.RemoveAt(m_arrMenuBar.GetSize() - 1);
    if (!entry.hWnd) continue;
    // Destroyed rather than hidden: a hidden bar would stay behind for the
    // life of the program, one more with every switch of the work type.
    if (::IsWindow(entry.hWnd)) ::DestroyWindow(entry.hWnd);
    LayOutSoftKeyBars(*this);
    return TRUE;
  }
  return FALSE;
}
