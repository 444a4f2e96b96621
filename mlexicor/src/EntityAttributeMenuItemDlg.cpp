/*
 * Edits the text of one menu or cascade entry, or in add mode several entries joined by ";", and
 * can fill that text from a text file. OnOK refuses the separator of the list it serves: a comma
 * for cascade entries, and a semicolon when one plain menu row is edited. In add mode a semicolon
 * passes, because it joins several items. OnImport reads the whole file and turns it into the
 * joined form with ItemsFromTextFile. The result replaces the text in the box.
 */
#include "EntityAttributeMenuItemDlg.h"

#include "MainFrame.h"
#include "common/SelectFileDlg.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityAttributeMenuItemDlg, CDialog)
ON_BN_CLICKED(IDC_ITEM_IMPORT, OnImport)
END_MESSAGE_MAP()

CEntityAttributeMenuItemDlg::CEntityAttributeMenuItemDlg(CWnd* parent, ItemListKind kind)
    : CDialog(IDD_ATTRIBUTE_MENU_ITEM, parent), m_Kind(kind) {}

void CEntityAttributeMenuItemDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ITEM_TEXT, m_strItem);
  DDX_Control(dx, IDC_ITEM_IMPORT, m_btnImport);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CEntityAttributeMenuItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  // An edited row holds one item, so importing a list is not offered while editing.
  if (m_nEditMode) {
    m_btnImport.EnableWindow(FALSE);
    SetWindowText(_T("编辑菜单项"));
  }
  return TRUE;
}

void CEntityAttributeMenuItemDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const char16_t* refusal = nullptr;
  // A cascade entry gets the comma check in both modes, while a plain menu gets the semicolon
  // check only when one row is being edited.
  if (m_Kind == ItemListKind::StepMenu && m_strItem.Find(_T(',')) >= 0)
    refusal = _T("级联菜单项不能含有逗号(,)，请重新输入！");
  else if (m_Kind == ItemListKind::Menu && m_nEditMode && m_strItem.Find(_T(';')) >= 0)
    refusal = _T("菜单项不能含有分号(;)，请重新输入！");
  if (refusal) {
    MessageBox(refusal, _T("提示"), MB_OK | MB_ICONEXCLAMATION);
    // The dialog stays open with the focus back on the text, so the input can be corrected.
    GetDlgItem(IDC_ITEM_TEXT)->SetFocus();
    return;
  }
  EndDialog(IDOK);
}

CString ItemsFromTextFile(const std::string& bytes) {
  // The bytes are always decoded as GBK, whatever the file's own encoding.
  const CString text(platform::FromMultiByte(bytes, CP_GBK).c_str());
  CString items;
  int start = 0;
  // Worked example: "a\r\nb\n\n c" cuts at each LF into "a\r", "b", "" and " c". The CR and the
  // blanks are then removed and the empty line is dropped, which gives "a;b;c;".
  while (start < text.GetLength()) {
    const CString rest = text.Mid(start);
    int end = rest.Find(_T('\n'));
    // A CR ends the line only when no LF remains in the rest of the text.
    if (end < 0) end = rest.Find(_T('\r'));
    CString line = end < 0 ? rest : rest.Left(end);
    // Without a line end the rest is the last line, and start jumps past the end to stop the loop.
    start += end < 0 ? rest.GetLength() : end + 1;
    // Drops the CR of a CRLF ending together with anything after it.
    if (int cr = line.Find(_T('\r')); cr >= 0) line = line.Left(cr);
    line.Trim();
    if (!line.IsEmpty()) items += line + _T(";");
  }
  return items;
}

void CEntityAttributeMenuItemDlg::OnImport() {
  CSelectFileDlg chooser(this);
  chooser.AddFilter(_T("*.txt"));
  chooser.SetAllFilesFilter(TRUE);
  chooser.SetDefaultExt(_T(".txt"));
  chooser.SetSaveMode(FALSE);
  if (chooser.DoModal() != IDOK) return;
  CString path = chooser.GetFilePath();
  path.Trim();
  if (path.IsEmpty()) return;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return;
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // An empty file skips Read, so got stays 0 and the text becomes empty.
  const UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  file.Close();
  // Shrinks the buffer to the bytes that were actually read if Read returned fewer.
  bytes.resize(got);
  UpdateData(TRUE);
  // The imported items replace what was typed instead of being added to it.
  m_strItem = ItemsFromTextFile(bytes);
  UpdateData(FALSE);
}
