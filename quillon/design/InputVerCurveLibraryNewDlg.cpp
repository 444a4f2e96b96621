/*
 * Edits one vertical profile. The list rows mirror ProfileElements index for index, and add, edit
 * and delete change both and set Modified. Only preview and OK write the profile file, each after
 * TakeName accepts the name, so the preview reads what was entered. OK also adds an entry to the
 * library list file, hands the points to the frame and ends the dialog. Export writes a copy to a
 * chosen file, and check passes a set-up copy to the check dialog.
 */
#include "design/InputVerCurveLibraryNewDlg.h"

#include "common/NameCheck.h"
#include "common/SelectFileDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/DesignFrameLink.h"
#include "design/InputVerCurveLibraryNewAddDlg.h"
#include "design/InputVerCurveLibraryNewCheckDlg.h"
#include "design/InputVerCurveMapDlg.h"
#include "res/CurveDialogs.h"
#include "res/VerCurveDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputVerCurveLibraryNewDlg, CDialog)
  ON_BN_CLICKED(1062, OnAdd)
  ON_BN_CLICKED(1031, OnEdit)
  ON_BN_CLICKED(1045, OnDelete)
  ON_BN_CLICKED(1118, OnMap)
  ON_BN_CLICKED(1024, OnExport)
  ON_BN_CLICKED(1139, OnCheck)
END_MESSAGE_MAP()

CInputVerCurveLibraryNewDlg::CInputVerCurveLibraryNewDlg(CWnd* parent) : CDialog(IDD_INPUT_VERCURVE_NEW, parent) {
  RegisterVerCurveDialogs();
}

void CInputVerCurveLibraryNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1140, m_editName);
  DDX_Control(dx, 1128, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1140, m_strName);
}

BOOL CInputVerCurveLibraryNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  // Column widths are multiplied by g_ScreenMetrics[1].
  const int s = g_ScreenMetrics[1];
  const struct {
    const char16_t* title;
    int width;
  } columns[] = {{u"#", 58},         {u"变坡点里程", 120}, {u"高程", 120},   {u"半径", 100},    {u"入坡比(%)", 100},
                 {u"出坡比(%)", 100}, {u"入长度", 100},     {u"出长度", 100}, {u"计算方式", 120}};
  for (int i = 0; i < 9; ++i) m_List.InsertColumn(i, columns[i].title, LVCFMT_LEFT, columns[i].width * s);
  m_List.SetExtendedStyle(0x31);
  m_ImageList.Create(IDB_CURVE_TYPES, 24, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  // A name given before the dialog opens means an existing profile, so its file is read before the
  // rows are built. A new profile starts empty.
  if (!m_strName.IsEmpty()) ReadVerCurveProfile(ProfilePath(), ProfileElements);
  for (INT_PTR i = 0; i < ProfileElements.GetSize(); ++i) {
    m_List.InsertItem(static_cast<int>(i), u"", 0);
    ShowRow(static_cast<int>(i), ProfileElements[i], static_cast<int>(i) + 1);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CInputVerCurveLibraryNewDlg::ShowRow(int row, const VerCurveElement& e, int number) {
  static const char16_t* const methods[] = {u"圆曲线", u"抛物线", u"非对称抛物线"};
  CString t;
  LVITEM item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  // Method 0 shows image 1 and every other method image 2 from the curve-type image list.
  item.iImage = e.Method == 0 ? 1 : 2;
  m_List.SetItem(&item);
  // Number 0 leaves the first column untouched, which is how OnEdit keeps a row's number.
  if (number > 0) {
    t.Format(u"%d", number);
    m_List.SetItemText(row, 0, t);
  }
  const double values[] = {e.Mileage, e.Height, e.Radius, e.GradeIn, e.GradeOut, e.LengthIn, e.LengthOut};
  for (int c = 0; c < 7; ++c) {
    t.Format(u"%.3f", values[c]);
    m_List.SetItemText(row, c + 1, t);
  }
  // A method outside 0 to 2 shows an empty text rather than indexing past the table.
  m_List.SetItemText(row, 8, (e.Method >= 0 && e.Method <= 2) ? methods[e.Method] : u"");
}

int CInputVerCurveLibraryNewDlg::Selected() const {
  POSITION pos = m_List.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_List.GetNextSelectedItem(pos);
  // A selected row with no matching point counts as no selection.
  return row < ProfileElements.GetSize() ? row : -1;
}

void CInputVerCurveLibraryNewDlg::OnAdd() {
  CInputVerCurveLibraryNewAddDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  ProfileElements.Add(dlg.m_Element);
  // The new row goes at the end and is numbered one past the old count; with two rows, the new one
  // is row 2, numbered 3.
  const int row = m_List.GetItemCount();
  m_List.InsertItem(row, u"", 0);
  ShowRow(row, dlg.m_Element, row + 1);
  Modified = TRUE;
}

void CInputVerCurveLibraryNewDlg::OnEdit() {
  const int i = Selected();
  if (i < 0) return;
  CInputVerCurveLibraryNewAddDlg dlg(this);
  dlg.m_Element = ProfileElements[i];
  if (dlg.DoModal() != IDOK) return;
  ProfileElements[i] = dlg.m_Element;
  ShowRow(i, dlg.m_Element, 0);
  Modified = TRUE;
}

void CInputVerCurveLibraryNewDlg::OnDelete() {
  const int i = Selected();
  if (i < 0) return;
  // The point and its row are removed at the same index, so rows and points stay aligned.
  ProfileElements.RemoveAt(i);
  m_List.DeleteItem(i);
  Modified = TRUE;
}

void CInputVerCurveLibraryNewDlg::OnExport() {
  CSelectFileDlg files(this);
  files.SetSaveMode(1);
  files.AddFilter(u"*.VR");
  files.SetDefaultExt(u".VR");
  if (files.DoModal() != IDOK) return;
  // Export writes only to the chosen path and leaves Modified as it is. The project's own profile
  // file is still written only by preview or OK.
  if (SaveVerCurveProfile(files.GetFilePath(), ProfileElements))
    MessageBox(u"线路文件保存成功！", u"Info", MB_OK | MB_ICONINFORMATION);
  else
    design::Warn(this, u"线路文件保存失败！");
}

void CInputVerCurveLibraryNewDlg::OnCheck() {
  CInputVerCurveLibraryNewCheckDlg dlg(this);
  // The check dialog computes from a set-up copy, so it cannot change the entered points.
  dlg.m_Elements = design::SetUpProfile(ProfileElements);
  dlg.DoModal();
}

BOOL CInputVerCurveLibraryNewDlg::TakeName() {
  // Reads the controls first, so the name typed last is the one trimmed and checked.
  UpdateData(TRUE);
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    design::Warn(this, u"线名不能为空，请重新输入！");
    GetDlgItem(1140)->SetFocus();
    return FALSE;
  }
  if (!CheckNameOrWarn(this, m_strName)) {
    GetDlgItem(1140)->SetFocus();
    return FALSE;
  }
  return TRUE;
}

void CInputVerCurveLibraryNewDlg::OnMap() {
  if (!TakeName()) return;
  // Writes only when something changed since the last save, so the preview loads the current
  // points from the file.
  if (Modified) {
    SaveVerCurveProfile(ProfilePath(), ProfileElements);
    Modified = FALSE;
  }
  CInputVerCurveMapDlg preview(this);
  preview.SetFilePath(ProfilePath());
  preview.DoModal();
}

void CInputVerCurveLibraryNewDlg::OnOK() {
  if (!TakeName()) return;
  if (Modified) {
    SaveVerCurveProfile(ProfilePath(), ProfileElements);
    Modified = FALSE;
  }
  // The entry points at the profile file and carries the name and the curve type set through
  // SetCurveType.
  m_Item.FilePath = ProfilePath();
  m_Item.Name = m_strName;
  m_Item.CurveType = CurveType;
  design::SetFrameVerProfile(ProfileElements);
  // Reads the whole list, appends the entry and rewrites the file. Nothing here looks for an entry
  // of the same name before adding.
  CVerCurveLibrary list;
  const CString listPath = m_strPath + u"\\VerCurveLibrary.VCR";
  list.ReadFile(listPath);
  list.Items.Add(m_Item);
  list.SaveFile(listPath);
  EndDialog(IDOK);
}
