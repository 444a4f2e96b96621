// Hardware keys: the keyboard hook over the program's windows, the frame's
// handler of the keys it posts, and the two actions of the frame's own key
// pre-translation.
#include "platform/KeyHook.h"
#include "project/Project.h"
#include "shell/MainFrame.h"

namespace {

// One hook per process, whichever frame installed it.
HHOOK g_hKeyboardHook = nullptr;

// The actions of the key table (CHotkeyConfig::FindAction).
enum HotkeyAction {
  ACTION_SAVE_LANDFORM = 1,
  ACTION_SAVE_CONTROL = 2,
  ACTION_SAVE_QUICK = 3,
  ACTION_SAVE_CONTINUOUS = 4,
  ACTION_LOOK = 5,
  ACTION_UP = 6,
  ACTION_DOWN = 7,
  ACTION_BOARD = 8,
  ACTION_UP10 = 9,
  ACTION_DOWN10 = 10,
  ACTION_NEAR = 11,
  ACTION_FAR = 12,
};

// The device's function keys and application keys never reach a window.
bool SwallowedKey(DWORD vk) { return (vk >= 112 && vk <= 115) || (vk >= 193 && vk <= 196); }

// The view's target step for an action; 0 for the others.
LPARAM ViewActionOf(int action) {
  switch (action) {
    case ACTION_UP:
      return VIEW_STAKEOUT_PREVIOUS;
    case ACTION_DOWN:
      return VIEW_STAKEOUT_NEXT;
    case ACTION_UP10:
      return VIEW_STAKEOUT_BACK_TEN;
    case ACTION_DOWN10:
      return VIEW_STAKEOUT_FORWARD_TEN;
    case ACTION_NEAR:
      return VIEW_STAKEOUT_NEAREST;
    case ACTION_FAR:
      return VIEW_STAKEOUT_FARTHEST;
    default:
      return 0;
  }
}

// The last key releases, four at most; nothing reads them yet.
void NoteKeyRelease(CArray<int, int>& sequence, int vk) {
  if (sequence.GetSize() >= 4) sequence.RemoveAll();
  sequence.Add(vk);
}

}  // namespace

BOOL CMainFrame::InstallKeyboardHook() {
  if (g_hKeyboardHook) {
    UnhookWindowsHookEx(g_hKeyboardHook);
    g_hKeyboardHook = nullptr;
  }
  g_hKeyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, &CMainFrame::KeyboardHookProc, AfxGetInstanceHandle(), 0);
  m_hKeyboardHook = g_hKeyboardHook;
  return g_hKeyboardHook != nullptr;
}

BOOL CMainFrame::RemoveKeyboardHook() {
  if (!g_hKeyboardHook) return FALSE;
  return UnhookWindowsHookEx(g_hKeyboardHook);
}

LRESULT CMainFrame::KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  CMainFrame* frame = g_pMainFrame;
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (!frame || !key) return CallNextHookEx(g_hKeyboardHook, code, wParam, lParam);
  const DWORD vk = key->vkCode;
  // The decimal point of the vendor's keypad comes as a pair of keys; the
  // next heartbeat types it.
  if (frame->m_DeviceInfo.IsOK() && vk == 193 && frame->m_bHookDecimalArmed) {
    frame->m_bHookDecimalArmed = FALSE;
    frame->m_bSendDecimalKey = TRUE;
    return 1;
  }
  if (vk == 91 && key->scanCode == 77) {
    frame->m_bHookDecimalArmed = TRUE;
    return 1;
  }
  frame->m_bHookDecimalArmed = FALSE;
  if (frame->GetSafeHwnd()) ::PostMessage(frame->GetSafeHwnd(), WM_HARDWARE_KEY, wParam, static_cast<LPARAM>(vk));
  if (SwallowedKey(vk)) return 1;
  return CallNextHookEx(g_hKeyboardHook, code, wParam, lParam);
}

LRESULT CMainFrame::OnHardwareKey(WPARAM wParam, LPARAM lParam) {
  if (!m_Project.IsOpen() || !m_GPSManage.IsOpen()) return 0;
  CWnd* front = CWnd::GetForegroundWindow();
  if (!front || !front->GetSafeHwnd()) return 0;
  // A dialog in front that asked for the keys gets them as they came.
  const HWND frontWindow = front->GetSafeHwnd();
  if (frontWindow != GetSafeHwnd() && frontWindow != m_hWndView) {
    if (m_hWndKeyForward) ::SendMessage(m_hWndKeyForward, WM_VIEW_COMMAND, wParam, lParam);
    return 0;
  }
  // Actions fire on release, so a held key stores one point.
  if (wParam != WM_KEYUP || !m_bHotkeyEnable) return 0;
  NoteKeyRelease(m_arrKeySequence, static_cast<int>(lParam));
  const int action = m_HotkeyConfig.FindAction(static_cast<int>(lParam));
  if (action >= ACTION_SAVE_LANDFORM && action <= ACTION_SAVE_CONTINUOUS) {
    // An attribute-collection file collects features instead of points.
    static const UINT kFeatureCommands[] = {ID_COLLECT_POINT_FEATURE, ID_COLLECT_LINE_FEATURE,
                                            ID_COLLECT_PLANE_FEATURE, ID_FEATURE_NEW};
    if (m_Project.GetDataOption().Mode == 2)
      OnFeatureCommand(kFeatureCommands[action - 1]);
    else
      RecordPoint(action - 1);
    m_arrKeySequence.RemoveAll();
    return 0;
  }
  // Point survey has no targets to step through.
  if (m_nWorkType == WORK_POINT_SURVEY) return 0;
  const LPARAM view = ViewActionOf(action);
  if (view && m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, view);
  return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYUP) {
    const int vk = static_cast<int>(msg->wParam);
    NoteKeyRelease(m_arrKeySequence, vk);
    const int action = m_HotkeyConfig.FindAction(vk);
    if (action == ACTION_LOOK)
      PostMessage(WM_COMMAND, ID_VIEW_DATA, 0);
    else if (action == ACTION_BOARD)
      OnReposition();
  }
  return CFrameWnd::PreTranslateMessage(msg);
}
