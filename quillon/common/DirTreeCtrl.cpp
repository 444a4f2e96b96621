/*
 * Shows a folder tree rooted at one path and reads the disk lazily. Each folder gets an empty
 * placeholder child so it can be expanded. Expanding replaces the children with a fresh listing
 * from FillFolder, and collapsing puts the placeholder back. Item text holds only a name, except
 * the top item, which holds the whole root path, so GetItemPath rebuilds a full path by joining
 * texts up the parent chain. SelectPath walks a path component by component, opening each folder
 * on the way.
 */
#include "common/DirTreeCtrl.h"

#include "common/TextHelpers.h"
#include "platform/File.h"

namespace {
// Icons of the tree's image list: any icon per folder and file will do.
constexpr int kFolderIcon = 0;
constexpr int kFileIcon = 1;
// Item data bit: the folder has been opened before.
constexpr DWORD_PTR kOpenedOnce = 1;

// Unreadable attributes count as a folder, so such an item gets the folder icon.
bool IsFolder(DWORD attributes) {
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDirTreeCtrl, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

// Our own small icons stand in for the shell's: a folder and a page.
BOOL CDirTreeCtrl::AttachSystemImageList() {
  // The icons are drawn once; later calls only attach the same list.
  if (!m_imageList.m_created) {
    constexpr COLORREF kMask = RGB(255, 0, 255);
    CDC dc;
    CBitmap strip;
    if (!dc.CreateCompatibleDC(nullptr) || !strip.CreateCompatibleBitmap(&dc, 32, 16)) {
      m_strError = _T("Cannot retrieve the Handle of SystemImageList!");
      return FALSE;
    }
    CBitmap* old = dc.SelectObject(&strip);
    // Magenta is the mask colour, so this background becomes transparent.
    dc.FillSolidRect(0, 0, 32, 16, kMask);
    // Folder: a tab and a body.
    dc.FillSolidRect(1, 3, 6, 2, RGB(200, 150, 40));
    dc.FillSolidRect(1, 5, 14, 9, RGB(200, 150, 40));
    dc.FillSolidRect(2, 6, 12, 7, RGB(250, 210, 90));
    // Page: an outline, white inside, three lines of text.
    dc.FillSolidRect(19, 1, 10, 14, RGB(90, 90, 90));
    dc.FillSolidRect(20, 2, 8, 12, RGB(255, 255, 255));
    for (int y = 5; y <= 11; y += 3) dc.FillSolidRect(21, y, 6, 1, RGB(120, 120, 200));
    dc.SelectObject(old);
    // A 32-pixel strip added to a 16-pixel list splits into two images, folder at 0 and page at 1,
    // matching kFolderIcon and kFileIcon.
    if (!m_imageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0) || m_imageList.Add(&strip, kMask) != kFolderIcon) {
      m_imageList.DeleteImageList();
      m_strError = _T("Cannot Attach SystemImageList-Handle");
      return FALSE;
    }
  }
  SetImageList(&m_imageList, TVSIL_NORMAL);
  return TRUE;
}

BOOL CDirTreeCtrl::ShowTree(LPCTSTR root, BOOL showFiles) {
  ModifyStyle(TVS_EDITLABELS, 0);
  DeleteAllItems();
  if (!AttachSystemImageList()) return FALSE;
  m_bShowFiles = showFiles;
  m_strRoot = root ? root : _T("");
  // The root always ends in a backslash: "C:\Maps" becomes "C:\Maps\", and a null or empty root
  // becomes "\".
  if (m_strRoot.Right(1) != _T("\\")) m_strRoot += _T("\\");
  HTREEITEM top = InsertPathItem(TVI_ROOT, m_strRoot);
  if (top) FillFolder(top, m_strRoot);
  return TRUE;
}

bool CDirTreeCtrl::MatchesFilter(const CString& name) const {
  for (INT_PTR i = 0; i < m_filePatterns.GetSize(); ++i) {
    const CString& pattern = m_filePatterns[i];
    if (!pattern.IsEmpty() && platform::WildcardMatch(pattern.GetString(), name.GetString())) return true;
  }
  return false;
}

void CDirTreeCtrl::FillFolder(HTREEITEM parent, CString path) {
  if (path.Right(1) != _T("\\")) path += _T("\\");
  CStringArray folders, files;
  WIN32_FIND_DATA found{};
  HANDLE find = FindFirstFile(path + _T("*.*"), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      CString full = path + found.cFileName;
      DWORD attributes = GetFileAttributes(full);
      // Entries whose attributes cannot be read are left out.
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        folders.Add(full);
      else if (MatchesFilter(found.cFileName))  // each file once, whatever matched it
        files.Add(full);
    } while (FindNextFile(find, &found));
    FindClose(find);
  }
  SortStringArray(folders);
  SortStringArray(files);

  // Redraw is off while items are added, so the tree paints once at the end.
  SetRedraw(FALSE);
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
    HTREEITEM item = InsertPathItem(parent, folders[i]);
    // Every folder, even an empty one, offers to open.
    if (item && IsFolder(GetFileAttributes(folders[i]))) InsertItem(_T(""), item);
  }
  // Files are listed after all folders, and only when showFiles was set.
  if (m_bShowFiles)
    for (INT_PTR i = 0; i < files.GetSize(); ++i) InsertPathItem(parent, files[i]);
  SetCursor(old);
  SetRedraw(TRUE);
}

