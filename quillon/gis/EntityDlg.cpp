/*
 * Shows the dictionary's feature types as an icon list and records the one the user picks. Each
 * type is listed with the icon for its geometry code (0, 1 or 2), and its dictionary index is
 * stored as item data. A tap, the Enter key or the Select command then resolves the item through
 * TypeOf and passes it to Choose. Choose stores the dictionary's own object in m_pEntity and ends
 * the dialog with IDOK. Frame hotkeys are switched off in OnInitDialog and back on in the
 * destructor.
 */
#include "gis/EntityDlg.h"

#include "gis/EntityDictionary.h"
#include "project/PointManage.h"
#include "res/EntityDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

#ifndef LVM_SETICONSPACING
#define LVM_SETICONSPACING (0x1000u + 53u)
#endif

namespace {
// Null when there is no main frame or the frame gives no dictionary. Every handler fetches it
// again rather than keeping it.
CEntityDictionary* Dictionary() { return g_pMainFrame ? g_pMainFrame->m_PointManage.GetDictionary() : nullptr; }
}  // namespace

BEGIN_MESSAGE_MAP(CEntityDlg, CDialog)
ON_NOTIFY(NM_CLICK, 1031, OnClickType)
ON_COMMAND(ID_ENTITY_CHOOSE_SELECT, OnSelect)
ON_COMMAND(ID_ENTITY_CHOOSE_CLOSE, OnClose)
END_MESSAGE_MAP()

CEntityDlg::CEntityDlg(CWnd* parent) : CDialog(IDD_ENTITY, parent) { RegisterEntityDialogs(); }

CEntityDlg::~CEntityDlg() {
  // Turns back on the hotkeys that OnInitDialog switched off. Doing it here covers every way the
  // dialog can end.
  if (g_pMainFrame) g_pMainFrame->m_bHotkeyEnable = TRUE;
}

void CEntityDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1031, m_listType);
}

BOOL CEntityDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  if (g_pMainFrame) g_pMainFrame->m_bHotkeyEnable = FALSE;
  // f scales every size. With f == 2 the icons are 128 pixels, the spacing is 138 by 176, and the
  // _LARGE icon resources are used.
  const int f = g_ScreenMetrics[2];
  m_imageList.Create(64 * f, 64 * f, ILC_COLOR32 | ILC_MASK, 0, 5);
  // The icon order is point, line, area, so a type code from 0 to 2 serves directly as the image
  // index in InsertItem.
  const UINT icons[3] = {f == 2 ? UINT(IDI_ENTITY_POINT_LARGE) : UINT(IDI_ENTITY_POINT),
                         f == 2 ? UINT(IDI_ENTITY_LINE_LARGE) : UINT(IDI_ENTITY_LINE),
                         f == 2 ? UINT(IDI_ENTITY_AREA_LARGE) : UINT(IDI_ENTITY_AREA)};
  for (UINT id : icons) m_imageList.Add(LoadIconResource(id, 64 * f, 64 * f));
  m_listType.SetImageList(&m_imageList, LVSIL_NORMAL);
  m_listType.SetTextColor(RGB(0, 0, 255));
  m_listType.SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(69 * f, 88 * f));

  if (CEntityDictionary* d = Dictionary()) {
    for (INT_PTR i = 0; i < d->m_Entities.GetSize(); ++i) {
      CEntity* type = d->m_Entities[i];
      // Null types and types outside 0..2 have no icon and are left out. Because of that, item
      // numbers and dictionary positions can differ, which is why the position goes into the item
      // data.
      if (!type || type->m_Head.Type < 0 || type->m_Head.Type > 2) continue;
      const int item = m_listType.InsertItem(m_listType.GetItemCount(), type->m_Head.EntityName, type->m_Head.Type);
      // Bound by the type's place in the dictionary, not the item's.
      m_listType.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
  }

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_ENTITY_CHOOSE;
  // Without the menu bar the dialog cancels at once.
  if (!SHCreateMenuBar(&bar)) {
    OnCancel();
    return TRUE;
  }
  m_hWndMenuBar = bar.hwndMB;
  return TRUE;
}

// Reads the dictionary position from the item data and checks it against the dictionary's current
// size as well. An out-of-range position gives null.
CEntity* CEntityDlg::TypeOf(int item) const {
  CEntityDictionary* d = Dictionary();
  if (!d || item < 0 || item >= m_listType.GetItemCount()) return nullptr;
  const INT_PTR at = static_cast<INT_PTR>(m_listType.GetItemData(item));
  return at >= 0 && at < d->m_Entities.GetSize() ? d->m_Entities[at] : nullptr;
}

// type must not be null. m_pEntity points into the dictionary, so the vertex list cleared here
// belongs to the dictionary's type object.
void CEntityDlg::Choose(CEntity* type) {
  m_pEntity = type;
  // Only the list: the vertices it held are not freed here.
  m_pEntity->m_Vertices.RemoveAll();
  EndDialog(IDOK);
}

void CEntityDlg::OnClickType(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  // A tap on empty space reports item -1, which is ignored.
  const int item = reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem;
  if (item < 0 || !Dictionary()) return;
  if (CEntity* type = TypeOf(item)) Choose(type);
}

// With no selection it warns and stays open. Without a dictionary it warns and ends with IDOK
// while m_pEntity is still null.
void CEntityDlg::OnOK() {
  const int item = m_listType.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0 || m_listType.GetItemCount() == 0) {
    MessageBox(u"请选择要素类型！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!Dictionary()) {
    MessageBox(u"数据字典为空，无法采集！", u"Warning", MB_OK | MB_ICONSTOP);
    EndDialog(IDOK);
    return;
  }
  if (CEntity* type = TypeOf(item)) Choose(type);
}

// Enter is caught before the list control can use it and goes to OnOK. Returning TRUE stops any
// further handling of the key.
BOOL CEntityDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    OnOK();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