HTREEITEM CDirTreeCtrl::InsertPathItem(HTREEITEM parent, CString path) {
  if (path.Right(1) != _T("\\")) path += _T("\\");
  CString bare = path.Left(path.GetLength() - 1);
  const DWORD attributes = GetFileAttributes(bare.IsEmpty() ? CString(_T("\\")) : bare);
  if (!m_imageList.m_created) {
    m_strError = _T("Error Gettting SystemFileInfo!");
    return nullptr;
  }
  const int icon = IsFolder(attributes) ? kFolderIcon : kFileIcon;
  CString text;
  // The top item shows the whole root path without its trailing backslash; others show only their
  // last component.
  if (parent == TVI_ROOT || parent == nullptr)
    text = bare;
  else
    text = bare.Mid(bare.ReverseFind(_T('\\')) + 1);
  return InsertItem(text, icon, icon, parent, TVI_LAST);
}

CString CDirTreeCtrl::GetItemPath(HTREEITEM item) const {
  CString path;
  // A top item "C:\Maps" with child "Area1" gives "C:\Maps\Area1\", and the trailing backslash is
  // then removed.
  for (HTREEITEM i = item; i; i = GetParentItem(i)) path = GetItemText(i) + _T("\\") + path;
  if (!path.IsEmpty()) path.Delete(path.GetLength() - 1);
  return path;
}

HTREEITEM CDirTreeCtrl::FindChildByName(HTREEITEM parent, const CString& name) const {
  // An empty name, or one holding a backslash, is searched among the top-level items; matching
  // ignores case.
  HTREEITEM child = (!name.IsEmpty() && name.Find(_T('\\')) < 0) ? GetChildItem(parent) : GetRootItem();
  CString wanted = name;
  wanted.MakeUpper();
  for (; child; child = GetNextSiblingItem(child)) {
    CString text = GetItemText(child);
    text.MakeUpper();
    if (text == wanted) return child;
  }
  return nullptr;
}

void CDirTreeCtrl::RefillItem(HTREEITEM item) {
  while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
  FillFolder(item, GetItemPath(item));
}

void CDirTreeCtrl::OnItemExpanded(NMHDR* hdr, LRESULT* result) {
  auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
  HTREEITEM item = nm->itemNew;
  if (item) {
    // Expanding marks the item as opened and reads its folder again. Collapsing drops the children
    // and leaves one placeholder so the folder can expand later.
    if (nm->action == TVE_EXPAND) {
      SetItemData(item, GetItemData(item) | kOpenedOnce);
      RefillItem(item);
    } else {
      while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
      InsertItem(_T(""), item);
    }
  }
  *result = 0;
}

void CDirTreeCtrl::OpenItem(HTREEITEM item) {
  // An open folder is closed first, so that opening reads the disk again.
  if (GetItemData(item) & kOpenedOnce) {
    // Only folders marked as opened before are collapsed and reset; a first open just expands the
    // placeholder.
    Expand(item, TVE_COLLAPSE);
    while (HTREEITEM child = GetChildItem(item)) DeleteItem(child);
    InsertItem(_T(""), item);
  }
  Expand(item, TVE_EXPAND);
}

BOOL CDirTreeCtrl::SelectPath(LPCTSTR path) {
  HTREEITEM current = GetRootItem();
  // Paths that do not exist on disk are refused before the tree is touched.
  if (!path || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  CString walk = path;
  walk.MakeUpper();
  if (walk.Right(1) != _T("\\")) walk += _T("\\");
  int start = 0;
  CString topText = current ? GetItemText(current) : CString();
  if (topText.Find(_T('\\')) >= 0) {
    // A root below the device root: its top item stands for the whole prefix.
    CString upper = topText;
    upper.MakeUpper();
    current = FindChildByName(nullptr, upper);
    // The path must begin with the top item's prefix and a backslash, as "C:\MAPS\AREA1\" does
    // under "C:\Maps".
    if (!current || walk.Left(upper.GetLength() + 1) != upper + _T("\\")) return FALSE;
    OpenItem(current);
    start = upper.GetLength() + 1;
  }
  HTREEITEM found = current;
  SetRedraw(FALSE);
  int from = start;
  // Each backslash ends a component: "C:\MAPS\AREA1\" after the 8-character prefix leaves "AREA1"
  // to find under the top item.
  for (int at = walk.Find(_T('\\'), start); at >= 0; at = walk.Find(_T('\\'), at + 1)) {
    // The empty first component of an absolute path finds the device root's
    // top item (an empty name searches the top level).
    found = FindChildByName(current, walk.Mid(from, at - from));
    from = at + 1;
    if (!found) break;
    OpenItem(found);
    current = found;
  }
  SetRedraw(TRUE);
  // A component with no matching item stops the walk and selects nothing.
  if (!found) return FALSE;
  SelectItem(found);
  return TRUE;
}
